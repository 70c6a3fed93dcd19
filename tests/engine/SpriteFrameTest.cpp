/*
 * Checks the way from an atlas plist on disk to the corners of a drawn sprite, and the plist
 * parser beneath it. The Atlas tests write small files into a temporary resource root, load them
 * through SpriteFrameCache and read back the frames, the sprites made from them and, where
 * failures matter, the collected log lines. The cache and the file root are shared by the whole
 * process, so the fixture resets both around each test. The Plist tests need no engine state and
 * call the parser directly.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// btnStart.png is trimmed and its numbers agree with each other: the pixels start at (40-20)/2 + 3
// = 13 from the left and (50-30)/2 + 2 = 12 from the top, as sourceColorRect says. The frame of
// rot.png gives the upright size 16 x 8 although it fills 8 x 16 in the texture, and the spaces
// inside its braces must be accepted.
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>frames</key>
    <dict>
      <!-- trimmed: 20 x 30 pixels out of a 40 x 50 picture -->
      <key>btnStart.png</key>
      <dict>
        <key>frame</key><string>{{2,4},{20,30}}</string>
        <key>offset</key><string>{3,-2}</string>
        <key>rotated</key><false/>
        <key>sourceColorRect</key><string>{{13,12},{20,30}}</string>
        <key>sourceSize</key><string>{40,50}</string>
      </dict>
      <key>rot.png</key>
      <dict>
        <key>frame</key>
        <string>{ {30, 0}, {16, 8} }</string>
        <key>offset</key><string>{0,0}</string>
        <key>rotated</key><true/>
        <key>sourceSize</key><string>{16,8}</string>
      </dict>
    </dict>
    <key>metadata</key>
    <dict>
      <key>format</key><integer>2</integer>
      <key>size</key><string>{64,64}</string>
      <key>textureFileName</key><string>ImgIndex.png</string>
    </dict>
  </dict>
</plist>
)";

// The same facts as in format 2 under other keys, plus an alias and a texture name that contains a
// folder.
const char* kFormat3 = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
 <key>star.png</key><dict>
  <key>aliases</key><array><string>star_alias.png</string></array>
  <key>spriteOffset</key><string>{-1,1}</string>
  <key>spriteSize</key><string>{10,12}</string>
  <key>spriteSourceSize</key><string>{14,16}</string>
  <key>textureRect</key><string>{{5,6},{10,12}}</string>
  <key>textureRotated</key><true/>
 </dict>
</dict>
<key>metadata</key><dict>
 <key>format</key><integer>3</integer>
 <key>textureFileName</key><string>sub/star.png</string>
 <key>scale</key><real>1.0</real>
</dict>
</dict></plist>)";

// Gives each test a resource root with both atlases in it and an empty frame cache.
struct Atlas : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("eng_atlas_" + std::to_string(::getpid()));
        // An ofstream does not create folders, so this must come before the writes.
        fs::create_directories(dir / "ImgIndex");
        write("ImgIndex/ImgIndex.plist", kFormat2);
        write("ImgIndex/star.plist", kFormat3);
        FileUtils::instance().setResourceRoot(dir.string());
        // Frames left in the shared cache could answer lookups in place of the files just written.
        SpriteFrameCache::instance().removeAll();
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeAll();
        FileUtils::instance().setResourceRoot("");
        fs::remove_all(dir);
        // The base class goes last, so the log sink is still in place while the cache and the
        // files are cleaned up.
        EngineTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when a test loads it. The folder in rel must already exist.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    fs::path dir;
};

}  // namespace

TEST_F(Atlas, Format2TrimmedAndRotatedFrames) {
    auto& c = SpriteFrameCache::instance();
    ASSERT_TRUE(c.addSpriteFramesWithFile("ImgIndex/ImgIndex.plist"));
    SpriteFrame* f = c.spriteFrameByName("btnStart.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rect(), Rect(2, 4, 20, 30));
    EXPECT_EQ(f->offset(), Vec2(3, -2));
    EXPECT_EQ(f->originalSize(), Size(40, 50));
    EXPECT_FALSE(f->isRotated());
    // The texture name in the metadata is taken relative to the plist's folder, not to the
    // resource root.
    EXPECT_EQ(f->texturePath(), (dir / "ImgIndex/ImgIndex.png").string());
    EXPECT_TRUE(c.spriteFrameByName("rot.png")->isRotated());

    // Content size is the untrimmed size; the pixels sit offset inside it.
    auto s = Sprite::createWithSpriteFrameName("btnStart.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 50));
    EXPECT_EQ(s->frameName(), "btnStart.png");
    QuadVertex q[4];
    // The identity transform leaves the corners in the sprite's own space, and 64 x 64 is the
    // texture size that turns pixels into 0 to 1 coordinates. The corners used here are q[0]
    // bottom-left and q[2] top-right.
    ASSERT_TRUE(s->computeQuad(AffineTransform::identity(), 64, 64, {}, q));
    EXPECT_FLOAT_EQ(q[0].x, 10 + 3);  // (40-20)/2 + 3
    EXPECT_FLOAT_EQ(q[0].y, 10 - 2);  // (50-30)/2 - 2
    // The top-right corner is the bottom-left one plus the trimmed size: 13 + 20 and 8 + 30.
    EXPECT_FLOAT_EQ(q[2].x, 33);
    EXPECT_FLOAT_EQ(q[2].y, 38);
    EXPECT_FLOAT_EQ(q[0].u, 2 / 64.0f);   // bottom-left picks the bottom row of the rect
    // Texture rows count downwards, so the rect's bottom edge is 4 + 30 = 34 and its top edge,
    // used by q[2], is 4.
    EXPECT_FLOAT_EQ(q[0].v, 34 / 64.0f);
    EXPECT_FLOAT_EQ(q[2].v, 4 / 64.0f);
}

TEST_F(Atlas, RotatedFrameDrawsUpright) {
    SpriteFrameCache::instance().addSpriteFramesWithFile("ImgIndex/ImgIndex.plist");
    auto s = Sprite::createWithSpriteFrameName("rot.png");
    // The content size is not swapped for a rotated frame; the turn shows up in the texture
    // coordinates alone.
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    QuadVertex q[4];
    ASSERT_TRUE(s->computeQuad(AffineTransform::identity(), 64, 64, {}, q));
    // Upright 16 x 8 on screen...
    EXPECT_FLOAT_EQ(q[2].x - q[0].x, 16);
    EXPECT_FLOAT_EQ(q[2].y - q[0].y, 8);
    // ...from stored pixels 8 wide and 16 high at (30,0), turned back: the
    // picture's bottom-left is the stored top-left, its top-left the stored top-right.
    EXPECT_FLOAT_EQ(q[0].u, 30 / 64.0f);
    EXPECT_FLOAT_EQ(q[0].v, 0);
    EXPECT_FLOAT_EQ(q[1].u, 30 / 64.0f);
    // The picture's bottom-right is the stored bottom-left, 16 rows below the top at the same
    // column 30.
    EXPECT_FLOAT_EQ(q[1].v, 16 / 64.0f);
    // The picture's top-left is the stored top-right: 30 + 8 = 38, still in row 0.
    EXPECT_FLOAT_EQ(q[3].u, 38 / 64.0f);
    EXPECT_FLOAT_EQ(q[3].v, 0);
}

TEST_F(Atlas, Format3KeysAliasesAndTextureBesideThePlist) {
    auto& c = SpriteFrameCache::instance();
    ASSERT_TRUE(c.addSpriteFramesWithFile("ImgIndex/star.plist"));
    SpriteFrame* f = c.spriteFrameByName("star.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rect(), Rect(5, 6, 10, 12));
    EXPECT_EQ(f->offset(), Vec2(-1, 1));
    EXPECT_EQ(f->originalSize(), Size(14, 16));
    EXPECT_TRUE(f->isRotated());
    // The folder inside the texture name is kept and appended to the plist's own folder.
    EXPECT_EQ(f->texturePath(), (dir / "ImgIndex/sub/star.png").string());
    // An alias leads to the same frame object, not to a second one with equal values.
    EXPECT_EQ(c.findFrame("star_alias.png"), f);
}

// An atlas of one frame "f.png" in the given format.
std::string OneFrameAtlas(const std::string& format, const std::string& frameEntries) {
    // The metadata names no texture, so the path has to be derived from the name of the plist
    // file.
    return "<plist><dict><key>frames</key><dict><key>f.png</key><dict>" + frameEntries +
           "</dict></dict><key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer></dict></dict></plist>";
}

TEST_F(Atlas, Formats0And1) {
    // Pairs the entries of one frame with the values expected from them. The cases without offset
    // or original size expect (0, 0) and the size of the rect.
    struct Case {
        int format;
        const char* entries;
        Rect rect;
        Vec2 offset;
        Size original;
    } cases[] = {
        {0,
         "<key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>8</real>"
         "<key>height</key><real>6</real><key>offsetX</key><real>-1</real><key>offsetY</key><real>0.5</real>"
         "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>9</integer>",
         {1, 2, 8, 6}, {-1, 0.5f}, {10, 9}},
        // untrimmed frames of old packers: no original size, so the pixels' own
        {0, "<key>x</key><real>3</real><key>y</key><real>4</real><key>width</key><real>5</real><key>height</key><real>7</real>",
         {3, 4, 5, 7}, {0, 0}, {5, 7}},
        {1, "<key>frame</key><string>{{4,5},{6,7}}</string><key>offset</key><string>{1,-1}</string>"
            "<key>sourceSize</key><string>{8,9}</string>",
         {4, 5, 6, 7}, {1, -1}, {8, 9}},
        {1, "<key>frame</key><string>{{4,5},{6,7}}</string>", {4, 5, 6, 7}, {0, 0}, {6, 7}},
    };
    auto& c = SpriteFrameCache::instance();
    for (const Case& k : cases) {
        // Each round reuses the same file and frame name, so without this a lookup could return
        // the frame of the round before.
        c.removeAll();
        write("one.plist", OneFrameAtlas(std::to_string(k.format), k.entries));
        ASSERT_TRUE(c.addSpriteFramesWithFile("one.plist")) << k.entries;
        SpriteFrame* f = c.spriteFrameByName("f.png");
        // Stops the test here, because f is dereferenced in the checks that follow.
        ASSERT_NE(f, nullptr) << k.entries;
        EXPECT_EQ(f->rect(), k.rect) << k.entries;
        EXPECT_EQ(f->offset(), k.offset) << k.entries;
        EXPECT_EQ(f->originalSize(), k.original) << k.entries;
        EXPECT_FALSE(f->isRotated());  // rotation came with format 2
        // With no texture name given, one.plist leads to one.png in the same folder.
        EXPECT_EQ(f->texturePath(), (dir / "one.png").string());
    }
}

// A number that does not fit its int or float target rejects the atlas with
// one line, where a cast would be undefined; none of its frames load.
TEST_F(Atlas, NumbersOutOfRangeRejectTheAtlas) {
    // A valid frame, so that the number under test is the one reason for the atlas to be refused.
    const std::string kFine = "<key>frame</key><string>{{0,0},{4,4}}</string>";
    // Each case has a label for the failure message and one bad number. -3e9 is a fine double but
    // lies below the smallest 32-bit int, -2147483648, and 1e39 lies above the largest float,
    // about 3.4028e38. NaN compares false with both limits, so a check written as "below minimum
    // or above maximum" would let it through.
    struct Case {
        const char* what;
        std::string plist;
    } cases[] = {
        {"format 1e300", OneFrameAtlas("1e300", kFine)},
        {"format inf", OneFrameAtlas("inf", kFine)},
        {"format nan", OneFrameAtlas("nan", kFine)},
        {"format -3e9", OneFrameAtlas("-3e9", kFine)},
        {"format 0 width 1e300", OneFrameAtlas("0", "<key>width</key><real>1e300</real>")},
        {"format 0 x -inf", OneFrameAtlas("0", "<key>x</key><real>-inf</real>")},
        {"format 0 height nan", OneFrameAtlas("0", "<key>height</key><real>nan</real>")},
        {"format 2 frame 1e39", OneFrameAtlas("2", "<key>frame</key><string>{{0,0},{1e39,4}}</string>")},
        {"format 2 offset inf", OneFrameAtlas("2", kFine + "<key>offset</key><string>{inf,0}</string>")},
        {"format 3 spriteSize nan",
         OneFrameAtlas("3", "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                          "<key>spriteSize</key><string>{nan,4}</string>")},
    };
    auto& c = SpriteFrameCache::instance();
    for (const Case& k : cases) {
        c.removeAll();
        write("big.plist", k.plist);
        // The count below covers this load alone, so lines from earlier rounds must go.
        logs.clear();
        EXPECT_FALSE(c.addSpriteFramesWithFile("big.plist")) << k.what;
        EXPECT_EQ(c.findFrame("f.png"), nullptr) << k.what;
        // A refused atlas must not be marked as loaded either.
        EXPECT_FALSE(c.isPlistLoaded("big.plist")) << k.what;
        // Has to stop the test on failure, since the next line reads logs[0].
        ASSERT_EQ(logs.size(), 1u) << k.what;
        EXPECT_NE(logs[0].find("out of range"), std::string::npos) << logs[0];
    }
    // The largest float still loads.
    c.removeAll();
    // 3.4e38 lies just under the float limit, so the range check must not refuse large values that
    // fit.
    write("big.plist", OneFrameAtlas("2", "<key>frame</key><string>{{0,0},{3.4e38,4}}</string>"));
    EXPECT_TRUE(c.addSpriteFramesWithFile("big.plist"));
    EXPECT_NE(c.findFrame("f.png"), nullptr);
}

TEST_F(Atlas, RemovingAnAtlasAndMissingThingsAreLoggedNotFatal) {
    auto& c = SpriteFrameCache::instance();
    c.addSpriteFramesWithFile("ImgIndex/ImgIndex.plist");
    // Made before the atlas is removed: the cache forgets the frame, while the sprite goes on
    // holding it.
    auto keep = Sprite::createWithSpriteFrameName("btnStart.png");
    c.removeSpriteFramesFromFile("ImgIndex/ImgIndex.plist");
    EXPECT_EQ(c.findFrame("btnStart.png"), nullptr);
    EXPECT_EQ(keep->frameName(), "btnStart.png");  // the sprite keeps its frame

    // From here exactly three lines are expected, one each for the missing plist, the unknown
    // frame name and the missing image.
    logs.clear();
    EXPECT_FALSE(c.addSpriteFramesWithFile("nope/none.plist"));
    auto s = Sprite::createWithSpriteFrameName("ghost.png");
    // Creation returns a usable sprite with no picture and zero size instead of null, so callers
    // can go on using it.
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->hasPicture());
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    auto f = Sprite::create("ImgIndex/missing.png");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->hasPicture());
    EXPECT_EQ(logs.size(), 3u);

    // The file breaks off inside the frames dictionary. It is written after the log count, so its
    // own message does not disturb that check.
    write("bad.plist", "<plist><dict><key>frames</key><dict><key>x</key>");
    EXPECT_FALSE(c.addSpriteFramesWithFile("bad.plist"));
}

TEST_F(Atlas, ImageFileSpriteTakesThePngSize) {
    // A PNG header is enough: size is read without decoding or GL.
    const unsigned char hdr[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 1, 0x2c, 0, 0, 0, 0x50, 8, 6, 0, 0, 0};
    // Binary mode matters because the header holds \r and \n bytes that a text stream may
    // translate on some platforms.
    std::ofstream(dir / "ImgIndex/startback.png", std::ios::binary).write(reinterpret_cast<const char*>(hdr), sizeof hdr);
    auto s = Sprite::create("ImgIndex/startback.png");
    EXPECT_TRUE(s->hasPicture());
    EXPECT_EQ(s->getContentSize(), Size(300, 80));
    EXPECT_EQ(s->fileName(), "ImgIndex/startback.png");
    // A sprite made from an image file is known by fileName() and has no frame name, unlike one
    // made from an atlas.
    EXPECT_TRUE(s->frameName().empty());
}

TEST(Plist, ParsesScalarsArraysAndTolerance) {
    PlistValue v;
    std::string err;
    ASSERT_TRUE(parsePlist(R"(<?xml version="1.0"?><!-- head -->
      <plist version="1.0"> <dict>
        <key>a</key>  <integer> 42 </integer>
        <key>b</key><real>-1.5</real>
        <key>c</key><true/>
        <key>d</key><array><string>x &amp; y</string><false/><dict/></array>
        <key>e</key><string></string>
      </dict> </plist>)", v, &err)) << err;
    // Spaces around a number are ignored, which does not hold for the text of a string element.
    EXPECT_EQ(v.find("a")->asNumber(), 42);
    EXPECT_EQ(v.find("b")->asNumber(), -1.5);
    EXPECT_TRUE(v.find("c")->asBool());
    // Must stop the test if the size is wrong, because the elements are indexed next.
    ASSERT_EQ(v.find("d")->array.size(), 3u);
    EXPECT_EQ(v.find("d")->array[0].asString(), "x & y");
    EXPECT_FALSE(v.find("d")->array[1].asBool());
    // An empty string element still yields an entry, so find() returns a value and not null.
    EXPECT_EQ(v.find("e")->asString(), "");
    // The error argument may be left out when the caller does not need the reason.
    EXPECT_FALSE(parsePlist("<plist><dict><key>a</key><integer>1</dict></plist>", v));

    Rect r;
    EXPECT_TRUE(parsePlistRect("{{1.5, 2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1.5f, 2, 3, 4));
    // The second pair has one number; a partly readable rect is refused as a whole.
    EXPECT_FALSE(parsePlistRect("{{1,2},{3}}", r));
}

TEST(Plist, TextEntitiesAndCdataAreDecoded) {
    PlistValue v;
    std::string err;
    ASSERT_TRUE(parsePlist("<plist><array><string>a &lt;b&gt; &#x94C1;&#38;<![CDATA[<raw>]]> </string>"
                           "<string> </string></array></plist>",
                           v, &err))
        << err;
    // Named, hexadecimal and decimal references are decoded, CDATA is copied without reading its <
    // and > as markup, and the pieces join into one string. The space before the end tag is kept.
    EXPECT_EQ(v.array[0].asString(), "a <b> 铁&<raw> ");
    // Text made up of nothing but a space is still text inside a string element and is not dropped
    // as layout.
    EXPECT_EQ(v.array[1].asString(), " ");
}

TEST(Plist, MalformedDocumentsAreRefusedWithAReason) {
    const char* bad[] = {
        "",
        "not xml at all",
        "<plist><dict><key>frames</key><dict><key>x</key>",        // cut off
        "<plist></plist>",                                           // no value
        "<plist><dict><key>a</key></dict></plist>",                  // key without value
        "<plist><dict><string>a</string></dict></plist>",            // value without key
        "<plist><dict>text<key>a</key><true/></dict></plist>",      // stray text
        "<plist><array><integer>1</integer> 2 </array></plist>",     // stray text
        "<plist><string>a<b/></string></plist>",                     // element in a string
        "<plist><color>red</color></plist>",                         // unknown element
        "<plist><true/><false/></plist>",                            // two values
        "<plist><dict><key>a</key><integer>1</dict></plist>",        // mismatched end
    };
    // Value and reason are created afresh for each document, so a reason left over from the one
    // before cannot satisfy the check.
    for (const char* xml : bad) {
        PlistValue v;
        std::string err;
        EXPECT_FALSE(parsePlist(xml, v, &err)) << xml;
        // Returning false is not enough: the caller must also get some text to report.
        EXPECT_FALSE(err.empty()) << xml;
    }
}
