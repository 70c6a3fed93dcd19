#pragma once
// A GL texture plus the picture it came from, so it can be uploaded again
// when the GL context is re-created.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {

class Texture : public RefCounted {
public:
    static Ref<Texture> create(const Image& img);  // uploads now; keeps a copy for reload()
    ~Texture() override;

    unsigned glId() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void reload();  // upload the kept picture again into a new GL name

    const Image& image() const { return image_; }
    // The renderer's context generation this texture was uploaded in; a
    // texture of an older one is uploaded again before it is drawn.
    unsigned generation() const { return generation_; }

private:
    Texture() = default;
    unsigned id_ = 0;
    unsigned generation_ = 0;
    int width_ = 0, height_ = 0;
    Image image_;
};

// Textures by resource path; reloadAll() after the GL surface was re-created.
class TextureCache {
public:
    static TextureCache& instance();
    Ref<Texture> add(const std::string& fullPath);  // null (and one log line) when unreadable, until remove()
    void remove(const std::string& fullPath);
    void removeAll();
    void reloadAll();

private:
    struct Impl;
    Impl* impl();
};

}  // namespace eng
