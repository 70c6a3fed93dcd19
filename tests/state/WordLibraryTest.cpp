/*
 * Checks the player's word library, a list in GlobalGameRecord that is saved as a plain row of
 * 900-byte entries with no header. Each entry holds three 300-byte texts: key, answer and note.
 * Question builds the input and Entry the exact bytes expected on disk, so tests can compare whole
 * files. Add, remove and ClearWordFromLibrary work on the list in memory, and the file follows
 * only when SaveWordLibrary is called.
 */
#include "StateTestUtil.h"

namespace {

// The key may have at most 294 characters, because " read" or " note" and the terminator must
// still fit into 300 bytes.
tagGlobalReadBase Question(const char* key) {
    tagGlobalReadBase q;
    memset(&q, 0xcc, sizeof(q));  // what follows each text must not reach the file
    strcpy(q.qkey, key);
    strcpy(q.answerRead, (std::string(key) + " read").c_str());
    strcpy(q.note, (std::string(key) + " note").c_str());
    return q;
}

// The unused rest of each field is zero here, while Question leaves 0xcc there, so equality proves
// that saving pads the texts.
std::string Entry(const char* key) {
    std::string e(900, '\0');
    std::string r = std::string(key) + " read", n = std::string(key) + " note";
    e.replace(0, strlen(key), key);
    e.replace(300, r.size(), r);
    e.replace(600, n.size(), n);
    return e;
}

using WordLibraryTest = StateTest;

TEST_F(WordLibraryTest, MissingFileIsCreatedEmpty) {
    EXPECT_EQ(GlobalGameRecord.GetWordLibraryFilePath(), LibraryPath());
    EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), 0);
    ASSERT_TRUE(std::filesystem::exists(LibraryPath()));
    EXPECT_EQ(ReadBytes(LibraryPath()).size(), 0u);
}

TEST_F(WordLibraryTest, SameKeyIsKeptOnce) {
    EXPECT_EQ(GlobalGameRecord.AddWordToLibrary(Question("gaha")), 1);
    EXPECT_EQ(GlobalGameRecord.SaveWordLibrary(), 1);
    const std::string first = ReadBytes(LibraryPath());
    EXPECT_EQ(first, Entry("gaha"));
    // Only the key decides what counts as a duplicate: the differing note is neither added nor
    // merged, and the first entry stays as it was.
    tagGlobalReadBase other = Question("gaha");
    strcpy(other.note, "different note");
    EXPECT_EQ(GlobalGameRecord.AddWordToLibrary(other), 0);
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 1);
    EXPECT_EQ(GlobalGameRecord.SaveWordLibrary(), 1);
    EXPECT_EQ(ReadBytes(LibraryPath()), first);
}

TEST_F(WordLibraryTest, RemovingByKeyKeepsOrder) {
    for (const char* k : {"a", "b", "c"}) GlobalGameRecord.AddWordToLibrary(Question(k));
    GlobalGameRecord.SaveWordLibrary();
    EXPECT_EQ(ReadBytes(LibraryPath()).size(), 2700u);

    char key[] = "b";
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(key), 1);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(key), 0);
    GlobalGameRecord.SaveWordLibrary();
    EXPECT_EQ(ReadBytes(LibraryPath()), Entry("a") + Entry("c"));

    // Emptying the list first makes the checks below depend on what was read back from the file.
    GlobalGameRecord.ClearWordFromLibrary();
    EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), 2);
    tagGlobalReadBase out{};
    ASSERT_EQ(GlobalGameRecord.GetWordFromLibrary(out, 1), 1);
    EXPECT_STREQ(out.qkey, "c");
    EXPECT_STREQ(out.answerRead, "c read");
    EXPECT_STREQ(out.note, "c note");
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(Question("a")), 1);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(Question("zzz")), 0);
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 1);
}

// Positions for removal run from 1 to the count, while GetWordFromLibrary counts from 0. Removing
// 3 and then 1 from a, b, c leaves b, which is read back at index 0.
TEST_F(WordLibraryTest, RemovingByPositionCountsFromOne) {
    for (const char* k : {"a", "b", "c"}) GlobalGameRecord.AddWordToLibrary(Question(k));
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(0u), 0);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(4u), 0);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(3u), 1);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(1u), 1);
    tagGlobalReadBase out{};
    ASSERT_EQ(GlobalGameRecord.GetCountFromLibrary(), 1);
    GlobalGameRecord.GetWordFromLibrary(out, 0);
    EXPECT_STREQ(out.qkey, "b");
}

// With one entry, index 1 is the first one past the end. The comparison takes in the 0xcc filler,
// so even a partial write to out would show.
TEST_F(WordLibraryTest, ReadingPastTheEndLeavesOutUnchanged) {
    GlobalGameRecord.AddWordToLibrary(Question("a"));
    tagGlobalReadBase out = Question("untouched");
    const tagGlobalReadBase copy = out;
    EXPECT_EQ(GlobalGameRecord.GetWordFromLibrary(out, 1), 0);
    EXPECT_EQ(memcmp(&out, &copy, sizeof(out)), 0);
}

TEST_F(WordLibraryTest, ClearingMemoryThenSaveOrLoad) {
    for (const char* k : {"a", "b"}) GlobalGameRecord.AddWordToLibrary(Question(k));
    GlobalGameRecord.SaveWordLibrary();
    GlobalGameRecord.ClearWordFromLibrary();
    EXPECT_EQ(ReadBytes(LibraryPath()).size(), 1800u);  // the file is untouched
    EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), 2);    // and restores the list

    GlobalGameRecord.ClearWordFromLibrary();
    EXPECT_EQ(GlobalGameRecord.SaveWordLibrary(), 1);
    EXPECT_EQ(ReadBytes(LibraryPath()).size(), 0u);
    EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), 0);
}

// The number of entries is the length divided by 900, rounded down: 2000 bytes give 2 entries, and
// the save writes 1800, dropping the last 200. Loading replaces the list instead of adding to it,
// or the counts would grow from case to case.
TEST_F(WordLibraryTest, PartialTrailingBlockIsDropped) {
    struct {
        size_t len;
        int entries;
    } cases[] = {{0, 0}, {1, 0}, {899, 0}, {900, 1}, {901, 1}, {2000, 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.len);
        WriteBytes(LibraryPath(), std::string(c.len, '\0'));
        EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), c.entries);
        EXPECT_EQ(GlobalGameRecord.SaveWordLibrary(), 1);
        EXPECT_EQ(ReadBytes(LibraryPath()).size(), 900u * c.entries);
    }
}

TEST_F(WordLibraryTest, UnterminatedFieldsStayInsideTheirEntry) {
    WriteBytes(LibraryPath(), std::string(1800, 'x'));
    ASSERT_EQ(GlobalGameRecord.LoadWordLibrary(), 2);
    tagGlobalReadBase out{};
    ASSERT_EQ(GlobalGameRecord.GetWordFromLibrary(out, 0), 1);
    // Each field gives up its 300th byte to a terminator; without it, reading the key would run on
    // into the answer.
    EXPECT_EQ(std::string(out.qkey), std::string(299, 'x'));
    EXPECT_EQ(std::string(out.note), std::string(299, 'x'));
    // The key handed back is the one that removes it; both entries share it.
    EXPECT_EQ(GlobalGameRecord.AddWordToLibrary(out), 0);
    EXPECT_EQ(GlobalGameRecord.RemoveWordFromLibrary(out.qkey), 1);
    // Loading does not merge equal keys, and removing by key takes out a single match, so one of
    // the two entries is left.
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 1);
}

}  // namespace
