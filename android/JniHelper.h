// The engine's own door to the Java side, as the engine gives it to games
// on Android: one process-wide Java VM (recorded when the Java side loads
// the game library, `JNI_OnLoad`), an environment for the calling thread,
// and lookups of static and instance methods by class path, name and JNI
// signature.
//
// Rules:
//  - A lookup that fails (no VM, no class, no method) writes one engine log
//    line naming the class, method and signature, clears the Java exception
//    the failed lookup left and answers false; the caller then does nothing.
//  - A successful lookup hands back the environment, a local reference to
//    the class and the method id; the caller deletes the class reference.
//  - Threads are attached on first use (named "NativeThread") and never
//    detached, so a thread that used the VM must live as long as the process
//    does or never exit while attached on a real device.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching it when needed; null
    // without a VM or when attaching fails.
    static JNIEnv* getEnv();

    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // Copies a Java string (null gives "").
    static std::string jstring2string(jstring text);

    // Clears a pending Java exception, writing its text to the engine log
    // with `where`; true when there was one.
    static bool clearException(JNIEnv* env, const char* where);

    // The text of a thrown Java object (its toString), or "unknown Java
    // exception" when even that fails; never leaves an exception pending.
    static std::string describeThrowable(JNIEnv* env, jthrowable error);
};

}  // namespace engine
