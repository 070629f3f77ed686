/*
 * Forwards analytics calls to static methods of one Java class over JNI. Most go through two Java
 * overloads named Bridge, which take the wanted function's name as text, a value or a list of
 * pairs, and a flag as text; the rest call a Java method of their own. Each call looks its method
 * up afresh, does nothing if that fails, clears any Java exception and releases its local
 * references. Only the version text is kept between calls.
 */
#include "platform/analytics/AnalyticX.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "android/JniHelper.h"
#include "android/log.h"
#include "engine/base/Log.h"
#include "platform/jni/BridgeCall.h"

namespace {
const char* const kClass = "com/common/AnalyticX/AnalyticXBridge";
// Both descriptors belong to overloads of the same Java method, Bridge, and the descriptor alone
// decides which one is found. They must match the Java parameter and return types exactly.
const char* const kBridge3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char* const kBridgeArray = "(Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;)V";

// Nested maps and lists are not expanded; only a fixed word is sent for them. The integer 7
// becomes "7".
std::string valueText(const engine::Value& v) {
    switch (v.getType()) {
        case engine::Value::Type::STRING: return v.asString();
        case engine::Value::Type::INTEGER: return std::to_string(v.asInt());
        case engine::Value::Type::MAP:
        case engine::Value::Type::INT_KEY_MAP: return "Dictionary";
        case engine::Value::Type::VECTOR: return "Array";
        default: return "Unknown Object";
    }
}

// Key/value pairs in key order; null for an empty or missing dictionary.
jobjectArray pairsArray(JNIEnv* env, const engine::ValueMap* dict) {
    // Null is also the result when the array cannot be created, so callers pass null on to Java in
    // both cases and must test before releasing it.
    if (!dict || dict->empty()) return nullptr;
    std::vector<std::string> keys;
    for (const auto& kv : *dict) keys.push_back(kv.first);
    // Sorting makes the output independent of the map's own order: b=2 and a=x give the four
    // elements a, x, b, 2.
    std::sort(keys.begin(), keys.end());
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array =
        stringClass ? env->NewObjectArray(static_cast<jsize>(keys.size() * 2), stringClass, nullptr) : nullptr;
    if (stringClass) env->DeleteLocalRef(stringClass);
    // The exception check comes first so that it runs even when the array is null; a pending
    // exception would make the JNI calls that follow illegal.
    if (bridge::clearJavaException(env, "NewObjectArray") || !array) {
        engine::log("failed to create a new jobjectArray");
        return nullptr;
    }
    jsize i = 0;
    for (const auto& key : keys) {
        jstring k = env->NewStringUTF(key.c_str());
        jstring v = env->NewStringUTF(valueText(dict->at(key)).c_str());
        env->SetObjectArrayElement(array, i++, k);
        env->SetObjectArrayElement(array, i++, v);
        // Released on every pass, because local references otherwise pile up until control returns
        // to Java, and a large dictionary could fill the table.
        env->DeleteLocalRef(k);
        env->DeleteLocalRef(v);
    }
    return array;
}

// `value` may be null and is then sent as an empty string; `function` and `flag` must not be null.
void bridge3(const char* function, const char* value, const char* flag) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kClass, "Bridge", kBridge3)) return;
    JNIEnv* env = info.env;
    jstring a = env->NewStringUTF(function);
    jstring b = env->NewStringUTF(value ? value : "");
    jstring c = env->NewStringUTF(flag);
    env->CallStaticVoidMethod(info.classID, info.methodID, a, b, c);
    bridge::clearJavaException(env, "AnalyticXBridge.Bridge");
    env->DeleteLocalRef(a);
    env->DeleteLocalRef(b);
    env->DeleteLocalRef(c);
    // The lookup leaves the class reference to its caller, so each user of JniMethodInfo here
    // releases it after the call.
    env->DeleteLocalRef(info.classID);
}

// `function` may carry an event name after a comma, since this overload has no other place for it.
// With no parameters Java receives a null array, not an empty one.
void bridgeArray(const std::string& function, const engine::ValueMap* dict, const char* flag) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kClass, "Bridge", kBridgeArray)) return;
    JNIEnv* env = info.env;
    jstring a = env->NewStringUTF(function.c_str());
    jobjectArray pairs = pairsArray(env, dict);
    jstring c = env->NewStringUTF(flag);
    env->CallStaticVoidMethod(info.classID, info.methodID, a, pairs, c);
    bridge::clearJavaException(env, "AnalyticXBridge.Bridge");
    env->DeleteLocalRef(a);
    if (pairs) env->DeleteLocalRef(pairs);
    env->DeleteLocalRef(c);
    env->DeleteLocalRef(info.classID);
}

// For Java methods that take one int and return nothing; `method` also labels the exception check.
void staticInt(const char* method, int value) {
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kClass, method, "(I)V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(value));
    bridge::clearJavaException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

// Booleans travel as text because the Bridge overloads accept only strings.
const char* flag(bool b) { return b ? "true" : "false"; }
}  // namespace

