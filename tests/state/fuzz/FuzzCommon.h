#pragma once
// Each fuzzer works in a private data directory of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/HostEnv.h"

inline void UseTempDataDir() {
    char tmpl[] = "/tmp/laotie_fuzz_XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    SetPrivateDataDir(tmpl);
    // libFuzzer leaves through exit() when its time is up.
    atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(GetPrivateDataDir(), ec);
    });
}

inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) {   \
            fprintf(stderr, "check failed: %s\n", #cond); \
            abort();     \
        }                \
    } while (0)
