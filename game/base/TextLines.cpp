#include "base/TextLines.h"

#include <vector>

#include "engine/base/LineBreak.h"

namespace {

// GB2312 row 1 from A1A1: the CJK symbols and punctuation.
constexpr char32_t kRow1[] = {
    0x3000, 0x3001, 0x3002, 0x00B7, 0x02C9, 0x02C7, 0x00A8, 0x3003, 0x3005, 0x2014, 0xFF5E,
    0x2016, 0x2026, 0x2018, 0x2019, 0x201C, 0x201D, 0x3014, 0x3015, 0x3008, 0x3009, 0x300A,
    0x300B, 0x300C, 0x300D, 0x300E, 0x300F, 0x3016, 0x3017, 0x3010, 0x3011,
};

struct Char {
    size_t at;
    int len;
    int width;
    char32_t mark;
};

bool Closing(const Char& c) { return c.mark && eng::isClosingMark(c.mark); }
bool Opening(const Char& c) { return c.mark && eng::isOpeningMark(c.mark); }

}  // namespace

char32_t GBKMarkCodePoint(const unsigned char* ch, int len) {
    if (len == 1) return ch[0] < 0x80 ? ch[0] : 0;
    if (len != 2) return 0;
    const unsigned lead = ch[0], trail = ch[1];
    if (lead == 0xA1 && trail >= 0xA1 && trail < 0xA1 + sizeof kRow1 / sizeof kRow1[0]) return kRow1[trail - 0xA1];
    // Row 3 is full-width ASCII, but for its yuan sign and overline.
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        if (trail == 0xA4) return 0xFFE5;
        if (trail == 0xFE) return 0xFFE3;
        return 0xFF01 + (trail - 0xA1);
    }
    return 0;
}

int BreakGBKLines(const char* text, std::string* lines, int maxLines, int size, int width) {
    if (!lines || maxLines <= 0) return 0;
    for (int i = 0; i < maxLines; ++i) lines[i].clear();
    if (!text) return 1;
    const int halfWidth = (size + 1) / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(text);

    // Each line as a run of characters; only lines[] gets bytes at the end.
    std::vector<Char> chars;
    for (size_t i = 0; p[i];) {
        const bool wide = (p[i] & 0x80) != 0;
        const int len = (wide && p[i + 1]) ? 2 : 1;  // a lone lead byte at the end stays alone
        chars.push_back({i, len, wide ? size : halfWidth, GBKMarkCodePoint(p + i, len)});
        i += static_cast<size_t>(len);
    }
    std::vector<size_t> starts{0};  // index of each line's first character
    int u = 0;
    int hung = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        u += c.width;
        if (u <= width) continue;
        const size_t start = starts.back();
        size_t cut = i;
        if (Closing(c) && i > start) {
            if (hung < eng::kMaxHangingMarks) {
                ++hung;  // past the width, still on this line
                continue;
            }
            // Too many to hang ("”，"): the character before them goes down too.
            size_t run = i;
            while (run > start && Closing(chars[run - 1])) --run;
            if (run > start + 1) cut = run - 1;
        }
        // Opening marks at the end of this line go down with what follows.
        while (cut > start + 1 && Opening(chars[cut - 1])) --cut;
        if (cut == start + 1 && Opening(chars[start])) cut = i;  // nothing but marks: leave them
        starts.push_back(cut);
        u = 0;
        for (size_t k = cut; k <= i; ++k) u += chars[k].width;
        hung = 0;
    }

    const int count = static_cast<int>(starts.size());
    for (int k = 0; k < count && k < maxLines; ++k) {
        const size_t b = starts[k];
        const size_t e = k + 1 < count ? starts[k + 1] : chars.size();
        if (b < e) lines[k].assign(text + chars[b].at, chars[e - 1].at + chars[e - 1].len - chars[b].at);
    }
    return count < maxLines ? count : maxLines;
}

int FindBadGBKLine(const std::string* lines, int count) {
    for (int k = 0; k < count; ++k) {
        const auto* s = reinterpret_cast<const unsigned char*>(lines[k].data());
        const size_t n = lines[k].size();
        if (n == 0) continue;
        const int firstLen = (s[0] & 0x80) && n > 1 ? 2 : 1;
        if (k > 0 && eng::isClosingMark(GBKMarkCodePoint(s, firstLen))) return k;
        if (k + 1 < count) {
            // The last character: walk from the start, as GBK cannot be read backwards.
            size_t at = 0;
            int len = 1;
            for (size_t i = 0; i < n; i += static_cast<size_t>(len)) {
                at = i;
                len = (s[i] & 0x80) && i + 1 < n ? 2 : 1;
            }
            if (eng::isOpeningMark(GBKMarkCodePoint(s + at, len))) return k;
        }
    }
    return -1;
}
