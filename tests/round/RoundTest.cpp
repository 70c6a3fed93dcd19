// The round in-process: opening, clocks, judgements, tools, pause menu,
// guide, and the hand-over to the city result.
#include "RoundFixture.h"

namespace {

// An absent node or one that is not a sprite gives "", because dynamic_cast of null is null. A
// missing picture then fails the name comparison instead of crashing the test.
std::string FrameOf(eng::Node* n) {
    auto* s = dynamic_cast<eng::Sprite*>(n);
    return s ? s->frameName() : "";
}

// Answer positions run from 1 to 4, and tag 26 is not an answer label, so the tags come from a
// table: position 2 gives tag 27. A position outside 1 to 4 would index past the table.
eng::Node* LabelOf(CPlayGame* g, int position) {
    static const int kTags[4] = {25, 27, 28, 29};
    return g->getChildByTag(kTags[position - 1]);
}

// A label that does not exist counts the same as a hidden one, so 0 holds both before the labels
// are made and while they are invisible.
int VisibleAnswerLabels(CPlayGame* g) {
    int n = 0;
    for (int tag : {25, 27, 28, 29})
        if (eng::Node* l = g->getChildByTag(tag); l && l->isVisible()) ++n;
    return n;
}

// The frame counts assume 30 frames a second: 105 frames are 3.5 s, when the question shows, and
// 195 are 6.5 s, when the answers show and the lock opens. Each stretch stops one frame early, so
// an event that comes too soon fails as well as one that comes too late.
TEST_F(RoundTest, OpeningLocksInputUntilTheAnswersAppear) {
    g_GameStatus.SetCityInfo(1, 101);
    eng::Director::instance().runWithScene(CPlayGame::scene(1, 101));
    CPlayGame* g = layer<CPlayGame>();
    ASSERT_NE(g, nullptr);
    eng::Node* line = g->getChildByTag(CPlayGame::kTagTextLine);
    ASSERT_NE(line, nullptr);
    run(104);  // 3.47 s: the curtain is down, the question not shown yet
    EXPECT_FALSE(line->isVisible());
    EXPECT_NEAR(g->getChildByTag(CPlayGame::kTagCurtain)->getPositionY(), 0.65f * 800, 0.01f);
    run(1);
    EXPECT_TRUE(line->isVisible());
    run(89);  // 6.47 s
    EXPECT_TRUE(g->m_bLocked);
    EXPECT_NE(g->getChildByTag(CPlayGame::kTagCurtain), nullptr);
    EXPECT_EQ(VisibleAnswerLabels(g), 0);
    // The key must be sent while the round is still locked, one frame before the lock opens. Sent
    // any later, it would be a valid request for the pause menu.
    eng::Director::instance().backKey();
    run(1);  // 6.5 s
    EXPECT_FALSE(g->m_bLocked);
    EXPECT_EQ(g->getChildByTag(CPlayGame::kTagCurtain), nullptr);
    EXPECT_EQ(VisibleAnswerLabels(g), 4);
    EXPECT_FALSE(g->IsPauseShown());  // the back key during the opening was ignored
    EXPECT_EQ(g->m_fTimeLeft, 20.0f);
    EXPECT_EQ(FrameOf(g->getChildByTag(CPlayGame::kTagClock)), "PlayGameBGreen0.png");
    EXPECT_EQ(FrameOf(g->getChildByTag(CPlayGame::kTagClockTens)), "PlayGameBGreen2.png");
    EXPECT_EQ(g->m_fGameTime, 0.0f);
    // The answer pictures are still moving when input opens, so their resting place can be checked
    // only after the ease has run out.
    run(kEaseFrames);
    EXPECT_NEAR(eng::worldCenter(find("PlayGame_A.png")).x, 240, 0.5f);
}

TEST_F(RoundTest, ClockDigitsAndBarFollowTheSecondsLeft) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(runUntilLeft(g, 17));
    // Each character is one pair of bar pieces: F is full, B has only its back half, - is empty.
    // The front half goes first, one half a second, so 3 seconds used empty pair 0 and take the
    // front of pair 1.
    EXPECT_EQ(bar(), "-BFFFFFFFF");
    // The checks sit on both sides of the colour limits: 14 is the last green second and 13 the
    // first yellow one, while 7 is still yellow and 5 is red. Tag 31 holds the units digit and tag
    // 32 the tens, which stays on screen as 0.
    ASSERT_TRUE(runUntilLeft(g, 14));
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBGreen4.png");
    ASSERT_TRUE(runUntilLeft(g, 13));
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBYellow3.png");
    ASSERT_TRUE(runUntilLeft(g, 7));
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBYellow7.png");
    ASSERT_TRUE(runUntilLeft(g, 5));
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBRed5.png");
    EXPECT_EQ(FrameOf(g->getChildByTag(32)), "PlayGameBRed0.png");
    // Time tools in stock: the hint shows over the time tool.
    EXPECT_NE(g->getChildByTag(CPlayGame::kTagTimeHint), nullptr);
    // Without a time tool the two clocks mirror each other: 20 - 5 seconds left gives 15 seconds
    // played.
    EXPECT_EQ(g->m_fGameTime, 15.0f);
}

