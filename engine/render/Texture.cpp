#include "engine/render/Texture.h"

namespace eng {

Ref<Texture> Texture::create(const Image& img) {
    Ref<Texture> t(new Texture());
    t->width_ = img.width;
    t->height_ = img.height;
    t->image_ = img;
    return t;
}
Texture::~Texture() = default;
void Texture::reload() {}

struct TextureCache::Impl {};
TextureCache& TextureCache::instance() { static TextureCache c; return c; }
Ref<Texture> TextureCache::add(const std::string&) { return nullptr; }
void TextureCache::remove(const std::string&) {}
void TextureCache::removeAll() {}
void TextureCache::reloadAll() {}
TextureCache::Impl* TextureCache::impl() { static Impl i; return &i; }

}  // namespace eng
