// Any bytes as a sprite atlas: the reader takes the frames it can or refuses
// the file, and every frame it takes can be drawn as a sprite and removed.
#include <cstdint>
#include <string>

#include "FuzzTemp.h"
#include "engine/base/Log.h"
#include "engine/file/Plist.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "platform/headless/EglOffscreen.h"

namespace {
EglOffscreen g_gl;
bool g_hasGl = false;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStderr(false);
    // A small texture beside the atlas, so taken frames draw real pixels.
    eng::Image tex;
    tex.width = 16;
    tex.height = 16;
    tex.rgba.assign(16 * 16 * 4, 0x80);
    eng::savePng(FuzzDir() + "/atlas.png", tex);
    g_hasGl = g_gl.create(64, 64) && eng::Renderer::instance().init();
    if (!g_hasGl) fprintf(stderr, "fuzz_atlas: no GL context, frames are read but not drawn\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string plist = FuzzDir() + "/atlas.plist";
    WriteFuzzFile(plist, data, size);
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    const bool taken = cache.addSpriteFramesWithFile(plist);

    // The frame names as the atlas holds them, aliases too.
    eng::PlistValue root;
    std::vector<std::string> names;
    if (eng::parsePlist(std::string(reinterpret_cast<const char*>(data), size), root)) {
        if (const eng::PlistValue* frames = root.find("frames")) {
            for (auto& [name, d] : frames->dict) {
                names.push_back(name);
                if (const eng::PlistValue* al = d.find("aliases"))
                    for (auto& a : al->array) names.push_back(a.asString());
            }
        }
    }
    eng::Renderer& r = eng::Renderer::instance();
    if (g_hasGl) r.beginFrame(64, 64);
    for (const std::string& name : names) {
        eng::SpriteFrame* f = cache.findFrame(name);
        if (!f) continue;
        FUZZ_CHECK(taken);
        eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrame(eng::Ref<eng::SpriteFrame>(f));
        s->setPosition(32, 32);
        if (g_hasGl) s->visit(r, eng::VisitState{});
    }
    if (g_hasGl) r.endFrame();
    cache.removeSpriteFramesFromFile(plist);
    for (const std::string& name : names) FUZZ_CHECK(!cache.findFrame(name));
    eng::TextureCache::instance().removeAll();
    return 0;
}
