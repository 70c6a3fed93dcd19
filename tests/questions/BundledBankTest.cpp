// The database that ships with the game, read by the game's own reader: every
// province can be played through its ten cities without an ordinary question
// coming back, and each city opens with the special question about it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "QuestionFixtures.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/DataBaseRead.h"

namespace fs = std::filesystem;

TEST(BundledBank, EveryProvincePlaysTenCitiesWithoutARepeat) {
    qtest::TempDir dir;
    fs::copy_file(fs::path(LAOTIE_RES_DIR) / "database.db", dir.path() / "database.db");
    SetPrivateDataDir(dir.path().string());
    eng::setLogToStderr(false);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        ClearProvincePool(p);  // what the round does at a province's first city
        std::set<int> ordinary;
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            tagReadBase* records = nullptr;
            ASSERT_EQ(CDataBaseRead().ReadQuesTionNoRepeatNew(p, 100 * p + k, &records), 10);
            ASSERT_NE(records, nullptr);
            EXPECT_EQ(records[0].id, 11 - k);  // the question about this city
            for (int i = 0; i < 10; ++i) {
                EXPECT_GT(strlen(records[i].question), 0u);
                EXPECT_STREQ(records[i].answerRight, records[i].answerA);
                if (i > 0) {
                    EXPECT_TRUE(ordinary.insert(records[i].id).second) << records[i].id;
                }
            }
            delete[] records;
        }
        EXPECT_EQ(ordinary.size(), 90u);
        ClearProvincePool(p);
    }
    eng::setLogToStderr(true);
    SetPrivateDataDir(".");
}
