#pragma once
// A clean director at 480 x 800 with the generated resources, a fresh data
// directory holding a new record, sounds on, and the substitute host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "app/HostEnv.h"
#include "engine/Engine.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/laotie-results-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        SetPrivateDataDir(dataDir);
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        eng::AudioEngine::instance().setBackend(nullptr);
        auto& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
        d.runWithScene(eng::Scene::create());
        GlobalGameRecord.LoadRecord();  // a new player's record
        g_GlobalGameUnits.bSound = 1;
        g_GameStatus.ResetGameData();
        host.SetObserver([this](const std::string& l) { hostCalls.push_back(l); });
        SetHostBridge(&host);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        SetHostBridge(nullptr);
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
        std::filesystem::remove_all(dataDir);
    }

    static void Run(float seconds) {
        int frames = static_cast<int>(seconds * 30 + 0.5f);
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.0f / 30);
    }
    // Leaves the running screen for an empty scene first, then builds the
    // new one: a screen replacing itself would unload the atlas its
    // successor just loaded (the old onExit runs after the new constructor).
    static void Show(const std::function<eng::Ref<eng::Scene>()>& build) {
        eng::Director::instance().replaceScene(eng::Scene::create());
        Run(1.0f / 30);
        eng::Director::instance().replaceScene(build());
        Run(1.0f / 30);
    }
    static eng::Scene* Running() { return eng::Director::instance().runningScene(); }
    template <class T>
    static T* Screen() {
        eng::Scene* s = Running();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front().get());
    }
    static std::string ScreenName() {
        eng::Scene* s = Running();
        if (!s) return "";
        for (const auto& c : s->getChildren())
            if (c->gameClassName()) return c->gameClassName();
        return "";
    }
    static void Tap(eng::Vec2 p) {
        auto& d = eng::Director::instance();
        d.touchBegan(1, p);
        d.touchEnded(1, p);
        Run(1.0f / 30);
    }
    static bool TapPicture(const std::string& name) {
        eng::Node* n = eng::findVisibleNodeWithPicture(Running(), name);
        if (!n) return false;
        Tap(eng::worldCenter(n));
        return true;
    }
    static void BackKey() {
        eng::Director::instance().backKey();
        Run(1.0f / 30);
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
    std::vector<std::string> logs;
    std::vector<std::string> hostCalls;
    CSubstituteHost host;
};
