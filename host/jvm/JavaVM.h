// The embedded Java VM of the desktop host: the player and the bridge tests
// start it to run the app's Java side (android/java) in the same process as
// the game library, as the phone does.
//
// Rules:
//  - One VM per process: the first start creates it, later starts hand back
//    the same VM and ignore their settings. stopJavaVM destroys it at the
//    end of a process (from the thread that created it).
//  - The creating thread is attached to the VM (as Java's "main").
//  - Every message the VM prints goes through a hook that keeps a copy, so
//    tests can prove `-Xcheck:jni` found nothing to warn about.
//
// A host starts the Java side with
//     auto settings = host::defaultJvmSettings();
//     settings.properties.emplace_back("salon.storage", "/some/folder");
//     host::startJavaVM(settings);
//     host::startJavaSide();
// from the thread that runs the frame loop. The Java side's settings (storage
// folder, asset folder, more-games pictures, permission answers, ...) are
// listed in android/java/com/common/android/desktop/Desktop.java and the
// bridge classes; link the `salon_jvm` target.
#pragma once

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

namespace host {

struct JvmSettings {
    std::vector<std::string> classPath;
    // System properties, "-Dkey=value".
    std::vector<std::pair<std::string, std::string>> properties;
    bool checkJni = false;
};

// The built Java side (and the test classes when they were built), with
// "salon.library" naming the game library file.
JvmSettings defaultJvmSettings();

// Starts (or returns) the process's VM; null with one log line on failure.
JavaVM* startJavaVM(const JvmSettings& settings);
JavaVM* runningJavaVM();

// The calling thread's environment (attaching it when needed); null without a VM.
JNIEnv* jvmEnv();

// Starts every bridge object of the Java side (Desktop.startAll), which
// loads the game library and calls each bridge's nativeInit. False when
// Java threw (the exception is logged and cleared).
bool startJavaSide();

// Destroys the process's VM, if one runs: waits for the Java side's own
// threads to end, then lets go of the VM. No VM can be started after it.
void stopJavaVM();

// VM messages seen so far, and how many of them are JNI check warnings or
// errors ("WARNING in native method", "FATAL ERROR in native method").
std::vector<std::string> vmMessages();
int jniCheckProblems();

}  // namespace host
