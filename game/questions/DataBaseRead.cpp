/*
 * Fills a pool of question records for each province from SQLite and deals ten of them to each
 * city's round. ReadQuery covers the whole life of a query: it opens the connection, lets TakeRow
 * copy rows into the caller's array, puts them last-first and closes again.
 * ReadQuesTionNoRepeatNew draws a province's ordinary and special questions together, then serves
 * further cities from memory until ClearProvincePool drops the loaded flags. The pools live in
 * g_GlobalGameUnits, so they outlast the CDataBaseRead object that filled them.
 */
#include "questions/DataBaseRead.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>

#include <algorithm>
#include <string>

#include <sqlite3.h>

#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/SqliteHelper.h"
#include "state/GlobalGameUnits.h"

namespace {

const char* const kPackage = "com.qunse";
const char* const kOrdinaryTables[3] = {"shenyang", "jilin", "heilongjiang"};
const char* const kSpecialTables[3] = {"GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl",
                                       "GetSpecialQuesTion_hlj"};
const int kColumns = 11;
const int kOrdinaryCount = 90;
const int kSpecialCount = 10;

const char* OrNull(const char* s) { return s ? s : "(null)"; }

// Clamps instead of wrapping: with a 64-bit long, "3000000000" gives 2147483647. Where long has 32
// bits, strtol already saturates by itself. A NULL column reads as 0.
int32_t ReadInt(const char* text) {
    if (!text) return 0;
    long v = strtol(text, nullptr, 10);  // not a number: 0
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Columns are taken by position, not by name: 0 is the id, 1-9 the texts in the order of `fields`,
// 10 the answer index. The special query is a select *, so its table must declare its columns in
// this same order.
void CopyRow(tagReadBase& rec, const char* const* row) {
    rec.id = ReadInt(row[0]);
    char* fields[9] = {rec.qkey,    rec.question, rec.answerRight, rec.answerA,   rec.answerB,
                       rec.answerC, rec.answerD,  rec.answerRead,  rec.note};
    for (int i = 0; i < 9; ++i) CopyQuesTionText(fields[i], row[1 + i]);
    rec.answerRightIndex = ReadInt(row[10]);
}

// Rows land in `out` as they come, the last `max` kept in a ring, and are
// put last-first when the query is done: no row is copied twice.
struct tagRowSink {
    tagReadBase* out;
    int max;
    int seen;
    std::string names[4];  // the log's first column names
};

void TakeRow(void* context, int columns, const char* const* names, const char* const* texts) {
    auto* sink = static_cast<tagRowSink*>(context);
    // The names belong to the statement, which is finalized before ReadQuery logs them, so the
    // first row copies them into strings.
    if (sink->seen == 0)
        for (int i = 0; i < 4 && i < columns; ++i) sink->names[i] = OrNull(names[i]);
    // With max 10 the eleventh row (seen = 10) goes to slot 0 again and replaces the oldest one. A
    // row with too few columns is counted but not copied, since CopyRow reads up to index 10.
    if (columns >= kColumns && sink->max > 0) CopyRow(sink->out[sink->seen % sink->max], texts);
    ++sink->seen;
}

// One query into at most `maxRecords` records, the last row first. Returns the
// number of records written, or -1 when the query failed (`out` may then hold
// parts of rows).
int ReadQuery(const char* sql, tagReadBase* out, int maxRecords, bool logColumns) {
    // A failed open needs no branch here: the handle stays null and SqliteStepTable then fails
    // with its own error text.
    SqliteOpen(kPackage);
    char* error = nullptr;
    int rows = 0;
    int columns = 0;
    tagRowSink sink{out, maxRecords, 0, {}};
    bool ok = SqliteStepTable(sql, TakeRow, &sink, &rows, &columns, &error);
    if (!ok) eng::log("db get table error:%s", OrNull(error));
    if (logColumns) {
        bool named = ok && rows > 0 && columns >= 4;
        eng::log("db:%s %s %s %s %s %d %d", named ? sink.names[0].c_str() : "(null)",
                 named ? sink.names[1].c_str() : "(null)", named ? sink.names[2].c_str() : "(null)",
                 named ? sink.names[3].c_str() : "(null)", OrNull(error), rows, columns);
    }
    int written = -1;
    if (ok) {
        // An empty result ends here too, because columns stays 0 without rows; it therefore gives
        // -1, not 0.
        if (columns < kColumns) {
            eng::log("db: %d columns, expected %d", columns, kColumns);
        } else {
            written = rows < maxRecords ? rows : maxRecords;
            // The ring holds the last `written` rows with the oldest at rows % max.
            if (rows > maxRecords) std::rotate(out, out + rows % maxRecords, out + maxRecords);
            // With maxRecords 3 and rows 0-4 the ring holds 3, 4, 2; rotating by 5 % 3 = 2 gives
            // 2, 3, 4, and the reversal 4, 3, 2.
            std::reverse(out, out + written);
        }
    }
    // The text comes from SQLite's allocator, so it goes back through sqlite3_free, and only after
    // the logging above has used it.
    if (error) sqlite3_free(error);
    SqliteClose();
    return written;
}

tagProvincePool* PoolOf(int province) {
    if (province < 1 || province > 3) return nullptr;
    return &g_GlobalGameUnits.m_Pools[province - 1];
}

}  // namespace

void CopyQuesTionText(char* field, const char* text) {
    size_t n = 0;
    if (text) {
        // Walk whole characters the way the round's line breaking does: a byte
        // with the high bit set starts a two-byte character.
        while (text[n]) {
            size_t w = (static_cast<unsigned char>(text[n]) & 0x80) ? 2 : 1;
            if (w == 2 && text[n + 1] == '\0') break;  // lead byte without its trail
            // 299 leaves room for the terminator. At n = 298 a one-byte character still fits,
            // while a two-byte one would end at 300 and is dropped whole.
            if (n + w > 299) break;
            n += w;
        }
        memcpy(field, text, n);
    }
    // n is at most 299, so at least one zero is written. Clearing the whole rest also removes what
    // an earlier record left in the field.
    memset(field + n, 0, 300 - n);
}

int CDataBaseRead::GetSpecialQuesTion(int province, tagReadBase* out) {
    if (province < 1 || province > 3 || !out) return 0;
    char sql[256];
    snprintf(sql, sizeof sql, "select * from %s  order by id ", kSpecialTables[province - 1]);
    // The query sorts upwards and ReadQuery reverses, which puts the highest id first; of a longer
    // table the ten highest ids remain.
    int n = ReadQuery(sql, out, kSpecialCount, false);
    return n < 0 ? 0 : n;
}

int CDataBaseRead::ReadQuesTionNoRepeatNew(int province, int city, tagReadBase** out) {
    if (out) *out = nullptr;
    tagProvincePool* pool = PoolOf(province);
    // City 203 of province 2 gives k = 3; a city that belongs to another province falls outside
    // 1-10 and is refused.
    int k = city - 100 * province;
    if (!pool || !out || k < 1 || k > 10) {
        eng::log("no questions for province %d city %d", province, city);
        return 0;
    }
    if (!pool->bPoolLoaded || !pool->bSpecialLoaded) {
        // Both flags drop before a record is overwritten, so an early return below leaves a
        // half-filled pool marked as not loaded and the next call draws again.
        pool->bPoolLoaded = false;
        pool->bSpecialLoaded = false;
        pool->nPoolCount = 0;
        char sql[256];
        snprintf(sql, sizeof sql,
                 "select [id],[qkey],[question],[answerRight],[answerA],[answerB],[answerC],"
                 "[answerD],[answerRead],[note],[answerRightIndex]  from %s where id between %d "
                 "and %d ORDER BY RANDOM() limit %d",
                 kOrdinaryTables[province - 1], 1, 100, kOrdinaryCount);
        int ordinary = ReadQuery(sql, pool->Records, kOrdinaryCount, true);
        // Ten cities take nine questions each, so all 90 are needed; with fewer, the last slices
        // would hold leftovers of an earlier draw.
        if (ordinary < kOrdinaryCount) {
            eng::log("question pool %d: %d ordinary questions, %d needed", province,
                     ordinary < 0 ? 0 : ordinary, kOrdinaryCount);
            return 0;
        }
        int special = GetSpecialQuesTion(province, pool->Records + 120);
        if (special < kSpecialCount) {
            eng::log("question pool %d: %d special questions, %d needed", province, special,
                     kSpecialCount);
            return 0;
        }
        pool->nPoolCount = kOrdinaryCount;
        pool->bPoolLoaded = true;
        pool->bSpecialLoaded = true;
    }
    tagReadBase* records = new tagReadBase[10];
    records[0] = pool->Records[119 + k];
    // City 1 takes records 0-8, city 2 takes 9-17 and city 10 takes 81-89. The slices never
    // overlap, which is what keeps an ordinary question from coming back.
    for (int i = 0; i < 9; ++i) records[1 + i] = pool->Records[9 * (k - 1) + i];
    *out = records;
    return 10;
}

// Draws without putting back: `slots` points at the answers still left, and each pick is closed up
// by shifting the rest down. Picks 2, 0, 0 give the order C, A, B, D and answerRightIndex 2. The
// sources lie in q and the targets in r, so no answer is overwritten before it is read.
tagReadBase CDataBaseRead::RandQuesTion(tagReadBase q) {
    tagReadBase r = q;
    const char* slots[4] = {q.answerA, q.answerB, q.answerC, q.answerD};
    char* result[4] = {r.answerA, r.answerB, r.answerC, r.answerD};
    int left = 4;
    for (int i = 0; i < 3; ++i) {
        // The seed is the host's seconds plus the step, so one second replays.
        srand48(static_cast<long>(GetHostTime()) + i);
        int s = static_cast<int>(lrand48() % (4 - i));
        memcpy(result[i], slots[s], 300);
        // Compares addresses, not texts, so another answer with the same wording cannot be taken
        // for answerA.
        if (slots[s] == q.answerA) r.answerRightIndex = i + 1;
        for (int j = s; j < left - 1; ++j) slots[j] = slots[j + 1];
        --left;
    }
    memcpy(result[3], slots[0], 300);
    if (slots[0] == q.answerA) r.answerRightIndex = 4;
    return r;
}

const char* QuesTionTableName(int province, bool special) {
    if (province < 1 || province > 3) return nullptr;
    return (special ? kSpecialTables : kOrdinaryTables)[province - 1];
}

// The records themselves stay; dropping the flags is enough to make ReadQuesTionNoRepeatNew fill
// the pool again.
void ClearProvincePool(int province) {
    tagProvincePool* pool = PoolOf(province);
    if (!pool) return;
    pool->bPoolLoaded = false;
    pool->bSpecialLoaded = false;
    pool->nPoolCount = 0;
}