void AnalyticX::flurryLogEvent(const char* eventName) { bridge3("flurryLogEvent", eventName, "false"); }

void AnalyticX::flurryLogEventTimed(const char* eventName, bool timed) {
    bridge3("flurryLogEventTimed", eventName, flag(timed));
}

void AnalyticX::flurryLogEventWithParameters(const char* eventName, const engine::ValueMap* parameters) {
    // An event called "start" is sent as "flurryLogEventWithParameters,start"; a null name leaves
    // nothing after the comma.
    bridgeArray(std::string("flurryLogEventWithParameters,") + (eventName ? eventName : ""), parameters, "false");
}

void AnalyticX::flurryLogEventWithParametersTimed(const char* eventName, const engine::ValueMap* parameters,
                                                  bool timed) {
    bridgeArray(std::string("flurryLogEventWithParametersTimed,") + (eventName ? eventName : ""), parameters,
                flag(timed));
}

// Bypasses Bridge: this Java method takes the event name as an argument of its own, so nothing is
// joined with a comma. The lookup result is logged before the early return, so a failed lookup
// shows up as 0.
void AnalyticX::flurryEndTimedEventWithParameters(const char* eventName, const engine::ValueMap* parameters) {
    engine::JniMethodInfo info;
    bool found = engine::JniHelper::getStaticMethodInfo(info, kClass, "flurryEndTimedEvent",
                                                        "(Ljava/lang/String;[Ljava/lang/String;)V");
    __android_log_print(ANDROID_LOG_ERROR, bridge::kLogTag, "isHave:%d", found ? 1 : 0);
    if (!found) return;
    JNIEnv* env = info.env;
    __android_log_print(ANDROID_LOG_ERROR, bridge::kLogTag, "isHave12:%d", 1);
    jstring name = env->NewStringUTF(eventName ? eventName : "");
    jobjectArray pairs = pairsArray(env, parameters);
    env->CallStaticVoidMethod(info.classID, info.methodID, name, pairs);
    bridge::clearJavaException(env, "AnalyticXBridge.flurryEndTimedEvent");
    __android_log_print(ANDROID_LOG_ERROR, bridge::kLogTag, "isHave2:%d", 1);
    env->DeleteLocalRef(name);
    if (pairs) env->DeleteLocalRef(pairs);
    env->DeleteLocalRef(info.classID);
}

// "placeholder" merely fills the value position, which the three-string overload requires.
void AnalyticX::flurryLogPageView() { bridge3("flurryLogPageView", "placeholder", "false"); }
void AnalyticX::flurrySetAppVersion(const char* version) { bridge3("flurrySetAppVersion", version, "false"); }
// The text sent selects the function on the Java side and can differ from the C++ name, as here,
// so neither should be changed to match the other.
void AnalyticX::flurryStartSession(const char* apiKey) { bridge3("flurryOnStartSession", apiKey, "false"); }
void AnalyticX::flurryEndSession() { bridge3("flurryOnEndSession", "placeholder", "false"); }
void AnalyticX::flurrySetUserID(const char* userID) { bridge3("flurrySetUserID", userID, "false"); }

void AnalyticX::flurrySetGender(const char* gender) {
    // Only the exact text "m" gives "male"; anything else, null included, gives "female".
    bool male = gender && std::string(gender) == "m";
    bridge3("flurrySetGender", male ? "male" : "female", "false");
}

// For the switches the setting travels in the flag, not in the value.
void AnalyticX::flurrySetDebugLogEnabled(bool on) { bridge3("flurrySetLogEnabled", "placeholder", flag(on)); }
void AnalyticX::flurrySetSecureTransportEnabled(bool on) { bridge3("flurrySetSecureEnabled", "placeholder", flag(on)); }
void AnalyticX::flurrySetReportLocation(bool on) { bridge3("flurryReportLocation", "placeholder", flag(on)); }
void AnalyticX::flurrySetSessionContinueSeconds(int seconds) { staticInt("flurrySetSessionContinueSecond", seconds); }
void AnalyticX::flurrySetAge(int age) { staticInt("flurrySetAge", age); }

// Returns null if the lookup fails or Java throws. Otherwise the pointer leads to one static
// buffer that the next successful call overwrites, so callers must not free it and should copy the
// text to keep it.
const char* AnalyticX::flurryGetFlurryAgentVersion() {
    static char s_version[32];
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, kClass, "flurryGetAgentVersion", "()I")) return nullptr;
    jint v = info.env->CallStaticIntMethod(info.classID, info.methodID);
    // The result is remembered because `v` has no meaning after an exception, while the class
    // reference must be released either way.
    bool failed = bridge::clearJavaException(info.env, "AnalyticXBridge.flurryGetAgentVersion");
    info.env->DeleteLocalRef(info.classID);
    if (failed) return nullptr;
    std::snprintf(s_version, sizeof s_version, "%d", static_cast<int>(v));
    return s_version;
}
