/*
 * Gives game code one object per ad kind and passes its requests down to the JNI bridge of that
 * kind, which calls the Java ad object. No ad state is kept here: getters ask Java anew on each
 * call, and setters store nothing on this side. Events come back the other way, when the bridge
 * looks up the same wrapper through getInstance and runs the callback and the delegate stored in
 * its public fields. Wrapper and bridge are both created on first use, so neither has to be made
 * before the other.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/AdsJNI.h"

// Each wrapper forwards to its bridge; the bridge answers false or 0 when
// the Java ad object is not there.

BannerAds* BannerAds::getInstance() {
    // Made once, on the first call, and not deleted, so callbacks and the delegate stored on it
    // stay in place until someone overwrites them.
    static BannerAds* s_instance = new BannerAds();
    return s_instance;
}
void BannerAds::preload() { BannerAdsJNI::getInstance()->preload(); }
void BannerAds::show() { BannerAdsJNI::getInstance()->show(); }
void BannerAds::setAutoShow(bool autoShow) { BannerAdsJNI::getInstance()->setAutoShow(autoShow); }
// Asks Java each time. A false can also mean that no answer came back, so it does not prove that
// auto-show was switched off.
bool BannerAds::isAutoShow() { return BannerAdsJNI::getInstance()->isAutoShow(); }
void BannerAds::remove() { BannerAdsJNI::getInstance()->remove(); }
void BannerAds::setVisible(bool visible) { BannerAdsJNI::getInstance()->setVisible(visible); }
void BannerAds::setDebugMode(bool debug) { BannerAdsJNI::getInstance()->setDebugMode(debug); }
// The enum turns into a plain int on the way to the bridge and reaches Java as that number, so the
// enum's values must match what the Java setLayout expects.
void BannerAds::setLayout(LAYOUT_TYPE layout) { BannerAdsJNI::getInstance()->setLayout(layout); }
// Java reports a whole number that the bridge widens to float. Treat 0 as "size not known", since
// it is also the answer when the call could not be made.
float BannerAds::getBannerWidth() { return BannerAdsJNI::getInstance()->getAdViewWidth(); }
float BannerAds::getBannerHeight() { return BannerAdsJNI::getInstance()->getAdViewHeight(); }

RectAds* RectAds::getInstance() {
    static RectAds* s_instance = new RectAds();
    return s_instance;
}
// From here down to setDebugMode the calls mirror the banner's, but there is no layout or size
// call, because the rectangle bridge registers only the methods before setLayout.
void RectAds::preload() { RectAdsJNI::getInstance()->preload(); }
void RectAds::show() { RectAdsJNI::getInstance()->show(); }
void RectAds::setAutoShow(bool autoShow) { RectAdsJNI::getInstance()->setAutoShow(autoShow); }
bool RectAds::isAutoShow() { return RectAdsJNI::getInstance()->isAutoShow(); }
void RectAds::remove() { RectAdsJNI::getInstance()->remove(); }
void RectAds::setVisible(bool visible) { RectAdsJNI::getInstance()->setVisible(visible); }
void RectAds::setDebugMode(bool debug) { RectAdsJNI::getInstance()->setDebugMode(debug); }

InterstitialAds* InterstitialAds::getInstance() {
    static InterstitialAds* s_instance = new InterstitialAds();
    return s_instance;
}
void InterstitialAds::preload() { InterstitialAdsJNI::getInstance()->preload(); }
// Unlike the banner's show, this one returns Java's own answer. False covers both a refusal by
// Java and a call that did not get through.
bool InterstitialAds::show() { return InterstitialAdsJNI::getInstance()->show(); }
void InterstitialAds::setAutoShow(bool autoShow) { InterstitialAdsJNI::getInstance()->setAutoShow(autoShow); }
bool InterstitialAds::isAutoShow() { return InterstitialAdsJNI::getInstance()->isAutoShow(); }
bool InterstitialAds::isPreloaded() { return InterstitialAdsJNI::getInstance()->isPreloaded(); }
void InterstitialAds::setDebugMode(bool debug) { InterstitialAdsJNI::getInstance()->setDebugMode(debug); }

CrosspromoAds* CrosspromoAds::getInstance() {
    static CrosspromoAds* s_instance = new CrosspromoAds();
    return s_instance;
}
void CrosspromoAds::preload() { CrosspromoAdsJNI::getInstance()->preload(); }
// Same contract as the interstitial's show: the two bridges share one base class and one method
// table.
bool CrosspromoAds::show() { return CrosspromoAdsJNI::getInstance()->show(); }
void CrosspromoAds::setAutoShow(bool autoShow) { CrosspromoAdsJNI::getInstance()->setAutoShow(autoShow); }
bool CrosspromoAds::isAutoShow() { return CrosspromoAdsJNI::getInstance()->isAutoShow(); }
bool CrosspromoAds::isPreloaded() { return CrosspromoAdsJNI::getInstance()->isPreloaded(); }
void CrosspromoAds::setDebugMode(bool debug) { CrosspromoAdsJNI::getInstance()->setDebugMode(debug); }

RewardedAds* RewardedAds::getInstance() {
    static RewardedAds* s_instance = new RewardedAds();
    return s_instance;
}
void RewardedAds::preload() { RewardedAdsJNI::getInstance()->preload(); }
// The result concerns the show request only. The reward itself comes later as a separate event
// through RewardedAdsJNI::onRewarded.
bool RewardedAds::show() { return RewardedAdsJNI::getInstance()->show(); }
void RewardedAds::setAutoShow(bool autoShow) { RewardedAdsJNI::getInstance()->setAutoShow(autoShow); }
bool RewardedAds::isAutoShow() { return RewardedAdsJNI::getInstance()->isAutoShow(); }
bool RewardedAds::isPreloaded() { return RewardedAdsJNI::getInstance()->isPreloaded(); }
void RewardedAds::setDebugMode(bool debug) { RewardedAdsJNI::getInstance()->setDebugMode(debug); }

QPXNativeAds* QPXNativeAds::getInstance() {
    static QPXNativeAds* s_instance = new QPXNativeAds();
    return s_instance;
}
// The names differ on this path: QPXNativeAds talks to NativeBannerAdsJNI, and that bridge sends
// its events back to QPXNativeAds.
void QPXNativeAds::preload() { NativeBannerAdsJNI::getInstance()->preload(); }
void QPXNativeAds::show() { NativeBannerAdsJNI::getInstance()->show(); }
void QPXNativeAds::setAutoShow(bool autoShow) { NativeBannerAdsJNI::getInstance()->setAutoShow(autoShow); }
bool QPXNativeAds::isAutoShow() { return NativeBannerAdsJNI::getInstance()->isAutoShow(); }
void QPXNativeAds::remove() { NativeBannerAdsJNI::getInstance()->remove(); }
void QPXNativeAds::setVisible(bool visible) { NativeBannerAdsJNI::getInstance()->setVisible(visible); }
void QPXNativeAds::setDebugMode(bool debug) { NativeBannerAdsJNI::getInstance()->setDebugMode(debug); }
void QPXNativeAds::setLayout(NativeAdsLayoutType layout) { NativeBannerAdsJNI::getInstance()->setLayout(layout); }
