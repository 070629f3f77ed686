package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's cross-promotion ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class CrosspromoAdsJni {
    private static CrosspromoAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized CrosspromoAdsJni start() {
        Desktop.loadLibrary();
        CrosspromoAdsJni bridge = new CrosspromoAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized CrosspromoAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("CrosspromoAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("CrosspromoAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("CrosspromoAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("CrosspromoAdsJni", "setDebugMode", on);
    }

    public boolean show() {
        Desktop.enter("CrosspromoAdsJni", "show");
        return true;
    }

    public boolean isPreloaded() {
        Desktop.enter("CrosspromoAdsJni", "isPreloaded");
        return preloaded;
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnCrosspromoLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnCrosspromoFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnCrosspromoClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnCrosspromoExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnCrosspromoCollapsed());
    }

    private native void nativeInit();
    private native void nativeOnCrosspromoLoaded();
    private native void nativeOnCrosspromoFailed(String message);
    private native void nativeOnCrosspromoClicked();
    private native void nativeOnCrosspromoExpanded();
    private native void nativeOnCrosspromoCollapsed();
}
