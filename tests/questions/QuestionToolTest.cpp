/*
 * Runs the question tool as a child process and judges it by exit code and output: build turns six
 * text sources into a database and reports errors on stderr, check lists a database's faults on
 * stdout. Tests start from sources that meet the requirements, then either read the built bank
 * with the game's own reader or damage it through the sqlite3 shell and look for the matching
 * finding. Paths come from the fixture's own temporary directory, so a test begins with neither
 * sources nor database.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "QuestionFixtures.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/DataBaseRead.h"

namespace fs = std::filesystem;
using namespace qtest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Shares its index with kSourceFiles, so both must keep the same order, the three ordinary tables
// first.
const char* const kTables[6] = {"shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy",
                                "GetSpecialQuesTion_jl", "GetSpecialQuesTion_hlj"};
// The source file of each table, as the builder names them.
const char* const kSourceFiles[6] = {"shenyang", "jilin", "heilongjiang", "cities_sy", "cities_jl", "cities_hlj"};

std::string Tool(const std::string& args) { return std::string(LAOTIE_QUESTIONS_TOOL) + " " + args; }
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Sources that meet every requirement: 100 ordinary and 10 special blocks.
void WriteGoodSources(const fs::path& dir) {
    fs::create_directories(dir);
    for (int t = 0; t < 6; ++t) {
        std::ofstream f(dir / (std::string(kSourceFiles[t]) + ".txt"));
        f << "# " << kTables[t] << "\n\n";
        int rows = t < 3 ? 100 : 10;
        for (int n = 1; n <= rows; ++n) {
            // Table and row number make the qkey unique across the whole bank, which matters
            // because the checker reports a qkey used by two tables.
            std::string k = "埋汰" + std::to_string(t) + "-" + std::to_string(n);
            // The row number at the end of the answers differs between rows, while the four
            // answers within a block differ by their words. A blank line ends the block.
            f << "id: " << n << "\nqkey: " << k << "\nquestion: 东北人说屋里“" << k
              << "”，是说屋里怎样？\nanswerA: 脏乱不干净" << n << "\nanswerB: 很暖和" << n
              << "\nanswerC: 很宽敞" << n << "\nanswerD: 很冷清" << n
              << "\nanswerRead: mái tai\nnote: 脏，不整洁。\n\n\n";
        }
    }
}

class QuestionToolTest : public ::testing::Test {
protected:
    TempDir dir_;
    fs::path Src() const { return dir_.path() / "questions"; }
    fs::path Db() const { return dir_.path() / "database.db"; }
};

TEST_F(QuestionToolTest, GoodSourcesBuildABankTheGameReads) {
    WriteGoodSources(Src());
    RunResult build = RunCommand(Tool("build " + Quote(Src()) + " " + Quote(Db())));
    ASSERT_EQ(build.code, 0) << build.err;
    RunResult check = RunCommand(Tool("check " + Quote(Db())));
    EXPECT_EQ(check.code, 0) << check.out;
    // A bank without faults must leave the checker silent, not just successful.
    EXPECT_EQ(check.out, "");

    // Stored as GBK, the right answer in answerA and answerRight.
    SetPrivateDataDir(dir_.path().string());
    // Log output and data directory are process-wide, so both are set back below before the
    // results are compared.
    eng::setLogToStderr(false);
    tagReadBase recs[10];
    EXPECT_EQ(CDataBaseRead().GetSpecialQuesTion(3, recs), 10);
    eng::setLogToStderr(true);
    SetPrivateDataDir(".");
    EXPECT_EQ(recs[0].id, 10);
    // Province 3 reads the last table, index 5 in kTables, and its highest id comes first, hence
    // 5-10.
    EXPECT_EQ(std::string(recs[0].qkey), Gbk("埋汰5-10"));
    EXPECT_EQ(std::string(recs[0].answerRight), Gbk("脏乱不干净10"));
    EXPECT_EQ(std::string(recs[0].answerA), Gbk("脏乱不干净10"));
    EXPECT_EQ(recs[0].answerRightIndex, 1);
}

TEST_F(QuestionToolTest, CheckerNamesEveryBreachByTableIdAndField) {
    WriteGoodSources(Src());
    ASSERT_EQ(RunCommand(Tool("build " + Quote(Src()) + " " + Quote(Db()))).code, 0);
    // Eleven Chinese characters, enough to be reported as too wide for an answer label.
    std::string longAnswer = SqlText(Gbk("一二三四五六七八九十一"));
    std::string line6;
    for (int i = 0; i < 71; ++i) line6 += Gbk("话");  // 14 to a line: the 71st starts line 6
    // Five lines of 14 hold 70 characters, so 71 is the smallest number that needs a sixth.
    std::string sixLines = SqlText(line6);
    // Marks the breaking cannot place: the line after 话 begins with "！".
    std::string shout = Gbk("话");
    for (int i = 0; i < 16; ++i) shout += Gbk("！");
    std::string bytes300;
    // 150 characters of two bytes make 300, one more than the 299 that a field may hold.
    for (int i = 0; i < 150; ++i) bytes300 += Gbk("话");
    // Changes the bank just built, as the shell opens an existing file. The faults are spread over
    // separate rows so that a finding can be tied to its cause. Row 13 of shenyang is the
    // counterexample: diǎnr is written joined and yī and bù have their dictionary tones, so it
    // must not be reported.
    ASSERT_TRUE(RunSqliteShell(Db(),
        "UPDATE shenyang SET answerB = answerA WHERE id = 3;"
        "UPDATE shenyang SET answerRight = answerB WHERE id = 7;"
        "UPDATE shenyang SET answerC = " + longAnswer + " WHERE id = 8;"
        "UPDATE shenyang SET question = " + sixLines + " WHERE id = 9;"
        "UPDATE shenyang SET question = " + SqlText(shout) + " WHERE id = 14;"
        "UPDATE shenyang SET answerRead = " + SqlText(Gbk("mái —— tai")) + " WHERE id = 10;"
        "UPDATE shenyang SET qkey = " + SqlText(Gbk("一个样儿")) + ", answerRead = " +
            SqlText(Gbk("yí ge yàng r")) + " WHERE id = 11;"
        "UPDATE shenyang SET qkey = " + SqlText(Gbk("不中——白搭")) + ", answerRead = " +
            SqlText(Gbk("bú zhōng bái dā")) + " WHERE id = 12;"
        "UPDATE shenyang SET qkey = " + SqlText(Gbk("一点儿不")) + ", answerRead = " +
            SqlText(Gbk("yī diǎnr bù")) + " WHERE id = 13;"
        "UPDATE jilin SET note = NULL WHERE id = 4;"
        "UPDATE jilin SET note = '' WHERE id = 5;"
        "UPDATE jilin SET answerRead = " + SqlText(bytes300) + " WHERE id = 6;"
        "DELETE FROM jilin WHERE id > 89;"
        "UPDATE heilongjiang SET question = CAST(X'D6D0FF41' AS TEXT) WHERE id = 6;"
        "UPDATE heilongjiang SET id = 'abc' WHERE id = 9;"
        "UPDATE GetSpecialQuesTion_jl SET qkey = (SELECT qkey FROM shenyang WHERE id = 1) WHERE id = 2;"
        "DELETE FROM GetSpecialQuesTion_sy WHERE id = 1;"
        "DROP TABLE GetSpecialQuesTion_hlj;"));
    RunResult check = RunCommand(Tool("check " + Quote(Db())));
    EXPECT_NE(check.code, 0);
    // Substring matches, so the order of the findings and further ones beside them do not matter.
    // The byte position counts from 0: in the damaged heilongjiang text the first character takes
    // bytes 0 and 1 and the bad byte is byte 2. The row whose id is no integer is named by its row
    // number instead of an id.
    for (const char* finding : {
             "shenyang id 3 answerB: same text as answerA",
             "shenyang id 7 answerRight: differs from answerA",
             "shenyang id 8 answerC: too wide for its label",
             "shenyang id 9 question: needs 6 lines, at most 5 fit",
             "shenyang id 14 question: line 2 '！！' begins with a closing mark or ends with an opening one",
             "shenyang id 10 answerRead: holds a dash",
             "shenyang id 11 answerRead: erhua 'r' written apart",
             "shenyang id 11 answerRead: 'yí' for 一: write the dictionary tone yī",
             "shenyang id 12 answerRead: 'bú' for 不: write the dictionary tone bù",
             "jilin id 4 note: NULL",
             "jilin id 5 note: empty",
             "jilin id 6 answerRead: 300 bytes, at most 299",
             "jilin: 89 rows with id 1 to 100, at least 90 needed",
             "heilongjiang id 6 question: not valid GBK at byte 2",
             "heilongjiang row 9 id: 'abc' is not an integer",
             "GetSpecialQuesTion_jl id 2 qkey: '埋汰0-1' also used by shenyang id 1",
             "GetSpecialQuesTion_sy: 9 rows, exactly 10 needed",
             "GetSpecialQuesTion_hlj: table missing",
         })
        EXPECT_THAT(check.out, HasSubstr(finding));
    // Joined erhua and dictionary tones pass.
    EXPECT_THAT(check.out, Not(HasSubstr("shenyang id 13")));
}

TEST_F(QuestionToolTest, CheckerReportsFilesThatAreNoBank) {
    RunResult missing = RunCommand(Tool("check " + Quote(Db())));
    EXPECT_NE(missing.code, 0);
    EXPECT_THAT(missing.out, HasSubstr("cannot open"));
    // Checking must not create the file it failed to open, as SQLite does by default.
    EXPECT_FALSE(fs::exists(Db()));

    std::ofstream(Db()) << "plain words, no database\n";
    RunResult garbage = RunCommand(Tool("check " + Quote(Db())));
    EXPECT_NE(garbage.code, 0);
    EXPECT_THAT(garbage.out, HasSubstr("not a readable database"));
}

TEST_F(QuestionToolTest, BuilderReportsSourceErrorsWithFileAndLine) {
    const std::string good = "qkey: 埋汰\nquestion: 问？\nanswerA: 甲\nanswerB: 乙\nanswerC: 丙\nanswerD: 丁\n"
                             "answerRead: mái tai\nnote: 脏\n";
    struct Case {
        const char* name;
        std::string source;
        std::string error;
    } cases[] = {
        {"unknown key", "id: 1\n" + good + "\nid: 2\nqkey: a\nhint: b\n", "shenyang.txt:13: unknown key 'hint'"},
        {"missing key", "# c\nid: 1\nquestion: q\n", "shenyang.txt:3: missing key 'qkey' before 'question'"},
        {"block cut short", "id: 1\nqkey: a\n\n", "lacks key 'question'"},
        {"duplicate id", "id: 1\n" + good + "\n\nid: 1\n" + good, "shenyang.txt:12: duplicate id 1 (first at line 1)"},
        {"non-numeric id", "id: 1a\n" + good, "shenyang.txt:1: id '1a' is not a number"},
        {"not GBK", "id: 1\n" + good + "\nid: 2\nqkey: 😀\n", "shenyang.txt:12: 'qkey' is not UTF-8 text that GBK can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the sources of the round before. The other five source files are absent here, yet
        // the error reported must include the one in shenyang.txt.
        fs::remove_all(Src());
        fs::create_directories(Src());
        std::ofstream(Src() / "shenyang.txt") << c.source;
        RunResult build = RunCommand(Tool("build " + Quote(Src()) + " " + Quote(Db())));
        EXPECT_NE(build.code, 0);
        EXPECT_THAT(build.err, HasSubstr(c.error));
        // A failed build may not leave a database behind, not even a partial one.
        EXPECT_FALSE(fs::exists(Db()));
    }
}

}  // namespace