TEST_F(RoundTest, TimeOutIsJudgedWithItsPictureAndSound) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    // Reaching 0 is itself the judgement, so no tap is needed. The tick that brings 0 is not added
    // to the round clock, which is why a full question counts 19 seconds and not 20.
    ASSERT_TRUE(runUntilLeft(g, 0));
    EXPECT_TRUE(g->m_bJudged);
    EXPECT_NE(find("PlayGame_Time.png"), nullptr);
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBRed0.png");
    EXPECT_EQ(g->getChildByTag(CPlayGame::kTagTimeHint), nullptr);
    EXPECT_NE(eng::AudioEngine::instance().lastEffect().find("Sound/time.ogg"), std::string::npos);
    EXPECT_EQ(g->m_nRightNum, 0);
    EXPECT_EQ(g->m_fGameTime, 19.0f);  // the round clock stopped with the judgement
    // A late answer in the same second is ignored.
    tapAnswer(g->m_nRightAnswer);
    EXPECT_EQ(g->m_nRightNum, 0);
    // The next question must undo what the judgement left behind: the lock is open again and the
    // question clock is back at its limit.
    toNextQuestion();
    EXPECT_EQ(g->m_nQuestion, 1);
    EXPECT_FALSE(g->m_bLocked);
    EXPECT_EQ(g->m_fTimeLeft, 20.0f);
}

// Plays a perfect round and checks that the count, the level and the questions themselves arrive
// in the result screen in the order they were asked.
TEST_F(RoundTest, FiveRightAnswersHandTheRoundToTheCityResult) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    int ids[5];
    for (int q = 0; q < 5; ++q) {
        ASSERT_EQ(g->m_nQuestion, q);
        // 20 frames are two thirds of a second, so the five questions together take about 3.3 s of
        // answering, far below the 20 allowed further down.
        run(20);
        // The id is taken before the answer, while the round still exists. After the scene change
        // g must not be used, so the comparison at the end relies on these copies.
        ids[q] = g->m_Round[q].id;
        ASSERT_TRUE(tapAnswer(g->m_nRightAnswer)) << q;
        EXPECT_NE(find("PlayGame_Right.png"), nullptr);
        // The fifth answer has no next question. The 46 frames after the loop, about 1.5 s, cover
        // its judgement and the change to the result screen.
        if (q < 4) toNextQuestion();
    }
    EXPECT_NE(eng::AudioEngine::instance().lastEffect().find("Sound/right.ogg"), std::string::npos);
    run(46);
    EXPECT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(g_GameStatus.GetCurRightCount(), 5);
    EXPECT_LE(g_GameStatus.GetCurGameTime(), 20);
    EXPECT_EQ(g_GameStatus.GetCurGameLevel(), 3);
    EXPECT_EQ(g_GameStatus.GetCurGameResult(), 10);
    for (int q = 0; q < 5; ++q) EXPECT_EQ(CResultOfCity::m_TagDictionary[q].id, ids[q]);
}

// The same path with five wrong answers: the round still goes on to the result screen, but with
// count 0, level 0 and no level picture.
TEST_F(RoundTest, WrongAnswersGiveNoStars) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    for (int q = 0; q < 5; ++q) {
        run(20);
        ASSERT_TRUE(tapAnswer(wrongOf(g)));
        EXPECT_NE(find("PlayGame_Wrong.png"), nullptr);
        if (q < 4) toNextQuestion();
    }
    EXPECT_NE(eng::AudioEngine::instance().lastEffect().find("Sound/lose.ogg"), std::string::npos);
    run(46);
    EXPECT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(g_GameStatus.GetCurRightCount(), 0);
    EXPECT_EQ(g_GameStatus.GetCurGameLevel(), 0);
    EXPECT_EQ(find("ResultLevel.png"), nullptr);
}

