/*
 * Checks when scheduled callbacks fire and what they may do while running. Callbacks belong to a
 * node: they advance while it is in the running scene and the director is not paused, and removing
 * the node cancels them. Within a frame actions run first, then timers, and a scene change is
 * applied at the end. Several callbacks here change the timer list or the tree from inside, which
 * the scheduler must survive.
 */
#include "EngineFixture.h"

using namespace eng;

using Schedules = EngineTest;

TEST_F(Schedules, IntervalFiresOnItsBoundariesWithElapsedTime) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<int> frames;
    std::vector<float> dts;
    int frame = 0;
    n->schedule("tick", [&](float dt) { frames.push_back(frame); dts.push_back(dt); }, 0.5f);
    for (frame = 1; frame <= 30; ++frame) run(1, 0.1f);
    // 0.5 s is five frames of 0.1 s. Rounding in the float sums must not push a firing to the next
    // frame.
    EXPECT_EQ(frames, (std::vector<int>{5, 10, 15, 20, 25, 30}));
    // The callback receives the time since it last fired, not the 0.1 s of the current frame.
    EXPECT_NEAR(dts[0], 0.5f, 1e-5);
}

TEST_F(Schedules, ZeroIntervalRunsEveryFrame) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule("f", [&](float) { ++calls; });
    run(7);
    EXPECT_EQ(calls, 7);
}

TEST_F(Schedules, OneShotCancellingItselfInsideItsCallbackFiresOnce) {
    struct Screen : Layer {
        int fired = 0;
        void Next(float) {
            // The timer is removed while its own callback is on the stack, and the rest of the
            // function must still run normally.
            unschedule(&Screen::Next);
            ++fired;
        }
    };
    Ref<Screen> s(new Screen());
    scene->addChild(s);
    s->schedule(&Screen::Next, 3.0f);
    run(89);
    EXPECT_EQ(s->fired, 0);
    run(1);  // 90 frames of 1/30 s are 3.0 s
    EXPECT_EQ(s->fired, 1);
    run(200);
    EXPECT_EQ(s->fired, 1);
    EXPECT_FALSE(s->isScheduled(&Screen::Next));
}

TEST_F(Schedules, SchedulingInsideACallbackStartsNextFrame) {
    auto n = Node::create();
    scene->addChild(n);
    int inner = 0, outer = 0;
    // A delay of 0 fires in the next frame and then drops out, so outer stays at 1.
    n->scheduleOnce("outer", [&](float) {
        ++outer;
        n->schedule("inner", [&](float) { ++inner; });
        n->schedule("outer2", [&](float) {}, 1);  // growing the list mid-update
    }, 0);
    run(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    run(2);
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 1);

    // Made by an action call-back (actions run before timers): next frame too.
    int fromAction = 0;
    // Starts at a value the node does not have, so the position check below fails if the callback
    // did not run.
    float moved = -1;
    n->runAction(CallFunc::create([&] {
        n->schedule("late", [&](float) { ++fromAction; });
        n->runAction(MoveBy::create(1, {30, 0}));
        moved = n->getPositionX();
    }));
    run(1);
    EXPECT_EQ(fromAction, 0);
    EXPECT_EQ(n->getPositionX(), moved);
    run(1);
    EXPECT_EQ(fromAction, 1);
    // Neither the timer nor the move advanced in the frame that made them. One frame of the move
    // is 30 × 1/30 = 1.
    EXPECT_NEAR(n->getPositionX(), moved + 1, 1e-4);
}

TEST_F(Schedules, OnlyWhileRunningAndNotPaused) {
    auto n = Node::create();
    int calls = 0;
    n->schedule("f", [&](float) { ++calls; });
    run(3);
    EXPECT_EQ(calls, 0);  // not in a running scene
    scene->addChild(n);
    run(3);
    EXPECT_EQ(calls, 3);
    Director::instance().pause();
    run(3);
    EXPECT_EQ(calls, 3);
    // The three frames before the node was added count, the three paused ones do not, so six
    // remain.
    EXPECT_NEAR(Director::instance().totalTime(), 6.0 / 30, 1e-6);
    Director::instance().resume();
    run(1);
    EXPECT_EQ(calls, 4);
    n->removeFromParent();  // cleanup cancels
    // The node object survives through n, but adding it again does not bring the cancelled timer
    // back.
    scene->addChild(n);
    run(3);
    EXPECT_EQ(calls, 4);
}

TEST_F(Schedules, ScheduleThatReplacesTheSceneAndRemovesNodes) {
    struct Watch : Layer {
        int* exits;
        void onExit() override {
            ++*exits;
            Layer::onExit();
        }
    };
    int exits = 0;
    Ref<Watch> old(new Watch());
    // onExit() writes through this pointer, so it has to be set before the layer can leave a
    // scene.
    old->exits = &exits;
    scene->addChild(old);
    auto victim = Node::create();
    scene->addChild(victim);
    auto next = Scene::create();
    int oldCalls = 0;
    old->schedule("go", [&](float) {
        ++oldCalls;
        victim->removeFromParent();
        old->removeFromParent();  // its own node, mid-callback
        Director::instance().replaceScene(next);
        EXPECT_EQ(Director::instance().runningScene(), scene.get());  // applied at frame end
    });
    run(1);
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    // The layer already exited when it was removed in the callback, so the scene's own exit must
    // not reach it a second time.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(next->isRunning());
    run(3);
    EXPECT_EQ(oldCalls, 1);
}
