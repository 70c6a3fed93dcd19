// The round's pure rules: line breaking on GBK bytes, the clock colours,
// the time limit, and the time bar as ticks and the time tool change it.
#include <gtest/gtest.h>

#include <string>

#include "round/PlayGame.h"

namespace {

const std::string kZhong = "\xd6\xd0";  // one GBK character
const std::string kComma = "\xa3\xac";       // ，
const std::string kQuestion = "\xa3\xbf";    // ？
const std::string kOpenQuote = "\xa1\xb0";   // “
const std::string kCloseQuote = "\xa1\xb1";  // ”

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct BreakCase {
    const char* name;
    std::string text;
    int lines;
    std::string first;   // line 0
    std::string second;  // line 1
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class GetTextTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(GetTextTest, BreaksAtTheBoxWidth) {
    const BreakCase& c = GetParam();
    std::string lines[5];
    EXPECT_EQ(CPlayGame::GetText(c.text.c_str(), lines, 5, 25, 350), c.lines);
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Round, GetTextTest,
    ::testing::Values(
        BreakCase{"Empty", "", 1, "", ""},
        BreakCase{"FourteenChineseFitOneLine", Repeat(kZhong, 14), 1, Repeat(kZhong, 14), ""},
        BreakCase{"FifteenthChineseStartsLineTwo", Repeat(kZhong, 15), 2, Repeat(kZhong, 14), kZhong},
        // A one-byte character is 13 wide: 26 fit, the 27th would end at 351.
        BreakCase{"TwentySixAsciiFitOneLine", std::string(26, 'a'), 1, std::string(26, 'a'), ""},
        BreakCase{"TwentySeventhAsciiStartsLineTwo", std::string(27, 'a'), 2, std::string(26, 'a'), "a"},
        // 13 + 13 = 26 against 25: the 13th Chinese character would end at
        // 351 and moves whole to the next line.
        BreakCase{"TwoAsciiOutweighOneChinese", "ab" + Repeat(kZhong, 13), 2, "ab" + Repeat(kZhong, 12), kZhong},
        BreakCase{"OneAsciiLeavesRoomForThirteen", "a" + Repeat(kZhong, 13), 1, "a" + Repeat(kZhong, 13), ""},
        // Closing marks that would begin line two hang at the end of line one…
        BreakCase{"ClosingMarkHangs", Repeat(kZhong, 14) + kComma + kZhong, 2, Repeat(kZhong, 14) + kComma, kZhong},
        // … but only one: with two the character before them goes down with them.
        BreakCase{"TwoClosingMarksTakeTheirCharacterDown", Repeat(kZhong, 14) + kCloseQuote + kComma + kZhong, 2,
                  Repeat(kZhong, 13), kZhong + kCloseQuote + kComma + kZhong},
        BreakCase{"AsciiCommaHangs", std::string(26, 'a') + ",b", 2, std::string(26, 'a') + ",", "b"},
        BreakCase{"ThreeClosingMarksTakeTheirCharacterDown", Repeat(kZhong, 14) + kQuestion + kCloseQuote + kComma,
                  2, Repeat(kZhong, 13), kZhong + kQuestion + kCloseQuote + kComma},
        // An opening mark that would end line one goes down with what follows.
        BreakCase{"OpeningMarkMovesDown", Repeat(kZhong, 13) + kOpenQuote + kZhong + kZhong, 2, Repeat(kZhong, 13),
                  kOpenQuote + kZhong + kZhong},
        BreakCase{"MarksInsideALineStay", kOpenQuote + Repeat(kZhong, 12) + kCloseQuote, 1,
                  kOpenQuote + Repeat(kZhong, 12) + kCloseQuote, ""}),
    [](const ::testing::TestParamInfo<BreakCase>& i) { return i.param.name; });

TEST(GetText, NeverSplitsATwoByteCharacter) {
    // An odd start shifts every break: each line must still hold whole characters.
    const std::string text = "a" + Repeat(kZhong, 40);
    std::string lines[5];
    const int n = CPlayGame::GetText(text.c_str(), lines, 5, 25, 350);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(lines[0], "a" + Repeat(kZhong, 13));
    EXPECT_EQ(lines[1], Repeat(kZhong, 14));
    EXPECT_EQ(lines[2], Repeat(kZhong, 13));
}

TEST(GetText, KeepsFiveLinesAndDropsTheRest) {
    std::string lines[6];
    lines[5] = "untouched";
    const std::string text = Repeat(kZhong, 14 * 7);
    EXPECT_EQ(CPlayGame::GetText(text.c_str(), lines, 5, 25, 350), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i], Repeat(kZhong, 14)) << i;
    EXPECT_EQ(lines[5], "untouched");
}

TEST(GetText, EmptiesOldLinesAndKeepsALoneLeadByte) {
    std::string lines[5] = {"old", "old", "old", "old", "old"};
    EXPECT_EQ(CPlayGame::GetText("a\xd6", lines, 5, 25, 350), 1);
    EXPECT_EQ(lines[0], "a\xd6");
    EXPECT_EQ(lines[1], "");
}

TEST(Clock, ColourBySecondsLeft) {
    struct {
        float t;
        const char* prefix;
    } cases[] = {{0, "PlayGameBRed"},     {5, "PlayGameBRed"},     {6, "PlayGameBRed"},
                 {7, "PlayGameBYellow"},  {13, "PlayGameBYellow"}, {14, "PlayGameBGreen"},
                 {20, "PlayGameBGreen"},  {30, "PlayGameBGreen"}};
    for (const auto& c : cases) EXPECT_STREQ(CPlayGame::ClockPrefix(c.t), c.prefix) << c.t;
}

TEST(Clock, LimitBySexAndSkill) {
    EXPECT_EQ(CPlayGame::TimeLimitFor(1, 3), 20.0f);  // the girl always has 20 s
    EXPECT_EQ(CPlayGame::TimeLimitFor(2, 0), 21.0f);
    EXPECT_EQ(CPlayGame::TimeLimitFor(2, 1), 22.0f);
    EXPECT_EQ(CPlayGame::TimeLimitFor(2, 2), 24.0f);
    EXPECT_EQ(CPlayGame::TimeLimitFor(2, 3), 30.0f);
    EXPECT_EQ(CPlayGame::TimeLimitFor(2, 7), 20.0f);
}

struct Bar {
    bool front[10], back[10];
    Bar() {
        for (int i = 0; i < 10; ++i) front[i] = back[i] = true;
    }
    void tickDownTo(float from, float to) {
        for (float t = from - 1; t >= to; t -= 1) CPlayGame::TimeBarTick(t, front, back);
    }
};

TEST(TimeBar, AfterThreeSecondsOnePairEmptyAndOneHalf) {
    Bar bar;
    bar.tickDownTo(20, 17);
    EXPECT_FALSE(bar.front[0]);
    EXPECT_FALSE(bar.back[0]);
    EXPECT_FALSE(bar.front[1]);
    EXPECT_TRUE(bar.back[1]);
    for (int i = 2; i < 10; ++i) EXPECT_TRUE(bar.front[i] && bar.back[i]) << i;
}

TEST(TimeBar, SkillBonusKeepsTheBarFullUntilTwentyLeft) {
    Bar bar;
    bar.tickDownTo(30, 20);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(bar.front[i] && bar.back[i]) << i;
    bar.tickDownTo(20, 19);
    EXPECT_FALSE(bar.front[0]);
    EXPECT_TRUE(bar.back[0]);
}

TEST(TimeBar, TimeToolAtFourSecondsShowsPairsThreeToNine) {
    Bar bar;
    bar.tickDownTo(20, 4);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(bar.front[i] || bar.back[i]) << i;
    CPlayGame::TimeBarRefill(14, bar.front, bar.back);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar.front[i] || bar.back[i]) << i;
    EXPECT_FALSE(bar.front[3]);
    EXPECT_TRUE(bar.back[3]);
    for (int i = 4; i < 10; ++i) EXPECT_TRUE(bar.front[i] && bar.back[i]) << i;
}

}  // namespace
