/*
 * Carries calls from native code to static methods of the host activity, on whichever thread makes
 * them. The VM must be set first; the class is then found once and shared as a global reference. A
 * call gets its thread's env, attaching the thread if needed, looks the method up by name and
 * signature, picks the JNI call from the return type and clears anything thrown. Text arguments
 * are converted to a Java string first and then take the same path.
 */
#include "platform/android/JniBridge.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "platform/android/JniText.h"

namespace host {
namespace {

JavaVM* g_vm = nullptr;
jclass g_hostClass = nullptr;  // global reference

// The NDK's AttachCurrentThread takes JNIEnv**, other jni.h files void**.
struct EnvOut {
    JNIEnv** p;
    operator JNIEnv**() const { return p; }
    operator void**() const { return reinterpret_cast<void**>(p); }
};

// A thread still attached when it ends would keep its Java thread alive and
// hold up the VM's shutdown, so each thread we attach detaches on its way out.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// The first character after the closing parenthesis is the return type.
char returnType(const char* signature) {
    // "(Ljava/lang/String;)I" gives 'I'; a signature without a parenthesis counts as void.
    const char* p = std::strchr(signature, ')');
    return p ? p[1] : 'V';
}

}  // namespace

void SetJavaVm(JavaVM* vm) { g_vm = vm; }
JavaVM* GetJavaVm() { return g_vm; }

bool BindHostClass(JNIEnv* env) {
    if (g_hostClass) return true;
    if (!env) return false;
    jclass local = env->FindClass(kHostActivityClass);
    if (!local) {
        // A failed FindClass leaves an exception pending, and few JNI calls are allowed until it
        // is cleared.
        env->ExceptionClear();
        return false;
    }
    // The local reference is valid only on this thread and during this native call, so a global
    // one is kept instead.
    g_hostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return g_hostClass != nullptr;
}

jclass HostClass() { return g_hostClass; }

void ReleaseHostClass(JNIEnv* env) {
    if (g_hostClass && env) env->DeleteGlobalRef(g_hostClass);
    g_hostClass = nullptr;
}

JNIEnv* CurrentEnv() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("laotie-native"), nullptr};
    if (g_vm->AttachCurrentThread(EnvOut{&env}, &args) != JNI_OK) return nullptr;
    // Only threads attached here are marked; one the VM already knew has returned above and must
    // not be detached by us.
    t_attached.vm = g_vm;
    return env;
}

std::string JavaToUtf8(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    const jsize bytes = env->GetStringUTFLength(s);
    std::string out = ModifiedUtf8ToUtf8(std::string_view(chars, static_cast<size_t>(bytes)));
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

jstring Utf8ToJava(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    // U+0000 arrives here as C0 80, so c_str() does not cut the text short.
    jstring s = env->NewStringUTF(Utf8ToModifiedUtf8(utf8).c_str());
    if (!s) env->ExceptionClear();
    return s;
}

bool CallHostA(const char* name, const char* signature, const jvalue* args, jvalue* result) {
    // j spans the whole union, so after a failure the caller reads 0 or null through any member.
    if (result) result->j = 0;
    JNIEnv* env = CurrentEnv();
    if (!env || !BindHostClass(env)) return false;
    jmethodID id = env->GetStaticMethodID(g_hostClass, name, signature);
    if (!id) {
        env->ExceptionClear();
        eng::log("host: %s has no method %s%s", kHostActivityClass, name, signature);
        return false;
    }
    jvalue none[1] = {};
    const jvalue* a = args ? args : none;
    jvalue r;
    r.j = 0;
    switch (returnType(signature)) {
        case 'V': env->CallStaticVoidMethodA(g_hostClass, id, a); break;
        case 'I': r.i = env->CallStaticIntMethodA(g_hostClass, id, a); break;
        case 'F': r.f = env->CallStaticFloatMethodA(g_hostClass, id, a); break;
        case 'Z': r.z = env->CallStaticBooleanMethodA(g_hostClass, id, a); break;
        default: r.l = env->CallStaticObjectMethodA(g_hostClass, id, a); break;
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        eng::log("host: %s%s threw", name, signature);
        return false;
    }
    // With a result pointer the caller takes over an object reference; without one it is deleted
    // here, since a native thread that stays attached has no return to Java that would free it.
    if (result)
        *result = r;
    else if (returnType(signature) == 'L' || returnType(signature) == '[')
        if (r.l) env->DeleteLocalRef(r.l);
    return true;
}

bool CallHostWithText(const char* name, const char* signature, const std::string& text,
                      std::initializer_list<jvalue> more, jvalue* result) {
    if (result) result->j = 0;
    JNIEnv* env = CurrentEnv();
    if (!env) return false;
    // Lives until after the call below, then is deleted on every way out.
    LocalRef<jstring> s(env, Utf8ToJava(env, text));
    if (!s.get()) return false;
    std::vector<jvalue> args{JObject(s.get())};
    args.insert(args.end(), more.begin(), more.end());
    return CallHostA(name, signature, args.data(), result);
}

}  // namespace host
