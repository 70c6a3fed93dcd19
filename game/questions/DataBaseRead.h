#pragma once
// Reading questions from the database and dealing them out so that no
// ordinary question comes back within one province play.
#include "questions/ReadBase.h"

class CDataBaseRead {
public:
    CDataBaseRead() {}
    ~CDataBaseRead() {}

    // The ten records of a round at `city` (101 … 310): record 0 the city's
    // special question, 1-9 its slice of the province pool. Fills the pool
    // first when it is not loaded. Returns 10 and stores a new[] array in
    // *out (the caller delete[]s it); when the pool cannot be filled (no
    // database, a failed query, too few rows) returns 0, stores nullptr and
    // leaves the pool unloaded.
    int ReadQuesTionNoRepeatNew(int province, int city, tagReadBase** out);
    // Reads the province's special table, highest id first, into out[0..9].
    // Returns the number of records written (10 when the table is sound),
    // 0 when the query fails.
    int GetSpecialQuesTion(int province, tagReadBase* out);
    // A copy of q with its four answers shuffled; answerRightIndex follows
    // answerA, which holds the right answer.
    tagReadBase RandQuesTion(tagReadBase q);
};

// Empties the pool of province 1-3 so the next round request draws anew
// (what the round does at a province's first city).
void ClearProvincePool(int province);

// Copies a database text into a 300-byte field: at most 299 bytes, never
// ending on the first byte of a two-byte character; NULL gives "".
void CopyQuesTionText(char* field, const char* text);

// The table of province 1-3's ordinary questions, or of its special ones;
// nullptr for any other province.
const char* QuesTionTableName(int province, bool special);
