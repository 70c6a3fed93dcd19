/*
 * Checks the achievement list: the picture each row shows for the flags in the record, how far the
 * list scrolls, and where closing it leads. Scrolling is checked twice, as plain arithmetic
 * through ScrolledListY and as touches sent to the built scene. The scene tests prepare the record
 * or the game status first and show the scene afterwards, because the rows are expected to match
 * the record as it was on entry.
 */
#include <gtest/gtest.h>

#include "ResultsFixture.h"
#include "results/Achievement.h"

namespace {

class AchievementTest : public ResultsTest {
protected:
    eng::Node* List() { return layer<CAchievement>()->getChildByTag(CAchievement::kTagList); }
    // The steps are relative and add up: from (240, 300), the steps (30, 100) and (-60, 50) move
    // the touch to (270, 400) and then to (210, 450). One touch id is kept from beginning to end,
    // and a thirtieth of a second runs afterwards before the caller looks at the list.
    static void Drag(eng::Vec2 from, std::initializer_list<eng::Vec2> steps) {
        auto& d = eng::Director::instance();
        d.touchBegan(1, from);
        eng::Vec2 p = from;
        for (eng::Vec2 s : steps) {
            p = p + s;
            d.touchMoved(1, p);
        }
        d.touchEnded(1, p);
        runSeconds(1.0f / 30);
    }
};

TEST_F(AchievementTest, RowsShowTheFlagsOfTheRecordWhenEntered) {
    show([&] { return CAchievement::scene(1); });
    ASSERT_EQ(screen(), "CAchievement");
    for (int n = 1; n <= 20; ++n) {
        EXPECT_TRUE(shows(CAchievementCell::RowPicture(n, false))) << n;
        EXPECT_FALSE(shows(CAchievementCell::RowPicture(n, true))) << n;
    }
    // Row 1 just below the frame, rows 110 apart.
    EXPECT_FLOAT_EQ(List()->getPositionY(), 0.575f * 800 - 20 * 110 - 10);
    // With 0.575 * 800 = 460, the list starts at 460 - 2200 - 10 = -1750, the first row is centred
    // at 450 and the second at 340.
    EXPECT_FLOAT_EQ(eng::worldCenter(eng::findVisibleNodeWithPicture(root(), "Imgcj_g1.png")).y, 0.575f * 800 - 10);
    EXPECT_FLOAT_EQ(eng::worldCenter(eng::findVisibleNodeWithPicture(root(), "Imgcj_g2.png")).y, 0.575f * 800 - 120);

    // The slots count from 0 and the rows from 1, so slots 0 and 19 are the first and the last
    // row. Row 2 stays open as the counter-check.
    saveRecord([](tagGameRecordData& r) {
        r.Success[0].bDone = 1;
        r.Success[19].bDone = 7;  // any non-zero byte counts as won
    });
    show([&] { return CAchievement::scene(1); });
    EXPECT_TRUE(shows("Imgcj_k1.png"));
    EXPECT_TRUE(shows("Imgcj_k20.png"));
    EXPECT_TRUE(shows("Imgcj_g2.png"));
    EXPECT_FALSE(shows("Imgcj_g1.png"));
}

TEST(AchievementScroll, ListStaysBetweenItsStartAndZero) {
    auto& d = eng::Director::instance();
    // This test runs without the fixture, so it resets the shared director itself, here and again
    // at the end, and leaves no window size behind for other tests.
    d.reset();
    for (eng::Size win : {eng::Size{480, 800}, eng::Size{720, 1280}}) {
        d.setWindowSize(win);
        const float sy = win.height / 800;
        // Only the row spacing and the frame edge grow with the window, the last 10 does not. A
        // height of 800 gives -1750, a height of 1280 gives 736 - 3520 - 10 = -2794.
        const float lowest = 0.575f * win.height - 20 * 110 * sy - 10;
        EXPECT_FLOAT_EQ(CAchievement::LowestListY(), lowest);
        struct Case {
            float y, dy, to;
        };
        // The result stays within lowest and 0, both included. From -1 a move of 1 lands on 0
        // exactly, and a move of 2 would reach 1 and is cut to 0.
        const Case cases[] = {
            {lowest, 100, lowest + 100}, {lowest, 5000, 0}, {-1, 1, 0},       {-1, 2, 0},
            {0, -50, -50},               {0, -5000, lowest}, {lowest + 1, -1, lowest},
            {lowest, -1, lowest},        {-300, 0, -300},
        };
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(CAchievement::ScrolledListY(c.y, c.dy), c.to) << c.y << " " << c.dy;
    }
    d.reset();
}

TEST_F(AchievementTest, DraggingMovesTheListVerticallyOnly) {
    show([&] { return CAchievement::scene(1); });
    const float lowest = CAchievement::LowestListY();
    // The sideways parts are dropped and the upward ones add up, 100 + 50 = 150.
    Drag({240, 300}, {{30, 100}, {-60, 50}});
    EXPECT_FLOAT_EQ(List()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(List()->getPositionY(), lowest + 150);
    Drag({240, 100}, {{0, 3000}});
    EXPECT_FLOAT_EQ(List()->getPositionY(), 0);
    // From 0 the first step leads to -200 and the second would lead to -3200, so the list stops at
    // its lowest position.
    Drag({240, 700}, {{0, -200}, {0, -3000}});
    EXPECT_FLOAT_EQ(List()->getPositionY(), lowest);
}

TEST_F(AchievementTest, CloseAndBackKeyReturnToTheCaller) {
    struct Case {
        int from;
        bool key;
        const char* screen;
    };
    const Case cases[] = {{1, false, "CIndex"}, {1, true, "CIndex"}, {3, false, "CResultOfCity"}, {3, true, "CResultOfCity"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.key ? " back key" : " close"));
        // A booked round: coming back must not book it again.
        g_GameStatus.ResetGameData();
        g_GameStatus.SetCurGameInfo(75, 5);
        g_GameStatus.AddGameTime(75);
        g_GameStatus.AddGameResult(10);
        // Taken once the round is set up and before the screen is shown, so gold booked on the way
        // in or on the way out would show as a difference.
        const tagGameRecordData before = savedRecord();
        show([&] { return CAchievement::scene(c.from); });
        ASSERT_EQ(screen(), "CAchievement");
        if (c.key)
            pressBack();
        else
            ASSERT_TRUE(pressPicture("ImgClose1.png"));
        EXPECT_NE(eng::AudioEngine::instance().lastEffect().find("Sound/anniu1.ogg"), std::string::npos);
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(g_GameStatus.GetGameTime(), 75);
        EXPECT_EQ(g_GameStatus.GetGameResult(), 10);
        EXPECT_EQ(g_GameStatus.GetRightCount(), 0);
        EXPECT_EQ(savedRecord().nGold, before.nGold);
    }
}

}  // namespace
