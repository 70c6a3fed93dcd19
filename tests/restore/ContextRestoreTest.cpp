// After the GL context is lost and made again (the app back from the
// background), every screen draws the very frame it drew before: textures
// from files decode again, labels render again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/SceneFlow.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"
#include "tests/support/EveryScreen.h"
#include "tests/support/ScreenFixture.h"

namespace {

constexpr int kW = 240, kH = 400;

class ContextRestore : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // copy_file without options throws when the target already exists, so dataDir must not
        // hold a database.db yet. The copy is in place before the record is loaded and saved.
        std::filesystem::copy_file(std::string(LAOTIE_RES_DIR) + "/database.db", dataDir + "/database.db");
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nSex = 1;
        GlobalGameRecord.SaveRecord();
        eng::Director::instance().setWindowSize({float(kW), float(kH)});
        makeContext();
    }
    void TearDown() override {
        // The scenes and the texture cache are let go while the context still stands, because GL
        // objects can only be deleted while their context is current.
        eng::Director::instance().reset();
        eng::TextureCache::instance().removeAll();
        egl_.destroy();
        ScreenTest::TearDown();
    }
    void makeContext() {
        std::string error;
        ASSERT_TRUE(egl_.create(kW, kH, &error)) << error;
        ASSERT_TRUE(eng::Renderer::instance().init());
    }
    static eng::Image frame() {
        eng::Director::instance().drawScene();
        return eng::Renderer::instance().readPixels(kW, kH);
    }
    // Pixels that differ, and whether the frame shows more than one colour.
    static int differing(const eng::Image& a, const eng::Image& b) {
        int n = 0;
        // Four bytes make one pixel, and the loop ends with the shorter image. A difference in
        // size adds 240 * 400 = 96000 to the count, so two images of unequal size can never give
        // 0.
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            n += std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0;
        return n + int(a.rgba.size() != b.rgba.size()) * kW * kH;
    }
    // Each pixel is held against the first one. A frame of one colour gives false, and so does an
    // empty image, since the loop starts at byte 4.
    static bool drawsSomething(const eng::Image& a) {
        for (size_t i = 4; i < a.rgba.size(); i += 4)
            if (std::memcmp(&a.rgba[i], &a.rgba[0], 4) != 0) return true;
        return false;
    }
    EglOffscreen egl_;
};

TEST_F(ContextRestore, EveryScreenDrawsTheSameFrameOnANewContext) {
    for (const tagEveryScreen& s : EveryScreen()) {
        SCOPED_TRACE(s.name);
        eng::Director::instance().reset();
        eng::TextureCache::instance().trim(0);
        ASSERT_TRUE(s.go());
        run(45);  // past any cross-fade
        const eng::Image before = frame();
        // Two blank frames would compare as equal, so the comparison below proves something only
        // if this frame has content.
        ASSERT_TRUE(drawsSomething(before));

        // The order matters: the old context goes, a new one is made, and only then are the
        // graphics loaded into it. No run() comes between the two frames, so the screen is not
        // moved on by the test and can be compared pixel for pixel.
        egl_.destroy();
        makeContext();
        eng::Director::instance().reloadGraphics();
        EXPECT_EQ(differing(before, frame()), 0) << "on the re-created context";
    }
}

}  // namespace
