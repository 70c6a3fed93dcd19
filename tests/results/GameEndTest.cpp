#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

#include "ResultsFixture.h"
#include "map/SelGameScene.h"
#include "results/GameEnd.h"

namespace {

class GameEndTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        Show([&] { return CGameEnd::scene(); });
        ASSERT_EQ(ScreenName(), "CGameEnd");
    }
    static eng::Node* Find(const std::string& picture, int k = 0) {
        return eng::findVisibleNodeWithPicture(Running(), picture, k);
    }
};

TEST_F(GameEndTest, PictureRisesOnceWhileWheelAndRunnersGoOn) {
    eng::Node* rise = Find("ImgGameEnd/ImgGameEndBK2.png");
    ASSERT_NE(rise, nullptr);
    std::vector<eng::Node*> wheel;
    for (int k = 0; k < 4; ++k) {
        wheel.push_back(Find("ImgGameEndRound.png", k));
        ASSERT_NE(wheel.back(), nullptr);
    }
    EXPECT_EQ(Find("ImgGameEndRound.png", 4), nullptr);
    // Quarters start a quarter turn apart around one pivot below the window.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(wheel[k]->getRotation(), 90.0f * k);
        EXPECT_FLOAT_EQ(wheel[k]->getPositionY(), -0.33f * 800);
    }
    EXPECT_TRUE(Find("ImgGameEnd_BoyRun1.png") && Find("ImgGameEnd_GirlRun1.png"));

    Run(10);
    EXPECT_NEAR(rise->getPositionY(), 400, 3);
    Run(10);
    EXPECT_FLOAT_EQ(rise->getPositionY(), 800);
    Run(40);
    EXPECT_FLOAT_EQ(rise->getPositionY(), 800);
    EXPECT_FLOAT_EQ(rise->getPositionX(), 240);
    // 60 s into a 100 s turn.
    EXPECT_NEAR(std::fmod(wheel[1]->getRotation(), 360.0f), std::fmod(90.0f + 216.0f, 360.0f), 0.5f);
    Run(0.75f);  // runners still cycle: 60.75 s is in frame 2 of 4 (0.5 s each)
    EXPECT_TRUE(Find("ImgGameEnd_BoyRun2.png") && Find("ImgGameEnd_GirlRun2.png"));
    EXPECT_TRUE(Find("ImgGameEnd_BoyBody.png") && Find("ImgGameEnd_GirlBody.png"));
}

TEST_F(GameEndTest, ButtonAndBackKeyLeaveAtOnceForTheFirstPage) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "button");
        Show([&] { return CGameEnd::scene(); });
        g_GameStatus.SetCityInfo(3, 310);
        g_GameStatus.AddGameResult(90);
        CSelGameScene::nCityID = 3;
        const tagGameRecordData before = SavedRecord();
        const int sounds = eng::AudioEngine::instance().effectsPlayed();
        Run(2);  // long before the picture has risen
        if (key)
            BackKey();
        else
            ASSERT_TRUE(TapPicture("ImgGameEndBtnCon1.png"));
        EXPECT_EQ(ScreenName(), "CSelGameScene");
        EXPECT_EQ(CSelGameScene::nCityID, 1);
        EXPECT_EQ(g_GameStatus.GetCityID(), 101);
        EXPECT_EQ(g_GameStatus.GetGameResult(), 0);
        EXPECT_EQ(eng::AudioEngine::instance().effectsPlayed(), sounds);  // no click here
        const tagGameRecordData after = SavedRecord();
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}

}  // namespace
