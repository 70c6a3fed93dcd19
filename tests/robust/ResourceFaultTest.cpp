// Damaged resource folders: the game logs what it cannot load (once, not on
// every frame) and goes on; a folder without the game's resources stops it
// at start-up with one line instead of a black window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "RobustRun.h"

using namespace laotie_test;
using namespace robust_test;
namespace fs = std::filesystem;

namespace {

// The generated resources as hard links, so a damaged file is a new file
// (removed, then written) and the originals stay whole. A temporary folder
// on another file system cannot link to them: copy instead.
std::string LinkedRes() {
    // The "/res" folder does not exist yet, so the recursive copy creates it and puts the contents
    // of ResDir() straight into it.
    const std::string res = makeTempDir("laotie-res") + "/res";
    std::error_code linkError;
    fs::copy(ResDir(), res, fs::copy_options::recursive | fs::copy_options::create_hard_links, linkError);
    if (linkError) {
        // Links made before the failure have to go first: without an overwrite option the second
        // copy reports an error on a file that is already there. It has no error_code to fill, so
        // it throws if it fails too.
        fs::remove_all(res);
        fs::copy(ResDir(), res, fs::copy_options::recursive);
    }
    return res;
}

// The remove comes first because p may be a hard link. Writing through it would change the shared
// original in ResDir(), while removing it drops just this name and the write then makes a separate
// file.
void Replace(const fs::path& p, const std::string& bytes) {
    fs::remove(p);
    writeFile(p.string(), bytes);
}

// The list is complete before the caller touches a file, since removing or replacing entries
// during the directory iteration could skip or repeat some. Subfolders are not entered, and ext
// includes its dot, as in ".png".
std::vector<fs::path> FilesIn(const std::string& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.push_back(e.path());
    return out;
}

// The most times one line was logged.
int MostRepeated(const std::vector<std::string>& events, const std::string& prefix) {
    // Counts are kept per whole line, so two different missing frames logged once each give 1,
    // while the same frame logged twice gives 2. With no matching line the result is 0, which also
    // meets the "at most 1" checks below.
    std::map<std::string, int> n;
    int most = 0;
    for (const std::string& e : events)
        if (e.find(prefix) != std::string::npos) most = std::max(most, ++n[e]);
    return most;
}

}  // namespace

TEST(ResourceFault, DamagedResourcesAreLoggedOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const std::string& res)> damage;
        const char* logged;
    } cases[] = {
        {"missing atlases",
         [](const std::string& res) {
             fs::remove(res + "/ImgIndex/ImgIndex.plist");
             fs::remove(res + "/ImgIndex/ImgIndex.png");
             for (const fs::path& p : FilesIn(res + "/ImgPlayGame", ".plist")) fs::remove(p);
         },
         "sprite atlas not found"},
        {"truncated pictures",
         [](const std::string& res) {
             for (const char* d : {"/ImgIndex", "/ImgSelGameScene", "/ImgMap", "/ImgPlayGame"})
                 for (const fs::path& p : FilesIn(res + d, ".png")) {
                     const std::string b = readFile(p.string());
                     // A file of 1001 bytes keeps its first 500, so the picture still begins as it
                     // should and then ends too early.
                     Replace(p, b.substr(0, b.size() / 2));
                 }
         },
         "png: cannot read"},
        {"garbage atlases",
         [](const std::string& res) {
             // The seed goes up with each file across the three folders, so no two atlases get the
             // same bytes.
             unsigned seed = 1;
             for (const char* d : {"/ImgIndex", "/ImgMap", "/ImgPlayGame"})
                 for (const fs::path& p : FilesIn(res + d, ".plist")) Replace(p, Garbage(3000, seed++));
         },
         "sprite atlas"},
        {"missing sounds",
         [](const std::string& res) {
             for (const fs::path& p : FilesIn(res + "/Sound", ".ogg")) fs::remove(p);
         },
         "audio: cannot load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one kind of damage from adding to the next.
        const std::string res = LinkedRes();
        c.damage(res);
        const std::string shots = makeTempDir("laotie-shots");
        std::vector<std::string> walk = ToRound();
        // Three pictures half a second apart have the same round drawn repeatedly, so a load that
        // was tried and logged again on each frame would show up as a repeated line.
        for (const char* s : {"/1.png", "/2.png", "/3.png"}) walk.insert(walk.end(), {"shot " + shots + s, "wait 0.5"});
        walk.insert(walk.end(), {"wait 200", "shot " + shots + "/4.png", "dump"});
        WalkResult r = RunWalk(makeTempDir("laotie-robust"), walk, {"--res", res});
        EXPECT_EQ(r.unanswered, "");
        EXPECT_EQ(r.status, 0);
        // ToRound() holds no dump, so the one scene comes from the dump at the end of this walk
        // and proves the game still answered after the long wait.
        EXPECT_EQ(r.scenes.size(), 1u);
        EXPECT_TRUE(Contains(r.events, c.logged));
        EXPECT_LE(MostRepeated(r.events, "sprite frame not found"), 1);
        EXPECT_LE(MostRepeated(r.events, "texture cache: cannot load"), 1);
        EXPECT_LE(MostRepeated(r.events, "audio: cannot load"), 1);
    }
}

TEST(ResourceFault, NoResourcesStopsAtStartUpWithOneLine) {
    const std::string base = makeTempDir("laotie-res");
    fs::create_directories(base + "/empty");
    fs::create_directories(base + "/other/Sound");
    writeFile(base + "/other/readme.txt", "not the game's\n");
    // Three ways to have no resources: a folder that was not created, an empty one, and one with a
    // Sound folder and a stray file but nothing in them that the game needs.
    for (const std::string& dir : {base + "/missing", base + "/empty", base + "/other"}) {
        SCOPED_TRACE(dir);
        RunOptions opts;
        opts.args = {"--res", dir};
        RunResult r = runLaotie("wait 1\n", opts);
        EXPECT_EQ(r.status, 1);
        // The whole of stderr is compared, including the newline, so a second line of any kind
        // fails the test.
        EXPECT_EQ(r.err, "laotie: no game resources in " + dir + " (run ./play to build them)\n");
        EXPECT_EQ(r.out, "");
    }
}
