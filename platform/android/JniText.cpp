#include "platform/android/JniText.h"

#include <cstdint>

#include "engine/base/Utf8.h"

namespace host {
namespace {

bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One unit of modified UTF-8: standard UTF-8 up to U+FFFF, plus C0 80 for
// U+0000 and three-byte surrogate halves, which come through as they are for
// the caller to pair. Four-byte forms are not modified UTF-8.
eng::Utf8Step decodeModifiedAt(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    if (b(i) == 0xC0 && i + 1 < s.size() && b(i + 1) == 0x80) return {0, 2, true};
    if (b(i) == 0xED && i + 2 < s.size() && (b(i + 1) & 0xE0) == 0xA0 && (b(i + 2) & 0xC0) == 0x80)
        return {char32_t(0xD000 | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F)), 3, true};
    if (b(i) >= 0xF0) return {};
    return eng::decodeUtf8At(s, i);
}

}  // namespace

std::string Utf8ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size();) {
        const eng::Utf8Step step = eng::decodeUtf8At(utf8, i);
        i += step.length;
        char32_t cp = step.cp;
        if (cp == 0) {
            out += "\xC0\x80";
        } else if (cp >= 0x10000) {
            // Each half is below U+10000, so three bytes. appendUtf8 refuses
            // surrogates, so they are written out here.
            cp -= 0x10000;
            for (char32_t half : {char32_t(0xD800 + (cp >> 10)), char32_t(0xDC00 + (cp & 0x3FF))}) {
                out += static_cast<char>(0xE0 | (half >> 12));
                out += static_cast<char>(0x80 | ((half >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (half & 0x3F));
            }
        } else {
            eng::appendUtf8(out, cp);
        }
    }
    return out;
}

std::string ModifiedUtf8ToUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        const eng::Utf8Step step = decodeModifiedAt(modified, i);
        i += step.length;
        const char32_t u = step.cp;
        if (isHigh(u) && i < modified.size()) {
            const eng::Utf8Step next = decodeModifiedAt(modified, i);
            if (isLow(next.cp)) {
                i += next.length;
                eng::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (next.cp - 0xDC00));
                continue;
            }
        }
        if (u == 0)
            out += '\0';
        else
            eng::appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

}  // namespace host
