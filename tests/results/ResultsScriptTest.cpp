// A whole province played through the real program, headless: ten rounds
// left to run out of time lead to a lost province result with the shop hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/ScriptHelpers.h"

using namespace laotie_test;

namespace {

// A boy who has seen the guide and won every achievement.
std::string BoyAtTitle() {
    eng::setLogToStderr(false);
    return WriteRecord(makeTempDir("laotie-results"), [](tagGameRecordData& r) {
        r.nSex = 2;
        r.bGuide = 0;
        for (tagSuccessSlot& slot : r.Success) slot.bDone = 1;  // no achievement gold on the way
    });
}

// Liaoning begun, then ten rounds that time out (0 right answers each).
std::string TenLostRounds() {
    std::string s = "wait 8\ntapframe btnStart.png\nwait 0.2\ntapframe SelGame_liaoning.png\nwait 0.5\n";
    for (int city = 1; city <= 10; ++city) s += "tapframe MapStart.png\nwait 200\ntapframe BtnContinue.png\nwait 4\n";
    return s;
}

TEST(ResultsScript, LostProvinceOffersTheShopAndComesBackWithoutTheHint) {
    RunOptions o;
    o.dataDir = BoyAtTitle();
    const int goldBefore = ReadRecord(o.dataDir).nGold;
    RunResult r = runLaotie(TenLostRounds() +
                                "dump\n"
                                "tapframe ImgProvice_Shop1.png\nwait 0.2\ndump\n"
                                "back\nwait 0.2\ndump\n"
                                "back\nwait 0.2\ndump\n",
                            o);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Json> d;
    for (const std::string& j : r.dumps()) d.push_back(parseJsonOrNull(j));
    ASSERT_EQ(d.size(), 4u);

    EXPECT_EQ(d[0].text("scene"), "CResultOfProvice");
    const Json* hint = FindClass(d[0]["root"], "CMaskDialog");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE((*hint)["visible"].b);
    EXPECT_NE(findNodeByPicture(d[0]["root"], "ImgNoSuccess.png"), nullptr);
    EXPECT_NE(findNodeByPicture(d[0]["root"], "Onceagain1.png"), nullptr);

    // The Shop button passes the hint; the tool shop returns to the result.
    EXPECT_EQ(d[1].text("scene"), "CToolShop");
    EXPECT_EQ(d[2].text("scene"), "CResultOfProvice");
    EXPECT_EQ(FindClass(d[2]["root"], "CMaskDialog"), nullptr);
    // The back key of a lost province begins it again.
    EXPECT_EQ(d[3].text("scene"), "CMapOfCity");

    const tagGameRecordData saved = ReadRecord(o.dataDir);
    EXPECT_EQ(saved.nGold, goldBefore);  // nothing paid
    EXPECT_EQ(saved.Provinces[0].bPassed, 0);
    EXPECT_EQ(saved.Provinces[1].bUnlocked, 0);
    for (const tagCityPass& c : saved.Provinces[0].Cities) EXPECT_EQ(c.nLevel, 0) << c.nId;  // all ten opened, no stars
}

}  // namespace
