/*
 * Passes a web address as a Java string to a static method of the Android activity, with the
 * privacy page as one fixed use of it.
 */
#include "communal/module/MyUtils.h"

#include "android/JniHelper.h"
#include "platform/jni/BridgeCall.h"

#ifndef SALON_PRIVACY_URL
#define SALON_PRIVACY_URL "https://www.plumwick.com/privacy.html"
#endif

MyUtils* MyUtils::shareMyUtil() {
    static MyUtils* s_instance = new MyUtils();
    return s_instance;
}

void MyUtils::openURL(const std::string& url) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, "com/plumwick/android_velvetlanternstudio/AppActivity", "openURL",
                                                "(Ljava/lang/String;)V"))
        return;
    jstring text = info.env->NewStringUTF(url.c_str());
    info.env->CallStaticVoidMethod(info.classID, info.methodID, text);
    // A pending Java exception must not be left behind for later JNI calls, so it is cleared
    // straight after the call.
    bridge::clearJavaException(info.env, "AppActivity.openURL");
    // Local references otherwise last until control returns to Java, so repeated calls would pile
    // them up.
    info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
}

void MyUtils::go2PrivacyPage() { openURL(SALON_PRIVACY_URL); }
