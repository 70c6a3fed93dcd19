// Strings cross the native interface as modified UTF-8; these are the
// conversions the bridge makes each way.
#include <gtest/gtest.h>

#include <string>

#include "platform/android/JniText.h"

namespace {

using host::ModifiedUtf8ToUtf8;
using host::Utf8ToModifiedUtf8;

// One text in both encodings. The broken and unpaired tables are checked in one direction only, as
// a replacement character cannot be turned back into the bytes it stands for.
struct TextCase {
    const char* what;
    std::string utf8;
    std::string modified;
};

// Valid text both ways: the modified form is what Java's own encoder writes.
const TextCase kValid[] = {
    {"ascii", "http://www.qunse.example/d.aspx?id=7", "http://www.qunse.example/d.aspx?id=7"},
    {"chinese", "老铁", "老铁"},
    {"four-byte character", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
    {"largest code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    {"mixed", "a老\xF0\x9F\x98\x80z", "a老\xED\xA0\xBD\xED\xB8\x80z"},
    {"embedded nul", std::string("a\0b", 3), "a\xC0\x80" "b"},
    {"last three-byte character", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
    {"empty", "", ""},
};

// A character above U+FFFF becomes a surrogate pair of three bytes each: U+1F600 splits into D83D
// and DE00, written ED A0 BD ED B8 80. NUL becomes C0 80, so no zero byte ends the string early.
TEST(JniText, ValidTextConvertsBothWays) {
    for (const TextCase& c : kValid) {
        EXPECT_EQ(Utf8ToModifiedUtf8(c.utf8), c.modified) << c.what;
        EXPECT_EQ(ModifiedUtf8ToUtf8(c.modified), c.utf8) << c.what;
    }
}

// Broken UTF-8 from the game never reaches NewStringUTF as it is.
TEST(JniText, BrokenUtf8BecomesReplacementCharacters) {
    // U+FFFD. A cut-off but valid beginning such as E8 80 gives one; bytes that can't begin or
    // continue a character give one each, so ED A0 BD gives three.
    const std::string r = "\xEF\xBF\xBD";
    const TextCase kBroken[] = {
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"truncated sequence at the end", "a\xE8\x80", "a" + r},
        {"overlong slash", "\xC0\xAF", r + r},
        {"encoded surrogate", "\xED\xA0\xBD", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"GBK bytes", "\xC0\xCF\xCC\xFA", r + r + r + r},
    };
    for (const TextCase& c : kBroken) EXPECT_EQ(Utf8ToModifiedUtf8(c.utf8), c.modified) << c.what;
}

TEST(JniText, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    // Here a whole unpaired surrogate, three bytes, gives one U+FFFD. With two highs and a low,
    // the first high is replaced and the second still pairs.
    const std::string r = "\xEF\xBF\xBD";
    const TextCase kUnpaired[] = {
        {"high alone at the end", "a" + r, "a\xED\xA0\xBD"},
        {"high before a letter", r + "b", "\xED\xA0\xBD" "b"},
        {"low alone", r, "\xED\xB8\x80"},
        {"two highs then a low", r + "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80"},
        {"four-byte form is not modified UTF-8", r + r + r + r, "\xF0\x9F\x98\x80"},
    };
    for (const TextCase& c : kUnpaired) EXPECT_EQ(ModifiedUtf8ToUtf8(c.modified), c.utf8) << c.what;
}

}  // namespace
