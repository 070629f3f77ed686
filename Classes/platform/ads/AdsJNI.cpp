/*
 * Connects the ad wrappers with their Java objects in both directions. Each bridge is a JavaBridge
 * built on a table of Java methods, and init hands it the Java object. Outgoing calls name a
 * method by its index in that table, and a missing answer becomes false or 0. Incoming events look
 * up the wrapper of the same kind and run its callback, then its delegate, directly on the calling
 * thread. Banner, rectangle and native banner share one table by using prefixes of it, while the
 * three full-screen kinds share a second table through a common base class.
 */
#include "platform/ads/AdsJNI.h"

#include "platform/ads/Ads.h"

using bridge::JavaMethodLookup;

namespace {

// Each value is the row of its method in kBannerMethods, so both lists must keep the same order.
// The order also decides what the smaller bridges get: kSetLayout is 7, which gives the rectangle
// rows 0 to 6, and kGetAdViewWidth is 8, which gives the native banner rows 0 to 7.
enum BannerMethod : size_t {
    kPreload, kSetAutoShow, kShow, kIsAutoShow, kSetVisible, kRemove, kSetDebugMode, kSetLayout,
    kGetAdViewWidth, kGetAdViewHeight, kBannerMethodCount
};

const JavaMethodLookup kBannerMethods[] = {
    {"preload", "()V", "JNI get Java method preload Failed!"},
    {"setAutoShow", "(Z)V", "JNI get Java method setAutoShow Failed!"},
    {"show", "()V", "JNI get Java method show Failed!"},
    {"isAutoShow", "()Z", "JNI get Java method isAutoShow Failed!"},
    {"setVisible", "(Z)V", "JNI get Java method setVisible Failed!"},
    {"remove", "()V", "JNI get Java method remove Failed!"},
    {"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
    {"setLayout", "(I)V", "JNI get Java method setLayout Failed!"},
    {"getAdViewWidth", "()I", "JNI get Java method getAdviewWidth Failed!"},
    {"getAdViewHeight", "()I", "JNI get Java method getAdviewHeight Failed!"},
};
// Catches a row added to only one of the two lists (10 on each side now). It compares counts, not
// order, so two swapped rows would still compile and call the wrong method.
static_assert(std::size(kBannerMethods) == kBannerMethodCount);

// Rows of kFullMethods. These must not be mixed with the banner's values: kSetVisible and
// kFIsPreloaded are both 4 but name different methods.
enum FullMethod : size_t { kFPreload, kFSetAutoShow, kFShow, kFIsAutoShow, kFIsPreloaded, kFSetDebugMode, kFullMethodCount };

// Here show has the signature "()Z" where the banner's has "()V". That difference alone rules out
// sharing the banner's row, since JNI looks a method up by name and signature together.
const JavaMethodLookup kFullMethods[] = {
    {"preload", "()V", "JNI get Java method preload Failed!"},
    {"setAutoShow", "(Z)V", "JNI get Java method setAutoShow Failed!"},
    {"show", "()Z", "JNI get Java method show Failed!"},
    {"isAutoShow", "()Z", "JNI get Java method isAutoShow Failed!"},
    {"isPreloaded", "()Z", "JNI get Java method isPreloaded Failed!"},
    {"setDebugMode", "(Z)V", "JNI get Java method setDebugMode Failed!"},
};
// The same count check for the full-screen list, 6 on each side.
static_assert(std::size(kFullMethods) == kFullMethodCount);

// Second failure line given to initBridge, the same for all kinds. The first line names the class,
// so that one tells the kinds apart in the log.
const char* const kObjectLine = "Cache JNI jobject Java Failed!";

}  // namespace

// ---- banner ----

BannerAdsJNI::BannerAdsJNI() : JavaBridge(kBannerMethods, kBannerMethodCount) {}

// Function-local static: built on first use, whether that comes from a wrapper's call or from
// init, and then kept for the life of the process.
BannerAdsJNI* BannerAdsJNI::getInstance() {
    static BannerAdsJNI* s_instance = new BannerAdsJNI();
    return s_instance;
}

// Receives the Java ad object this bridge will talk to and returns initBridge's result. Until it
// has succeeded, the getters below give their fallback values.
bool BannerAdsJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"initial JNI BannerAds class Failed!", kObjectLine}, true);
}

