// The ad objects' native callbacks, named after their Java classes. Each
// runs its report on the engine's main thread (at once there, queued from
// any other thread); nativeInit hands the Java object to its bridge at once.
#include <jni.h>

#include <string>

#include "platform/ads/AdsJNI.h"

// The Java VM finds a native method by its exported name, built from package, class and method, so
// CLS must match the Java class exactly; BannerAdsJni gives
// Java_com_common_android_ads_jni_BannerAdsJni_nativeInit. extern "C" keeps C++ from altering that
// name. The call is not queued because `env` belongs to the calling thread and `thiz` is a local
// reference that ends with this call.
#define SALON_AD_INIT(CLS, BRIDGE)                                                                      \
    extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##CLS##_nativeInit(JNIEnv* env, \
                                                                                        jobject thiz) { \
        BRIDGE::getInstance()->init(env, thiz);                                                         \
    }

// For reports without data. The lambda captures nothing and looks up the bridge only when it runs,
// so no JNI handle outlives the native call. CALL must name a bridge method that takes no
// arguments.
#define SALON_AD_EVENT(CLS, NATIVE, BRIDGE, CALL)                                                           \
    extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##CLS##_##NATIVE(JNIEnv*, jobject) { \
        bridge::runOnMainThread([] { BRIDGE::getInstance()->CALL(); });                                     \
    }

// For reports with a text. The Java string has to be read before queuing, because `text` and `env`
// are valid only during this call and on this thread; the lambda then carries its own copy of the
// characters.
#define SALON_AD_TEXT(CLS, NATIVE, BRIDGE, CALL)                                                     \
    extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_##CLS##_##NATIVE(JNIEnv* env,  \
                                                                                      jobject,       \
                                                                                      jstring text) { \
        std::string message = bridge::stringFrom(env, text);                                         \
        bridge::runOnMainThread([message] { BRIDGE::getInstance()->CALL(message); });                \
    }

// Each line below produces one exported function. The second argument is the Java method's name
// and the last is the bridge's, and they may differ: nativeOnBannerFailed leads to
// onBannerLoadFailed. Renaming the Java method without changing its line here compiles, but the
// call then fails at run time with an UnsatisfiedLinkError. The interstitial, cross-promotion and
// rewarded bridges take their init from FullScreenAdsJNI.
SALON_AD_INIT(BannerAdsJni, BannerAdsJNI)
SALON_AD_EVENT(BannerAdsJni, nativeOnBannerLoaded, BannerAdsJNI, onBannerLoaded)
SALON_AD_EVENT(BannerAdsJni, nativeOnBannerClicked, BannerAdsJNI, onBannerClicked)
SALON_AD_EVENT(BannerAdsJni, nativeOnBannerCollapsed, BannerAdsJNI, onBannerCollapsed)
SALON_AD_EVENT(BannerAdsJni, nativeOnBannerExpanded, BannerAdsJNI, onBannerExpanded)
SALON_AD_TEXT(BannerAdsJni, nativeOnBannerFailed, BannerAdsJNI, onBannerLoadFailed)

SALON_AD_INIT(RectAdsJni, RectAdsJNI)
SALON_AD_EVENT(RectAdsJni, nativeOnRectLoaded, RectAdsJNI, onRectLoaded)
SALON_AD_EVENT(RectAdsJni, nativeOnRectClicked, RectAdsJNI, onRectClicked)
SALON_AD_EVENT(RectAdsJni, nativeOnRectCollapsed, RectAdsJNI, onRectCollapsed)
SALON_AD_EVENT(RectAdsJni, nativeOnRectExpanded, RectAdsJNI, onRectExpanded)
SALON_AD_TEXT(RectAdsJni, nativeOnRectFailed, RectAdsJNI, onRectLoadFailed)

