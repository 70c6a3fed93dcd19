/*
 * Drives the achievement operations of the global game record and checks what they return, pay out
 * and write to disk. Each test starts from a new record, calls operations on GlobalGameRecord in
 * memory and reads the record file back to see what was saved. A changed file id stands for a
 * save, which lets the tests show that some calls leave the file alone. RunSteps plays a table of
 * calls in order, and each row builds on the gold and the won slots left by the rows before it.
 */
#include "StateTestUtil.h"

namespace {

class AchievementTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        GlobalGameRecord.LoadRecord();  // a new record on disk
    }
    // Reads the file, not memory: every win must have been saved.
    tagGameRecordData Saved() const {
        // The record starts zeroed and the copy is limited to the smaller size, so a short file
        // leaves zeroes at the end and a long one cannot overrun it.
        tagGameRecordData r{};
        const std::string b = ReadBytes(RecordPath());
        memcpy(&r, b.data(), std::min<size_t>(b.size(), sizeof(r)));
        return r;
    }
    // Loads before changing the gold, so slots already won and saved are kept while the gold is
    // replaced.
    void SetGold(int gold) {
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nGold = gold;
        GlobalGameRecord.SaveRecord();
    }
};

struct Step {
    int arg;
    int won;
    int gold;  // gold held afterwards
};

// op is a plain function pointer, so the lambdas passed in cannot capture anything and reach the
// record through the global.
void RunSteps(const std::vector<Step>& steps, int (*op)(int), const std::string& path) {
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i << " arg " << steps[i].arg);
        ino_t before = FileId(path);
        EXPECT_EQ(op(steps[i].arg), steps[i].won);
        EXPECT_EQ(GlobalGameRecord.m_GameRecord.nGold, steps[i].gold);
        // Single-slot operations save exactly when they win.
        EXPECT_EQ(FileId(path) != before, steps[i].won == 1);
    }
}

// The slots pay 10, 20 and 30, so the gold goes 10, 30, 60. Only the exact values 1, 3 and 5 win,
// and each wins once: 4 gives nothing, and neither does a repeated 1 or 5.
TEST_F(AchievementTest, PerfectRunsWinAtOneThreeFive) {
    RunSteps({{1, 1, 10}, {2, 0, 10}, {3, 1, 30}, {1, 0, 30}, {4, 0, 30}, {5, 1, 60}, {5, 0, 60}, {0, 0, 60}},
             [](int a) { return GlobalGameRecord.SuccessPerfectPassGame(a); }, RecordPath());
    tagGameRecordData r = Saved();
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(r.Success[s].bDone, 1);
        EXPECT_EQ(r.Success[s].nCount, 1);
    }
}

// Arguments 1 to 3 each pick one slot; 0, -1 and 4 pick none. The star slots pay 10, 20 and 30,
// the card slots 30, 50 and 80, so the gold ends at 60 + 160 = 220.
TEST_F(AchievementTest, FirstStarAndLevelCardPickOneSlot) {
    RunSteps({{0, 0, 0}, {-1, 0, 0}, {4, 0, 0}, {1, 1, 10}, {1, 0, 10}, {2, 1, 30}, {3, 1, 60}, {3, 0, 60}},
             [](int a) { return GlobalGameRecord.SuccessFirstStar(a); }, RecordPath());
    RunSteps({{0, 0, 60}, {4, 0, 60}, {1, 1, 90}, {2, 1, 140}, {3, 1, 220}, {2, 0, 220}},
             [](int a) { return GlobalGameRecord.SuccessLevelCard(a); }, RecordPath());
    tagGameRecordData r = Saved();
    for (int s : {6, 7, 8, 12, 13, 14}) EXPECT_EQ(r.Success[s].bDone, 1) << s;
    EXPECT_EQ(r.nGold, 220);
}

TEST_F(AchievementTest, GameTimeCountersStopWhenWon) {
    // One call adds its time to slots 3, 4 and 5 together. 350 is enough for slot 3 only, and the
    // other two keep the 350 towards their own thresholds.
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(350), 1);
    tagGameRecordData r = Saved();
    EXPECT_EQ(r.nGold, 10);
    EXPECT_EQ(r.Success[3].bDone, 1);
    EXPECT_EQ(r.Success[4].bDone, 0);
    EXPECT_EQ(r.Success[4].nCount, 350);
    EXPECT_EQ(r.Success[5].nCount, 350);

    // 350 + 249 = 599, one short of slot 4's threshold. Nothing is won, yet the new count has to
    // reach the disk.
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(249), 0);
    EXPECT_EQ(Saved().Success[4].nCount, 599);
    ino_t before = FileId(RecordPath());
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(0), 0);
    EXPECT_EQ(FileId(RecordPath()), before);

    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(1), 1);  // exactly 600
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(600), 1);  // exactly 1200
    r = Saved();
    EXPECT_EQ(r.nGold, 90);
    // A won slot stops counting, so slot 3 still holds the 350 it won with.
    EXPECT_EQ(r.Success[3].nCount, 350);
    EXPECT_EQ(r.Success[4].nCount, 600);
    EXPECT_EQ(r.Success[5].nCount, 1200);
    // With all three slots won, further time changes nothing and must not cause a save.
    before = FileId(RecordPath());
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(100), 0);
    EXPECT_EQ(FileId(RecordPath()), before);
}

