// The JNI bridges of the ad kinds: each caches its Java ad object (handed
// over by that object's nativeInit) and the ids of its methods, forwards the
// wrappers' calls, and turns the Java side's reports into wrapper events.
// Without the Java object every call does nothing and answers false or 0.
// The first handshake of any of them records the Java VM for the game.
#pragma once

#include <jni.h>

#include <string>

#include "platform/jni/BridgeCall.h"

class BannerAdsJNI : public bridge::JavaBridge {
public:
    static BannerAdsJNI* getInstance();
    bool init(JNIEnv* env, jobject object);

    void preload();
    void setAutoShow(bool autoShow);
    void show();
    bool isAutoShow();
    void setVisible(bool visible);
    void remove();
    void setDebugMode(bool debug);
    void setLayout(int layout);
    float getAdViewWidth();
    float getAdViewHeight();

    void onBannerLoaded();
    void onBannerLoadFailed(std::string message);
    void onBannerClicked();
    void onBannerExpanded();
    void onBannerCollapsed();

private:
    BannerAdsJNI();
};

class RectAdsJNI : public bridge::JavaBridge {
public:
    static RectAdsJNI* getInstance();
    bool init(JNIEnv* env, jobject object);

    void preload();
    void setAutoShow(bool autoShow);
    void show();
    bool isAutoShow();
    void setVisible(bool visible);
    void remove();
    void setDebugMode(bool debug);

    void onRectLoaded();
    void onRectLoadFailed(std::string message);
    void onRectClicked();
    void onRectExpanded();
    void onRectCollapsed();

private:
    RectAdsJNI();
};

class NativeBannerAdsJNI : public bridge::JavaBridge {
public:
    static NativeBannerAdsJNI* getInstance();
    bool init(JNIEnv* env, jobject object);

    void preload();
    void setAutoShow(bool autoShow);
    void show();
    bool isAutoShow();
    void setVisible(bool visible);
    void remove();
    void setDebugMode(bool debug);
    void setLayout(int layout);

    void onNativeLoaded();
    void onNativeLoadFailed(std::string message);
    void onNativeClicked();
    void onNativeExpanded();
    void onNativeCollapsed();

private:
    NativeBannerAdsJNI();
};

// The three full-screen kinds share their Java methods: preload, setAutoShow,
// show (answers whether showing started), isAutoShow, isPreloaded, setDebugMode.
class FullScreenAdsJNI : public bridge::JavaBridge {
public:
    bool init(JNIEnv* env, jobject object);
    void preload();
    void setAutoShow(bool autoShow);
    bool show();
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool debug);

protected:
    explicit FullScreenAdsJNI(const char* noClassLine);
    const char* m_noClassLine;
};

class InterstitialAdsJNI : public FullScreenAdsJNI {
public:
    static InterstitialAdsJNI* getInstance();
    void onInterstitialLoaded();
    void onInterstitialFailed(std::string message);
    void onInterstitialClicked();
    void onInterstitialExpanded();
    void onInterstitialCollapsed();

private:
    InterstitialAdsJNI();
};

class CrosspromoAdsJNI : public FullScreenAdsJNI {
public:
    static CrosspromoAdsJNI* getInstance();
    void onCrosspromoLoaded();
    void onCrosspromoFailed(std::string message);
    void onCrosspromoClicked();
    void onCrosspromoExpanded();
    void onCrosspromoCollapsed();

private:
    CrosspromoAdsJNI();
};

class RewardedAdsJNI : public FullScreenAdsJNI {
public:
    static RewardedAdsJNI* getInstance();
    void onRewardedLoaded();
    void onRewardedFailed(std::string message);
    void onRewardedClicked();
    void onRewardedExpanded();
    void onRewardedCollapsed();
    void onRewarded(std::string item, int amount, bool ok);

private:
    RewardedAdsJNI();
};
