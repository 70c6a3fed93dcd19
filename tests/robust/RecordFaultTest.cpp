// Damaged saved records ("wvk.cxs") through the real program: every screen
// they lead to keeps running, a save never leaves less than was there, a
// record too short to use starts from a new one, and a file the game may not
// read is never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

#include "RobustRun.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "state/GameRecord.h"

using namespace laotie_test;
using namespace robust_test;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const tagGameRecordData& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

tagGameRecordData FromBytes(const std::string& b) {
    tagGameRecordData r{};
    memcpy(&r, b.data(), std::min(b.size(), sizeof r));
    return r;
}

// Every field out of its range.
tagGameRecordData OutOfRange(int sex, int skill, int gold, int tools, int level, uint8_t flag) {
    tagGameRecordData r{};
    memset(&r, flag, 4);
    r.nShareCount = INT_MIN;
    r.bMusicOwed = flag;
    r.nSex = sex;
    r.nGold = gold;
    r.nSkillLevel = skill;
    for (int k = 0; k < 4; ++k) r.Tools[k] = {k % 2 ? 11 + k : 999, tools};
    for (int p = 0; p < 3; ++p) {
        r.Provinces[p].nProvince = p ? p + 1 : 77;
        for (int j = 0; j < 10; ++j) r.Provinces[p].Cities[j] = {j % 3 ? 100 * (p + 1) + j + 1 : -3, level};
        r.Provinces[p].bPassed = r.Provinces[p].bUnlocked = r.Provinces[p].bUnlockShown = flag;
    }
    for (tagSuccessSlot& s : r.Success) s = {flag, {0, 0, 0}, INT_MAX, INT_MIN, -1};
    return r;
}

struct RecordCase {
    const char* name;
    std::string bytes;   // the file's content
    bool directory = false;  // a folder where the file should be
};

std::vector<RecordCase> Cases() {
    return {
        {"empty", ""},
        {"1 byte", Garbage(1, 1)},
        {"100 bytes", Garbage(100, 2)},
        {"643 bytes", Garbage(643, 3)},
        {"700 bytes", Garbage(700, 4)},
        {"644 bytes of garbage", Garbage(644, 5)},
        {"nSex 7, skill 99, negative gold, huge tools, levels 42", Bytes(OutOfRange(7, 99, -500, INT_MAX, 42, 7))},
        {"girl at skill 99, least gold, negative tools", Bytes(OutOfRange(1, 99, INT_MIN, -5, -42, 0))},
        {"boy at skill -99, most gold, levels 4", Bytes(OutOfRange(2, -99, INT_MAX, INT_MAX, 4, 1))},
        {"no character, skill at the top, levels at the top", Bytes(OutOfRange(-1, INT_MAX, -1, 100, INT_MAX, 255))},
        {"a directory", "", true},
    };
}

std::string RecordPath(const std::string& dir) { return dir + "/wvk.cxs"; }

void Lay(const RecordCase& c, const std::string& dir) {
    if (c.directory)
        fs::create_directory(RecordPath(dir));
    else
        writeFile(RecordPath(dir), c.bytes);
}

}  // namespace

TEST(RecordFault, EveryScreenKeepsRunningAndNoSaveLeavesLess) {
    for (const RecordCase& c : Cases()) {
        for (const Walk& w : ScreenWalks()) {
            SCOPED_TRACE(std::string(c.name) + " / " + w.name);
            const std::string dir = makeTempDir("laotie-robust");
            Lay(c, dir);
            WalkResult r = RunWalk(dir, w.commands);
            EXPECT_EQ(r.unanswered, "") << "the program stopped";
            EXPECT_EQ(r.status, 0);
            EXPECT_FALSE(r.scenes.empty());
            if (c.directory) {
                EXPECT_TRUE(fs::is_directory(RecordPath(dir)));
            } else {
                const std::string after = readFile(RecordPath(dir));
                // Untouched, or one whole record: never cut short.
                EXPECT_TRUE(after == c.bytes || after.size() == sizeof(tagGameRecordData)) << after.size();
            }
        }
    }
}

TEST(RecordFault, RoundIsPlayedOnEveryDamagedRecord) {
    const Walk& round = ScreenWalks()[3];
    for (const RecordCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeTempDir("laotie-robust");
        Lay(c, dir);
        WalkResult r = RunWalk(dir, round.commands);
        EXPECT_TRUE(Contains(r.scenes, "CPlayGame"));
        EXPECT_TRUE(Contains(r.scenes, "CResultOfCity"));
        if (c.directory) {
            EXPECT_TRUE(Contains(r.events, "not replacing")) << "the refused save is logged";
        }
    }
}

