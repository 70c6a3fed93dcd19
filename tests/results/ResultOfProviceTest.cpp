/*
 * Checks the result screen shown after a province's tenth city: the verdict, the gold paid, what
 * is booked in the saved record, the shop hint and where each button leads. Finish prepares the
 * global game status, which the screen then judges. The screen is entered either through
 * SceneFlow, as from the city result, or by showing its scene directly, as on the way back from
 * the shop. The hint is expected only on the first way, so a test must pick its entry to suit what
 * it checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ResultsFixture.h"
#include "base/SceneFlow.h"
#include "map/SelGameScene.h"
#include "results/ResultOfProvice.h"
#include "shop/ToolShop.h"

namespace {

class ProvinceResultTest : public ResultsTest {
protected:
    // The status after the tenth city of `type` with this total.
    void Finish(int type, int total, int seconds = 125) {
        // The reset must come first, because the total and the time are added to what is there.
        // Type 2 gives city 210, the tenth of its province.
        g_GameStatus.ResetGameData();
        g_GameStatus.SetCityInfo(type, 100 * type + 10);
        g_GameStatus.AddGameResult(total);
        g_GameStatus.AddGameTime(seconds);
        // The levels are mixed and include 0, so a booking that shifts or skips cities does not
        // match.
        int levels[10] = {3, 2, 1, 0, 3, 3, 2, 1, 1, 2};
        g_GameStatus.SetPassLevel(type, levels);
    }
    // Straight from the city result (the booking entry).
    void EnterFromCityResult() {
        // An empty scene takes the place of the last screen, so the check below cannot be met by a
        // result screen left over from an earlier case.
        show([] { return eng::Scene::create(); });
        ASSERT_TRUE(SceneFlow::GoResultOfProvice(true));
        runSeconds(1.0f / 30);
        ASSERT_EQ(screen(), "CResultOfProvice");
    }
    eng::Node* Menu() { return layer<CResultOfProvice>()->getChildByTag(CResultOfProvice::kTagMenu); }
    bool HintVisible() {
        CMaskDialog* d = layer<CResultOfProvice>()->GetHintDlg();
        // A dialog that was never made and one that is hidden both count as no hint.
        return d && d->isVisible();
    }
    static void AllAchievementsWon(tagGameRecordData& r) {
        for (auto& s : r.Success) s.bDone = 1;
    }
};

TEST(ProvinceResultBonus, GirlGetsHalfTheTotalTimesHerSkillFactor) {
    struct Case {
        int sex, skill, total, bonus;
    };
    // Half the total is a whole-number division: 61 gives 30, doubled to 60 at skill 1. The
    // factors for skills 0 to 3 are 1, 2, 3 and 5, so a total of 70 at skill 3 gives 35 * 5 = 175.
    // A skill outside that range, or a sex other than 1, gives 0.
    const Case cases[] = {
        {1, 0, 60, 30}, {1, 1, 61, 60}, {1, 2, 70, 105}, {1, 3, 70, 175},
        {1, 4, 80, 0},  {1, -1, 80, 0}, {2, 3, 100, 0},  {0, 0, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResultOfProvice::GirlBonus(c.sex, c.skill, c.total), c.bonus)
            << "sex " << c.sex << " skill " << c.skill << " total " << c.total;
}

// With every achievement already won, the saved gold moves by the province's
// own payment only.
TEST_F(ProvinceResultTest, WonProvincePaysOnceLostPaysNothing) {
    struct Case {
        int sex, skill, total;
        bool won;
        int paid;
        bool plus;
    };
    // 60 is the lowest winning total. The payment is the total plus the bonus, as in 60 + 30 = 90
    // and 70 + 175 = 245. At skill 4 the bonus is 0 and 80 is paid, yet the plus picture still
    // shows, so it follows the sex and the win, not the amount.
    const Case cases[] = {
        {2, 0, 59, false, 0, false}, {2, 0, 60, true, 60, false}, {1, 0, 60, true, 90, true},
        {1, 3, 70, true, 245, true}, {1, 4, 80, true, 80, true},  {1, 2, 59, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sex " << c.sex << " skill " << c.skill << " total " << c.total);
        // The record outlasts a case, so everything the checks read is set afresh. Starting from 5
        // gold tells adding from overwriting, and a level of -1 tells a city booked with 0 from
        // one not booked at all.
        saveRecord([&](tagGameRecordData& r) {
            AllAchievementsWon(r);
            r.nSex = c.sex;
            r.nSkillLevel = c.skill;
            r.nGold = 5;
            for (auto& p : r.Provinces) p.bPassed = p.bUnlocked = 0;
            for (auto& city : r.Provinces[1].Cities) city.nLevel = -1;
        });
        Finish(2, c.total);
        // Emptied before entry, so that the last host call read below belongs to this entry.
        hostCalls.clear();
        EnterFromCityResult();

        tagGameRecordData saved = savedRecord();
        EXPECT_EQ(saved.nGold, 5 + c.paid);
        EXPECT_EQ(shows("ImgSuccess.png"), c.won);
        EXPECT_EQ(shows("ImgNoSuccess.png"), !c.won);
        EXPECT_EQ(shows(c.won ? "continue1.png" : "Onceagain1.png"), true);
        EXPECT_EQ(shows("BackPlus.png"), c.plus);
        EXPECT_EQ(Menu()->getChildByTag(c.won ? CResultOfProvice::kTagContinue : CResultOfProvice::kTagOnceAgain)
                      ->getPositionY(),
                  0.90f * 800);  // the Return button comes first and carries the verdict's tag
        EXPECT_NE(eng::AudioEngine::instance().lastEffect().find(c.won ? "Sound/pass.ogg" : "Sound/unPass.ogg"),
                  std::string::npos);
        EXPECT_FALSE(CResultOfProvice::m_bShowGoShop);
        ASSERT_FALSE(hostCalls.empty());
        EXPECT_NE(hostCalls.back().find("ShowImgAD"), std::string::npos);
        // The status counts provinces from 1 and the record from 0: type 2 is block 1, and block 2
        // is the next province, which only a win unlocks.
        int levels[10];
        g_GameStatus.GetPassLevel(2, levels);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(saved.Provinces[1].Cities[i].nLevel, levels[i]);
        EXPECT_EQ(saved.Provinces[1].bPassed, c.won ? 1 : 0);
        EXPECT_EQ(saved.Provinces[2].bUnlocked, c.won ? 1 : 0);

        // Back from the tool shop: same verdict and numbers, nothing booked again.
        show([&] { return CResultOfProvice::scene(); });
        EXPECT_EQ(savedRecord().nGold, 5 + c.paid);
        EXPECT_EQ(shows("ImgSuccess.png"), c.won);
        EXPECT_EQ(shows("BackPlus.png"), c.plus);
        EXPECT_FALSE(HintVisible());
    }
}

// Rounds the time tool took below zero can leave the total there; the screen
// shows no time instead of a minus sign among the seconds.
TEST_F(ProvinceResultTest, NegativeTotalTimeShowsAsNoTime) {
    // The ones digit has the first tag and higher digits follow, so each new digit is put in
    // front. The search ends at the first tag without a sprite. Taking 4 characters off each end
    // of "Num_7.png" leaves "7".
    auto digits = [this](int tag) {
        std::string s;
        for (int t = tag; t < tag + 10; ++t) {
            auto* sp = dynamic_cast<eng::Sprite*>(layer<CResultOfProvice>()->getChildByTag(t));
            if (!sp) break;
            s = sp->frameName().substr(4, sp->frameName().size() - 8) + s;  // "Num_7.png"
        }
        return s;
    };
    struct Case {
        int seconds;
        const char *minutes, *secs;
    } cases[] = {{-1, "0", "0"}, {-130, "0", "0"}, {125, "2", "5"}};
    // 125 seconds are 2 minutes and 5 seconds, while both parts of a negative time must read 0.
    // Only the display is held at zero: the last check of each pass wants the status to keep its
    // negative value.
    for (const Case& c : cases) {
        Finish(1, 30, c.seconds);
        show([] { return CResultOfProvice::scene(); });
        EXPECT_EQ(digits(CResultOfProvice::kTagMinutes), c.minutes) << c.seconds;
        EXPECT_EQ(digits(CResultOfProvice::kTagSeconds), c.secs) << c.seconds;
        EXPECT_EQ(g_GameStatus.GetGameTime(), c.seconds);
    }
}

TEST_F(ProvinceResultTest, BookingCountsTheProvinceAchievementsAndEveryGoldRewardItLifts) {
    saveRecord([](tagGameRecordData& r) { r.nGold = 0; });
    Finish(1, 80);
    EnterFromCityResult();
    tagGameRecordData saved = savedRecord();
    EXPECT_TRUE(saved.Success[12].bDone);  // the first province's card
    // The province alone pays at least 80, so more than that means achievement gold came on top.
    EXPECT_GT(saved.nGold, 80);
    // The gold checks ran until none was left: no reward at or below the final gold is still open.
    const int thresholds[4] = {10, 100, 300, 800};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(saved.nGold < thresholds[k] || saved.Success[15 + k].bDone) << "gold " << saved.nGold;
}

TEST_F(ProvinceResultTest, LostFromCityResultOffersTheShopAndOnlyTheShopPassesTheHint) {
    Finish(1, 40);
    EnterFromCityResult();
    ASSERT_TRUE(HintVisible());
    EXPECT_TRUE(shows("ImgProvice_Shop0.png"));

    // Any other touch only hides the hint, the Return under it stays unpressed.
    ASSERT_TRUE(pressPicture("Return2.png") || pressPicture("Return1.png"));
    EXPECT_FALSE(HintVisible());
    EXPECT_EQ(screen(), "CResultOfProvice");
    // A pressed Return on a lost province would begin it again and clear the total, so 40 shows
    // that the touch went no further than the hint.
    EXPECT_EQ(g_GameStatus.GetGameResult(), 40);

    // The hint has been used up by the touch above, so the lost province is entered a second time
    // to try the shop button.
    Finish(1, 40);
    EnterFromCityResult();
    ASSERT_TRUE(HintVisible());
    ASSERT_TRUE(pressPicture("ImgProvice_Shop1.png"));
    EXPECT_EQ(screen(), "CToolShop");
    EXPECT_EQ(CToolShop::m_nCallType, 2);  // it returns here

    // Not from the city result: no hint.
    Finish(1, 40);
    show([&] { return CResultOfProvice::scene(); });
    EXPECT_FALSE(HintVisible());
}

TEST_F(ProvinceResultTest, ButtonsAndBackKeyLeadOnByTheVerdict) {
    enum Input { kContinue, kReturn, kOnceAgain, kBack };
    struct Case {
        int type, total;
        Input input;
        const char* screen;
        int proposed;  // province selection page, 0 when not there
    };
    // A won province proposes the next one, type 1 leading to page 2, while the third leads to the
    // closing scene. A lost one goes back to its map whichever button is used. The totals 59 and
    // 60 sit on either side of the limit.
    const Case cases[] = {
        {1, 60, kContinue, "CSelGameScene", 2}, {2, 90, kReturn, "CSelGameScene", 3},
        {3, 100, kBack, "CGameEnd", 0},        {3, 60, kContinue, "CGameEnd", 0},
        {2, 59, kBack, "CMapOfCity", 0},       {3, 10, kOnceAgain, "CMapOfCity", 0},
        {1, 0, kReturn, "CMapOfCity", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " total " << c.total << " input " << c.input);
        // Cleared for each case, since a win booked by an earlier one would make a later loss look
        // passed.
        saveRecord([](tagGameRecordData& r) {
            for (auto& p : r.Provinces) p.bPassed = 0;
        });
        Finish(c.type, c.total);
        show([&] { return CResultOfProvice::scene(); });
        ASSERT_EQ(screen(), "CResultOfProvice");
        // Counted once the screen is up, so sounds played on entry are left out and the difference
        // is the click alone.
        const int clicks = eng::AudioEngine::instance().effectsPlayed();
        switch (c.input) {
            case kContinue: ASSERT_TRUE(pressPicture("continue1.png")); break;
            case kOnceAgain: ASSERT_TRUE(pressPicture("Onceagain1.png")); break;
            case kReturn: ASSERT_TRUE(pressPicture("Return1.png")); break;
            case kBack: pressBack(); break;
        }
        // One click, also for the back key.
        EXPECT_EQ(eng::AudioEngine::instance().effectsPlayed(), clicks + 1);
        EXPECT_EQ(screen(), c.screen);
        const bool won = c.total >= 60;
        tagGameRecordData saved = savedRecord();
        EXPECT_EQ(saved.Provinces[c.type - 1].bPassed, won ? 1 : 0);
        // Counting from 0, the block at index type is the next province. The third has none after
        // it, so index 3 must not be read.
        if (won && c.type < 3) {
            EXPECT_EQ(saved.Provinces[c.type].bUnlocked, 1);
        }
        if (c.proposed) {
            EXPECT_EQ(CSelGameScene::nCityID, c.proposed);
            EXPECT_EQ(g_GameStatus.GetCityType(), 1);  // reset after the selection was built
            EXPECT_EQ(g_GameStatus.GetGameResult(), 0);
        }
        // A lost province starts over from its first city with a total of 0: type 2 goes back to
        // city 201.
        if (!won) {
            EXPECT_EQ(g_GameStatus.GetCityType(), c.type);
            EXPECT_EQ(g_GameStatus.GetCityID(), 100 * c.type + 1);
            EXPECT_EQ(g_GameStatus.GetGameResult(), 0);
        }
    }
}

// A status that names no province (never set by the game) must not write
// outside the record's three province blocks.
TEST_F(ProvinceResultTest, UnknownProvinceLeavesTheRecordAlone) {
    const tagGameRecordData before = savedRecord();
    // Type 7 would be index 6 in a record of three blocks. The total of 80 still counts as won, so
    // the Continue button is there to press, but it must lead nowhere.
    g_GameStatus.SetCityInfo(7, 710);
    g_GameStatus.AddGameResult(80);
    show([&] { return CResultOfProvice::scene(); });
    ASSERT_EQ(screen(), "CResultOfProvice");
    ASSERT_TRUE(pressPicture("continue1.png"));
    EXPECT_EQ(screen(), "CResultOfProvice");
    const tagGameRecordData after = savedRecord();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace
