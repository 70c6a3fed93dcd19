/*
 * Checks the saved game record byte by byte: a 644-byte image is put in the private data directory
 * or created there by LoadRecord, then compared with GlobalGameRecord's memory and with what
 * SaveRecord writes back. The record and the word library live in that one global object, so the
 * tests load or fill the record before they judge its contents. NewRecordBytes is the shared
 * reference, and the first test ties it to what LoadRecord produces when no file exists.
 */
#include "StateTestUtil.h"

namespace {

// A first-start record laid out from the file table by hand.
std::string NewRecordBytes() {
    std::string b(644, '\0');
    b[0] = b[1] = b[2] = b[3] = 1;  // music, sound, notebook help, guide
    const int32_t tools[8] = {11, 2, 12, 2, 13, 2, 14, 2};
    for (int i = 0; i < 8; ++i) Put32(b, 28 + 4 * i, tools[i]);
    Put32(b, 60, 1);
    Put32(b, 148, 2);
    Put32(b, 236, 3);
    // Each province takes 88 bytes from offset 60 on: its number, ten 8-byte pairs of city id and
    // level, then the flag bytes. For p = 2 and j = 5, id 205 goes to 176 + 40 - 32 = 184 and its
    // level to 188. The first city of each province starts at level 0, the others at -1.
    for (int p = 1; p <= 3; ++p)
        for (int j = 1; j <= 10; ++j) {
            Put32(b, 88 * p + 8 * j - 32, 100 * p + j);
            Put32(b, 88 * p + 8 * j - 28, j == 1 ? 0 : -1);
        }
    b[145] = 1;  // Liaoning unlocked
    b[146] = 1;  // and its unlock already shown
    return b;
}

TEST_F(StateTest, FirstStartCreatesNewRecordAndSavesAreStable) {
    EXPECT_EQ(GlobalGameRecord.GetFilePath(), RecordPath());
    EXPECT_EQ(GlobalGameRecord.LoadRecord(), 1);
    const std::string expected = NewRecordBytes();
    const std::string file = ReadBytes(RecordPath());
    ASSERT_EQ(file.size(), 644u);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(RecordBytesInMemory(), expected);

    // The second save would expose a writer that appends or that changes the record while saving.
    EXPECT_EQ(GlobalGameRecord.SaveRecord(), 1);
    EXPECT_EQ(GlobalGameRecord.SaveRecord(), 1);
    EXPECT_EQ(ReadBytes(RecordPath()), expected);
}

// Loading must not clamp or repair values, because a corrected field would change the file at the
// next save.
TEST_F(StateTest, OutOfRangeValuesAreKeptAsRead) {
    std::string b = NewRecordBytes();
    b[0] = 7;
    b[8] = static_cast<char>(0xff);
    Put32(b, 4, 123);                // share counter
    Put32(b, 12, 9);                 // character
    Put32(b, 16, -50);               // gold
    Put32(b, 88 * 1 + 8 * 1 - 28, 42);  // level of city 101
    b[87] = 5;                       // a reserved byte
    WriteBytes(RecordPath(), b);

    GlobalGameRecord.LoadRecord();
    const tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    EXPECT_EQ(r.bMusic, 7);
    EXPECT_EQ(r.nShareCount, 123);
    EXPECT_EQ(r.nSex, 9);
    EXPECT_EQ(r.nGold, -50);
    EXPECT_EQ(r.Provinces[0].Cities[0].nLevel, 42);
    EXPECT_EQ(GlobalGameRecord.SaveRecord(), 1);
    // Comparing the whole image also covers bytes without a field check above, such as the 0xff at
    // offset 8.
    EXPECT_EQ(ReadBytes(RecordPath()), b);

    // An unsaved change (the share counter's way) is gone at the next reload.
    GlobalGameRecord.m_GameRecord.nShareCount = 4;
    GlobalGameRecord.LoadRecord();
    EXPECT_EQ(GlobalGameRecord.m_GameRecord.nShareCount, 123);
}

// An existing file, even an empty one, does not trigger the first-start defaults. With 17 bytes,
// offsets 0 to 16 are replaced and the other 627 bytes keep the 0xab fill; of 700 bytes only the
// first 644 are read. Saving then brings the file to 644 bytes in each case.
TEST_F(StateTest, FileOfWrongLengthReplacesOnlyWhatItHolds) {
    for (size_t len : {size_t(0), size_t(1), size_t(17), size_t(643), size_t(644), size_t(700)}) {
        SCOPED_TRACE(len);
        memset(&GlobalGameRecord.m_GameRecord, 0xab, 644);
        WriteBytes(RecordPath(), std::string(len, '\x11'));
        EXPECT_EQ(GlobalGameRecord.LoadRecord(), 1);
        const std::string mem = RecordBytesInMemory();
        const size_t n = std::min<size_t>(len, 644);
        EXPECT_EQ(mem.substr(0, n), std::string(n, '\x11'));
        EXPECT_EQ(mem.substr(n), std::string(644 - n, '\xab'));
        EXPECT_EQ(GlobalGameRecord.SaveRecord(), 1);
        EXPECT_EQ(ReadBytes(RecordPath()).size(), 644u);
    }
}

TEST_F(StateTest, ClearAllDataResetsProgressOnly) {
    GlobalGameRecord.LoadRecord();
    tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    r.bMusic = 0;
    r.bGuide = 0;
    r.nShareCount = 3;
    r.bMusicOwed = 1;
    r.nSex = 2;
    r.nGold = 500;
    r.nSkillLevel = 3;
    r.Tools[2].nToolCount = 7;
    r.Success[3].bDone = 1;
    r.Success[3].nCount = 321;
    for (tagProvinceRecord& p : r.Provinces) {
        for (tagCityPass& c : p.Cities) c.nLevel = 3;
        p.bPassed = p.bUnlocked = p.bUnlockShown = 1;
    }
    GlobalGameRecord.SaveRecord();
    tagGlobalReadBase q{};
    strcpy(q.qkey, "key");
    GlobalGameRecord.AddWordToLibrary(q);
    GlobalGameRecord.SaveWordLibrary();
    ASSERT_EQ(ReadBytes(LibraryPath()).size(), 900u);

    // Read before the clear, so the settings, gold, tools and achievements set above remain
    // expected. The 264 bytes replaced at offset 60 are the three 88-byte province blocks.
    std::string expected = ReadBytes(RecordPath());
    const std::string fresh = NewRecordBytes();
    expected.replace(60, 264, fresh.substr(60, 264));  // cities and province flags
    Put32(expected, 12, 0);                            // character
    Put32(expected, 20, 0);                            // skill level

    EXPECT_EQ(GlobalGameRecord.ClearAllData(), 1);
    EXPECT_EQ(ReadBytes(RecordPath()), expected);
    EXPECT_EQ(ReadBytes(LibraryPath()).size(), 0u);
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 0);
}

