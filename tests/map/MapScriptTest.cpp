// The character choice, province selection, map and city list driven through
// the real program, headless, the way a player would.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/ScriptHelpers.h"

using namespace laotie_test;

namespace {

// Logo, loading and the title's arrival, then the start button.
const char* const kToStart = "wait 8\ntapframe btnStart.png\nwait 0.2\n";

// Gives one parsed tree for each dump command, in script order. Tests assert the number of dumps
// before they index the result, so a run that stopped early fails there and not on a bad index.
std::vector<Json> Dumps(const RunResult& r) {
    std::vector<Json> v;
    for (const std::string& d : r.dumps()) v.push_back(parseJsonOrNull(d));
    return v;
}

// A missing node gives -1e9, far from the positions expected below, so the comparison fails
// without a null pointer being read.
double PosX(const Json* n) { return n ? (*n)["pos"][0].num : -1e9; }
double PosY(const Json* n) { return n ? (*n)["pos"][1].num : -1e9; }
// A missing node counts as not visible: EXPECT_FALSE accepts a hidden or an absent node, while
// EXPECT_TRUE needs one that exists and shows.
bool Visible(const Json* n) { return n && (*n)["visible"].b; }

// The third argument of findNodeByPicture picks the match, counted from 0. With one such node,
// index 0 is found and index 1 is not, so the loop ends with 1.
int CountPicture(const Json& root, const std::string& name) {
    int n = 0;
    while (findNodeByPicture(root, name, n)) ++n;
    return n;
}

// Holds the directories made by this program, so that main can remove them after the last test.
std::vector<std::string>& OurDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// mkdtemp writes the final name over the X characters, so the template has to be a writable array.
// A directory is noted for removal only once it has really been created.
std::string NewDataDir() {
    char tmpl[] = "/tmp/laotie-map-XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    OurDirs().push_back(tmpl);
    return tmpl;
}

// A saved record made before the program starts.
std::string MakeRecord(void (*change)(tagGameRecordData&)) {
    eng::setLogToStderr(false);
    return WriteRecord(NewDataDir(), change);
}

// Without a directory the program starts on a fresh one, as for a new player. Passing the same
// directory to two calls acts as a restart with the saved record kept.
RunResult Play(const std::string& script, const std::string& dataDir = "") {
    RunOptions o;
    o.dataDir = dataDir.empty() ? NewDataDir() : dataDir;
    RunResult r = runLaotie(script, o);
    // A failing run prints just the last 2000 characters of its output. The size test keeps the
    // unsigned subtraction from wrapping: 5000 characters start at 3000, 500 start at 0.
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0) << r.err;
    return r;
}

// The fresh directory holds no chosen character, so the start button leads to the choice. The
// other tests store nSex first and come straight to the provinces.
TEST(MapScript, NewPlayerChoosesTheBoyAndLandsOnLiaoning) {
    RunResult r = Play(std::string(kToStart) + "dump\ntapframe SelSexSub3.png\nwait 0.2\ndump\n");
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].text("scene"), "CSelSex");
    EXPECT_TRUE(Visible(findNodeByPicture(d[0]["root"], "boyShow.png")));
    EXPECT_FALSE(Visible(findNodeByPicture(d[0]["root"], "girlShow.png")));
    EXPECT_FALSE(Visible(findNodeByPicture(d[0]["root"], "SelSexSub.png")));
    EXPECT_EQ(d[1].text("scene"), "CSelGameScene");
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[1]["root"], "CSelectLayer")), 240);  // page 1 centred
    // Read from disk after the program has ended, so this shows that the pick was really saved and
    // not just held in memory.
    EXPECT_EQ(ReadRecord(r.dataDir).nSex, 2);
}

