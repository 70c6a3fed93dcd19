#include <gtest/gtest.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/base/Utf8.h"
#include "engine/render/TextRenderer.h"

namespace {

// Columns and rows that hold any ink.
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
};

Ink inkOf(const eng::Image& img, int fromY = 0, int toY = 1 << 30) {
    Ink ink;
    for (int y = fromY; y < std::min(toY, img.height); ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 64) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

bool fileHasChar(const std::string& file, FcChar32 c) {
    int count = 0;
    FcCharSet* cs = nullptr;
    FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (!p) return false;
    bool has = FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, c);
    FcPatternDestroy(p);
    return has;
}

}  // namespace

TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"a\xE4\xB8\xADz", U"a中z"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF", U"\uFFFD"},
        {"a\x80\x80" "b", U"a\uFFFD\uFFFDb"},      // stray continuation bytes
        {"\xE4\xB8" "x", U"\uFFFDx"},              // truncated, then ASCII
        {"\xE4\xB8", U"\uFFFD"},                   // truncated at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},   // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::decodeUtf8(c.in), c.out) << "input of " << c.in.size() << " bytes";
}

TEST(Text, InvalidBytesDrawAsReplacementGlyphs) {
    eng::TextStyle st;
    st.size = 24;
    const eng::Image broken = eng::renderText("ab\xFF\xE4\xB8" "cd", st);
    const eng::Image marked = eng::renderText("ab\uFFFD\uFFFD" "cd", st);
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken.width, marked.width);
    EXPECT_EQ(broken.rgba, marked.rgba);
    EXPECT_GT(broken.width, eng::measureText("abcd", st).width);
}

TEST(Text, UnknownFontNamesFallBackToAChineseFont) {
    for (const char* name : {"Marker Felt", "", "DejaVu Sans"}) {
        SCOPED_TRACE(name);
        const std::string file = eng::resolveFontFile(name);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(fileHasChar(file, 0x4E2D)) << file;
    }
}

TEST(Text, ChineseWrapsInsideANarrowBox) {
    const std::string text = "东北话里的“嘎哈”就是干什么的意思，老铁们都知道。";
    eng::TextStyle st;
    st.size = 20;
    const eng::Size oneLine = eng::measureText(text, st);
    EXPECT_EQ(oneLine.height, 25);  // one line, 1.25 × size

    st.box = eng::Size(90, 0);
    const eng::Image img = eng::renderText(text, st);
    // The box is the text's size; the picture is wider only by closing marks
    // hanging past it ("哈”" ends a full line here).
    EXPECT_GE(img.width, 90);
    EXPECT_LE(img.width, 90 + 2 * 20);
    EXPECT_GE(img.height, int(oneLine.width / 90) * 25);
    EXPECT_EQ(img.height % 25, 0);
    EXPECT_EQ(eng::measureText(text, st), eng::Size(90, float(img.height)));
    const Ink ink = inkOf(img);
    ASSERT_TRUE(ink.any());
    EXPECT_LT(ink.maxX, img.width);
    EXPECT_GT(ink.maxY, img.height - 25) << "the last line holds text";
}

TEST(Text, ClosingMarksHangAndOpeningMarksMoveDown) {
    eng::TextStyle st;
    st.size = 20;
    const float one = eng::measureText("一", st).width;
    st.box = eng::Size(3 * one, 0);
    struct Case {
        const char* text;
        float line1Ink;  // line 1's ink ends before this many characters…
        float line2Ink;  // … and line 2's before this many
    } cases[] = {
        {"一二三，四", 4, 1},        // "，" would open line 2: it hangs past the box
        {"一二三”，", 2, 3},         // two do not: 三 goes down with them
        {"一二三？”，", 2, 4},       // nor three; then "，" hangs on line 2
        {"一二“三四", 2, 3},         // "“" would end line 1: it goes down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::Image img = eng::renderText(c.text, st);
        ASSERT_EQ(img.height, 50);
        const Ink line1 = inkOf(img, 0, 25), line2 = inkOf(img, 25, 50);
        EXPECT_LT(line1.maxX, int(c.line1Ink * one));
        EXPECT_GT(line1.maxX, int((c.line1Ink - 1) * one));
        EXPECT_LT(line2.maxX, int(c.line2Ink * one));
        EXPECT_GT(line2.maxX, int((c.line2Ink - 1) * one) - 1);
    }
}

TEST(Text, LatinWrapsAtSpacesAndBreaksOverlongWords) {
    eng::TextStyle st;
    st.size = 16;
    const float word = eng::measureText("word", st).width;
    st.box = eng::Size(word * 2.5f, 0);
    // Three words in a box for two and a half: break at the space, two lines.
    EXPECT_EQ(eng::measureText("word word word", st).height, 40);
    EXPECT_EQ(eng::measureText("word word", st).height, 20);
    // A word wider than the box is cut, never drawn outside it.
    const eng::Image img = eng::renderText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", st);
    EXPECT_GT(img.height, 20);
    EXPECT_LT(inkOf(img).maxX, img.width);
    EXPECT_EQ(eng::measureText("one\ntwo\n\nfour", eng::TextStyle{}).height, 4 * 25);
}

TEST(Text, BoxSizeAndAlignment) {
    eng::TextStyle st;
    st.size = 20;
    const eng::Size natural = eng::measureText("老铁", st);
    EXPECT_GT(natural.width, 30);
    EXPECT_EQ(natural.height, 25);
    EXPECT_EQ(eng::measureText("", st), eng::Size());

    st.box = eng::Size(200, 100);
    struct Case {
        eng::HAlign h;
        eng::VAlign v;
        int cx, cy;  // expected centre of the ink
    };
    const Case cases[] = {
        {eng::HAlign::Left, eng::VAlign::Top, int(natural.width / 2), 12},
        {eng::HAlign::Center, eng::VAlign::Center, 100, 50},
        {eng::HAlign::Right, eng::VAlign::Bottom, 200 - int(natural.width / 2), 88},
    };
    for (const Case& c : cases) {
        st.hAlign = c.h;
        st.vAlign = c.v;
        const eng::Image img = eng::renderText("老铁", st);
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 100);
        const Ink ink = inkOf(img);
        ASSERT_TRUE(ink.any());
        EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.cx, 4);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, c.cy, 5);
        // White glyphs, coverage only in alpha.
        for (size_t i = 0; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255);
    }
}

// The readings of the question bank use every tone mark; the Chinese font
// draws some of them as empty glyphs, which must not reach the screen.
TEST(Text, EveryPinyinToneMarkDrawsInk) {
    eng::TextStyle style;
    style.size = 24;
    for (const char* vowel : {"ā", "á", "ǎ", "à", "ē", "é", "ě", "è", "ī", "í", "ǐ", "ì", "ō", "ó",
                              "ǒ", "ò", "ū", "ú", "ǔ", "ù", "ǖ", "ǘ", "ǚ", "ǜ", "ü"}) {
        EXPECT_TRUE(inkOf(eng::renderText(vowel, style)).any()) << vowel;
    }
}
