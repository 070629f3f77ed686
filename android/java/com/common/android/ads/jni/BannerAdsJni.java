package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's banner ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class BannerAdsJni {
    private static BannerAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized BannerAdsJni start() {
        Desktop.loadLibrary();
        BannerAdsJni bridge = new BannerAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized BannerAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("BannerAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("BannerAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("BannerAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("BannerAdsJni", "setDebugMode", on);
    }

    public void show() {
        Desktop.enter("BannerAdsJni", "show");
    }

    public void setVisible(boolean on) {
        Desktop.enter("BannerAdsJni", "setVisible", on);
    }

    public void remove() {
        Desktop.enter("BannerAdsJni", "remove");
    }

    public void setLayout(int layout) {
        Desktop.enter("BannerAdsJni", "setLayout", layout);
    }

    public int getAdViewWidth() {
        Desktop.enter("BannerAdsJni", "getAdViewWidth");
        return Integer.parseInt(System.getProperty("salon.banner.width", "320"));
    }

    public int getAdViewHeight() {
        Desktop.enter("BannerAdsJni", "getAdViewHeight");
        return Integer.parseInt(System.getProperty("salon.banner.height", "50"));
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnBannerLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnBannerFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnBannerClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnBannerExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnBannerCollapsed());
    }

    private native void nativeInit();
    private native void nativeOnBannerLoaded();
    private native void nativeOnBannerFailed(String message);
    private native void nativeOnBannerClicked();
    private native void nativeOnBannerExpanded();
    private native void nativeOnBannerCollapsed();
}