void BannerAdsJNI::preload() { callVoid(kPreload); }
void BannerAdsJNI::setAutoShow(bool autoShow) { callVoid(kSetAutoShow, autoShow); }
void BannerAdsJNI::show() { callVoid(kShow); }
// callBoolean returns an optional, and an empty one means that there was no answer. It is folded
// into false here, so callers cannot tell the two cases apart.
bool BannerAdsJNI::isAutoShow() { return callBoolean(kIsAutoShow).value_or(false); }
void BannerAdsJNI::setVisible(bool visible) { callVoid(kSetVisible, visible); }
void BannerAdsJNI::remove() { callVoid(kRemove); }
void BannerAdsJNI::setDebugMode(bool debug) { callVoid(kSetDebugMode, debug); }
// Row 7 of the table, with signature "(I)V", so the layout must arrive as an int.
void BannerAdsJNI::setLayout(int layout) { callVoid(kSetLayout, layout); }
// An answer of 320 becomes 320.0f, and no answer becomes 0.0f.
float BannerAdsJNI::getAdViewWidth() { return static_cast<float>(callInt(kGetAdViewWidth).value_or(0)); }
float BannerAdsJNI::getAdViewHeight() { return static_cast<float>(callInt(kGetAdViewHeight).value_or(0)); }

// The empty check is needed because calling an empty std::function throws. The delegate is read
// after the callback has run, so a callback that sets or clears the delegate already affects this
// same event. Once AdsController is set up, loadedCall marks the banner as shown.
void BannerAdsJNI::onBannerLoaded() {
    auto* w = BannerAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onBannerLoaded();
}
// The callback gets a copy of the message, so the delegate still receives the full text
// afterwards.
void BannerAdsJNI::onBannerLoadFailed(std::string message) {
    auto* w = BannerAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onBannerLoadFailed(message);
}
// With AdsController installed, both receivers do nothing on a click, and the shown flag keeps its
// value.
void BannerAdsJNI::onBannerClicked() {
    auto* w = BannerAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onBannerClicked();
}
// Expanding does not touch AdsController's flag either. Only load, failure and collapse do.
void BannerAdsJNI::onBannerExpanded() {
    auto* w = BannerAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onBannerExpanded();
}
// AdsController treats this event as the banner going away and sets its flag to false.
void BannerAdsJNI::onBannerCollapsed() {
    auto* w = BannerAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onBannerCollapsed();
}

// ---- rectangle (the banner's first seven methods) ----

RectAdsJNI::RectAdsJNI() : JavaBridge(kBannerMethods, kSetLayout) {}

// Separate instance with its own Java object. Only the method table is shared with the banner.
RectAdsJNI* RectAdsJNI::getInstance() {
    static RectAdsJNI* s_instance = new RectAdsJNI();
    return s_instance;
}

// Differs from the banner's init only in the class line that is logged on failure.
bool RectAdsJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"initial JNI RectAds class Failed!", kObjectLine}, true);
}

// The banner's indexes work here because this bridge was built on the first rows of the same
// table. Only kPreload to kSetDebugMode may be used. kSetLayout and the size getters lie outside
// its 7 rows.
void RectAdsJNI::preload() { callVoid(kPreload); }
void RectAdsJNI::setAutoShow(bool autoShow) { callVoid(kSetAutoShow, autoShow); }
void RectAdsJNI::show() { callVoid(kShow); }
bool RectAdsJNI::isAutoShow() { return callBoolean(kIsAutoShow).value_or(false); }
void RectAdsJNI::setVisible(bool visible) { callVoid(kSetVisible, visible); }
void RectAdsJNI::remove() { callVoid(kRemove); }
void RectAdsJNI::setDebugMode(bool debug) { callVoid(kSetDebugMode, debug); }

// Looks up RectAds, not BannerAds, so rectangle events do not reach AdsController or change its
// shown flag.
void RectAdsJNI::onRectLoaded() {
    auto* w = RectAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onRectLoaded();
}
// Either receiver may be missing. With neither set, the message is dropped without a log line
// here.
void RectAdsJNI::onRectLoadFailed(std::string message) {
    auto* w = RectAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onRectLoadFailed(message);
}
void RectAdsJNI::onRectClicked() {
    auto* w = RectAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onRectClicked();
}
void RectAdsJNI::onRectExpanded() {
    auto* w = RectAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onRectExpanded();
}
// Leaves the wrapper's fields as they are, so the same receivers also get the events of the next
// ad.
void RectAdsJNI::onRectCollapsed() {
    auto* w = RectAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onRectCollapsed();
}

