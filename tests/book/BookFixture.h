#pragma once
// A clean 480 × 800 director, the generated resources, a fresh data
// directory and zeroed game globals; helpers to tap, swipe and read files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/HostBridge.h"
#include "app/HostEnv.h"
#include "engine/Engine.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        eng::Director& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        eng::AudioEngine::instance().setBackend(nullptr);

        char tmpl[] = "/tmp/laotie-book-XXXXXX";
        dataDir = mkdtemp(tmpl);
        SetPrivateDataDir(dataDir);
        std::memset(&GlobalGameRecord.m_GameRecord, 0, sizeof GlobalGameRecord.m_GameRecord);
        GlobalGameRecord.ClearWordFromLibrary();
        GlobalGameRecord.LoadRecord();  // a fresh record on disk
        g_GlobalGameUnits.bSound = 1;
        g_GlobalGameUnits.bNoteHelp = 0;
        g_GameStatus.ResetGameData();
        host.SetObserver([](const std::string&) {});
        SetHostBridge(&host);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        GlobalGameRecord.ClearWordFromLibrary();
        SetHostBridge(nullptr);
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
        std::filesystem::remove_all(dataDir);
    }

    static tagReadBase Word(const char* key, const char* read = "du", const char* note = "shi") {
        tagReadBase q{};
        std::snprintf(q.qkey, sizeof q.qkey, "%s", key);
        std::snprintf(q.answerRead, sizeof q.answerRead, "%s", read);
        std::snprintf(q.note, sizeof q.note, "%s", note);
        return q;
    }
    // The library file holding these keys, in this order; memory left empty.
    static void SaveLibrary(const std::vector<std::string>& keys) {
        GlobalGameRecord.ClearWordFromLibrary();
        for (const std::string& k : keys) GlobalGameRecord.AddWordToLibrary(Word(k.c_str(), ("r-" + k).c_str(),
                                                                                 ("n-" + k).c_str()));
        GlobalGameRecord.SaveWordLibrary();
        GlobalGameRecord.ClearWordFromLibrary();
    }
    // The keys in the library file, in file order.
    std::vector<std::string> LibraryKeys() const {
        std::ifstream in(dataDir + "/WordLibrary.cxs", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> keys;
        for (size_t at = 0; at + sizeof(tagNoteBook) <= bytes.size(); at += sizeof(tagNoteBook))
            keys.emplace_back(bytes.c_str() + at);
        return keys;
    }

    static void run(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.0f / 30);
    }
    static void tap(eng::Vec2 p) {
        eng::Director::instance().touchBegan(1, p);
        eng::Director::instance().touchEnded(1, p);
    }
    static void swipe(eng::Vec2 from, float dy) {
        eng::Director& d = eng::Director::instance();
        d.touchBegan(2, from);
        d.touchMoved(2, {from.x, from.y + dy});
        d.touchEnded(2, {from.x, from.y + dy});
    }
    static eng::Node* root() { return eng::Director::instance().runningScene(); }
    static eng::Node* visible(const std::string& picture, int k = 0) {
        return eng::findVisibleNodeWithPicture(root(), picture, k);
    }
    static bool tapPicture(const std::string& picture) {
        eng::Node* n = visible(picture);
        if (!n) return false;
        tap(eng::worldCenter(n));
        return true;
    }
    static std::string screen() {
        eng::Node* s = root();
        if (!s) return "";
        for (auto& c : s->getChildren())
            if (c->gameClassName()) return c->gameClassName();
        return "";
    }
    static std::string screenAfterFrame() {
        run(1);
        return screen();
    }
    // A new screen: started when nothing runs, else replaced at the next frame.
    static void Start(eng::Ref<eng::Scene> s) {
        eng::Director& d = eng::Director::instance();
        if (d.runningScene()) {
            d.replaceScene(s);
            run(1);
        } else {
            d.runWithScene(s);
        }
    }
    template <class T>
    static T* layer() {
        return root() ? dynamic_cast<T*>(root()->getChildren().front().get()) : nullptr;
    }
    static int clicks() { return eng::AudioEngine::instance().effectsPlayed(); }

    std::string dataDir;
    std::vector<std::string> logs;
    CSubstituteHost host;
};
