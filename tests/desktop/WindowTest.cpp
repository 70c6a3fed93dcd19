// The game's window on a virtual X server: its title, the 3:5 picture
// letterboxed in any window shape, clicks mapped through the letterbox, the
// share button's clipboard copy, and the window closing cleanly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/VirtualDisplay.h"

namespace {

// Runs the real game binary as a child process on a virtual X display, works it from outside with
// xdotool and signals, and judges it by window captures, its log file and its exit status. SetUp
// has to bring up the display before startGame forks the game. The game runs at its own pace, so
// tests poll through eventually instead of expecting an immediate result. A log that doesn't exist
// yet reads as an empty string, which just keeps the polling going. TearDown ends whatever
// processes the fixture still holds.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Standard output of a shell command.
std::string shell(const std::string& cmd) {
    // Stays empty when the command can't be started. The exit status is dropped, so callers judge
    // by the text alone; with the trailing newline cut, a window id can go straight into the next
    // command.
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The shell's "command -v" prints where a tool is found and nothing when it is missing.
bool haveTool(const char* name) { return !shell(std::string("command -v ") + name).empty(); }

// Forks argv with stdout and stderr into one file; the pid.
pid_t spawn(const std::vector<std::string>& args, const std::string& logFile) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* log = fopen(logFile.c_str(), "w");
        if (log) {
            // Descriptors 1 and 2 survive the exec, so everything the new program prints lands in
            // the log.
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        // These pointers borrow the strings in args, which live until execvp replaces the process.
        // The list must end in a null pointer.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves without running the test program's exit
        // handlers or flushing its copied buffers a second time; 127 is the shell's usual status
        // for a command not found.
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when it did not end within the time.
int waitFor(pid_t pid, int seconds) {
    // Twenty polls of 50 ms make a second, so 20 seconds are 400 polls.
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        // WNOHANG returns 0 while the child is still running. A child ended by a signal also gives
        // -1, so only a normal exit can compare equal to 0.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Out of time: the child is killed and reaped, so the pid is no longer valid for the caller on
    // this path either.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Asks f first and sleeps 100 ms after each no, so 20 seconds mean up to 200 tries. The time f
// itself takes comes on top.
template <class F>
bool eventually(F f, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A failed capture stays 0 by 0 with no pixels, and at() does no range check, so a test must
// assert the size before it reads a pixel.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[size_t(y) * width + x]; }
    bool black(int x, int y) const { return at(x, y) == 0; }
};

// The window's pixels through xwd (ZPixmap, 32 bits a pixel, TrueColor).
Shot capture(const std::string& window, const std::string& file) {
    Shot s;
    shell("xwd -silent -id " + window + " > " + file);
    const std::string d = readFile(file);
    // The fixed part of an xwd header is 25 words of 4 bytes; anything shorter is no picture.
    if (d.size() < 100) return s;
    // Header words are stored high byte first whatever the machine, so they are put together byte
    // by byte. Word 4, the width, starts at byte 16.
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                   bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    if (bitsPerPixel != 32) return s;
    // The colour table lies between header and pixels, 12 bytes an entry, and is present even for
    // TrueColor. A header of 107 bytes with 256 entries puts the first pixel at 107 + 3072 = 3179.
    const size_t offset = headerSize + size_t(colours) * 12;
    if (d.size() < offset + size_t(bytesPerLine) * height) return s;
    s.width = int(width);
    s.height = int(height);
    s.rgb.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine and not by width * 4, since a row may carry
            // padding.
            const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + offset + size_t(y) * bytesPerLine + 4 * x;
            // With byte order 0 the low byte comes first, so pure red is stored as 00 00 ff 00;
            // otherwise it is 00 ff 00 00. Both become 0xff0000.
            uint32_t v = byteOrder == 0 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                        : (uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            s.rgb[size_t(y) * width + x] = v & 0xffffff;
        }
    return s;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing tool fails the test instead of skipping it, so a machine without them can't
        // pass unnoticed.
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo"})
            if (!haveTool(tool)) GTEST_FAIL() << tool << " is missing (./test installs xvfb, xdotool and x11-apps)";
        // A writable array, because mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/laotie-window-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        xvfb_ = laotie_test::StartVirtualDisplay();
        ASSERT_GT(xvfb_, 0) << "Xvfb did not start";
        // The game inherits this environment; without the variable it can't be drawn to a Wayland
        // session instead of the virtual display.
        unsetenv("WAYLAND_DISPLAY");
    }

    void TearDown() override {
        // TearDown also runs after a failed assertion, so each process is ended only if it was
        // started. The game goes before the display it draws on.
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        // The empty check matters when SetUp failed before the directory was made. Setting
        // LAOTIE_KEEP leaves the logs and captures in place for inspection.
        if (!dir_.empty() && !getenv("LAOTIE_KEEP")) shell("rm -rf " + dir_);
    }

    void startGame(std::vector<std::string> more) {
        // The data directory lies inside the test's own temporary one, so no saved game carries
        // over from one test to the next.
        std::vector<std::string> args = {LAOTIE_BINARY, "--no-open", "--data-dir", dir_ + "/data", "--res",
                                         LAOTIE_RES_DIR};
        args.insert(args.end(), more.begin(), more.end());
        game_ = spawn(args, log());
    }

    std::string log() const { return dir_ + "/game.log"; }
    // Reads the whole log each time, so a line once written matches from then on.
    bool logged(const std::string& text) const { return readFile(log()).find(text) != std::string::npos; }

    std::string dir_;
    // -1 means there is no process to end; TearDown acts only on values above 0.
    pid_t xvfb_ = -1;
    pid_t game_ = -1;
};

TEST_F(WindowTest, ThePictureIsLetterboxedAndClicksGoThroughTheLetterbox) {
    startGame({"--size", "800x480"});
    std::string window;
    // The lambda also stores the id it finds, so window is ready for the later commands once the
    // wait succeeds.
    ASSERT_TRUE(eventually([&] { return !(window = shell("xdotool search --classname laotie | tail -n 1")).empty(); }, 20))
        << readFile(log());
    EXPECT_EQ(shell("xdotool getwindowname " + window), "老铁 · 东北话大挑战");
    // The title screen announces itself with its advertisement call.
    ASSERT_TRUE(eventually([&] { return logged("host ShowImgAD()"); }, 40)) << readFile(log());

    // 800 x 480: the 288 x 480 picture in the middle, black bars beside it.
    Shot wide = capture(window, dir_ + "/wide.xwd");
    ASSERT_EQ(wide.width, 800) << readFile(log());
    ASSERT_EQ(wide.height, 480);
    for (int y : {5, 240, 474}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(wide.black(10, y));
        // The picture runs from (800 - 288) / 2 = 256 to 544. The probes sit a few pixels to
        // either side, at 253 and 259, 540 and 547, so a soft edge doesn't decide the result.
        EXPECT_TRUE(wide.black(253, y));
        EXPECT_FALSE(wide.black(259, y));
        EXPECT_FALSE(wide.black(400, y));
        EXPECT_FALSE(wide.black(540, y));
        EXPECT_TRUE(wide.black(547, y));
        EXPECT_TRUE(wide.black(790, y));
    }

    // The share button, at (0.63 w, 0.10 h) of the picture, through the letterbox.
    const int x = 256 + int(0.63 * 288), y = 480 - int(0.10 * 480);
    shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    EXPECT_TRUE(eventually([&] { return logged("host SinaShare(0)"); }, 10)) << readFile(log());
    EXPECT_TRUE(eventually([&] { return logged("host: share text copied"); }, 10)) << readFile(log());
    // A click on the bar beside the picture touches nothing.
    shell("xdotool mousemove --window " + window + " 100 " + std::to_string(y) + " click 1");
    // That something does not happen can't be polled for, so the click gets a fixed time to take
    // effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(logged("host SinaShare(1)"));

    // Made square: the picture fills the height, the bars move to 120 px a side.
    shell("xdotool windowsize " + window + " 600 600");
    ASSERT_TRUE(eventually([&] { return shell("xdotool getwindowgeometry " + window).find("600x600") != std::string::npos; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few frames at the new size
    Shot square = capture(window, dir_ + "/square.xwd");
    ASSERT_EQ(square.width, 600);
    ASSERT_EQ(square.height, 600);
    // 600 * 3 / 5 gives a picture 360 px wide, from 120 to 480; the probes lie 4 or 5 px to either
    // side of those edges.
    for (int y : {3, 300, 596}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(square.black(116, y));
        EXPECT_FALSE(square.black(124, y));
        EXPECT_FALSE(square.black(475, y));
        EXPECT_TRUE(square.black(484, y));
    }

    // Closing the window ends the game with status 0.
    kill(game_, SIGTERM);
    EXPECT_EQ(waitFor(game_, 20), 0) << readFile(log());
    // waitFor has already reaped the process, and TearDown must not signal a pid the system may
    // have given to another.
    game_ = -1;
}

// Another window in front: the game stands still (the logo would give way to
// the title after 6.5 s) until the focus comes back.
TEST_F(WindowTest, LosingTheFocusPausesTheGame) {
    startGame({});
    std::string window;
    ASSERT_TRUE(eventually([&] { return !(window = shell("xdotool search --classname laotie | tail -n 1")).empty(); }, 20))
        << readFile(log());
    // The id is the fourth word of the "Window id" line. The root window serves as the other place
    // the focus can go.
    const std::string root = shell("xwininfo -root | awk '/Window id/ { print $4 }'");
    ASSERT_FALSE(root.empty());
    // The game gets the focus first, so that handing it to the root window is a real loss.
    shell("xdotool windowfocus " + window);
    shell("xdotool windowfocus " + root);
    ASSERT_TRUE(eventually([&] { return logged("desktop: to the background (focus lost)"); }, 10)) << readFile(log());
    // Longer than the 6.5 s of the logo, so a game that kept running would have reached the title
    // by now.
    std::this_thread::sleep_for(std::chrono::seconds(9));
    EXPECT_FALSE(logged("host ShowImgAD()")) << "the title came while the game was away";
    shell("xdotool windowfocus " + window);
    EXPECT_TRUE(eventually([&] { return logged("desktop: back to the foreground"); }, 10)) << readFile(log());
    EXPECT_TRUE(eventually([&] { return logged("host ShowImgAD()"); }, 30)) << readFile(log());
}

// With a window manager (full screen and minimising need one): F11 fills the
// screen with the picture letterboxed and back; minimising pauses the game.
TEST_F(WindowTest, FullScreenKeepsTheLetterboxAndMinimisingPauses) {
    if (!haveTool("openbox")) GTEST_FAIL() << "openbox is missing (./test installs it)";
    // Started before the game, so a window manager process already exists when the game's window
    // is created.
    pid_t wm = spawn({"openbox"}, dir_ + "/wm.log");
    startGame({});
    std::string window;
    ASSERT_TRUE(eventually([&] { return !(window = shell("xdotool search --classname laotie | tail -n 1")).empty(); }, 20))
        << readFile(log());
    auto geometry = [&] { return shell("xdotool getwindowgeometry " + window); };
    // Waits for the windowed size first, so the change to full screen and the way back are
    // measured from a known state.
    ASSERT_TRUE(eventually([&] { return geometry().find("480x800") != std::string::npos; }, 10)) << geometry();
    shell("xdotool windowactivate --sync " + window);
    shell("xdotool key --window " + window + " F11");
    ASSERT_TRUE(eventually([&] { return geometry().find("1280x1024") != std::string::npos; }, 10)) << geometry();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // 1280 x 1024: the picture is 614 px wide, bars of 333 px a side.
    Shot full = capture(window, dir_ + "/full.xwd");
    ASSERT_EQ(full.width, 1280);
    for (int y : {4, 512, 1019}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(full.black(20, y));
        // The left edge is at 333 and the right edge at 333 + 614 = 947, with probes at 329 and
        // 338, 940 and 950.
        EXPECT_TRUE(full.black(329, y));
        EXPECT_FALSE(full.black(338, y));
        EXPECT_FALSE(full.black(940, y));
        EXPECT_TRUE(full.black(950, y));
    }
    shell("xdotool key --window " + window + " F11");
    EXPECT_TRUE(eventually([&] { return geometry().find("480x800") != std::string::npos; }, 10)) << geometry();

    shell("xdotool windowminimize " + window);
    EXPECT_TRUE(eventually([&] { return logged("desktop: to the background (minimised)"); }, 10)) << readFile(log());
    shell("xdotool windowactivate " + window);
    EXPECT_TRUE(eventually([&] { return logged("desktop: back to the foreground"); }, 10)) << readFile(log());
    // The fixture doesn't hold this pid, so the test ends and reaps the window manager itself.
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
}

TEST_F(WindowTest, FramesClosesTheWindowByItself) {
    startGame({"--frames", "5"});
    // No signal is sent here: status 0 has to come from the game ending by itself after its five
    // frames, as a timeout would give -1.
    EXPECT_EQ(waitFor(game_, 30), 0) << readFile(log());
    game_ = -1;
    EXPECT_TRUE(logged("desktop: ")) << readFile(log());
}

}  // namespace