// The tool adds 10 seconds to the question clock and takes the same 10 off the round clock: 4
// becomes 14 and 16 becomes 6. The low-time hint must go at once, since 14 is no longer low.
TEST_F(RoundTest, TimeToolAtFourSeconds) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(runUntilLeft(g, 4));
    ASSERT_EQ(g->m_fGameTime, 16.0f);
    ASSERT_NE(g->getChildByTag(CPlayGame::kTagTimeHint), nullptr);
    ASSERT_TRUE(tapTool(1));
    EXPECT_EQ(g->m_fTimeLeft, 14.0f);
    EXPECT_EQ(g->m_fGameTime, 6.0f);
    // The bar had pairs 0 to 7 empty at 4 seconds. The refill for 14 brings back pairs 4 to 9 in
    // full and only the back half of pair 3.
    EXPECT_EQ(bar(), "---BFFFFFF");
    EXPECT_EQ(g->getChildByTag(CPlayGame::kTagTimeHint), nullptr);
    EXPECT_EQ(savedTools(1), 1);
    EXPECT_EQ(FrameOf(g->getChildByTag(CPlayGame::kTagToolNum)), "PlayGame_tIndex1.png");
    // The digits are compared only after one more second, when a clock tick has redrawn them.
    run(30);
    EXPECT_EQ(FrameOf(g->getChildByTag(31)), "PlayGameBYellow3.png");  // 13 after the next tick
}

// With sex 1 the limit is 20, so 15 + 10 is cut to 20. With sex 2 and skill 3 the limit is 30 and
// 25 fits. The round clock gets back the limit minus 15, which is 5 in the first case and 15 in
// the second, so both end at 0.
TEST_F(RoundTest, TimeToolAtFifteenSeconds) {
    struct {
        int sex, skill;
        float left, gameTime;
    } cases[] = {{1, 0, 20, 0}, {2, 3, 25, 0}};
    for (const auto& c : cases) {
        // The record is loaded first so that the other fields keep their saved values, and it is
        // saved before the round starts because the time limit depends on sex and skill.
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nSex = c.sex;
        GlobalGameRecord.m_GameRecord.nSkillLevel = c.skill;
        GlobalGameRecord.SaveRecord();
        CPlayGame* g = startRound();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(runUntilLeft(g, 15));
        // The round clock must be read before the tap, as the tool changes it and the difference
        // is what is checked below.
        const float used = g->m_fGameTime;
        ASSERT_TRUE(tapTool(1));
        EXPECT_EQ(g->m_fTimeLeft, c.left) << c.sex;
        EXPECT_EQ(g->m_fGameTime, c.gameTime) << c.sex;
        EXPECT_EQ(used - g->m_fGameTime, g->m_fTimeLimit - 15) << c.sex;
        // The bar covers the last 20 seconds only, so it is full at 20 and also at 25.
        EXPECT_EQ(bar(), "FFFFFFFFFF");
        // Resets the director so that the second case does not start on top of the first case's
        // round.
        eng::Director::instance().reset();
    }
}

// Tools 2 and 3 share one use per question. Tool 2 hides one wrong answer, after which both show
// their disabled pictures while tool 4 stays available.
TEST_F(RoundTest, ToolTwoThenToolThreeIsRefused) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapTool(2));
    EXPECT_EQ(VisibleAnswerLabels(g), 3);
    EXPECT_TRUE(LabelOf(g, g->m_nRightAnswer)->isVisible());
    EXPECT_EQ(savedTools(2), 1);
    EXPECT_NE(find("ToolEnble2.png"), nullptr);
    EXPECT_NE(find("ToolEnble3.png"), nullptr);
    EXPECT_EQ(find("ToolEnble4.png"), nullptr);
    EXPECT_EQ(FrameOf(g->getChildByTag(CPlayGame::kTagToolNum + 2)), "ToolEnbleNum1.png");
    // A true result from tapTool does not mean that the tool worked. The refusal shows in the
    // unchanged answers and in the stock, which stays at 2.
    ASSERT_TRUE(tapTool(3));
    EXPECT_EQ(VisibleAnswerLabels(g), 3);
    EXPECT_EQ(savedTools(3), 2);
    // A hidden answer cannot be chosen.
    for (int a = 1; a <= 4; ++a) {
        // Tool 2 has hidden exactly one of the four labels, so this branch runs once and the round
        // must stay unjudged after the tap.
        if (!LabelOf(g, a)->isVisible()) {
            tapAnswer(a);
            EXPECT_FALSE(g->m_bJudged);
        }
    }
}

