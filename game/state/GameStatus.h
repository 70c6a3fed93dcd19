#pragma once
// The province being played: where the player is, the totals of the cities
// passed so far, the round just finished and a working copy of all thirty
// pass levels. Lives in memory only.
#include <cstdint>

class CGameStatus {
public:
    CGameStatus();

    void ResetGameData();  // pass levels stay

    void SetCityInfo(int type, int id);
    void GetCityInfo(int& type, int& id) const;
    void SetCityType(int type) { m_nCityType = type; }
    int GetCityType() const { return m_nCityType; }
    void SetCityID(int id) { m_nCityID = id; }
    int GetCityID() const { return m_nCityID; }

    void AddGameTime(int s) { m_nGameTime += s; }
    int GetGameTime() const { return m_nGameTime; }
    void AddGameResult(int r) { m_nGameResult += r; }
    int GetGameResult() const { return m_nGameResult; }
    void AddRightCount() { ++m_nRightCount; }
    void ResetRightCount() { m_nRightCount = 0; }
    int GetRightCount() const { return m_nRightCount; }

    void SetCurGameInfo(int time, int right);
    int GetCurGameTime() const { return m_nCurGameTime; }
    int GetCurRightCount() const { return m_nCurRightCount; }
    int GetCurGameResult() const { return m_nCurRightCount * 2; }
    int GetCurGameLevel() const;  // stars 0 … 3 of the round just finished

    void SetSuccess(bool success) { m_bSuccess = success; }

    // Pass levels: -1 locked, 0 open, 1-3 stars. Only ids of the given
    // province (100 × type + 1 … + 10) are taken; others are ignored.
    void SetPassLevel(int type, const int* levels);           // the 10 levels of a province
    void SetPassLevel(const int* levels);                     // of the current province
    void SetPassLevel(int type, int id, int level);           // only ever raises
    void SetPassLevel(int id, int level);                     // in the current province
    void SetPassLevel(int level);                             // the current city
    int GetPassLevel(int type, int id) const;                 // 1 for a province not 1-3
    int GetPassLevel(int id) const;                           // in the current province
    void GetPassLevel(int type, int* levels) const;           // the 10 levels out
    void GetPassLevel(int* levels) const;                     // of the current province

    // The button click, only while the in-memory sound setting is on.
    static void PlayBtnSound();

private:
    int32_t m_nCityType;
    int32_t m_nCityID;
    int32_t m_nGameTime;
    int32_t m_nGameResult;
    int32_t m_nRightCount;
    int32_t m_nCurGameTime;
    int32_t m_nCurRightCount;
    int32_t m_nPassLevel[3][10] = {};
    bool m_bSuccess;
};

extern CGameStatus g_GameStatus;
