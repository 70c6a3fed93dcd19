#pragma once
// Screens in-process: a clean director at 480 × 800 without GL, the
// generated resources, a silent audio backend, a fresh private data
// directory, an empty record and word library in memory, the game status
// reset, sound on, and the substitute host reporting into hostCalls.
// Each area's fixture adds the record and first scene it needs.
#include <functional>
#include <string>
#include <vector>

#include "base/HostBridge.h"
#include "engine/Engine.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"
#include "tests/support/DataDirFixture.h"

class ScreenTest : public DataDirTest {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        DataDirTest::SetUp();
        if (HasFatalFailure()) return;
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        eng::AudioEngine& audio = eng::AudioEngine::instance();
        audio.setBackend(nullptr);
        audio.stopBackgroundMusic();
        audio.setBackgroundMusicVolume(1.0f);
        eng::Director& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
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
        DataDirTest::TearDown();
    }

    // --- frames ------------------------------------------------------------
    static void run(int frames, float dt = 1.0f / 30) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(dt);
    }
    static void runSeconds(float s) { run(static_cast<int>(s * 30 + 0.5f)); }

    // --- what shows ----------------------------------------------------------
    static eng::Scene* root() { return eng::Director::instance().runningScene(); }
    // The k-th visible node showing this picture, null when none.
    static eng::Node* find(const std::string& picture, int k = 0) {
        return eng::findVisibleNodeWithPicture(root(), picture, k);
    }
    static bool shows(const std::string& picture) { return find(picture) != nullptr; }
    // The class name of the running screen's layer, "" when none.
    static std::string screen() {
        eng::Scene* s = root();
        if (!s) return "";
        for (const auto& c : s->getChildren())
            if (c->gameClassName()) return c->gameClassName();
        return "";
    }
    // Runs one frame so a pending scene change takes effect.
    static std::string screenAfterFrame() {
        run(1);
        return screen();
    }
    // The running scene's first layer of this class.
    template <class T>
    static T* layer() {
        eng::Scene* s = root();
        if (!s) return nullptr;
        for (const auto& c : s->getChildren())
            if (auto* l = dynamic_cast<T*>(c.get())) return l;
        return nullptr;
    }
    static int effects() { return eng::AudioEngine::instance().effectsPlayed(); }

    // --- input ---------------------------------------------------------------
    // A touch down and up at once, no frame run.
    static void tap(eng::Vec2 p) {
        eng::Director::instance().touchBegan(1, p);
        eng::Director::instance().touchEnded(1, p);
    }
    // Taps the k-th visible node showing the picture; false when none.
    static bool tapPicture(const std::string& picture, int k = 0) {
        eng::Node* n = find(picture, k);
        if (!n) return false;
        tap(eng::worldCenter(n));
        return true;
    }
    // A touch held for holdFrames frames, then one frame so a scene change
    // asked for takes effect.
    void press(eng::Vec2 p) const {
        eng::Director& d = eng::Director::instance();
        d.touchBegan(1, p);
        run(holdFrames);
        d.touchEnded(1, p);
        run(1);
    }
    bool pressPicture(const std::string& picture, int k = 0) const {
        eng::Node* n = find(picture, k);
        if (!n) return false;
        press(eng::worldCenter(n));
        return true;
    }
    static void pressBack() {
        eng::Director::instance().backKey();
        run(1);
    }
    // Leaves the running screen for an empty scene first, then builds the
    // new one: a screen replacing itself would unload the atlas its
    // successor just loaded (the old onExit runs after the new constructor).
    static void show(const std::function<eng::Ref<eng::Scene>()>& build) {
        eng::Director::instance().replaceScene(eng::Scene::create());
        run(1);
        eng::Director::instance().replaceScene(build());
        run(1);
    }

    // --- the record on disk ----------------------------------------------------
    static tagGameRecordData savedRecord() {
        CGameRecord fresh;
        fresh.LoadRecord();
        return fresh.m_GameRecord;
    }
    static void saveRecord(const std::function<void(tagGameRecordData&)>& change) {
        GlobalGameRecord.LoadRecord();
        change(GlobalGameRecord.m_GameRecord);
        GlobalGameRecord.SaveRecord();
    }

    int holdFrames = 0;  // frames press() keeps the finger down
    std::vector<std::string> logs;
    std::vector<std::string> hostCalls;
    CSubstituteHost host;
};
