/*
 * Joins the wrappers of five ad kinds to one listener and keeps the little state the game needs
 * about them. Building the singleton gives each wrapper two routes back: function slots that end
 * in the optional relays, and a listener pointer that ends in the on... methods below. Those
 * methods add the ad kind and funnel into loaded, failed, clicked, expanded and collapsed, which
 * call the delegate if one is set. In the other direction, the operations pick a wrapper by kind.
 * For the banner and rectangle ad they also track whether the ad is wanted and how many pauses are
 * open, so that resuming restores the right visibility.
 */
#include "platform/ads/AdsManager.h"

#include "platform/ads/Ads.h"

// Built on first use and never deleted, so the `this` held by the wrappers' callbacks and listener
// pointers stays valid until the process ends.
AdsManager* AdsManager::getInstance() {
    static AdsManager* s_instance = new AdsManager();
    return s_instance;
}

// Runs inside the initialisation of the static in getInstance, so nothing called from here may
// call getInstance again. The init methods are virtual, but during construction the versions of
// this class run, not those of a subclass.
AdsManager::AdsManager() {
    initBannerAdsDelegate();
    initInterstitialAdsDelegate();
    initCrosspromoAdsDelegate();
    initRectAdsDelegate();
    initRewardedAdsDelegate();
    initNativeAdsDelegate();
}

// The wrappers' callbacks reach the relays, which nothing in the game sets.
void AdsManager::hookRelays(std::function<void()>& loadedCall, std::function<void(std::string)>& failedCall,
                            std::function<void()>& clickedCall, std::function<void()>& expandedCall,
                            std::function<void()>& collapsedCall, ADS_TYPE type) {
    // The parameters are references to the wrapper's own slots, so these assignments replace
    // whatever the slots held. Each lambda copies the kind and tests its relay only when the event
    // arrives, so a relay may be set or cleared at any time after construction.
    loadedCall = [this, type] {
        if (loadedRelay) loadedRelay(type);
    };
    failedCall = [this, type](std::string message) {
        if (loadFailedRelay) loadFailedRelay(message, type);
    };
    clickedCall = [this, type] {
        if (clickedRelay) clickedRelay(type);
    };
    expandedCall = [this, type] {
        if (expandedRelay) expandedRelay(type);
    };
    collapsedCall = [this, type] {
        if (collapsedRelay) collapsedRelay(type);
    };
}

void AdsManager::initBannerAdsDelegate() {
    auto* w = BannerAds::getInstance();
    hookRelays(w->loadedCall, w->loadFailedCall, w->clickedCall, w->expandedCall, w->collapsedCall, kAdsTypeBanner);
    // Converts to the banner's listener interface, one of the five base classes. This route is
    // independent of the relays: it leads to the onBanner... methods and from there to the
    // delegate.
    w->delegate = this;
}

void AdsManager::initInterstitialAdsDelegate() {
    auto* w = InterstitialAds::getInstance();
    hookRelays(w->loadedCall, w->loadFailedCall, w->clickedCall, w->expandedCall, w->collapsedCall,
               kAdsTypeInterstitial);
    w->delegate = this;
}

void AdsManager::initRewardedAdsDelegate() {
    auto* w = RewardedAds::getInstance();
    hookRelays(w->loadedCall, w->loadFailedCall, w->clickedCall, w->expandedCall, w->collapsedCall,
               kAdsTypeRewarded);
    // Hooked separately because a reward carries an item, an amount and a result, which no slot in
    // hookRelays can take. The relay gets no ad kind, since only this kind gives rewards.
    w->rewardedCall = [this](std::string item, int amount, bool ok) {
        if (rewardedRelay) rewardedRelay(item, amount, ok);
    };
    w->delegate = this;
}

void AdsManager::initCrosspromoAdsDelegate() {
    auto* w = CrosspromoAds::getInstance();
    hookRelays(w->loadedCall, w->loadFailedCall, w->clickedCall, w->expandedCall, w->collapsedCall,
               kAdsTypeCrosspromo);
    w->delegate = this;
}

void AdsManager::initRectAdsDelegate() {
    auto* w = RectAds::getInstance();
    hookRelays(w->loadedCall, w->loadFailedCall, w->clickedCall, w->expandedCall, w->collapsedCall, kAdsTypeRect);
    w->delegate = this;
}

