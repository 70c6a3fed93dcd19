// Damaged question databases in a real round: the round says in Chinese that
// its questions could not be read and leads back to the map, never showing
// a blank question, and nothing is spent or saved on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RobustRun.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "state/GameRecord.h"

using namespace laotie_test;
using namespace robust_test;
namespace fs = std::filesystem;

namespace {

const char* const kFailed = "题目读取失败";

// The bundled database changed by SQL through Debian's sqlite3 shell.
bool MakeDb(const std::string& dir, const std::string& sql) {
    const std::string db = dir + "/database.db";
    fs::copy_file(BundledDatabase(), db, fs::copy_options::overwrite_existing);
    writeFile(dir + "/damage.sql", sql);
    return std::system(("sqlite3 '" + db + "' < '" + dir + "/damage.sql'").c_str()) == 0;
}

// A player who has chosen the boy and seen the guide, so the walk below
// saves nothing unless the round does.
std::string PlayedDataDir() {
    const std::string dir = makeTempDir("laotie-robust");
    eng::setLogToStderr(false);
    SetPrivateDataDir(dir);
    CGameRecord rec;
    rec.LoadRecord();
    rec.m_GameRecord.nSex = 2;
    rec.m_GameRecord.bGuide = 0;
    rec.m_GameRecord.nGold = 40;
    rec.SaveRecord();
    return dir;
}

const std::vector<std::string> kToFailedRound = {
    "wait 8", "tapframe btnStart.png", "wait 1", "tapframe SelGame_liaoning.png", "wait 2",
    "tapframe MapStart.png", "wait 8", "dump", "tapframe PlayGame_Tool1.png", "tapframe PlayGame_Tool2.png",
    "tapframe PlayGame_Tool3.png", "tapframe PlayGame_Tool4.png", "wait 30", "dump",
    "taptext 返回地图", "wait 1", "dump"};

}  // namespace

TEST(DatabaseFault, RoundSaysItCannotReadAndLeadsBackToTheMap) {
    std::string zeroRows;
    for (const char* t : {"shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl",
                          "GetSpecialQuesTion_hlj"})
        zeroRows += std::string("DELETE FROM ") + t + ";";
    struct Case {
        const char* name;
        const char* kind;  // "sql", "garbage" or "empty"
        std::string sql;
    } cases[] = {
        {"garbage bytes", "garbage", ""},
        {"an empty file", "empty", ""},
        {"ordinary table missing", "sql", "DROP TABLE shenyang;"},
        {"special table missing", "sql", "DROP TABLE GetSpecialQuesTion_sy;"},
        {"too few rows", "sql", "DELETE FROM shenyang WHERE id > 50;"},
        {"NULL questions", "sql", "UPDATE shenyang SET question = NULL;"},
        {"NULL answers", "sql", "UPDATE GetSpecialQuesTion_sy SET answerC = NULL;"},
        {"empty answers", "sql", "UPDATE shenyang SET answerB = '';"},
        {"zero rows everywhere", "sql", zeroRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = PlayedDataDir();
        const std::string db = dir + "/database.db";
        if (std::string(c.kind) == "garbage")
            writeFile(db, Garbage(20000, 11));
        else if (std::string(c.kind) == "empty")
            writeFile(db, "");
        else
            ASSERT_TRUE(MakeDb(dir, c.sql));
        const std::string before = readFile(dir + "/wvk.cxs");

        WalkResult r = RunWalk(dir, kToFailedRound);
        ASSERT_EQ(r.unanswered, "");
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.scenes.size(), 3u);
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(r.scenes[d], "CPlayGame");
            std::vector<std::string> texts;
            VisibleTexts(r.dumps[d]["root"], texts);
            EXPECT_TRUE(Contains(texts, kFailed)) << "dump " << d;
            EXPECT_TRUE(Contains(texts, "返回地图"));
        }
        EXPECT_EQ(r.scenes[2], "CMapOfCity");
        EXPECT_TRUE(readFile(dir + "/wvk.cxs") == before) << "nothing spent, nothing saved";
    }
}

// Texts longer than a field are cut to it: still a question to answer.
TEST(DatabaseFault, OverLongTextsAreCutAndPlayed) {
    const std::string dir = PlayedDataDir();
    ASSERT_TRUE(MakeDb(dir, "UPDATE shenyang SET question = printf('%.5000c', 'x'), answerA = printf('%.2000c', 'y'),"
                            " note = printf('%.3000c', 'z');"
                            "UPDATE GetSpecialQuesTion_sy SET question = printf('%.5000c', 'x');"));
    WalkResult r = RunWalk(dir, {"wait 8", "tapframe btnStart.png", "wait 1", "tapframe SelGame_liaoning.png",
                                 "wait 2", "tapframe MapStart.png", "wait 8", "dump", "wait 200", "dump",
                                 "tapframe cankaodaan1.png", "wait 0.5", "dump"});
    ASSERT_EQ(r.unanswered, "");
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.scenes.size(), 3u);
    EXPECT_EQ(r.scenes[0], "CPlayGame");
    std::vector<std::string> texts;
    VisibleTexts(r.dumps[0]["root"], texts);
    EXPECT_FALSE(Contains(texts, kFailed));
    std::string question;
    for (const std::string& t : texts)
        if (t.find('x') != std::string::npos) question += t;
    EXPECT_GT(question.size(), 0u);
    EXPECT_LE(question.size(), 299u);
    EXPECT_EQ(r.scenes[1], "CResultOfCity");
}
