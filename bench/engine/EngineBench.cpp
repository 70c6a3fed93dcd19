// Per-frame update cost of a busy screen: 200 animated sprites and 20
// labels, Director::mainLoop only (no drawing).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"

using namespace eng;

namespace {

// Times scene updates by stepping one prebuilt scene through Director::mainLoop, a frame per
// benchmark iteration. The scene is built before the timed loop, and its sprites' actions repeat
// forever, so they don't run out however many iterations are run.
Ref<Scene> busyScene(int sprites, int labels) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    auto frame = SpriteFrame::create("flake.png", "/bench/none.png", {0, 0, 16, 16}, false, {}, {16, 16});
    for (int i = 0; i < sprites; ++i) {
        auto s = Sprite::createWithSpriteFrame(frame);
        // The integer division picks the row before the cast: sprite 45 lands at column 5, row 2,
        // so (120, 160).
        s->setPosition(float(i % 20) * 24, float(i / 20) * 80);
        layer->addChild(s, i % 3);
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {10, 0}), MoveBy::create(1.0f, {-10, 0}))));
        s->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        s->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f))));
    }
    for (int i = 0; i < labels; ++i) {
        auto l = Label::create("label " + std::to_string(i), "Marker Felt", 25, {200, 30}, HAlign::Left, VAlign::Top);
        l->setPosition(240, float(i) * 40);
        layer->addChild(l, 5);
    }
    return scene;
}

void BM_MainLoop_200Sprites20Labels(benchmark::State& state) {
    setLogToStderr(false);
    Director& d = Director::instance();
    d.reset();
    d.setWindowSize({480, 800});
    d.runWithScene(busyScene(200, 20));
    // The step is a fixed 1/30 s rather than measured time, so 30 iterations advance the actions
    // by about one second.
    for (auto _ : state) d.mainLoop(1.0f / 30);
    // One item per iteration makes the reported items per second read as frames per second.
    state.SetItemsProcessed(state.iterations());
    d.reset();
}
BENCHMARK(BM_MainLoop_200Sprites20Labels);

}  // namespace

BENCHMARK_MAIN();