// Hooks nothing: ADS_TYPE has no value for native ads, and both event routes need one.
void AdsManager::initNativeAdsDelegate() {}

// ---- what every event does ----

void AdsManager::loaded(ADS_TYPE type) {
    if (delegate) delegate->onAdsLoaded(type);
}
void AdsManager::failed(const std::string& message, ADS_TYPE type) {
    if (delegate) delegate->onAdsLoadFailed(message, type);
}
void AdsManager::clicked(ADS_TYPE type) {
    if (delegate) delegate->onAdsClicked(type);
}
void AdsManager::expanded(ADS_TYPE type) {
    // The count moves before the listener is told, so a listener that asks isFullScreenShowing
    // from within onAdsExpanded already gets true. An expanding banner or rectangle ad leaves the
    // count alone.
    if (type == kAdsTypeInterstitial || type == kAdsTypeCrosspromo || type == kAdsTypeRewarded) ++fullScreenCount;
    if (delegate) delegate->onAdsExpanded(type);
}
void AdsManager::collapsed(ADS_TYPE type) {
    // Also counted before the listener hears of it: with one interstitial open the count goes from
    // 1 to 0, and isFullScreenShowing answers false inside onAdsCollapsed.
    if (type == kAdsTypeInterstitial || type == kAdsTypeCrosspromo || type == kAdsTypeRewarded) --fullScreenCount;
    if (delegate) delegate->onAdsCollapsed(type);
}

void AdsManager::onBannerLoaded() { loaded(kAdsTypeBanner); }
void AdsManager::onBannerLoadFailed(std::string message) { failed(message, kAdsTypeBanner); }
void AdsManager::onBannerClicked() { clicked(kAdsTypeBanner); }
void AdsManager::onBannerExpanded() { expanded(kAdsTypeBanner); }
void AdsManager::onBannerCollapsed() { collapsed(kAdsTypeBanner); }

void AdsManager::onRectLoaded() { loaded(kAdsTypeRect); }
void AdsManager::onRectLoadFailed(std::string message) { failed(message, kAdsTypeRect); }
void AdsManager::onRectClicked() { clicked(kAdsTypeRect); }
void AdsManager::onRectExpanded() { expanded(kAdsTypeRect); }
void AdsManager::onRectCollapsed() { collapsed(kAdsTypeRect); }

void AdsManager::onInterstitialLoaded() { loaded(kAdsTypeInterstitial); }
void AdsManager::onInterstitialFailed(std::string message) { failed(message, kAdsTypeInterstitial); }
void AdsManager::onInterstitialClicked() { clicked(kAdsTypeInterstitial); }
void AdsManager::onInterstitialExpanded() { expanded(kAdsTypeInterstitial); }
void AdsManager::onInterstitialCollapsed() { collapsed(kAdsTypeInterstitial); }

void AdsManager::onCrosspromoLoaded() { loaded(kAdsTypeCrosspromo); }
void AdsManager::onCrosspromoFailed(std::string message) { failed(message, kAdsTypeCrosspromo); }
void AdsManager::onCrosspromoClicked() { clicked(kAdsTypeCrosspromo); }
void AdsManager::onCrosspromoExpanded() { expanded(kAdsTypeCrosspromo); }
void AdsManager::onCrosspromoCollapsed() { collapsed(kAdsTypeCrosspromo); }

void AdsManager::onRewardedLoaded() { loaded(kAdsTypeRewarded); }
void AdsManager::onRewardedFailed(std::string message) { failed(message, kAdsTypeRewarded); }
void AdsManager::onRewardedClicked() { clicked(kAdsTypeRewarded); }
void AdsManager::onRewardedExpanded() { expanded(kAdsTypeRewarded); }
void AdsManager::onRewarded(std::string item, int amount, bool ok) {
    // Passed on whatever `ok` says, so the listener has to check it before granting anything. The
    // full-screen count is not touched here; only expanding and collapsing move it.
    if (delegate) delegate->onAdsRewarded(item, amount, ok);
}
void AdsManager::onRewardedCollapsed() { collapsed(kAdsTypeRewarded); }

// ---- operations ----

