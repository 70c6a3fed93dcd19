// The province pool fill against a bare sqlite3 loop doing the same work:
// the same two queries on the bundled database, each with its own open and
// close, every text of every row read. Run interleaved so load hits both.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/DataBaseRead.h"

namespace {

// Compares filling a province's question pool through CDataBaseRead with stepping plain SQL, for
// provinces 1 to 3. Both benchmarks first run this setup, whose static initialiser points the
// private data folder at the resources once per process.
void useBundledDatabase() {
    static bool done = [] {
        SetPrivateDataDir(LAOTIE_RES_DIR);
        eng::setLogToStderr(false);
        return true;
    }();
    (void)done;
}

void BM_PoolFill(benchmark::State& state) {
    useBundledDatabase();
    const int province = int(state.range(0));
    CDataBaseRead reader;
    for (auto _ : state) {
        // Emptied in every iteration so the next read can't be served from an already filled pool;
        // this call is part of the measured time.
        ClearProvincePool(province);
        tagReadBase* out = nullptr;
        if (reader.ReadQuesTionNoRepeatNew(province, 100 * province + 1, &out) != 10) {
            state.SkipWithError("pool not filled");
            break;
        }
        benchmark::DoNotOptimize(out);
        // The caller owns the returned array, so it is released before the next pass.
        delete[] out;
    }
}

// Steps one query, touching every column's text the way any reader must.
size_t bareQuery(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    size_t bytes = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int i = 0; i < n; ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    // The text is fetched first, so the byte count is that of its UTF-8 form. A
                    // NULL column adds 0; "abc" adds 3 + 97 = 100.
                    bytes += size_t(sqlite3_column_bytes(st, i)) + (t ? t[0] : 0);
                }
        }
        // Finalizing must come before closing, since sqlite3_close refuses while a statement is
        // open. After a failed prepare the statement is null, and this does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return bytes;
}

void BM_BarePrepareStep(benchmark::State& state) {
    useBundledDatabase();
    static const char* const kOrdinary[3] = {"shenyang", "jilin", "heilongjiang"};
    static const char* const kSpecial[3] = {"GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl", "GetSpecialQuesTion_hlj"};
    const int province = int(state.range(0));
    const std::string path = GetPrivateFilePath("database.db");
    char ordinary[320], special[128];
    // Province 2 selects from jilin: up to 90 rows with ids 1 to 100, in a new random order each
    // time.
    std::snprintf(ordinary, sizeof ordinary,
                  "select [id],[qkey],[question],[answerRight],[answerA],[answerB],[answerC],"
                  "[answerD],[answerRead],[note],[answerRightIndex]  from %s where id between %d "
                  "and %d ORDER BY RANDOM() limit %d",
                  kOrdinary[province - 1], 1, 100, 90);
    std::snprintf(special, sizeof special, "select * from %s  order by id ", kSpecial[province - 1]);
    for (auto _ : state) {
        size_t n = bareQuery(path, ordinary) + bareQuery(path, special);
        benchmark::DoNotOptimize(n);
    }
}

// These arguments are the 1-based provinces; a wider range would index past the three-entry table
// name arrays.
BENCHMARK(BM_PoolFill)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePrepareStep)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
