#pragma once
// The question record every part of the game passes around by value, and the
// per-province pool the questions of one province play are dealt from.
#include <cstdint>

struct tagReadBase {
    int32_t id;
    char qkey[300];
    char question[300];
    char answerRight[300];
    char answerA[300];
    char answerB[300];
    char answerC[300];
    char answerD[300];
    char answerRead[300];
    char note[300];
    int32_t answerRightIndex;  // 1 = A … 4 = D
};

struct tagProvincePool {
    tagReadBase Records[130];  // 0-89 ordinary, 120-129 special (119 + city number)
    int32_t nPoolCount;
    bool bSpecialLoaded;
    bool bPoolLoaded;
};
