// The update of the frame that puts up the next question (new labels
// measured, texts converted from GBK) beside an ordinary frame of the same
// round. Director::mainLoop only, no GL, as the in-process screen tests run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/HostEnv.h"
#include "bench/support/BenchGame.h"
#include "engine/Engine.h"
#include "questions/DataBaseRead.h"
#include "round/PlayGame.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

namespace {

constexpr float kFrame = 1.0f / 30;

void setUpGame() {
    static bool done = [] {
        UseBenchDataDir();
        SetHostTimeSource([] { return static_cast<time_t>(1000000); });
        GlobalGameRecord.CreatePassData();
        GlobalGameRecord.CreateToolData();
        GlobalGameRecord.CreateSuccessData();
        GlobalGameRecord.m_GameRecord.nSex = 1;
        GlobalGameRecord.SaveRecord();
        return true;
    }();
    (void)done;
}

// A round of the next city, run until the first question's answers can be pressed.
CPlayGame* nextRound() {
    static int k = 0;
    const int city = 101 + (k++ % 10);
    eng::Director& d = eng::Director::instance();
    d.reset();
    d.setWindowSize({480, 800});
    g_GameStatus.ResetGameData();
    g_GameStatus.SetCityInfo(1, city);
    if (city == 101) ClearProvincePool(1);
    d.runWithScene(CPlayGame::scene(1, city));
    for (int i = 0; i < 211; ++i) d.mainLoop(kFrame);
    for (const auto& c : d.runningScene()->getChildren())
        if (auto* g = dynamic_cast<CPlayGame*>(c.get())) return g;
    return nullptr;
}

double timedFrame() {
    auto t0 = std::chrono::steady_clock::now();
    eng::Director::instance().mainLoop(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration: one question judged wrong, frames run until the next one
// is put up; only that frame is timed.
// With range 1 every glyph is new to the text renderer, the worst case.
void BM_QuestionChangeUpdate(benchmark::State& state) {
    setUpGame();
    const bool cold = state.range(0) != 0;
    CPlayGame* g = nullptr;
    for (auto _ : state) {
        if (cold) eng::releaseGlyphCaches();
        if (!g || g->m_nQuestion >= 3) g = nextRound();
        if (!g) {
            state.SkipWithError("no round");
            break;
        }
        g->judgeAnswerShow(g->m_nRightAnswer == 1 ? 2 : 1, false);
        const int q = g->m_nQuestion;
        double t = 0;
        for (int i = 0; i < 200 && g->m_nQuestion == q; ++i) t = timedFrame();
        state.SetIterationTime(t);
    }
    eng::Director::instance().reset();
}
BENCHMARK(BM_QuestionChangeUpdate)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An ordinary frame of the running round: the clock ticking, snow, actions.
void BM_RoundFrameUpdate(benchmark::State& state) {
    setUpGame();
    nextRound();
    for (auto _ : state) state.SetIterationTime(timedFrame());
    eng::Director::instance().reset();
}
BENCHMARK(BM_RoundFrameUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
