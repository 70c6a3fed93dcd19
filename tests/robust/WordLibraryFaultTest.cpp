// Damaged word libraries ("WordLibrary.cxs") in the dictionary: the whole
// entries are shown, however wild their bytes, and deleting one keeps the rest.
#include <gtest/gtest.h>

#include "RobustRun.h"

using namespace laotie_test;
using namespace robust_test;

TEST(WordLibraryFault, DictionaryShowsTheWholeEntriesOfGarbage) {
    struct Case {
        size_t bytes;
        int entries;
    } cases[] = {{899, 0}, {901, 1}, {9000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string dir = makeTempDir("laotie-robust");
        const std::string path = dir + "/WordLibrary.cxs";
        const std::string file = Garbage(c.bytes, static_cast<unsigned>(c.bytes), true);  // no terminator anywhere
        writeFile(path, file);
        WalkResult r = RunWalk(dir, {"wait 8", "tapframe btncidian.png", "wait 1", "dump", "tap 60 560", "wait 0.2",
                                     "tap 60 500", "wait 0.2", "tapframe MainBookBtndel1.png", "wait 0.2", "dump",
                                     "drag 240 300 240 600 10", "wait 0.3", "dump"});
        ASSERT_EQ(r.unanswered, "");
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.scenes.size(), 3u);
        EXPECT_EQ(r.scenes[0], "CMainBook");
        // One delete button a row.
        const Json& list = r.dumps[0]["root"];
        if (c.entries > 0) {
            EXPECT_NE(findNodeByPicture(list, "MainBookBtndel1.png", c.entries - 1), nullptr);
        }
        EXPECT_EQ(findNodeByPicture(list, "MainBookBtndel1.png", c.entries), nullptr);
        if (c.entries == 0) {
            EXPECT_TRUE(readFile(path) == file) << "nothing to save, nothing written";
            continue;
        }
        // The first entry deleted, the others kept in order; the stray tail goes.
        const std::string after = readFile(path);
        EXPECT_EQ(after.size(), 900u * (c.entries - 1));
        EXPECT_TRUE(after == file.substr(900, 900 * (c.entries - 1)));
    }
}
