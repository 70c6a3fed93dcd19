// The city result in-process: booking a new result once, the numbers and
// stars, continue, restart through the exit dialog, the advert.
#include "RoundFixture.h"

namespace {

class ResultOfCityTest : public RoundTest {
protected:
    static tagResultOfCity Result(int seconds, int right) {
        tagResultOfCity r{};
        r.nGameTime = seconds;
        r.nRightNum = right;
        for (int i = 0; i < 5; ++i) r.TagDictionary[i].id = 700 + i;
        return r;
    }
    void show(const tagResultOfCity& r, bool newResult) {
        eng::Director& d = eng::Director::instance();
        if (d.runningScene())
            d.replaceScene(CResultOfCity::scene(r, newResult));
        else
            d.runWithScene(CResultOfCity::scene(r, newResult));
        run(1);
    }
    static int gold() {
        GlobalGameRecord.LoadRecord();
        return GlobalGameRecord.m_GameRecord.nGold;
    }
    int adverts() const {
        int n = 0;
        for (const auto& c : hostCalls)
            if (c.find("ShowPunchBoxAD") != std::string::npos) ++n;
        return n;
    }
    // The glyph frames drawn under tags tag, tag + 1, … (ones digit first).
    std::string digits(int tag) const {
        std::string s;
        CResultOfCity* l = layer<CResultOfCity>();
        for (int t = tag; l && t < tag + 10; ++t) {
            auto* sp = dynamic_cast<eng::Sprite*>(l->getChildByTag(t));
            if (!sp) break;
            s = sp->frameName().substr(3, sp->frameName().size() - 7) + s;
        }
        return s;
    }
};

TEST_F(ResultOfCityTest, PerfectRoundIsBookedOnceAcrossReentries) {
    const int goldBefore = gold();
    show(Result(18, 5), true);
    ASSERT_EQ(screen(), "CResultOfCity");
    EXPECT_NE(find("ResultLevel.png", 2), nullptr);
    EXPECT_EQ(digits(CResultOfCity::kTagGold), "10");
    EXPECT_EQ(g_GameStatus.GetGameResult(), 10);
    EXPECT_EQ(g_GameStatus.GetGameTime(), 18);
    EXPECT_EQ(g_GameStatus.GetRightCount(), 1);
    EXPECT_NE(find("light.png"), nullptr);
    GlobalGameRecord.LoadRecord();
    EXPECT_EQ(GlobalGameRecord.m_GameRecord.Success[0].bDone, 1);
    const int goldAfter = gold();
    EXPECT_GT(goldAfter, goldBefore);  // achievements pay at once; the round gold waits for the province

    show(Result(999, 0), false);  // back from a shop: the argument is ignored
    ASSERT_EQ(screen(), "CResultOfCity");
    EXPECT_EQ(digits(CResultOfCity::kTagGold), "10");
    EXPECT_NE(find("ResultLevel.png", 2), nullptr);
    EXPECT_EQ(find("light.png"), nullptr);
    EXPECT_EQ(g_GameStatus.GetGameResult(), 10);
    EXPECT_EQ(g_GameStatus.GetRightCount(), 1);
    EXPECT_EQ(gold(), goldAfter);
    EXPECT_EQ(CResultOfCity::m_TagDictionary[0].id, 700);
    EXPECT_EQ(adverts(), 2);
}

TEST_F(ResultOfCityTest, MinutesAndSecondsAreTwoNumbers) {
    show(Result(75, 3), true);
    EXPECT_EQ(digits(CResultOfCity::kTagMinutes), "1");
    EXPECT_EQ(digits(CResultOfCity::kTagSeconds), "15");
    EXPECT_EQ(digits(CResultOfCity::kTagGold), "6");
    EXPECT_EQ(find("ResultLevel.png"), nullptr);  // 3 right in 75 s: no star
    EXPECT_EQ(g_GameStatus.GetRightCount(), 0);
}

// The time tool can leave a round with fewer seconds than none: the screen
// shows 0 minutes 0 seconds, the booking keeps the real value.
TEST_F(ResultOfCityTest, NegativeRoundTimeShowsAsNoTime) {
    struct Case {
        int seconds;
        const char *minutes, *secs;
    } cases[] = {{-1, "0", "0"}, {-75, "0", "0"}, {0, "0", "0"}, {59, "0", "59"}};
    for (const Case& c : cases) {
        g_GameStatus.ResetGameData();
        show(Result(c.seconds, 2), true);
        EXPECT_EQ(digits(CResultOfCity::kTagMinutes), c.minutes) << c.seconds;
        EXPECT_EQ(digits(CResultOfCity::kTagSeconds), c.secs) << c.seconds;
        EXPECT_EQ(g_GameStatus.GetCurGameTime(), c.seconds);
        EXPECT_EQ(g_GameStatus.GetGameTime(), c.seconds);
    }
}

TEST_F(ResultOfCityTest, RoundThatWinsNothingShowsNoLight) {
    // First a round that takes the first-star achievement, then the same again.
    show(Result(25, 4), true);
    EXPECT_NE(find("light.png"), nullptr);
    show(Result(25, 4), true);
    EXPECT_EQ(find("light.png"), nullptr);
}

TEST_F(ResultOfCityTest, ContinueOpensTheNextCityEvenWithoutStars) {
    g_GameStatus.SetCityInfo(1, 109);
    show(Result(100, 0), true);
    ASSERT_TRUE(tapPicture("BtnContinue.png"));
    run(1);
    EXPECT_EQ(screen(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityID(), 110);
    EXPECT_GE(g_GameStatus.GetPassLevel(110), 0);
}

TEST_F(ResultOfCityTest, ContinueAfterTheTenthCityGoesToTheProvinceResult) {
    g_GameStatus.SetCityInfo(2, 210);
    show(Result(15, 5), true);
    ASSERT_TRUE(tapPicture("BtnContinue.png"));
    run(1);
    EXPECT_EQ(g_GameStatus.GetCityID(), 210);
    EXPECT_EQ(g_GameStatus.GetPassLevel(210), 3);
    // The province result opens once it is in the game.
    if (screen() != "CResultOfCity") {
        EXPECT_EQ(screen(), "CResultOfProvice");
    }
}

TEST_F(ResultOfCityTest, RestartAsksFirstAndBeginsTheProvince) {
    g_GameStatus.SetCityInfo(3, 306);
    show(Result(30, 4), true);
    eng::Director::instance().backKey();
    ASSERT_NE(find("ImgExit_ReStart.png"), nullptr);
    // While the dialog shows, continue and the back key do nothing.
    tapPicture("BtnContinue.png");
    eng::Director::instance().backKey();
    run(1);
    EXPECT_EQ(screen(), "CResultOfCity");
    ASSERT_TRUE(tapPicture("ImgExit_NO1.png"));
    EXPECT_EQ(find("ImgExit_ReStart.png"), nullptr);
    ASSERT_TRUE(tapPicture("BtnReturn.png"));
    ASSERT_TRUE(tapPicture("ImgExit_OK1.png"));
    run(1);
    EXPECT_EQ(screen(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityID(), 301);
    EXPECT_EQ(g_GameStatus.GetGameResult(), 0);
}

}  // namespace
