// The engine's one UTF-8 encoder against the decoder the text and the dump use.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Utf8.h"

TEST(Utf8, EncodesEveryLengthAndReplacesWhatIsNoCharacter) {
    struct Case {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'铁', "\xE9\x93\x81"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},     // a surrogate is no character
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},   // above the last code point
    };
    for (const Case& c : cases) {
        std::string out = "x";
        eng::appendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.cp);
        const eng::Utf8Step step = eng::decodeUtf8At(c.bytes, 0);
        EXPECT_TRUE(step.valid);
        EXPECT_EQ(step.length, c.bytes.size());
    }
}

TEST(Utf8, AMalformedSequenceTakesOnlyItsValidPrefix) {
    struct Case {
        std::string in;
        size_t length;
    } cases[] = {
        {"\xE9\x93" "A", 2},  // truncated before ASCII
        {"\xE9", 1},          // truncated at the end
        {"\xF0\x9F\x98", 3},
        {"\xC0\xAF", 1},      // overlong: the lead byte alone
        {"\xED\xA0\x80", 1},  // surrogate
        {"\x80", 1},          // stray continuation
    };
    for (const Case& c : cases) {
        const eng::Utf8Step step = eng::decodeUtf8At(c.in, 0);
        EXPECT_FALSE(step.valid) << c.in.size() << " bytes";
        EXPECT_EQ(step.cp, eng::kReplacementChar);
        EXPECT_EQ(step.length, c.length) << c.in.size() << " bytes";
    }
}
