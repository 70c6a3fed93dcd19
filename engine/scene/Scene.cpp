/*
 * Supplies the window-sized root node and the transitions that run two scenes at once. A
 * transition enters the incoming scene, counts time in tick(), then passes that scene to
 * Director::replaceScene(); the director's later onExit() and cleanup() take down the outgoing
 * scene but spare the one handed over.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"
#include "engine/touch/TouchDispatcher.h"

namespace eng {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().winSize());
}

Ref<Scene> Scene::create() { return Ref<Scene>(new Scene()); }

TransitionScene::TransitionScene(float duration, Ref<Scene> in) : duration_(duration), in_(std::move(in)) {}

float TransitionScene::progress() const {
    // Avoids a division by zero: without a duration the transition counts as complete.
    if (duration_ <= 0) return 1;
    double p = elapsed_ / duration_;
    return p >= 1 ? 1.0f : static_cast<float>(p);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // No input while the two scenes share the screen.
    TouchDispatcher::instance().setDispatchEvents(false);
    if (in_ && !in_->isRunning()) in_->onEnter();
    schedule("#transition", [this](float dt) { tick(dt); }, 0);
    // Finishing here only queues the incoming scene, because the director has already made this
    // transition the running scene; the swap comes at the end of the next mainLoop().
    if (duration_ <= 0) tick(0);
}

void TransitionScene::tick(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (elapsed_ + kTimeEpsilon < duration_) return;
    finished_ = true;
    unschedule("#transition");
    if (in_) Director::instance().replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    // Replaced before the end: the incoming scene leaves with us.
    if (in_ && in_->isRunning() && Director::instance().pendingScene() != in_.get() &&
        Director::instance().runningScene() != in_.get())
        in_->onExit();
    TouchDispatcher::instance().setDispatchEvents(true);
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    // A scene that was handed over is running by now and must keep its timers and actions.
    if (in_ && !in_->isRunning()) in_->cleanup();
    out_ = nullptr;
}

Ref<TransitionCrossFade> TransitionCrossFade::create(float duration, Ref<Scene> in) {
    // replaceScene() ignores the null result, so the current scene stays.
    if (!in) return nullptr;
    return Ref<TransitionCrossFade>(new TransitionCrossFade(duration, std::move(in)));
}

void TransitionCrossFade::visit(Renderer& r, const VisitState& parent) {
    float p = progress();
    if (out_) {
        // Each scene gets its own copy of the state: at progress 0.25 the fades are 0.75 and 0.25
        // of the parent's.
        VisitState s = parent;
        s.fade = parent.fade * (1 - p);
        out_->visit(r, s);
    }
    if (in_) {
        VisitState s = parent;
        s.fade = parent.fade * p;
        in_->visit(r, s);
    }
}

}  // namespace eng
