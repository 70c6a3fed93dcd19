// Scale factors, digit-picture numbers and the GBK conversion.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "base/GlobalUtil.h"

namespace {

// DrawNumber steps by this width: at scale 1 and no gap, neighbouring digits lie 20 apart.
constexpr float kGlyphW = 20, kGlyphH = 30;

// Digit frames "tn0.png" … "tn9.png", "tn-.png", 20 × 30, no texture needed.
void AddDigitFrames() {
    // The cache is keyed by frame name. The tests pass the prefix "tn", and DrawNumber completes
    // it with a digit or "-" and ".png", so these names must keep that form.
    auto& cache = eng::SpriteFrameCache::instance();
    std::vector<std::string> names;
    for (int i = 0; i <= 9; ++i) names.push_back("tn" + std::to_string(i) + ".png");
    names.push_back("tn-.png");
    for (auto& n : names)
        cache.addSpriteFrame(eng::SpriteFrame::create(n, "", eng::Rect(0, 0, kGlyphW, kGlyphH), false, {},
                                                      eng::Size(kGlyphW, kGlyphH)),
                             n);
}

struct Glyph {
    int tag;
    std::string frame;
    float x, y;
};

// Takes direct children that are sprites, in child order. The tests index the result by digit
// place, so g[0] is the ones digit and the last entry is the leftmost glyph.
std::vector<Glyph> Glyphs(eng::Node* layer) {
    std::vector<Glyph> out;
    for (auto& c : layer->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(c.get());
        if (s) out.push_back({s->getTag(), s->frameName(), s->getPositionX(), s->getPositionY()});
    }
    return out;
}

class DrawNumberTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddDigitFrames();
        layer = eng::Layer::create();
        scene()->addChild(layer);
    }
    // Starts an empty scene on first use and returns the running one afterwards, so the layer has
    // a live parent.
    eng::Node* scene() {
        if (!root()) eng::Director::instance().runWithScene(eng::Scene::create());
        return root();
    }
    eng::Ref<eng::Layer> layer;
};

}  // namespace

TEST_F(UiTest, ScaleFactorsFollowTheWindow) {
    // The design size is 480 × 800 and each axis scales by itself: 720 / 480 = 1.5 while 1280 /
    // 800 = 1.6, so pictures may stretch unevenly.
    struct Case {
        float w, h, sx, sy;
    } cases[] = {{480, 800, 1.0f, 1.0f}, {720, 1280, 1.5f, 1.6f}, {240, 800, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        eng::Director::instance().setWindowSize({c.w, c.h});
        eng::Size s = GlobalUtil::getScaleValue();
        EXPECT_FLOAT_EQ(s.width, c.sx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(s.height, c.sy) << c.w << "x" << c.h;

        eng::Ref<eng::Sprite> sp = eng::Sprite::create();
        sp->setContentSize({100, 50});
        GlobalUtil::setScale(sp.get());
        EXPECT_FLOAT_EQ(sp->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(sp->getScaleY(), c.sy);
        // The content size stays 100 × 50 after scaling; the scaled size is the product, 150 × 80
        // in the 720 × 1280 case.
        eng::Size scaled = GlobalUtil::getScaleSize(sp.get());
        EXPECT_FLOAT_EQ(scaled.width, 100 * c.sx);
        EXPECT_FLOAT_EQ(scaled.height, 50 * c.sy);
    }
}

TEST_F(UiTest, SoundPathsAreTheNameWithOgg) {
    EXPECT_EQ(GlobalUtil::GetSoundPath("Sound/anniu1"), "Sound/anniu1.ogg");
    EXPECT_EQ(GlobalUtil::GetSoundFullPath("Sound/anniu1"), std::string(LAOTIE_RES_DIR) + "/Sound/anniu1.ogg");
}

TEST_F(DrawNumberTest, GlyphsRunFromTheOnesDigitLeftwardsWithConsecutiveTags) {
    // After the prefix come the z order, the tag of the ones digit, how many old tags to clear,
    // the gap and the alignment. Zero still draws one glyph.
    DrawNumber(layer.get(), 0, {100, 100}, "tn", 3, 40, 0, 0, 0);
    auto g = Glyphs(layer.get());
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].frame, "tn0.png");
    EXPECT_EQ(g[0].tag, 40);
    EXPECT_EQ(layer->getChildren()[0]->getZOrder(), 3);

    layer->removeAllChildren();
    // The sign is drawn last, as one more glyph to the left: 2 at 100, 1 at 80 and the minus at
    // 100 - 2 × 20 = 60, with tags 40, 41 and 42.
    DrawNumber(layer.get(), -12, {100, 100}, "tn", 3, 40, 0, 0, 0);
    g = Glyphs(layer.get());
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].tag, 40);
    EXPECT_EQ(g[0].frame, "tn2.png");
    EXPECT_FLOAT_EQ(g[0].x, 100);
    EXPECT_EQ(g[1].tag, 41);
    EXPECT_EQ(g[1].frame, "tn1.png");
    EXPECT_FLOAT_EQ(g[1].x, 80);
    EXPECT_EQ(g[2].tag, 42);
    EXPECT_EQ(g[2].frame, "tn-.png");
    EXPECT_FLOAT_EQ(g[2].x, 60);
}

