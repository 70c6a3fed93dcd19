/*
 * Ties each sprite frame to its texture file and builds animations from frames. A frame announces
 * its file to the TextureCache when created and withdraws it when destroyed, but takes the texture
 * itself on the first texture() call.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace eng {

Ref<SpriteFrame> SpriteFrame::create(const std::string& name, const std::string& textureFullPath, Rect rect,
                                     bool rotated, Vec2 offset, Size originalSize) {
    Ref<SpriteFrame> f(new SpriteFrame());
    f->name_ = name;
    f->texturePath_ = textureFullPath;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    // The cache keeps the file's texture while a frame names it, and may
    // decode it ahead of the first draw.
    TextureCache::instance().holdFile(textureFullPath);
    return f;
}

SpriteFrame::~SpriteFrame() {
    // Dropped first, so this frame no longer holds the texture when the cache is told to release
    // the file.
    texture_ = nullptr;
    TextureCache::instance().releaseFile(texturePath_);
}

Texture* SpriteFrame::texture() {
    if (texture_ || textureFailed_) return texture_.get();
    texture_ = TextureCache::instance().add(texturePath_);
    if (!texture_) {
        // Remembered for the life of the frame, so a bad file is not tried and logged at every
        // draw; a file that appears later needs a new frame.
        textureFailed_ = true;
        log("sprite frame %s: texture %s not loaded", name_.c_str(), texturePath_.c_str());
    }
    return texture_.get();
}

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame) {
    Ref<Animation> a(new Animation());
    // Null frames take no time: four entries with one null at 0.5 s each last 1.5 s.
    for (auto& f : frames)
        if (f) a->frames_.push_back(f);
    a->delay_ = delayPerFrame < 0 ? 0 : delayPerFrame;
    return a;
}

Ref<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame) {
    std::vector<Ref<SpriteFrame>> frames;
    for (auto& n : names)
        if (SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(n)) frames.emplace_back(f);
    // The result is never null, but has no frames when no name was found.
    return create(std::move(frames), delayPerFrame);
}

}  // namespace eng
