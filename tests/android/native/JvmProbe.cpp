// Test-only entry points of the desktop Java VM build (com.qunse.test.Probe):
// exact frame steps, what the game shows, the last frame's pixels, and a host
// call from a thread the library starts itself.
#include <jni.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/debug/SceneDump.h"
#include "engine/render/Renderer.h"
#include "game/base/HostBridge.h"
#include "game/base/HostEnv.h"
#include "platform/android/AndroidApp.h"
#include "platform/android/JniBridge.h"

namespace {

// The screen's layer, through a running transition.
eng::Node* screenLayer() {
    eng::Scene* s = eng::Director::instance().runningScene();
    while (s && s->isTransition()) {
        eng::Scene* in = static_cast<eng::TransitionScene*>(s)->inScene();
        if (!in) break;
        s = in;
    }
    if (!s) return nullptr;
    for (const auto& child : s->getChildren())
        if (child->gameClassName()) return child.get();
    return nullptr;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_qunse_test_Probe_setFixedStep(JNIEnv*, jclass, jdouble seconds) {
    host::AndroidApp::instance().SetFixedStep(seconds);
}

JNIEXPORT jstring JNICALL Java_com_qunse_test_Probe_screen(JNIEnv* env, jclass) {
    eng::Node* layer = screenLayer();
    return host::Utf8ToJava(env, layer ? layer->gameClassName() : "");
}

// The address of the screen's layer: the same number means the same screen object.
JNIEXPORT jlong JNICALL Java_com_qunse_test_Probe_screenId(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(screenLayer()));
}

JNIEXPORT jstring JNICALL Java_com_qunse_test_Probe_dump(JNIEnv* env, jclass) {
    eng::Scene* s = eng::Director::instance().runningScene();
    return host::Utf8ToJava(env, s ? eng::dumpNodeJson(s) : "null");
}

// Where a tap on the k-th visible node showing `picture` goes, in surface
// pixels from the top-left as the activity sends them; null when not shown.
JNIEXPORT jfloatArray JNICALL Java_com_qunse_test_Probe_locate(JNIEnv* env, jclass, jstring picture, jint k) {
    eng::Scene* s = eng::Director::instance().runningScene();
    eng::Node* n = s ? eng::findVisibleNodeWithPicture(s, host::JavaToUtf8(env, picture), k) : nullptr;
    if (!n) return nullptr;
    const eng::Vec2 c = eng::worldCenter(n);
    const jfloat xy[2] = {c.x, eng::Director::instance().winSize().height - c.y};
    jfloatArray out = env->NewFloatArray(2);
    if (out) env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

JNIEXPORT jstring JNICALL Java_com_qunse_test_Probe_dataDir(JNIEnv* env, jclass) {
    return host::Utf8ToJava(env, GetPrivateDataDir());
}

// The current framebuffer, RGBA rows top to bottom.
JNIEXPORT jbyteArray JNICALL Java_com_qunse_test_Probe_readFrame(JNIEnv* env, jclass) {
    const eng::Size win = eng::Director::instance().winSize();
    eng::Image img = eng::Renderer::instance().readPixels(int(win.width), int(win.height));
    jbyteArray out = env->NewByteArray(jsize(img.rgba.size()));
    if (out)
        env->SetByteArrayRegion(out, 0, jsize(img.rgba.size()), reinterpret_cast<const jbyte*>(img.rgba.data()));
    return out;
}

// {GetWallMoney(), TCPSocketGoUrl(url)} asked from a new native thread,
// `times` times over: nothing frees that thread's local references but the
// bridge itself, so a leak shows under -Xcheck:jni.
JNIEXPORT jintArray JNICALL Java_com_qunse_test_Probe_hostCallsFromThread(JNIEnv* env, jclass, jstring url,
                                                                          jint times) {
    std::string address = host::JavaToUtf8(env, url);
    jint answers[2] = {-1, -1};
    std::thread worker([&] {
        for (jint i = 0; i < times; ++i) {
            answers[0] = GetWallMoney();
            answers[1] = TCPSocketGoUrl(address.data());
        }
    });
    worker.join();
    jintArray out = env->NewIntArray(2);
    if (out) env->SetIntArrayRegion(out, 0, 2, answers);
    return out;
}

}  // extern "C"
