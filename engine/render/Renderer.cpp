/*
 * Collects quads in window pixels into one CPU-side batch and sends them to GL in a single upload,
 * with one draw call for each run of quads sharing a texture. init() has to succeed first, or
 * drawing does nothing; a frame then runs from beginFrame() through drawQuad() and drawRect() to
 * endFrame(). Both drawing calls end in push(), which extends the last command or opens a new one,
 * and flush() plays the commands back. boundTexture_ and boundProgram_ mirror GL state to skip
 * repeated binds, so they must be reset when that state may have changed.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

// 2048 quads keep every index inside GLushort.
constexpr int kMaxQuads = 2048;

// u_proj holds the scale in xy and the offset in zw, which is all a flat projection needs in place
// of a matrix.
const char* kTexturedVs = R"(
uniform vec4 u_proj;
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
})";

// Both factors are expected to be premultiplied, so the plain product is premultiplied too and
// fits the blend function set in beginFrame().
const char* kTexturedFs = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
})";

const char* kSolidVs = R"(
uniform vec4 u_proj;
attribute vec2 a_pos;
attribute vec4 a_color;
varying vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
})";

const char* kSolidFs = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
})";

// Attribute slots shared by both programs so the vertex layout is set once.
enum : GLuint { kPos = 0, kUv = 1, kColor = 2 };

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    if (!s) return 0;
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[512] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log("renderer: shader does not compile: %s", msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program, or returns 0 after logging. Attribute slots are bound before glLinkProgram
// because a binding takes effect only at the next link.
GLuint link(const char* vsSrc, const char* fsSrc, bool textured) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsSrc);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsSrc);
    GLuint p = (vs && fs) ? glCreateProgram() : 0;
    if (p) {
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glBindAttribLocation(p, kPos, "a_pos");
        if (textured) glBindAttribLocation(p, kUv, "a_uv");
        glBindAttribLocation(p, kColor, "a_color");
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char msg[512] = {};
            glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
            log("renderer: program does not link: %s", msg);
            glDeleteProgram(p);
            p = 0;
        }
    }
    // The program keeps attached shaders alive, so their names can be given up whether or not the
    // link worked.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return p;
}

// The same rounding as premultiplyRow(), so tints and texture pixels are scaled alike.
uint8_t mul(uint8_t c, uint8_t a) { return uint8_t((unsigned(c) * a + 127) / 255); }

}  // namespace

Renderer& Renderer::instance() {
    // Never destroyed: textures released during exit still ask for it.
    static Renderer* r = new Renderer;
    return *r;
}

bool Renderer::init() {
    // A second init means a new context: the old names died with the old one.
    if (inits_++ > 0) ++generation_;
    // Stays false until the last step, so after a failed init the drawing calls return early.
    ready_ = false;
    batch_.clear();
    commands_.clear();
    batch_.reserve(kMaxQuads * 4);
    // ~0u and -1 mean nothing known is bound, which forces the first flush to bind.
    boundTexture_ = ~0u;
    boundProgram_ = -1;
    if (!glGetString(GL_VERSION)) {
        log("renderer: no current GL context");
        return false;
    }
    texturedProgram_ = link(kTexturedVs, kTexturedFs, true);
    solidProgram_ = link(kSolidVs, kSolidFs, false);
    if (!texturedProgram_ || !solidProgram_) return false;
    texturedProj_ = glGetUniformLocation(texturedProgram_, "u_proj");
    sampler_ = glGetUniformLocation(texturedProgram_, "u_tex");
    solidProj_ = glGetUniformLocation(solidProgram_, "u_proj");
    // glUniform1i acts on the program in use, so it is selected first. The value stays with the
    // program, and setting the sampler to unit 0 once is enough.
    glUseProgram(texturedProgram_);
    glUniform1i(sampler_, 0);

    // The index pattern is the same for every batch, so it is uploaded once. Quad 1 gets 4,5,6 and
    // 6,7,4: two triangles sharing a diagonal, with corners expected in order around the quad. The
    // highest index is 2047 * 4 + 3 = 8191.
    std::vector<GLushort> idx(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        GLushort b = GLushort(q * 4);
        GLushort* i = &idx[q * 6];
        i[0] = b; i[1] = GLushort(b + 1); i[2] = GLushort(b + 2);
        i[3] = GLushort(b + 2); i[4] = GLushort(b + 3); i[5] = b;
    }
    GLuint bufs[2] = {};
    glGenBuffers(2, bufs);
    vbo_ = bufs[0];
    ibo_ = bufs[1];
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(GLushort)), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        log("renderer: GL error 0x%04x during init", unsigned(e));
        return false;
    }
    ready_ = true;
    return true;
}

// Quads still pending from before are dropped, not drawn. The counters, the record and the frame
// size are reset even when the renderer is not ready.
void Renderer::beginFrame(int width, int height, Color4B clear) {
    drawCalls_ = quads_ = 0;
    batch_.clear();
    commands_.clear();
    if (record_) {
        record_->vertices.clear();
        record_->draws.clear();
    }
    width_ = width;
    height_ = height;
    boundTexture_ = ~0u;
    boundProgram_ = -1;
    if (!ready_) return;
    if (viewport_[2] > 0 && viewport_[3] > 0)
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    else
        glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The clear colour is premultiplied like everything else in the framebuffer; 65025 is 255 *
    // 255. Red 255 at alpha 128 clears to about 0.5. glClear ignores the viewport, so with the
    // scissor test off the bars around a letterboxed frame are cleared too.
    glClearColor(clear.r * clear.a / 65025.f, clear.g * clear.a / 65025.f, clear.b * clear.a / 65025.f,
                 clear.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    projDirty_[0] = projDirty_[1] = true;  // the frame size may have changed
}

// GL takes these offsets relative to the buffer bound at the time of the call, so vbo_ must be
// bound first. GL_TRUE maps colour bytes 0..255 to 0..1.
void Renderer::setVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, r)));
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kColor);
}

// Only the textured program reads a_uv, so that array is switched along with the program.
void Renderer::bindProgram(bool solid) {
    int want = solid ? 1 : 0;
    if (boundProgram_ == want) return;
    glUseProgram(solid ? solidProgram_ : texturedProgram_);
    if (solid) glDisableVertexAttribArray(kUv);
    else glEnableVertexAttribArray(kUv);
    boundProgram_ = want;
    // A uniform belongs to its program, hence one dirty flag for each. With a width of 800, sx is
    // 0.0025: x = 0 lands on -1 and x = 800 on 1. A zero size gives scale 0 instead of a division
    // by zero.
    if (projDirty_[want]) {
        // Window pixels, origin bottom-left, to clip space.
        const float sx = width_ > 0 ? 2.f / float(width_) : 0.f, sy = height_ > 0 ? 2.f / float(height_) : 0.f;
        glUniform4f(solid ? solidProj_ : texturedProj_, sx, sy, -1.f, -1.f);
        projDirty_[want] = false;
    }
}

void Renderer::push(const GpuVertex q[4], unsigned texture, bool solid) {
    // Flushing before the insert keeps a batch within the 8192 vertices that the index buffer can
    // address.
    if (batch_.size() >= size_t(kMaxQuads) * 4) flush();
    // Only the last command is compared, so draw order is kept: textures A, A, B, A give three
    // commands. Solid quads ignore the texture id when they merge.
    if (commands_.empty() || commands_.back().solid != solid || (!solid && commands_.back().texture != texture))
        commands_.push_back({texture, solid, int(batch_.size() / 4), 0});
    ++commands_.back().quads;
    batch_.insert(batch_.end(), q, q + 4);
}

void Renderer::drawQuad(const Texture* tex, const QuadVertex v[4]) {
    if (!ready_) return;
    unsigned id = 0;
    if (tex) {
        // Uploaded under a lost context (or never): upload it now.
        if (tex->generation() != generation_) {
            // Quads already queued go out before reload() gets to work on the texture.
            flush();
            const_cast<Texture*>(tex)->reload();
        }
        id = tex->glId();
        // A texture without a GL name drops the quad.
        if (!id) return;
    }
    GpuVertex q[4];
    for (int i = 0; i < 4; ++i) {
        const Color4B& c = v[i].color;
        q[i] = {v[i].x, v[i].y, v[i].u, v[i].v, mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a};
    }
    push(q, id, tex == nullptr);
}

void Renderer::drawRect(const Vec2 corners[4], Color4B color) {
    if (!ready_) return;
    GpuVertex q[4];
    const uint8_t r = mul(color.r, color.a), g = mul(color.g, color.a), b = mul(color.b, color.a);
    for (int i = 0; i < 4; ++i) q[i] = {corners[i].x, corners[i].y, 0.f, 0.f, r, g, b, color.a};
    push(q, 0, true);
}

void Renderer::flush() {
    // Without a usable context the pending quads are discarded, so the batch cannot grow from
    // frame to frame.
    if (batch_.empty() || !ready_) {
        batch_.clear();
        commands_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // One upload for every pending draw call, then one draw per texture run.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(GpuVertex)), batch_.data(), GL_STREAM_DRAW);
    setVertexLayout();
    for (const Command& c : commands_) {
        bindProgram(c.solid);
        if (!c.solid && boundTexture_ != c.texture) {
            glBindTexture(GL_TEXTURE_2D, c.texture);
            boundTexture_ = c.texture;
        }
        // The last argument is a byte offset into the index buffer: firstQuad 3 starts at 3 * 6 *
        // 2 = 36.
        glDrawElements(GL_TRIANGLES, c.quads * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(c.firstQuad) * 6 * sizeof(GLushort)));
        ++drawCalls_;
        quads_ += c.quads;
    }
    if (record_) {
        // A frame can flush several times, while firstQuad counts from the start of its own batch.
        // Adding the quads already recorded fixes that: after 2048 quads, quad 5 of the next batch
        // is recorded as 2053.
        const int base = int(record_->vertices.size() / 4);
        record_->vertices.insert(record_->vertices.end(), batch_.begin(), batch_.end());
        for (const Command& c : commands_) record_->draws.push_back({c.texture, c.solid, base + c.firstQuad, c.quads});
    }
    batch_.clear();
    commands_.clear();
}

void Renderer::endFrame() {
    flush();
    drawCallsLast_ = drawCalls_;
    quadsLast_ = quads_;
}

Image Renderer::readPixels(int width, int height) {
    Image img;
    if (!ready_ || width <= 0 || height <= 0) return img;
    // Pending quads have to be drawn first or they would be absent from the picture.
    flush();
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * height * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL delivers the bottom row first, so output row 0 comes from input row height - 1.
        const uint8_t* s = raw.data() + size_t(height - 1 - y) * row;
        uint8_t* d = img.rgba.data() + size_t(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            // The framebuffer holds premultiplied colour; pictures are straight.
            unsigned a = s[i + 3];
            // Opaque pixels need no division, and alpha 0 would divide by zero.
            if (a == 255 || a == 0) {
                d[i] = s[i]; d[i + 1] = s[i + 1]; d[i + 2] = s[i + 2];
            } else {
                // Adding a / 2 rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199.
                // The cap covers colours larger than their alpha, whose quotient would not fit a
                // byte.
                d[i] = uint8_t(std::min(255u, (s[i] * 255u + a / 2) / a));
                d[i + 1] = uint8_t(std::min(255u, (s[i + 1] * 255u + a / 2) / a));
                d[i + 2] = uint8_t(std::min(255u, (s[i + 2] * 255u + a / 2) / a));
            }
            d[i + 3] = uint8_t(a);
        }
    }
    return img;
}

}  // namespace eng
