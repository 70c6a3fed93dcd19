/*
 * Draws through the engine's renderer into an offscreen EGL surface and checks the pixels read
 * back, along with the renderer's counts of draw calls and quads. The order is fixed: create the
 * surface, initialise the renderer, make textures, draw between beginFrame and endFrame, then
 * read. Renderer and texture cache are shared by the whole process, so tests that fill the cache
 * empty it before they end. The last test draws without making a surface.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"

namespace {

constexpr int kSize = 128;

// Colour and alpha are stored as given, not premultiplied; the blending tests rely on that.
eng::Image solid(int w, int h, eng::Color4B c) {
    eng::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    return img;
}

// Corners run counter-clockwise from the bottom left. Window y grows upwards while picture rows
// run downwards, so v is 0 at the top edge.
void quad(const eng::Texture* tex, eng::Rect r, eng::Color4B tint = {}) {
    const eng::QuadVertex v[4] = {
        {r.minX(), r.minY(), 0, 1, tint},  // v = 1 is the picture's bottom row
        {r.maxX(), r.minY(), 1, 1, tint},
        {r.maxX(), r.maxY(), 1, 0, tint},
        {r.minX(), r.maxY(), 0, 0, tint},
    };
    eng::Renderer::instance().drawQuad(tex, v);
}

// Pixel at window coordinates (origin bottom-left) of a read-back picture.
eng::Color4B at(const eng::Image& img, int x, int y) {
    // Rows are stored from the top: in a picture 128 high, y = 0 reads row 127 and y = 127 reads
    // row 0.
    const uint8_t* p = &img.rgba[(size_t(img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The default tolerance of 2 allows for rounding in the blending.
void expectNear(eng::Color4B got, eng::Color4B want, int tol = 2) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The renderer needs a current context, so the surface comes first. A failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(target_.create(kSize, kSize, &error)) << error;
        ASSERT_TRUE(eng::Renderer::instance().init());
    }
    EglOffscreen target_;
    eng::Renderer& r_ = eng::Renderer::instance();
};

}  // namespace

TEST_F(Offscreen, SceneWithSpriteAndLabel) {
    const eng::Color4B clear{0, 0, 64, 255};
    auto red = eng::Texture::create(solid(4, 4, {255, 0, 0, 255}));
    ASSERT_NE(red->glId(), 0u);

    eng::TextStyle st;
    st.size = 16;
    st.box = eng::Size(60, 30);
    st.hAlign = eng::HAlign::Center;
    st.vAlign = eng::VAlign::Center;
    auto label = eng::Texture::create(eng::renderText("老铁666", st));
    // The label takes the size of its box, not of the text, so it can be drawn at 60 by 30 without
    // scaling.
    ASSERT_EQ(label->width(), 60);
    ASSERT_EQ(label->height(), 30);
    const eng::Rect redBox(10, 10, 30, 30), labelBox(50, 80, 60, 30);

    r_.beginFrame(kSize, kSize, clear);
    quad(red.get(), redBox);
    quad(label.get(), labelBox, {255, 255, 0, 255});
    r_.endFrame();
    // Two textures cannot share a batch, so two quads need two calls.
    EXPECT_EQ(r_.drawCallsLastFrame(), 2);
    EXPECT_EQ(r_.quadsLastFrame(), 2);

    const eng::Image frame = r_.readPixels(kSize, kSize);
    ASSERT_EQ(frame.width, kSize);
    expectNear(at(frame, 25, 25), {255, 0, 0, 255});
    expectNear(at(frame, 11, 38), {255, 0, 0, 255});
    int textPixels = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const eng::Color4B c = at(frame, x, y);
            // Tests the pixel's centre: for the red box, which covers 10 to 40, pixel 39 lies
            // inside at 39.5 and pixel 40 outside at 40.5.
            const eng::Vec2 p(x + 0.5f, y + 0.5f);
            if (labelBox.contains(p)) {
                if (!(c == clear)) {
                    ++textPixels;
                    // Yellow has no blue, so text blended over the background can only lower its
                    // blue of 64.
                    EXPECT_LE(c.b, 64) << "text is tinted yellow";
                }
            } else if (!redBox.contains(p)) {
                // ASSERT stops at the first stray pixel instead of reporting up to 16384 of them.
                ASSERT_EQ(c, clear) << "at " << x << "," << y;
            }
        }
    // A low bound out of the label's 1800 pixels: it catches an empty label without depending on
    // the exact glyph shapes.
    EXPECT_GT(textPixels, 40);

    const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "laotie_scene.png";
    ASSERT_TRUE(eng::savePng(png.string(), frame));
    eng::Image back;
    ASSERT_TRUE(eng::loadPng(png.string(), back));
    EXPECT_EQ(back.rgba, frame.rgba);
}

TEST_F(Offscreen, TextureRowsAndPremultipliedBlending) {
    // Top row red, bottom row green: v = 0 must land at the quad's top.
    eng::Image two = solid(1, 2, {255, 0, 0, 255});
    // Bytes 4 to 7 are the second pixel, here the bottom row. Red goes to 0 and green to 255;
    // alpha stays 255.
    two.rgba[4] = 0, two.rgba[5] = 255;
    auto stripes = eng::Texture::create(two);
    auto halfWhite = eng::Texture::create(solid(2, 2, {255, 255, 255, 128}));
    auto white = eng::Texture::create(solid(2, 2, {255, 255, 255, 255}));

    r_.beginFrame(kSize, kSize, {0, 0, 0, 255});
    quad(stripes.get(), {0, 0, 20, 40});
    quad(halfWhite.get(), {30, 0, 20, 20});
    quad(white.get(), {60, 0, 20, 20}, {255, 0, 0, 128});
    const eng::Vec2 rect[4] = {{90, 0}, {110, 0}, {110, 20}, {90, 20}};
    r_.drawRect(rect, {0, 255, 0, 128});
    r_.endFrame();
    const eng::Image f = r_.readPixels(kSize, kSize);

    // The row centres lie at y = 30 and y = 10, so both samples are taken beyond them, near the
    // quad's ends. The wide tolerance leaves room for filtering between the two rows.
    expectNear(at(f, 10, 35), {255, 0, 0, 255}, 40);
    expectNear(at(f, 10, 4), {0, 255, 0, 255}, 40);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128. Multiplying by alpha twice would
    // give about 64, and not at all 255. The tinted quad and the plain rectangle must follow the
    // same rule.
    expectNear(at(f, 40, 10), {128, 128, 128, 255});
    expectNear(at(f, 70, 10), {128, 0, 0, 255});
    expectNear(at(f, 100, 10), {0, 128, 0, 255});
}

TEST_F(Offscreen, QuadsBatchUntilTheTextureChanges) {
    auto a = eng::Texture::create(solid(2, 2, {255, 0, 0, 255}));
    auto b = eng::Texture::create(solid(2, 2, {0, 255, 0, 255}));
    const eng::Vec2 rect[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A call covers a run of quads with the same source: arra is a, then rr, then a, so 3 calls,
    // and abab has no runs at all, so 4. An empty frame makes none.
    struct Case {
        const char* seq;  // a/b textured, r solid rectangle
        int calls;
    } const cases[] = {{"aaaaaaaa", 1}, {"abab", 4}, {"aabba", 3}, {"arra", 3}, {"", 0}};
    for (const Case& c : cases) {
        r_.beginFrame(kSize, kSize);
        for (const char* s = c.seq; *s; ++s) {
            if (*s == 'r') r_.drawRect(rect, {});
            else quad(*s == 'a' ? a.get() : b.get(), {0, 0, 4, 4});
        }
        r_.endFrame();
        EXPECT_EQ(r_.drawCallsLastFrame(), c.calls) << c.seq;
        EXPECT_EQ(r_.quadsLastFrame(), int(std::strlen(c.seq))) << c.seq;
    }
    // Far more quads than one batch holds still all arrive.
    r_.beginFrame(kSize, kSize);
    for (int i = 0; i < 5000; ++i) quad(a.get(), {float(i % 100), 0, 1, 1});
    r_.endFrame();
    EXPECT_EQ(r_.quadsLastFrame(), 5000);
    // At least three calls means that a batch holds fewer than 2500 quads; with a larger one two
    // calls would do and this check would fail.
    EXPECT_GE(r_.drawCallsLastFrame(), 3);
}

// A picture with every kind of alpha, so a wrong premultiplication or row
// order shows in the read-back.
eng::Image gradient(int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // The top row is opaque, the second fully transparent, the rest varied. Width may be at most
    // 5: at x = 4 alpha is 60 * 4 + 10 = 250, and one column more would overflow the byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(), {uint8_t(40 * x), uint8_t(255 - 30 * y), uint8_t(90 + 20 * x),
                                             uint8_t(y == 0 ? 255 : y == 1 ? 0 : 60 * x + 10)});
    return img;
}

std::string tempPng(const char* name, const eng::Image& img) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(eng::savePng(path, img));
    return path;
}

// Place and clear colour are fixed, so two frames of the same picture can be compared byte for
// byte. The coloured background lets alpha errors show.
eng::Image drawCached(const std::string& path) {
    eng::Renderer& r = eng::Renderer::instance();
    r.beginFrame(kSize, kSize, {30, 60, 90, 255});
    eng::Ref<eng::Texture> tex = eng::TextureCache::instance().add(path);
    EXPECT_TRUE(tex);
    quad(tex.get(), {5, 7, 80, 64});
    r.endFrame();
    return r.readPixels(kSize, kSize);
}

TEST_F(Offscreen, FileTexturesDecodeAgainForARecreatedContext) {
    const std::string png = tempPng("laotie_cached.png", gradient(4, 4));
    const eng::Image before = drawCached(png);
    eng::Ref<eng::Texture> cached = eng::TextureCache::instance().add(png);
    EXPECT_EQ(eng::TextureCache::instance().add(png), cached) << "loaded once";
    auto fromMemory = eng::Texture::create(solid(2, 2, {0, 200, 0, 255}));

    // The surface goes away and comes back, as after the app was in the background.
    target_.destroy();
    std::string error;
    ASSERT_TRUE(target_.create(kSize, kSize, &error)) << error;
    // The order matters: the new context must exist before the renderer sets itself up in it, and
    // both before the cache uploads its textures again.
    ASSERT_TRUE(r_.init());
    eng::TextureCache::instance().reloadAll();

    const eng::Image after = drawCached(png);
    EXPECT_EQ(eng::TextureCache::instance().add(png), cached) << "the same texture, uploaded again";
    // Compared inside EXPECT_TRUE, so a failure does not print the 65536 bytes of each frame.
    EXPECT_TRUE(after.rgba == before.rgba) << "the file decoded again draws the same pixels";
    // No pixels are kept in memory: a texture from memory is its owner's to make again.
    r_.beginFrame(kSize, kSize);
    quad(fromMemory.get(), {0, 0, 10, 10});
    r_.endFrame();
    EXPECT_EQ(fromMemory->glId(), 0u);
    EXPECT_EQ(r_.quadsLastFrame(), 0);
    // The cache outlives this test's context, so its textures must not stay in it.
    eng::TextureCache::instance().removeAll();
}

TEST_F(Offscreen, TexturesLetGoAndLoadedAgainDrawTheSamePixels) {
    eng::TextureCache& cache = eng::TextureCache::instance();
    const std::string a = tempPng("laotie_a.png", gradient(5, 3));
    const std::string b = tempPng("laotie_b.png", solid(64, 64, {1, 2, 3, 4}));
    // Starts from an empty cache, as the counts below are exact.
    cache.removeAll();
    const eng::Image first = drawCached(a);
    // A raw pointer holds no reference, so it does not itself keep the texture from being trimmed.
    eng::Texture* firstTex = cache.add(a).get();

    // Named by a sprite frame (frames hold their file so): never let go.
    cache.holdFile(a);
    cache.trim(0);
    EXPECT_EQ(cache.add(a).get(), firstTex);
    cache.releaseFile(a);

    // Unheld: kept while the budget has room for it, the least recently held going first.
    drawCached(b);
    // The budget is exactly the 16384 bytes of picture b. Picture a adds 5 * 3 * 4 = 60, which is
    // too much, and goes because b was held later.
    cache.trim(64 * 64 * 4);
    EXPECT_EQ(cache.textureCount(), 1u) << "only the last one held fits";
    EXPECT_EQ(cache.textureBytes(), 64u * 64 * 4);
    cache.trim(0);
    EXPECT_EQ(cache.textureCount(), 0u);

    const eng::Image again = drawCached(a);
    EXPECT_TRUE(again.rgba == first.rgba);
    // And the pixels are the picture's, premultiplied once and blended over the clear colour.
    const eng::Image img = gradient(5, 3);
    eng::Ref<eng::Texture> straight = eng::Texture::create(img);
    r_.beginFrame(kSize, kSize, {30, 60, 90, 255});
    quad(straight.get(), {5, 7, 80, 64});
    r_.endFrame();
    EXPECT_TRUE(r_.readPixels(kSize, kSize).rgba == again.rgba) << "file and memory uploads agree";
    cache.removeAll();
}

// Uses no fixture and so makes no surface: the texture knows its size but has no GL id, and
// drawing it adds no quad. A picture file that does not exist gives an empty reference.
TEST(TextureWithoutGl, KeepsThePictureAndIsSkipped) {
    auto tex = eng::Texture::create(solid(3, 2, {1, 2, 3, 4}));
    EXPECT_EQ(tex->glId(), 0u);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    eng::Renderer::instance().beginFrame(8, 8);
    quad(tex.get(), {0, 0, 3, 2});
    eng::Renderer::instance().endFrame();
    EXPECT_EQ(eng::Renderer::instance().quadsLastFrame(), 0);
    EXPECT_FALSE(eng::TextureCache::instance().add("/no/such/picture.png"));
}
