// Prices, gold and counters of the shops, on a bare record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "shop/ShopEconomy.h"

namespace {

// Zeroes every byte before setting the gold, so tool counts, skill level and bMusicOwed all start
// at 0 and a test sets just the fields it needs.
tagGameRecordData Record(int gold) {
    tagGameRecordData r;
    std::memset(&r, 0, sizeof r);
    r.nGold = gold;
    return r;
}

}  // namespace

// Each case gives the state before one purchase and the state after it. Row 0 costs 10, so 9 gold
// is refused and 10 gold ends at 0. Row 3 costs 150, so 1000 becomes 850. A count of 98 can still
// grow to 99, while 99 and the out-of-range 100 are both refused with the gold untouched.
TEST(ShopEconomy, ToolPurchaseChecksTheCountBeforeTheGold) {
    struct Case {
        int row, gold, count;
        int outcome, goldAfter, countAfter;
    } cases[] = {
        {0, 9, 0, ShopEconomy::kToolNoGold, 9, 0},
        {0, 10, 0, ShopEconomy::kToolBought, 0, 1},
        {1, 80, 5, ShopEconomy::kToolBought, 0, 6},
        {2, 99, 0, ShopEconomy::kToolNoGold, 99, 0},
        {3, 1000, 0, ShopEconomy::kToolBought, 850, 1},
        {0, 1000, 98, ShopEconomy::kToolBought, 990, 99},
        {0, 1000, 99, ShopEconomy::kToolCountIsFull, 1000, 99},
        {3, 0, 99, ShopEconomy::kToolCountIsFull, 0, 99},  // full wins over no gold
        {0, 1000, 100, ShopEconomy::kToolCountIsFull, 1000, 100},
    };
    for (const Case& c : cases) {
        tagGameRecordData r = Record(c.gold);
        r.Tools[c.row].nToolCount = c.count;
        EXPECT_EQ(ShopEconomy::BuyTool(r, c.row), c.outcome) << c.row << " " << c.gold << " " << c.count;
        EXPECT_EQ(r.nGold, c.goldAfter);
        EXPECT_EQ(r.Tools[c.row].nToolCount, c.countAfter);
        // A purchase may change its own row only; the other three must still hold the zeroes from
        // Record.
        for (int other = 0; other < 4; ++other) {
            if (other != c.row) {
                EXPECT_EQ(r.Tools[other].nToolCount, 0);
            }
        }
    }
    // Rows 4 and -1 lie just outside 0..3. There is plenty of gold here, so the refusal can come
    // only from the row check, which must run before the array is indexed.
    tagGameRecordData r = Record(1000);
    EXPECT_EQ(ShopEconomy::BuyTool(r, 4), ShopEconomy::kToolNoRow);
    EXPECT_EQ(ShopEconomy::BuyTool(r, -1), ShopEconomy::kToolNoRow);
    EXPECT_EQ(r.nGold, 1000);
}

TEST(ShopEconomy, SkillLevelsCostMoreEachStepAndStopAtThree) {
    struct Case {
        int level, gold;
        int outcome, levelAfter, goldAfter;
    } cases[] = {
        {0, 99, ShopEconomy::kSkillNoGold, 0, 99},
        {0, 100, ShopEconomy::kSkillUp, 1, 0},
        {1, 299, ShopEconomy::kSkillNoGold, 1, 299},
        {1, 350, ShopEconomy::kSkillUp, 2, 50},
        {2, 500, ShopEconomy::kSkillUp, 3, 0},
        {3, 100000, ShopEconomy::kSkillAtMax, 3, 100000},
        // A damaged record: kept in 0..3 rather than reading past the price table.
        {-4, 100, ShopEconomy::kSkillUp, 1, 0},
        {9, 100000, ShopEconomy::kSkillAtMax, 9, 100000},
    };
    // Level -4 is treated as 0, so it pays 100 and is stored as 1. Level 9 counts as the maximum,
    // but the refusal leaves the stored 9 as it is.
    for (const Case& c : cases) {
        tagGameRecordData r = Record(c.gold);
        r.nSkillLevel = c.level;
        EXPECT_EQ(ShopEconomy::UpgradeSkill(r), c.outcome) << c.level << " " << c.gold;
        EXPECT_EQ(r.nSkillLevel, c.levelAfter);
        EXPECT_EQ(r.nGold, c.goldAfter);
    }
    // A price of 0 means there is no further level to buy.
    EXPECT_EQ(ShopEconomy::NextSkillPrice(0), 100);
    EXPECT_EQ(ShopEconomy::NextSkillPrice(1), 300);
    EXPECT_EQ(ShopEconomy::NextSkillPrice(2), 500);
    EXPECT_EQ(ShopEconomy::NextSkillPrice(3), 0);
}

TEST(ShopEconomy, WallPointsBecomeGoldOneForOne) {
    tagGameRecordData r = Record(7);
    ShopEconomy::AddWallGold(r, 35);
    EXPECT_EQ(r.nGold, 42);
    ShopEconomy::AddWallGold(r, -1);  // "none" never takes gold away
    EXPECT_EQ(r.nGold, 42);
    // Adding 100 here would overflow an int, so the sum has to stop at INT32_MAX.
    r.nGold = INT32_MAX - 5;
    ShopEconomy::AddWallGold(r, 100);
    EXPECT_EQ(r.nGold, INT32_MAX);
    EXPECT_EQ(ShopEconomy::WallPoints(-1), 0);
    EXPECT_EQ(ShopEconomy::WallPoints(-30), 0);
    EXPECT_EQ(ShopEconomy::WallPoints(12), 12);
}

TEST(ShopEconomy, RefusedMusicIsOwedUntilThePageOpens) {
    // Both callbacks capture by reference, so changing an answer between purchases changes what
    // the next call sees.
    int downloads = 0, pages = 0, downloadAnswer = 0, pageAnswer = 0;
    auto download = [&] { ++downloads; return downloadAnswer; };
    auto page = [&] { ++pages; return pageAnswer; };

    // One gold short of the price of 2000: neither callback may run.
    tagGameRecordData r = Record(1999);
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicNoGold);
    EXPECT_EQ(r.nGold, 1999);
    EXPECT_EQ(downloads + pages, 0);

    // The refused download still costs 2000, leaving 2500, and sets the debt flag. This first call
    // does not try the page.
    r.nGold = 4500;
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicOwedNow);
    EXPECT_EQ(r.nGold, 2500);
    EXPECT_EQ(r.bMusicOwed, 1);
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicStillOwed);
    pageAnswer = 1;
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicPageOpened);
    EXPECT_EQ(r.nGold, 2500);  // the owed music is never charged twice
    EXPECT_EQ(r.bMusicOwed, 0);
    // The download ran in the first call only; the two calls made while the music was owed each
    // tried the page.
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(pages, 2);

    // With the debt cleared, the next purchase is a new one and charges again: 2500 - 2000 = 500.
    downloadAnswer = 1;
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicDelivered);
    EXPECT_EQ(r.nGold, 500);
    EXPECT_EQ(r.bMusicOwed, 0);

    r.nGold = 2000;
    EXPECT_EQ(ShopEconomy::BuyMusic(r, download, page), ShopEconomy::kMusicDelivered);
    EXPECT_EQ(r.nGold, 0);
}
