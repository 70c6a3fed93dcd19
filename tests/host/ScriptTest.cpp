// The real program, run headless with small scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "LaotieRun.h"
#include "engine/render/Image.h"

using namespace laotie_test;

namespace {

// Gives an empty string when the program printed nothing, so the checks on it fail with a message
// rather than crash.
std::string lastLine(const RunResult& r) {
    auto l = r.lines();
    return l.empty() ? "" : l.back();
}

// A dump that does not parse fails the test but still gets its place in the result, so the indexes
// keep matching the dump commands of the script. The message shows the first 200 bytes only, as
// dumps can be long.
std::vector<Json> parsedDumps(const RunResult& r) {
    std::vector<Json> v;
    for (const auto& d : r.dumps()) {
        Json j;
        std::string err;
        EXPECT_TRUE(parseJson(d, j, &err)) << err << "\n" << d.substr(0, 200);
        v.push_back(std::move(j));
    }
    return v;
}

RunOptions withArgs(std::vector<std::string> args) {
    RunOptions o;
    o.args = std::move(args);
    return o;
}

RunOptions inDir(const std::string& dir) {
    RunOptions o;
    o.dataDir = dir;
    return o;
}

// No --data-dir: the program picks the default from this environment.
RunOptions withEnv(std::vector<std::pair<std::string, std::string>> env) {
    RunOptions o;
    o.env = std::move(env);
    o.noDataDirOption = true;
    return o;
}

// True for a directory as well as for a file.
bool exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

}  // namespace

TEST(Script, ErrorsEndAScriptFileWithStatusOne) {
    struct Case {
        const char* command;
        const char* why;  // part of the error line
    } cases[] = {
        {"foo", "unknown command foo"},
        {"wait", "wait wants 1 argument"},
        {"wait -1", "seconds"},
        {"wait soon", "seconds"},
        {"tap 10", "tap wants 2 arguments"},
        {"tap 10 north", "not a point"},
        {"touch sideways 1 2", "down, move or up"},
        {"drag 0 0 10 10 -3", "number of moves"},
        {"tapframe NoSuchPicture.png", "NoSuchPicture.png"},
        {"tapframe NoSuchPicture.png 0", "count from 1"},
        {"taptext", "wants a text"},
        {"host Nonsense 1", "cannot set Nonsense"},
        {"host GetWallMoney lots", "cannot set GetWallMoney"},
        {"quit now", "quit wants no arguments"},
        {"shot /no/such/dir/x.png", "cannot write"},
    };
    // Each case is a program run of its own, because the first error ends a script.
    for (const Case& c : cases) {
        // The line after the error must never run.
        RunResult r = runLaotie(std::string("wait 0.1\n") + c.command + "\ndump\n");
        SCOPED_TRACE(c.command);
        EXPECT_EQ(r.status, 1);
        // "ok" for the wait and then the error. Had the dump run, its JSON and its "ok" would add
        // two lines.
        EXPECT_EQ(r.lines().size(), 2u) << r.out;
        EXPECT_EQ(lastLine(r).rfind("error: ", 0), 0u) << r.out;
        EXPECT_NE(lastLine(r).find(c.why), std::string::npos) << lastLine(r);
    }
}

TEST(Script, EndOfFileAndQuitExitZeroAndCommentsAnswerNothing) {
    // Any white space counts as blank, form feed and vertical tab too.
    RunResult r = runLaotie("# a comment\n\n\f\n\v \f\n  wait 0.1   # after a blank\n\fwait\v0.1\f\nquit\nfoo\n");
    EXPECT_EQ(r.status, 0);
    // Two waits and the quit give three answers. Comments and blank lines give none, a comment
    // behind a command is cut off, and "foo" after quit is not read as a command.
    EXPECT_EQ(r.out, "ok\nok\nok\n");
    EXPECT_EQ(runLaotie("wait 0.1\n").status, 0);
}

TEST(Script, StdinSessionAnswersAtOnceAndKeepsGoingAfterErrors) {
    LaotieSession s;
    ASSERT_TRUE(s.running());
    EXPECT_EQ(s.send("wait 0.5"), std::vector<std::string>{"ok"});
    // Over stdin an error is only an answer, unlike in a script file, where it ends the run with
    // status 1. The commands below depend on the session going on.
    EXPECT_EQ(s.send("frobnicate"), std::vector<std::string>{"error: unknown command frobnicate"});
    auto d = s.send("dump");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1], "ok");
    // Exactly the 15 frames of the first wait: neither the unknown command nor the dump moves the
    // clock.
    EXPECT_DOUBLE_EQ(parseJsonOrNull(d[0]).number("t", -1), 0.5);
    EXPECT_EQ(s.send("quit"), std::vector<std::string>{"ok"});
    // The earlier error leaves no trace in the exit status.
    EXPECT_EQ(s.finish(), 0);
}

