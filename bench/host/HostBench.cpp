// Start-up costs of the game on the headless host.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/app/AppDelegate.h"
#include "game/base/HostEnv.h"
#include "platform/headless/EglOffscreen.h"
#include "ui/Loading.h"

namespace {

void useGameFolders() {
    static bool done = [] {
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        char dir[] = "/tmp/laotie-bench-XXXXXX";
        SetPrivateDataDir(mkdtemp(dir) ? dir : "/tmp");
        eng::setLogToStderr(false);
        return true;
    }();
    (void)done;
}

// Cold start each time: nothing cached from the iteration before.
void forgetEverything() {
    eng::Director::instance().reset();
    eng::SpriteFrameCache::instance().removeAll();
    eng::TextureCache::instance().removeAll();
}

// From nothing to the first drawn frame: GL context, renderer, the launch
// (the logo scene) and one frame drawn and finished.
void BM_StartToFirstFrame(benchmark::State& state) {
    useGameFolders();
    for (auto _ : state) {
        forgetEverything();
        EglOffscreen egl;
        std::string error;
        if (!egl.create(480, 800, &error) || !eng::Renderer::instance().init()) {
            state.SkipWithError(error.empty() ? "no renderer" : error.c_str());
            break;
        }
        eng::Director::instance().setWindowSize({480, 800});
        AppDelegate app;
        app.applicationDidFinishLaunching();
        eng::Director::instance().drawScene();
        glFinish();
        state.PauseTiming();
        forgetEverything();
        egl.destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The loading screen's own work: its construction and entry (record load,
// atlas load, music and effect preloads). No GL needed.
void BM_LoadingScreenEntry(benchmark::State& state) {
    useGameFolders();
    for (auto _ : state) {
        auto scene = CLoading::scene();
        eng::Director::instance().runWithScene(scene);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadingScreenEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
