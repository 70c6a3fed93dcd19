/*
 * Builds each test's directory with mkdtemp and points the game's data path at it, so nothing is
 * read from or written to a player's real files. The record and library are process-wide globals,
 * which is why SetUp clears them.
 */
#pragma once
// A fresh private data directory per test, removed afterwards, with the
// record and word library in memory emptied around each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "base/HostEnv.h"
#include "state/GameRecord.h"

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/laotie-test-XXXXXX";
        // mkdtemp fills in the X's in place, so the template is a writable array. A failure leaves
        // SetUp here, before the data path changes.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir = tmpl;
        SetPrivateDataDir(dataDir);
        std::memset(&GlobalGameRecord.m_GameRecord, 0, sizeof GlobalGameRecord.m_GameRecord);
        GlobalGameRecord.ClearWordFromLibrary();
    }
    void TearDown() override {
        GlobalGameRecord.ClearWordFromLibrary();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::string RecordPath() const { return dataDir + "/wvk.cxs"; }
    std::string LibraryPath() const { return dataDir + "/WordLibrary.cxs"; }

    std::string dataDir;
};
