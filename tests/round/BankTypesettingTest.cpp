// Every question of the bundled bank as the round breaks it: no line begins
// with a closing mark or ends with an opening one, and none needs more lines
// than plain breaking at the width gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/TextLines.h"
#include "engine/base/LineBreak.h"
#include "engine/base/Utf8.h"
#include "engine/render/TextRenderer.h"
#include "round/PlayGame.h"
#include "tests/support/BundledBank.h"

namespace {

constexpr int kSize = 25;
constexpr int kWidth = 350;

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
    const std::vector<tagBankRow> bank = ReadBundledBank(LAOTIE_RES_DIR "/database.db");
    ASSERT_EQ(bank.size(), 330u) << "the bundled bank at " LAOTIE_RES_DIR;
    eng::TextStyle plain;
    plain.size = kSize;
    const float oneLine = eng::measureText("x", plain).height;
    for (const tagBankRow& row : bank) {
        SCOPED_TRACE(row.where);
        const std::string text = row.record.question;
        std::string lines[8];
        const int n = CPlayGame::GetText(text.c_str(), lines, 8, kSize, kWidth);
        EXPECT_LE(n, 5);
        EXPECT_LE(n, PlainLineCount(text));
        std::string joined;
        for (int j = 0; j < n; ++j) joined += lines[j];
        EXPECT_EQ(joined, text) << "nothing lost or added";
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