TEST(MapScript, LockedJilinShowsAndHidesTheLockMessage) {
    std::string dir = MakeRecord([](tagGameRecordData& r) { r.nSex = 2; });
    // The first wait lets the strip finish sliding to page 2, so that the taps at (240, 436) land
    // on Jilin.
    RunResult r = Play(std::string(kToStart) +
                          "tapframe SelGameRight.png\nwait 0.5\ndump\n"
                          "tap 240 436\nwait 0.1\ndump\n"
                          "tap 240 436\nwait 0.1\ndump\n",
                      dir);
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[0]["root"], "CSelectLayer")), 240 - 480);
    EXPECT_FALSE(Visible(findNodeByPicture(d[0]["root"], "SelGameShowNoLock.png")));
    EXPECT_TRUE(Visible(findNodeByPicture(d[1]["root"], "SelGameShowNoLock.png")));
    EXPECT_FALSE(Visible(findNodeByPicture(d[2]["root"], "SelGameShowNoLock.png")));
    EXPECT_EQ(d[2].text("scene"), "CSelGameScene");
}

TEST(MapScript, JilinsLocksFallOnceAfterLiaoningIsPassed) {
    std::string dir = MakeRecord([](tagGameRecordData& r) {
        r.nSex = 2;
        r.Provinces[0].bPassed = 1;
        r.Provinces[1].bUnlocked = 1;
    });
    // The first dump catches the strip as the scene opens. The 4.1 s before the second cover the
    // falls, which take 4 s one after the other.
    RunResult first = Play(std::string(kToStart) + "dump\nwait 4.1\ndump\n", dir);
    auto d = Dumps(first);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].text("scene"), "CSelGameScene");
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[0]["root"], "CSelectLayer")), 240 - 480);  // Jilin proposed
    // Page 2's locks are the first in the strip; they end below and beside the page.
    const Json& after = d[1]["root"];
    // Positions are local to the strip: the left lock ends at -0.5 * 800 = -400, the right one at
    // 1.5 * 480 = 720, and the centre one stays on page 2's centre line at 480.
    EXPECT_DOUBLE_EQ(PosX(findNodeByPicture(after, "SelGameLeftLock.png")), -400);
    EXPECT_DOUBLE_EQ(PosY(findNodeByPicture(after, "SelGameLeftLock.png")), -400);
    EXPECT_DOUBLE_EQ(PosX(findNodeByPicture(after, "SelGameRightLock.png")), 720);
    EXPECT_DOUBLE_EQ(PosX(findNodeByPicture(after, "SelGameCenterLock.png")), 480);
    EXPECT_DOUBLE_EQ(PosY(findNodeByPicture(after, "SelGameCenterLock.png")), -400);
    EXPECT_EQ(ReadRecord(dir).Provinces[1].bUnlockShown, 1);
    // Heilongjiang is still locked, so its own fall must stay unspent until it is unlocked.
    EXPECT_EQ(ReadRecord(dir).Provinces[2].bUnlockShown, 0);

    // Once shown, Jilin comes without locks; Heilongjiang keeps its own.
    RunResult second = Play(std::string(kToStart) + "wait 4.1\ndump\n", dir);
    auto d2 = Dumps(second);
    ASSERT_EQ(d2.size(), 1u);
    EXPECT_EQ(CountPicture(d2[0]["root"], "SelGameLeftLock.png"), 1);
    // The one left lock remaining is at 2 * 480 = 960, the centre of page 3. It is still there
    // after 4.1 s, so it did not fall.
    EXPECT_DOUBLE_EQ(PosX(findNodeByPicture(d2[0]["root"], "SelGameLeftLock.png")), 960);
}