// ---- native banner (the banner's first eight methods) ----

NativeBannerAdsJNI::NativeBannerAdsJNI() : JavaBridge(kBannerMethods, kGetAdViewWidth) {}

NativeBannerAdsJNI* NativeBannerAdsJNI::getInstance() {
    static NativeBannerAdsJNI* s_instance = new NativeBannerAdsJNI();
    return s_instance;
}

// Takes the Java object for the native banner, which must offer the methods in the first 8 rows of
// the banner table.
bool NativeBannerAdsJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"initial JNI NativeBannerAds class Failed!", kObjectLine}, true);
}

void NativeBannerAdsJNI::preload() { callVoid(kPreload); }
void NativeBannerAdsJNI::setAutoShow(bool autoShow) { callVoid(kSetAutoShow, autoShow); }
void NativeBannerAdsJNI::show() { callVoid(kShow); }
bool NativeBannerAdsJNI::isAutoShow() { return callBoolean(kIsAutoShow).value_or(false); }
void NativeBannerAdsJNI::setVisible(bool visible) { callVoid(kSetVisible, visible); }
void NativeBannerAdsJNI::remove() { callVoid(kRemove); }
void NativeBannerAdsJNI::setDebugMode(bool debug) { callVoid(kSetDebugMode, debug); }
// The last row this bridge may use: it was given 8 rows, so index 7 is valid and the size getters
// at 8 and 9 are not.
void NativeBannerAdsJNI::setLayout(int layout) { callVoid(kSetLayout, layout); }

// Goes to QPXNativeAds, the wrapper whose name does not follow the bridge's.
void NativeBannerAdsJNI::onNativeLoaded() {
    auto* w = QPXNativeAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onNativeLoaded();
}
// Same order as for the other kinds: callback first with a copy of the text, then the delegate.
void NativeBannerAdsJNI::onNativeLoadFailed(std::string message) {
    auto* w = QPXNativeAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onNativeLoadFailed(message);
}
void NativeBannerAdsJNI::onNativeClicked() {
    auto* w = QPXNativeAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onNativeClicked();
}
void NativeBannerAdsJNI::onNativeExpanded() {
    auto* w = QPXNativeAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onNativeExpanded();
}
void NativeBannerAdsJNI::onNativeCollapsed() {
    auto* w = QPXNativeAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onNativeCollapsed();
}

// ---- full-screen kinds ----

FullScreenAdsJNI::FullScreenAdsJNI(const char* noClassLine)
    : JavaBridge(kFullMethods, kFullMethodCount), m_noClassLine(noClassLine) {}

// Shared by interstitial, cross-promotion and rewarded ads. Each subclass supplies only its class
// line through the constructor, so a failed init can be traced to its kind.
bool FullScreenAdsJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {m_noClassLine, kObjectLine}, true);
}

// The methods from here to setDebugMode serve all three subclasses. They must use the kF indexes,
// because this base class was built on kFullMethods.
void FullScreenAdsJNI::preload() { callVoid(kFPreload); }
void FullScreenAdsJNI::setAutoShow(bool autoShow) { callVoid(kFSetAutoShow, autoShow); }
// True only when Java was reached and answered true.
bool FullScreenAdsJNI::show() { return callBoolean(kFShow).value_or(false); }
bool FullScreenAdsJNI::isAutoShow() { return callBoolean(kFIsAutoShow).value_or(false); }
// Passes on Java's current answer. Nothing is remembered from earlier loaded events.
bool FullScreenAdsJNI::isPreloaded() { return callBoolean(kFIsPreloaded).value_or(false); }
void FullScreenAdsJNI::setDebugMode(bool debug) { callVoid(kFSetDebugMode, debug); }

InterstitialAdsJNI::InterstitialAdsJNI() : FullScreenAdsJNI("initial JNI InterstitialAds class Failed!") {}

// Each subclass has its own singleton and so its own Java object, although the calling code sits
// in the base class.
InterstitialAdsJNI* InterstitialAdsJNI::getInstance() {
    static InterstitialAdsJNI* s_instance = new InterstitialAdsJNI();
    return s_instance;
}

