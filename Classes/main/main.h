// The native library's start-up hook. The engine's Android glue calls it
// once, while it creates the window's view and before the run loop starts:
// it writes one debug line to the Android log (tag "main", the hook's own
// name as the text) and creates the application delegate, which lives for
// the whole process. It does nothing else.
#pragma once

#include <jni.h>

extern "C" JNIEXPORT void JNICALL engine_android_app_init(JNIEnv* env, jobject thiz);
