// Damaged question databases: at start the bundled database replaces one
// that cannot be used (a player's own sound one is kept), a copy cut short
// by a full disk never takes its place, and in a round a database that
// cannot be used after all is said in Chinese and leads back to the map,
// never showing a blank question, nothing spent or saved on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <sstream>

#include "RobustRun.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "app/QuestionDatabase.h"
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

// A resource folder like the generated one whose bundled database is `db`.
std::string ResWithDatabase(const std::string& db) {
    const std::string dir = makeTempDir("laotie-res");
    for (const auto& e : fs::directory_iterator(ResDir()))
        if (e.path().filename() != "database.db") fs::create_symlink(e.path(), dir / e.path().filename());
    fs::copy_file(db, dir + "/database.db");
    return dir;
}

// The lines the program wrote to stderr that are its own ("laotie: …").
std::vector<std::string> SaidLines(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("laotie: ", 0) == 0) out.push_back(l);
    return out;
}

// A new player's way into the first round, then a dump of it.
std::string ToRoundScript() {
    std::string s;
    for (const std::string& c : ToRound()) s += c + "\n";
    return s + "dump\n";
}

// The texts of the round the script's last dump shows.
std::vector<std::string> RoundTexts(const RunResult& r) {
    std::vector<std::string> texts;
    std::vector<std::string> dumps = r.dumps();
    if (dumps.empty()) return texts;
    Json d = parseJsonOrNull(dumps.back());
    if (d.text("scene") == "CPlayGame") VisibleTexts(d["root"], texts);
    return texts;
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
        // A database the start would replace reaches the round only when
        // the bundled one is no better.
        std::vector<std::string> args;
        std::string why;
        if (!IsQuestionDatabaseSound(db, &why)) args = {"--res", ResWithDatabase(db)};

        WalkResult r = RunWalk(dir, kToFailedRound, args);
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

TEST(DatabaseFault, DamagedDatabaseAtStartIsReplacedAndThePlayersOwnIsKept) {
    const std::string bundled = readFile(BundledDatabase());
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> make;
        bool replaced;
    } cases[] = {
        {"garbage bytes", [](const std::string& d) { writeFile(d + "/database.db", Garbage(20000, 5)); }, true},
        {"an empty file", [](const std::string& d) { writeFile(d + "/database.db", ""); }, true},
        {"cut short", [&](const std::string& d) { writeFile(d + "/database.db", bundled.substr(0, 64 * 1024)); },
         true},
        {"a table missing", [](const std::string& d) { ASSERT_TRUE(MakeDb(d, "DROP TABLE GetSpecialQuesTion_jl;")); },
         true},
        {"the player's own questions",
         [](const std::string& d) { ASSERT_TRUE(MakeDb(d, "UPDATE shenyang SET note = 'mine';")); }, false},
        {"the player's own extra table",
         [](const std::string& d) { ASSERT_TRUE(MakeDb(d, "CREATE TABLE mine (x); INSERT INTO mine VALUES (1);")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeTempDir("laotie-robust");
        c.make(dir);
        const std::string before = readFile(dir + "/database.db");
        RunOptions opts;
        opts.dataDir = dir;
        RunResult r = runLaotie(ToRoundScript(), opts);
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> said = SaidLines(r.err);
        if (c.replaced) {
            EXPECT_TRUE(readFile(dir + "/database.db") == bundled);
            ASSERT_EQ(said.size(), 1u) << r.err;
            EXPECT_NE(said[0].find("was damaged"), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(readFile(dir + "/database.db") == before);
            EXPECT_EQ(said.size(), 0u) << r.err;
        }
        std::vector<std::string> texts = RoundTexts(r);
        EXPECT_FALSE(texts.empty()) << "no round";
        EXPECT_FALSE(Contains(texts, kFailed));
        EXPECT_FALSE(fs::exists(dir + "/database.db.tmp"));
    }
}

// The disk is full at the first start (every file is cut at 64 KB): the cut
// copy is removed and said, the game runs without questions, and the next
// start with room copies the whole database and plays.
TEST(DatabaseFault, BundledCopyCutByAFullDiskIsRemovedAndMadeAgain) {
    const std::string dir = makeTempDir("laotie-robust");
    RunOptions full;
    full.dataDir = dir;
    full.fileSizeLimit = 64 * 1024;
    ASSERT_GT(fs::file_size(BundledDatabase()), uintmax_t(full.fileSizeLimit));
    RunResult first = runLaotie(ToRoundScript(), full);
    EXPECT_EQ(first.status, 0);
    const std::vector<std::string> said = SaidLines(first.err);
    ASSERT_EQ(said.size(), 1u) << first.err;
    EXPECT_NE(said[0].find("cannot install the question database"), std::string::npos) << said[0];
    EXPECT_FALSE(fs::exists(dir + "/database.db"));
    EXPECT_FALSE(fs::exists(dir + "/database.db.tmp"));
    EXPECT_TRUE(Contains(RoundTexts(first), kFailed));
    EXPECT_TRUE(fs::exists(dir + "/wvk.cxs")) << "small saves still fit";

    RunOptions roomy;
    roomy.dataDir = dir;
    // The character is chosen and the guide seen by now.
    RunResult second = runLaotie("wait 8\ntapframe btnStart.png\nwait 1\ntapframe SelGame_liaoning.png\nwait 2\n"
                                 "tapframe MapStart.png\nwait 8\ndump\n",
                                 roomy);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(SaidLines(second.err).size(), 0u) << second.err;
    EXPECT_TRUE(readFile(dir + "/database.db") == readFile(BundledDatabase()));
    std::vector<std::string> texts = RoundTexts(second);
    EXPECT_FALSE(texts.empty()) << "no round";
    EXPECT_FALSE(Contains(texts, kFailed));
}

// A data directory the game may not write to: without a database there the
// bundled one cannot be copied in (said in one line) and the rounds say so;
// with one there the rounds play. Nothing is written either way.
TEST(DatabaseFault, ReadOnlyDataDirectoryPlaysOnWithoutWriting) {
    for (bool withDatabase : {false, true}) {
        SCOPED_TRACE(withDatabase ? "a database there" : "no database there");
        const std::string dir = makeTempDir("laotie-robust");
        if (withDatabase) fs::copy_file(BundledDatabase(), dir + "/database.db");
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
        RunOptions opts;
        opts.dataDir = dir;
        opts.dropRoot = true;
        RunResult r = runLaotie(ToRoundScript(), opts);
        chmod(dir.c_str(), 0755);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> said = SaidLines(r.err);
        std::vector<std::string> texts = RoundTexts(r);
        EXPECT_FALSE(texts.empty()) << "no round";
        if (withDatabase) {
            EXPECT_EQ(said.size(), 0u) << r.err;
            EXPECT_FALSE(Contains(texts, kFailed));
        } else {
            ASSERT_EQ(said.size(), 1u) << r.err;
            EXPECT_NE(said[0].find("cannot install the question database"), std::string::npos) << said[0];
            EXPECT_TRUE(Contains(texts, kFailed));
        }
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
        EXPECT_EQ(files, withDatabase ? std::vector<std::string>{"database.db"} : std::vector<std::string>{});
    }
}
