// Ad kinds, layout values and the listener interface of each ad kind. The
// listeners' slots are all empty by default so a listener overrides only
// what it needs; none of them owns anything.
#pragma once

#include <string>

enum ADS_TYPE {
    kAdsTypeBanner = 0xAA0,
    kAdsTypeRect = 0xAA1,
    kAdsTypeInterstitial = 0xAA2,
    kAdsTypeCrosspromo = 0xAA3,
    kAdsTypeRewarded = 0xAA4,
};

// Passed unchanged to the Java side, which gives it its meaning.
using LAYOUT_TYPE = int;
using NativeAdsLayoutType = int;

class BannerAdsDelegate {
public:
    virtual void onBannerLoaded() {}
    virtual void onBannerLoadFailed(std::string) {}
    virtual void onBannerClicked() {}
    virtual void onBannerExpanded() {}
    virtual void onBannerCollapsed() {}
};

class RectAdsDelegate {
public:
    virtual void onRectLoaded() {}
    virtual void onRectLoadFailed(std::string) {}
    virtual void onRectClicked() {}
    virtual void onRectExpanded() {}
    virtual void onRectCollapsed() {}
};

class InterstitialAdsDelegate {
public:
    virtual void onInterstitialLoaded() {}
    virtual void onInterstitialFailed(std::string) {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialExpanded() {}
    virtual void onInterstitialCollapsed() {}
};

class CrosspromoAdsDelegate {
public:
    virtual void onCrosspromoLoaded() {}
    virtual void onCrosspromoFailed(std::string) {}
    virtual void onCrosspromoClicked() {}
    virtual void onCrosspromoExpanded() {}
    virtual void onCrosspromoCollapsed() {}
};

class RewardedAdsDelegate {
public:
    virtual void onRewardedLoaded() {}
    virtual void onRewardedFailed(std::string) {}
    virtual void onRewardedClicked() {}
    virtual void onRewardedExpanded() {}
    virtual void onRewarded(std::string, int, bool) {}
    virtual void onRewardedCollapsed() {}
};

// The native banner's listener (no user in the game).
class NativeAdsDelegate {
public:
    virtual void onNativeLoaded() {}
    virtual void onNativeLoadFailed(std::string) {}
    virtual void onNativeClicked() {}
    virtual void onNativeExpanded() {}
    virtual void onNativeCollapsed() {}
};