TEST_F(DrawNumberTest, LeftAlignedWithAGapStartsAtThePosition) {
    // Alignment 5 puts the left edge at x = 100. Positions are glyph centres, so 3 sits at 110, 0
    // at 132 and 5 at 154, each step being 20 plus the gap of 2.
    DrawNumber(layer.get(), 305, {100, 50}, "tn", 1, 10, 0, 2, 5);
    auto g = Glyphs(layer.get());
    ASSERT_EQ(g.size(), 3u);
    // Drawn ones digit first: 5, 0, 3.
    EXPECT_EQ(g[2].frame, "tn3.png");
    EXPECT_FLOAT_EQ(g[2].x - kGlyphW / 2, 100);
    EXPECT_FLOAT_EQ(g[1].x - g[2].x, kGlyphW + 2);
    EXPECT_FLOAT_EQ(g[0].x - g[1].x, kGlyphW + 2);
    for (auto& x : g) EXPECT_FLOAT_EQ(x.y, 50);
}

TEST_F(DrawNumberTest, RedrawClearsTheOldTags) {
    // 123 takes tags 10 to 12 and 7 takes tag 10 alone. The clear count of 3 covers the longest
    // earlier number; with a smaller one, old digits would stay beside the new one.
    DrawNumber(layer.get(), 123, {100, 50}, "tn", 1, 10, 3, 0, 0);
    DrawNumber(layer.get(), 7, {100, 50}, "tn", 1, 10, 3, 0, 0);
    auto g = Glyphs(layer.get());
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].frame, "tn7.png");
    EXPECT_EQ(g[0].tag, 10);
}

// For x, 1, 3 and 5 put the left edge at 100 (ones digit at 100 + 40 - 10 = 130), 2, 4 and 6 the
// right edge (90), and 7 the middle (110). For y, 1 and 2 subtract half a glyph, 15, and 3 and 4
// add it. The values 9 and -1 act like 0, with the ones digit centred on the point itself.
TEST_F(DrawNumberTest, AlignmentPlacesTheOnesDigit) {
    // 12: two glyphs 20 × 30, no gap, so the number is 40 wide.
    struct Case {
        int align;
        float x, y;
    } cases[] = {
        {0, 100, 200}, {1, 130, 185}, {2, 90, 185}, {3, 130, 215}, {4, 90, 215},
        {5, 130, 200}, {6, 90, 200},  {7, 110, 200}, {9, 100, 200}, {-1, 100, 200},
    };
    for (const Case& c : cases) {
        DrawNumber(layer.get(), 12, {100, 200}, "tn", 1, 10, 2, 0, c.align);
        auto g = Glyphs(layer.get());
        ASSERT_EQ(g.size(), 2u) << "align " << c.align;
        EXPECT_EQ(g[0].frame, "tn2.png");
        EXPECT_FLOAT_EQ(g[0].x, c.x) << "align " << c.align;
        EXPECT_FLOAT_EQ(g[0].y, c.y) << "align " << c.align;
    }
}

TEST_F(DrawNumberTest, GlyphsScaleWithTheWindow) {
    eng::Director::instance().setWindowSize({720, 1280});
    // The position is in window pixels and is not scaled; only the glyphs are. At 1.5 the digits
    // are 30 wide, so 4 is centred at 315 and 5 at 345.
    DrawNumber(layer.get(), 45, {300, 300}, "tn", 1, 10, 0, 0, 5);
    auto g = Glyphs(layer.get());
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[1].x - 15, 300);  // glyph 30 wide after scaling
    EXPECT_FLOAT_EQ(g[0].x - g[1].x, 30);
    EXPECT_FLOAT_EQ(layer->getChildByTag(10)->getScaleY(), 1.6f);
}

TEST(GBKToUTF8, ConvertsOrLeavesTheTextAlone) {
    struct Case {
        std::string in;
        int result;
        std::string out;
    } cases[] = {
        {"", 0, ""},
        {"\xC0\xCF\xCC\xFA", 0, "\xE8\x80\x81\xE9\x93\x81"},  // 老铁
        {"abc", 0, "abc"},
        {"ab\xFF", -1, "ab\xFF"},
        {"\x81\x20x", -1, "\x81\x20x"},
        {"\xC0", -1, "\xC0"},  // cut after a lead byte
        // The converter is kept between calls: no state of a failed one leaks into the next.
        {"\xCC\xFA", 0, "\xE9\x93\x81"},
        {"abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(GBKToUTF8(t, "gb18030", "utf-8"), c.result) << c.in;
        // The text is converted in place, and a failure leaves it whole: for "ab\xFF" the good
        // "ab" in front is not written back alone.
        EXPECT_EQ(t, c.out);
    }
    // An unknown encoding name fails the same way, even for plain ASCII that would need no change.
    std::string t = "abc";
    EXPECT_EQ(GBKToUTF8(t, "no-such-code-page", "utf-8"), -1);
    EXPECT_EQ(t, "abc");
}
