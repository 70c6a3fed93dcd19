#pragma once
// The director runs one scene at a time. The host drives it:
//   mainLoop(dt)  — actions and schedules for dt seconds, then any scene change;
//   drawScene()   — draws the running scene with the renderer (needs GL).
// The engine never reads a clock: all time comes from mainLoop(dt).
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace eng {

class Layer;

class Director {
public:
    static Director& instance();

    void setWindowSize(Size s) { winSize_ = s; }
    Size winSize() const { return winSize_; }
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }  // the whole window is visible
    Vec2 getVisibleOrigin() const { return {}; }

    // Starts the first scene at once (entered now).
    void runWithScene(Ref<Scene> scene);
    // Takes effect at the end of the current (or next) mainLoop. Several
    // calls in one frame: the last wins.
    void replaceScene(Ref<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    Scene* getRunningScene() const { return running_.get(); }
    Scene* pendingScene() const { return next_.get(); }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    double getAnimationInterval() const { return interval_; }

    // Paused: actions and schedules stand still; drawing still works.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Asks the host to close the application.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    void mainLoop(float dt);
    void drawScene();

    double totalTime() const { return totalTime_; }  // game seconds run (not paused)
    uint64_t frameCount() const { return frames_; }

    // Host input (window pixels, origin bottom-left).
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);
    void backKey();

    // After the GL context was re-created: textures uploaded again, label
    // and particle textures rebuilt on their next draw.
    void reloadGraphics();
    static unsigned graphicsGeneration();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    // Keypad layers (called by Layer).
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);

    // Drops the scenes and every timer, action and handler; clears flags.
    void reset();

private:
    Director() = default;
    void applyPendingScene();

    Scheduler scheduler_;
    ActionManager actions_;
    std::vector<Layer*> keypad_;
    Size winSize_{480, 800};
    Ref<Scene> running_;
    Ref<Scene> next_;
    double interval_ = 1.0 / 60;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    bool paused_ = false;
    bool ended_ = false;
};

}  // namespace eng