void AdsManager::preloadAllAds() {
    BannerAds::getInstance()->preload();
    // With auto-show off, the banner and the rectangle ad wait for showAds. The auto-show setting
    // of the full-screen kinds is left as it is.
    BannerAds::getInstance()->setAutoShow(false);
    RectAds::getInstance()->preload();
    RectAds::getInstance()->setAutoShow(false);
    InterstitialAds::getInstance()->preload();
    CrosspromoAds::getInstance()->preload();
    RewardedAds::getInstance()->preload();
}

void AdsManager::preloadAds(ADS_TYPE type) {
    switch (type) {
        case kAdsTypeBanner: BannerAds::getInstance()->preload(); break;
        case kAdsTypeRect: RectAds::getInstance()->preload(); break;
        case kAdsTypeInterstitial: InterstitialAds::getInstance()->preload(); break;
        case kAdsTypeCrosspromo: CrosspromoAds::getInstance()->preload(); break;
        case kAdsTypeRewarded: RewardedAds::getInstance()->preload(); break;
        default: break;
    }
}

// For the banner and rectangle ad, true means only that the request was made; for the full-screen
// kinds the answer comes from the wrapper.
bool AdsManager::showAds(ADS_TYPE type) {
    switch (type) {
        case kAdsTypeBanner:
            BannerAds::getInstance()->show();
            bannerWanted = true;
            // Showing cancels all open pauses: after two pauses the count drops from 2 to 0.
            bannerPauseCount = 0;
            return true;
        case kAdsTypeRect:
            RectAds::getInstance()->show();
            rectWanted = true;
            rectPauseCount = 0;
            return true;
        case kAdsTypeInterstitial: return InterstitialAds::getInstance()->show();
        case kAdsTypeCrosspromo: return CrosspromoAds::getInstance()->show();
        case kAdsTypeRewarded: return RewardedAds::getInstance()->show();
        default: return false;
    }
}

void AdsManager::removeAds(ADS_TYPE type) {
    if (type == kAdsTypeBanner) {
        BannerAds::getInstance()->remove();
        // Makes a later resumeAds pass false, so ending a pause cannot bring back a removed
        // banner. The pause count stays as it is.
        bannerWanted = false;
    } else if (type == kAdsTypeRect) {
        RectAds::getInstance()->remove();
        rectWanted = false;
    }
}

// Changes neither the wanted flag nor the pause count, so the next resume that ends a pause
// overrides what is set here.
void AdsManager::setVisiable(ADS_TYPE type, bool visible) {
    if (type == kAdsTypeBanner)
        BannerAds::getInstance()->setVisible(visible);
    else if (type == kAdsTypeRect)
        RectAds::getInstance()->setVisible(visible);
}

void AdsManager::pauseAds(ADS_TYPE type) {
    if (type == kAdsTypeBanner) {
        // Pauses nest, so each needs its own resumeAds. The wanted flag is kept to remember what
        // to restore.
        ++bannerPauseCount;
        BannerAds::getInstance()->setVisible(false);
    } else if (type == kAdsTypeRect) {
        ++rectPauseCount;
        RectAds::getInstance()->setVisible(false);
    }
}

void AdsManager::resumeAds(ADS_TYPE type) {
    if (type == kAdsTypeBanner) {
        --bannerPauseCount;
        // Only the last resume acts. After two pauses the first resume leaves the count at 1 and
        // the banner hidden; the second reaches 0 and shows it if it is still wanted.
        if (bannerPauseCount < 1) BannerAds::getInstance()->setVisible(bannerWanted);
    } else if (type == kAdsTypeRect) {
        --rectPauseCount;
        if (rectPauseCount < 1) RectAds::getInstance()->setVisible(rectWanted);
    }
}

void AdsManager::setDebugMode(bool debug) {
    BannerAds::getInstance()->setDebugMode(debug);
    InterstitialAds::getInstance()->setDebugMode(debug);
    CrosspromoAds::getInstance()->setDebugMode(debug);
    RewardedAds::getInstance()->setDebugMode(debug);
    RectAds::getInstance()->setDebugMode(debug);
}

void AdsManager::setLayoutBanner(LAYOUT_TYPE layout) { BannerAds::getInstance()->setLayout(layout); }

// A count of zero or below answers false.
bool AdsManager::isFullScreenShowing() { return fullScreenCount > 0; }

float AdsManager::getBannerWidth() { return BannerAds::getInstance()->getBannerWidth(); }

float AdsManager::getBannerHeight() { return BannerAds::getInstance()->getBannerHeight(); }
