/*
 * Advances the game frame by frame and carries out the change from one scene to the next.
 * mainLoop() runs actions, then timers, then applyPendingScene(), so while a scene is running, a
 * replaceScene() call from a callback only fills next_ and cannot pull the scene away in the
 * middle of an update. Touches go straight on to the TouchDispatcher; the back key goes through
 * keypad_, a list of raw pointers that layers enter and leave themselves.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/touch/TouchDispatcher.h"

namespace eng {
namespace {
// Starts at 1, so a holder that begins with a stored 0 sees a difference at its first check.
unsigned g_generation = 1;
}

Director& Director::instance() {
    // Never destroyed: nodes held by static objects may outlive any order.
    static Director* d = new Director();
    return *d;
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = scene;
    if (!scene->isRunning()) scene->onEnter();
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) return;
    next_ = std::move(scene);
    if (!running_) applyPendingScene();
}

void Director::applyPendingScene() {
    if (!next_) return;
    Ref<Scene> next = std::move(next_);
    next_ = nullptr;
    Ref<Scene> old = running_;
    if (next == old) return;
    // Must change before the old scene's onExit(): a finished TransitionScene compares
    // runningScene() with its incoming scene there and leaves it running. The check before
    // onEnter() below then keeps that scene from being entered twice.
    running_ = next;
    if (next->isTransition()) {
        // The outgoing scene keeps running inside the transition.
        static_cast<TransitionScene*>(next.get())->setOutScene(old);
    } else if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (!next->isRunning()) next->onEnter();
    // The screen that left gave its pictures back: let the unheld ones go.
    old = nullptr;
    next = nullptr;
    // Comes after the local references are dropped, since `old` could otherwise keep the departed
    // scene and its textures held.
    TextureCache::instance().trim();
}

void Director::mainLoop(float dt) {
    if (ended_) return;
    if (!paused_) {
        totalTime_ += dt;
        ++frames_;
        // Both managers open the frame before either updates, so a timer made by an action is
        // marked with this frame and first runs in the next.
        actions_.beginFrame();
        scheduler_.beginFrame();
        actions_.update(dt);
        scheduler_.update(dt);
        actions_.endFrame();
        scheduler_.endFrame();
    }
    // A frame that changes nothing lets the pictures of what may come next decode.
    if (!next_) TextureCache::instance().idle();
    applyPendingScene();
}

void Director::drawScene() {
    Renderer& r = Renderer::instance();
    r.beginFrame(static_cast<int>(winSize_.width), static_cast<int>(winSize_.height));
    if (running_) running_->visit(r, VisitState{});
    r.flush();
    r.endFrame();
}

void Director::touchBegan(int id, Vec2 p) { TouchDispatcher::instance().touchBegan(id, p); }
void Director::touchMoved(int id, Vec2 p) { TouchDispatcher::instance().touchMoved(id, p); }
void Director::touchEnded(int id, Vec2 p) { TouchDispatcher::instance().touchEnded(id, p); }
void Director::touchCancelled(int id, Vec2 p) { TouchDispatcher::instance().touchCancelled(id, p); }

void Director::backKey() {
    if (!TouchDispatcher::instance().isDispatchEvents()) return;  // mid-transition
    // Last enabled first; every keypad layer of the running scene hears it.
    std::vector<Layer*> list(keypad_.rbegin(), keypad_.rend());
    // Walks a copy because a handler may change keypad_. The lookup comes before any use of l, as
    // a layer removed by an earlier handler may already be destroyed.
    for (Layer* l : list) {
        if (std::find(keypad_.begin(), keypad_.end(), l) == keypad_.end()) continue;  // removed meanwhile
        Ref<Layer> keep(l);
        l->keyBackClicked();
    }
}

void Director::addKeypadLayer(Layer* layer) {
    if (std::find(keypad_.begin(), keypad_.end(), layer) == keypad_.end()) keypad_.push_back(layer);
}

void Director::removeKeypadLayer(Layer* layer) {
    keypad_.erase(std::remove(keypad_.begin(), keypad_.end(), layer), keypad_.end());
}

void Director::reloadGraphics() {
    TextureCache::instance().reloadAll();
    ++g_generation;
}

unsigned Director::graphicsGeneration() { return g_generation; }

void Director::reset() {
    Ref<Scene> old = running_;
    // Both scene references are cleared before onExit(), so a transition finds its incoming scene
    // neither running nor pending and takes it down as well.
    running_ = nullptr;
    next_ = nullptr;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    old = nullptr;
    scheduler_.unscheduleEverything();
    actions_.removeAllActions();
    TouchDispatcher::instance().removeAllDelegates();
    TouchDispatcher::instance().setDispatchEvents(true);
    keypad_.clear();
    totalTime_ = 0;
    frames_ = 0;
    paused_ = false;
    ended_ = false;
}

}  // namespace eng
