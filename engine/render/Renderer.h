#pragma once
// One GL ES 2 renderer for every platform: batched textured quads in window
// coordinates (origin bottom-left, y up), premultiplied colour and opacity.
#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

class Texture;

struct QuadVertex {
    float x, y;        // window pixels
    float u, v;        // texture coordinates, v = 0 at the top row of the image
    Color4B color;     // tint, straight alpha (the renderer premultiplies)
};

class Renderer {
public:
    static Renderer& instance();

    // Needs a current GL ES 2 context. Call again after the context was lost.
    bool init();
    void beginFrame(int width, int height, Color4B clear = {0, 0, 0, 255});
    // Quads sharing a texture are batched; a texture change or flush() draws.
    void drawQuad(const Texture* tex, const QuadVertex v[4]);
    // Solid colour rectangles (dialog masks, debug) without a texture.
    void drawRect(const Vec2 corners[4], Color4B color);
    void flush();
    void endFrame();

    // The current framebuffer, rows top to bottom.
    Image readPixels(int width, int height);

    int drawCallsLastFrame() const { return drawCallsLast_; }
    int quadsLastFrame() const { return quadsLast_; }

private:
    Renderer() = default;
    int drawCallsLast_ = 0, quadsLast_ = 0;
};

}  // namespace eng
