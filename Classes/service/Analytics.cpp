/*
 * Passes each call on to the platform bridge AnalyticsJNI with its arguments unchanged, so callers
 * need not include the JNI header. The object has no fields of its own, so whatever lasts between
 * calls lives in the bridge.
 */
#include "service/Analytics.h"

#include "platform/analytics/AnalyticsJNI.h"

Analytics* Analytics::getInstance() {
    // Created on the first call and not deleted, so the pointer stays usable even while other
    // statics are being destroyed at exit.
    static Analytics* s_instance = new Analytics();
    return s_instance;
}

void Analytics::sendScreenEvent(std::string name) { AnalyticsJNI::getInstance()->sendScreenEvent(name); }
void Analytics::sendEvent(std::string event, std::string value) { AnalyticsJNI::getInstance()->sendEvent(event, value); }
void Analytics::sendEvent(std::string event, std::map<std::string, std::string> params) {
    AnalyticsJNI::getInstance()->sendEvent(event, params);
}
void Analytics::sendEvent(std::string event, std::string a, std::string b, long n) {
    AnalyticsJNI::getInstance()->sendEvent(event, a, b, n);
}
void Analytics::setDebugMode(bool debug) { AnalyticsJNI::getInstance()->setDebugMode(debug); }
bool Analytics::getDebugMode() { return AnalyticsJNI::getInstance()->getDebugMode(); }
void Analytics::endSession() { AnalyticsJNI::getInstance()->endSession(); }