// Slots 9, 10 and 11 count the same rounds and win at 5, 10 and 15, paying 30, 50 and 80. Each
// count stays at the value it won with.
TEST_F(AchievementTest, ThreeStarRoundsWinAtFiveTenFifteen) {
    const int goldAfter[15] = {0, 0, 0, 0, 30, 30, 30, 30, 30, 80, 80, 80, 80, 80, 160};
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(GlobalGameRecord.SuccessTotalThirdStar(), i % 5 == 0 ? 1 : 0) << i;
        EXPECT_EQ(Saved().nGold, goldAfter[i - 1]) << i;
    }
    tagGameRecordData r = Saved();
    EXPECT_EQ(r.Success[9].nCount, 5);
    EXPECT_EQ(r.Success[10].nCount, 10);
    EXPECT_EQ(r.Success[11].nCount, 15);
    ino_t before = FileId(RecordPath());
    EXPECT_EQ(GlobalGameRecord.SuccessTotalThirdStar(), 0);
    EXPECT_EQ(FileId(RecordPath()), before);
}

// Gold won by one achievement can unlock the next: 95 + 10 = 105 wins slot 15, and its 10 makes
// 115, which wins slot 16 for another 50. Only one slot is won per call, so a caller repeats the
// call until it returns 0.
TEST_F(AchievementTest, GoldChainWinsOneSlotPerCall) {
    SetGold(95);
    EXPECT_EQ(GlobalGameRecord.SuccessPerfectPassGame(1), 1);
    EXPECT_EQ(Saved().nGold, 105);
    EXPECT_EQ(GlobalGameRecord.SuccessGold(), 1);
    EXPECT_EQ(Saved().nGold, 115);
    EXPECT_EQ(Saved().Success[15].bDone, 1);
    EXPECT_EQ(GlobalGameRecord.SuccessGold(), 1);
    EXPECT_EQ(Saved().nGold, 165);
    EXPECT_EQ(Saved().Success[16].bDone, 1);
    ino_t before = FileId(RecordPath());
    EXPECT_EQ(GlobalGameRecord.SuccessGold(), 0);
    EXPECT_EQ(FileId(RecordPath()), before);

    // Slots 15 and 16 stay won in the saved record, so the larger sum unlocks just the two that
    // are left, paying 150 and 400.
    SetGold(800);
    int calls = 0;
    while (GlobalGameRecord.SuccessGold() == 1) ++calls;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Saved().nGold, 800 + 150 + 400);
}

TEST_F(AchievementTest, GoldBelowEveryThresholdWinsNothing) {
    for (int gold : {-1000, 0, 9}) {
        SetGold(gold);
        EXPECT_EQ(GlobalGameRecord.SuccessGold(), 0) << gold;
        EXPECT_EQ(Saved().nGold, gold);
    }
}

// The 80 for province 1 replaces its earlier 100, so the 100 for province 4 does not win yet. The
// win comes when province 1 reaches 100 again, and the same call afterwards gives 0. This
// achievement pays no gold.
TEST_F(AchievementTest, FinalNeedsTheLastResultOfEveryProvince) {
    struct {
        int province, result, won;
    } steps[] = {{1, 100, 0}, {2, 100, 0}, {1, 80, 0}, {3, 100, 0}, {4, 100, 0}, {1, 100, 1}, {1, 100, 0}};
    for (auto& s : steps) EXPECT_EQ(GlobalGameRecord.SuccessFinal(s.province, s.result), s.won) << s.province;
    tagGameRecordData r = Saved();
    EXPECT_EQ(r.Success[19].bDone, 1);
    EXPECT_EQ(r.Success[19].nCount, 100);
    EXPECT_EQ(r.Success[19].nCount2, 100);
    EXPECT_EQ(r.Success[19].nCount3, 100);
    EXPECT_EQ(r.nGold, 0);
}

TEST_F(AchievementTest, HugeCountersFromTheFileDoNotBreakCounting) {
    GlobalGameRecord.LoadRecord();
    GlobalGameRecord.m_GameRecord.nGold = INT32_MAX;
    GlobalGameRecord.m_GameRecord.Success[3].nCount = INT32_MAX - 5;  // wraps, never wins
    GlobalGameRecord.m_GameRecord.Success[4].nCount = 550;
    GlobalGameRecord.m_GameRecord.Success[5].nCount = 1150;
    GlobalGameRecord.m_GameRecord.Success[9].bDone = 7;  // any non-zero byte counts as won
    GlobalGameRecord.SaveRecord();
    // 550 + 100 and 1150 + 100 pass 600 and 1200. Two slots are won in one call, but the result is
    // still 1.
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(100), 1);  // slots 4, 5 reach their thresholds
    EXPECT_EQ(Saved().Success[3].bDone, 0);
    EXPECT_EQ(Saved().Success[5].bDone, 1);
    // Slot 9 is taken as won and its count stays at 0, while slots 10 and 11 have only their first
    // round, so nothing is won.
    EXPECT_EQ(GlobalGameRecord.SuccessTotalThirdStar(), 0);
    EXPECT_EQ(Saved().Success[9].nCount, 0);
}

}  // namespace