TEST(MapScript, MapStartShowsTheGuideOnceEvenAcrossRestarts) {
    std::string dir = MakeRecord([](tagGameRecordData& r) { r.nSex = 2; });
    // Both runs play the same script on the same directory, so the record saved by the first run
    // is the sole reason for the different scene in the second.
    const std::string script = std::string(kToStart) +
                               "tapframe SelGame_liaoning.png\nwait 0.5\ntapframe MapStart.png\nwait 0.2\ndump\n";
    auto first = Dumps(Play(script, dir));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text("scene"), "CPlayGameGuide");
    // The script ends while the guide is still open, so the flag is cleared when the guide is
    // shown and not when it is finished.
    EXPECT_EQ(ReadRecord(dir).bGuide, 0);
    auto second = Dumps(Play(script, dir));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text("scene"), "CPlayGame");
}

TEST(MapScript, AfterCity103TheCharacterWalksTo104) {
    // With bGuide at 0 the map's start button goes straight into the round, which the script below
    // relies on.
    std::string dir = MakeRecord([](tagGameRecordData& r) {
        r.nSex = 2;
        r.bGuide = 0;
    });
    // Three rounds left to run out of time, each continued from its result.
    std::string script = std::string(kToStart) + "tapframe SelGame_liaoning.png\nwait 0.5\n";
    for (int city = 101; city <= 103; ++city) {
        script += "tapframe MapStart.png\nwait 200\ntapframe BtnContinue.png\n";
        // The character has to arrive before the next start. The walk to 102 has 11 points and the
        // one to 103 has 16, at most 1.6 s, so 2 s are enough. After 103 there is no wait, because
        // the first dump must still find the character on its starting city.
        if (city < 103) script += "wait 2\n";
    }
    // The dumps come at the start of the walk, after 1.5 s with the last step still open, and
    // after 1.6 s on arrival.
    script += "dump\nwait 1.5\ndump\nwait 0.1\ndump\n";
    RunResult r = Play(script, dir);
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 3u);
    ASSERT_EQ(d[0].text("scene"), "CMapOfCity");
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[0]["root"], "CScrollMap")), -240);  // half the width for 104
    // On 103's marker, then 16 track points at 0.1 s to 104.
    const Json* role = findNodeByPicture(d[0]["root"], "MapBoy.png");
    EXPECT_DOUBLE_EQ(PosX(role), 265);
    // City positions count y from the top of an 800 high picture and nodes count it from the
    // bottom, so 533 becomes 267.
    EXPECT_DOUBLE_EQ(PosY(role), 800 - 533);
    role = findNodeByPicture(d[1]["root"], "MapBoy.png");
    EXPECT_NE(PosX(role), 560);
    role = findNodeByPicture(d[2]["root"], "MapBoy.png");
    EXPECT_DOUBLE_EQ(PosX(role), 560);
    EXPECT_DOUBLE_EQ(PosY(role), 800 - 611);
}

// Seven dumps follow the script: the map as opened, one after each of the three drags, one under
// the exit question, one after answering no, and one after leaving.
TEST(MapScript, MapDragsWithinItsBoundsAndAsksBeforeLeaving) {
    std::string dir = MakeRecord([](tagGameRecordData& r) { r.nSex = 1; });
    RunResult r = Play(std::string(kToStart) +
                          "tapframe SelGame_liaoning.png\nwait 0.2\ndump\n"
                          "drag 300 400 350 400 1\ndump\n"   // right at x = 0: nothing
                          "drag 400 400 0 400 2\ndump\n"     // -400
                          "drag 400 400 320 400 1\ndump\n"   // would reach -480: dropped
                          "back\nwait 0.1\n"
                          "tapframe MapStart.png\nwait 0.2\n"  // ignored under the dialog
                          "tapframe MapLiaoning1.png\nwait 0.2\ndump\n"
                          "tapframe ImgExit_NO1.png\nwait 0.1\ndump\n"
                          "tapframe MapBack.png\nwait 0.1\ntapframe ImgExit_OK1.png\nwait 0.2\ndump\n",
                      dir);
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0].text("scene"), "CMapOfCity");
    EXPECT_TRUE(findNodeByPicture(d[0]["root"], "MapGirl.png"));
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[1]["root"], "CScrollMap")), 0);
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[2]["root"], "CScrollMap")), -400);
    // From -400 a drag by -80 would give -480. A move that reaches the bound is refused as a whole
    // and not shortened, so the map stays at -400.
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[3]["root"], "CScrollMap")), -400);
    // Both the start button and the province button were pressed under the question, and neither
    // left the map.
    EXPECT_EQ(d[4].text("scene"), "CMapOfCity");
    EXPECT_TRUE(Visible(FindClass(d[4]["root"], "CExitDlg")));
    EXPECT_TRUE(findNodeByPicture(d[4]["root"], "ImgExit_Province.png"));
    EXPECT_FALSE(Visible(FindClass(d[5]["root"], "CExitDlg")));
    EXPECT_EQ(d[6].text("scene"), "CSelGameScene");
    // Leaving the map returns to the strip with the same province centred, here page 1 at 240.
    EXPECT_DOUBLE_EQ(PosX(FindClass(d[6]["root"], "CSelectLayer")), 240);
    EXPECT_EQ(ReadRecord(dir).bGuide, 1);  // the start under the dialog did nothing
}

