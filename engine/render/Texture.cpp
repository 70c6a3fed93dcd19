#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Without a current context glGetString answers null (GLVND and Android
// both route GL calls to no-op stubs then), so this is a cheap probe.
bool glContextCurrent() { return glGetString(GL_VERSION) != nullptr; }

}  // namespace

Ref<Texture> Texture::create(const Image& img) {
    Ref<Texture> t(new Texture());
    t->image_ = img;
    t->width_ = img.empty() ? 0 : img.width;
    t->height_ = img.empty() ? 0 : img.height;
    if (!img.empty() && img.rgba.size() < size_t(img.width) * img.height * 4) {
        log("texture: picture %dx%d has too few pixels", img.width, img.height);
        t->image_ = Image{};
        t->width_ = t->height_ = 0;
    }
    t->reload();
    return t;
}

Texture::~Texture() {
    if (id_ && generation_ == Renderer::instance().contextGeneration() && glContextCurrent()) {
        Renderer::instance().flush();  // pending quads may still use this name
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

void Texture::reload() {
    unsigned gen = Renderer::instance().contextGeneration();
    // A name from a lost context is gone with it; deleting it could hit a
    // texture of the new one, so only names of the current context are freed.
    if (id_ && generation_ == gen && glContextCurrent()) {
        Renderer::instance().flush();
        GLuint old = id_;
        glDeleteTextures(1, &old);
    }
    id_ = 0;
    generation_ = gen;
    if (image_.empty() || !glContextCurrent()) return;

    // GL blends premultiplied colour, so the upload carries premultiplied pixels.
    const size_t n = size_t(image_.width) * image_.height;
    std::vector<uint8_t> pm(n * 4);
    const uint8_t* s = image_.rgba.data();
    uint8_t* d = pm.data();
    for (size_t i = 0; i < n; ++i, s += 4, d += 4) {
        unsigned a = s[3];
        d[0] = uint8_t((s[0] * a + 127) / 255);
        d[1] = uint8_t((s[1] * a + 127) / 255);
        d[2] = uint8_t((s[2] * a + 127) / 255);
        d[3] = uint8_t(a);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return;
    glBindTexture(GL_TEXTURE_2D, id);
    // NPOT pictures are fine in ES 2 with clamp-to-edge and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pm.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    Renderer::instance().forgetBoundTexture();
    id_ = id;
}

struct TextureCache::Impl {
    std::unordered_map<std::string, Ref<Texture>> byPath;
};

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::Impl* TextureCache::impl() {
    // Never destroyed: textures must not outlive the GL library at exit.
    static Impl* state = new Impl;
    return state;
}

Ref<Texture> TextureCache::add(const std::string& fullPath) {
    auto& map = impl()->byPath;
    if (auto it = map.find(fullPath); it != map.end()) return it->second;
    Image img;
    if (!loadPng(fullPath, img)) {
        log("texture cache: cannot load %s", fullPath.c_str());
        // Remembered, so a broken picture is not read again on every frame.
        map.emplace(fullPath, nullptr);
        return nullptr;
    }
    Ref<Texture> tex = Texture::create(img);
    map.emplace(fullPath, tex);
    return tex;
}

void TextureCache::remove(const std::string& fullPath) { impl()->byPath.erase(fullPath); }

void TextureCache::removeAll() { impl()->byPath.clear(); }

void TextureCache::reloadAll() {
    for (auto& [path, tex] : impl()->byPath)
        if (tex) tex->reload();
}

}  // namespace eng
