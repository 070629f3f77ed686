// The game's JNI helper: keeps the Java VM that the first ad or analytics
// bridge reported, gives each thread its environment, and makes the global
// references the bridges cache.
//
// Rules:
//  - `stJavaVM` is null until a bridge's `init` records it; until then every
//    bridge call takes its fallback (no environment).
//  - A thread is attached on first use as "NativeThread" (JNI 1.6) and never
//    detached.
//  - `makeGlobalRef` deletes the local reference it was given.
#pragma once

#include <jni.h>

#include <string>

class JNIHelper {
public:
    static JNIHelper* getInstance();
    virtual ~JNIHelper();

    // Records the environment's VM in stJavaVM; "get JavaVM Failed!" otherwise.
    virtual void init(JNIEnv* env);

    static JNIEnv* getJNIEnv();
    // The same for a given VM (a handshake queued from another thread keeps
    // the VM of the environment it came with).
    static JNIEnv* getJNIEnv(JavaVM* vm);
    static jobject makeGlobalRef(JNIEnv* env, jobject object);
    static jobject makeGlobalRef(jobject object);
    static void deleteGlobalRef(JNIEnv* env, jobject object);
    static void deleteGlobalRef(jobject object);
    static jobject getJObject(jclass cls);
    static jobject getJObject(const char* className);

    static JavaVM* stJavaVM;

private:
    JNIHelper() = default;
};
