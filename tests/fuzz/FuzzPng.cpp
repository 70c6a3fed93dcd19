// Any bytes as a PNG picture: decoding gives a whole RGBA picture or fails,
// and a decoded picture becomes a texture (uploaded when GL is there).
#include <cstdint>

#include "FuzzTemp.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"

namespace {
EglOffscreen g_gl;
bool g_hasGl = false;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStderr(false);
    g_hasGl = g_gl.create(16, 16) && eng::Renderer::instance().init();
    if (!g_hasGl) fprintf(stderr, "fuzz_png: no GL context, pictures are decoded but not uploaded\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image img;
    if (!eng::loadPngFromMemory(data, size, img)) {
        FUZZ_CHECK(img.empty());
        return 0;
    }
    FUZZ_CHECK(img.width > 0 && img.height > 0);
    FUZZ_CHECK(img.rgba.size() == size_t(img.width) * size_t(img.height) * 4);
    // The same bytes from a file decode the same.
    const std::string path = FuzzDir() + "/picture.png";
    WriteFuzzFile(path, data, size);
    eng::Image fromFile;
    FUZZ_CHECK(eng::loadPng(path, fromFile));
    FUZZ_CHECK(fromFile.width == img.width && fromFile.height == img.height && fromFile.rgba == img.rgba);

    eng::Ref<eng::Texture> tex = eng::Texture::create(img);
    FUZZ_CHECK(tex->width() == img.width && tex->height() == img.height);
    if (g_hasGl) FUZZ_CHECK(tex->glId() != 0);
    tex->reload();
    return 0;
}
