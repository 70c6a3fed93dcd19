#include "state/GameRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "state/SafeFile.h"

CGameRecord GlobalGameRecord;

namespace {

// Gold paid by each achievement slot.
constexpr int32_t kSlotGold[20] = {10, 20, 30, 10, 30, 50, 10, 20, 30, 30,
                                   50, 80, 30, 50, 80, 10, 50, 150, 400, 0};

// Counters and gold come from the file unchecked; let them wrap instead of
// overflowing.
int32_t AddWrapped(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Up to 299 bytes and the terminator; the rest zero so saved files do not
// carry whatever followed the text in the question record.
void CopyField(char (&dst)[300], const char (&src)[300]) {
    size_t n = strnlen(src, sizeof(src) - 1);
    memcpy(dst, src, n);
    memset(dst + n, 0, sizeof(dst) - n);
}

// A field is at most 299 bytes before its terminator; one read from a file
// need not hold the terminator at all, so byte 300 never takes part.
bool SameKey(const char* a, const char* b) { return strncmp(a, b, 299) == 0; }

// Construction zeroes the block; a loaded record never is all zero.
bool IsAllZero(const tagGameRecordData& r) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    for (size_t i = 0; i < sizeof(r); ++i)
        if (p[i]) return false;
    return true;
}

void SetNewRecord(CGameRecord& rec) {
    tagGameRecordData& r = rec.m_GameRecord;
    memset(&r, 0, sizeof(r));
    rec.CreatePassData();
    rec.CreateToolData();
    rec.CreateSuccessData();
    r.bMusic = 1;
    r.bSound = 1;
    r.bNoteHelp = 1;
    r.bGuide = 1;
    r.nGold = 0;
    r.nSkillLevel = 0;
    r.nShareCount = 0;
    r.bMusicOwed = 0;
}

}  // namespace

CGameRecord::CGameRecord() : m_GameRecord{} {}

CGameRecord::~CGameRecord() = default;

// ---- saved record -------------------------------------------------------

std::string CGameRecord::GetFilePath() const { return GetPrivateFilePath("wvk.cxs"); }

int CGameRecord::LoadRecord() {
    const std::string path = GetFilePath();
    eng::log("%s", path.c_str());
    bool missing = false;
    if (FILE* f = OpenSavedFile(path, missing)) {
        tagGameRecordData read{};
        size_t got = fread(&read, 1, sizeof(read), f);
        fclose(f);
        // A short file replaces only the start of the block. Before anything
        // was loaded the rest would be zeros (no province open, no tools, no
        // sound), so it is taken from a new record instead.
        if (got < sizeof(read)) {
            eng::log("%s: %zu of %zu bytes", path.c_str(), got, sizeof(read));
            if (IsAllZero(m_GameRecord)) SetNewRecord(*this);
        }
        memcpy(&m_GameRecord, &read, got);
        return 1;
    }
    // Only a missing file is made anew; one we may not read still holds the
    // progress, so play on in memory (a new record at first) without saving.
    if (missing) {
        SetNewRecord(*this);
        SaveRecord();
    } else if (IsAllZero(m_GameRecord)) {
        SetNewRecord(*this);
    }
    return 1;
}

int CGameRecord::SaveRecord() {
    return WriteFileAtomic(GetFilePath(), &m_GameRecord, sizeof(m_GameRecord)) ? 1 : 0;
}

void CGameRecord::CreatePassData() {
    for (int p = 1; p <= 3; ++p) {
        tagProvinceRecord& prov = m_GameRecord.Provinces[p - 1];
        prov.nProvince = p;
        for (int j = 1; j <= 10; ++j) {
            prov.Cities[j - 1].nId = 100 * p + j;
            prov.Cities[j - 1].nLevel = j == 1 ? 0 : -1;
        }
        prov.bPassed = 0;
        prov.bUnlocked = p == 1 ? 1 : 0;
        prov.bUnlockShown = p == 1 ? 1 : 0;
    }
}

