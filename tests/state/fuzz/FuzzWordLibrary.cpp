// Any bytes as the word library: whole entries load, every entry reads back
// terminated and can be found and removed by the key it reads back with.
#include <cstdint>
#include <cstring>

#include "base/HostEnv.h"
#include "state/GameRecord.h"
#include "tests/fuzz/FuzzTemp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetPrivateDataDir(FuzzDir());
    return 0;
}

// Random mutation seldom grows an input to 900 bytes, so the first two bytes
// choose the file's length (0-4 whole entries and a partial tail) and the
// rest is repeated to fill it.
static std::string FileFromInput(const uint8_t* data, size_t size) {
    if (size < 3) return std::string(reinterpret_cast<const char*>(data), size);
    const size_t len = (data[0] % 5) * 900 + (data[1] % 8) * 113;
    std::string file(len, '\0');
    for (size_t i = 0; i < len; ++i) file[i] = static_cast<char>(data[2 + i % (size - 2)]);
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    CGameRecord& rec = GlobalGameRecord;
    const std::string path = rec.GetWordLibraryFilePath();
    const std::string file = FileFromInput(input, inputSize);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
    const size_t size = file.size();
    WriteFuzzFile(path, data, size);

    const int n = rec.LoadWordLibrary();
    FUZZ_CHECK(n == static_cast<int>(size / 900));
    FUZZ_CHECK(rec.GetCountFromLibrary() == n);

    static tagGlobalReadBase out;
    for (int i = 0; i < n; ++i) {
        FUZZ_CHECK(rec.GetWordFromLibrary(out, static_cast<unsigned>(i)) == 1);
        FUZZ_CHECK(strnlen(out.qkey, 300) < 300);
        FUZZ_CHECK(strnlen(out.answerRead, 300) < 300);
        FUZZ_CHECK(strnlen(out.note, 300) < 300);
        FUZZ_CHECK(rec.AddWordToLibrary(out) == 0);  // its key is there already
    }
    FUZZ_CHECK(rec.GetWordFromLibrary(out, static_cast<unsigned>(n)) == 0);

    // A question record made of the raw bytes, unterminated fields and all.
    static tagGlobalReadBase raw;
    memset(&raw, 0, sizeof(raw));
    memcpy(&raw, data, size < sizeof(raw) ? size : sizeof(raw));
    const int added = rec.AddWordToLibrary(raw);

    FUZZ_CHECK(rec.SaveWordLibrary() == 1);
    rec.ClearWordFromLibrary();
    FUZZ_CHECK(rec.LoadWordLibrary() == n + added);

    for (int left = n + added; left > 0; --left) {
        FUZZ_CHECK(rec.GetWordFromLibrary(out, static_cast<unsigned>(left - 1)) == 1);
        FUZZ_CHECK(rec.RemoveWordFromLibrary(static_cast<const char*>(out.qkey)) == 1);
        FUZZ_CHECK(rec.GetCountFromLibrary() == left - 1);
    }
    FUZZ_CHECK(rec.ClearWordLibrary() == 1);
    FUZZ_CHECK(rec.LoadWordLibrary() == 0);
    return 0;
}
