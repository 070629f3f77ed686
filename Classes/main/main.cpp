#include "main/main.h"

#include "AppDelegate.h"
#include "android/log.h"

extern "C" JNIEXPORT void JNICALL engine_android_app_init(JNIEnv*, jobject) {
    __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);
    // The engine finds it as the current application; it is never deleted.
    new AppDelegate();
}
