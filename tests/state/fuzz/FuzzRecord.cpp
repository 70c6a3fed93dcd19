// Any bytes as the saved record: loading keeps what it cannot replace, the
// achievement counting and the game status take whatever values it holds.
#include <cstdint>
#include <cstring>

#include "base/HostEnv.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"
#include "tests/fuzz/FuzzTemp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetPrivateDataDir(FuzzDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameRecord& rec = GlobalGameRecord;
    tagGameRecordData& r = rec.m_GameRecord;
    WriteFuzzFile(rec.GetFilePath(), data, size);

    memset(&r, 0xa5, sizeof(r));
    FUZZ_CHECK(rec.LoadRecord() == 1);
    const size_t n = size < sizeof(r) ? size : sizeof(r);
    const uint8_t* mem = reinterpret_cast<const uint8_t*>(&r);
    FUZZ_CHECK(memcmp(mem, data, n) == 0);
    for (size_t i = n; i < sizeof(r); ++i) FUZZ_CHECK(mem[i] == 0xa5);

    // What the loading screen does, then the button click on that setting.
    g_GlobalGameUnits.bMusic = r.bMusic;
    g_GlobalGameUnits.bSound = r.bSound;
    g_GlobalGameUnits.bNoteHelp = r.bNoteHelp;
    g_GlobalGameUnits.bGuide = r.bGuide;
    g_GlobalGameUnits.nShareCount = r.nShareCount;
    CGameStatus::PlayBtnSound();

    // The record's own values as arguments.
    rec.SuccessPerfectPassGame(r.nSex);
    rec.SuccessGameTime(r.nGold);
    rec.SuccessFirstStar(r.nSkillLevel);
    rec.SuccessTotalThirdStar();
    rec.SuccessLevelCard(r.Provinces[0].nProvince);
    for (int i = 0; i < 5 && rec.SuccessGold(); ++i) {
    }
    rec.SuccessFinal(r.Tools[0].nToolID, r.Tools[0].nToolCount);

    CGameStatus st;
    st.SetCityInfo(r.Provinces[1].nProvince, r.Provinces[1].Cities[0].nId);
    int levels[10];
    for (int j = 0; j < 10; ++j) levels[j] = r.Provinces[1].Cities[j].nLevel;
    st.SetPassLevel(levels);
    st.SetPassLevel(r.nShareCount);
    st.SetPassLevel(r.Provinces[2].nProvince, r.Provinces[2].Cities[1].nId, r.Provinces[2].Cities[1].nLevel);
    st.GetPassLevel(r.Provinces[0].Cities[3].nId);
    st.GetPassLevel(r.Provinces[0].nProvince, levels);
    st.SetCurGameInfo(r.nGold, r.nSex);
    st.GetCurGameLevel();

    // Whatever was loaded survives a save and a reload unchanged.
    const tagGameRecordData kept = r;
    FUZZ_CHECK(rec.SaveRecord() == 1);
    memset(&r, 0, sizeof(r));
    rec.LoadRecord();
    FUZZ_CHECK(memcmp(&kept, &r, sizeof(r)) == 0);
    return 0;
}