void CGameRecord::CreateToolData() {
    for (int k = 0; k < 4; ++k) {
        m_GameRecord.Tools[k].nToolID = 11 + k;
        m_GameRecord.Tools[k].nToolCount = 2;
    }
}

void CGameRecord::CreateSuccessData() {
    for (tagSuccessSlot& s : m_GameRecord.Success) {
        s.bDone = 0;
        s.nCount = 0;
        s.nCount2 = 0;
        s.nCount3 = 0;
    }
}

void CGameRecord::ClearPassLevel() { CreatePassData(); }

void CGameRecord::ClearSex() {
    m_GameRecord.nSex = 0;
    m_GameRecord.nSkillLevel = 0;
}

void CGameRecord::ClearSuccess() { CreateSuccessData(); }

int CGameRecord::ClearAllData() {
    LoadRecord();
    ClearPassLevel();
    ClearSex();
    int saved = SaveRecord();
    int cleared = ClearWordLibrary();
    return saved && cleared ? 1 : 0;
}

// ---- achievements -------------------------------------------------------

void CGameRecord::WinSlot(int slot, int gold) {
    m_GameRecord.Success[slot].bDone = 1;
    m_GameRecord.nGold = AddWrapped(m_GameRecord.nGold, gold);
}

int CGameRecord::WinSingleSlot(int slot) {
    tagSuccessSlot& s = m_GameRecord.Success[slot];
    if (s.bDone) return 0;
    s.nCount = AddWrapped(s.nCount, 1);
    WinSlot(slot, kSlotGold[slot]);
    SaveRecord();
    return 1;
}

int CGameRecord::SuccessPerfectPassGame(int run) {
    LoadRecord();
    switch (run) {
        case 1: return WinSingleSlot(0);
        case 3: return WinSingleSlot(1);
        case 5: return WinSingleSlot(2);
        default: return 0;
    }
}

int CGameRecord::SuccessGameTime(int seconds) {
    LoadRecord();
    static constexpr int32_t kThreshold[3] = {300, 600, 1200};
    bool changed = false;
    int won = 0;
    for (int k = 0; k < 3; ++k) {
        const int slot = 3 + k;
        tagSuccessSlot& s = m_GameRecord.Success[slot];
        if (s.bDone) continue;
        if (seconds != 0) changed = true;
        s.nCount = AddWrapped(s.nCount, seconds);
        if (s.nCount >= kThreshold[k]) {
            WinSlot(slot, kSlotGold[slot]);
            won = 1;
            changed = true;
        }
    }
    if (changed) SaveRecord();
    return won;
}

int CGameRecord::SuccessFirstStar(int level) {
    LoadRecord();
    if (level < 1 || level > 3) return 0;
    return WinSingleSlot(5 + level);
}

int CGameRecord::SuccessTotalThirdStar() {
    LoadRecord();
    static constexpr int32_t kThreshold[3] = {5, 10, 15};
    bool changed = false;
    int won = 0;
    for (int k = 0; k < 3; ++k) {
        const int slot = 9 + k;
        tagSuccessSlot& s = m_GameRecord.Success[slot];
        if (s.bDone) continue;
        changed = true;
        s.nCount = AddWrapped(s.nCount, 1);
        if (s.nCount >= kThreshold[k]) {
            WinSlot(slot, kSlotGold[slot]);
            won = 1;
        }
    }
    if (changed) SaveRecord();
    return won;
}

int CGameRecord::SuccessLevelCard(int province) {
    LoadRecord();
    if (province < 1 || province > 3) return 0;
    return WinSingleSlot(11 + province);
}

// One slot per call, tested against the gold held when the call began; the
// callers repeat until it returns 0, so a reward that lifts the gold past the
// next threshold is caught by the next call.
int CGameRecord::SuccessGold() {
    LoadRecord();
    static constexpr int32_t kThreshold[4] = {10, 100, 300, 800};
    const int32_t g = m_GameRecord.nGold;
    for (int k = 0; k < 4; ++k) {
        const int slot = 15 + k;
        if (m_GameRecord.Success[slot].bDone || g < kThreshold[k]) continue;
        WinSlot(slot, kSlotGold[slot]);
        SaveRecord();
        return 1;
    }
    return 0;
}

