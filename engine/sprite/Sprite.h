#pragma once
// A picture: an image file or a sprite frame. A missing file or frame is
// logged and gives an empty sprite (no picture, size 0 × 0), never null, so
// chained calls are safe. Anchor (0.5, 0.5).
#include <string>

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    static Ref<Sprite> create();                         // empty
    static Ref<Sprite> create(const std::string& file);  // image file (resource-relative or absolute)
    static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
    const char* typeName() const override { return "Sprite"; }

    // Shows another frame; the content size becomes its untrimmed size.
    void setDisplayFrame(Ref<SpriteFrame> frame);
    void setSpriteFrame(Ref<SpriteFrame> frame) { setDisplayFrame(std::move(frame)); }
    bool setDisplayFrameName(const std::string& frameName);  // false (logged) when missing
    SpriteFrame* displayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* f) const { return frame_.get() == f; }
    bool hasPicture() const { return frame_ != nullptr; }

    // For the scene dump: the frame name (frame sprites) or the file name as
    // given (file sprites); the other is empty.
    const std::string& frameName() const;
    const std::string& fileName() const { return file_; }

    void setFlipX(bool on) { flipX_ = on; }
    void setFlipY(bool on) { flipY_ = on; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;
    // The quad draw() hands to the renderer for a texture of texW × texH:
    // corners bottom-left, bottom-right, top-right, top-left. False without a frame.
    bool computeQuad(const AffineTransform& world, float texW, float texH, Color4B color,
                     QuadVertex out[4]) const;

protected:
    Sprite();

private:
    Ref<SpriteFrame> frame_;
    std::string file_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
