#pragma once
// UTF-8 for the whole engine: one decoder and one encoder, so the text drawn,
// the text dumped and the text read from files agree on what is valid.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Step {
    char32_t cp = kReplacementChar;  // U+FFFD when malformed
    size_t length = 1;               // bytes taken, at least 1
    bool valid = false;
};

// The sequence that starts at s[i] (i < s.size()). Overlongs, surrogates and
// code points above U+10FFFF are malformed; a malformed sequence takes the
// longest prefix that could still have begun a valid one.
Utf8Step decodeUtf8At(std::string_view s, size_t i);

// A stray byte, or the valid start of a broken or truncated sequence, gives
// one U+FFFD; decoding goes on after it.
std::u32string decodeUtf8(std::string_view utf8);

// Appends cp; a surrogate or a value above U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace eng
