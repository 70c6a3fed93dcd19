// Any bytes as a PNG file, taken the way the game takes a picture: through
// the texture cache, which decodes it for upload (premultiplied, straight
// into the upload buffer) and uploads it when GL is there. The upload
// decoder gives a whole picture or fails, and agrees with the plain decoder.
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
    const std::string path = FuzzDir() + "/picture.png";
    WriteFuzzFile(path, data, size);

    eng::PixelBuffer pixels;
    std::string why;
    const bool decoded = eng::loadPngForUpload(path, pixels, &why);
    eng::Image plain;
    FUZZ_CHECK(decoded == eng::loadPngFromMemory(data, size, plain));
    if (decoded) {
        FUZZ_CHECK(!pixels.empty() && pixels.width == plain.width && pixels.height == plain.height);
        eng::PixelBuffer expected = eng::premultiplied(plain);
        FUZZ_CHECK(expected.bytes() == pixels.bytes());
        FUZZ_CHECK(memcmp(expected.data.get(), pixels.data.get(), pixels.bytes()) == 0);
    } else {
        FUZZ_CHECK(!why.empty());
    }

    eng::TextureCache& cache = eng::TextureCache::instance();
    eng::Ref<eng::Texture> tex = cache.add(path);
    FUZZ_CHECK(bool(tex) == decoded);
    if (tex) {
        FUZZ_CHECK(tex->width() == plain.width && tex->height() == plain.height);
        if (g_hasGl) FUZZ_CHECK(tex->glId() != 0);
        tex->reload();  // decodes the file again, as after a lost context
    }
    tex = nullptr;
    cache.remove(path);
    return 0;
}
