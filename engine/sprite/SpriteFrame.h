#pragma once
// A picture inside a texture. Frames carry the texture's path, not the
// texture: the texture is loaded the first time the frame is drawn, so
// atlases and sprites work without a GL context (headless tests).
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Texture;

class SpriteFrame : public RefCounted {
public:
    // rect: the stored pixels in the texture, origin top-left, in the
    // upright size (a rotated frame occupies rect.height × rect.width).
    // offset: centre of the trimmed pixels relative to the centre of the
    // untrimmed picture, y up. originalSize: the untrimmed picture.
    static Ref<SpriteFrame> create(const std::string& name, const std::string& textureFullPath, Rect rect,
                                   bool rotated, Vec2 offset, Size originalSize);

    ~SpriteFrame() override;

    const std::string& name() const { return name_; }
    const std::string& texturePath() const { return texturePath_; }
    Rect rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

    // Loads through the texture cache on first use; null when unreadable
    // (logged once).
    Texture* texture();

private:
    SpriteFrame() = default;
    std::string name_;
    std::string texturePath_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    Ref<Texture> texture_;
    bool textureFailed_ = false;
};

}  // namespace eng
