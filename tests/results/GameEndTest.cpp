/*
 * Checks the closing scene: a picture that rises once and then stays, a wheel and runners that go
 * on moving, and the two ways out. SetUp has the scene showing before a test body begins. The
 * first test finds its nodes once and reads them again as time is run on, so the scene must stay
 * the same throughout. The second shows the scene anew for each way out, since leaving replaces
 * it.
 */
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
        show([&] { return CGameEnd::scene(); });
        ASSERT_EQ(screen(), "CGameEnd");
    }
};

TEST_F(GameEndTest, PictureRisesOnceWhileWheelAndRunnersGoOn) {
    eng::Node* rise = find("ImgGameEnd/ImgGameEndBK2.png");
    ASSERT_NE(rise, nullptr);
    std::vector<eng::Node*> wheel;
    for (int k = 0; k < 4; ++k) {
        wheel.push_back(find("ImgGameEndRound.png", k));
        ASSERT_NE(wheel.back(), nullptr);
    }
    // The index counts from 0, so a failed search for number 4 proves there are exactly four
    // quarters.
    EXPECT_EQ(find("ImgGameEndRound.png", 4), nullptr);
    // Quarters start a quarter turn apart around one pivot below the window.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(wheel[k]->getRotation(), 90.0f * k);
        EXPECT_FLOAT_EQ(wheel[k]->getPositionY(), -0.33f * 800);
    }
    EXPECT_TRUE(find("ImgGameEnd_BoyRun1.png") && find("ImgGameEnd_GirlRun1.png"));

    runSeconds(10);
    // About half of the 800 is covered after ten of the twenty seconds. The margin of 3 is for a
    // picture still moving; at rest it must be at 800 exactly.
    EXPECT_NEAR(rise->getPositionY(), 400, 3);
    runSeconds(10);
    EXPECT_FLOAT_EQ(rise->getPositionY(), 800);
    runSeconds(40);
    EXPECT_FLOAT_EQ(rise->getPositionY(), 800);
    EXPECT_FLOAT_EQ(rise->getPositionX(), 240);
    // 60 s into a 100 s turn.
    EXPECT_NEAR(std::fmod(wheel[1]->getRotation(), 360.0f), std::fmod(90.0f + 216.0f, 360.0f), 0.5f);
    // Four frames of 0.5 s repeat every 2 s. 60.75 s leaves 0.75 s over, which falls in the second
    // frame.
    runSeconds(0.75f);  // runners still cycle: 60.75 s is in frame 2 of 4 (0.5 s each)
    EXPECT_TRUE(find("ImgGameEnd_BoyRun2.png") && find("ImgGameEnd_GirlRun2.png"));
    EXPECT_TRUE(find("ImgGameEnd_BoyBody.png") && find("ImgGameEnd_GirlBody.png"));
}

TEST_F(GameEndTest, ButtonAndBackKeyLeaveAtOnceForTheFirstPage) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "button");
        show([&] { return CGameEnd::scene(); });
        // City, total and page are all set away from the values expected after leaving, so 101, 0
        // and 1 can only come from a real reset.
        g_GameStatus.SetCityInfo(3, 310);
        g_GameStatus.AddGameResult(90);
        CSelGameScene::nCityID = 3;
        const tagGameRecordData before = savedRecord();
        const int sounds = eng::AudioEngine::instance().effectsPlayed();
        runSeconds(2);  // long before the picture has risen
        if (key)
            pressBack();
        else
            ASSERT_TRUE(pressPicture("ImgGameEndBtnCon1.png"));
        EXPECT_EQ(screen(), "CSelGameScene");
        EXPECT_EQ(CSelGameScene::nCityID, 1);
        EXPECT_EQ(g_GameStatus.GetCityID(), 101);
        EXPECT_EQ(g_GameStatus.GetGameResult(), 0);
        EXPECT_EQ(eng::AudioEngine::instance().effectsPlayed(), sounds);  // no click here
        const tagGameRecordData after = savedRecord();
        // The whole record is compared byte by byte, so a change in any field fails the test, not
        // only one in the gold.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
}

}  // namespace
