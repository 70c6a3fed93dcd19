/*
 * Converts between UTF-8 bytes and code points. decodeUtf8() repeats decodeUtf8At(), which checks
 * one sequence and reports how many bytes to move on; appendUtf8() does the reverse for a single
 * code point. Bad input turns into U+FFFD in both directions instead of an error.
 */
#include "engine/base/Utf8.h"

namespace eng {

Utf8Step decodeUtf8At(std::string_view s, size_t i) {
    // char may be signed; without the cast, bytes from 0x80 up could come out negative and fail
    // the range tests.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    if (c < 0x80) return {c, 1, true};
    size_t len = 0;
    char32_t cp = 0;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could begin nothing but overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;       // overlong
        else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;       // overlong
        else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    }
    // A stray continuation byte or impossible lead byte: the defaults give U+FFFD, length 1, not
    // valid.
    if (len == 0) return {};
    size_t k = 1;
    for (; k < len; ++k) {
        if (i + k >= s.size()) return {kReplacementChar, k, false};
        const unsigned b = byte(i + k);
        // The offending byte isn't counted in k, so it is decoded next: E4 B8 41 gives one U+FFFD
        // of length 2, then "A".
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {kReplacementChar, k, false};
        // Each further byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, len, true};
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Step step = decodeUtf8At(utf8, i);
        out.push_back(step.cp);
        i += step.length;
    }
    return out;
}

void appendUtf8(std::string& o, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
    if (cp < 0x80) {
        o += static_cast<char>(cp);
    } else if (cp < 0x800) {
        o += static_cast<char>(0xC0 | (cp >> 6));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        o += static_cast<char>(0xE0 | (cp >> 12));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        o += static_cast<char>(0xF0 | (cp >> 18));
        o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace eng
