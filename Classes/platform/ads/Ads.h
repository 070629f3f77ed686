// The native front ends of the five ad kinds (and the unused native banner):
// process-wide wrappers that forward calls to their JNI bridge and fan every
// Java-side event out first to the wrapper's callback for it, then to the
// wrapper's listener. Neither the callbacks' targets nor the listener are
// owned; whoever sets them clears them.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdsTypes.h"

// Created through getInstance. The callbacks and the delegate are plain public fields with one
// slot each, so a new assignment replaces the previous receiver instead of adding a second one.
class BannerAds {
public:
    static BannerAds* getInstance();
    void preload();
    void show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool debug);
    void setLayout(LAYOUT_TYPE layout);
    // Both sizes are fetched from Java at the time of the call and are 0 when there is no answer.
    float getBannerWidth();
    float getBannerHeight();

    // Raw pointer, checked for null before each event. It must be reset before its target is
    // destroyed, or the next event would call into a dead object.
    BannerAdsDelegate* delegate = nullptr;
    // AdsController::setUpEnvoirment fills all five callbacks and the delegate. Assigning
    // loadedCall, loadFailedCall or collapsedCall after that cuts the controller's shown flag off
    // from that event.
    std::function<void()> loadedCall;
    // Gets its own copy of the message, so changing it does not affect the text that the delegate
    // receives.
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> clickedCall;
    std::function<void()> expandedCall;
    std::function<void()> collapsedCall;
};

// Has the banner's controls without layout and size, and a delegate type of its own.
class RectAds {
public:
    static RectAds* getInstance();
    void preload();
    void show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool debug);

    // Called after the matching callback of the same event, and may stay null when the callbacks
    // are enough.
    RectAdsDelegate* delegate = nullptr;
    std::function<void()> loadedCall;
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> clickedCall;
    std::function<void()> expandedCall;
    std::function<void()> collapsedCall;
};

// A full-screen kind: it has no remove or setVisible, and show reports a result.
class InterstitialAds {
public:
    static InterstitialAds* getInstance();
    void preload();
    bool show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    // False also when Java gave no answer, so it can be used directly as a condition before show.
    bool isPreloaded();
    void setDebugMode(bool debug);

    InterstitialAdsDelegate* delegate = nullptr;
    std::function<void()> loadedCall;
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> clickedCall;
    std::function<void()> expandedCall;
    std::function<void()> collapsedCall;
};

// Offers the same calls and events as InterstitialAds, but keeps its own callbacks and delegate,
// so the two kinds can have different receivers.
class CrosspromoAds {
public:
    static CrosspromoAds* getInstance();
    void preload();
    bool show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool debug);

    CrosspromoAdsDelegate* delegate = nullptr;
    std::function<void()> loadedCall;
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> expandedCall;
    std::function<void()> clickedCall;
    std::function<void()> collapsedCall;
};

// Adds one event to the full-screen set, the reward, which has both a callback and a delegate
// method.
class RewardedAds {
public:
    static RewardedAds* getInstance();
    void preload();
    bool show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    bool isPreloaded();
    void setDebugMode(bool debug);

    RewardedAdsDelegate* delegate = nullptr;
    std::function<void()> loadedCall;
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> clickedCall;
    std::function<void()> expandedCall;
    // Receives item, amount and the success flag just as Java sent them. The flag can be false, so
    // test it before granting anything.
    std::function<void(std::string, int, bool)> rewardedCall;
    std::function<void()> collapsedCall;
};

// Served by NativeBannerAdsJNI. It has a layout call like the banner, but with its own enum type,
// and no size getters.
class QPXNativeAds {
public:
    static QPXNativeAds* getInstance();
    void preload();
    void show();
    void setAutoShow(bool autoShow);
    bool isAutoShow();
    void remove();
    void setVisible(bool visible);
    void setDebugMode(bool debug);
    void setLayout(NativeAdsLayoutType layout);

    NativeAdsDelegate* delegate = nullptr;
    std::function<void()> loadedCall;
    std::function<void(std::string)> loadFailedCall;
    std::function<void()> clickedCall;
    std::function<void()> expandedCall;
    std::function<void()> collapsedCall;
};
