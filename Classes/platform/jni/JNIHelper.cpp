/*
 * Supplies JNI environments and global references from one process-wide VM pointer. A bridge's
 * handshake stores the VM through init, and later calls on any thread turn it into that thread's
 * own environment, attaching the thread if necessary. The object helpers build on this and return
 * global references, which stay valid across threads and native calls until deleted.
 */
#include "platform/jni/JNIHelper.h"

#include "android/log.h"
#include "platform/jni/BridgeCall.h"

JavaVM* JNIHelper::stJavaVM = nullptr;

JNIHelper* JNIHelper::getInstance() {
    static JNIHelper* s_instance = new JNIHelper();
    return s_instance;
}

// Clearing the pointer makes later getJNIEnv() calls return null.
JNIHelper::~JNIHelper() { stJavaVM = nullptr; }

void JNIHelper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        __android_log_print(ANDROID_LOG_ERROR, bridge::kLogTag, "get JavaVM Failed!");
        // A failed call leaves any VM recorded earlier in place.
        return;
    }
    stJavaVM = vm;
}

JNIEnv* JNIHelper::getJNIEnv() {
    // No VM recorded yet (no ad or analytics bridge has started): the caller
    // takes its fallback instead of touching a null VM.
    return getJNIEnv(stJavaVM);
}

JNIEnv* JNIHelper::getJNIEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    // An already attached thread gets its existing environment here; otherwise, as on a native
    // thread's first call, control falls through to the attach below.
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    // The desktop JDK's AttachCurrentThread takes void** and a char* name;
    // the NDK's takes JNIEnv** and a const char*.
    char name[] = "NativeThread";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
#ifdef __ANDROID__
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, &args) != JNI_OK) return nullptr;
    return attached;
#else
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
#endif
}

jobject JNIHelper::makeGlobalRef(JNIEnv* env, jobject object) {
    if (!env || !object) return nullptr;
    jobject global = env->NewGlobalRef(object);
    // The local reference goes even when NewGlobalRef returned null, so callers must continue with
    // the returned reference only.
    env->DeleteLocalRef(object);
    return global;
}

jobject JNIHelper::makeGlobalRef(jobject object) { return makeGlobalRef(getJNIEnv(), object); }

void JNIHelper::deleteGlobalRef(JNIEnv* env, jobject object) {
    if (env && object) env->DeleteGlobalRef(object);
}

void JNIHelper::deleteGlobalRef(jobject object) {
    // Testing the object first avoids attaching the thread just to delete nothing.
    if (object) deleteGlobalRef(getJNIEnv(), object);
}

jobject JNIHelper::getJObject(jclass cls) {
    JNIEnv* env = getJNIEnv();
    if (!env || !cls) return nullptr;
    // AllocObject creates the instance without running any constructor, so its fields hold Java's
    // default values.
    jobject local = env->AllocObject(cls);
    if (bridge::clearJavaException(env, "JNIHelper::getJObject")) return nullptr;
    return makeGlobalRef(env, local);
}

jobject JNIHelper::getJObject(const char* className) {
    JNIEnv* env = getJNIEnv();
    if (!env || !className) return nullptr;
    jclass cls = env->FindClass(className);
    if (bridge::clearJavaException(env, "JNIHelper::getJObject") || !cls) return nullptr;
    jobject global = getJObject(cls);
    // The class reference was created here by FindClass, and the overload above leaves its
    // argument alone, so it is released here whether or not the object was made.
    env->DeleteLocalRef(cls);
    return global;
}
