/*
 * Runs the game's question reader on a small SQLite bank built for the test and checks the records
 * it hands out and the shared province pools. The reader finds database.db through the private
 * data directory, so the fixture points that at a temporary one and also supplies the clock and
 * collects the log. The pools are global: a request fills an empty pool from the database and
 * deals later cities from memory, so a fresh draw needs ClearProvincePool first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "QuestionFixtures.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/DataBaseRead.h"
#include "state/GlobalGameUnits.h"

namespace fs = std::filesystem;
using namespace qtest;
using ::testing::HasSubstr;

namespace {

class QuestionBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrivateDataDir(dir_.path().string());
        // Reads now_ at the time of the call, so a test moves the clock by assigning now_ between
        // two calls.
        SetHostTimeSource([this] { return now_; });
        for (int p = 1; p <= 3; ++p) ClearProvincePool(p);
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& line) { log_ += line + "\n"; });
    }
    // The log sink and the time source capture this, so they must be gone before the fixture is
    // destroyed. The pools outlive the test and are emptied again.
    void TearDown() override {
        eng::setLogSink({});
        eng::setLogToStderr(true);
        SetHostTimeSource({});
        SetPrivateDataDir(".");
        for (int p = 1; p <= 3; ++p) ClearProvincePool(p);
    }

    fs::path DbPath() const { return dir_.path() / "database.db"; }
    // The damage runs after the good bank's COMMIT and so alters finished tables. An old file must
    // go first, since CREATE TABLE fails on a table that is already there. A failed ASSERT here
    // returns from MakeDb alone; the calling test goes on.
    void MakeDb(const std::string& damage = "") {
        std::error_code ec;
        fs::remove(DbPath(), ec);
        ASSERT_TRUE(RunSqliteShell(DbPath(), GoodBankSql() + damage));
    }
    // Provinces count from 1 and pools from 0: province 3 has m_Pools[2].
    static tagProvincePool& Pool(int province) { return g_GlobalGameUnits.m_Pools[province - 1]; }

    TempDir dir_;
    time_t now_ = 1766448000;
    std::string log_;
    CDataBaseRead reader_;
    tagReadBase sentinel_{};
};

std::string Field(const char* f) { return std::string(f); }

TEST_F(QuestionBankTest, SpecialRecordsComeHighestIdFirstAndTextsStayVerbatim) {
    // The percent signs would be changed if the text ever went through a printf-style format.
    const std::string percent = Gbk("百分之100%的%s说法%d");
    MakeDb("UPDATE GetSpecialQuesTion_sy SET note = " + SqlText(percent) + " WHERE id = 3;");
    tagReadBase recs[10];
    ASSERT_EQ(reader_.GetSpecialQuesTion(1, recs), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(recs[i].id, 10 - i);
        EXPECT_EQ(Field(recs[i].qkey), Gbk("特3-" + std::to_string(10 - i)));
        EXPECT_EQ(recs[i].answerRightIndex, 1);
    }
    EXPECT_EQ(Field(recs[7].note), percent);
    EXPECT_EQ(Utf8(recs[0].answerA), "特对10");
}

TEST_F(QuestionBankTest, TenCitiesDealDisjointSlicesOfOnePool) {
    MakeDb();
    // Province 2 is left out, so its pool can show at the end that loading the others does not
    // load it.
    for (int province : {1, 3}) {
        std::set<int> ordinary;
        for (int k = 1; k <= 10; ++k) {
            tagReadBase* out = nullptr;
            ASSERT_EQ(reader_.ReadQuesTionNoRepeatNew(province, 100 * province + k, &out), 10);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out[0].id, 11 - k) << "city " << k << " gets its own special question";
            // GoodBankSql numbers its tables from 0 with the special ones at 3 to 5, hence
            // province + 2: city 2 of province 3 gets 特5-9.
            EXPECT_EQ(Field(out[0].qkey), Gbk("特" + std::to_string(province + 2) + "-" + std::to_string(11 - k)));
            for (int i = 1; i < 10; ++i) {
                // City k takes nine pool slots from 9 * (k - 1): city 1 has slots 0 to 8, city 10
                // slots 81 to 89. memcmp covers the whole record, bytes after the terminators
                // included, so the deal must be an exact copy.
                EXPECT_EQ(memcmp(&out[i], &Pool(province).Records[9 * (k - 1) + i - 1], sizeof(tagReadBase)), 0);
                EXPECT_EQ(Field(out[i].qkey), Gbk("词" + std::to_string(province - 1) + "-" + std::to_string(out[i].id)));
                ordinary.insert(out[i].id);
            }
            // The array comes from new[] and belongs to the caller.
            delete[] out;
        }
        EXPECT_EQ(ordinary.size(), 90u) << "every pool question used once across the ten cities";
        EXPECT_GE(*ordinary.begin(), 1);
        EXPECT_LE(*ordinary.rbegin(), 100);
        EXPECT_EQ(Pool(province).nPoolCount, 90);
    }
    EXPECT_FALSE(Pool(2).bPoolLoaded);
    EXPECT_THAT(log_, HasSubstr("Open database"));
    EXPECT_THAT(log_, HasSubstr("db:id qkey question answerRight (null) 90 11"));
}

TEST_F(QuestionBankTest, PoolIsDrawnAtTheFirstCityOnly) {
    MakeDb();
    tagReadBase* out = nullptr;
    ASSERT_EQ(reader_.ReadQuesTionNoRepeatNew(1, 101, &out), 10);
    delete[] out;

    // Later cities deal from memory: the database is no longer needed.
    fs::remove(DbPath());
    ASSERT_EQ(reader_.ReadQuesTionNoRepeatNew(1, 102, &out), 10);
    EXPECT_EQ(memcmp(&out[1], &Pool(1).Records[9], sizeof(tagReadBase)), 0);
    delete[] out;

    // A new province play empties the pool; with the file gone the request
    // fails cleanly and nothing is created in its place.
    log_.clear();
    ClearProvincePool(1);
    out = &sentinel_;  // must be overwritten with nullptr
    EXPECT_EQ(reader_.ReadQuesTionNoRepeatNew(1, 101, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(Pool(1).bPoolLoaded);
    EXPECT_FALSE(Pool(1).bSpecialLoaded);
    EXPECT_FALSE(fs::exists(DbPath()));
    EXPECT_THAT(log_, HasSubstr("Cannot open db: unable to open database file"));
    EXPECT_THAT(log_, HasSubstr("db get table error:"));
}

TEST_F(QuestionBankTest, ShuffleFollowsAnswerAAndRepeatsWithinASecond) {
    tagReadBase q{};
    q.id = 7;
    strcpy(q.qkey, "key");
    strcpy(q.question, "100% sure?");
    strcpy(q.answerRight, "A");
    strcpy(q.answerA, "A");
    strcpy(q.answerB, "B");
    strcpy(q.answerC, "C");
    strcpy(q.answerD, "D");
    strcpy(q.note, "note");
    q.answerRightIndex = 3;  // stale: the right answer is answerA
    std::set<std::string> orders;
    for (time_t t : {time_t(0), time_t(1), time_t(2), time_t(59), time_t(1000000007), time_t(1766448000),
                     time_t(1766448001), time_t(2147483647)}) {
        SCOPED_TRACE(t);
        now_ = t;
        tagReadBase a = reader_.RandQuesTion(q);
        tagReadBase b = reader_.RandQuesTion(q);
        EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "same second, same order";
        std::string order = Field(a.answerA) + a.answerB + a.answerC + a.answerD;
        // Sorted letters equal to ABCD prove a permutation: no answer lost and none doubled.
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "ABCD");
        ASSERT_GE(a.answerRightIndex, 1);
        ASSERT_LE(a.answerRightIndex, 4);
        // The index counts from 1: for the order CABD it must be 2, whatever stale value the input
        // had.
        EXPECT_EQ(order[a.answerRightIndex - 1], 'A');
        EXPECT_EQ(a.id, 7);
        EXPECT_EQ(Field(a.question), "100% sure?");
        EXPECT_EQ(Field(a.answerRight), "A");
        EXPECT_EQ(Field(a.note), "note");
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 2u) << "the clock changes the order";
}

TEST_F(QuestionBankTest, BadDatabasesFailTheRequestAndLeaveThePoolEmpty) {
    // The row counts are one short of what is needed, 89 for 90 and 9 for 10. Moving ids 51 to 100
    // up to 151 to 200 keeps 100 rows in the table but leaves 50 in range, so counting rows
    // without looking at their ids would miss it.
    struct Case {
        const char* name;
        const char* damage;  // nullptr: no database at all; "garbage": not a database
    } cases[] = {
        {"no database", nullptr},
        {"not a database", "garbage"},
        {"ordinary table missing", "DROP TABLE shenyang;"},
        {"special table missing", "DROP TABLE GetSpecialQuesTion_sy;"},
        {"89 ordinary rows", "DELETE FROM shenyang WHERE id > 89;"},
        {"ids outside 1 to 100", "UPDATE shenyang SET id = id + 100 WHERE id > 50;"},
        {"9 special rows", "DELETE FROM GetSpecialQuesTion_sy WHERE id = 4;"},
        {"special table of two columns",
         "DROP TABLE GetSpecialQuesTion_sy; CREATE TABLE GetSpecialQuesTion_sy (id INTEGER, qkey TEXT);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
         " INSERT INTO GetSpecialQuesTion_sy SELECT i, 'k' FROM n;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(DbPath(), ec);
        if (c.damage && std::string(c.damage) == "garbage") {
            std::ofstream(DbPath()) << "this is no database, just words\n";
        } else if (c.damage) {
            MakeDb(c.damage);
        }
        ClearProvincePool(1);
        tagReadBase* out = &sentinel_;  // must be overwritten with nullptr
        EXPECT_EQ(reader_.ReadQuesTionNoRepeatNew(1, 101, &out), 0);
        EXPECT_EQ(out, nullptr);
        // Both flags must be down even where just one table is bad: a readable ordinary table may
        // not leave a half-filled pool for the next request.
        EXPECT_FALSE(Pool(1).bPoolLoaded);
        EXPECT_FALSE(Pool(1).bSpecialLoaded);
        EXPECT_EQ(Pool(1).nPoolCount, 0);
        // A failed open must not create a missing file, nor may a bad file be deleted.
        EXPECT_EQ(fs::exists(DbPath()), c.damage != nullptr);
    }
}

TEST_F(QuestionBankTest, DamagedRowsAreReadSafely) {
    const std::string zhong = Gbk("中");
    // Two bytes in GBK, so wide150 has 300. A question keeps at most 299 bytes, and a cut there
    // would split the last character, so 149 characters or 298 bytes remain. With the letter a in
    // front, 1 + 298 fills the 299 exactly.
    std::string wide150;
    for (int i = 0; i < 150; ++i) wide150 += zhong;
    const std::string t = "UPDATE GetSpecialQuesTion_jl SET ";
    MakeDb(t + "qkey = NULL, note = NULL, answerRightIndex = NULL WHERE id = 1;" +
           t + "question = " + SqlText(std::string(300, 'a')) + " WHERE id = 2;" +
           t + "question = " + SqlText("a" + wide150) + " WHERE id = 3;" +
           t + "question = " + SqlText(wide150) + " WHERE id = 4;" +
           t + "question = CAST(X'D6D0D6' AS TEXT) WHERE id = 5;" +
           t + "note = " + SqlText(std::string(1000, '%')) + " WHERE id = 7;" +
           t + "id = 'abc' WHERE id = 6;");
    tagReadBase recs[10];
    ASSERT_EQ(reader_.GetSpecialQuesTion(2, recs), 10);
    // Looks a record up by qkey, because the text id of row 6 can move it from its usual place in
    // the id order. Row 1 has lost its qkey and is found by the empty string.
    auto byKey = [&](int n) -> const tagReadBase& {
        std::string key = n == 1 ? std::string() : Gbk("特4-" + std::to_string(n));
        for (const tagReadBase& r : recs)
            if (Field(r.qkey) == key) return r;
        ADD_FAILURE() << "no record " << n;
        return recs[0];
    };
    EXPECT_EQ(Field(byKey(1).note), "");
    EXPECT_EQ(byKey(1).answerRightIndex, 0);
    EXPECT_EQ(byKey(1).id, 1);
    EXPECT_EQ(Field(byKey(2).question), std::string(299, 'a'));
    EXPECT_EQ(Field(byKey(3).question), "a" + wide150.substr(0, 298));
    EXPECT_EQ(Field(byKey(4).question), wide150.substr(0, 298)) << "never half a character";
    // The stray third byte is dropped and the whole character before it stays.
    EXPECT_EQ(Field(byKey(5).question), zhong);
    EXPECT_EQ(Field(byKey(7).note), std::string(299, '%'));
    EXPECT_EQ(byKey(6).id, 0) << "a non-numeric id reads as 0";

    // Damaged texts are still questions: the pool fills.
    tagReadBase* out = nullptr;
    EXPECT_EQ(reader_.ReadQuesTionNoRepeatNew(2, 201, &out), 10);
    delete[] out;
}

// sqlite's own generator drives ORDER BY RANDOM(); seeded, a fill is replayable.
// The table holds what the reader dealt before its query loop was rewritten:
// the ids of the ninety pool slots and an FNV-1a hash of every pool byte.
TEST_F(QuestionBankTest, SeededPoolFillsMatchTheRecordedDeals) {
    MakeDb();
    // Within one seed the three provinces share the id list, as their tables have the same size,
    // yet the hashes differ because the texts carry the table number.
    struct Case {
        int seed;
        int province;
        const char* ids;  // pool slots 0-89, then special slots 120-129
        uint64_t hash;
    };
    const Case cases[] = {
        {1, 1, "58 37 43 50 3 59 71 31 28 62 95 83 41 54 14 86 73 23 9 96 90 49 44 75 51 2 89 81 92 36 98 33 19 29 72 60 39 64 8 84 82 34 42 5 94 87 45 11 21 70 7 16 10 22 53 1 15 57 17 85 40 24 27 12 38 63 74 61 56 68 91 6 80 99 52 100 65 97 77 32 48 13 30 47 79 88 35 69 20 18 10 9 8 7 6 5 4 3 2 1 ", 961598386389528305ull},
        {1, 2, "58 37 43 50 3 59 71 31 28 62 95 83 41 54 14 86 73 23 9 96 90 49 44 75 51 2 89 81 92 36 98 33 19 29 72 60 39 64 8 84 82 34 42 5 94 87 45 11 21 70 7 16 10 22 53 1 15 57 17 85 40 24 27 12 38 63 74 61 56 68 91 6 80 99 52 100 65 97 77 32 48 13 30 47 79 88 35 69 20 18 10 9 8 7 6 5 4 3 2 1 ", 6365828317498758301ull},
        {1, 3, "58 37 43 50 3 59 71 31 28 62 95 83 41 54 14 86 73 23 9 96 90 49 44 75 51 2 89 81 92 36 98 33 19 29 72 60 39 64 8 84 82 34 42 5 94 87 45 11 21 70 7 16 10 22 53 1 15 57 17 85 40 24 27 12 38 63 74 61 56 68 91 6 80 99 52 100 65 97 77 32 48 13 30 47 79 88 35 69 20 18 10 9 8 7 6 5 4 3 2 1 ", 202286319253518025ull},
        {20261224, 1, "98 27 62 18 76 32 46 49 56 69 6 75 48 15 82 42 41 26 86 89 58 65 35 91 64 60 24 11 34 74 16 51 71 55 33 20 66 40 54 92 100 44 93 30 78 13 80 10 14 70 19 22 63 38 4 57 39 9 50 3 8 90 95 87 88 77 31 21 81 85 94 37 23 84 83 96 1 47 52 67 29 72 12 7 25 45 36 99 17 28 10 9 8 7 6 5 4 3 2 1 ", 7874298979307994232ull},
        {20261224, 2, "98 27 62 18 76 32 46 49 56 69 6 75 48 15 82 42 41 26 86 89 58 65 35 91 64 60 24 11 34 74 16 51 71 55 33 20 66 40 54 92 100 44 93 30 78 13 80 10 14 70 19 22 63 38 4 57 39 9 50 3 8 90 95 87 88 77 31 21 81 85 94 37 23 84 83 96 1 47 52 67 29 72 12 7 25 45 36 99 17 28 10 9 8 7 6 5 4 3 2 1 ", 8277544792591535256ull},
        {20261224, 3, "98 27 62 18 76 32 46 49 56 69 6 75 48 15 82 42 41 26 86 89 58 65 35 91 64 60 24 11 34 74 16 51 71 55 33 20 66 40 54 92 100 44 93 30 78 13 80 10 14 70 19 22 63 38 4 57 39 9 50 3 8 90 95 87 88 77 31 21 81 85 94 37 23 84 83 96 1 47 52 67 29 72 12 7 25 45 36 99 17 28 10 9 8 7 6 5 4 3 2 1 ", 576562646518329172ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " province " + std::to_string(c.province));
        ClearProvincePool(c.province);
        // Seed right before the fill, for drawing random numbers moves the generator on. The pool
        // must be empty too, or the request would deal from memory and draw nothing.
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, c.seed, nullptr);
        tagReadBase* out = nullptr;
        ASSERT_EQ(reader_.ReadQuesTionNoRepeatNew(c.province, 100 * c.province + 1, &out), 10);
        delete[] out;
        const tagProvincePool& pool = Pool(c.province);
        std::string ids;
        // The hash runs on from slot to slot, so it depends on order as well as content. Its start
        // value and multiplier are part of the recorded results: changing either means recording
        // the table again.
        uint64_t h = 1469598103934665603ull;
        auto slot = [&](int i) {
            ids += std::to_string(pool.Records[i].id) + " ";
            const auto* b = reinterpret_cast<const unsigned char*>(&pool.Records[i]);
            // Covers the raw struct, unused tail bytes included, so a new layout of tagReadBase
            // changes the hashes even if the texts stay the same.
            for (size_t j = 0; j < sizeof(tagReadBase); ++j) h = (h ^ b[j]) * 1099511628211ull;
        };
        for (int i = 0; i < 90; ++i) slot(i);
        // The ten special records start at slot 120; the slots between 89 and 120 are not checked.
        for (int i = 120; i < 130; ++i) slot(i);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(h, c.hash);
    }
    // Seed 0 with no database returns SQLite to seeding itself from the system, so later draws in
    // this process are random again.
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 0, nullptr);
}

}  // namespace
