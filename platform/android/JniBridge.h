#pragma once
// What every crossing into Java shares: the VM, the host activity class
// (found once, while a Java frame of the app is on the stack, and kept as a
// global reference so threads the library starts itself still reach it),
// the JNIEnv of the calling thread, strings both ways, and one checked call
// of a static host method.
#include <jni.h>

#include <initializer_list>
#include <string>

namespace host {

// The Java class whose static methods serve the host operations and sound.
constexpr const char* kHostActivityClass = "com/qunse/LaotieActivity";

void SetJavaVm(JavaVM* vm);
JavaVM* GetJavaVm();

// Finds the host class with this env's class loader unless it is kept
// already; false (nothing pending) when the class is not there.
bool BindHostClass(JNIEnv* env);
jclass HostClass();
void ReleaseHostClass(JNIEnv* env);

// The env of this thread. A thread that is not the VM's is attached on its
// first call and detached when it ends. Null without a VM.
JNIEnv* CurrentEnv();

std::string JavaToUtf8(JNIEnv* env, jstring s);
// A new local string, or null with nothing pending.
jstring Utf8ToJava(JNIEnv* env, const std::string& utf8);

// A local reference deleted when it goes out of scope.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }

private:
    JNIEnv* env_;
    T ref_;
};

// Calls the host class's static method `name` with JNI signature `signature`
// (the return type is read from it: V, I, F, Z or an object). False when
// there is no VM, no host class or no such method, or when the method threw;
// any exception is cleared (and logged) before returning, so nothing is left
// pending for the caller or for Java. An object result is a local reference
// the caller deletes.
bool CallHostA(const char* name, const char* signature, const jvalue* args, jvalue* result = nullptr);
inline bool CallHost(const char* name, const char* signature, std::initializer_list<jvalue> args = {},
                     jvalue* result = nullptr) {
    return CallHostA(name, signature, args.size() ? args.begin() : nullptr, result);
}

// Helpers for building argument lists.
inline jvalue JInt(jint v) {
    jvalue j;
    j.i = v;
    return j;
}
inline jvalue JFloat(jfloat v) {
    jvalue j;
    j.f = v;
    return j;
}
inline jvalue JBool(bool v) {
    jvalue j;
    j.z = v ? JNI_TRUE : JNI_FALSE;
    return j;
}
inline jvalue JObject(jobject v) {
    jvalue j;
    j.l = v;
    return j;
}

// A host method whose first argument is a text: the string is made for the
// call and deleted after it. False as CallHost, or when it cannot be made.
bool CallHostWithText(const char* name, const char* signature, const std::string& text,
                      std::initializer_list<jvalue> more = {}, jvalue* result = nullptr);

}  // namespace host