// Tool 3 hides two wrong answers where tool 2 hides one. The reverse order is refused in the same
// way, and tool 2 keeps its stock of 2.
TEST_F(RoundTest, ToolThreeLeavesTheRightAnswerAndOneWrong) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapTool(3));
    EXPECT_EQ(VisibleAnswerLabels(g), 2);
    EXPECT_TRUE(LabelOf(g, g->m_nRightAnswer)->isVisible());
    EXPECT_EQ(savedTools(3), 1);
    ASSERT_TRUE(tapTool(2));  // one of the two per question
    EXPECT_EQ(savedTools(2), 2);
}

// Spare questions are taken from the end of the ten records: the first question gets index 9 and
// the fifth, in the next test, index 5. The question, its right answer and both clocks must change
// together, or taps would be judged against the old question.
TEST_F(RoundTest, ChangeToolOnTheFirstQuestionTakesTheTenthRecord) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapTool(2));
    // Lets 8 seconds pass so that the change has something to undo: 12 left goes back to 20, and 8
    // played goes back to 0.
    ASSERT_TRUE(runUntilLeft(g, 12));
    ASSERT_TRUE(tapTool(4));
    EXPECT_EQ(g->m_Round[0].id, g->m_pQuestions[9].id);
    EXPECT_EQ(g->m_nStored, 1);
    EXPECT_EQ(g->m_nRightAnswer, g->m_Round[0].answerRightIndex);
    EXPECT_EQ(g->m_fTimeLeft, 20.0f);
    EXPECT_EQ(g->m_fGameTime, 0.0f);
    EXPECT_EQ(VisibleAnswerLabels(g), 4);
    EXPECT_TRUE(g->getChildByTag(CPlayGame::kTagTextLine)->isVisible());
    EXPECT_EQ(savedTools(4), 1);
    ASSERT_TRUE(tapTool(4));  // once per question
    EXPECT_EQ(savedTools(4), 1);
    ASSERT_TRUE(tapTool(2));  // given back for the new question
    // Two uses of tool 2 in one round, one for each version of the question, bring its stock from
    // 2 to 0.
    EXPECT_EQ(savedTools(2), 0);
    EXPECT_EQ(VisibleAnswerLabels(g), 3);
}

// The swap on the last question must reach the result screen too, which has to list the
// replacement and not the question first drawn.
TEST_F(RoundTest, ChangeToolOnTheFifthQuestionTakesTheSixthRecord) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    for (int q = 0; q < 4; ++q) {
        ASSERT_TRUE(tapAnswer(g->m_nRightAnswer));
        toNextQuestion();
    }
    ASSERT_EQ(g->m_nQuestion, 4);
    ASSERT_TRUE(tapTool(4));
    const int changed = g->m_pQuestions[5].id;
    EXPECT_EQ(g->m_Round[4].id, changed);
    ASSERT_TRUE(tapAnswer(g->m_nRightAnswer));
    run(46);
    ASSERT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(CResultOfCity::m_TagDictionary[4].id, changed);
    EXPECT_EQ(g_GameStatus.GetCurRightCount(), 5);
}

TEST_F(RoundTest, PauseStopsBothClocksAndResumeGoesOn) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(runUntilLeft(g, 17));
    ASSERT_TRUE(tapPicture("PlayGameStopGame.png"));
    ASSERT_TRUE(g->IsPauseShown());
    // 150 frames are 5 seconds. If either clock still ran, it would be well away from 17 or 3.
    run(150);
    EXPECT_EQ(g->m_fTimeLeft, 17.0f);
    EXPECT_EQ(g->m_fGameTime, 3.0f);
    // Answers, tools and the back key do nothing while paused.
    eng::Director::instance().backKey();
    tapAnswer(g->m_nRightAnswer);
    tapTool(1);
    EXPECT_FALSE(g->m_bJudged);
    EXPECT_EQ(savedTools(1), 2);
    EXPECT_TRUE(g->IsPauseShown());
    // Leave, cancel, then resume: the clock goes on where it stopped.
    ASSERT_TRUE(tapPicture("PlayGame_Stop5.png"));
    // Cancelling closes only the leave question. The pause menu stays open beneath it, so a
    // separate tap on resume is needed.
    ASSERT_TRUE(tapPicture("ImgExit_NO1.png"));
    EXPECT_EQ(find("ImgExit_NO1.png"), nullptr);
    ASSERT_TRUE(tapPicture("PlayGame_Stop3.png"));
    EXPECT_FALSE(g->IsPauseShown());
    // One more second after resuming gives 16 left and 4 played, so the pause added nothing to
    // either clock.
    EXPECT_TRUE(runUntilLeft(g, 16));
    EXPECT_EQ(g->m_fGameTime, 4.0f);
    ASSERT_TRUE(tapAnswer(g->m_nRightAnswer));
    EXPECT_TRUE(g->m_bJudged);
}