// The waits in frames: 1.5 s is 45, 0.04 s is 1.2 and rounds to 1, 0.06 s is 1.8 and rounds to 2.
// Added up with 2 for the tap and 1 for back, the dumps come at 0, 45, 46, 48, 50 and 51. The dump
// command itself takes no frame.
TEST(Script, TimeAdvancesInWholeFramesOfAThirtiethSecond) {
    RunResult r = runLaotie("dump\nwait 1.5\ndump\nwait 0.04\ndump\nwait 0.06\ndump\ntap 5 5\ndump\nback\ndump\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto d = parsedDumps(r);
    ASSERT_EQ(d.size(), 6u);
    // wait rounds to the nearest frame; tap is down, frame, up, frame; back is one frame.
    const int frames[] = {0, 45, 46, 48, 50, 51};
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].number("frames", -1), frames[i]) << i;
        EXPECT_NEAR(d[i].number("t", -1), frames[i] / 30.0, 1e-6) << i;
    }
    EXPECT_EQ(d[1].number("t"), 1.5);
    // The window size when no --size is given.
    EXPECT_EQ(d[0]["window"][0].num, 480);
    EXPECT_EQ(d[0]["window"][1].num, 800);
}

TEST(Script, TheSameClockGivesTheSameRun) {
    const std::string script = "wait 8\nlog\ntap 240 400\nwait 1\nlog\ndump\n";
    auto run = [&] {
        RunResult r = runLaotie(script, withArgs({"--clock", "1700000000"}));
        EXPECT_EQ(r.status, 0) << r.out;
        // Only the data directory's name may differ between the two runs.
        std::string out = r.out;
        // Replaces every occurrence, searching from the start each time. It ends because "DATA"
        // does not bring the name back; the directory name must not be empty, since an empty
        // string is found again for ever.
        for (size_t p; (p = out.find(r.dataDir)) != std::string::npos;) out.replace(p, r.dataDir.size(), "DATA");
        return out;
    };
    std::string a = run();
    // Makes sure the run logged something, so that two empty outputs cannot count as the same run.
    EXPECT_NE(a.find("scene "), std::string::npos);
    EXPECT_EQ(a, run());
}

