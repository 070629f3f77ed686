// The game's one ad manager: preloads every kind at launch, shows and
// removes the banner, hides it while loading screens are up (nested pause
// counting, per banner and rectangle ad), counts the full-screen ads that are
// open, and passes every event on to one listener with the ad kind.
//
// Rules:
//  - `delegate` is not owned. Whoever sets it clears it before it goes (the
//    loading layer does so when it leaves the stage).
//  - Events arrive on the main thread (the bridge queues them there).
//  - Expanded/collapsed of the interstitial, cross-promotion ad and rewarded
//    video move `fullScreenCount` up and down; nothing corrects an unbalanced
//    pair, so the count may go below 0.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdsTypes.h"

class AdsManagerDelegate {
public:
    virtual void onAdsLoaded(ADS_TYPE) {}
    virtual void onAdsLoadFailed(std::string, ADS_TYPE) {}
    virtual void onAdsClicked(ADS_TYPE) {}
    virtual void onAdsExpanded(ADS_TYPE) {}
    virtual void onAdsCollapsed(ADS_TYPE) {}
    virtual void onAdsRewarded(std::string, int, bool) {}
};

class AdsManager : public BannerAdsDelegate,
                   public RectAdsDelegate,
                   public InterstitialAdsDelegate,
                   public CrosspromoAdsDelegate,
                   public RewardedAdsDelegate {
public:
    static AdsManager* getInstance();

    // Banner listener slots.
    void onBannerLoaded() override;
    void onBannerLoadFailed(std::string message) override;
    void onBannerClicked() override;
    void onBannerExpanded() override;
    void onBannerCollapsed() override;

    virtual void initBannerAdsDelegate();
    virtual void initInterstitialAdsDelegate();
    virtual void initRewardedAdsDelegate();
    virtual void initCrosspromoAdsDelegate();
    virtual void initRectAdsDelegate();
    virtual void initNativeAdsDelegate();

    void onRectLoaded() override;
    void onRectLoadFailed(std::string message) override;
    void onRectClicked() override;
    void onRectExpanded() override;
    void onRectCollapsed() override;

    void onInterstitialLoaded() override;
    void onInterstitialFailed(std::string message) override;
    void onInterstitialClicked() override;
    void onInterstitialExpanded() override;
    void onInterstitialCollapsed() override;

    void onCrosspromoLoaded() override;
    void onCrosspromoFailed(std::string message) override;
    void onCrosspromoClicked() override;
    void onCrosspromoExpanded() override;
    void onCrosspromoCollapsed() override;

    void onRewardedLoaded() override;
    void onRewardedFailed(std::string message) override;
    void onRewardedClicked() override;
    void onRewardedExpanded() override;
    void onRewarded(std::string item, int amount, bool ok) override;
    void onRewardedCollapsed() override;

    void preloadAllAds();
    void preloadAds(ADS_TYPE type);
    bool showAds(ADS_TYPE type);
    void removeAds(ADS_TYPE type);
    void setVisiable(ADS_TYPE type, bool visible);
    void pauseAds(ADS_TYPE type);
    void resumeAds(ADS_TYPE type);
    void setDebugMode(bool debug);
    void setLayoutBanner(LAYOUT_TYPE layout);
    bool isFullScreenShowing();
    float getBannerWidth();
    float getBannerHeight();

    int fullScreenCount = 0;
    bool bannerWanted = false;
    bool rectWanted = false;
    int bannerPauseCount = 0;
    int rectPauseCount = 0;

    std::function<void(ADS_TYPE)> loadedRelay;
    std::function<void(std::string, ADS_TYPE)> loadFailedRelay;
    std::function<void(ADS_TYPE)> clickedRelay;
    std::function<void(ADS_TYPE)> expandedRelay;
    std::function<void(ADS_TYPE)> collapsedRelay;
    std::function<void(std::string, int, bool)> rewardedRelay;

    AdsManagerDelegate* delegate = nullptr;

private:
    AdsManager();
    void loaded(ADS_TYPE type);
    void failed(const std::string& message, ADS_TYPE type);
    void clicked(ADS_TYPE type);
    void expanded(ADS_TYPE type);
    void collapsed(ADS_TYPE type);
    void hookRelays(std::function<void()>& loadedCall, std::function<void(std::string)>& failedCall,
                    std::function<void()>& clickedCall, std::function<void()>& expandedCall,
                    std::function<void()>& collapsedCall, ADS_TYPE type);
};
