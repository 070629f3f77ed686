/*
 * Forwards analytics calls from C++ to one cached Java object through the shared JavaBridge
 * machinery. The Java side starts it by calling the native init export, which records the VM and
 * caches the object, its class and the method ids. After that each public method picks a table
 * index and lets the base class convert the arguments and make the call.
 */
#include "platform/analytics/AnalyticsJNI.h"

#include "platform/jni/JavaCollections.h"

namespace {
// Each value indexes both kMethods and the cached ids, so the two lists must keep the same order;
// the assertion below compares only their lengths.
enum : size_t { kSendEvent2, kSendEventMap, kSendEvent4, kSendScreenEvent, kSetDebugMode, kEndSession, kGetDebugMode, kCount };

// Three entries share the name sendEvent, and only the signature selects the Java overload.
// Lookups run in this order and stop at the first failure, so later entries then keep null ids and
// their calls do nothing.
const bridge::JavaMethodLookup kMethods[] = {
    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V", "JNI get Java method sendEvent(String, String) Failed!"},
    {"sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V", "JNI get Java method sendEvent(String, HashMap) Failed!"},
    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
     "JNI get Java method sendEvent(String, String, String, long) Failed!"},
    {"sendScreenEvent", "(Ljava/lang/String;)V", "JNI get Java method sendScreenEvent Failed!"},
    {"setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
    {"endSession", "()V", "JNI get Java method endSession Failed!"},
    {"getDebugMode", "()Z", "JNI get Java method getDebugMode Failed!"},
};
static_assert(std::size(kMethods) == kCount);
}  // namespace

AnalyticsJNI::AnalyticsJNI() : JavaBridge(kMethods, kCount) {}

AnalyticsJNI* AnalyticsJNI::getInstance() {
    static AnalyticsJNI* s_instance = new AnalyticsJNI();
    return s_instance;
}

bool AnalyticsJNI::init(JNIEnv* env, jobject object) {
    // The final true records the VM, without which getJNIEnv() has no environment to give. Caching
    // also deletes the local reference passed in, so object must not be used afterwards.
    return initBridge(env, object, {"initial JNI Analytics class Failed!", "Cache JNI Analytics jobject Java Failed!"},
                      true);
}

void AnalyticsJNI::sendEvent(const std::string& event, const std::string& value) { callVoid(kSendEvent2, event, value); }

void AnalyticsJNI::sendEvent(const std::string& event, const std::map<std::string, std::string>& params) {
    // Checked first so that no HashMap is built for a call that cannot be made.
    JNIEnv* env = envFor(kSendEventMap);
    if (!env) return;
    jobject map = bridge::newHashMap(env, params, true);
    callVoid(kSendEventMap, event, map);
    // JArgs does not take ownership of a jobject argument, so the map's local reference is
    // released here.
    if (map) env->DeleteLocalRef(map);
}

void AnalyticsJNI::sendEvent(const std::string& event, const std::string& a, const std::string& b, long n) {
    callVoid(kSendEvent4, event, a, b, n);
}

void AnalyticsJNI::sendScreenEvent(const std::string& name) { callVoid(kSendScreenEvent, name); }
void AnalyticsJNI::setDebugMode(bool debug) { callVoid(kSetDebugMode, debug); }
void AnalyticsJNI::endSession() { callVoid(kEndSession); }
bool AnalyticsJNI::getDebugMode() { return callBoolean(kGetDebugMode).value_or(false); }

extern "C" JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env,
                                                                                                      jobject thiz) {
    AnalyticsJNI::getInstance()->init(env, thiz);
}
