/*
 * Tests the resource generator from two sides: by running the built program through the shell and
 * inspecting the files it writes, and by calling its parsers directly. The GeneratorRun tests
 * share one run on a small manifest, made before the first of them; they check its exit status
 * first, then only read the output. Pictures are judged by counting or averaging pixels inside
 * rectangles, so exact drawing may change while layout rules hold. The parser tests use inline
 * text, except for two that load the game's own manifest and road table from paths set by the
 * build.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Data.h"
#include "Manifest.h"

namespace fs = std::filesystem;
using namespace resgen;

namespace {

// A missing file gives an empty string, so a wrong path shows up as a failed comparison and not as
// an error here.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In pixels from the top left; the right and bottom edges, x + w and y + h, lie outside.
struct Rect {
    int x, y, w, h;
};

// Maps frame names to rectangles: a frame string {{2,4},{120,50}} gives x 2, y 4, w 120, h 50. A
// name listed twice would collapse into one entry, which the frame count in the atlas test would
// reveal.
std::map<std::string, Rect> plistFrames(const std::string& plist) {
    std::map<std::string, Rect> out;
    // Matches just those keys whose dict opens with a "frame" entry, which passes over other dicts
    // in the plist. Negative or fractional numbers and spaces inside the braces do not match.
    std::regex re(R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)");
    for (std::sregex_iterator it(plist.begin(), plist.end(), re), end; it != end; ++it)
        out[(*it)[1]] = Rect{std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])};
    return out;
}

// Averages R + G + B, so the scale is 0 to 765 and not 0 to 255. A rectangle without a single
// opaque pixel gives 0.
double meanBrightness(cairo_surface_t* s, const Rect& r) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    double sum = 0;
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // Cairo keeps a pixel as a native-endian 32-bit word with alpha in the top byte, so
            // shifts work on any byte order. Rows are stride bytes apart, which may be more than 4
            // × width.
            uint32_t v = *reinterpret_cast<const uint32_t*>(d + y * stride + 4 * x);
            // Colours are premultiplied, so faint edge pixels would read as dark and pull the
            // average down.
            if ((v >> 24) < 200) continue;  // opaque pixels only
            sum += ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255);
            ++n;
        }
    return n ? sum / n : 0;
}

// Runs the generator on a small manifest in a fresh folder.
class GeneratorRun : public ::testing::Test {
protected:
    // Runs once for the whole suite, since starting the generator for every test would repeat the
    // same work.
    static void SetUpTestSuite() {
        // The process id keeps parallel runs apart; the removal clears what an earlier process
        // with the same id may have left.
        dir_ = fs::temp_directory_path() / ("resgen_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content" / "cities");
        // The id 101 is the one the manifest's city line refers to. Both temporary streams close
        // at the end of their statements, so the files are complete before the generator starts.
        std::ofstream(dir_ / "content" / "cities" / "test.txt") << "# a comment\nid: 101\ntitle: 铁岭\ntext: 铁岭在辽宁北部。\n";
        std::ofstream(dir_ / "tiny.txt") << "# fixture\n"
                                            "atlas Test/Test.plist\n"
                                            "frame btnA.png 120x50 button color=#e8431f \"开始\"\n"
                                            "frame btnA2.png 120x50 button-pressed color=#e8431f \"开始\"\n"
                                            "digits Num 20x30 color=#ffd200 outline=#8a1010\n"
                                            "anim star%d.png 1-3 40x40 spinner\n"
                                            "image Test/bg.png 480x800 background theme=snow \"标题\"\n"
                                            "city 101 ImgCity/Test.png 342x650 \"铁岭\"\n"
                                            "image Test/dlg.png 400x260 panel color=#fff3d6 textbox=60 "
                                            "text=\"花2000金币下载游戏音乐吗？\" \"下载音乐\"\n"
                                            "image Test/dlgLow.png 400x260 panel color=#fff3d6 texttop=200 textbox=50 "
                                            "text=\"下载\"\n"
                                            "image Test/top.png 480x80 bar color=#1d6fb8 band=58\n"
                                            "image Test/boy.png 180x200 boy pose=show figure=118\n"
                                            "image Test/stamp.png 150x96 stamp area=0,30,150,66 label=4,12,16,Ab \"过省\"\n"
                                            "image Test/row.png 440x100 row \"1 一鸣惊人\"\n"
                                            "image Test/rowOff.png 440x100 row-disabled \"1 一鸣惊人\"\n"
                                            "sound Sound/click.ogg click\n";
        // Paths are quoted to survive spaces. 2>&1 has to follow the redirection to the log, or
        // error messages would miss the file that failing tests print.
        std::string cmd = std::string("\"") + LAOTIE_RESGEN + "\" \"" + (dir_ / "tiny.txt").string() + "\" \"" +
                          (dir_ / "content").string() + "\" \"" + (dir_ / "out").string() + "\" --tracks \"" +
                          LAOTIE_TRACKS + "\" > \"" + (dir_ / "log.txt").string() + "\" 2>&1";
        // Only stored here; the tests assert it themselves, so that each can show the log.
        status_ = std::system(cmd.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // Static because every test gets its own fixture object while the folder and the status belong
    // to the one run.
    static fs::path dir_;
    static int status_;
};
fs::path GeneratorRun::dir_;
// Starts non-zero, so the tests fail if the generator was never run.
int GeneratorRun::status_ = -1;

TEST_F(GeneratorRun, AtlasListsEveryFrameAtItsSizeInsideTheTexture) {
    ASSERT_EQ(status_, 0) << readFile(dir_ / "log.txt");
    std::string plist = readFile(dir_ / "out/Test/Test.plist");
    auto frames = plistFrames(plist);
    // Two buttons, eleven digit glyphs (0 to 9 and minus) and three stars.
    ASSERT_EQ(frames.size(), 2u + 11u + 3u);
    cairo_surface_t* tex = cairo_image_surface_create_from_png((dir_ / "out/Test/Test.png").c_str());
    ASSERT_EQ(cairo_surface_status(tex), CAIRO_STATUS_SUCCESS);
    int tw = cairo_image_surface_get_width(tex), th = cairo_image_surface_get_height(tex);
    // The match includes the line break and the eight spaces, so a change of the plist's
    // indentation fails here too.
    EXPECT_NE(plist.find("<key>textureFileName</key>\n        <string>Test.png</string>"), std::string::npos);
    EXPECT_NE(plist.find("<string>{" + std::to_string(tw) + "," + std::to_string(th) + "}</string>"), std::string::npos);
    EXPECT_NE(plist.find("<integer>2</integer>"), std::string::npos);

    std::map<std::string, std::pair<int, int>> declared = {
        {"btnA.png", {120, 50}}, {"btnA2.png", {120, 50}}, {"star1.png", {40, 40}}, {"star3.png", {40, 40}}};
    for (auto& [name, size] : declared) {
        // Checked before the lookups below, because operator[] would quietly insert an empty
        // rectangle for a missing name.
        ASSERT_TRUE(frames.count(name)) << name;
        EXPECT_EQ(frames[name].w, size.first) << name;
        EXPECT_EQ(frames[name].h, size.second) << name;
    }
    std::vector<Rect> rects;
    for (auto& [name, r] : frames) {
        EXPECT_LE(r.x + r.w, tw) << name;
        EXPECT_LE(r.y + r.h, th) << name;
        // Compares with the frames seen so far, which covers each pair once. Two frames are apart
        // if one ends at or before the other's start on either axis; touching edges are allowed.
        for (const Rect& o : rects)
            EXPECT_TRUE(r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y) << name << " overlaps";
        rects.push_back(r);
    }
    // the pressed button is visibly darker than the normal one
    EXPECT_LT(meanBrightness(tex, frames["btnA2.png"]), meanBrightness(tex, frames["btnA.png"]) * 0.85);
    cairo_surface_destroy(tex);
}

TEST_F(GeneratorRun, DigitsOfOnePrefixShareOneSizeMinusIncluded) {
    ASSERT_EQ(status_, 0) << readFile(dir_ / "log.txt");
    auto frames = plistFrames(readFile(dir_ / "out/Test/Test.plist"));
    // A single "digits Num" line must produce all of these, Num0.png to Num9.png and Num-.png.
    for (const char* g : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"}) {
        std::string name = std::string("Num") + g + ".png";
        ASSERT_TRUE(frames.count(name)) << name;
        EXPECT_EQ(frames[name].w, 20) << name;
        EXPECT_EQ(frames[name].h, 30) << name;
    }
}

TEST_F(GeneratorRun, ImagesAndSoundsLandAtTheirPaths) {
    ASSERT_EQ(status_, 0) << readFile(dir_ / "log.txt");
    for (const char* png : {"out/Test/bg.png", "out/ImgCity/Test.png"}) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ / png).c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
        // Cairo returns a surface object even when loading fails, so this is valid in both cases.
        cairo_surface_destroy(s);
    }
    cairo_surface_t* bg = cairo_image_surface_create_from_png((dir_ / "out/Test/bg.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(bg), 480);
    EXPECT_EQ(cairo_image_surface_get_height(bg), 800);
    cairo_surface_destroy(bg);
    std::string ogg = readFile(dir_ / "out/Sound/click.ogg");
    ASSERT_GT(ogg.size(), 200u);
    // An Ogg page begins with the bytes "OggS", and Vorbis header packets carry the word "vorbis",
    // so container and codec are both recognised without decoding.
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    EXPECT_NE(ogg.find("vorbis"), std::string::npos);
}

// Rows [y0, y1) of a PNG: how many pixels are at least `minAlpha` opaque and, of
// those, how many are dark ink (text), looking only at columns [x0, x1).
struct RowScan {
    // Ink is a subset of opaque. Both are -1 if the picture could not be loaded, which fails the
    // "equals 0" checks as well as the "greater than" ones.
    int opaque = 0, ink = 0;
};
// The rectangle is not clipped to the picture, so callers must stay within its size.
RowScan scanRows(const fs::path& png, int x0, int x1, int y0, int y1, int minAlpha = 8) {
    RowScan out;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {-1, -1};
    }
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t v = *reinterpret_cast<const uint32_t*>(d + y * stride + 4 * x);
            if (int(v >> 24) < minAlpha) continue;
            ++out.opaque;
            // The sum is out of 765: the panel colour #fff3d6 gives 712 and is not ink. Values are
            // premultiplied, so a white pixel at alpha 80 gives 240 and does count; keep that in
            // mind when scanning soft edges.
            if (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 300) ++out.ink;
        }
    cairo_surface_destroy(s);
    return out;
}

// Dialog buttons and screen pictures lie over parts of these pictures; the
// layout keys must keep those rows clear.
TEST_F(GeneratorRun, LayoutKeysKeepTheCoveredRowsClear) {
    ASSERT_EQ(status_, 0) << readFile(dir_ / "log.txt");
    // textbox: the question stays above the buttons (rows 138-194), yet is drawn
    RowScan above = scanRows(dir_ / "out/Test/dlg.png", 30, 370, 74, 134);
    // Columns 30 to 370 leave out the sides of the 400 pixel wide panel.
    RowScan buttons = scanRows(dir_ / "out/Test/dlg.png", 30, 370, 138, 194);
    EXPECT_GT(above.ink, 100);
    EXPECT_EQ(buttons.ink, 0);
    // texttop: the text moves below the buttons
    EXPECT_EQ(scanRows(dir_ / "out/Test/dlgLow.png", 30, 370, 20, 190).ink, 0);
    // texttop=200 and textbox=50 together give the rows 200 to 250.
    EXPECT_GT(scanRows(dir_ / "out/Test/dlgLow.png", 30, 370, 200, 250).ink, 20);
    // band: the bar is opaque above the band and clear below it (a soft shadow aside)
    EXPECT_EQ(scanRows(dir_ / "out/Test/top.png", 0, 480, 4, 54, 255).opaque, 480 * 50);
    // The rows from 58 to 65, just under band=58, are not scanned, which leaves room for the
    // shadow.
    EXPECT_EQ(scanRows(dir_ / "out/Test/top.png", 0, 480, 66, 80).opaque, 0);
    // figure: nothing of the character (glow included) below its box
    EXPECT_GT(scanRows(dir_ / "out/Test/boy.png", 0, 180, 0, 118).opaque, 1000);
    // figure=118 ends the box at row 118; the scan starts two rows lower.
    EXPECT_EQ(scanRows(dir_ / "out/Test/boy.png", 0, 180, 120, 200).opaque, 0);
    // area: the stamp keeps to its rows 30-96; a label is placed in the whole picture
    EXPECT_EQ(scanRows(dir_ / "out/Test/stamp.png", 40, 150, 0, 30).opaque, 0);
    // area=0,30,150,66 is x, y, width and height, so the rows end at 30 + 66 = 96.
    EXPECT_GT(scanRows(dir_ / "out/Test/stamp.png", 0, 150, 30, 96).ink, 100);
    // The label=4,12,16,Ab text sits in the top left corner, above the area. That is why the scan
    // for empty rows above the stamp starts at column 40.
    EXPECT_GT(scanRows(dir_ / "out/Test/stamp.png", 0, 40, 0, 24).opaque, 20);
}

// A greyed row is as opaque as the plain one: nothing behind it shows through.
TEST_F(GeneratorRun, GreyedPicturesKeepTheirOpacity) {
    ASSERT_EQ(status_, 0) << readFile(dir_ / "log.txt");
    // A minimum alpha of 255 counts fully opaque pixels only. The lower bound, 35200 of 44000
    // pixels, keeps the comparison below from passing on two empty or unreadable pictures.
    const int plain = scanRows(dir_ / "out/Test/row.png", 0, 440, 0, 100, 255).opaque;
    EXPECT_GT(plain, 440 * 80);
    EXPECT_EQ(scanRows(dir_ / "out/Test/rowOff.png", 0, 440, 0, 100, 255).opaque, plain);
}

TEST(GeneratorFailure, BadManifestLineFailsWithFileAndLine) {
    fs::path dir = fs::temp_directory_path() / ("resgen_bad_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.txt") << "atlas A/A.plist\nframe a.png 10x10 button\nframe b.png 10x10 squiggle\n";
    std::string cmd = std::string("\"") + LAOTIE_RESGEN + "\" \"" + (dir / "bad.txt").string() + "\" \"" + dir.string() +
                      "\" \"" + (dir / "out").string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    int status = std::system(cmd.c_str());
    std::string log = readFile(dir / "log.txt");
    // The log is read before the folder goes, and the checks come after, so a failing check leaves
    // nothing on disk.
    fs::remove_all(dir);
    EXPECT_NE(status, 0);
    EXPECT_NE(log.find("bad.txt:3:"), std::string::npos) << log;
}

TEST(ManifestParse, RejectsBadLinesAtTheirLine) {
    struct Case {
        const char* text;
        // The line the message has to name, counted from 1. An atlas without frames is reported at
        // its own line, not at the later line where the next atlas begins.
        int line;
    } cases[] = {
        {"frame a.png 10x10 button\n", 1},                                   // frame outside an atlas
        {"atlas A.plist\nframe a.png 10x10 wobble\n", 2},                    // unknown kind
        {"atlas A.plist\nframe a.png 10x10 button-squashed\n", 2},           // unknown variant
        {"atlas A.plist\nframe a.png 10by10 button\n", 2},                   // bad size
        {"atlas A.plist\nframe a.png 10x10 button\nframe a.png 9x9 icon\n", 3},  // frame named twice
        {"atlas A.plist\nframe a.png 9x9 icon\natlas B.plist\nframe a.png 9x9 icon\n", 4},  // across atlases
        {"image a.png 9x9 icon\nimage a.png 9x9 icon\n", 2},                 // file made twice
        {"atlas A.plist\nframe a.png 9x9 icon colour=#fff\n", 2},            // unknown key
        {"atlas A.plist\nframe a.png 9x9 icon \"open\n", 2},                 // unterminated quote
        {"sound S.ogg boom\n", 1},                                           // unknown sound
        {"pictures x\n", 1},                                                 // unknown line
        {"atlas A.plist\n\natlas B.plist\nframe b.png 9x9 icon\n", 1},       // empty atlas
        {"atlas A.plist copy-of=Z.plist\n", 1},                              // copy of nothing
        {"atlas A.plist\nframe a.png 9x9 icon area=1,2,3\n", 2},             // area short of a number
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string err;
        EXPECT_FALSE(parseManifestText(c.text, "m.txt", m, err)) << c.text;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with, for instance, "m.txt:2:".
        EXPECT_EQ(err.rfind("m.txt:" + std::to_string(c.line) + ":", 0), 0u) << c.text << " -> " << err;
    }
}

TEST(ManifestParse, ReadsOptionsCaptionsAnimationsAndCopies) {
    Manifest m;
    std::string err;
    // The doubled backslash reaches the parser as the two characters \n, which it must turn into a
    // real line break. Quoted values may contain spaces.
    ASSERT_TRUE(parseManifestText("atlas A/A.plist\n"
                                  "frame b.png 30x20 button-pressed label=\"1,2,3,两 个\" text=\"a b\\nc\" \"返回 主页\"\n"
                                  "anim s%d.png 2-4 8x8 spinner\n"
                                  "atlas A/B.plist copy-of=A/A.plist\n",
                                  "m.txt", m, err))
        << err;
    // One button and the three pictures of the 2-4 animation. The copied atlas adds no entries of
    // its own.
    ASSERT_EQ(m.entries.size(), 4u);
    const Entry& b = m.entries[0];
    // The word button-pressed is split at the hyphen into kind and variant.
    EXPECT_EQ(b.kind, "button");
    EXPECT_EQ(b.variant, "pressed");
    EXPECT_EQ(b.caption, "返回 主页");
    EXPECT_EQ(b.opt("text"), "a b\nc");
    // A key can be asked for as a list; the commas inside one label do not split it into several.
    ASSERT_EQ(b.optAll("label").size(), 1u);
    EXPECT_EQ(b.optAll("label")[0], "1,2,3,两 个");
    EXPECT_EQ(m.entries[3].name, "s4.png");
    // Phase is the place in the sequence, not the number in the name: s4 is the third of s2, s3
    // and s4, so it is 3 of 3.
    EXPECT_EQ(m.entries[3].phase, 3);
    EXPECT_EQ(m.entries[3].phaseCount, 3);
    EXPECT_EQ(m.atlases[1].texture, "A/B.png");
    // Asking the copy for its frames gives those of the atlas it copies.
    EXPECT_EQ(atlasFrames(m, 1).size(), 4u);
}

TEST(GameManifest, EveryNameIsUniqueAndTheNamedResourcesAreThere) {
    Manifest m;
    std::string err;
    ASSERT_TRUE(parseManifest(LAOTIE_MANIFEST, m, err)) << err;
    std::set<std::string> frames, files;
    for (const Entry& e : m.entries) {
        // Frame names must be unique across all atlases together; output files are checked
        // separately below through outputPaths.
        if (e.type == EntryType::Frame) {
            EXPECT_TRUE(frames.insert(e.name).second) << "frame twice: " << e.name;
        }
    }
    for (const std::string& p : outputPaths(m)) EXPECT_TRUE(files.insert(p).second) << "file twice: " << p;
    // A sample of names that must stay in the manifest; renaming one there fails here.
    for (const char* f : {"btnStart.png", "btnStart2.png", "PlayGame_tIndex3.png", "PlayGame_tIndex-.png",
                          "ImgExit_App.png", "MapLevel3.png", "MapLock.png", "loadingstar16.png", "ImgBianPao_12.png",
                          "Imgcj_k20.png", "Imgcj_g20.png", "PlayGame_City310.png", "City_101.png", "timeToolGuide7.png"})
        EXPECT_TRUE(frames.count(f)) << f;
    for (const char* f : {"Sound/lose.ogg", "Sound/right.ogg", "Sound/time.ogg", "Sound/pass.ogg", "Sound/unPass.ogg",
                          "Sound/AnswerBefore.ogg", "Sound/anniu1.ogg", "Sound/1.ogg", "ImgPlayGame/ImgPlayGame.plist",
                          "ImgMap/ImgMapCellHeiLongJiang.plist", "ImgCity/ImgCity_LN/ImgCity_Tieling.png",
                          "ImgCity/ImgCity_HLJ/ImgCity_Haerbin.png", "ImgMap/MapJiLin.png", "ImgCommon/MasklayerBack.png"})
        EXPECT_TRUE(files.count(f)) << f;
}

TEST(RoadTable, HoldsTheTranscribedPointCounts) {
    Tracks t;
    std::string err;
    ASSERT_TRUE(loadTracks(LAOTIE_TRACKS, t, err)) << err;
    // The table is addressed with 1 to 3 below, not from 0.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1][0].size(), 11u);
    EXPECT_EQ(t[2][2].size(), 27u);
    size_t total = 0;
    // Adds up entries 0 to 8 of the first table; entry 9, a single point, is left out of the 154.
    for (int s = 0; s < 9; ++s) total += t[1][s].size();
    EXPECT_EQ(total, 154u);
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(t[p].size(), 10u);
        // The tenth entry holds one point, the place where the ninth road ends. The loop below
        // stops at s = 8 so that s + 1 still reaches it.
        EXPECT_EQ(t[p][9].size(), 1u);
        // each road ends on the city where the next one starts
        for (int s = 0; s < 9; ++s) EXPECT_EQ(t[p][s].back(), t[p][s + 1].front()) << p << " " << s;
    }
    EXPECT_EQ(t[1][0].front(), std::make_pair(216, 228));
}

// Covers comments before and between blocks, a text that goes on over a second line, and a block
// without any text.
TEST(CityTexts, ReadsBlocksCommentsAndWrappedText) {
    std::map<int, CityText> out;
    parseCityTexts("# Liaoning\nid: 101\ntitle: 铁岭\ntext: 第一行\n接着写\n\n# next\nid: 102\ntitle: 阜新\n", out);
    // The count is checked first because out[...] would add an empty entry for a missing id.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[101].title, "铁岭");
    // The wrapped lines are joined with no space between them, as Chinese text needs.
    EXPECT_EQ(out[101].text, "第一行接着写");
    EXPECT_EQ(out[102].title, "阜新");
    EXPECT_TRUE(out[102].text.empty());
}

}  // namespace
