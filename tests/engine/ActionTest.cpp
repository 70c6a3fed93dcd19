/*
 * Runs actions on nodes and checks where the node ends up, which callbacks fired and how many
 * actions are still attached. The usual path is to add a node to the fixture's running scene, hand
 * it an action with runAction(), step the Director with run() and then read the node. Time comes
 * from the dt given to run(), so 30 default frames make one second and one long frame can cross
 * several actions. End values that an action must hit are compared exactly, while values read
 * partway or built from summed steps get a tolerance.
 */
#include <cmath>

#include "EngineFixture.h"

using namespace eng;

namespace {
// Tests read back the frame's name through frameName() and draw nothing, so the picture path is a
// placeholder.
Ref<SpriteFrame> frame(const std::string& name) {
    return SpriteFrame::create(name, "/none.png", {0, 0, 10, 10}, false, {}, {10, 10});
}
}  // namespace

using Actions = EngineTest;

TEST_F(Actions, MoveToEndsExactlyOnTargetAfterItsFrames) {
    auto n = Node::create();
    scene->addChild(n);
    n->setPosition(3.3f, -7.1f);
    n->runAction(MoveTo::create(1.0f, {123.456f, 78.9f}));
    // After 29 frames of 1/30 s the move is one frame short. The 30th must finish it even though
    // thirty float steps need not add up to exactly 1.
    run(29);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    EXPECT_NE(n->getPosition(), Vec2(123.456f, 78.9f));
    run(1);
    // Start plus delta could miss these fractions by a rounding step, so exact equality needs the
    // action to finish on the target itself.
    EXPECT_EQ(n->getPosition(), Vec2(123.456f, 78.9f));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(MoveTo::create(1, {100, 0}), MoveTo::create(1, {100, 100})));
    // One frame of 1.5 s spends 1 s reaching (100, 0) and passes 0.5 s on, which is half of the
    // second move, so y is 50. Dropping the surplus would leave y at 0.
    run(1, 1.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 50);
    run(1, 0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(Actions, DurationsOfComposites) {
    auto seq = Sequence::create(DelayTime::create(0.5f), MoveBy::create(1, {1, 1}), CallFunc::create([] {}));
    // A sequence adds its parts and an instant counts as zero: 0.5 + 1 + 0 = 1.5.
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.5f);
    auto sp = Spawn::create(DelayTime::create(0.5f), RotateBy::create(2, 90), FadeOut::create(1));
    // A spawn lasts as long as its longest part, here the 2 s rotation.
    EXPECT_FLOAT_EQ(sp->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(Repeat::create(seq, 3)->getDuration(), 4.5f);
}

TEST_F(Actions, SpawnRunsTogetherAndEachPartEndsOnItsValue) {
    auto n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->runAction(Spawn::create(MoveTo::create(1, {10, 0}), FadeTo::create(2, 0),
                               CallFunc::create([&] { ++calls; })));
    run(30);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    // Halfway from 255 to 0 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    run(30);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(calls, 1);  // an instant inside a spawn fires once
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(Actions, RepeatForeverRestartsWithCarriedTime) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    // A single frame covers two full turns and a half: 2.5 × 360 = 900. The rotation is not
    // wrapped at 360.
    run(1, 2.5f);
    EXPECT_NEAR(n->getRotation(), 900, 1e-3);
    run(75);  // 2.5 s more
    EXPECT_NEAR(n->getRotation(), 1800, 1e-2);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
}

TEST_F(Actions, AnimateShowsFramesInOrderAndReverseBackwards) {
    std::vector<Ref<SpriteFrame>> frames = {frame("e1"), frame("e2"), frame("e3")};
    auto anim = Animation::create(frames, 0.2f);
    auto s = Sprite::create();
    scene->addChild(s);
    std::vector<std::string> seen;
    s->runAction(Sequence::create(Animate::create(anim), Animate::create(anim)->reverse()));
    for (int i = 0; i < 36; ++i) {  // 1.2 s at 1/30
        run(1);
        // Repeated names are collapsed. The forward run ends on e3 and the reversed one starts on
        // it, so e3 is listed once and five entries remain of six shown.
        if (seen.empty() || seen.back() != s->frameName()) seen.push_back(s->frameName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"e1", "e2", "e3", "e2", "e1"}));
    EXPECT_EQ(s->numberOfRunningActions(), 0);
    // Frame changes fall on frame boundaries: after exactly 0.2 s the 2nd shows.
    auto s2 = Sprite::create();
    scene->addChild(s2);
    s2->runAction(Animate::create(anim));
    run(6);
    EXPECT_EQ(s2->frameName(), "e2");
}

TEST_F(Actions, EaseBackInOutOvershootsButEndsOnTarget) {
    EXPECT_EQ(EaseBackInOut::ease(0), 0);
    EXPECT_EQ(EaseBackInOut::ease(1), 1);
    EXPECT_NEAR(EaseBackInOut::ease(0.5f), 0.5f, 1e-6);
    // The curve leaves the 0 to 1 range near both ends, so anything driven by it must accept
    // progress below 0 and above 1.
    EXPECT_LT(EaseBackInOut::ease(0.1f), 0);
    EXPECT_GT(EaseBackInOut::ease(0.9f), 1);
    auto n = Node::create();
    scene->addChild(n);
    n->setPosition(-240, 220);
    n->runAction(Sequence::create(EaseBackInOut::create(MoveTo::create(0.5f, {240, 220}))));
    // 3 frames are 0.1 s, a fifth of the 0.5 s move and still in the backward part. The 12 after
    // that complete its 15 frames.
    run(3);
    EXPECT_LT(n->getPositionX(), -240);  // backs up first
    run(12);
    EXPECT_EQ(n->getPosition(), Vec2(240, 220));
}

TEST_F(Actions, CallFuncNGetsItsNodeAndMayRemoveIt) {
    auto n = Node::create();
    scene->addChild(n);
    Node* got = nullptr;
    bool after = false;
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* node) {
                                      got = node;
                                      node->removeFromParent();
                                  }),
                                  CallFunc::create([&] { after = true; })));
    // Kept for comparing addresses; the node may be destroyed during run(), so neither raw nor got
    // may be dereferenced afterwards.
    Node* raw = n.get();
    n = nullptr;  // only the scene holds it now
    run(5);
    EXPECT_EQ(got, raw);
    EXPECT_FALSE(after);  // the cleanup stopped the rest of the sequence
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Director::instance().actionManager().targetCount(), 0u);
}

TEST_F(Actions, ActionsWaitUntilTheNodeRunsAndStopByTag) {
    auto n = Node::create();
    auto a = MoveBy::create(1, {30, 0});
    a->setTag(7);
    n->runAction(a);
    run(10);
    EXPECT_EQ(n->getPositionX(), 0);  // not in the scene yet
    scene->addChild(n);
    // The 10 frames spent outside the scene used up none of the action's time, so these 10 give 30
    // × 1/3 = 10.
    run(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_EQ(n->getActionByTag(7), a.get());
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    run(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
}
