#pragma once
// The player's saved record (one fixed 644-byte block in "wvk.cxs"), the
// achievement counting on it, and the word library ("WordLibrary.cxs").
// The block is written and read in one piece, so its layout is the file
// format: little-endian int32, one-byte flags, no padding anywhere.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "questions/ReadBase.h"

static_assert(std::endian::native == std::endian::little, "the record file is little-endian");

struct tagToolStock {
    int32_t nToolID;     // 11 … 14
    int32_t nToolCount;  // 0 … 99
};

struct tagCityPass {
    int32_t nId;     // 100 × province + city
    int32_t nLevel;  // -1 locked, 0 open, 1-3 stars
};

struct tagProvinceRecord {
    int32_t nProvince;
    tagCityPass Cities[10];
    uint8_t bPassed;
    uint8_t bUnlocked;
    uint8_t bUnlockShown;
    uint8_t nReserved;
};

struct tagSuccessSlot {
    uint8_t bDone;
    uint8_t nReserved[3];
    int32_t nCount;
    int32_t nCount2;
    int32_t nCount3;
};

// Flags are plain bytes, not bool: the file may hold any value there and it
// is used as read.
struct tagGameRecordData {
    uint8_t bMusic;
    uint8_t bSound;
    uint8_t bNoteHelp;
    uint8_t bGuide;
    int32_t nShareCount;
    uint8_t bMusicOwed;
    uint8_t nReserved1[3];
    int32_t nSex;  // 0 none, 1 girl, 2 boy
    int32_t nGold;
    int32_t nSkillLevel;
    int32_t nReserved2;
    tagToolStock Tools[4];
    tagProvinceRecord Provinces[3];
    tagSuccessSlot Success[20];
};

static_assert(sizeof(tagToolStock) == 8);
static_assert(sizeof(tagCityPass) == 8);
static_assert(sizeof(tagProvinceRecord) == 88);
static_assert(offsetof(tagProvinceRecord, Cities) == 4);
static_assert(offsetof(tagProvinceRecord, bPassed) == 84);
static_assert(offsetof(tagProvinceRecord, bUnlocked) == 85);
static_assert(offsetof(tagProvinceRecord, bUnlockShown) == 86);
static_assert(sizeof(tagSuccessSlot) == 16);
static_assert(offsetof(tagSuccessSlot, nCount) == 4);
static_assert(offsetof(tagSuccessSlot, nCount2) == 8);
static_assert(offsetof(tagSuccessSlot, nCount3) == 12);
static_assert(sizeof(tagGameRecordData) == 644);
static_assert(offsetof(tagGameRecordData, bMusic) == 0);
static_assert(offsetof(tagGameRecordData, bSound) == 1);
static_assert(offsetof(tagGameRecordData, bNoteHelp) == 2);
static_assert(offsetof(tagGameRecordData, bGuide) == 3);
static_assert(offsetof(tagGameRecordData, nShareCount) == 4);
static_assert(offsetof(tagGameRecordData, bMusicOwed) == 8);
static_assert(offsetof(tagGameRecordData, nSex) == 12);
static_assert(offsetof(tagGameRecordData, nGold) == 16);
static_assert(offsetof(tagGameRecordData, nSkillLevel) == 20);
static_assert(offsetof(tagGameRecordData, nReserved2) == 24);
static_assert(offsetof(tagGameRecordData, Tools) == 28);
static_assert(offsetof(tagGameRecordData, Provinces) == 60);
static_assert(offsetof(tagGameRecordData, Success) == 324);

// One kept word: the key, its reading and its explanation, zero-terminated GBK.
struct tagNoteBook {
    char qkey[300];
    char answerRead[300];
    char note[300];
};
static_assert(sizeof(tagNoteBook) == 900);
static_assert(offsetof(tagNoteBook, answerRead) == 300);
static_assert(offsetof(tagNoteBook, note) == 600);

// The word library takes question records as they come from the question bank.
using tagGlobalReadBase = tagReadBase;

class CGameRecord {
public:
    CGameRecord();
    virtual ~CGameRecord();

    // The record block; screens change its fields between LoadRecord() and SaveRecord().
    tagGameRecordData m_GameRecord;

    // Saved record.
    std::string GetFilePath() const;
    int LoadRecord();
    int SaveRecord();
    void CreatePassData();
    void CreateToolData();
    void CreateSuccessData();
    void ClearPassLevel();
    void ClearSex();
    void ClearSuccess();
    int ClearAllData();

    // Achievements: each reloads the record, saves only when it changed
    // something and returns 1 when it won an achievement.
    int SuccessPerfectPassGame(int run);
    int SuccessGameTime(int seconds);
    int SuccessFirstStar(int level);
    int SuccessTotalThirdStar();
    int SuccessLevelCard(int province);
    int SuccessGold();
    int SuccessFinal(int province, int result);

    // Word library.
    std::string GetWordLibraryFilePath() const;
    int LoadWordLibrary();
    int SaveWordLibrary();
    int AddWordToLibrary(const tagGlobalReadBase& q);
    int RemoveWordFromLibrary(const tagGlobalReadBase& q);
    int RemoveWordFromLibrary(const char* key);
    int RemoveWordFromLibrary(unsigned n);  // n counted from 1
    int GetCountFromLibrary() const;
    int GetWordFromLibrary(tagGlobalReadBase& out, unsigned i) const;  // i counted from 0
    void ClearWordFromLibrary();
    int ClearWordLibrary();

private:
    int WinSingleSlot(int slot);
    void WinSlot(int slot, int gold);

    std::vector<tagNoteBook> m_WordLibrary;
};

extern CGameRecord GlobalGameRecord;
