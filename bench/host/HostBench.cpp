// Start-up costs: the game launched in-process on the headless host, and
// whole programs from exec to their first drawn frame, each beside its bare
// baseline in the same run, the two alternated iteration by iteration.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/app/AppDelegate.h"
#include "game/base/HostEnv.h"
#include "platform/headless/EglOffscreen.h"
#include "tests/support/VirtualDisplay.h"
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

// --- whole programs -------------------------------------------------------

// Wall seconds from fork to exit; output thrown away. -1 when it failed.
double runSeconds(const std::vector<std::string>& args, const char* cwd = nullptr) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (cwd && chdir(cwd) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

const std::string& scratch() {
    static const std::string dir = [] {
        char d[] = "/tmp/laotie-bench-start-XXXXXX";
        return std::string(mkdtemp(d) ? d : "/tmp");
    }();
    return dir;
}

// A display for the window benchmarks: the one we have, else a virtual X
// server started for this run.
bool haveDisplay() {
    static const bool ok = [] {
        if (const char* d = getenv("DISPLAY"); d && *d) return true;
        const pid_t pid = laotie_test::StartVirtualDisplay();
        if (pid < 0) return false;
        static pid_t server = pid;
        atexit([] { kill(server, SIGTERM); });
        return true;
    }();
    return ok;
}

// Runs the two programs alternately (which goes first swaps every
// iteration); the iteration time is the game's, the counters give both.
void alternate(benchmark::State& state, const std::vector<std::string>& bare, const std::vector<std::string>& game,
               const char* cwd = nullptr) {
    if (runSeconds(bare, cwd) < 0 || runSeconds(game, cwd) < 0) {  // also warms the data folder and caches
        state.SkipWithError("a program failed; run it by hand to see why");
        return;
    }
    double bareSum = 0, gameSum = 0;
    int64_t n = 0;
    for (auto _ : state) {
        double b, g;
        if (n % 2 == 0) {
            b = runSeconds(bare, cwd);
            g = runSeconds(game, cwd);
        } else {
            g = runSeconds(game, cwd);
            b = runSeconds(bare, cwd);
        }
        if (b < 0 || g < 0) {
            state.SkipWithError("a program failed during the run");
            return;
        }
        bareSum += b;
        gameSum += g;
        ++n;
        state.SetIterationTime(g);
    }
    state.counters["bare_ms"] = 1000 * bareSum / double(n);
    state.counters["game_ms"] = 1000 * gameSum / double(n);
    state.counters["ratio"] = gameSum / bareSum;
}

const std::string kLogo = std::string(LAOTIE_RES_DIR) + "/ImgLogo/IndexLogo.png";

// `laotie --headless` with `shot FILE` first against an EGL program that
// draws the same picture and writes it out.
void BM_HeadlessFirstFrameVsBareEgl(benchmark::State& state) {
    const std::string script = scratch() + "/shot.txt";
    std::ofstream(script) << "shot " << scratch() << "/game.png\n";
    alternate(state, {BARE_EGL, kLogo, scratch() + "/bare.png"},
              {LAOTIE_BINARY, "--headless", "--data-dir", scratch() + "/data", "--script", script});
}
BENCHMARK(BM_HeadlessFirstFrameVsBareEgl)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The window: `laotie --frames 1` against an SDL2 GL ES program that shows
// the same picture once.
void BM_WindowFirstFrameVsBareSdl(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display and no Xvfb");
        return;
    }
    alternate(state, {BARE_SDL, kLogo},
              {LAOTIE_BINARY, "--frames", "1", "--no-open", "--data-dir", scratch() + "/data"});
}
BENCHMARK(BM_WindowFirstFrameVsBareSdl)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// ./play's own cost with nothing to install or build: `./play --version`
// against `laotie --version`; overhead_ms is ./play's share.
void BM_PlayOverhead(benchmark::State& state) {
    setenv("LAOTIE_BUILD_DIR", LAOTIE_BUILD_DIR, 1);
    alternate(state, {LAOTIE_BINARY, "--version"}, {std::string(LAOTIE_SOURCE_DIR) + "/play", "--version"},
              LAOTIE_SOURCE_DIR);
    state.counters["overhead_ms"] = state.counters["game_ms"] - state.counters["bare_ms"];
}
BENCHMARK(BM_PlayOverhead)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
