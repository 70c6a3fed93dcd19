#ifdef __ANDROID__
#include "platform/android/AndroidHost.h"

namespace host {
namespace {

JavaVM* g_vm = nullptr;

// The NDK's AttachCurrentThread takes JNIEnv**, other jni.h files void**.
struct EnvOut {
    JNIEnv** p;
    operator JNIEnv**() const { return p; }
    operator void**() const { return reinterpret_cast<void**>(p); }
};

JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4) == JNI_OK) return e;
    if (g_vm->AttachCurrentThread(EnvOut{&e}, nullptr) != JNI_OK) return nullptr;
    return e;
}

// The class and static method, or false with nothing left to release. A
// failed lookup leaves a pending exception that must not reach Java.
struct StaticMethod {
    JNIEnv* e = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;

    StaticMethod(const char* name, const char* signature) {
        e = env();
        if (!e) return;
        cls = e->FindClass(kHostActivityClass);
        if (!cls) {
            e->ExceptionClear();
            return;
        }
        id = e->GetStaticMethodID(cls, name, signature);
        if (!id) e->ExceptionClear();
    }
    ~StaticMethod() {
        if (e && e->ExceptionCheck()) e->ExceptionClear();
        if (e && cls) e->DeleteLocalRef(cls);
    }
    explicit operator bool() const { return id != nullptr; }
};

void callVoid(const char* name) {
    StaticMethod m(name, "()V");
    if (m) m.e->CallStaticVoidMethod(m.cls, m.id);
}

int callWithText(const char* name, const char* text) {
    StaticMethod m(name, "(Ljava/lang/String;)I");
    if (!m) return 0;
    jstring s = m.e->NewStringUTF(text ? text : "");
    if (!s) return 0;
    jint r = m.e->CallStaticIntMethod(m.cls, m.id, s);
    m.e->DeleteLocalRef(s);
    return m.e->ExceptionCheck() ? 0 : r;
}

}  // namespace

void setJavaVm(JavaVM* vm) { g_vm = vm; }
JavaVM* javaVm() { return g_vm; }

void AndroidHost::ShowPunchBoxAD() { callVoid("ShowPunchBoxAD"); }
void AndroidHost::ShowImgAD() { callVoid("ShowImgAD"); }
void AndroidHost::EcosphereOpen() { callVoid("ShowEcosphereOpen"); }
void AndroidHost::OpenWall() { callVoid("OpenWall"); }

void AndroidHost::SinaShare(int index) {
    StaticMethod m("SinaShare", "(I)Ljava/lang/String;");
    if (!m) return;
    jobject answer = m.e->CallStaticObjectMethod(m.cls, m.id, static_cast<jint>(index));
    if (answer) m.e->DeleteLocalRef(answer);  // the text is not used
}

int AndroidHost::TCPSocketDownLoad(const char* url) { return callWithText("DownLoadMusic", url); }
int AndroidHost::TCPSocketGoUrl(const char* url) { return callWithText("OpenWebUrl", url); }

int AndroidHost::GetWallMoney() {
    StaticMethod m("GetWallMoney", "()I");
    if (!m) return 0;
    jint r = m.e->CallStaticIntMethod(m.cls, m.id);
    return m.e->ExceptionCheck() ? 0 : r;
}

void AndroidHost::CostWallMoney(float points) {
    StaticMethod m("CostWallMoney", "(F)V");
    if (m) m.e->CallStaticVoidMethod(m.cls, m.id, static_cast<jfloat>(points));
}

}  // namespace host
#endif  // __ANDROID__
