/*
 * Builds the map screens one after another inside the test process, presses pictures by name or by
 * position, and then checks the scene name, node positions, the saved record and g_GameStatus. A
 * scene takes its starting state from the record and g_GameStatus, so a test prepares these before
 * it calls replaceScene. Animations are stepped with runSeconds, which lets a check look at a
 * chosen moment of a walk or a fall. Cities are numbered province * 100 + place, such as 104 or
 * 201, while the arrays in the record and the level lists count from 0.
 */
#include <gtest/gtest.h>

#include "MapScreenFixture.h"
#include "map/CityState.h"
#include "map/CityStateCell.h"
#include "map/MapOfCity.h"
#include "map/MapTrackPath.h"
#include "map/ScrollMap.h"
#include "map/SelGameScene.h"
#include "map/SelSex.h"
#include "map/SelectLayer.h"

namespace {

// ---------------------------------------------------------------- character choice

TEST_F(MapScreenTest, CharacterChoiceStartsWithTheBoyAndStoresThePickLast) {
    // picks are pressed in order; stored is the nSex expected in the record afterwards, 1 for the
    // girl and 2 for the boy.
    struct Case {
        std::vector<const char*> picks;
        int stored;
    };
    // No pick stores 2 because the boy is preselected. Girl and then boy also stores 2, which
    // shows that a later pick replaces an earlier one.
    const Case cases[] = {{{}, 2}, {{"noGirl.png"}, 1}, {{"noGirl.png", "noBoy.png"}, 2}};
    for (const Case& c : cases) {
        // nSex goes back to 0 for each case, so a 2 left by an earlier case cannot pass for the
        // result of this one.
        saveRecord([](tagGameRecordData& r) { r.nSex = 0; });
        replaceScene(CSelSex::scene());
        ASSERT_EQ(screen(), "CSelSex");
        EXPECT_TRUE(shows("boyShow.png"));
        EXPECT_FALSE(shows("girlShow.png"));
        for (const char* pick : c.picks) ASSERT_TRUE(pressPicture(pick));
        bool girl = c.stored == 1;
        // Exactly one confirm button shows: the one of the character picked last.
        EXPECT_EQ(shows("SelSexSub.png"), girl);
        // The two confirm buttons have different pictures, so the one on show also tells which
        // character would be stored.
        EXPECT_EQ(shows("SelSexSub3.png"), !girl);
        EXPECT_EQ(shows("girlInfo.png"), girl);
        EXPECT_EQ(shows("boyInfo.png"), !girl);
        ASSERT_TRUE(pressPicture(girl ? "SelSexSub.png" : "SelSexSub3.png"));
        EXPECT_EQ(savedRecord().nSex, c.stored);
        EXPECT_EQ(screen(), "CSelGameScene");
        // nCityID holds the page number 1 to 3 of the province strip, not a city number like 101.
        EXPECT_EQ(CSelGameScene::nCityID, 1);
    }
}

// ---------------------------------------------------------------- province selection

class SelGameTest : public MapScreenTest {
protected:
    // Looks the strip up in the current scene on every call, so it stays usable after
    // replaceScene, when a pointer kept from the old scene would not.
    CSelectLayer* Strip() { return layer<CSelGameScene>()->GetSelectLayer(); }
    eng::Node* LockMsg() { return layer<CSelGameScene>()->getChildByTag(CSelGameScene::kTagLockMsg); }
    // Status picture of a page: the sprite below the page centre.
    std::string Status(int page) {
        // Children carry positions local to the strip, where page 1 is centred at 0, page 2 at 480
        // and page 3 at 960. The comparison with PageCenterX is exact, so a status sprite must sit
        // precisely on its page's centre line to be found.
        for (const auto& c : Strip()->getChildren()) {
            std::string pic = eng::pictureName(c.get());
            if ((pic == "SelGame_Lock.png" || pic == "SelGame_NoLock.png") &&
                c->getPositionX() == Strip()->PageCenterX(page))
                return pic;
        }
        // A page without a status sprite gives an empty name, which matches neither picture, so
        // the caller's comparison fails.
        return "";
    }
};

TEST_F(SelGameTest, NewPlayerSeesLockedPagesAndTheLockMessage) {
    replaceScene(CSelGameScene::scene(1));
    ASSERT_EQ(screen(), "CSelGameScene");
    EXPECT_FLOAT_EQ(Strip()->getPositionX(), 240);
    // 0.545 * 800 is 436, the height at which the taps below hit the centred page.
    EXPECT_FLOAT_EQ(Strip()->getPositionY(), 0.545f * 800);
    EXPECT_EQ(Status(1), "SelGame_NoLock.png");
    for (int page = 2; page <= 3; ++page) {
        EXPECT_EQ(Status(page), "SelGame_Lock.png");
        EXPECT_TRUE(Strip()->HasLocks(page));
        EXPECT_FALSE(Strip()->GetProvinceItem(page)->isEnabled());
    }
    for (const auto& c : Strip()->getChildren()) EXPECT_EQ(c->numberOfRunningActions(), 0);  // no lock falls

    // Left on page 1 does nothing.
    ASSERT_TRUE(pressPicture("SelGameLeft.png"));
    EXPECT_EQ(CSelGameScene::nCityID, 1);
    EXPECT_FLOAT_EQ(layer<CSelGameScene>()->GetStripX(), 240);

    ASSERT_TRUE(pressPicture("SelGameRight.png"));
    // The page number changes with the press itself, while the strip is still sliding; its
    // position is therefore checked only after 0.4 s.
    EXPECT_EQ(CSelGameScene::nCityID, 2);
    runSeconds(0.4f);
    // The strip's x is 240 - (page - 1) * 480: page 2 sits at 480 inside the strip, so -240 brings
    // it to the screen centre at 240.
    EXPECT_FLOAT_EQ(Strip()->getPositionX(), 240 - 480);

    // Tapping the locked Jilin shows the message, a second tap hides it.
    press({240, 436});
    // The item of a locked page is disabled, so these taps go by screen position instead of
    // activating the item.
    EXPECT_TRUE(LockMsg()->isVisible());
    press({240, 436});
    EXPECT_FALSE(LockMsg()->isVisible());
    EXPECT_EQ(screen(), "CSelGameScene");

    // An arrow hides a shown message and shows none itself.
    press({240, 436});
    ASSERT_TRUE(pressPicture("SelGameRight.png"));
    EXPECT_FALSE(LockMsg()->isVisible());
    EXPECT_EQ(CSelGameScene::nCityID, 3);
    ASSERT_TRUE(pressPicture("SelGameRight.png"));  // nothing right of page 3
    EXPECT_EQ(CSelGameScene::nCityID, 3);
    runSeconds(0.4f);
    // Two pages on from the start: 240 - 2 * 480 = -720. The refused press at page 3 must not add
    // another 480.
    EXPECT_FLOAT_EQ(Strip()->getPositionX(), 240 - 960);
}

TEST_F(SelGameTest, ANewlyUnlockedProvinceDropsItsLocksOnce) {
    // Provinces counts from 0: entry 0 is Liaoning, entry 1 is Jilin. bUnlockShown is left unset,
    // and that is what makes the locks fall on the next entry.
    saveRecord([](tagGameRecordData& r) {
        r.Provinces[0].bPassed = 1;
        r.Provinces[1].bUnlocked = 1;
    });
    replaceScene(CSelGameScene::scene(2));
    // The flag is already saved when the scene comes up, before the fall has run, so leaving in
    // the middle of the animation does not bring it back.
    EXPECT_EQ(savedRecord().Provinces[1].bUnlockShown, 1);
    EXPECT_EQ(Status(2), "SelGame_NoLock.png");
    EXPECT_TRUE(Strip()->GetProvinceItem(2)->isEnabled());
    EXPECT_EQ(Status(3), "SelGame_Lock.png");

    const float w = 480, h = 800;
    std::vector<eng::Sprite*> locks;
    for (const auto& c : Strip()->getChildren()) {
        std::string pic = eng::pictureName(c.get());
        // The search for "Lock.png" also finds the status pictures SelGame_Lock.png and
        // SelGame_NoLock.png; their "SelGame_" sets them apart from the lock parts, which have no
        // underscore. The position test below then keeps page 2 and leaves out page 3's locks.
        if (pic.find("Lock.png") != std::string::npos && pic.find("SelGame_") == std::string::npos &&
            c->getPositionX() == Strip()->PageCenterX(2))
            locks.push_back(static_cast<eng::Sprite*>(c.get()));
    }
    ASSERT_EQ(locks.size(), 3u);  // left, right, centre
    // The locks fall one after the other. After 1 s the left one has landed and the right one is
    // still at y 0; after 2 s the right one has landed and the centre one is still at y 0.
    runSeconds(1.0f);
    // The left lock's x is also taken from the height: -0.5 * 800 gives (-400, -400). The right
    // one ends at 1.5 * 480 = 720.
    EXPECT_EQ(locks[0]->getPosition(), eng::Vec2(-0.5f * h, -0.5f * h));
    EXPECT_EQ(locks[1]->getPositionY(), 0);
    runSeconds(1.0f);
    EXPECT_EQ(locks[1]->getPosition(), eng::Vec2(1.5f * w, -0.5f * h));
    EXPECT_EQ(locks[2]->getPositionY(), 0);
    // This makes 4 s in total, by which time the centre lock has dropped straight down from its
    // page centre.
    runSeconds(2.0f);
    EXPECT_EQ(locks[2]->getPosition(), eng::Vec2(Strip()->PageCenterX(2), -0.5f * h));

    // Entered again: no locks and no animation.
    replaceScene(CSelGameScene::scene(2));
    EXPECT_FALSE(Strip()->HasLocks(2));
    EXPECT_TRUE(Strip()->HasLocks(3));

    // The centred, unlocked Jilin begins its province.
    ASSERT_TRUE(pressPicture("SelGame_jilin.png"));
    EXPECT_EQ(screen(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityType(), 2);
    EXPECT_EQ(g_GameStatus.GetCityID(), 201);
}

TEST_F(SelGameTest, OnlyTheCentredProvinceStarts) {
    // Jilin is unlocked here, so being off centre is the one thing left that can stop its item
    // from starting the province.
    saveRecord([](tagGameRecordData& r) { r.Provinces[1].bUnlocked = 1; });
    replaceScene(CSelGameScene::scene(1));
    // Starting a province sets its first city, so a 305 that survives the press proves that
    // nothing was started.
    g_GameStatus.SetCityInfo(3, 305);
    // Jilin's item lies off screen while page 1 is centred: press it directly.
    Strip()->GetProvinceItem(2)->activate();
    // One more frame gives a requested scene change the chance to take effect before the scene
    // name is read.
    runSeconds(1.0f / 30);
    EXPECT_EQ(screen(), "CSelGameScene");
    EXPECT_FALSE(LockMsg()->isVisible());  // Liaoning is never locked
    EXPECT_EQ(g_GameStatus.GetCityID(), 305);

    ASSERT_TRUE(pressPicture("SelGame_liaoning.png"));
    EXPECT_EQ(screen(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityType(), 1);
    EXPECT_EQ(g_GameStatus.GetCityID(), 101);
}

// ---------------------------------------------------------------- province map

class MapTest : public MapScreenTest {
protected:
    CScrollMap* Map() { return layer<CMapOfCity>()->GetScrollMap(); }
    // Turns the picture coordinates of a city into node positions, so the expected places can be
    // written as they stand in the road tables.
    CMapTrackPath track;
};

// The first argument of scene(false, true) leaves the levels set here in place, and the second
// starts the character on the previous city and lets it walk to the current one.
TEST_F(MapTest, WalksFromThePassedCityToTheNextAlongTheRoad) {
    // City 103 just passed: the game status has moved on to 104.
    int levels[10] = {3, 2, 1, 0, -1, -1, -1, -1, -1, 4};
    g_GameStatus.SetCityInfo(1, 104);
    g_GameStatus.SetPassLevel(1, levels);
    replaceScene(CMapOfCity::scene(false, true));
    ASSERT_EQ(screen(), "CMapOfCity");
    // City 104 has shift 0.5, and 0.5 * 480 is 240 to the left.
    EXPECT_FLOAT_EQ(Map()->getPositionX(), -240);  // half the width for 104

    eng::Sprite* role = Map()->GetRole();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(eng::pictureName(role), "MapBoy.png");
    EXPECT_EQ(role->getPosition(), track.ConverPoint(265, 533));  // on 103
    runSeconds(1.0f);
    EXPECT_NE(role->getPosition(), track.ConverPoint(560, 611));
    runSeconds(0.6f);  // 16 points at 0.1 s
    EXPECT_EQ(role->getPosition(), track.ConverPoint(560, 611));
    EXPECT_EQ(role->numberOfRunningActions(), 0);

    // The markers by level, at the cities.
    std::vector<std::string> markers;
    // Z order 1 holds the markers, which leaves out the character. They come in child order, so
    // the comparison also fixes their order from city 101 to 110.
    for (const auto& c : Map()->getChildren())
        if (c->getZOrder() == 1) markers.push_back(eng::pictureName(c.get()));
    // Levels 0 to 3 have their own pictures. Both -1 and the 4 given for city 110 show the lock.
    const std::vector<std::string> expected = {"MapLevel3.png", "MapLevel2.png", "MapLevel1.png", "MapLevel0.png",
                                               "MapLock.png",   "MapLock.png",   "MapLock.png",   "MapLock.png",
                                               "MapLock.png",   "MapLock.png"};
    EXPECT_EQ(markers, expected);
}

TEST_F(MapTest, LoadsLevelsFromTheRecordAndShowsTheGirl) {
    saveRecord([](tagGameRecordData& r) {
        r.nSex = 1;
        r.Provinces[2].Cities[0].nLevel = 2;
        r.Provinces[2].Cities[1].nLevel = 0;
    });
    g_GameStatus.SetCityInfo(3, 301);
    // With true as the first argument the levels come from the record and replace the ones SetUp
    // put into g_GameStatus. With false as the second the character stands on 301 at once.
    replaceScene(CMapOfCity::scene(true, false));
    EXPECT_EQ(eng::pictureName(Map()->GetRole()), "MapGirl.png");
    EXPECT_EQ(Map()->GetRole()->getPosition(), track.ConverPoint(346, 272));
    EXPECT_EQ(g_GameStatus.GetPassLevel(3, 301), 2);
    EXPECT_EQ(g_GameStatus.GetPassLevel(3, 302), 0);
    EXPECT_FLOAT_EQ(Map()->getPositionX(), 0);
}

// InitialShift gives the part of the window width by which the map starts moved left. City 105
// lies at x 814, outside a 480 wide window; a shift of 1 puts it at 814 - 480 = 334.
TEST_F(MapTest, InitialShiftByCity) {
    struct Case { int province, city; float shift; };
    const Case cases[] = {{1, 101, 0}, {1, 103, 0}, {1, 104, 0.5f}, {1, 105, 1}, {1, 109, 1}, {1, 110, 0.5f},
                          {2, 204, 0}, {2, 205, 0.5f}, {2, 206, 1}, {2, 210, 1},
                          {3, 305, 0}, {3, 306, 0.5f}, {3, 307, 1}, {3, 310, 1}};
    for (const Case& c : cases) EXPECT_EQ(CMapOfCity::InitialShift(c.province, c.city), c.shift) << c.city;
}

TEST_F(MapTest, ProvinceButtonOpensTheCityListAndItsReturnComesBack) {
    g_GameStatus.SetCityInfo(2, 203);
    replaceScene(CMapOfCity::scene(false, false));
    ASSERT_TRUE(pressPicture("MapJiLin1.png"));
    ASSERT_EQ(screen(), "CCityState");
    EXPECT_EQ(layer<CCityState>()->GetCityID(), 203);
    ASSERT_TRUE(pressPicture("ImgCity_BtnReturn1.png"));
    EXPECT_EQ(screen(), "CMapOfCity");
    // Under the exit question the map's own buttons do nothing.
    eng::Director::instance().backKey();
    runSeconds(1.0f / 30);
    ASSERT_TRUE(layer<CMapOfCity>()->GetExitDlg()->isVisible());
    // The press itself succeeds because the picture is there; that it has no effect shows in the
    // scene name.
    ASSERT_TRUE(pressPicture("MapJiLin1.png"));
    EXPECT_EQ(screen(), "CMapOfCity");
}

// ---------------------------------------------------------------- city status list

TEST_F(MapScreenTest, CityListArrowsStopAtTheProvinceEnds) {
    // after is the city expected once the arrow was pressed: 110 and 101 stay where they are, 101
    // goes on to 102 and 210 back to 209.
    struct Case { int city; const char* arrow; int after; };
    const Case cases[] = {{110, "ImgCity_BtnRight1.png", 110}, {101, "ImgCity_BtnLeft1.png", 101},
                          {101, "ImgCity_BtnRight1.png", 102}, {210, "ImgCity_BtnLeft1.png", 209}};
    for (const Case& c : cases) {
        // The whole-number division gives the province, as in 210 / 100 = 2.
        replaceScene(CCityState::scene(c.city / 100, c.city));
        ASSERT_TRUE(pressPicture(c.arrow));
        EXPECT_EQ(layer<CCityState>()->GetCityID(), c.after) << c.city << " " << c.arrow;
        char path[CCityStateCell::kPathSize];
        // GetFileName fills the buffer and returns 1 for a known city. It returns 0 for 111, since
        // a province ends at place 10.
        ASSERT_EQ(CCityStateCell::GetFileName(c.after, path), 1);
        EXPECT_TRUE(shows(path)) << path;
    }
    char path[CCityStateCell::kPathSize];
    ASSERT_EQ(CCityStateCell::GetFileName(101, path), 1);
    EXPECT_STREQ(path, "ImgCity/ImgCity_LN/ImgCity_Tieling.png");
    EXPECT_EQ(CCityStateCell::GetFileName(111, path), 0);
}

}  // namespace
