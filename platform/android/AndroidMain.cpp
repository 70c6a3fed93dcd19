// The library's entry points for the Android host: the Java side
// (com.qunse.LaotieRenderer, a GLSurfaceView renderer, and the activity)
// forwards the surface, the frames, touches, the back key and pause/resume.
#ifdef __ANDROID__
#include <jni.h>

#include <time.h>
#include <unistd.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/base/HostEnv.h"
#include "platform/android/AndroidHost.h"

namespace {

// The package's private directory; the activity unpacks the assets into
// res/ and copies the bundled database in before the first surface.
constexpr const char* kDataDir = "/data/data/com.qunse";
constexpr const char* kResourceDir = "/data/data/com.qunse/res";
constexpr double kMaxStep = 0.1;

std::unique_ptr<AppDelegate> g_app;
host::AndroidHost g_host;
double g_lastFrame = 0;
float g_height = 0;

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::setJavaVm(vm);
    return JNI_VERSION_1_4;
}

// Surface created: the first time starts the game, later ones only bring
// the GPU resources back.
JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    g_height = float(height);
    if (g_app) {
        g_app->applicationSurfaceRecreated();
        return;
    }
    SetPrivateDataDir(kDataDir);
    eng::FileUtils::instance().setResourceRoot(kResourceDir);
    SetHostBridge(&g_host);
    eng::Director::instance().setWindowSize({float(width), float(height)});
    eng::Renderer::instance().init();
    g_app = std::make_unique<AppDelegate>();
    g_lastFrame = now();
    g_app->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeRender(JNIEnv*, jclass) {
    if (!g_app) return;
    auto& d = eng::Director::instance();
    // GLSurfaceView renders as fast as it can; keep to the director's interval.
    double elapsed = now() - g_lastFrame;
    double interval = d.animationInterval();
    if (elapsed < interval) {
        usleep(static_cast<useconds_t>((interval - elapsed) * 1e6));
        elapsed = now() - g_lastFrame;
    }
    g_lastFrame = now();
    d.mainLoop(static_cast<float>(elapsed > kMaxStep ? kMaxStep : elapsed));
    d.drawScene();
}

// phase: 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top-left.
JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeTouches(JNIEnv*, jclass, jint phase, jint id, jfloat x,
                                                                   jfloat y) {
    if (!g_app) return;
    auto& d = eng::Director::instance();
    eng::Vec2 p{x, g_height - y};
    switch (phase) {
        case 0: d.touchBegan(id, p); break;
        case 1: d.touchMoved(id, p); break;
        case 2: d.touchEnded(id, p); break;
        default: d.touchCancelled(id, p); break;
    }
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeBackKey(JNIEnv*, jclass) {
    if (g_app) eng::Director::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (g_app) g_app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (!g_app) return;
    g_lastFrame = now();  // the time away is not game time
    g_app->applicationWillEnterForeground();
}

}  // extern "C"
#endif  // __ANDROID__
