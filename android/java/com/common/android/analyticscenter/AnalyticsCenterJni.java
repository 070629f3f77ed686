package com.common.android.analyticscenter;

import com.common.android.desktop.Desktop;
import java.util.HashMap;

/** The desktop's analytics centre: records every event the game sends. */
public class AnalyticsCenterJni {
    private static AnalyticsCenterJni instance;
    private boolean debugMode;

    public static synchronized AnalyticsCenterJni start() {
        Desktop.loadLibrary();
        AnalyticsCenterJni bridge = new AnalyticsCenterJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized AnalyticsCenterJni get() {
        return instance;
    }

    public void sendEvent(String event, String value) {
        Desktop.enter("AnalyticsCenterJni", "sendEvent", event, value);
    }

    public void sendEvent(String event, HashMap<String, String> params) {
        Desktop.enter("AnalyticsCenterJni", "sendEvent", event, params);
    }

    public void sendEvent(String event, String a, String b, long n) {
        Desktop.enter("AnalyticsCenterJni", "sendEvent", event, a, b, n);
    }

    public void sendScreenEvent(String name) {
        Desktop.enter("AnalyticsCenterJni", "sendScreenEvent", name);
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("AnalyticsCenterJni", "setDebugMode", on);
        debugMode = on;
    }

    public void endSession() {
        Desktop.enter("AnalyticsCenterJni", "endSession");
    }

    public boolean getDebugMode() {
        Desktop.enter("AnalyticsCenterJni", "getDebugMode");
        return debugMode;
    }

    private native void nativeInit();
}
