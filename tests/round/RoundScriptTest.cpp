// Whole rounds through the real program, headless, reached the way a new
// player reaches them: title, character, province, map, the guide's five
// touches, then the round at city 101. The clock is fixed, so the questions
// and their shuffles are the same on every run.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "engine/base/Log.h"
#include "tests/support/ScriptHelpers.h"

using namespace laotie_test;

namespace {

// SetUp sends these in order and stops at the first one not answered "ok", because every tap needs
// the screen that the commands before it opened.
const char* const kToRound[] = {
    "wait 8",       "tapframe btnStart.png",       "wait 1", "tapframe SelSexSub3.png", "wait 1",
    "tapframe SelGame_liaoning.png", "wait 2", "tapframe MapStart.png", "wait 1",
    "tap 240 400",  "tap 240 400",                 "tap 240 400", "tap 240 400", "tap 240 400",
    "wait 7",  // the opening: 6.5 s, then the answers ease in
};
const char* const kAnswerPictures[4] = {"PlayGame_A.png", "PlayGame_B.png", "PlayGame_C.png", "PlayGame_D.png"};
// Label tags of answers A to D, index for index with kAnswerPictures. They are listed because they
// don't run on evenly: 25 is followed by 27.
const int kAnswerTags[4] = {25, 27, 28, 29};

// Question text → right answer, both UTF-8, for Liaoning's two tables.
std::map<std::string, std::string> RightAnswers() {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // A bank that can't be opened gives an empty map, which SetUp turns into a failure before the
    // program is started.
    if (sqlite3_open_v2(LAOTIE_RES_DIR "/database.db", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
    for (const char* table : {"shenyang", "GetSpecialQuesTion_sy"}) {
        sqlite3_stmt* st = nullptr;
        std::string sql = std::string("select question, answerRight from ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite's text pointer holds only until the next step, so it is converted to a string
            // at once. A NULL column becomes the empty string.
            auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return GBKToUTF8Copy(t ? reinterpret_cast<const char*>(t) : "");
            };
            // A question found twice keeps the answer read last, so the second table wins over the
            // first.
            out[text(0)] = text(1);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Visible nodes only, like the script's tapframe.
void Walk(const Json& n, bool parentVisible, const std::function<void(const Json&)>& fn) {
    const bool visible = parentVisible && n["visible"].b;
    // Returning here drops the whole subtree: a visible child of a hidden parent is not on screen
    // and must not count.
    if (!visible) return;
    fn(n);
    if (const Json* kids = n.get("children"))
        for (const Json& c : kids->items) Walk(c, visible, fn);
}
// The first match in tree order, parents before children, or null. The type is compared as well as
// the tag. The result points into root, so the dump must outlive it. A node without a tag reads as
// -9, which matches no tag looked up here.
const Json* VisibleTag(const Json& root, int tag, const std::string& type) {
    const Json* found = nullptr;
    Walk(root, true, [&](const Json& n) {
        if (!found && n.number("tag", -9) == tag && n.text("type") == type) found = &n;
    });
    return found;
}
// A picture can be named by "frame" or by "file"; a node matching both still counts once.
int CountVisible(const Json& root, const std::string& picture) {
    int count = 0;
    Walk(root, true, [&](const Json& n) {
        if (n.text("frame") == picture || n.text("file") == picture) ++count;
    });
    return count;
}
// Gives the empty string when no visible sprite has the tag, so a comparison with a picture name
// fails instead of reading through null.
std::string FrameOfTag(const Json& root, int tag) {
    const Json* n = VisibleTag(root, tag, "Sprite");
    return n ? n->text("frame") : "";
}

// Each test drives its own run of the program: commands go out through session, the screen comes
// back as dumps, and answers tells which button is right.
class RoundScript : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        answers = RightAnswers();
        ASSERT_FALSE(answers.empty());
        RunOptions opts;
        opts.args = {"--clock", "1700000000"};
        session = std::make_unique<LaotieSession>(opts);
        ASSERT_TRUE(session->running());
        for (const char* c : kToRound) ASSERT_TRUE(ok(c)) << c;
    }
    // GoogleTest calls this even after a failed assertion in SetUp, when session may still be
    // null. The exit status is checked here, so a program that ends badly fails the test.
    void TearDown() override {
        if (session) {
            EXPECT_EQ(session->finish(), 0);
        }
    }
    bool ok(const std::string& command) {
        // The last line of a reply is its status. An empty reply, meaning no answer, counts as
        // failure too.
        std::vector<std::string> lines = session->send(command);
        return !lines.empty() && lines.back() == "ok";
    }
    Json dump() {
        for (const std::string& l : session->send("dump"))
            if (!l.empty() && l[0] == '{') return parseJsonOrNull(l);
        return {};
    }
    std::vector<std::string> log() {
        std::vector<std::string> lines = session->send("log");
        // Drops the status line that ends the reply, leaving only the events.
        if (!lines.empty()) lines.pop_back();
        return lines;
    }
    // Position 1 … 4 of the right answer on screen, 0 when unknown.
    int rightPosition(const Json& d) {
        std::string question;
        // The question is drawn as up to five line labels, tags 100 to 104. Joined in order
        // without separators they give back the bank's text, which is the key of answers.
        for (int tag = 100; tag < 105; ++tag)
            if (const Json* l = VisibleTag(d["root"], tag, "Label")) question += l->text("text");
        auto it = answers.find(question);
        if (it == answers.end()) return 0;
        for (int i = 0; i < 4; ++i)
            if (const Json* l = VisibleTag(d["root"], kAnswerTags[i], "Label"); l && l->text("text") == it->second)
                return i + 1;
        return 0;
    }
    bool tapAnswer(int position) {
        // Position 0, the "unknown" of rightPosition, fails here before it could index the array
        // at -1.
        return position >= 1 && ok(std::string("tapframe ") + kAnswerPictures[position - 1]);
    }
    // Waits in steps of 0.1 s until the clock's ones digit is `frame`: then
    // a tick of the question clock has just happened.
    bool syncToClock(const std::string& frame) {
        // At most 400 steps of 0.1 s, so about 40 s of waiting before giving up.
        for (int i = 0; i < 400; ++i) {
            if (FrameOfTag(dump()["root"], 31) == frame) return true;
            if (!ok("wait 0.1")) return false;
        }
        return false;
    }
    // Read from the file in the data directory, so the tests see what the program has saved and
    // not merely what it shows.
    tagGameRecordData record() { return ReadRecord(session->dataDir()); }

    std::map<std::string, std::string> answers;
    std::unique_ptr<LaotieSession> session;
};

TEST_F(RoundScript, AllRightWithinTwentySecondsGivesThreeStarsAndTenGold) {
    Json d = dump();
    ASSERT_EQ(d.text("scene"), "CPlayGame");
    EXPECT_EQ(CountVisible(d["root"], "PlayGame_City101.png"), 1);
    for (int q = 0; q < 5; ++q) {
        d = dump();
        const int right = rightPosition(d);
        ASSERT_NE(right, 0) << "question " << q;
        ASSERT_TRUE(tapAnswer(right));
        ASSERT_TRUE(ok("wait 0.1"));
        EXPECT_EQ(CountVisible(dump()["root"], "PlayGame_Right.png"), 1) << q;
        // The judgement lasts 1.5 s and the next question takes 3.5 s to be ready, 5 s together.
        // After the fifth answer only the judgement has to pass before the result opens.
        ASSERT_TRUE(ok(q < 4 ? "wait 5" : "wait 1.5"));
    }
    d = dump();
    ASSERT_EQ(d.text("scene"), "CResultOfCity");
    EXPECT_EQ(CountVisible(d["root"], "ResultLevel.png"), 3);
    // The gold's ones digit has tag 30 and its tens digit tag 31, so 0 and 1 read as 10: two gold
    // for each of five right answers.
    EXPECT_EQ(FrameOfTag(d["root"], 30), "Num0.png");
    EXPECT_EQ(FrameOfTag(d["root"], 31), "Num1.png");
    EXPECT_EQ(CountVisible(d["root"], "light.png"), 1);
    std::vector<std::string> events = log();
    int adverts = 0;
    for (const std::string& e : events) adverts += e.find("host ShowPunchBoxAD") != std::string::npos;
    EXPECT_EQ(adverts, 1);

    tagGameRecordData r = record();
    EXPECT_EQ(r.Success[0].bDone, 1);  // the perfect round
    const int gold = r.nGold;

    // Leave for the achievements and come back: nothing is booked again.
    ASSERT_TRUE(ok("tapframe BtnChengJiu1.png"));
    ASSERT_TRUE(ok("wait 0.5"));
    if (dump().text("scene") == "CAchievement") {
        ASSERT_TRUE(ok("back"));
        ASSERT_TRUE(ok("wait 0.5"));
        d = dump();
        ASSERT_EQ(d.text("scene"), "CResultOfCity");
        EXPECT_EQ(CountVisible(d["root"], "ResultLevel.png"), 3);
        // The stars are still shown, but the light belongs to something newly won, and a re-entry
        // wins nothing.
        EXPECT_EQ(CountVisible(d["root"], "light.png"), 0);
        EXPECT_EQ(record().nGold, gold);
    }
}

TEST_F(RoundScript, TimeOutPauseToolsAndWrongAnswers) {
    // Question 1: pause for 3 s at 17 s left, then let the clock run out.
    ASSERT_TRUE(syncToClock("PlayGameBGreen9.png"));
    // From 19 s left, 2.5 s bring two ticks, to 17, and stop halfway to the next one, so the pause
    // can't fall on a tick.
    ASSERT_TRUE(ok("wait 2.5"));
    Json d = dump();
    EXPECT_EQ(FrameOfTag(d["root"], 31), "PlayGameBGreen7.png");
    ASSERT_TRUE(ok("tapframe PlayGameStopGame.png"));
    ASSERT_TRUE(ok("wait 3"));
    d = dump();
    EXPECT_EQ(FrameOfTag(d["root"], 31), "PlayGameBGreen7.png");
    EXPECT_EQ(CountVisible(d["root"], "PlayGame_Stop.png"), 1);
    ASSERT_TRUE(ok("back"));  // ignored while paused
    ASSERT_TRUE(ok("tapframe PlayGame_Stop3.png"));
    // Half a second was left to the next tick, so the clock reaches 0 after about 16.5 s. The dump
    // then falls inside the 1.5 s judgement.
    ASSERT_TRUE(ok("wait 17"));
    d = dump();
    EXPECT_EQ(CountVisible(d["root"], "PlayGame_Time.png"), 1);
    EXPECT_EQ(FrameOfTag(d["root"], 31), "PlayGameBRed0.png");
    ASSERT_TRUE(ok("back"));  // ignored while judged
    EXPECT_EQ(CountVisible(dump()["root"], "PlayGame_Stop.png"), 0);
    // Question 2: the time tool at 4 s left, then a wrong answer.
    ASSERT_TRUE(syncToClock("PlayGameBGreen9.png"));
    // 15 ticks from 19 leave 4, again halfway between two ticks.
    ASSERT_TRUE(ok("wait 15.5"));
    ASSERT_TRUE(ok("tapframe PlayGame_Tool4.png"));
    ASSERT_TRUE(ok("wait 1"));
    d = dump();
    // 4 s left, ten more from the tool and one tick gone make 13: ones digit 3 here, tens digit 1
    // under tag 32.
    EXPECT_EQ(FrameOfTag(d["root"], 31), "PlayGameBYellow3.png");
    EXPECT_EQ(FrameOfTag(d["root"], 32), "PlayGameBYellow1.png");
    EXPECT_EQ(record().Tools[0].nToolCount, 1);
    int right = rightPosition(d);
    ASSERT_NE(right, 0);
    // Picks a position that is surely wrong: 2 when the right one is 1, otherwise 1.
    ASSERT_TRUE(tapAnswer(right == 1 ? 2 : 1));
    ASSERT_TRUE(ok("wait 0.1"));
    EXPECT_EQ(CountVisible(dump()["root"], "PlayGame_Wrong.png"), 1);
    ASSERT_TRUE(ok("wait 5"));

    // Question 3: tool 2, then tool 3 is refused; the change tool; wrong again.
    ASSERT_TRUE(ok("tapframe PlayGame_Tool3.png"));
    // The tap is still answered "ok" because the button is found; the refusal shows only in the
    // count, which stays at 2.
    ASSERT_TRUE(ok("tapframe PlayGame_Tool2.png"));
    tagGameRecordData r = record();
    EXPECT_EQ(r.Tools[1].nToolCount, 1);
    EXPECT_EQ(r.Tools[2].nToolCount, 2);
    ASSERT_TRUE(ok("tapframe PlayGame_Tool1.png"));
    EXPECT_EQ(record().Tools[3].nToolCount, 1);
    // A fresh dump is needed, since the change tool has replaced the question and its answers.
    d = dump();
    right = rightPosition(d);
    ASSERT_NE(right, 0) << "the changed question is from the bank too";
    int shown = 0;
    for (int tag : kAnswerTags) shown += VisibleTag(d["root"], tag, "Label") != nullptr;
    EXPECT_EQ(shown, 4);
    ASSERT_TRUE(tapAnswer(right == 1 ? 2 : 1));
    ASSERT_TRUE(ok("wait 5.1"));

    for (int q = 3; q < 5; ++q) {
        d = dump();
        right = rightPosition(d);
        ASSERT_NE(right, 0);
        ASSERT_TRUE(tapAnswer(right == 1 ? 2 : 1));
        ASSERT_TRUE(ok(q < 4 ? "wait 5.1" : "wait 1.6"));
    }
    d = dump();
    ASSERT_EQ(d.text("scene"), "CResultOfCity");
    // One question timed out and four were answered wrong, so there are no stars and the gold is
    // 0.
    EXPECT_EQ(CountVisible(d["root"], "ResultLevel.png"), 0);
    EXPECT_EQ(FrameOfTag(d["root"], 30), "Num0.png");
}

}  // namespace
