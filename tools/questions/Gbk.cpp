/*
 * Names the bank's tables, source files and columns, and validates, converts and measures GBK text
 * for the builder and the checker. The three name lists are read by index, so their order is part
 * of the contract. Validation walks the bytes by GBK's structure and lets the converter settle
 * whether a pair is assigned; the display helper validates first and falls back to hex.
 */
#include "Gbk.h"

#include <cstdio>

#include "game/base/Gbk.h"

namespace qbank {

// isSpecialTable goes by position, so the first three must stay the ordinary tables, and
// kSourceFiles must keep the same order.
const char* const kTables[6] = {"shenyang",
                                "jilin",
                                "heilongjiang",
                                "GetSpecialQuesTion_sy",
                                "GetSpecialQuesTion_jl",
                                "GetSpecialQuesTion_hlj"};
// The source file of each table under content/questions, without ".txt".
const char* const kSourceFiles[6] = {"shenyang", "jilin", "heilongjiang", "cities_sy", "cities_jl", "cities_hlj"};
const char* const kColumns[11] = {"id",      "qkey",    "question",   "answerRight",
                                  "answerA", "answerB", "answerC",    "answerD",
                                  "answerRead", "note", "answerRightIndex"};

bool convert(const std::string& in, std::string& out, const char* from, const char* to) {
    return ConvertText(in, out, from, to);
}

std::string gbkForDisplay(const std::string& gbk) {
    std::string utf8;
    if (firstInvalidGbk(gbk) < 0 && convert(gbk, utf8, "GBK", "UTF-8")) return utf8;
    std::string hex;
    char b[4];
    for (unsigned char c : gbk) {
        snprintf(b, sizeof b, "%02X", c);
        hex += b;
    }
    return "X'" + hex + "'";
}

long firstInvalidGbk(const std::string& gbk) {
    size_t i = 0;
    while (i < gbk.size()) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        // Zero is below 0x80 but still refused, as C string functions would end the text there.
        if (c == 0) return static_cast<long>(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c == 0x80 || c == 0xFF || i + 1 >= gbk.size()) return static_cast<long>(i);
        unsigned char t = static_cast<unsigned char>(gbk[i + 1]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return static_cast<long>(i);
        // The pair has the right shape, but its code may be unassigned; only a trial conversion
        // tells.
        std::string pair = gbk.substr(i, 2), ignored;
        if (!convert(pair, ignored, "GBK", "UTF-8")) return static_cast<long>(i);
        i += 2;
    }
    return -1;
}

int textWidth(const std::string& gbk, int size) {
    int u = 0;
    for (size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) & 0x80) {
            u += size;
            ++i;
        } else {
            // Rounded up: size 25 gives 13, so "A中" measures 13 + 25 = 38.
            u += (size + 1) / 2;
        }
    }
    return u;
}

}  // namespace qbank
