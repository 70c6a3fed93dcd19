#pragma once
// What a finished round hands to the city result.
#include <cstdint>

#include "questions/ReadBase.h"

struct tagResultOfCity {
    int32_t nGameTime;              // round seconds, fraction dropped; may be negative
    int32_t nRightNum;              // 0 … 5
    tagReadBase TagDictionary[5];   // the questions as shown, answerRightIndex on the shown order
};
