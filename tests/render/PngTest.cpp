/*
 * Sends small pictures through the PNG encoder and decoders, then through the image loaders and
 * the texture cache that sit on top of them. The decoder tests compare straight RGBA bytes, with
 * input either saved by the engine or written directly through libpng. The loader test takes the
 * output of loadPngForUpload as its reference and expects the same bytes from three loader
 * set-ups. The cache test swaps in a loader that decodes nothing and records calls, so order and
 * budget can be checked without pixels. It works on a process-wide cache, so it has to set loader
 * and budget again before it ends.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// Needs a running test, because current_test_info() is null outside one. The test's name in the
// path keeps tests from overwriting each other's files. An existing folder is reused with whatever
// it holds.
fs::path tempDir() {
    fs::path d = fs::temp_directory_path() /
                 ("laotie_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(d);
    return d;
}

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    // The empty braces become a default-constructed iterator, which marks end of stream. A file
    // that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(f), {}};
}

// Writes a 2×1 PNG of any colour type straight through libpng.
struct Encoded {
    // The case table fills this aggregate by position, so the order of the fields matters.
    int colorType, depth;
    std::vector<uint8_t> row;            // raw row bytes as libpng wants them
    std::vector<png_color> palette;      // for palette pictures
    // Entry i is the alpha of palette colour i; colours beyond the end of this list are opaque.
    std::vector<png_byte> trans;         // tRNS for palette pictures
    uint8_t expected[8];                 // RGBA of both pixels after loading
};

// Has to return void because of the ASSERT macros. A failed one leaves just this function, and the
// calling test carries on to its own load check.
void writeRaw(const fs::path& path, const Encoded& e) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With null error handlers, libpng reports a failure by jumping back here with a non-zero
    // value, which fails the assertion. The jump target must be set before the writing calls
    // below.
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, e.depth, e.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which writes the chunks that
    // precede the pixel data.
    if (!e.palette.empty()) png_set_PLTE(png, info, e.palette.data(), int(e.palette.size()));
    if (!e.trans.empty()) png_set_tRNS(png, info, e.trans.data(), int(e.trans.size()), nullptr);
    png_write_info(png, info);
    png_bytep row = const_cast<png_bytep>(e.row.data());
    png_write_rows(png, &row, 1);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace

TEST(Png, SaveAndLoadKeepsEveryPixel) {
    eng::Image img;
    img.width = 5;  // odd width: no row padding assumptions
    img.height = 3;
    // Alpha runs from 0 to 224 in steps of 16. Pixel 0 is {0, 255, 0, 0}: its green survives only
    // if colour is stored unmultiplied, even under zero alpha.
    for (int i = 0; i < img.width * img.height; ++i)
        img.rgba.insert(img.rgba.end(), {uint8_t(i * 17), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i * 16)});
    const fs::path p = tempDir() / "round.png";
    ASSERT_TRUE(eng::savePng(p.string(), img));

    eng::Image back;
    ASSERT_TRUE(eng::loadPng(p.string(), back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);

    // The same file goes through the memory decoder, so both entry points must agree.
    const std::vector<uint8_t> bytes = readFile(p);
    eng::Image mem;
    ASSERT_TRUE(eng::loadPngFromMemory(bytes.data(), bytes.size(), mem));
    EXPECT_EQ(mem.rgba, img.rgba);
}

TEST(Png, EveryColourTypeBecomesRgba8) {
    // Worked rows: the 1-bit byte 0x80 holds the bits 1 and 0 for the two pixels, giving white,
    // then black. 16-bit samples are big-endian, so {1, 0} is 0x0100 and becomes 1 in 8 bits. The
    // palette row {1, 0} picks colour 1 first, which has no tRNS entry and gets alpha 255, then
    // colour 0 with alpha 0 and its RGB kept.
    const std::vector<Encoded> cases = {
        {PNG_COLOR_TYPE_GRAY, 8, {10, 200}, {}, {}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {PNG_COLOR_TYPE_GRAY, 1, {0x80}, {}, {}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}, {}, {}, {10, 10, 10, 20, 30, 30, 30, 40}},
        {PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {PNG_COLOR_TYPE_RGB, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, {}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{9, 8, 7}, {50, 60, 70}}, {0}, {50, 60, 70, 255, 9, 8, 7, 0}},
    };
    const fs::path dir = tempDir();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const fs::path p = dir / ("c" + std::to_string(i) + ".png");
        writeRaw(p, cases[i]);
        eng::Image img;
        ASSERT_TRUE(eng::loadPng(p.string(), img));
        ASSERT_EQ(img.width, 2);
        ASSERT_EQ(img.height, 1);
        EXPECT_EQ(img.rgba, std::vector<uint8_t>(cases[i].expected, cases[i].expected + 8));
    }
}

TEST(Png, MissingOrBrokenFilesFailWithoutTouchingTheOutput) {
    const fs::path dir = tempDir();
    eng::Image good;
    good.width = good.height = 8;
    good.rgba.assign(8 * 8 * 4, 77);
    ASSERT_TRUE(eng::savePng((dir / "good.png").string(), good));
    std::vector<uint8_t> bytes = readFile(dir / "good.png");

    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    std::vector<uint8_t> damaged = bytes;
    // The PNG signature and the IHDR chunk fill the first 33 bytes, and the closing IEND chunk the
    // last 12. Both stay intact, so the decoder gets past the header and has to notice the damage
    // further in.
    for (size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5a;  // header stays, data does not
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'};

    // The list type is spelled out because &truncated points to const and &damaged does not, so
    // the element type could not be deduced.
    for (const std::vector<uint8_t>* data : std::initializer_list<const std::vector<uint8_t>*>{&truncated, &damaged, &garbage}) {
        eng::Image out;
        // A marker value: a decoder that stored the width before failing would overwrite it.
        out.width = 1;
        EXPECT_FALSE(eng::loadPngFromMemory(data->data(), data->size(), out));
        EXPECT_EQ(out.width, 1) << "a failed load must leave the picture alone";

        // The temporary stream closes at the end of this statement, so the file is complete before
        // loadPng opens it. Every round overwrites the same file.
        std::ofstream((dir / "bad.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
        EXPECT_FALSE(eng::loadPng((dir / "bad.png").string(), out));
    }
    eng::Image out;
    EXPECT_FALSE(eng::loadPng((dir / "does_not_exist.png").string(), out));
    EXPECT_FALSE(eng::loadPngFromMemory(nullptr, 0, out));
    EXPECT_FALSE(eng::savePng((dir / "empty.png").string(), eng::Image{}));
    // The picture itself is valid here, so the missing folder is the sole reason to fail; savePng
    // must not create it.
    EXPECT_FALSE(eng::savePng((dir / "no_such_dir" / "x.png").string(), good));
}

// Decoding ahead on worker threads, in idle frames or at once when taken: the
// same pixels, whatever was started, taken or dropped before.
TEST(ImageLoaders, GiveTheDecodersPixelsWithOrWithoutThreads) {
    const std::string dir = ::testing::TempDir();
    eng::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 200, 100, 50, 255, 9, 9, 9, 1};
    const std::string good = dir + "/loader_good.png", bad = dir + "/loader_bad.png";
    ASSERT_TRUE(eng::savePng(good, img));
    { std::ofstream(bad) << "not a picture"; }
    eng::PixelBuffer want;
    ASSERT_TRUE(eng::loadPngForUpload(good, want));
    // 3 × 2 pixels at 4 bytes make 24. Bytes 4 to 7 are the second pixel, {0, 255, 0, 128} before
    // premultiplying; its green becomes 255 × 128 / 255 = 128.
    ASSERT_EQ(want.bytes(), 24u);
    EXPECT_EQ(want.data[7], 128);
    EXPECT_EQ(want.data[5], 128) << "green premultiplied by half";
    EXPECT_EQ(want.data[8], 0) << "transparent blue is black";

    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "inline" : kind == 1 ? "inline, when idle" : "threaded");
        auto loader = kind == 2 ? eng::makeThreadedImageLoader(2) : eng::makeInlineImageLoader(kind == 1);
        // The steps share one loader, so each also runs on top of what earlier steps left behind:
        // take after prefetch, take with no request, take after forget, then one and three idle
        // frames.
        struct Step {
            bool prefetch, forgetFirst;
            int idleFrames;
        } const steps[] = {{true, false, 0}, {false, false, 0}, {true, true, 1}, {true, false, 1}, {true, false, 3}};
        for (const Step& s : steps) {
            // The good file is requested twice on purpose: a repeated request must not disturb the
            // later take.
            if (s.prefetch) loader->prefetch(good), loader->prefetch(good), loader->prefetch(bad);
            for (int i = 0; i < s.idleFrames; ++i) loader->idle();
            if (s.forgetFirst) loader->forget(good), loader->forget(bad);
            eng::PixelBuffer got;
            ASSERT_TRUE(loader->take(good, got));
            // Must hold before the memcmp, which reads want.bytes() bytes from both buffers.
            ASSERT_EQ(got.bytes(), want.bytes());
            EXPECT_EQ(std::memcmp(got.data.get(), want.data.get(), want.bytes()), 0);
            eng::PixelBuffer none;
            EXPECT_FALSE(loader->take(bad, none));
            EXPECT_TRUE(none.empty());
        }
        loader->prefetch(good);  // left behind: dropped with the loader
    }
}

// The cache starts its list on the loader in order while the decoded pixels
// fit the budget, skips one that would not fit (a smaller one after it still
// starts), and forgets what a new list no longer names from its first idle
// frame on.
TEST(ImageLoaders, PrefetchStartsInOrderWithinTheByteBudget) {
    // Stands in for a real loader. The cache owns it, so it reports through pointers to vectors
    // that the test keeps.
    struct Recording : eng::ImageLoader {
        std::vector<std::string>* started = nullptr;
        std::vector<std::string>* forgotten = nullptr;
        void prefetch(const std::string& p) override { started->push_back(p); }
        bool take(const std::string&, eng::PixelBuffer&) override { return false; }
        void forget(const std::string& p) override { forgotten->push_back(p); }
    };
    const std::string dir = ::testing::TempDir();
    // Decoded size is side × side × 4 bytes: 400 for big, 256 for mid and 16 for small. EXPECT is
    // used because ASSERT cannot sit in a lambda that returns a value.
    auto picture = [&](const char* name, int side) {
        eng::Image img;
        img.width = img.height = side;
        img.rgba.assign(size_t(side) * side * 4, 7);
        const std::string path = dir + "/budget_" + name + ".png";
        EXPECT_TRUE(eng::savePng(path, img));
        return path;
    };
    const std::string big = picture("big", 10), mid = picture("mid", 8), small = picture("small", 2);
    const std::string bad = dir + "/budget_bad.png";
    { std::ofstream(bad) << "not a picture"; }

    // With 416 bytes, big takes 400, mid would make 656 and is skipped, and small lands exactly on
    // 416, which is allowed. With 300, big is too large, while mid and small make 272. The
    // unreadable file is not started even under the largest budget.
    struct Case {
        size_t budget;
        std::vector<std::string> list, started;
    } const cases[] = {
        {size_t(1) << 20, {big, mid, small, bad}, {big, mid, small}},
        {400 + 16, {big, mid, small}, {big, small}},
        {300, {big, mid, small}, {mid, small}},
        {10, {big, mid, small}, {}},
    };
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (const Case& c : cases) {
        std::vector<std::string> started, forgotten;
        auto loader = std::make_unique<Recording>();
        loader->started = &started;
        loader->forgotten = &forgotten;
        cache.setLoader(std::move(loader));
        cache.setPrefetchBytes(c.budget);
        cache.prefetch(c.list);
        EXPECT_TRUE(started.empty()) << "nothing starts before the first idle frame";
        cache.idle();
        cache.idle();
        EXPECT_EQ(started, c.started) << "budget " << c.budget;
        cache.prefetch({mid});
        EXPECT_TRUE(forgotten.empty()) << "the screen asking may still claim the last list";
        cache.idle();
        // What was started, minus mid, in starting order. With 416 bytes mid never started, so big
        // and small are both expected; with 10 bytes nothing started and nothing may be forgotten.
        std::vector<std::string> dropped = c.started;
        dropped.erase(std::remove(dropped.begin(), dropped.end(), mid), dropped.end());
        EXPECT_EQ(forgotten, dropped);
        // The loader points at this round's vectors, which end with the loop body, so the list is
        // emptied while they still exist.
        cache.prefetch({});
        cache.idle();
    }
    cache.setPrefetchBytes(size_t(40) << 20);
    // Takes the recording loader out of the shared cache, as its vectors are gone by now.
    cache.setLoader(nullptr);
}
