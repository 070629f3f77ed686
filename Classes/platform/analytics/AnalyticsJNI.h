// The analytics-centre bridge: screen names and custom events to the Java
// analytics object handed over by its nativeInit. Without it every call does
// nothing (getDebugMode answers false).
#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "platform/jni/BridgeCall.h"

class AnalyticsJNI : public bridge::JavaBridge {
public:
    static AnalyticsJNI* getInstance();
    bool init(JNIEnv* env, jobject object);

    void sendEvent(const std::string& event, const std::string& value);
    void sendEvent(const std::string& event, const std::map<std::string, std::string>& params);
    void sendEvent(const std::string& event, const std::string& a, const std::string& b, long n);
    void sendScreenEvent(const std::string& name);
    void setDebugMode(bool debug);
    void endSession();
    bool getDebugMode();

private:
    AnalyticsJNI();
};
