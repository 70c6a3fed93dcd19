#pragma once
// One GL ES 2 renderer for every platform: batched textured quads in window
// coordinates (origin bottom-left, y up), premultiplied colour and opacity.
#include <cstdint>
#include <vector>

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
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;  // premultiplied
    };
    // What a frame sent to GL: its vertices (four a quad) and its draw
    // calls in order. For benchmarks that replay a real frame through bare GL.
    struct FrameRecord {
        struct Draw {
            unsigned texture;  // 0 for solid colour
            bool solid;
            int firstQuad, quads;
        };
        std::vector<GpuVertex> vertices;
        std::vector<Draw> draws;
    };

    static Renderer& instance();

    // Needs a current GL ES 2 context. Call again after the context was lost.
    bool init();
    void beginFrame(int width, int height, Color4B clear = {0, 0, 0, 255});
    // Where the frames go in the framebuffer (a letterboxed window): the
    // frame's width x height is drawn into this rectangle, the rest is
    // cleared. Zero width: the frame fills the framebuffer from (0, 0).
    void setViewport(int x, int y, int width, int height) { viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height; }
    // Quads sharing a texture are batched; a texture change starts a new draw
    // call. All pending quads go to GL in one buffer upload on flush(),
    // endFrame(), readPixels() or when the batch is full; call flush() before
    // any GL drawing of your own.
    void drawQuad(const Texture* tex, const QuadVertex v[4]);
    // Solid colour rectangles (dialog masks, debug) without a texture.
    void drawRect(const Vec2 corners[4], Color4B color);
    void flush();
    void endFrame();

    // The current framebuffer, rows top to bottom.
    Image readPixels(int width, int height);

    int drawCallsLastFrame() const { return drawCallsLast_; }
    int quadsLastFrame() const { return quadsLast_; }

    // Counted up by every init() after the first (each means a new context);
    // a texture uploaded under an older count is uploaded again when drawn.
    unsigned contextGeneration() const { return generation_; }
    bool ready() const { return ready_; }
    // Someone else bound a texture; the next flush binds its own again.
    void forgetBoundTexture() { boundTexture_ = ~0u; }
    // While set, each frame is written there (emptied by beginFrame); null stops.
    void setFrameRecord(FrameRecord* record) { record_ = record; }

private:
    Renderer() = default;
    void push(const GpuVertex q[4], unsigned texture, bool solid);
    void bindProgram(bool solid);
    void setVertexLayout();

    int drawCallsLast_ = 0, quadsLast_ = 0;
    int drawCalls_ = 0, quads_ = 0;
    bool ready_ = false;
    unsigned generation_ = 1;
    int inits_ = 0;
    unsigned texturedProgram_ = 0, solidProgram_ = 0;
    int texturedProj_ = -1, solidProj_ = -1, sampler_ = -1;
    unsigned vbo_ = 0, ibo_ = 0;
    int width_ = 0, height_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    struct Command {
        unsigned texture;
        bool solid;
        int firstQuad, quads;
    };
    std::vector<GpuVertex> batch_;
    std::vector<Command> commands_;
    unsigned boundTexture_ = ~0u;
    int boundProgram_ = -1;  // -1 none, 0 textured, 1 solid
    bool projDirty_[2] = {true, true};
    FrameRecord* record_ = nullptr;
};

}  // namespace eng
