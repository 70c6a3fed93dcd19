#pragma once
// The shop screens in-process: a director at 480 x 800 without GL, the
// generated resources, a fresh data directory and the substitute host.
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

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/laotie-shop-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        SetPrivateDataDir(dataDir);
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        eng::AudioEngine::instance().setBackend(nullptr);
        eng::Director& d = eng::Director::instance();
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
    // An empty scene comes first: a screen replacing a screen of its own
    // class would lose its atlas to the old one's exit.
    // The builder runs only after the old screen left.
    static void Show(eng::Ref<eng::Scene> (*build)()) {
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
        Run(1.0f / 30);  // a scene change asked for takes effect
    }
    static bool TapPicture(const std::string& name) {
        eng::Node* n = eng::findVisibleNodeWithPicture(Running(), name);
        if (!n) return false;
        Tap(eng::worldCenter(n));
        return true;
    }
    static bool Shows(const std::string& name) { return eng::findVisibleNodeWithPicture(Running(), name) != nullptr; }
    static void BackKey() {
        eng::Director::instance().backKey();
        Run(1.0f / 30);
    }
    // The number drawn by DrawNumber on `layer` at tags tag .. tag+9, read
    // back from the digit frames ("" when nothing is drawn).
    static std::string Number(eng::Node* layer, int tag, const std::string& prefix) {
        std::string out;
        for (int t = tag + 9; t >= tag; --t) {
            eng::Node* n = layer ? layer->getChildByTag(t) : nullptr;
            if (!n) continue;
            std::string pic = eng::pictureName(n);
            if (pic.rfind(prefix, 0) != 0) return "?" + pic;
            out += pic.substr(prefix.size(), pic.size() - prefix.size() - 4);
        }
        return out;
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
    int HostCallsNamed(const std::string& op) const {
        int n = 0;
        for (const auto& l : hostCalls)
            if (l.find("host " + op + "(") == 0) ++n;
        return n;
    }
    int Effects() const { return eng::AudioEngine::instance().effectsPlayed(); }

    std::string dataDir;
    std::vector<std::string> logs;
    std::vector<std::string> hostCalls;
    CSubstituteHost host;
};