// The key first opens the menu while answers are accepted, which proves that it works here. After
// that, neither the key nor the pause button may open the menu until the next question is
// unlocked.
TEST_F(RoundTest, BackKeyIsIgnoredWhileJudged) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    eng::Director::instance().backKey();
    ASSERT_TRUE(g->IsPauseShown());
    ASSERT_TRUE(tapPicture("PlayGame_Stop3.png"));
    ASSERT_TRUE(tapAnswer(g->m_nRightAnswer));
    eng::Director::instance().backKey();
    EXPECT_FALSE(g->IsPauseShown());
    tapPicture("PlayGameStopGame.png");
    EXPECT_FALSE(g->IsPauseShown());
    run(50);  // between questions: still locked
    eng::Director::instance().backKey();
    EXPECT_FALSE(g->IsPauseShown());
}

TEST_F(RoundTest, PauseMenuLeavesToTheProvinceSelection) {
    CPlayGame* g = startRound(1, 104);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapPicture("PlayGameStopGame.png"));
    ASSERT_TRUE(tapPicture("PlayGame_Stop5.png"));
    EXPECT_NE(find("ImgExit_Province.png"), nullptr);
    ASSERT_TRUE(tapPicture("ImgExit_OK1.png"));
    // The scene change takes effect with the next frame, so the new screen can be seen only after
    // one step.
    run(1);
    EXPECT_EQ(screen(), "CSelGameScene");
    EXPECT_EQ(g_GameStatus.GetCityID(), 104);  // the status is not reset
}

// Starting at city 107 makes the reset visible: a restart must go back to 101 and keep province 1.
TEST_F(RoundTest, PauseMenuRestartBeginsTheProvinceAtItsFirstCity) {
    CPlayGame* g = startRound(1, 107);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapPicture("PlayGameStopGame.png"));
    ASSERT_TRUE(tapPicture("PlayGame_Stop1.png"));
    EXPECT_NE(find("ImgExit_ReStart.png"), nullptr);
    ASSERT_TRUE(tapPicture("ImgExit_OK1.png"));
    run(1);
    EXPECT_EQ(screen(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityID(), 101);
    EXPECT_EQ(g_GameStatus.GetCityType(), 1);
}

TEST_F(RoundTest, PauseMenuSwitchesAreSavedAtOnce) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(tapPicture("PlayGameStopGame.png"));
    EXPECT_EQ(find("PalyGameMusicOpen.png"), nullptr);
    // The Close pictures are on show while music and sound are on. Tapping one switches it off and
    // puts the Open picture in its place.
    ASSERT_TRUE(tapPicture("PlayGameMusicClose.png"));
    ASSERT_TRUE(tapPicture("PlayGameSoundClose.png"));
    EXPECT_NE(find("PalyGameMusicOpen.png"), nullptr);
    EXPECT_NE(find("PlayGameSoundOpen.png"), nullptr);
    EXPECT_EQ(eng::AudioEngine::instance().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(g_GlobalGameUnits.bMusic, 0);
    EXPECT_EQ(g_GlobalGameUnits.bSound, 0);
    // Fills the record in memory with 0xff first, so the zeros read afterwards can only come from
    // the saved file.
    std::memset(&GlobalGameRecord.m_GameRecord, 0xff, sizeof GlobalGameRecord.m_GameRecord);
    GlobalGameRecord.LoadRecord();
    EXPECT_EQ(GlobalGameRecord.m_GameRecord.bMusic, 0);
    EXPECT_EQ(GlobalGameRecord.m_GameRecord.bSound, 0);
    ASSERT_TRUE(tapPicture("PlayGame_GuangGao.png"));
    ASSERT_FALSE(hostCalls.empty());
    EXPECT_NE(hostCalls.back().find("OpenWebUrl"), std::string::npos);
    EXPECT_NE(hostCalls.back().find("/d.aspx?id=6"), std::string::npos);
}

