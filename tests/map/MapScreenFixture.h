#pragma once
// In-process screen tests: a clean director at 480 x 800 with the generated
// resources, and a fresh private data directory holding a new record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/HostEnv.h"
#include "engine/Engine.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

class MapScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/laotie-map-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        SetPrivateDataDir(dataDir);
        eng::setLogToStderr(false);
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        auto& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
        d.runWithScene(eng::Scene::create());
        GlobalGameRecord.LoadRecord();  // a new player's record
        g_GlobalGameUnits.bSound = 0;
        g_GlobalGameUnits.bGuide = GlobalGameRecord.m_GameRecord.bGuide;
        g_GameStatus.ResetGameData();
        int levels[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        for (int p = 1; p <= 3; ++p) g_GameStatus.SetPassLevel(p, levels);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::setLogToStderr(true);
        std::filesystem::remove_all(dataDir);
    }

    static void Run(float seconds) {
        int frames = static_cast<int>(seconds * 30 + 0.5f);
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.0f / 30);
    }
    static void Show(eng::Ref<eng::Scene> s) {
        eng::Director::instance().replaceScene(std::move(s));
        Run(1.0f / 30);
    }
    static eng::Scene* Running() { return eng::Director::instance().runningScene(); }
    // The screen layer of the running scene.
    template <class T>
    static T* Screen() {
        eng::Scene* s = Running();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front().get());
    }
    static const char* ScreenName() {
        eng::Scene* s = Running();
        for (const auto& c : s ? s->getChildren() : std::vector<eng::Ref<eng::Node>>{})
            if (c->gameClassName()) return c->gameClassName();
        return "";
    }

    static void Tap(eng::Vec2 p) {
        auto& d = eng::Director::instance();
        d.touchBegan(1, p);
        Run(1.0f / 30);
        d.touchEnded(1, p);
        Run(1.0f / 30);
    }
    // Taps the first visible node showing the picture; false when none.
    static bool TapPicture(const std::string& name, int k = 0) {
        eng::Node* n = eng::findVisibleNodeWithPicture(Running(), name, k);
        if (!n) return false;
        Tap(eng::worldCenter(n));
        return true;
    }
    static bool ShowsPicture(const std::string& name) {
        return eng::findVisibleNodeWithPicture(Running(), name) != nullptr;
    }
    static tagGameRecordData SavedRecord() {
        CGameRecord fresh;
        fresh.LoadRecord();
        return fresh.m_GameRecord;
    }
    static void SaveRecord(const std::function<void(tagGameRecordData&)>& change) {
        GlobalGameRecord.LoadRecord();
        change(GlobalGameRecord.m_GameRecord);
        GlobalGameRecord.SaveRecord();
    }

    std::string dataDir;
};
