package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's native banner ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class NativeBannerAdsJni {
    private static NativeBannerAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized NativeBannerAdsJni start() {
        Desktop.loadLibrary();
        NativeBannerAdsJni bridge = new NativeBannerAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized NativeBannerAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("NativeBannerAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("NativeBannerAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("NativeBannerAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("NativeBannerAdsJni", "setDebugMode", on);
    }

    public void show() {
        Desktop.enter("NativeBannerAdsJni", "show");
    }

    public void setVisible(boolean on) {
        Desktop.enter("NativeBannerAdsJni", "setVisible", on);
    }

    public void remove() {
        Desktop.enter("NativeBannerAdsJni", "remove");
    }

    public void setLayout(int layout) {
        Desktop.enter("NativeBannerAdsJni", "setLayout", layout);
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnNativeAdsLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnNativeAdsFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnNativeAdsClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnNativeAdsExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnNativeAdsCollapsed());
    }

    private native void nativeInit();
    private native void nativeOnNativeAdsLoaded();
    private native void nativeOnNativeAdsFailed(String message);
    private native void nativeOnNativeAdsClicked();
    private native void nativeOnNativeAdsExpanded();
    private native void nativeOnNativeAdsCollapsed();
}
