// Every bridge's start-up handshake against a Java object that lacks what it
// needs: no class, an object that cannot be cached, or each of its methods
// missing in turn. The environment is a stand-in that answers only the calls
// a handshake makes, so each failure can be had on purpose; each writes
// exactly its line under "from jni", and the lookups run in the Java
// bridge's method order with their signatures.
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "platform/system/SystemFunctionJNI.h"

extern "C" {
// Each use expands to a whole prototype with its semicolon, so the list below carries none. The
// extern "C" block keeps the names unmangled; without it the linker would look for C++ symbols
// instead of the exported JNI names.
#define SALON_NATIVE_INIT(NAME) JNIEXPORT void JNICALL NAME(JNIEnv*, jobject);
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_BannerAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_RectAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_system_SystemFunction_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_promoflash_PromoFlash_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_moregame_MoreGamesJni_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_permission_PermissionJNI_nativeInit)
SALON_NATIVE_INIT(Java_com_common_android_jni_QZSystemFunction_nativeInit)
#undef SALON_NATIVE_INIT
}

using Lines = std::vector<std::string>;
using Method = std::pair<std::string, std::string>;  // name, JNI signature

namespace {

// A Java side that holds one object of one class, and can be told to have
// no class for it, to refuse the object a global reference, or to lack the
// method at one place of the lookup order.
struct StandIn {
    bool noClass = false;
    bool refuseObject = false;
    // Compared with the zero-based number of the current lookup, which is 0 or more, so -1 matches
    // none and every method is found.
    int missing = -1;  // the lookup that finds nothing
    // Every lookup is noted, the failing one included, so its size is also the number of lookups
    // made so far.
    std::vector<Method> lookedUp;

    char classToken = 0, objectToken = 0;
    jclass cls() { return reinterpret_cast<jclass>(&classToken); }
    jobject object() { return reinterpret_cast<jobject>(&objectToken); }

    // Zeroed first, so each JNI function not filled in below is a null pointer. A handshake that
    // starts to call another one crashes here until the constructor supplies it.
    JNINativeInterface_ table{};
    JNIEnv env{};

    static StandIn* self;

    StandIn() {
        self = this;
        table.GetObjectClass = [](JNIEnv*, jobject) -> jclass { return self->noClass ? nullptr : self->cls(); };
        // Refuses the object handle alone. A class handle still gets its reference, so the
        // handshake passes the class step and fails where the test wants it to. On success the
        // same handle comes back, as nothing here counts references.
        table.NewGlobalRef = [](JNIEnv*, jobject o) -> jobject {
            return o == self->object() && self->refuseObject ? nullptr : o;
        };
        table.DeleteLocalRef = [](JNIEnv*, jobject) {};
        table.DeleteGlobalRef = [](JNIEnv*, jobject) {};
        table.GetMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
            // Noted before the check below, so the lookup that fails is in the list too.
            self->lookedUp.emplace_back(name, sig);
            // With missing at 2, the third call makes the size 3, and 3 - 1 equals 2, so that call
            // returns null while the two before it succeeded.
            if (static_cast<int>(self->lookedUp.size()) - 1 == self->missing) return nullptr;
            // The method ID is the lookup's number counted from 1, so the first method gets 1 and
            // no found method can be mistaken for null.
            return reinterpret_cast<jmethodID>(self->lookedUp.size());
        };
        // Reports no pending exception even after a failed lookup, where a real VM would have one.
        // The handshake therefore has to notice the failure from the null method ID itself.
        table.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
        // No VM here: the ad and analytics bridges record none.
        table.GetJavaVM = [](JNIEnv*, JavaVM** vm) -> jint {
            *vm = nullptr;
            return JNI_ERR;
        };
        env.functions = &table;
    }
    ~StandIn() { self = nullptr; }
};
StandIn* StandIn::self = nullptr;

// One row of the test: a handshake and what it should write and look up. The two lists run in
// parallel, methodLines[k] being the line expected when methods[k] is missing, so a method added
// to one needs its line at the same place in the other.
struct Bridge {
    const char* what;
    void (*nativeInit)(JNIEnv*, jobject);
    const char* noClass;
    const char* noObject;
    std::vector<Method> methods;  // in lookup order
    Lines methodLines;            // the line of each missing method
    // The default lets a row leave it out, and only the permission row fills it. These lines pass
    // through failureLines like the others, so they too must have error priority.
    Lines announced = {};         // written before every handshake
};

