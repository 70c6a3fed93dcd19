// Whole frames of real screens: the director draws the running scene (node
// traversal, transforms, quads, batching, GL) and, alternating with it, the
// plainest hand-written GL ES 2 loop replays exactly the vertices and draw
// calls that frame sent, on the same EGL off-screen target. Their ratio is
// what the engine costs on top of the GL work itself.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/HostEnv.h"
#include "bench/support/BenchGame.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "map/MapOfCity.h"
#include "map/SelGameScene.h"
#include "platform/headless/EglOffscreen.h"
#include "round/PlayGame.h"
#include "shop/ToolShop.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"
#include "ui/Index.h"

namespace {

constexpr int kWidth = 480, kHeight = 800;
constexpr float kFrame = 1.0f / 30;

// The GL context, the game's resources and a private data directory with the
// question bank and a record (a girl on her first province), once.
bool setUpGame() {
    static bool ok = [] {
        static EglOffscreen target;
        std::string error;
        if (!target.create(kWidth, kHeight, &error) || !eng::Renderer::instance().init()) {
            std::fprintf(stderr, "no GL: %s\n", error.c_str());
            return false;
        }
        UseBenchDataDir();
        SetHostTimeSource([] { return static_cast<time_t>(1000000); });  // the same questions every run
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nSex = 2;
        GlobalGameRecord.SaveRecord();
        g_GlobalGameUnits.bSound = 1;
        return true;
    }();
    return ok;
}

// The screen built and run for a while, so its entrance has played out.
void showScreen(const std::function<eng::Ref<eng::Scene>()>& build, float seconds) {
    eng::Director& d = eng::Director::instance();
    d.reset();
    d.setWindowSize({float(kWidth), float(kHeight)});
    d.runWithScene(build());
    for (int i = 0; i < int(seconds * 30 + 0.5f); ++i) d.mainLoop(kFrame);
}

// Replays a recorded frame: one program, one upload, one draw per recorded
// draw call, a white pixel standing in for solid-colour runs.
class BareGl {
public:
    bool init(int quads) {
        if (quads * 4 > 65536) return false;  // 16-bit indices
        const char* vs =
            "uniform vec4 p; attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_col;"
            "varying vec2 uv; varying vec4 col;"
            "void main(){ uv=a_uv; col=a_col; gl_Position=vec4(a_pos*p.xy+p.zw,0.0,1.0); }";
        const char* fs =
            "precision mediump float; uniform sampler2D t; varying vec2 uv; varying vec4 col;"
            "void main(){ gl_FragColor=texture2D(t,uv)*col; }";
        program_ = glCreateProgram();
        glAttachShader(program_, shader(GL_VERTEX_SHADER, vs));
        glAttachShader(program_, shader(GL_FRAGMENT_SHADER, fs));
        glBindAttribLocation(program_, 0, "a_pos");
        glBindAttribLocation(program_, 1, "a_uv");
        glBindAttribLocation(program_, 2, "a_col");
        glLinkProgram(program_);
        proj_ = glGetUniformLocation(program_, "p");
        std::vector<GLushort> idx;
        for (int q = 0; q < quads; ++q) {
            const GLushort b = GLushort(q * 4);
            idx.insert(idx.end(), {b, GLushort(b + 1), GLushort(b + 2), GLushort(b + 2), GLushort(b + 3), b});
        }
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        return true;
    }
    ~BareGl() {
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteProgram(program_);
    }

    void frame(const eng::Renderer::FrameRecord& rec) {
        using V = eng::Renderer::GpuVertex;
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform4f(proj_, 2.f / kWidth, 2.f / kHeight, -1, -1);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rec.vertices.size() * sizeof(V)), rec.vertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, r)));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        for (const auto& d : rec.draws) {
            glBindTexture(GL_TEXTURE_2D, d.solid ? white_ : d.texture);
            glDrawElements(GL_TRIANGLES, d.quads * 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(uintptr_t(d.firstQuad) * 6 * sizeof(GLushort)));
        }
    }

