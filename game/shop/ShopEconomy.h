#pragma once
// What gold buys and how much it costs: tools, skill levels, the music, and
// offer-wall points turned into gold. The rules work on a record the caller
// has just loaded and saves afterwards; they touch nothing else.
#include <cstdint>
#include <functional>

#include "state/GameRecord.h"

namespace ShopEconomy {

constexpr int32_t kMusicPrice = 2000;
constexpr int32_t kToolPrice[4] = {10, 80, 100, 150};
constexpr int kToolRows = 4;
constexpr int32_t kToolCountFull = 98;  // refused while the count is above this
constexpr int32_t kSkillPrice[3] = {100, 300, 500};
constexpr int kSkillLevelMax = 3;

// Price of tool row 0..3; 0 for any other row.
int32_t ToolPrice(int row);

enum { kToolBought = 0, kToolCountIsFull = 1, kToolNoGold = 2, kToolNoRow = 3 };
// One piece of tool row r for its price; the record is changed only when bought.
int BuyTool(tagGameRecordData& r, int row);

// The skill level the screens work with: a damaged record's value kept in 0..3.
int SkillLevel(const tagGameRecordData& r);
// Gold for the next level from `level`; 0 at the highest level.
int32_t NextSkillPrice(int level);

enum { kSkillUp = 0, kSkillAtMax = 1, kSkillNoGold = 2 };
int UpgradeSkill(tagGameRecordData& r);

// Gold + points, one for one; stops at the largest gold instead of wrapping.
void AddWallGold(tagGameRecordData& r, int points);

// A host answer of points: anything below zero means "none".
inline int WallPoints(int answer) { return answer < 0 ? 0 : answer; }

enum {
    kMusicNoGold = 0,       // nothing charged, no host call
    kMusicDelivered = 1,    // paid, the host took the download over
    kMusicOwedNow = 2,      // paid, the host refused: owed until the page opens
    kMusicPageOpened = 3,   // owed before: the download page opened, nothing charged
    kMusicStillOwed = 4,    // owed before: the page did not open either
};
// The music purchase. download and goUrl call the host and answer 1 for done.
// The record must be saved afterwards except after kMusicNoGold.
int BuyMusic(tagGameRecordData& r, const std::function<int()>& download, const std::function<int()>& goUrl);

}  // namespace ShopEconomy