SALON_AD_INIT(NativeBannerAdsJni, NativeBannerAdsJNI)
SALON_AD_EVENT(NativeBannerAdsJni, nativeOnNativeAdsLoaded, NativeBannerAdsJNI, onNativeLoaded)
SALON_AD_EVENT(NativeBannerAdsJni, nativeOnNativeAdsClicked, NativeBannerAdsJNI, onNativeClicked)
SALON_AD_EVENT(NativeBannerAdsJni, nativeOnNativeAdsCollapsed, NativeBannerAdsJNI, onNativeCollapsed)
SALON_AD_EVENT(NativeBannerAdsJni, nativeOnNativeAdsExpanded, NativeBannerAdsJNI, onNativeExpanded)
SALON_AD_TEXT(NativeBannerAdsJni, nativeOnNativeAdsFailed, NativeBannerAdsJNI, onNativeLoadFailed)

SALON_AD_INIT(InterstitialAdsJni, InterstitialAdsJNI)
SALON_AD_EVENT(InterstitialAdsJni, nativeOnInterstitialLoaded, InterstitialAdsJNI, onInterstitialLoaded)
SALON_AD_EVENT(InterstitialAdsJni, nativeOnInterstitialClicked, InterstitialAdsJNI, onInterstitialClicked)
SALON_AD_EVENT(InterstitialAdsJni, nativeOnInterstitialCollapsed, InterstitialAdsJNI, onInterstitialCollapsed)
SALON_AD_EVENT(InterstitialAdsJni, nativeOnInterstitialExpanded, InterstitialAdsJNI, onInterstitialExpanded)
SALON_AD_TEXT(InterstitialAdsJni, nativeOnInterstitialFailed, InterstitialAdsJNI, onInterstitialFailed)

SALON_AD_INIT(CrosspromoAdsJni, CrosspromoAdsJNI)
SALON_AD_EVENT(CrosspromoAdsJni, nativeOnCrosspromoLoaded, CrosspromoAdsJNI, onCrosspromoLoaded)
SALON_AD_EVENT(CrosspromoAdsJni, nativeOnCrosspromoClicked, CrosspromoAdsJNI, onCrosspromoClicked)
SALON_AD_EVENT(CrosspromoAdsJni, nativeOnCrosspromoCollapsed, CrosspromoAdsJNI, onCrosspromoCollapsed)
SALON_AD_EVENT(CrosspromoAdsJni, nativeOnCrosspromoExpanded, CrosspromoAdsJNI, onCrosspromoExpanded)
SALON_AD_TEXT(CrosspromoAdsJni, nativeOnCrosspromoFailed, CrosspromoAdsJNI, onCrosspromoFailed)

SALON_AD_INIT(RewardedAdsJni, RewardedAdsJNI)
SALON_AD_EVENT(RewardedAdsJni, nativeOnRewardedLoaded, RewardedAdsJNI, onRewardedLoaded)
SALON_AD_EVENT(RewardedAdsJni, nativeOnRewardedClicked, RewardedAdsJNI, onRewardedClicked)
SALON_AD_EVENT(RewardedAdsJni, nativeOnRewardedCollapsed, RewardedAdsJNI, onRewardedCollapsed)
SALON_AD_EVENT(RewardedAdsJni, nativeOnRewardedExpanded, RewardedAdsJNI, onRewardedExpanded)
SALON_AD_TEXT(RewardedAdsJni, nativeOnRewardedFailed, RewardedAdsJNI, onRewardedFailed)

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(
    JNIEnv* env, jobject, jstring item, jint amount, jboolean ok) {
    // Written out by hand because its three arguments fit none of the macros. As with the failure
    // texts, the string is copied while the JNI reference is still valid.
    std::string text = bridge::stringFrom(env, item);
    // Any non-zero boolean counts as true, not only JNI_TRUE.
    bool granted = ok != 0;
    // Everything is captured by value, since this function may have returned before the lambda
    // runs.
    bridge::runOnMainThread([text, amount, granted] { RewardedAdsJNI::getInstance()->onRewarded(text, amount, granted); });
}
