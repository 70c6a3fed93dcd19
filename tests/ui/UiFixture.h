#pragma once
// A clean director (480 × 800 unless a test changes it), the generated
// resources, a fresh private data directory and zeroed game globals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "app/HostEnv.h"
#include "engine/Engine.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        eng::Director& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        eng::AudioEngine::instance().setBackend(nullptr);
        eng::AudioEngine::instance().stopBackgroundMusic();
        eng::AudioEngine::instance().setBackgroundMusicVolume(1.0f);

        char tmpl[] = "/tmp/laotie-ui-XXXXXX";
        dataDir = mkdtemp(tmpl);
        SetPrivateDataDir(dataDir);
        std::memset(&GlobalGameRecord.m_GameRecord, 0, sizeof GlobalGameRecord.m_GameRecord);
        GlobalGameRecord.ClearWordFromLibrary();
        g_GlobalGameUnits.bMusic = g_GlobalGameUnits.bSound = 1;
        g_GlobalGameUnits.bNoteHelp = g_GlobalGameUnits.bGuide = 1;
        g_GlobalGameUnits.nShareCount = 0;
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

    static void run(int frames, float dt = 1.0f / 30) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(dt);
    }
    static void runSeconds(float s) { run(static_cast<int>(s * 30 + 0.5f)); }
    static void tap(eng::Vec2 p) {
        eng::Director::instance().touchBegan(1, p);
        eng::Director::instance().touchEnded(1, p);
    }
    static eng::Node* root() { return eng::Director::instance().runningScene(); }
    // The k-th visible node showing this picture; fails the test when missing.
    static eng::Vec2 where(const std::string& picture, int k = 0) {
        eng::Node* n = eng::findVisibleNodeWithPicture(root(), picture, k);
        EXPECT_NE(n, nullptr) << picture;
        return n ? eng::worldCenter(n) : eng::Vec2{-1, -1};
    }
    static void tapPicture(const std::string& picture) { tap(where(picture)); }
    // The class name of the running screen's layer.
    static std::string screen() {
        eng::Node* s = root();
        if (!s) return "";
        for (auto& c : s->getChildren())
            if (c->gameClassName()) return c->gameClassName();
        return "";
    }
    // Runs one frame so a pending scene change takes effect.
    static std::string screenAfterFrame() {
        run(1);
        return screen();
    }

    std::string recordPath() const { return dataDir + "/wvk.cxs"; }

    std::string dataDir;
    std::vector<std::string> logs;
    std::vector<std::string> hostCalls;
    CSubstituteHost host;
};
