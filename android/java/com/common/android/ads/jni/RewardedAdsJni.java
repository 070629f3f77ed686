package com.common.android.ads.jni;

import com.common.android.desktop.Desktop;

/**
 * The desktop's rewarded video ad: no ad network, but it answers every call the game
 * makes, records it, and reports load, failure, click, opening and closing
 * when a test or the player drives it.
 */
public class RewardedAdsJni {
    private static RewardedAdsJni instance;

    private boolean autoShow;
    private boolean preloaded;

    public static synchronized RewardedAdsJni start() {
        Desktop.loadLibrary();
        RewardedAdsJni bridge = new RewardedAdsJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized RewardedAdsJni get() {
        return instance;
    }

    public void preload() {
        Desktop.enter("RewardedAdsJni", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("RewardedAdsJni", "setAutoShow", on);
        autoShow = on;
    }

    public boolean isAutoShow() {
        Desktop.enter("RewardedAdsJni", "isAutoShow");
        return autoShow;
    }

    public void setDebugMode(boolean on) {
        Desktop.enter("RewardedAdsJni", "setDebugMode", on);
    }

    public boolean show() {
        Desktop.enter("RewardedAdsJni", "show");
        return true;
    }

    public boolean isPreloaded() {
        Desktop.enter("RewardedAdsJni", "isPreloaded");
        return preloaded;
    }

    // Event drivers: what the ad network would report.
    public static void driveLoaded() {
        Desktop.deliver(() -> {
            get().preloaded = true;
            get().nativeOnRewardedLoaded();
        });
    }

    public static void driveFailed(String message) {
        Desktop.deliver(() -> get().nativeOnRewardedFailed(message));
    }

    public static void driveClicked() {
        Desktop.deliver(() -> get().nativeOnRewardedClicked());
    }

    public static void driveOpened() {
        Desktop.deliver(() -> get().nativeOnRewardedExpanded());
    }

    public static void driveClosed() {
        Desktop.deliver(() -> get().nativeOnRewardedCollapsed());
    }

    public static void driveRewarded(String item, int amount, boolean ok) {
        Desktop.deliver(() -> get().nativeOnRewarded(item, amount, ok));
    }

    private native void nativeOnRewarded(String item, int amount, boolean ok);

    private native void nativeInit();
    private native void nativeOnRewardedLoaded();
    private native void nativeOnRewardedFailed(String message);
    private native void nativeOnRewardedClicked();
    private native void nativeOnRewardedExpanded();
    private native void nativeOnRewardedCollapsed();
}
