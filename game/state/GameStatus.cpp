/*
 * Holds the progress of a province run in one global object: the current city, running totals, the
 * figures of the last round and a 3 by 10 table of pass levels. Calls that leave out the province
 * or city fill in the current one and end in the fuller overload, which checks the range.
 * SetCurGameInfo stores a round and GetCurGameLevel works out its stars on demand; they reach the
 * table only when a caller hands them to SetPassLevel.
 */
#include "state/GameStatus.h"

#include <string>

#include "base/GlobalUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/file/FileUtils.h"
#include "state/GlobalGameUnits.h"

CGameStatus g_GameStatus;

namespace {

bool ValidType(int type) { return type >= 1 && type <= 3; }

// Column of city id in its province's row, or -1 when id is not one of its cities.
int Column(int type, int id) {
    // In 64 bits: a record may hold any id, INT_MIN included.
    const long long col = static_cast<long long>(id) - 100LL * type - 1;
    // In province 2, id 205 gives column 4, while 200 gives -1 and 211 gives 10, both refused.
    return col >= 0 && col < 10 ? static_cast<int>(col) : -1;
}

}  // namespace

CGameStatus::CGameStatus() { ResetGameData(); }

void CGameStatus::ResetGameData() {
    m_nCityType = 1;
    m_nCityID = 101;
    m_nGameTime = 0;
    m_nGameResult = 0;
    m_nRightCount = 0;
    m_nCurGameTime = 0;
    m_nCurRightCount = 0;
    m_bSuccess = false;
}

// Stored unchecked; a bad pair is caught later, when a pass level is looked up.
void CGameStatus::SetCityInfo(int type, int id) {
    m_nCityType = type;
    m_nCityID = id;
}

void CGameStatus::GetCityInfo(int& type, int& id) const {
    type = m_nCityType;
    id = m_nCityID;
}

void CGameStatus::SetCurGameInfo(int time, int right) {
    m_nCurGameTime = time;
    m_nCurRightCount = right;
}

// Bands run from fast to slow, so each test sees only times the earlier ones let through. Time 20
// with 5 right earns 3 stars, time 21 with 5 right earns 2, and time 51 earns 0 whatever was
// right.
int CGameStatus::GetCurGameLevel() const {
    const int t = m_nCurGameTime;
    const int r = m_nCurRightCount;
    if (t <= 20) {
        if (r >= 5) return 3;
        if (r == 4) return 2;
        if (r == 3) return 1;
        return 0;
    }
    if (t <= 30) {
        if (r >= 4) return 2;
        if (r == 3) return 1;
        return 0;
    }
    if (t <= 50) return r >= 3 ? 1 : 0;
    return 0;
}

void CGameStatus::SetPassLevel(int type, const int* levels) {
    if (!ValidType(type) || !levels) return;
    // A plain overwrite that can also lower or lock cities, unlike the single-city form. The array
    // must hold ten values.
    for (int j = 0; j < 10; ++j) m_nPassLevel[type - 1][j] = levels[j];
}

void CGameStatus::SetPassLevel(const int* levels) { SetPassLevel(m_nCityType, levels); }

void CGameStatus::SetPassLevel(int type, int id, int level) {
    if (!ValidType(type)) return;
    int col = Column(type, id);
    if (col < 0) return;
    // A poorer replay keeps the best result: 1 on top of 3 stays 3, while 0 on top of -1 opens a
    // locked city.
    if (level > m_nPassLevel[type - 1][col]) m_nPassLevel[type - 1][col] = level;
}

void CGameStatus::SetPassLevel(int id, int level) { SetPassLevel(m_nCityType, id, level); }

void CGameStatus::SetPassLevel(int level) { SetPassLevel(m_nCityType, m_nCityID, level); }

int CGameStatus::GetPassLevel(int type, int id) const {
    if (!ValidType(type)) return 1;
    int col = Column(type, id);
    // Not a city of this province: answered like a province that does not exist.
    if (col < 0) return 1;
    return m_nPassLevel[type - 1][col];
}

int CGameStatus::GetPassLevel(int id) const { return GetPassLevel(m_nCityType, id); }

void CGameStatus::GetPassLevel(int type, int* levels) const {
    if (!levels) return;
    // An invalid province still fills all ten entries, with 1, so the caller's array is not left
    // unset.
    for (int j = 0; j < 10; ++j) levels[j] = ValidType(type) ? m_nPassLevel[type - 1][j] : 1;
}

void CGameStatus::GetPassLevel(int* levels) const { GetPassLevel(m_nCityType, levels); }

void CGameStatus::PlayBtnSound() {
    if (!g_GlobalGameUnits.bSound) return;
    const std::string rel = GlobalUtil::GetSoundPath(g_szSoundName[6]);  // "Sound/anniu1.ogg"
    eng::AudioEngine::instance().playEffect(eng::FileUtils::instance().fullPathForFilename(rel), false);
}