TEST_F(RoundTest, RoundClockGoesNegativeThroughTheTimeTool) {
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(runUntilLeft(g, 4));
    // Set by hand, because in normal play the round clock would stand at 16 here and 16 - 10 could
    // not fall below zero. With 3 the tool gives 3 - 10 = -7.
    g->m_fGameTime = 3;  // a round clock behind the question clock
    ASSERT_TRUE(tapTool(1));
    EXPECT_EQ(g->m_fGameTime, -7.0f);
    // The questions are answered without waiting, so no whole second is added and -7 reaches the
    // result unchanged.
    for (int q = 0; q < 5; ++q) {
        ASSERT_TRUE(tapAnswer(g->m_nRightAnswer));
        if (q < 4) toNextQuestion();
    }
    run(46);
    ASSERT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(g_GameStatus.GetCurGameTime(), -7);
    EXPECT_EQ(find("Num-.png"), nullptr);  // booked as it is, shown as no time
}

TEST_F(RoundTest, GuideTurnsFourPagesThenStartsCity101) {
    // Another province and city are set beforehand, so that 1 and 101 at the end must come from
    // the guide itself.
    g_GameStatus.SetCityInfo(2, 205);
    eng::Director::instance().runWithScene(CPlayGameGuide::scene());
    run(1);
    // The guide opens on page 0, and four taps lead to page 4. Each step also checks that the
    // previous page is gone. Only the fifth tap, after the loop, starts the round.
    for (int page = 1; page <= 4; ++page) {
        tap({100, 100});
        run(1);
        EXPECT_EQ(screen(), "CPlayGameGuide");
        char name[16];
        std::snprintf(name, sizeof name, "Guide%d.png", page);
        EXPECT_NE(find(name), nullptr) << page;
        std::snprintf(name, sizeof name, "Guide%d.png", page - 1);
        EXPECT_EQ(find(name), nullptr) << page;
    }
    eng::Director::instance().backKey();
    run(1);
    EXPECT_EQ(screen(), "CPlayGameGuide");
    tap({100, 100});
    run(1);
    ASSERT_EQ(screen(), "CPlayGame");
    EXPECT_EQ(layer<CPlayGame>()->m_nProvince, 1);
    EXPECT_EQ(layer<CPlayGame>()->m_nCityID, 101);
}

TEST_F(RoundTest, UnreadableBankShowsAMessageAndSpendsNothing) {
    // The bank must be removed before the round starts, since the round reads its questions while
    // it is being set up.
    std::filesystem::remove(dataDir + "/database.db");
    CPlayGame* g = startRound();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->m_bReadFailed);
    EXPECT_NE(eng::findVisibleNodeWithText(root(), "题目读取失败"), nullptr);
    // 600 frames are 20 seconds, far past the 6.5 s at which a normal opening unlocks, so the lock
    // is shown to be lasting.
    run(600);
    EXPECT_TRUE(g->m_bLocked);
    tapTool(1);
    tapAnswer(1);
    EXPECT_FALSE(g->m_bJudged);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(savedTools(k), 2);
    eng::Node* back = eng::findVisibleNodeWithText(root(), "返回地图");
    ASSERT_NE(back, nullptr);
    tap(eng::worldCenter(back));
    run(1);
    EXPECT_EQ(screen(), "CMapOfCity");
}

// Entered by a scene change, as from the map: the round clock counts the
// seconds the answers were up, not the opening, the judgements or the breaks.
TEST_F(RoundTest, RoundClockCountsOnlyWhileAnswering) {
    // An empty scene runs first so that the round is entered through replaceScene, not as the
    // first scene. The extra frame in the wait below is for that change.
    eng::Director::instance().runWithScene(eng::Scene::create());
    run(3);
    eng::Director::instance().replaceScene(CPlayGame::scene(1, 101));
    run(kOpeningFrames + kEaseFrames + 1);
    CPlayGame* g = layer<CPlayGame>();
    ASSERT_NE(g, nullptr);
    for (int q = 0; q < 5; ++q) {
        ASSERT_TRUE(runUntilLeft(g, 0)) << q;
        // Each question that times out adds 19 seconds, giving 19, 38, 57, 76 and 95. Any second
        // counted in the opening or between questions would break this series.
        EXPECT_EQ(g->m_fGameTime, 19.0f * (q + 1)) << q;
        if (q < 4) {
            // Waiting for 20 passes through the judgement and the break until the next question's
            // clock is set. Without it the next wait for 0 would see the old question's clock.
            ASSERT_TRUE(runUntilLeft(g, 20)) << q;
        }
    }
    run(46);
    ASSERT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(g_GameStatus.GetCurGameTime(), 95);
}
}  // namespace
