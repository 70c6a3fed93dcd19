#pragma once
// A private folder for each fuzzer run (its data directory or scratch
// files), removed when libFuzzer exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

inline const std::string& FuzzDir() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string* dir = [] {
        char tmpl[] = "/tmp/laotie_fuzz_XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        auto* d = new std::string(tmpl);
        // libFuzzer leaves through exit() when its time is up.
        atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzDir(), ec);
        });
        return d;
    }();
    return *dir;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

#define FUZZ_CHECK(cond)                                  \
    do {                                                  \
        if (!(cond)) {                                    \
            fprintf(stderr, "check failed: %s\n", #cond); \
            abort();                                      \
        }                                                 \
    } while (0)
