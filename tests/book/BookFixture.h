#pragma once
// The shared screen set-up with a new record on disk and the notebook help
// off; helpers to swipe, start a screen and read the word library file.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ScreenFixture.h"

class BookTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GlobalGameRecord.LoadRecord();  // a fresh record on disk
        g_GlobalGameUnits.bNoteHelp = 0;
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
        const std::string bytes = ReadBytes(LibraryPath());
        std::vector<std::string> keys;
        for (size_t at = 0; at + sizeof(tagNoteBook) <= bytes.size(); at += sizeof(tagNoteBook))
            keys.emplace_back(bytes.c_str() + at);
        return keys;
    }

    static void swipe(eng::Vec2 from, float dy) {
        eng::Director& d = eng::Director::instance();
        d.touchBegan(2, from);
        d.touchMoved(2, {from.x, from.y + dy});
        d.touchEnded(2, {from.x, from.y + dy});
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
};
