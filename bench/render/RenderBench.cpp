// A typical busy frame: 200 sprites from one atlas and 20 text labels, drawn
// through eng::Renderer and through the plainest hand-written GL ES 2 loop
// that draws the same quads, on the same EGL off-screen target.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"

namespace {

constexpr int kSprites = 200, kLabels = 20;

struct Scene {
    int width = 0, height = 0;
    EglOffscreen target;
    eng::Ref<eng::Texture> atlas;
    std::vector<eng::Ref<eng::Texture>> labels;
    std::vector<eng::QuadVertex> sprites;    // 4 per sprite
    std::vector<eng::QuadVertex> labelQuads; // 4 per label

    bool make(int w, int h) {
        width = w;
        height = h;
        std::string error;
        if (!target.create(w, h, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (!eng::Renderer::instance().init()) return false;

        // 256×256 atlas of 4×4 cells of 64 px in different colours.
        eng::Image img;
        img.width = img.height = 256;
        img.rgba.resize(256 * 256 * 4);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t* p = &img.rgba[(y * 256 + x) * 4];
                const int cell = (y / 64) * 4 + x / 64;
                const bool inside = (x % 64 - 32) * (x % 64 - 32) + (y % 64 - 32) * (y % 64 - 32) < 30 * 30;
                p[0] = uint8_t(cell * 16);
                p[1] = uint8_t(255 - cell * 16);
                p[2] = uint8_t(x);
                p[3] = inside ? 255 : 0;
            }
        atlas = eng::Texture::create(img);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, float(w - 48)), py(0, float(h - 48));
        for (int i = 0; i < kSprites; ++i) {
            const float x = px(rng), y = py(rng), s = 48;
            const int cell = i % 16;
            const float u0 = (cell % 4) / 4.f, v0 = (cell / 4) / 4.f, u1 = u0 + .25f, v1 = v0 + .25f;
            const eng::Color4B c{255, 255, 255, uint8_t(i % 3 ? 255 : 160)};
            sprites.insert(sprites.end(),
                           {{x, y, u0, v1, c}, {x + s, y, u1, v1, c}, {x + s, y + s, u1, v0, c}, {x, y + s, u0, v0, c}});
        }
        eng::TextStyle st;
        st.size = 18;
        for (int i = 0; i < kLabels; ++i) {
            labels.push_back(eng::Texture::create(eng::renderText("第" + std::to_string(i + 1) + "题 老铁666", st)));
            const float x = px(rng) * 0.5f, y = py(rng), lw = float(labels.back()->width()),
                        lh = float(labels.back()->height());
            const eng::Color4B c{255, 230, 0, 255};
            labelQuads.insert(labelQuads.end(),
                              {{x, y, 0, 1, c}, {x + lw, y, 1, 1, c}, {x + lw, y + lh, 1, 0, c}, {x, y + lh, 0, 0, c}});
        }
        return true;
    }
};

Scene& scene(int w, int h) {
    static Scene* s = nullptr;
    if (!s || s->width != w || s->height != h) {
        delete s;
        s = new Scene;
        if (!s->make(w, h)) std::abort();
    }
    return *s;
}

void BM_EngineRenderer(benchmark::State& state) {
    Scene& sc = scene(int(state.range(0)), int(state.range(1)));
    eng::Renderer& r = eng::Renderer::instance();
    for (auto _ : state) {
        r.beginFrame(sc.width, sc.height, {20, 30, 60, 255});
        for (int i = 0; i < kSprites; ++i) r.drawQuad(sc.atlas.get(), &sc.sprites[i * 4]);
        for (int i = 0; i < kLabels; ++i) r.drawQuad(sc.labels[i].get(), &sc.labelQuads[i * 4]);
        r.endFrame();
        glFinish();
    }
    state.counters["draw_calls"] = r.drawCallsLastFrame();
    state.counters["quads"] = r.quadsLastFrame();
}

// The baseline: one program, one VBO filled per frame, one draw per texture.
struct RawGl {
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint proj = -1;
    struct V {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    std::vector<V> verts;

    static GLuint shader(GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    }
    void init() {
        const char* vs =
            "uniform vec4 p; attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_col;"
            "varying vec2 uv; varying vec4 col;"
            "void main(){ uv=a_uv; col=a_col; gl_Position=vec4(a_pos*p.xy+p.zw,0.0,1.0); }";
        const char* fs =
            "precision mediump float; uniform sampler2D t; varying vec2 uv; varying vec4 col;"
            "void main(){ gl_FragColor=texture2D(t,uv)*col; }";
        program = glCreateProgram();
        glAttachShader(program, shader(GL_VERTEX_SHADER, vs));
        glAttachShader(program, shader(GL_FRAGMENT_SHADER, fs));
        glBindAttribLocation(program, 0, "a_pos");
        glBindAttribLocation(program, 1, "a_uv");
        glBindAttribLocation(program, 2, "a_col");
        glLinkProgram(program);
        proj = glGetUniformLocation(program, "p");
        std::vector<GLushort> idx;
        for (int q = 0; q < kSprites + kLabels; ++q) {
            GLushort b = GLushort(q * 4);
            idx.insert(idx.end(), {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 2), GLushort(b + 3), b});
        }
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
    }
    void frame(const Scene& sc) {
        verts.clear();
        auto add = [&](const eng::QuadVertex* q) {
            for (int k = 0; k < 4; ++k) {
                const eng::Color4B c = q[k].color;
                verts.push_back({q[k].x, q[k].y, q[k].u, q[k].v, uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255),
                                 uint8_t(c.b * c.a / 255), c.a});
            }
        };
        for (int i = 0; i < kSprites; ++i) add(&sc.sprites[i * 4]);
        for (int i = 0; i < kLabels; ++i) add(&sc.labelQuads[i * 4]);

        glViewport(0, 0, sc.width, sc.height);
        glClearColor(20 / 255.f, 30 / 255.f, 60 / 255.f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniform4f(proj, 2.f / sc.width, 2.f / sc.height, -1, -1);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glBindTexture(GL_TEXTURE_2D, sc.atlas->glId());
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        for (int i = 0; i < kLabels; ++i) {
            glBindTexture(GL_TEXTURE_2D, sc.labels[i]->glId());
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(uintptr_t((kSprites + i) * 6 * sizeof(GLushort))));
        }
    }
};

void BM_HandWrittenGl(benchmark::State& state) {
    Scene& sc = scene(int(state.range(0)), int(state.range(1)));
    RawGl raw;
    raw.init();
    for (auto _ : state) {
        raw.frame(sc);
        glFinish();
    }
    eng::Renderer::instance().forgetBoundTexture();
}

// The game's design size. llvmpipe rasterises on worker threads, so wall time
// is the measure, not the CPU time of this thread.
BENCHMARK(BM_EngineRenderer)->Args({480, 800})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWrittenGl)->Args({480, 800})->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // llvmpipe allocates and frees large blocks every frame. With glibc's
    // sliding mmap threshold, whether those come from fresh pages depends on
    // what the process freed before, which swung either loop by 50 %. Fixed
    // thresholds give both loops the same allocator.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
