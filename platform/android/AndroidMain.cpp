// The library's entry points for the Android host. com.qunse.LaotieNative
// declares them; the activity and its GLSurfaceView renderer call them on
// the GL thread (the game's main thread): the directories once, the surface,
// every frame, touches, the back key, pause and resume.
#include <jni.h>

#include "platform/android/AndroidApp.h"
#include "platform/android/Device.h"
#include "platform/android/JniBridge.h"

using host::AndroidApp;

extern "C" {

// Loaded from LaotieNative's static block, so this env's class loader is the
// app's: the host class is found here once for every thread.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::SetJavaVm(vm);
    host::device::RouteLog();
    AndroidApp::instance();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) host::BindHostClass(env);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) host::ReleaseHostClass(env);
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_setDirs(JNIEnv* env, jclass, jstring dataDir, jstring resDir) {
    host::BindHostClass(env);
    AndroidApp::instance().SetDirs(host::JavaToUtf8(env, dataDir), host::JavaToUtf8(env, resDir));
}

// Surface created: the first time starts the game, later ones only bring
// the GPU resources back.
JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_surfaceCreated(JNIEnv* env, jclass, jint width, jint height) {
    host::BindHostClass(env);  // in case the class was not there at load
    AndroidApp::instance().SurfaceCreated(width, height);
}

JNIEXPORT jboolean JNICALL Java_com_qunse_LaotieNative_drawFrame(JNIEnv*, jclass) {
    return AndroidApp::instance().DrawFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_touch(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    AndroidApp::instance().Touch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_backKey(JNIEnv*, jclass) { AndroidApp::instance().BackKey(); }
JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_pause(JNIEnv*, jclass) { AndroidApp::instance().Pause(); }
JNIEXPORT void JNICALL Java_com_qunse_LaotieNative_resume(JNIEnv*, jclass) { AndroidApp::instance().Resume(); }

}  // extern "C"