TEST(MapScript, CityListArrowsAndDragLimits) {
    std::string dir = MakeRecord([](tagGameRecordData& r) { r.nSex = 2; });
    std::string script = std::string(kToStart) +
                         "tapframe SelGame_liaoning.png\nwait 0.2\n"
                         "tapframe MapLiaoning1.png\nwait 0.2\n"
                         "tapframe ImgCity_BtnLeft1.png\nwait 0.1\ndump\n"  // 101: no previous
                         "drag 240 200 240 503 3\ndump\n"                    // 303
                         "drag 240 200 240 201 1\ndump\n";                   // 304 is the bound
    // Nine presses lead from 101 to 110; the tenth has no city to go to and must change nothing.
    for (int i = 0; i < 10; ++i) script += "tapframe ImgCity_BtnRight1.png\nwait 0.1\n";
    script += "dump\ndrag 240 200 240 599 3\ndump\ndrag 240 200 240 201 1\ndump\n"
              "back\nwait 0.2\ndump\n";
    RunResult r = Play(script, dir);
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[0].text("scene"), "CCityState");
    EXPECT_TRUE(findNodeByPicture(d[0]["root"], "ImgCity/ImgCity_LN/ImgCity_Tieling.png"));
    // The drag from y 200 to 503 moves the cell by 303. One more pixel would reach the bound 304
    // and is refused, so the next dump still reads 303.
    EXPECT_DOUBLE_EQ(PosY(FindClass(d[1]["root"], "CCityStateCell")), 303);
    EXPECT_DOUBLE_EQ(PosY(FindClass(d[2]["root"], "CCityStateCell")), 303);
    EXPECT_TRUE(findNodeByPicture(d[3]["root"], "ImgCity/ImgCity_LN/ImgCity_Shenyang.png"));  // 110, not past
    // The bound depends on the city: here 399 is accepted and 400 is not. The value also shows
    // that a newly shown city starts at 0 again, as 303 + 399 would be 702.
    EXPECT_DOUBLE_EQ(PosY(FindClass(d[4]["root"], "CCityStateCell")), 399);
    EXPECT_DOUBLE_EQ(PosY(FindClass(d[5]["root"], "CCityStateCell")), 399);
    // The back key leaves the list at once, without the question that the map asks.
    EXPECT_EQ(d[6].text("scene"), "CMapOfCity");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // Has to happen before std::_Exit, which runs no destructors and no exit handlers.
    for (const std::string& d : OurDirs()) std::filesystem::remove_all(d);
    // std::_Exit need not write out buffered output, so without this the end of the test report
    // could be lost.
    std::fflush(nullptr);
    // The run helper's exit-time clean-up reads its directory list after the
    // list is destroyed, which can crash a passing run; every directory this
    // program made is gone already, so skip the exit handlers.
    std::_Exit(rc);
}
