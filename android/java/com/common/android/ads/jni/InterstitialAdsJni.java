package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's interstitial ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class InterstitialAdsJni {
    private static InterstitialAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized InterstitialAdsJni start() {
        Desktop.loadLibrary();
        InterstitialAdsJni bridge = new InterstitialAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized InterstitialAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("InterstitialAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("InterstitialAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("InterstitialAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("InterstitialAdsJni", "setDebugMode", on);
    }

    public boolean show() {
        Desktop.enter("InterstitialAdsJni", "show");
        return true;
    }

    public boolean isPreloaded() {
        Desktop.enter("InterstitialAdsJni", "isPreloaded");
        return preloaded;
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnInterstitialLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnInterstitialFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnInterstitialClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnInterstitialExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnInterstitialCollapsed());
    }

    private native void nativeInit();
    private native void nativeOnInterstitialLoaded();
    private native void nativeOnInterstitialFailed(String message);
    private native void nativeOnInterstitialClicked();
    private native void nativeOnInterstitialExpanded();
    private native void nativeOnInterstitialCollapsed();
}
