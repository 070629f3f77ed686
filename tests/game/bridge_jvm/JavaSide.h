// Test access to the desktop Java side: starts the process's JVM once (with
// -Xcheck:jni) and every bridge object, reads the Java call record, sets the
// Java side's settings and drives its events.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace javaside {

// Starts the VM and every bridge (idempotent; a repeated start re-runs each
// bridge's nativeInit). False when something failed.
bool start();
JNIEnv* env();

// The calls the Java side received since the last drain.
std::vector<std::string> drain();
// What the Java side put in front of the person since the last drain (its
// alerts and toasts, its word for a page the desktop has not got).
std::vector<std::string> drainShown();
// The Java thread names of those calls.
std::vector<std::string> callThreads();

void setProperty(const std::string& key, const std::string& value);
void clearProperty(const std::string& key);

// Calls a static method "()V" or "(Ljava/lang/String;)V" etc. of a Java
// class; `sig` with at most one argument of the kinds below.
void callStatic(const char* cls, const char* method);
void callStatic(const char* cls, const char* method, const std::string& text);
void callStatic(const char* cls, const char* method, bool flag);
void callStaticRewarded(const std::string& item, int amount, bool ok);

// A new object of a class without running Java code in it.
jobject newObject(const char* cls);

}  // namespace javaside
