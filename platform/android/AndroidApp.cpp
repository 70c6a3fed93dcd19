/*
 * Runs the game from the phone's lifecycle calls: one process-wide object creates the app delegate
 * on the first usable surface, then passes it frames, touches, the back key, pause and resume.
 * app_ decides the state. While it is null the directories can still change and input is dropped;
 * once it is set, a new surface only tells the delegate to reload. Start, resume and drawing share
 * lastFrame_, from which each wall-clock step is measured.
 */
#include "platform/android/AndroidApp.h"

#include <time.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/app/Host.h"
#include "platform/android/Device.h"

namespace host {

AndroidApp& AndroidApp::instance() {
    static AndroidApp app;
    return app;
}

// Made at library load: from then on the host operations and sound go to Java.
AndroidApp::AndroidApp()
    : dataDir_(kDefaultDataDir), resDir_(std::string(kDefaultDataDir) + "/" + kResourceSubdir) {
    SetHostBridge(&bridge_);
    eng::AudioEngine::instance().setBackend(std::make_unique<AndroidAudio>());
}

AndroidApp::~AndroidApp() = default;

double AndroidApp::Now() const {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void AndroidApp::SetDirs(const std::string& dataDir, const std::string& resDir) {
    if (app_ || dataDir.empty()) return;
    dataDir_ = dataDir;
    resDir_ = resDir.empty() ? dataDir + "/" + kResourceSubdir : resDir;
}

void AndroidApp::SurfaceCreated(int width, int height) {
    std::string error;
    if (!device::SurfaceCreated(width, height, &error)) {
        eng::log("laotie: no GL surface: %s", error.c_str());
        return;
    }
    // Kept for Touch, which needs it to turn y over.
    height_ = float(height);
    if (app_) {
        app_->applicationSurfaceRecreated();
        return;
    }
    SetPrivateDataDir(dataDir_);
    device::PrepareFonts(dataDir_);
    eng::FileUtils::instance().setResourceRoot(resDir_);
    eng::Director::instance().setWindowSize({float(width), float(height)});
    eng::Renderer::instance().init();
    app_ = std::make_unique<AppDelegate>();
    // Without this the first step would be measured from zero on the monotonic clock and hit the
    // kMaxStep cap.
    lastFrame_ = Now();
    app_->applicationDidFinishLaunching();
}

bool AndroidApp::DrawFrame() {
    // True keeps the activity asking for frames until a surface has started the game.
    if (!app_) return true;
    eng::Director& d = eng::Director::instance();
    if (d.isEnded()) return false;
    double step = fixedStep_;
    if (step <= 0) {
        // GLSurfaceView draws as fast as it can; keep to the director's interval.
        double elapsed = Now() - lastFrame_;
        const double interval = d.animationInterval();
        if (elapsed < interval) {
            // With an interval of 0.020 and 0.015 elapsed this sleeps 5000 microseconds; elapsed
            // is read again because a sleep can overrun.
            usleep(static_cast<useconds_t>((interval - elapsed) * 1e6));
            elapsed = Now() - lastFrame_;
        }
        lastFrame_ = Now();
        step = elapsed > kMaxStep ? kMaxStep : elapsed;
    }
    d.mainLoop(static_cast<float>(step));
    d.drawScene();
    return !d.isEnded();
}

void AndroidApp::Touch(int phase, int id, float x, float y) {
    if (!app_) return;
    eng::Director& d = eng::Director::instance();
    // Surface y grows downwards, the engine's upwards: on an 800-pixel surface y = 100 becomes
    // 700.
    const eng::Vec2 p{x, height_ - y};
    switch (phase) {
        case 0: d.touchBegan(id, p); break;
        case 1: d.touchMoved(id, p); break;
        case 2: d.touchEnded(id, p); break;
        default: d.touchCancelled(id, p); break;
    }
}

void AndroidApp::BackKey() {
    if (app_) eng::Director::instance().backKey();
}

void AndroidApp::Pause() {
    if (app_) app_->applicationDidEnterBackground();
}

void AndroidApp::Resume() {
    if (!app_) return;
    lastFrame_ = Now();  // the time away is not game time
    app_->applicationWillEnterForeground();
}

}  // namespace host
