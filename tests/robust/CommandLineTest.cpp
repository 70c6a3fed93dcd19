// Bad command lines: one clear line on standard error and exit status 2 (a
// bad option) or 1 (a data folder that cannot be used), never a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "RobustRun.h"

using namespace laotie_test;
using namespace robust_test;
namespace fs = std::filesystem;

TEST(CommandLineFault, BadOptionsSayWhyAndExit) {
    const std::string base = makeTempDir("laotie-cli");
    // A plain file blocks both ways a folder could be made here, in its own place and beneath it,
    // which two of the cases below rely on.
    writeFile(base + "/file", "x");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--size", "0x0"}, 2, "--size wants WxH"},
        {{"--size", "abc"}, 2, "--size wants WxH"},
        {{"--size", "480x"}, 2, "--size wants WxH"},
        {{"--size", "-480x800"}, 2, "--size wants WxH"},
        {{"--size", "99999x800"}, 2, "--size wants WxH"},
        {{"--size", "480x800x2"}, 2, "--size wants WxH"},
        {{"--size=0x0"}, 2, "--size wants WxH"},
        {{"--size="}, 2, "--size wants WxH"},
        {{"--headless=1"}, 2, "--headless takes no value"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"-x"}, 2, "unknown option -x"},
        {{"stray"}, 2, "unknown option stray"},
        {{"--frames", "30"}, 2, "--frames works in the window only"},
        {{"--clock", "abc"}, 2, "--clock wants whole seconds"},
        {{"--clock", "-5"}, 2, "--clock wants whole seconds"},
        {{"--clock", "1e9"}, 2, "--clock wants whole seconds"},
        {{"--clock", "99999999999999999999"}, 2, "--clock wants whole seconds"},
        {{"--clock", ""}, 2, "--clock wants whole seconds"},
        {{"--clock=x1"}, 2, "--clock wants whole seconds"},
        {{"--data-dir", ""}, 2, "--data-dir wants a folder"},
        {{"--res", ""}, 2, "--res wants a folder"},
        {{"--data-dir", base + "/file"}, 1, "cannot create"},
        {{"--data-dir", base + "/file/sub"}, 1, "cannot create"},
        {{"--data-dir", "/proc/laotie-robust"}, 1, "cannot create"},
        {{"--host", "DownLoadMusic=abc", "--data-dir", base + "/d"}, 1, "cannot set the host answer"},
    };
    // Each case starts the program once, so no option carries over to the next.
    for (const Case& c : cases) {
        std::string line;
        // The brackets keep an empty argument visible in a failure message, as in "[--clock] []".
        for (const std::string& a : c.args) line += "[" + a + "] ";
        SCOPED_TRACE(line);
        RunOptions opts;
        // The data folder is itself under test here, so a case that needs one names it among its
        // own arguments.
        opts.noDataDirOption = true;
        opts.args = c.args;
        RunResult r = runLaotie("wait 1\n", opts);
        EXPECT_EQ(r.status, c.status);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the program's name. Text printed ahead of it fails the
        // check.
        EXPECT_EQ(r.err.rfind("laotie: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The script holds a harmless wait, and even that must leave no output: the complaint goes
        // to standard error alone.
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(fs::is_regular_file(base + "/file")) << "a file in the way is left alone";
}

// The same options in both spellings, and the two that answer at once.
TEST(CommandLine, OptionsTakeTheirValueEitherWayAndHelpAndVersionAnswerAtOnce) {
    // The vector type is written out for both spellings because a loop over a braced list cannot
    // deduce its element type from nested braces.
    for (const std::vector<std::string>& size : {std::vector<std::string>{"--size", "320x400"},
                                                 std::vector<std::string>{"--size=320x400"}}) {
        SCOPED_TRACE(size[0]);
        RunOptions opts;
        opts.args = size;
        RunResult r = runLaotie("dump\n", opts);
        ASSERT_EQ(r.status, 0) << r.err;
        // at(0) throws when the run gave no dump, which fails the test instead of reading past the
        // end of an empty list.
        Json d = parseJsonOrNull(r.dumps().at(0));
        // The window is given as width, then height. Using 320 and 400, two different numbers,
        // also catches a swap.
        EXPECT_EQ(d["window"][0].num, 320);
        EXPECT_EQ(d["window"][1].num, 400);
    }
    struct Case {
        const char* option;
        std::vector<const char*> says;
    } cases[] = {
        {"--version", {"laotie "}},
        {"--help", {"usage: laotie", "--headless", "--size WxH", "--no-open", "Escape", "F11", "mouse"}},
        {"-h", {"usage: laotie", "F11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        RunOptions opts;
        opts.args = {c.option};
        RunResult r = runLaotie("wait 1\n", opts);
        // Asking for help or the version is no fault, so the status is 0, standard error stays
        // empty and the answer goes to standard output.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
        // This searches the whole output for the two letters, so help text with a word such as
        // "look" in it would fail here too.
        EXPECT_EQ(r.out.find("ok"), std::string::npos) << "no script runs";
    }
}
