// The dictionary's first frame with many kept words: the scene built, the
// change applied and the frame drawn and finished. Only the rows in its
// window are drawn as text, so the cost and the draw calls stay those of a
// window of rows whatever the count; beside it the same frame with one word.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/HostEnv.h"
#include "base/SceneFlow.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "platform/headless/EglOffscreen.h"
#include "state/GameRecord.h"
#include "bench/support/BenchGame.h"
#include "tests/support/BundledBank.h"

namespace {

void Gl() {
    static bool ready = [] {
        BenchGl();
        GlobalGameRecord.LoadRecord();
        return true;
    }();
    (void)ready;
}

// The library file: the bank's words first, then made-up ones up to n.
void KeepWords(int n) {
    static const std::vector<tagBankRow> bank = ReadBundledBank(LAOTIE_RES_DIR "/database.db");
    GlobalGameRecord.ClearWordFromLibrary();
    for (int i = 0; i < n; ++i) {
        tagReadBase w{};
        if (size_t(i) < bank.size()) {
            w = bank[size_t(i)].record;
        } else {
            std::snprintf(w.qkey, sizeof w.qkey, "word %d", i);
            std::snprintf(w.answerRead, sizeof w.answerRead, "du %d", i);
            std::snprintf(w.note, sizeof w.note, "note %d", i);
        }
        GlobalGameRecord.AddWordToLibrary(w);
    }
    GlobalGameRecord.SaveWordLibrary();
    GlobalGameRecord.ClearWordFromLibrary();
}

void BM_DictionaryFirstFrame(benchmark::State& state) {
    Gl();
    KeepWords(int(state.range(0)));
    int draws = 0;
    for (auto _ : state) {
        eng::Director::instance().reset();
        eng::TextureCache::instance().trim(0);
        auto t0 = std::chrono::steady_clock::now();
        SceneFlow::GoMainBook(0);
        eng::Director::instance().mainLoop(1.0f / 30);
        eng::Director::instance().drawScene();
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        draws = eng::Renderer::instance().drawCallsLastFrame();
    }
    state.counters["draws"] = draws;
    eng::Director::instance().reset();
}

BENCHMARK(BM_DictionaryFirstFrame)->ArgName("words")->Arg(1)->Arg(330)->Arg(2000)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