TEST_F(StateTest, LeftoverTemporaryFileIsIgnored) {
    WriteBytes(RecordPath(), NewRecordBytes());
    WriteBytes(RecordPath() + ".tmp", std::string(100, '\x7f'));
    GlobalGameRecord.LoadRecord();
    EXPECT_EQ(RecordBytesInMemory(), NewRecordBytes());
    GlobalGameRecord.m_GameRecord.nGold = 77;
    EXPECT_EQ(GlobalGameRecord.SaveRecord(), 1);
    EXPECT_EQ(Get32(ReadBytes(RecordPath()), 16), 77);
    EXPECT_FALSE(std::filesystem::exists(RecordPath() + ".tmp"));
}

// With no directory to write to, only the save and clear calls report failure through their 0;
// LoadRecord still returns 1 and the record stays usable in memory.
TEST_F(StateTest, UnwritableDirectoryFailsQuietly) {
    SetPrivateDataDir(dataDir + "/missing");
    EXPECT_EQ(GlobalGameRecord.LoadRecord(), 1);  // a new record, in memory only
    EXPECT_EQ(RecordBytesInMemory(), NewRecordBytes());
    EXPECT_EQ(GlobalGameRecord.SaveRecord(), 0);
    EXPECT_EQ(GlobalGameRecord.SuccessGameTime(400), 1);  // still counts, in memory
    EXPECT_EQ(GlobalGameRecord.m_GameRecord.nGold, 10);
    EXPECT_EQ(GlobalGameRecord.LoadWordLibrary(), 0);
    EXPECT_EQ(GlobalGameRecord.SaveWordLibrary(), 0);
    EXPECT_EQ(GlobalGameRecord.ClearAllData(), 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/missing"));
}

}  // namespace
