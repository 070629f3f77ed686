// The Flurry channel: static calls into the Java class
// "com/common/AnalyticX/AnalyticXBridge", looked up at each call through
// the engine's JNI door (nothing happens when the method is not found).
//
// Parameter dictionaries travel as a flat String[] of key/value pairs. The
// pairs follow the dictionary's keys in sorted order, so the same
// dictionary always gives the same array. A string value goes as it is, an
// integer as its decimal text, a nested dictionary as "Dictionary", an array
// as "Array", anything else as "Unknown Object". An empty or missing
// dictionary sends a null array.
#pragma once

#include "engine/platform/Value.h"

class AnalyticX {
public:
    static void flurryLogEvent(const char* eventName);
    static void flurryLogEventTimed(const char* eventName, bool timed);
    static void flurryLogEventWithParameters(const char* eventName, const engine::ValueMap* parameters);
    static void flurryLogEventWithParametersTimed(const char* eventName, const engine::ValueMap* parameters,
                                                  bool timed);
    static void flurryEndTimedEventWithParameters(const char* eventName, const engine::ValueMap* parameters);
    static void flurryLogPageView();
    static void flurrySetAppVersion(const char* version);
    static void flurryStartSession(const char* apiKey);
    static void flurryEndSession();
    static void flurrySetUserID(const char* userID);
    static void flurrySetGender(const char* gender);
    static void flurrySetDebugLogEnabled(bool on);
    static void flurrySetSecureTransportEnabled(bool on);
    static void flurrySetReportLocation(bool on);
    static void flurrySetSessionContinueSeconds(int seconds);
    static void flurrySetAge(int age);
    // The agent version as text in one shared buffer; null when the Java
    // method is missing.
    static const char* flurryGetFlurryAgentVersion();

    // Not served by the Java side: they do nothing.
    static void flurrySetShowErrorInLogEnabled(bool) {}
    static void flurrySetSessionReportsOnCloseEnabled(bool) {}
    static void flurrySetSessionReportsOnPauseEnabled(bool) {}
    static void flurrySetEventLoggingEnabled(bool) {}
    static void flurrySetLatitudeLongitudeHorizontalAccuracyVerticalAccuracy(double, double, float, float) {}
};
