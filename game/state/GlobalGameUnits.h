#pragma once
// Process-wide game data that is never saved: the question pools of the
// three provinces and the in-memory copies of the setting bytes and the
// share counter, which screens test without touching the record file.
#include <cstdint>

#include "questions/ReadBase.h"

class CGlobalGameUnits {
public:
    tagProvincePool m_Pools[3] = {};  // provinces 1, 2, 3 at index 0, 1, 2
    uint8_t bMusic = 0;
    uint8_t bSound = 0;
    uint8_t bNoteHelp = 0;
    uint8_t bGuide = 0;
    int32_t nShareCount = 0;
};

// About a megabyte: static storage, zero at load.
extern CGlobalGameUnits g_GlobalGameUnits;
