// A save killed at any moment must leave the old file or the new one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "StateTestUtil.h"
#include "engine/base/Log.h"

namespace {

// Runs save(i) for i = 0, 1, 2 … in a child until it is killed at a random
// moment; after each kill the file must be one of the two complete versions:
// a, which it holds at the start, or b, which save(0) writes.
template <class Save>
void KillWhileSaving(const std::string& path, const std::string& a, const std::string& b, Save save) {
    ASSERT_EQ(ReadBytes(path), a);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    int sawA = 0, sawB = 0;
    for (int iter = 0; iter < 200; ++iter) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (unsigned i = 0;; ++i) save(i);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == a || now == b) << "iteration " << iter << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;
    }
    // Otherwise no kill came after a finished save and the test proved nothing.
    EXPECT_GT(sawB, 0) << sawA << " times the old version only";
}

class CrashSafetyTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        eng::setLogToStderr(false);
    }
    void TearDown() override {
        eng::setLogToStderr(true);
        StateTest::TearDown();
    }
};

TEST_F(CrashSafetyTest, RecordIsAlwaysWhole) {
    GlobalGameRecord.LoadRecord();
    tagGameRecordData recA = GlobalGameRecord.m_GameRecord;
    tagGameRecordData recB = recA;
    recB.nGold = 4242;
    recB.nSex = 2;
    recB.Success[19].nCount3 = 99;
    const std::string a(reinterpret_cast<const char*>(&recA), 644);
    const std::string b(reinterpret_cast<const char*>(&recB), 644);
    KillWhileSaving(RecordPath(), a, b, [&](unsigned i) {
        GlobalGameRecord.m_GameRecord = (i % 2) ? recA : recB;
        GlobalGameRecord.SaveRecord();
    });
}

TEST_F(CrashSafetyTest, WordLibraryIsAlwaysWhole) {
    tagGlobalReadBase q{};
    for (int k = 0; k < 40; ++k) {
        snprintf(q.qkey, sizeof(q.qkey), "key %d", k);
        GlobalGameRecord.AddWordToLibrary(q);
    }
    GlobalGameRecord.SaveWordLibrary();
    const std::string longer = ReadBytes(LibraryPath());
    GlobalGameRecord.RemoveWordFromLibrary(1u);
    GlobalGameRecord.SaveWordLibrary();
    const std::string shorter = ReadBytes(LibraryPath());
    ASSERT_EQ(longer.size(), 36000u);
    ASSERT_EQ(shorter.size(), 35100u);
    KillWhileSaving(LibraryPath(), shorter, longer, [&](unsigned i) {
        if (i % 2) {
            GlobalGameRecord.RemoveWordFromLibrary(1u);
        } else {
            GlobalGameRecord.ClearWordFromLibrary();
            for (int k = 0; k < 40; ++k) {
                snprintf(q.qkey, sizeof(q.qkey), "key %d", k);
                GlobalGameRecord.AddWordToLibrary(q);
            }
        }
        GlobalGameRecord.SaveWordLibrary();
    });
}

}  // namespace