private:
    static GLuint shader(GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    }
    GLuint program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    GLint proj_ = -1;
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// This thread's CPU time: the traversal and GL calls, without llvmpipe's
// rasteriser threads.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The reported time is the engine's frame; the bare-GL frame runs in the same
// iteration, first on every other one, so both see the same machine state.
void runScreen(benchmark::State& state, const std::function<eng::Ref<eng::Scene>()>& build, float settle) {
    if (!setUpGame()) {
        state.SkipWithError("no GL context or game resources");
        return;
    }
    showScreen(build, settle);
    eng::Director& d = eng::Director::instance();
    eng::Renderer& r = eng::Renderer::instance();
    d.drawScene();  // textures and label pictures made and uploaded
    eng::Renderer::FrameRecord rec;
    r.setFrameRecord(&rec);
    d.drawScene();
    r.setFrameRecord(nullptr);
    glFinish();
    BareGl gl;
    if (!gl.init(int(rec.vertices.size() / 4))) {
        state.SkipWithError("frame too large for the baseline");
        return;
    }

    double engineTotal = 0, glTotal = 0, engineCpu = 0, glCpu = 0;
    bool glFirst = false;
    for (auto _ : state) {
        auto engineFrame = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = threadCpuSeconds();
            d.drawScene();
            glFinish();
            engineCpu += threadCpuSeconds() - c0;
            const double s = seconds(t0, std::chrono::steady_clock::now());
            engineTotal += s;
            return s;
        };
        auto bareFrame = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = threadCpuSeconds();
            gl.frame(rec);
            glFinish();
            glCpu += threadCpuSeconds() - c0;
            glTotal += seconds(t0, std::chrono::steady_clock::now());
            r.forgetBoundTexture();
        };
        double s;
        if (glFirst) {
            bareFrame();
            s = engineFrame();
        } else {
            s = engineFrame();
            bareFrame();
        }
        glFirst = !glFirst;
        state.SetIterationTime(s);
    }
    using C = benchmark::Counter;
    state.counters["bare_gl_us"] = C(glTotal * 1e6, C::kAvgIterations);
    state.counters["engine_us"] = C(engineTotal * 1e6, C::kAvgIterations);
    state.counters["ratio"] = glTotal > 0 ? engineTotal / glTotal : 0;
    state.counters["bare_gl_cpu_us"] = C(glCpu * 1e6, C::kAvgIterations);
    state.counters["engine_cpu_us"] = C(engineCpu * 1e6, C::kAvgIterations);
    state.counters["cpu_ratio"] = glCpu > 0 ? engineCpu / glCpu : 0;
    state.counters["quads"] = r.quadsLastFrame();
    state.counters["draw_calls"] = r.drawCallsLastFrame();
    d.reset();
}

void BM_Title(benchmark::State& state) {
    runScreen(state, [] { return CIndex::scene(); }, 7.0f);
}
void BM_ProvinceSelection(benchmark::State& state) {
    runScreen(state, [] { return CSelGameScene::scene(1); }, 1.0f);
}
void BM_ProvinceMap(benchmark::State& state) {
    runScreen(state, [] {
        g_GameStatus.ResetGameData();
        g_GameStatus.SetCityInfo(1, 101);
        return CMapOfCity::scene(true, false);
    }, 1.0f);
}
void BM_Round(benchmark::State& state) {
    runScreen(state, [] {
        g_GameStatus.ResetGameData();
        g_GameStatus.SetCityInfo(1, 101);
        return CPlayGame::scene(1, 101);
    }, 7.5f);  // the opening has played, the question and answers show
}
void BM_ToolShop(benchmark::State& state) {
    runScreen(state, [] { return CToolShop::scene(); }, 0.5f);
}

// llvmpipe rasterises on worker threads, so wall time is the measure.
BENCHMARK(BM_Title)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProvinceSelection)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProvinceMap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Round)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolShop)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
