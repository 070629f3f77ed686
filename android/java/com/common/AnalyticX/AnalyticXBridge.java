package com.common.AnalyticX;

import com.common.android.desktop.Desktop;

/** The desktop's Flurry bridge: every static call is recorded. */
public final class AnalyticXBridge {
    private AnalyticXBridge() {}

    public static void Bridge(String function, String value, String flag) {
        Desktop.enter("AnalyticXBridge", "Bridge", function, value, flag);
    }

    public static void Bridge(String function, String[] pairs, String flag) {
        Desktop.enter("AnalyticXBridge", "Bridge", function, pairs, flag);
    }

    public static void flurryEndTimedEvent(String event, String[] pairs) {
        Desktop.enter("AnalyticXBridge", "flurryEndTimedEvent", event, pairs);
    }

    public static int flurryGetAgentVersion() {
        Desktop.enter("AnalyticXBridge", "flurryGetAgentVersion");
        return 140;
    }

    public static void flurrySetSessionContinueSecond(int seconds) {
        Desktop.enter("AnalyticXBridge", "flurrySetSessionContinueSecond", seconds);
    }

    public static void flurrySetAge(int age) {
        Desktop.enter("AnalyticXBridge", "flurrySetAge", age);
    }
}
