/*
 * Keeps the process's Java VM in one atomic pointer and builds everything else on it. The two
 * public lookups share one routine, which asks getEnv for the calling thread's environment and
 * fills the caller's struct only once both class and method are found. Failures go through
 * clearException, which takes the pending exception off the thread before describeThrowable calls
 * back into Java for its text. setJavaVM has to run first; until then getEnv gives null and
 * lookups fail.
 */
#include "android/JniHelper.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::atomic<JavaVM*> g_vm{nullptr};

bool lookup(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
            bool isStatic) {
    // Reset first, so a failed lookup leaves null fields rather than those of an earlier success.
    info = JniMethodInfo{};
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        log("JniHelper: no Java VM for %s.%s%s", className, methodName, signature);
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        JniHelper::clearException(env, className);
        log("Failed to find class %s", className);
        return false;
    }
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id) {
        JniHelper::clearException(env, methodName);
        log("Failed to find %smethod id of %s.%s%s", isStatic ? "static " : "", className, methodName, signature);
        // The caller owns the class reference only on success, so this path must drop it here.
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; another code, such as an unsupported JNI
    // version, ends in null.
    if (rc != JNI_EDETACHED) return nullptr;
    char name[] = "NativeThread";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return lookup(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return lookup(info, className, methodName, signature, false);
}

std::string JniHelper::jstring2string(jstring text) {
    if (!text) return "";
    JNIEnv* env = getEnv();
    if (!env) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return "";
    }
    // The bytes are JNI's modified UTF-8: an embedded NUL arrives as two non-zero bytes, so this
    // copy does not stop early at one.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

std::string JniHelper::describeThrowable(JNIEnv* env, jthrowable error) {
    std::string text = "unknown Java exception";
    if (!env || !error) return text;
    jclass objectClass = env->FindClass("java/lang/Object");
    if (!objectClass) {
        env->ExceptionClear();
        return text;
    }
    // Looked up on Object, yet the call dispatches virtually, so an exception class's own toString
    // runs.
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(objectClass);
    if (!toString) {
        env->ExceptionClear();
        return text;
    }
    auto str = static_cast<jstring>(env->CallObjectMethod(error, toString));
    // toString is Java code and may itself throw; clearing directly, not through clearException,
    // avoids recursing back into this method.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return text;
    }
    if (str) {
        if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(str, chars);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(str);
    }
    return text;
}

bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Must come before describeThrowable, since JNI forbids FindClass and most other calls while
    // an exception is pending; the local reference keeps the object usable.
    env->ExceptionClear();
    std::string text = error ? describeThrowable(env, error) : "unknown Java exception";
    if (error) env->DeleteLocalRef(error);
    log("Java exception in %s: %s", where ? where : "?", text.c_str());
    return true;
}

}  // namespace engine