// Takes the first list by value, so the row's announced lines stay unchanged from one handshake to
// the next. The order counts, as the result is compared element by element.
Lines then(Lines first, const Lines& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

const char* const S = "Ljava/lang/String;";
// sig(s + s, "V") gives "(Ljava/lang/String;Ljava/lang/String;)V": arguments stand side by side
// without a separator, and each class name brings its own semicolon.
std::string sig(const std::string& args, const std::string& result) { return "(" + args + ")" + result; }

// The three banner kinds look up the same methods in the same order and differ only in where they
// stop: 7 ends at setDebugMode, 8 adds setLayout, 10 adds the width and height getters. A new
// method in the middle would shift all three.
std::vector<Method> bannerMethods(size_t count) {
    std::vector<Method> all = {{"preload", "()V"},     {"setAutoShow", "(Z)V"},  {"show", "()V"},
                               {"isAutoShow", "()Z"},  {"setVisible", "(Z)V"},   {"remove", "()V"},
                               {"setDebugMode", "(Z)V"}, {"setLayout", "(I)V"},  {"getAdViewWidth", "()I"},
                               {"getAdViewHeight", "()I"}};
    // Meant for cutting short: a count above 10 would append pairs of empty strings as if they
    // were methods.
    all.resize(count);
    return all;
}
// Derives one line per method, in the same order, so the two lists of an ad row always match in
// length. The two size getters are logged with a small v: a missing getAdViewWidth is expected as
// "JNI get Java method getAdviewWidth Failed!".
Lines adLines(const std::vector<Method>& methods) {
    Lines out;
    for (const Method& m : methods) {
        std::string name = m.first == "getAdViewWidth" ? "getAdviewWidth"
                           : m.first == "getAdViewHeight" ? "getAdviewHeight"
                                                           : m.first;
        out.push_back("JNI get Java method " + name + " Failed!");
    }
    return out;
}
// Shared by the interstitial, cross-promotion and rewarded rows. Here show returns a boolean,
// "()Z", where the banners' show is "()V", so the lists cannot be merged.
const std::vector<Method> kFullScreen = {{"preload", "()V"},    {"setAutoShow", "(Z)V"},  {"show", "()Z"},
                                         {"isAutoShow", "()Z"}, {"isPreloaded", "()Z"}, {"setDebugMode", "(Z)V"}};

// The expected texts are compared whole, so each must be spelled as the bridge logs it, even where
// that differs from the method's name. A place in the list, not a name, identifies a method: the
// older system bridge looks up "rating" at places 5 and 13 with the same line, and only the number
// of lookups made, 6 or 14, tells the two failures apart.
std::vector<Bridge> bridges() {
    // A std::string copy, because two plain character pointers cannot be joined with +.
    const std::string s = S;
    return {
        {"banner", Java_com_common_android_ads_jni_BannerAdsJni_nativeInit, "initial JNI BannerAds class Failed!",
         "Cache JNI jobject Java Failed!", bannerMethods(10), adLines(bannerMethods(10))},
        {"rect", Java_com_common_android_ads_jni_RectAdsJni_nativeInit, "initial JNI RectAds class Failed!",
         "Cache JNI jobject Java Failed!", bannerMethods(7), adLines(bannerMethods(7))},
        {"native banner", Java_com_common_android_ads_jni_NativeBannerAdsJni_nativeInit,
         "initial JNI NativeBannerAds class Failed!", "Cache JNI jobject Java Failed!", bannerMethods(8),
         adLines(bannerMethods(8))},
        {"interstitial", Java_com_common_android_ads_jni_InterstitialAdsJni_nativeInit,
         "initial JNI InterstitialAds class Failed!", "Cache JNI jobject Java Failed!", kFullScreen,
         adLines(kFullScreen)},
        {"cross-promotion", Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeInit,
         "initial JNI CrosspromoAds class Failed!", "Cache JNI jobject Java Failed!", kFullScreen,
         adLines(kFullScreen)},
        {"rewarded", Java_com_common_android_ads_jni_RewardedAdsJni_nativeInit, "initial JNI RewardedAds class Failed!",
         "Cache JNI jobject Java Failed!", kFullScreen, adLines(kFullScreen)},
        {"analytics",
         Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit,
         "initial JNI Analytics class Failed!",
         "Cache JNI Analytics jobject Java Failed!",
         {{"sendEvent", sig(s + s, "V")},
          {"sendEvent", sig(s + "Ljava/util/HashMap;", "V")},
          {"sendEvent", sig(s + s + s + "J", "V")},
          {"sendScreenEvent", sig(s, "V")},
          {"setDebugMode", "(Z)V"},
          {"endSession", "()V"},
          {"getDebugMode", "()Z"}},
         {"JNI get Java method sendEvent(String, String) Failed!", "JNI get Java method sendEvent(String, HashMap) Failed!",
          "JNI get Java method sendEvent(String, String, String, long) Failed!",
          "JNI get Java method sendScreenEvent Failed!", "JNI get Java method setDubugMode Failed!",
          "JNI get Java method endSession Failed!", "JNI get Java method getDebugMode Failed!"}},
        {"system",
         Java_com_common_android_system_SystemFunction_nativeInit,
         "get SystemFunction class Failed!",
         "Cache Java Obj Failed!",
         {{"popAlertDialog", sig(s, "V")},
          {"makeToast", sig(s, "V")},
          {"refreshDCIM", sig(s, "V")},
          {"listAssetFiles", sig(s, "I")},
          {"getSdCardPath", sig("", s)},
          {"checkNetworkAvailable", "()Z"},
          {"isTablet", "()Z"},
          {"densityScale", "()F"},
          {"rateUs", "()V"},
          {"sendMailByIntent", sig(s + s, "V")},
          {"sendEmailAndFilePic", sig(s + s + s, "V")},
          {"endSession", "()V"},
          {"isRate", "()Z"}},
         {"get Method popAlertDialog id Failed!", "get Method makeToast id Failed!", "get MethodRefreshDCIM id Failed!",
          "get MethodListAsset id Failed!", "get MethodGetSdCardPath id Failed!",
          "get MethodCheckNetworkAvailable id Failed!", "get MethodIsTableAvailable id Failed!",
          "get MethodDensityScale id Failed!", "get MethodRateUs id Failed!", "get MethodSendEmail id Failed!",
          "get MethodSendEmailAndFilePic id Failed!", "get MethodEndSession id Failed!",
          "get MethodHasRated id Failed!"}},
        {"promotion",
         Java_com_common_android_promoflash_PromoFlash_nativeInit,
         "get PromoFlash class Failed!",
         "Cache Java Obj Failed!",
         {{"doPromoFlash_always", "()V"}},
         {"get MethodDoPromoFlsh id Failed!"}},
        {"more games",
         Java_com_common_android_moregame_MoreGamesJni_nativeInit,
         "get MoreGamesJni class Failed!",
         "Cache Java Obj Failed!",
         {{"init", "()V"},
          {"refreshIcons", "()V"},
          {"show", "(ILjava/util/HashMap;)V"},
          {"getIconsPath", "()Ljava/util/ArrayList;"},
          {"getButtonImagePath", sig("", s)},
          {"getDefaultAppIconPath", sig("", s)},
          {"getFirstAppIconPath", sig("", s)},
          {"getSmallButtonImagePath", sig("", s)}},
         {"get Method init Failed!", "get Method refreshIcons Failed!", "get Method show Failed!",
          "get Method getIconsPath Failed!", "get Method getButtonImagePath Failed!",
          "get Method getDefaultAppIconPath Failed!", "get Method getFirstAppIconPath Failed!",
          "get Method getSmallButtonImagePath Failed!"}},
        {"permission",
         Java_com_common_android_permission_PermissionJNI_nativeInit,
         "get PermissionJNI class Failed!",
         "Cache qzSFJava Failed!",
         {{"requestRuntimePermissions", "(IJ)V"}},
         {"get MethodRequestPermissons id Failed!"},
         {"bool RuntimePermissionJNI::init(JNIEnv *, jobject)"}},
        {"older system",
         Java_com_common_android_jni_QZSystemFunction_nativeInit,
         "get QZSystemFunction class Failed!",
         "Cache Java Obj Failed!",
         {{"sendMailByIntent", sig(s + s, "V")},
          {"popAlertDialog", sig(s, "V")},
          {"makeToast", sig(s, "V")},
          {"showMoreGame", "()V"},
          {"go2MarketDetail", sig(s, "V")},
          {"rating", "()V"},
          {"contactUs", "()V"},
          {"sendEmailAndAssetPic", sig(s + s + s, "V")},
          {"sendEmailAndFilePic", sig(s + s + s, "V")},
          {"getSdCardPath", sig("", s)},
          {"checkNetworkAvailable", "()Z"},
          {"isTabletAvailable", "()Z"},
          {"densityScale", "()F"},
          {"rating", "()V"},
          {"promoFlash", "()V"},
          {"endSession", "()V"},
          {"refreshDCIM", sig(s, "V")},
          {"listAssetFiles", sig(s, "I")},
          {"onFlurryEvent", sig(s, "V")}},
         {"get Method sendMailByIntent id Failed!", "get Method popAlertDialog id Failed!",
          "get Method makeToast id Failed!", "get Method showMoreGame id Failed!",
          "get Method go2MarketDetail id Failed!", "get Method rating id Failed!", "get Method contactUs id Failed!",
          "get Method sendEmailAndAssetPic id Failed!", "get Method sendEmailAndFilePic id Failed!",
          "get Method getSdCardPath id Failed!", "get Method checkNetworkAvailable id Failed!",
          "get Method isTabletAvailable id Failed!", "get Method densityScale id Failed!",
          "get Method rating id Failed!", "get Method promoFlash id Failed!", "get Method endSession id Failed!",
          "get Method refreshDCIM id Failed!", "get Method listAssetFiles id Failed!",
          "get Method onFlurryEvent id Failed!"}},
    };
}

// The failure lines a handshake wrote: priority 6 under "from jni", less
// the natives announcing themselves by name and the VM this stand-in
// does not have.
Lines failureLines(const engine::LogCapture& log) {
    Lines out;
    for (auto& l : log.lines()) {
        // The rfind call with position 0 tests for a prefix. Skipped lines never reach the
        // priority check, so they may have any priority.
        if (l.tag != "from jni" || l.text.rfind("Java_", 0) == 0 || l.text == "get JavaVM Failed!") continue;
        // A wrong priority is reported and the line still collected, so the caller's comparison of
        // texts runs as well.
        EXPECT_EQ(l.priority, engine::LogPriority::Error) << l.text;
        out.push_back(l.text);
    }
    return out;
}

// Each bridge goes through one handshake without a class, one with the object refused, one per
// missing method and a complete one: 13 for the ten-method banner, 4 for the promotion. All run in
// one process, so a handshake must also work after earlier failed ones.
TEST(BridgeStart, EachMissingPieceWritesItsOwnLine) {
    for (const Bridge& b : bridges()) {
        SCOPED_TRACE(b.what);
        // Stops the whole test on a mismatch, since the loop below indexes methodLines by the
        // positions of methods.
        ASSERT_EQ(b.methods.size(), b.methodLines.size());
        {
            StandIn java;
            java.noClass = true;
            engine::LogCapture log;
            b.nativeInit(&java.env, java.object());
            EXPECT_EQ(failureLines(log), then(b.announced, {b.noClass}));
            // Without a class there is nothing to look methods up in, so the handshake must stop
            // before the first lookup.
            EXPECT_TRUE(java.lookedUp.empty());
        }
        {
            StandIn java;
            java.refuseObject = true;
            engine::LogCapture log;
            b.nativeInit(&java.env, java.object());
            // Only the log is checked here; whether a bridge caches its object before or after its
            // lookups is left open.
            EXPECT_EQ(failureLines(log), then(b.announced, {b.noObject}));
        }
        for (size_t k = 0; k < b.methods.size(); ++k) {
            SCOPED_TRACE(b.methods[k].first + " missing");
            StandIn java;
            java.missing = static_cast<int>(k);
            engine::LogCapture log;
            b.nativeInit(&java.env, java.object());
            // Equality demands this one line and no more, so a handshake that logged the gap and
            // carried on into further failures would not pass.
            EXPECT_EQ(failureLines(log), then(b.announced, {b.methodLines[k]}));
            // Looked up in order up to the gap, and no further.
            EXPECT_EQ(java.lookedUp, std::vector<Method>(b.methods.begin(), b.methods.begin() + k + 1));
        }
        // A complete object: every method found, no line.
        StandIn java;
        engine::LogCapture log;
        b.nativeInit(&java.env, java.object());
        // Compared with announced rather than with an empty list, because the permission bridge
        // writes its entry line on success too.
        EXPECT_EQ(failureLines(log), b.announced);
        // Full equality also catches a bridge that looks up a method beyond those in its row.
        EXPECT_EQ(java.lookedUp, b.methods);
    }
    // The bridges the Java side may end leave nothing of the stand-in behind.
    SystemFunctionJNI::destroy();
    PromoFlshJNI::destroy();
    SystemFunctionManager::destroy();
}

}  // namespace