TEST(Script, TheDataDirectoryIsCreatedAndGetsTheBundledDatabase) {
    const std::string bundled = readFile(std::string(LAOTIE_RES_DIR) + "/database.db");
    // Without this, the comparisons below could pass on two empty strings.
    ASSERT_FALSE(bundled.empty()) << "no bundled database in " << LAOTIE_RES_DIR;

    std::string base = makeTempDir();
    // Neither "deep" nor "er" exists yet, so the program has to make both levels.
    RunResult r = runLaotie("quit\n", inDir(base + "/deep/er"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(base + "/deep/er/database.db"), bundled);

    // A sound one already there is the player's: it stays.
    std::string mine = makeTempDir();
    std::filesystem::copy_file(std::string(LAOTIE_RES_DIR) + "/database.db", mine + "/database.db");
    // Changes the copy through the sqlite3 command line tool, which must be installed. The file
    // stays a valid database but is no longer the bundled one, so an overwrite would show.
    ASSERT_EQ(std::system(("sqlite3 '" + mine + "/database.db' \"UPDATE shenyang SET note = 'mine'\"").c_str()), 0);
    const std::string own = readFile(mine + "/database.db");
    runLaotie("quit\n", inDir(mine));
    // Compared byte by byte: starting and quitting must not write to the player's file at all.
    EXPECT_EQ(readFile(mine + "/database.db"), own);

    // Without --data-dir: $XDG_DATA_HOME/laotie, else ~/.local/share/laotie.
    std::string xdg = makeTempDir();
    runLaotie("quit\n", withEnv({{"XDG_DATA_HOME", xdg}}));
    EXPECT_EQ(readFile(xdg + "/laotie/database.db"), bundled);
    std::string home = makeTempDir();
    // An empty XDG_DATA_HOME counts as not set, so the path under HOME is used.
    runLaotie("quit\n", withEnv({{"XDG_DATA_HOME", ""}, {"HOME", home}}));
    EXPECT_TRUE(exists(home + "/.local/share/laotie/database.db"));
}

TEST(Script, BackgroundStopsTheGameButNotTheClock) {
    // The logo gives way to the loading screen after 3 s of running game.
    RunResult r = runLaotie("wait 1\nbackground\nwait 5\ndump\nforeground\nwait 1.9\ndump\nwait 0.2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto d = parsedDumps(r);
    ASSERT_EQ(d.size(), 3u);
    // The clock counts the background: 1 s before it and 5 s in it.
    EXPECT_EQ(d[0].number("t"), 6);
    EXPECT_TRUE(d[0]["paused"].b);
    EXPECT_EQ(d[0].text("scene"), "CIndexLogo");
    EXPECT_FALSE(d[1]["paused"].b);
    // The game itself has run 1 + 1.9 = 2.9 s, still short of the change. The next 0.2 s bring it
    // to 3.1 s and the loading screen. Had the background counted, the logo would have been gone
    // by the first dump.
    EXPECT_EQ(d[1].text("scene"), "CIndexLogo");
    EXPECT_EQ(d[2].text("scene"), "CLoading");
}

TEST(Script, ShotIsAPictureOfTheScreen) {
    std::string dir = makeTempDir();
    // The second size is half the first in both directions, so the shape stays the same and only
    // the scale differs.
    for (auto [w, h] : {std::pair{480, 800}, std::pair{240, 400}}) {
        std::string file = dir + "/shot" + std::to_string(w) + ".png";
        RunResult r = runLaotie("wait 0.5\nshot " + file + "\n", withArgs({"--size", std::to_string(w) + "x" + std::to_string(h)}));
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        eng::Image img;
        ASSERT_TRUE(eng::loadPng(file, img));
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        std::set<uint32_t> colours;
        // Looks at every seventh pixel, four bytes each, which is plenty for counting colours. The
        // three colour bytes are packed into one number and alpha is left out.
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
            colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
        EXPECT_GT(colours.size(), 20u) << "a blank or flat frame";
    }
}

TEST(Script, TheClockFixesTheQuestionDraw) {
    // The second and third question of the first city come from the
    // province's shuffled pool.
    const std::string script =
        "wait 8\ntapframe btnStart.png\nwait 1\ntapframe SelSexSub3.png\nwait 1\n"
        "tapframe SelGame_liaoning.png\nwait 2\ntapframe MapStart.png\nwait 1\n"
        "tap 240 400\ntap 240 400\ntap 240 400\ntap 240 400\ntap 240 400\nwait 8\n"
        "wait 25\ndump\nwait 25\ndump\n";
    // Plays the same script under the given clock and joins the text of every node from both
    // dumps. Nodes without text add a bare "|", so a difference in the tree shows too.
    auto questions = [&](const char* clock) {
        RunResult r = runLaotie(script, withArgs({"--clock", clock}));
        EXPECT_EQ(r.status, 0) << r.err;
        std::string texts;
        for (const Json& d : parsedDumps(r)) {
            // Proves that the taps really led into a game; on a menu screen the texts would say
            // nothing about the draw.
            EXPECT_EQ(d.text("scene"), "CPlayGame");
            // A std::function, because the lambda has to call itself for the children.
            std::function<void(const Json&)> walk = [&](const Json& n) {
                texts += n.text("text") + "|";
                for (const Json& c : n["children"].items) walk(c);
            };
            walk(d["root"]);
        }
        return texts;
    };
    const std::string a = questions("1700000000");
    EXPECT_EQ(a, questions("1700000000"));
    // The script and its timing are identical, so only the later clock can account for other
    // texts. Both clocks are fixed, so the outcome does not vary from one test run to the next.
    EXPECT_NE(a, questions("1700000500"));
}

TEST(Script, ShareCopiesTheTextAndSaysSoOnScreen) {
    RunResult r = runLaotie("wait 8\ntapframe btnfenxiang.png\nlog\ndump\nwait 3\ndump\n"
                            "tapframe btnfenxiang.png\nlog\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> copied;
    // Both log commands feed this list. Each prints only what is new since the last one, so a
    // share is not counted twice.
    for (const std::string& e : r.events())
        if (e.rfind("host clipboard(", 0) == 0) copied.push_back(e);
    ASSERT_EQ(copied.size(), 2u) << "each share copies its text";
    EXPECT_NE(copied[0], copied[1]) << "the shares cycle through their texts";
    EXPECT_NE(copied[0].find("老铁"), std::string::npos) << copied[0];
    std::vector<Json> dumps = parsedDumps(r);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_NE(findNodeByText(dumps[0]["root"], "分享文字已复制"), nullptr) << "the notice is on screen";
    // This dump is taken 3 s after the first and before the second share, which would put up a
    // notice of its own.
    EXPECT_EQ(findNodeByText(dumps[1]["root"], "分享文字已复制"), nullptr) << "and gone a few seconds later";
}