// Before anything is loaded the block is zeros; a file too short to fill it
// used to leave every city open, no tools and the sound off.
TEST(RecordFault, TooShortToUseStartsFromANewRecord) {
    CGameRecord fresh;
    eng::setLogToStderr(false);
    SetPrivateDataDir(makeTempDir("laotie-robust"));
    fresh.LoadRecord();
    const tagGameRecordData want = fresh.m_GameRecord;

    struct Case {
        const char* name;
        std::string bytes;
        bool directory;
    } cases[] = {{"empty", "", false}, {"1 byte", std::string(1, '\0'), false}, {"a directory", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeTempDir("laotie-robust");
        Lay({c.name, c.bytes, c.directory}, dir);
        WalkResult r = RunWalk(dir, {"wait 8", "tapframe btnStart.png", "wait 1", "dump", "tapframe SelSexSub3.png",
                                     "wait 1", "tapframe SelGame_liaoning.png", "wait 2", "dump"});
        ASSERT_EQ(r.scenes.size(), 2u);
        EXPECT_EQ(r.scenes[0], "CSelSex");
        EXPECT_EQ(r.scenes[1], "CMapOfCity");
        int locks = 0;
        std::function<void(const Json&)> count = [&](const Json& n) {
            if (!n["visible"].b) return;
            locks += n.text("frame") == "MapLock.png";
            if (const Json* kids = n.get("children"))
                for (const Json& k : kids->items) count(k);
        };
        count(r.dumps[1]["root"]);
        EXPECT_EQ(locks, 9) << "only the first city is open";
        if (c.directory) continue;
        tagGameRecordData got = FromBytes(readFile(RecordPath(dir)));
        EXPECT_EQ(got.bMusic, c.bytes.empty() ? 1 : 0) << "the byte the file held is kept";
        EXPECT_EQ(got.bSound, 1);
        EXPECT_EQ(got.nSex, 2);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(got.Tools[k].nToolID, want.Tools[k].nToolID);
            EXPECT_EQ(got.Tools[k].nToolCount, want.Tools[k].nToolCount);
        }
        EXPECT_EQ(0, memcmp(got.Provinces, want.Provinces, sizeof got.Provinces));
    }
}

TEST(RecordFault, UnreadableRecordAndWordLibraryAreNeverReplaced) {
    // Root reads a file of mode 000 all the same: a root test runs the game without that right.
    const std::string dir = makeTempDir("laotie-robust");
    chmod(dir.c_str(), 0777);
    // A played record and a kept word, then made unreadable.
    tagGameRecordData rec = OutOfRange(2, 3, 250, 5, 2, 1);
    writeFile(RecordPath(dir), Bytes(rec));
    const std::string words = Garbage(900, 9, true);
    writeFile(dir + "/WordLibrary.cxs", words);
    chmod(RecordPath(dir).c_str(), 0);
    chmod((dir + "/WordLibrary.cxs").c_str(), 0);

    WalkResult r = RunWalk(dir, ScreenWalks()[3].commands, {}, true);
    EXPECT_EQ(r.unanswered, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.scenes, "CPlayGame"));
    EXPECT_TRUE(Contains(r.events, "cannot read"));
    EXPECT_TRUE(Contains(r.events, "not replacing"));
    chmod(RecordPath(dir).c_str(), 0644);
    chmod((dir + "/WordLibrary.cxs").c_str(), 0644);
    EXPECT_TRUE(readFile(RecordPath(dir)) == Bytes(rec));
    EXPECT_TRUE(readFile(dir + "/WordLibrary.cxs") == words);
}

// A named pipe, a folder or a device where a saved file belongs is neither
// read (opening a pipe would block the game for good) nor replaced: the game
// plays on in memory. A run that blocks is killed and fails.
TEST(RecordFault, SavedFilesThatAreNotRegularFilesAreNeitherReadNorReplaced) {
    struct Kind {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const fs::file_status&)> still;
    } kinds[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         [](const fs::file_status& s) { return fs::is_fifo(s); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); },
         [](const fs::file_status& s) { return fs::is_directory(s); }},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::file_status& s) { return fs::is_character_file(s); }},
    };
    // The dictionary reads the word library; the start reads the record and,
    // with a new one in memory, asks for the character.
    const std::string script =
        "wait 8\ntapframe btncidian.png\nwait 1\ndump\nback\nwait 1\ntapframe btnStart.png\nwait 1\n"
        "tapframe SelSexSub3.png\nwait 1\ndump\nlog\n";
    for (const char* file : {"wvk.cxs", "WordLibrary.cxs"}) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(file) + " is a " + k.name);
            const std::string dir = makeTempDir("laotie-robust");
            const std::string path = dir + "/" + file;
            k.make(path);
            RunOptions opts;
            opts.dataDir = dir;
            opts.timeoutSeconds = 60;
            RunResult r = runLaotie(script, opts);
            ASSERT_EQ(r.status, 0) << "blocked or failed: " << r.out;
            std::vector<std::string> dumps = r.dumps();
            ASSERT_EQ(dumps.size(), 2u) << r.out;
            EXPECT_EQ(parseJsonOrNull(dumps[0]).text("scene"), "CMainBook");
            EXPECT_EQ(parseJsonOrNull(dumps[1]).text("scene"), "CSelGameScene");
            EXPECT_TRUE(Contains(r.events(), "not a regular file"));
            EXPECT_TRUE(k.still(fs::status(path))) << "replaced";
        }
    }
}