int CGameRecord::SuccessFinal(int province, int result) {
    LoadRecord();
    tagSuccessSlot& s = m_GameRecord.Success[19];
    if (s.bDone) return 0;
    bool stored = true;
    switch (province) {
        case 1: s.nCount = result; break;
        case 2: s.nCount2 = result; break;
        case 3: s.nCount3 = result; break;
        default: stored = false; break;
    }
    int won = 0;
    if (s.nCount >= 100 && s.nCount2 >= 100 && s.nCount3 >= 100) {
        s.bDone = 1;
        won = 1;
    }
    if (stored || won) SaveRecord();
    return won;
}

// ---- word library -------------------------------------------------------

std::string CGameRecord::GetWordLibraryFilePath() const { return GetPrivateFilePath("WordLibrary.cxs"); }

int CGameRecord::LoadWordLibrary() {
    const std::string path = GetWordLibraryFilePath();
    bool missing = false;
    FILE* f = OpenSavedFile(path, missing);
    if (!f) {
        // A library that cannot be read stays as it is; the words kept
        // meanwhile live in memory.
        if (missing) SaveWordLibrary();
        return 0;
    }
    m_WordLibrary.clear();
    tagNoteBook entry;
    // A trailing partial block is dropped; the next save leaves it out.
    while (fread(&entry, 1, sizeof(entry), f) == sizeof(entry)) m_WordLibrary.push_back(entry);
    fclose(f);
    return static_cast<int>(m_WordLibrary.size());
}

int CGameRecord::SaveWordLibrary() {
    return WriteFileAtomic(GetWordLibraryFilePath(), m_WordLibrary.data(),
                           m_WordLibrary.size() * sizeof(tagNoteBook))
               ? 1
               : 0;
}

int CGameRecord::AddWordToLibrary(const tagGlobalReadBase& q) {
    for (const tagNoteBook& e : m_WordLibrary)
        if (SameKey(e.qkey, q.qkey)) return 0;
    tagNoteBook entry;
    CopyField(entry.qkey, q.qkey);
    CopyField(entry.answerRead, q.answerRead);
    CopyField(entry.note, q.note);
    m_WordLibrary.push_back(entry);
    return 1;
}

int CGameRecord::RemoveWordFromLibrary(const tagGlobalReadBase& q) {
    return RemoveWordFromLibrary(static_cast<const char*>(q.qkey));
}

int CGameRecord::RemoveWordFromLibrary(const char* key) {
    if (!key) return 0;
    for (auto it = m_WordLibrary.begin(); it != m_WordLibrary.end(); ++it) {
        if (SameKey(it->qkey, key)) {
            m_WordLibrary.erase(it);
            return 1;
        }
    }
    return 0;
}

int CGameRecord::RemoveWordFromLibrary(unsigned n) {
    if (n == 0 || n > m_WordLibrary.size()) return 0;
    m_WordLibrary.erase(m_WordLibrary.begin() + (n - 1));
    return 1;
}

int CGameRecord::GetCountFromLibrary() const { return static_cast<int>(m_WordLibrary.size()); }

int CGameRecord::GetWordFromLibrary(tagGlobalReadBase& out, unsigned i) const {
    if (i >= m_WordLibrary.size()) return 0;
    const tagNoteBook& e = m_WordLibrary[i];
    // Always terminated, whatever the file held, since the screens print these.
    CopyField(out.qkey, e.qkey);
    CopyField(out.answerRead, e.answerRead);
    CopyField(out.note, e.note);
    return 1;
}

void CGameRecord::ClearWordFromLibrary() { m_WordLibrary.clear(); }

int CGameRecord::ClearWordLibrary() {
    m_WordLibrary.clear();
    return SaveWordLibrary();
}
