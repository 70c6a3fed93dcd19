// Every question of the bundled bank as the round breaks it: no line begins
// with a closing mark or ends with an opening one, and none needs more lines
// than plain breaking at the width gave it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/TextLines.h"
#include "engine/base/LineBreak.h"
#include "engine/base/Utf8.h"
#include "engine/render/TextRenderer.h"
#include "round/PlayGame.h"

namespace {

constexpr int kSize = 25;
constexpr int kWidth = 350;

struct Question {
    std::string where;
    std::string text;  // GBK
};

std::vector<Question> BundledQuestions() {
    std::vector<Question> out;
    sqlite3* db = nullptr;
    const std::string path = std::string(LAOTIE_RES_DIR) + "/database.db";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    for (const char* table : {"shenyang", "jilin", "heilongjiang", "GetSpecialQuesTion_sy", "GetSpecialQuesTion_jl",
                              "GetSpecialQuesTion_hlj"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT id, question FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* q = reinterpret_cast<const char*>(sqlite3_column_blob(st, 1));
            out.push_back({std::string(table) + " id " + std::to_string(sqlite3_column_int(st, 0)),
                           std::string(q ? q : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)))});
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Breaking at the width alone, with no care for the marks.
int PlainLineCount(const std::string& gbk) {
    int u = 0, k = 0;
    for (size_t i = 0; i < gbk.size(); ++i) {
        int w = (kSize + 1) / 2;
        if (static_cast<unsigned char>(gbk[i]) & 0x80) {
            w = kSize;
            ++i;
        }
        u += w;
        if (u > kWidth) {
            ++k;
            u = w;
        }
    }
    return k + 1;
}

int Width(const std::u32string& s) {
    int w = 0;
    for (char32_t c : s) w += c < 0x80 ? (kSize + 1) / 2 : kSize;
    return w;
}

TEST(BankTypesetting, EveryQuestionBreaksWellInNoMoreLinesThanBefore) {
    const std::vector<Question> bank = BundledQuestions();
    ASSERT_EQ(bank.size(), 330u) << "the bundled bank at " LAOTIE_RES_DIR;
    eng::TextStyle plain;
    plain.size = kSize;
    const float oneLine = eng::measureText("x", plain).height;
    for (const Question& q : bank) {
        SCOPED_TRACE(q.where);
        std::string lines[8];
        const int n = CPlayGame::GetText(q.text.c_str(), lines, 8, kSize, kWidth);
        EXPECT_LE(n, 5);
        EXPECT_LE(n, PlainLineCount(q.text));
        std::string joined;
        for (int j = 0; j < n; ++j) joined += lines[j];
        EXPECT_EQ(joined, q.text) << "nothing lost or added";
        for (int j = 0; j < n; ++j) {
            const std::u32string line = eng::decodeUtf8(GBKToUTF8Copy(lines[j].c_str()));
            ASSERT_FALSE(line.empty()) << "line " << j;
            EXPECT_FALSE(j > 0 && eng::isClosingMark(line.front())) << GBKToUTF8Copy(lines[j].c_str());
            EXPECT_FALSE(j + 1 < n && eng::isOpeningMark(line.back())) << GBKToUTF8Copy(lines[j].c_str());
            // Past the width only hanging marks.
            size_t body = line.size();
            while (body > 0 && eng::isClosingMark(line[body - 1]) && line.size() - body < eng::kMaxHangingMarks)
                --body;
            EXPECT_LE(Width(line.substr(0, body)), kWidth) << GBKToUTF8Copy(lines[j].c_str());
            // The round's label draws the line as one line, its marks hanging.
            eng::TextStyle label;
            label.font = "Marker Felt";
            label.size = kSize;
            label.box = eng::Size(350.4f, 0);
            EXPECT_EQ(eng::measureText(GBKToUTF8Copy(lines[j].c_str()), label).height, oneLine)
                << GBKToUTF8Copy(lines[j].c_str());
        }
    }
}

TEST(BankTypesetting, GbkMarksReadAsTheirUnicodeMarks) {
    // Rows 1 and 3 hold every GBK punctuation mark; the converter is the judge.
    for (unsigned lead : {0xA1u, 0xA3u})
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const unsigned char ch[3] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail), 0};
            const std::u32string u = eng::decodeUtf8(GBKToUTF8Copy(reinterpret_cast<const char*>(ch)));
            ASSERT_EQ(u.size(), 1u) << std::hex << lead << trail;
            const char32_t mark = GBKMarkCodePoint(ch, 2);
            if (mark) {
                EXPECT_EQ(mark, u[0]) << std::hex << lead << trail;
            } else {
                EXPECT_FALSE(eng::isClosingMark(u[0]) || eng::isOpeningMark(u[0])) << std::hex << lead << trail;
            }
        }
}

}  // namespace
