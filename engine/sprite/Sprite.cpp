/*
 * Shows one sprite frame as a textured quad. Files and named frames both end up in
 * setDisplayFrame(), which sets the content size; the texture itself is requested from the frame
 * only when draw() needs it. computeQuad() then turns the frame's trimming, rotation in the
 * texture and flips into four corners, without touching the renderer.
 */
#include "engine/sprite/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace eng {
namespace {
// frameName() returns a reference, so the case without a frame needs a string that outlives the
// call.
const std::string kEmpty;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Ref<Sprite> Sprite::create() { return Ref<Sprite>(new Sprite()); }

Ref<Sprite> Sprite::create(const std::string& file) {
    Ref<Sprite> s(new Sprite());
    FileUtils& fu = FileUtils::instance();
    std::string full = fu.fullPathForFilename(file);
    int w = 0, h = 0;
    // The picture's size is needed now for the frame's rectangle and the content size, before any
    // texture is requested.
    if (!fu.pngSize(full, w, h)) {
        log("sprite image not found or not a PNG: %s", full.c_str());
        return s;
    }
    s->setDisplayFrame(SpriteFrame::create(std::string(), full, {0, 0, float(w), float(h)}, false, {},
                                           {float(w), float(h)}));
    s->file_ = file;
    return s;
}

Ref<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ref<Sprite> s(new Sprite());
    s->setDisplayFrameName(frameName);
    return s;
}

Ref<Sprite> Sprite::createWithSpriteFrame(Ref<SpriteFrame> frame) {
    Ref<Sprite> s(new Sprite());
    if (frame) s->setDisplayFrame(std::move(frame));
    return s;
}

void Sprite::setDisplayFrame(Ref<SpriteFrame> frame) {
    if (!frame) return;
    frame_ = std::move(frame);
    // A named frame replaces the file as the sprite's source, so the two names are not both
    // reported.
    if (!frame_->name().empty()) file_.clear();
    setContentSize(frame_->originalSize());
}

bool Sprite::setDisplayFrameName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(frameName);
    // A missing name leaves the present frame and size untouched.
    if (!f) return false;
    setDisplayFrame(Ref<SpriteFrame>(f));
    return true;
}

const std::string& Sprite::frameName() const { return frame_ ? frame_->name() : kEmpty; }

void Sprite::draw(Renderer& r, const AffineTransform& world, float alpha) {
    // Tested before texture() is called, so a fully transparent sprite does not cause its picture
    // to be loaded.
    if (!frame_ || alpha <= 0) return;
    Texture* tex = frame_->texture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    Color3B c = getColor();
    QuadVertex v[4];
    if (computeQuad(world, float(tex->width()), float(tex->height()),
                    {c.r, c.g, c.b, static_cast<uint8_t>(alpha * 255 + 0.5f)}, v))
        r.drawQuad(tex, v);
}

bool Sprite::computeQuad(const AffineTransform& world, float tw, float th, Color4B col, QuadVertex v[4]) const {
    if (!frame_ || tw <= 0 || th <= 0) return false;
    Rect rc = frame_->rect();
    Size orig = frame_->originalSize();
    Vec2 off = frame_->offset();
    // The trimmed pixels sit inside the untrimmed size, shifted by the offset.
    float x0 = (orig.width - rc.size.width) / 2 + off.x;
    // For an original size of 100 × 80, a 60 × 40 rectangle and offset (10, -5), the quad runs
    // from (30, 15) to (90, 55).
    float y0 = (orig.height - rc.size.height) / 2 + off.y;
    float x1 = x0 + rc.size.width, y1 = y0 + rc.size.height;
    // Corners bl, br, tr, tl as (u, v); v = 0 is the top row of the picture.
    float uv[4][2];
    if (!frame_->isRotated()) {
        // With a 200 × 100 texture and a 60 × 40 rectangle at (50, 20), u runs from 0.25 to 0.55
        // and v from 0.2 at the top to 0.6 at the bottom.
        float u0 = rc.origin.x / tw, u1 = (rc.origin.x + rc.size.width) / tw;
        float vt = rc.origin.y / th, vb = (rc.origin.y + rc.size.height) / th;
        float q[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
        std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    } else {
        // Stored turned 90 degrees clockwise: the picture's left edge is the stored top row.
        float u0 = rc.origin.x / tw, u1 = (rc.origin.x + rc.size.height) / tw;
        // The rectangle keeps the upright size, so width and height trade places in the texture:
        // the same 60 × 40 picture takes 40 across and 60 down, giving u 0.25 to 0.45 and v 0.2 to
        // 0.8.
        float v0 = rc.origin.y / th, v1 = (rc.origin.y + rc.size.width) / th;
        float q[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    }
    // Flips trade texture coordinates between corners. Both layouts above use the same corner
    // order, so this works for turned frames too, and with both flips on the picture is turned by
    // 180 degrees.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        Vec2 w = world.apply(p[i]);
        v[i] = {w.x, w.y, uv[i][0], uv[i][1], col};
    }
    return true;
}

}  // namespace eng
