// The shops through the real program, headless: from the province selection
// to the hub, a tool, free gold and back, with the substitute host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/support/ScriptHelpers.h"

using namespace laotie_test;

namespace {

// Looks for the part anywhere in a line, so an event matches whatever text surrounds it.
bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

TEST(ShopScript, AToolAndFreeGoldFromTheProvinceSelection) {
    eng::setLogToStderr(false);
    // The record is written before the program starts, so the run begins with 300 gold and no tool
    // in row 0.
    std::string dir = WriteRecord(makeTempDir("laotie-shop"), [](tagGameRecordData& r) {
        r.nSex = 1;
        r.nGold = 300;
        r.Tools[0].nToolCount = 0;
    });
    RunOptions o;
    o.dataDir = dir;
    // The wait of 1.2 after buying outlasts the floating picture. The host's 35 points are set
    // before the wall opens, and each 0.6 wait there covers one half-second check: the first shows
    // the points, the second converts them.
    RunResult r = runLaotie(
        "wait 8\ntapframe btnStart.png\nwait 0.2\n"
        "tapframe SelGame_Shangdian.png\nwait 0.2\n"
        "tapframe ImgShopByTool1.png\nwait 0.2\n"
        "tapframe ImgTool_BtnBuy1.png\nwait 1.2\n"
        "back\nwait 0.2\n"
        "host GetWallMoney 35\n"
        "tapframe ImgShopMianFeiLB1.png\nwait 0.6\n"
        "tapframe WallBtnCost.png\nwait 0.6\n"
        "log\n"
        "back\nwait 0.2\nback\nwait 0.2\nlog\n",
        o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> ev = r.events();
    EXPECT_TRUE(Has(ev, "scene CToolShop"));
    EXPECT_TRUE(Has(ev, "scene CIntegralWall"));
    EXPECT_TRUE(Has(ev, "CostWallMoney(35)"));
    ASSERT_FALSE(ev.empty());
    EXPECT_TRUE(Has(ev, "scene CSelGameScene"));

    // Read after the program has ended, so only what it saved counts: 300 - 10 + 35 = 325 gold.
    tagGameRecordData rec = ReadRecord(dir);
    EXPECT_EQ(rec.Tools[0].nToolCount, 1);
    EXPECT_EQ(rec.nGold, 300 - 10 + 35);
}