// Nothing is shown from here. Any reaction to a finished load is up to the callback or the
// delegate.
void InterstitialAdsJNI::onInterstitialLoaded() {
    auto* w = InterstitialAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onInterstitialLoaded();
}
// No retry is started here, so a receiver that wants another attempt has to call preload itself.
void InterstitialAdsJNI::onInterstitialFailed(std::string message) {
    auto* w = InterstitialAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onInterstitialFailed(message);
}
void InterstitialAdsJNI::onInterstitialClicked() {
    auto* w = InterstitialAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onInterstitialClicked();
}
void InterstitialAdsJNI::onInterstitialExpanded() {
    auto* w = InterstitialAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onInterstitialExpanded();
}
// Tells the receivers that the ad has closed. Code that waits for the end of an interstitial
// belongs in one of these two receivers.
void InterstitialAdsJNI::onInterstitialCollapsed() {
    auto* w = InterstitialAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onInterstitialCollapsed();
}

CrosspromoAdsJNI::CrosspromoAdsJNI() : FullScreenAdsJNI("initial JNI CrosspromoAds class Failed!") {}

CrosspromoAdsJNI* CrosspromoAdsJNI::getInstance() {
    static CrosspromoAdsJNI* s_instance = new CrosspromoAdsJNI();
    return s_instance;
}

// Reads CrosspromoAds' own fields, so receivers set on InterstitialAds are not told about
// cross-promotion events.
void CrosspromoAdsJNI::onCrosspromoLoaded() {
    auto* w = CrosspromoAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onCrosspromoLoaded();
}
// The delegate method is named onCrosspromoFailed while the callback is loadFailedCall. Both
// report this same event.
void CrosspromoAdsJNI::onCrosspromoFailed(std::string message) {
    auto* w = CrosspromoAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onCrosspromoFailed(message);
}
void CrosspromoAdsJNI::onCrosspromoClicked() {
    auto* w = CrosspromoAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onCrosspromoClicked();
}
void CrosspromoAdsJNI::onCrosspromoExpanded() {
    auto* w = CrosspromoAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onCrosspromoExpanded();
}
void CrosspromoAdsJNI::onCrosspromoCollapsed() {
    auto* w = CrosspromoAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onCrosspromoCollapsed();
}

RewardedAdsJNI::RewardedAdsJNI() : FullScreenAdsJNI("initial JNI RewardedAds class Failed!") {}

// The instance that the Java reward events must go through, since only this subclass has
// onRewarded.
RewardedAdsJNI* RewardedAdsJNI::getInstance() {
    static RewardedAdsJNI* s_instance = new RewardedAdsJNI();
    return s_instance;
}

void RewardedAdsJNI::onRewardedLoaded() {
    auto* w = RewardedAds::getInstance();
    if (w->loadedCall) w->loadedCall();
    if (w->delegate) w->delegate->onRewardedLoaded();
}
void RewardedAdsJNI::onRewardedFailed(std::string message) {
    auto* w = RewardedAds::getInstance();
    if (w->loadFailedCall) w->loadFailedCall(message);
    if (w->delegate) w->delegate->onRewardedFailed(message);
}
void RewardedAdsJNI::onRewardedClicked() {
    auto* w = RewardedAds::getInstance();
    if (w->clickedCall) w->clickedCall();
    if (w->delegate) w->delegate->onRewardedClicked();
}
void RewardedAdsJNI::onRewardedExpanded() {
    auto* w = RewardedAds::getInstance();
    if (w->expandedCall) w->expandedCall();
    if (w->delegate) w->delegate->onRewardedExpanded();
}
// Says only that the ad has closed, not whether a reward was earned. This code fixes no order
// between this event and onRewarded, so receivers should not rely on one.
void RewardedAdsJNI::onRewardedCollapsed() {
    auto* w = RewardedAds::getInstance();
    if (w->collapsedCall) w->collapsedCall();
    if (w->delegate) w->delegate->onRewardedCollapsed();
}
// Passes all three values on unfiltered: a false ok or an amount of 0 reaches both receivers as
// well. If callback and delegate are both set, each is told about the same reward, so only one of
// them should grant it.
void RewardedAdsJNI::onRewarded(std::string item, int amount, bool ok) {
    auto* w = RewardedAds::getInstance();
    if (w->rewardedCall) w->rewardedCall(item, amount, ok);
    if (w->delegate) w->delegate->onRewarded(item, amount, ok);
}
