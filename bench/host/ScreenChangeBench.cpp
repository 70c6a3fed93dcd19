// The frame that shows a screen for the first time: the scene built, the
// change applied and the first frame drawn and finished, with none of its
// pictures in the texture cache. Beside it, the bare cost of the pixels that
// screen needs: each of its PNGs decoded by libpng and uploaded, nothing else.
// Argument 0 decodes inline (a build without threads), 4 on four workers.
// BM_ScreenChangeFromPrevious times the same first frames arriving from the
// screen before, whose pictures-ahead list has been decoding meanwhile (0:
// inline, a picture in each idle frame).
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/HostEnv.h"
#include "base/SceneFlow.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"
#include "questions/ReadBase.h"
#include "results/ResultOfCity.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "bench/support/BenchGame.h"
#include "tests/support/EveryScreen.h"

namespace {

EglOffscreen* Gl() {
    static EglOffscreen* egl = [] {
        EglOffscreen* e = BenchGl();
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nSex = 1;
        GlobalGameRecord.SaveRecord();
        return e;
    }();
    return egl;
}

// Nothing of the last screen left: no scene, no textures.
void Forget() {
    eng::Director::instance().reset();
    eng::Renderer::instance().beginFrame(480, 800);
    eng::Renderer::instance().endFrame();
    eng::TextureCache::instance().trim(0);
}

double ShowFirstFrame(const tagEveryScreen& s) {
    auto t0 = std::chrono::steady_clock::now();
    if (!s.go()) return -1;
    eng::Director::instance().mainLoop(1.0f / 30);
    eng::Director::instance().drawScene();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The pictures each screen's first frame uploads, found by showing it once.
const std::vector<std::string>& FilesOf(const tagEveryScreen& s) {
    static std::map<std::string, std::vector<std::string>> files;
    auto it = files.find(s.name);
    if (it != files.end()) return it->second;
    Forget();
    eng::TextureCache::instance().trim(0);
    ShowFirstFrame(s);
    std::vector<std::string> f = eng::TextureCache::instance().files();
    Forget();
    return files.emplace(s.name, std::move(f)).first->second;
}

void BM_ScreenFirstFrame(benchmark::State& state) {
    Gl();
    const tagEveryScreen& s = EveryScreen()[size_t(state.range(0))];
    state.SetLabel(s.name);
    const int threads = int(state.range(1));
    eng::TextureCache::instance().setLoader(threads ? eng::makeThreadedImageLoader(threads)
                                                    : eng::makeInlineImageLoader());
    FilesOf(s);
    for (auto _ : state) {
        Forget();
        double t = ShowFirstFrame(s);
        if (t < 0) {
            state.SkipWithError("screen not built");
            break;
        }
        state.SetIterationTime(t);
    }
    Forget();
    eng::TextureCache::instance().setLoader(nullptr);
}

// A change the way the player makes it: the screen before shown and looked at
// for a moment (its scene flow naming the pictures of the screens it leads
// to), then the change timed. On workers those pictures are decoded by then.
struct tagChange {
    int from, to;  // indexes into EveryScreen()
};
const tagChange kChanges[] = {{0, 7},   {7, 8},   {8, 10},  {10, 12}, {12, 8},  {9, 8},   {1, 2},
                              {16, 17}, {13, 7},  {14, 7},  {0, 4},   {0, 5},   {0, 1},   {0, 3},
                              {12, 15}, {12, 19}, {12, 17}, {12, 5},  {8, 9},   {8, 7},   {15, 4},
                              {16, 18}, {16, 19}, {17, 19}, {7, 16},  {13, 17}, {10, 8},  {6, 7},
                              {3, 0},   {2, 1},   {5, 0},   {1, 0}};

void BM_ScreenChangeFromPrevious(benchmark::State& state) {
    Gl();
    const tagChange c = kChanges[state.range(0)];
    const tagEveryScreen& from = EveryScreen()[size_t(c.from)];
    const tagEveryScreen& to = EveryScreen()[size_t(c.to)];
    state.SetLabel(std::string(from.name) + " > " + to.name);
    const int threads = int(state.range(1));
    eng::TextureCache::instance().setLoader(threads ? eng::makeThreadedImageLoader(threads)
                                                    : eng::makeInlineImageLoader(true));
    for (auto _ : state) {
        Forget();
        if (ShowFirstFrame(from) < 0) {
            state.SkipWithError("screen not built");
            break;
        }
        // Idle frames: decoding ahead starts (on workers) or goes a picture a frame (inline).
        for (int i = 0; i < 12; ++i) eng::Director::instance().mainLoop(1.0f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        double t = ShowFirstFrame(to);
        if (t < 0) {
            state.SkipWithError("screen not built");
            break;
        }
        state.SetIterationTime(t);
    }
    Forget();
    eng::TextureCache::instance().setLoader(nullptr);
}
BENCHMARK(BM_ScreenChangeFromPrevious)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int i = 0; i < int(std::size(kChanges)); ++i) {
            b->Args({i, 0});
            b->Args({i, 4});
        }
    })
    ->ArgNames({"change", "threads"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// libpng into a fresh buffer, the same expansion to RGBA8, one glTexImage2D.
bool BareDecodeUpload(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::unique_ptr<uint8_t[]> pixels;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    pixels.reset(new uint8_t[size_t(w) * h * 4]);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.get() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    glFinish();
    glDeleteTextures(1, &id);
    return true;
}

void BM_BareDecodeUpload(benchmark::State& state) {
    Gl();
    const tagEveryScreen& s = EveryScreen()[size_t(state.range(0))];
    state.SetLabel(s.name);
    const std::vector<std::string>& files = FilesOf(s);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const std::string& f : files)
            if (!BareDecodeUpload(f)) state.SkipWithError(("cannot decode " + f).c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["files"] = double(files.size());
}

void ScreenArgs(benchmark::internal::Benchmark* b, bool withThreads) {
    for (int i = 0; i < int(EveryScreen().size()); ++i) {
        if (withThreads) {
            b->Args({i, 0});
            b->Args({i, 4});
        } else {
            b->Args({i});
        }
    }
}

BENCHMARK(BM_ScreenFirstFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { ScreenArgs(b, true); })
    ->ArgNames({"screen", "threads"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecodeUpload)
    ->Apply([](benchmark::internal::Benchmark* b) { ScreenArgs(b, false); })
    ->ArgNames({"screen"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
