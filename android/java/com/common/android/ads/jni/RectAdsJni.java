package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's rectangle ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class RectAdsJni {
    private static RectAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized RectAdsJni start() {
        Desktop.loadLibrary();
        RectAdsJni bridge = new RectAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized RectAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("RectAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("RectAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("RectAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("RectAdsJni", "setDebugMode", on);
    }

    public void show() {
        Desktop.enter("RectAdsJni", "show");
    }

    public void setVisible(boolean on) {
        Desktop.enter("RectAdsJni", "setVisible", on);
    }

    public void remove() {
        Desktop.enter("RectAdsJni", "remove");
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnRectLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnRectFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnRectClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnRectExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnRectCollapsed());
    }

    private native void nativeInit();
    private native void nativeOnRectLoaded();
    private native void nativeOnRectFailed(String message);
    private native void nativeOnRectClicked();
    private native void nativeOnRectExpanded();
    private native void nativeOnRectCollapsed();
}
