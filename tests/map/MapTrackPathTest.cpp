/*
 * Checks the road tables of CMapTrackPath and the methods that count, copy and convert their
 * points, against values typed separately here and against the resource generator's text file.
 * Provinces are passed as 1 to 3 and segments as 0 to 9; segment s leads from city s + 1 to city s
 * + 2, and segment 9 holds just the last city. Converted points depend on the window size kept by
 * the Director, which the tests share, so the fixture sets it before and after each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "map/MapTrackPath.h"

namespace {

using Pt = std::pair<int, int>;

// City positions on the map pictures, typed again from the city table so a
// slip in the road tables shows up as a mismatch.
const Pt kCities[3][10] = {
    {{216, 228}, {105, 385}, {265, 533}, {560, 611}, {814, 526},
     {575, 456}, {729, 323}, {857, 206}, {557, 214}, {337, 399}},
    {{284, 219}, {174, 394}, {324, 462}, {379, 589}, {571, 578},
     {769, 642}, {795, 465}, {598, 435}, {725, 337}, {727, 204}},
    {{346, 272}, {143, 213}, {168, 419}, {393, 444}, {240, 525},
     {567, 634}, {684, 485}, {799, 408}, {752, 245}, {593, 272}},
};

// Points per road, start and end city included.
const int kCounts[3][10] = {
    {11, 16, 16, 17, 18, 24, 14, 18, 20, 1},
    {16, 11, 27, 13, 14, 17, 14, 21, 21, 1},
    {15, 17, 15, 12, 22, 15, 10, 15, 11, 1},
};

// Some tests switch the window to 720 x 1280. Setting 480 x 800 on both sides keeps their size
// from reaching other tests, whatever the order.
class MapTrackPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::Director::instance().setWindowSize({480, 800});
    }
    void TearDown() override {
        eng::Director::instance().setWindowSize({480, 800});
        eng::setLogToStderr(true);
    }

    // Reads a table entry directly, in picture coordinates and without the window scaling. It does
    // no range check, so the province must be 1 to 3 and i below kTrackSegmentSlots.
    static Pt Raw(int province, int segment, int i) {
        const eng::Vec2& p = CMapTrackPath::GetTable(province)[segment].pt[i];
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    CMapTrackPath track;
};

TEST_F(MapTrackPathTest, CountsOfSegmentsAndRanges) {
    for (int p = 1; p <= 3; ++p)
        for (int s = 0; s < 10; ++s) EXPECT_EQ(track.GetTrackPathValue(p, s), kCounts[p - 1][s]) << p << "/" << s;

    struct Case { int province, first, last, expected; };
    // A range counts the points of its segments in full, so joining cities count twice. Segments 0
    // to 8 of province 1 add up to 154, and segment 9 adds its single point for 155. A reversed
    // range or a bad index gives 0.
    const Case cases[] = {
        {1, 0, 8, 154}, {1, 0, 9, 155}, {1, 3, 2, 0}, {1, 4, 4, 18}, {2, 0, 9, 155},
        {1, -1, 3, 0}, {1, 0, 10, 0}, {0, 0, 9, 0}, {4, 0, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(track.GetTrackPathValue(c.province, c.first, c.last), c.expected)
            << c.province << " " << c.first << ".." << c.last;
}

TEST_F(MapTrackPathTest, BadProvinceOrSegmentGivesZeroAndWritesNothing) {
    const eng::Vec2 sentinel{-7, -7};
    struct Case { int province, segment; };
    for (Case c : {Case{1, 10}, Case{1, -1}, Case{0, 0}, Case{4, 3}, Case{-1, 0}}) {
        // Every slot starts as (-7, -7), so a point written in spite of a bad argument shows up.
        // The bad segment is tried alone, as the start of a range and as its end.
        std::vector<eng::Vec2> out(40, sentinel);
        EXPECT_EQ(track.GetTrackPathValue(c.province, c.segment), 0);
        EXPECT_EQ(track.GetTrackPathPoint(c.province, c.segment, out.data()), 0);
        EXPECT_EQ(track.GetTrackPathPoint(c.province, c.segment, 2, out.data()), 0);
        EXPECT_EQ(track.GetTrackPathPoint(c.province, 2, c.segment, out.data()), 0);
        for (const eng::Vec2& v : out) ASSERT_EQ(v, sentinel) << c.province << "/" << c.segment;
    }
    // A reversed range is not an error, but there is nothing to walk.
    std::vector<eng::Vec2> out(40, sentinel);
    // The result 1 with nothing written tells an empty range from a bad argument or a null buffer,
    // which give 0.
    EXPECT_EQ(track.GetTrackPathPoint(1, 3, 2, out.data()), 1);
    EXPECT_EQ(out[0], sentinel);
    EXPECT_EQ(track.GetTrackPathPoint(1, 2, nullptr), 0);
}

TEST_F(MapTrackPathTest, ConverPointFollowsTheWindow) {
    // y is turned to count from the bottom, 800 - 228 = 572. At 720 x 1280 each axis then has its
    // own scale: 216 * 1.5 = 324 and 572 * 1.6 = 915.2.
    EXPECT_EQ(track.ConverPoint(216, 228), eng::Vec2(216, 572));
    eng::Director::instance().setWindowSize({720, 1280});
    eng::Vec2 p = track.ConverPoint(eng::Vec2(216, 228));
    EXPECT_FLOAT_EQ(p.x, 324);
    EXPECT_FLOAT_EQ(p.y, 915.2f);
}

TEST_F(MapTrackPathTest, EachRoadRunsFromItsCityToTheNext) {
    for (int p = 1; p <= 3; ++p) {
        for (int s = 0; s < 10; ++s) {
            int n = track.GetTrackPathValue(p, s);
            ASSERT_GT(n, 0);
            EXPECT_EQ(Raw(p, s, 0), kCities[p - 1][s]) << p << "/" << s;
            // Segment 9 has no next city, so only its start can be compared.
            if (s < 9) {
                EXPECT_EQ(Raw(p, s, n - 1), kCities[p - 1][s + 1]) << p << "/" << s;
            }
            for (int i = 0; i < n; ++i) {
                auto [x, y] = Raw(p, s, i);
                EXPECT_TRUE(x >= 0 && x <= 960 && y >= 0 && y <= 800) << p << "/" << s << "/" << i;
            }
            // Slots behind the last point must hold (-1, -1), so a point left over behind the
            // counted ones is noticed.
            for (int i = n; i < kTrackSegmentSlots; ++i) EXPECT_EQ(Raw(p, s, i), Pt(-1, -1));
        }
    }
}

// A slipped digit in a point makes the figure step back and the drawn road
// hook; no road of the three maps turns by more than a right angle at a point.
TEST_F(MapTrackPathTest, NoRoadTurnsBackOnItself) {
    for (int p = 1; p <= 3; ++p) {
        for (int s = 0; s < 9; ++s) {
            const int n = track.GetTrackPathValue(p, s);
            // A turn needs a neighbour on both sides, so the first and last points are left out.
            for (int i = 1; i + 1 < n; ++i) {
                auto [x0, y0] = Raw(p, s, i - 1);
                auto [x1, y1] = Raw(p, s, i);
                auto [x2, y2] = Raw(p, s, i + 1);
                // The dot product of the step into a point and the step out of it is positive for
                // turns below 90 degrees. Steps (10, 0) and (5, 5) give 50, while (10, 0) and (-5,
                // 5) give -50. A repeated point gives 0 and fails as well.
                EXPECT_GT((x1 - x0) * (x2 - x1) + (y1 - y0) * (y2 - y1), 0)
                    << "province " << p << " segment " << s << " at point " << i << " (" << x1 << ", " << y1 << ")";
            }
        }
    }
}

TEST_F(MapTrackPathTest, PointsComeConvertedAndRangesRepeatTheJoiningCity) {
    eng::Director::instance().setWindowSize({720, 1280});
    const eng::Vec2 sentinel{-7, -7};
    std::vector<eng::Vec2> one(30, sentinel);
    ASSERT_EQ(track.GetTrackPathPoint(1, 2, one.data()), 1);  // city 103 to 104
    EXPECT_EQ(one[0], track.ConverPoint(265, 533));
    EXPECT_EQ(one[15], track.ConverPoint(560, 611));
    EXPECT_EQ(one[16], sentinel);

    int n = track.GetTrackPathValue(1, 2, 3);
    // Segments 2 and 3 have 16 + 17 = 33 points; the extra slot shows whether the copy runs past
    // the end.
    std::vector<eng::Vec2> range(n + 1, sentinel);
    ASSERT_EQ(track.GetTrackPathPoint(1, 2, 3, range.data()), 1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(range[i], one[i]);
    EXPECT_EQ(range[15], range[16]);  // city 104 ends one road and starts the next
    EXPECT_EQ(range[n - 1], track.ConverPoint(814, 526));
    EXPECT_EQ(range[n], sentinel);
}

// The resource generator draws the roads from its own copy of the tables;
// the character only walks on the drawn road if both copies agree.
TEST_F(MapTrackPathTest, AgreesWithTheResourceGeneratorTracks) {
    std::ifstream in(std::string(LAOTIE_SOURCE_DIR) + "/tools/resgen/tracks.txt");
    // Without the generator's file there is nothing to compare, so the test is skipped and does
    // not fail.
    if (!in) GTEST_SKIP() << "tools/resgen/tracks.txt not present";
    std::map<Pt, std::vector<Pt>> file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int p = 0, s = 0;
        if (!(ls >> p >> s)) continue;
        std::string tok;
        // A line holds province, segment and then x,y pairs, such as "1 2 265,533". Points are
        // appended under the pair of numbers, so a road may be spread over several lines.
        std::vector<Pt>& pts = file[{p, s}];
        while (ls >> tok) {
            int x = 0, y = 0;
            char comma = 0;
            std::istringstream ts(tok);
            ASSERT_TRUE(ts >> x >> comma >> y && comma == ',') << line;
            pts.push_back({x, y});
        }
    }
    // 3 provinces with 10 segments each. This comes before the lookups below, because operator[]
    // would add an empty list for a missing road.
    ASSERT_EQ(file.size(), 30u);
    for (int p = 1; p <= 3; ++p) {
        for (int s = 0; s < 10; ++s) {
            std::vector<Pt> ours;
            for (int i = 0; i < track.GetTrackPathValue(p, s); ++i) ours.push_back(Raw(p, s, i));
            // Comparing whole lists covers number, order and values. The extra parentheses keep
            // the macro from splitting its argument at the comma inside the braces.
            EXPECT_EQ(ours, (file[{p, s}])) << "province " << p << " segment " << s;
        }
    }
}

}  // namespace
