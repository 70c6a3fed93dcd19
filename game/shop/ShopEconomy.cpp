/*
 * Applies the price and limit rules to a record passed in by reference and reports the outcome as
 * a code, leaving loading, saving and drawing to the screens. Each purchase tests its limits
 * before taking gold, so a refusal leaves the record as it was.
 */
#include "shop/ShopEconomy.h"

#include <climits>

namespace ShopEconomy {

int32_t ToolPrice(int row) { return row >= 0 && row < kToolRows ? kToolPrice[row] : 0; }

int BuyTool(tagGameRecordData& r, int row) {
    if (row < 0 || row >= kToolRows) return kToolNoRow;
    int32_t& count = r.Tools[row].nToolCount;
    // A count of 98 still passes and becomes 99, the highest a purchase can reach.
    if (count > kToolCountFull) return kToolCountIsFull;
    const int32_t price = ToolPrice(row);
    if (r.nGold < price) return kToolNoGold;
    r.nGold -= price;
    ++count;
    return kToolBought;
}

int SkillLevel(const tagGameRecordData& r) {
    if (r.nSkillLevel < 0) return 0;
    return r.nSkillLevel > kSkillLevelMax ? kSkillLevelMax : r.nSkillLevel;
}

int32_t NextSkillPrice(int level) { return level >= 0 && level < kSkillLevelMax ? kSkillPrice[level] : 0; }

int UpgradeSkill(tagGameRecordData& r) {
    const int level = SkillLevel(r);
    if (level >= kSkillLevelMax) return kSkillAtMax;
    const int32_t price = NextSkillPrice(level);
    if (price > r.nGold) return kSkillNoGold;
    r.nGold -= price;
    r.nSkillLevel = level + 1;
    return kSkillUp;
}

void AddWallGold(tagGameRecordData& r, int points) {
    if (points <= 0) return;
    // Added in 64 bits, because the int32_t sum could overflow before it was compared.
    const long long sum = static_cast<long long>(r.nGold) + points;
    r.nGold = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

int BuyMusic(tagGameRecordData& r, const std::function<int()>& download, const std::function<int()>& goUrl) {
    if (r.bMusicOwed) {
        if (goUrl && goUrl() == 1) {
            r.bMusicOwed = 0;
            return kMusicPageOpened;
        }
        return kMusicStillOwed;
    }
    if (r.nGold < kMusicPrice) return kMusicNoGold;
    r.nGold -= kMusicPrice;
    if (download && download() == 1) return kMusicDelivered;
    // The gold stays spent; the flag makes the next call try the page instead of charging again.
    r.bMusicOwed = 1;
    return kMusicOwedNow;
}

}  // namespace ShopEconomy
