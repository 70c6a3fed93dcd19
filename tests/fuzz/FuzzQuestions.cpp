// Any bytes as the question database, read the way a province play reads
// it: the ten cities of each province dealt their ten records, every
// question shuffled, broken into the round's lines and every text converted
// from GBK for drawing. A deal is whole or nothing, a shuffle keeps the
// right answer and the lines never split a character.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzTemp.h"
#include "base/GlobalUtil.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"
#include "questions/DataBaseRead.h"
#include "round/PlayGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStderr(false);
    SetPrivateDataDir(FuzzDir());
    SetHostTimeSource([] { return time_t(1700000000); });
    return 0;
}

namespace {

bool Terminated(const char* field) { return strnlen(field, 300) < 300; }

void CheckLines(const char* text) {
    std::string lines[CPlayGame::kMaxTextLines];
    const int n = CPlayGame::GetText(text, lines, CPlayGame::kMaxTextLines, CPlayGame::kTextSize, 350);
    FUZZ_CHECK(n >= 1 && n <= CPlayGame::kMaxTextLines);
    std::string joined;
    for (int i = 0; i < n; ++i) {
        joined += lines[i];
        GBKToUTF8Copy(lines[i].c_str());
    }
    // The lines are the text's start, cut only between characters.
    FUZZ_CHECK(joined.size() <= strlen(text));
    FUZZ_CHECK(memcmp(joined.data(), text, joined.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile(GetPrivateFilePath("database.db"), data, size);
    CDataBaseRead db;
    for (int province = 1; province <= 3; ++province) {
        ClearProvincePool(province);
        for (int k = 1; k <= 10; ++k) {
            tagReadBase* records = nullptr;
            const int n = db.ReadQuesTionNoRepeatNew(province, 100 * province + k, &records);
            FUZZ_CHECK((n == 10) == (records != nullptr));
            FUZZ_CHECK(n == 0 || n == 10);
            if (!records) break;
            for (int i = 0; i < 10; ++i) {
                const tagReadBase& q = records[i];
                for (const char* f : {q.qkey, q.question, q.answerRight, q.answerA, q.answerB, q.answerC, q.answerD,
                                      q.answerRead, q.note})
                    FUZZ_CHECK(Terminated(f));
                const tagReadBase r = db.RandQuesTion(q);
                FUZZ_CHECK(r.answerRightIndex >= 1 && r.answerRightIndex <= 4);
                const char* answers[4] = {r.answerA, r.answerB, r.answerC, r.answerD};
                FUZZ_CHECK(strcmp(answers[r.answerRightIndex - 1], q.answerA) == 0);
                CheckLines(r.question);
                for (const char* a : answers) GBKToUTF8Copy(a);
                // What the notebook and the dictionary show of it.
                GBKToUTF8Copy(r.qkey);
                GBKToUTF8Copy(r.answerRead);
                GBKToUTF8Copy(r.note);
            }
            delete[] records;
        }
    }
    return 0;
}
