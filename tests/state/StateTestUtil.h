#pragma once
// A fresh private data directory per test, and byte-level file helpers.
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "state/GameRecord.h"
#include "state/GlobalGameUnits.h"
#include "tests/support/DataDirFixture.h"

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void Put32(std::string& b, size_t off, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

inline int32_t Get32(const std::string& b, size_t off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(b[off + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

// Identifies the file now at path; every atomic save puts a new one there.
inline ino_t FileId(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

inline std::string RecordBytesInMemory() {
    return std::string(reinterpret_cast<const char*>(&GlobalGameRecord.m_GameRecord), 644);
}

using StateTest = DataDirTest;
