// The wire against the real Java side: every native-to-Java call reaches
// the right Java method with the right arguments, every native callback
// exists (the JVM resolves it by name in libsalon) and has its effect, and
// -Xcheck:jni finds nothing wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "JavaSide.h"
#include "communal/module/MyUtils.h"
#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Log.h"
#include "host/jvm/JavaVM.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsJNI.h"
#include "platform/ads/AdsManager.h"
#include "platform/analytics/AnalyticX.h"
#include "platform/analytics/AnalyticsJNI.h"
#include "platform/jni/JHashMap.h"
#include "platform/moregames/MoreGames.h"
#include "platform/permission/RuntimePermission.h"
#include "platform/system/SystemFunctionJNI.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using Lines = std::vector<std::string>;

extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv*, jobject,
                                                                                                 jstring, jint,
                                                                                                 jboolean);

namespace {

// Each test begins with the bridges restarted and both Java records and the log empty, and ends by
// checking that no exception is pending and that the JNI checker has counted no problem. Tests can
// therefore compare whole records and not search for a line in them.
class Wire : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(javaside::start());
        // Restarting the bridges can itself leave calls and log lines, so the records are drained
        // and the log cleared after start().
        javaside::drain();
        javaside::drainShown();
        log.clear();
    }
    void TearDown() override {
        JNIEnv* e = javaside::env();
        // Must be fatal, as the next line calls through the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(host::jniCheckProblems(), 0) << "-Xcheck:jni complained";
    }
    // Lines under "from jni".
    Lines jniLines() const {
        // Picks the texts logged under the bridges' tag, in the order they were written.
        Lines out;
        for (auto& l : log.lines())
            if (l.tag == "from jni") out.push_back(l.text);
        return out;
    }
    engine::LogCapture log;
};

// One row of a table test: a name for failure messages, the native calls to make, and the exact
// lines the Java side should then have recorded, in order.
struct CallCase {
    const char* what;
    std::function<void()> call;
    Lines record;
};

TEST_F(Wire, EveryBridgeStartsWithoutAFailureLine) {
    // SetUp restarted every bridge: a fresh handshake writes no failure line.
    javaside::start();
    // The log was cleared in SetUp, so these lines come from the start just above. Both spellings
    // are searched because find() is case-sensitive.
    for (auto& l : jniLines()) {
        EXPECT_EQ(l.find("Failed"), std::string::npos) << l;
        EXPECT_EQ(l.find("failed"), std::string::npos) << l;
    }
    // A bridge can call Java only through the object it received in its handshake, so a quiet log
    // is not enough: each one must also hold its object.
    EXPECT_TRUE(BannerAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(RectAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(NativeBannerAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(InterstitialAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(CrosspromoAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(RewardedAdsJNI::getInstance()->hasObject());
    EXPECT_TRUE(AnalyticsJNI::getInstance()->hasObject());
    EXPECT_TRUE(SystemFunctionJNI::getInstance()->hasObject());
    EXPECT_TRUE(PromoFlshJNI::getInstance()->hasObject());
    EXPECT_TRUE(MoreGamesJNI::getInstance()->hasObject());
    EXPECT_TRUE(RuntimePermissionJNI::getInstance()->hasObject());
    EXPECT_TRUE(SystemFunctionManager::getInstance()->hasObject());
}

TEST_F(Wire, EveryCallReachesItsJavaMethodWithItsArguments) {
    auto* ads = AdsManager::getInstance();
    auto* sys = QPXInternalLibManager::getInstance();
    auto* more = QPXMoreGameManager::getInstance();
    // Written with b before a, while the expected Java text is {a=1, b=2}. The std::map has
    // already put the keys in order by the time they are passed on.
    const std::map<std::string, std::string> params{{"b", "2"}, {"a", "1"}};
    // The rows run from top to bottom against singletons that keep their state, so their order
    // matters: a later row may read what an earlier one set. One native call may fan out to
    // several bridges, as preloadAllAds does with seven Java calls, and the order of those calls
    // is part of what is expected.
    std::vector<CallCase> cases = {
        {"preloadAllAds", [&] { ads->preloadAllAds(); },
         {"BannerAdsJni.preload()", "BannerAdsJni.setAutoShow(false)", "RectAdsJni.preload()",
          "RectAdsJni.setAutoShow(false)", "InterstitialAdsJni.preload()", "CrosspromoAdsJni.preload()",
          "RewardedAdsJni.preload()"}},
        {"setLayoutBanner", [&] { ads->setLayoutBanner(161); }, {"BannerAdsJni.setLayout(161)"}},
        {"showAds banner", [&] { ads->showAds(kAdsTypeBanner); }, {"BannerAdsJni.show()"}},
        {"showAds rect", [&] { ads->showAds(kAdsTypeRect); }, {"RectAdsJni.show()"}},
        {"showAds interstitial", [&] { EXPECT_TRUE(ads->showAds(kAdsTypeInterstitial)); }, {"InterstitialAdsJni.show()"}},
        {"showAds crosspromo", [&] { EXPECT_TRUE(ads->showAds(kAdsTypeCrosspromo)); }, {"CrosspromoAdsJni.show()"}},
        {"showAds rewarded", [&] { EXPECT_TRUE(ads->showAds(kAdsTypeRewarded)); }, {"RewardedAdsJni.show()"}},
        {"removeAds", [&] { ads->removeAds(kAdsTypeBanner); ads->removeAds(kAdsTypeRect); },
         {"BannerAdsJni.remove()", "RectAdsJni.remove()"}},
        {"setVisiable", [&] { ads->setVisiable(kAdsTypeBanner, true); ads->setVisiable(kAdsTypeRect, false); },
         {"BannerAdsJni.setVisible(true)", "RectAdsJni.setVisible(false)"}},
        {"setDebugMode", [&] { ads->setDebugMode(true); },
         {"BannerAdsJni.setDebugMode(true)", "InterstitialAdsJni.setDebugMode(true)",
          "CrosspromoAdsJni.setDebugMode(true)", "RewardedAdsJni.setDebugMode(true)", "RectAdsJni.setDebugMode(true)"}},
        {"banner size", [&] { EXPECT_EQ(ads->getBannerWidth(), 320.0f); EXPECT_EQ(ads->getBannerHeight(), 50.0f); },
         {"BannerAdsJni.getAdViewWidth()", "BannerAdsJni.getAdViewHeight()"}},
        {"auto show and preloaded",
         [&] {
             // False agrees with the setAutoShow(false) that preloadAllAds sent to the banner in
             // the first row. The interstitial is switched on here before it is read, so the pair
             // shows both answers coming back from Java.
             EXPECT_FALSE(BannerAds::getInstance()->isAutoShow());
             InterstitialAds::getInstance()->setAutoShow(true);
             EXPECT_TRUE(InterstitialAds::getInstance()->isAutoShow());
             EXPECT_FALSE(CrosspromoAds::getInstance()->isPreloaded());
         },
         {"BannerAdsJni.isAutoShow()", "InterstitialAdsJni.setAutoShow(true)", "InterstitialAdsJni.isAutoShow()",
          "CrosspromoAdsJni.isPreloaded()"}},
        {"native banner",
         [&] {
             // The native banner has its own singleton and is driven directly, not through
             // AdsManager as in the rows above.
             auto* n = QPXNativeAds::getInstance();
             n->preload();
             n->setLayout(3);
             n->setVisible(true);
             n->remove();
         },
         {"NativeBannerAdsJni.preload()", "NativeBannerAdsJni.setLayout(3)", "NativeBannerAdsJni.setVisible(true)",
          "NativeBannerAdsJni.remove()"}},
        {"screen event", [&] { Analytics::getInstance()->sendScreenEvent("lumiere2.0_character"); },
         {"AnalyticsCenterJni.sendScreenEvent(lumiere2.0_character)"}},
        {"custom events",
         [&] {
             auto* a = Analytics::getInstance();
             a->sendEvent("e", "v");
             a->sendEvent("m", params);
             // 5000000000 is larger than a 32-bit integer can hold (2147483647), so the record
             // shows that the number crosses as a Java long without being cut.
             a->sendEvent("four", "x", "y", 5000000000L);
             a->setDebugMode(true);
             EXPECT_TRUE(a->getDebugMode());
             a->endSession();
         },
         {"AnalyticsCenterJni.sendEvent(e, v)", "AnalyticsCenterJni.sendEvent(m, {a=1, b=2})",
          "AnalyticsCenterJni.sendEvent(four, x, y, 5000000000)", "AnalyticsCenterJni.setDebugMode(true)",
          "AnalyticsCenterJni.getDebugMode()", "AnalyticsCenterJni.endSession()"}},
        {"flurry plain calls",
         [&] {
             // Most of these share one Java method, Bridge(name, text, flag). A call with no text
             // sends "placeholder" and one with no flag sends false: flurryLogPageView() becomes
             // (flurryLogPageView, placeholder, false). The Java name can differ from the native
             // one, as flurryStartSession arrives as flurryOnStartSession.
             AnalyticX::flurryLogEvent("Start");
             AnalyticX::flurryLogEventTimed("T", true);
             AnalyticX::flurryLogPageView();
             AnalyticX::flurrySetAppVersion("2.0");
             AnalyticX::flurryStartSession("key");
             AnalyticX::flurryEndSession();
             AnalyticX::flurrySetUserID("u");
             AnalyticX::flurrySetGender("male");
             AnalyticX::flurrySetGender("m");
             AnalyticX::flurrySetDebugLogEnabled(true);
             AnalyticX::flurrySetSecureTransportEnabled(false);
             AnalyticX::flurrySetReportLocation(true);
             // The numeric settings do not fit the text-and-flag form and have Java methods of
             // their own, as does the version query below, whose answer comes back as a string.
             AnalyticX::flurrySetSessionContinueSeconds(30);
             AnalyticX::flurrySetAge(7);
             EXPECT_STREQ(AnalyticX::flurryGetFlurryAgentVersion(), "140");
         },
         {"AnalyticXBridge.Bridge(flurryLogEvent, Start, false)", "AnalyticXBridge.Bridge(flurryLogEventTimed, T, true)",
          "AnalyticXBridge.Bridge(flurryLogPageView, placeholder, false)",
          "AnalyticXBridge.Bridge(flurrySetAppVersion, 2.0, false)",
          "AnalyticXBridge.Bridge(flurryOnStartSession, key, false)",
          "AnalyticXBridge.Bridge(flurryOnEndSession, placeholder, false)",
          "AnalyticXBridge.Bridge(flurrySetUserID, u, false)", "AnalyticXBridge.Bridge(flurrySetGender, female, false)",
          "AnalyticXBridge.Bridge(flurrySetGender, male, false)",
          "AnalyticXBridge.Bridge(flurrySetLogEnabled, placeholder, true)",
          "AnalyticXBridge.Bridge(flurrySetSecureEnabled, placeholder, false)",
          "AnalyticXBridge.Bridge(flurryReportLocation, placeholder, true)",
          "AnalyticXBridge.flurrySetSessionContinueSecond(30)", "AnalyticXBridge.flurrySetAge(7)",
          "AnalyticXBridge.flurryGetAgentVersion()"}},
        {"flurry parameter forms",
         [&] {
             // One value of each kind, to fix how each is written into the flat key and value
             // list. Text stays as it is and the integer 12 becomes "12", while a map, a vector
             // and a float are replaced by the words Dictionary, Array and Unknown Object. The
             // record lists the keys alphabetically, although they are added here in another
             // order.
             engine::ValueMap dict;
             dict["s"] = engine::Value("text");
             dict["i"] = engine::Value(12);
             dict["d"] = engine::Value(engine::ValueMap{{"x", engine::Value(1)}});
             dict["a"] = engine::Value(engine::ValueVector{engine::Value(1)});
             dict["f"] = engine::Value(1.5f);
             AnalyticX::flurryLogEventWithParameters("P", &dict);
             // A null dictionary must reach Java as null and not as an empty list.
             AnalyticX::flurryLogEventWithParametersTimed("Q", nullptr, false);
             // Ending a timed event has its own Java method and does not go through Bridge, though
             // its parameters are flattened in the same way.
             AnalyticX::flurryEndTimedEventWithParameters("R", &dict);
         },
         {"AnalyticXBridge.Bridge(flurryLogEventWithParameters,P, [a, Array, d, Dictionary, f, Unknown Object, i, 12, s, "
          "text], false)",
          "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Q, null, false)",
          "AnalyticXBridge.flurryEndTimedEvent(R, [a, Array, d, Dictionary, f, Unknown Object, i, 12, s, text])"}},
        {"alert, toast, mail, rating, session, promotion",
         [&] {
             // These calls leave through one manager but do not all land in one Java class:
             // doPromoFlash goes to PromoFlash, the others to SystemFunction. The names may change
             // on the way too, as sendEmail is recorded as sendMailByIntent.
             sys->popAlertDialog("Save Successfully!");
             sys->makeToast("hi");
             sys->sendEmail("subject", "body");
             sys->sendEmailAndFilePic("I took a #Selfie with superstar!", "body", "/tmp/x.png");
             sys->rateUs();
             sys->endSession();
             sys->refreshDCIM("/tmp/p.jpg");
             sys->doPromoFlash();
         },
         {"SystemFunction.popAlertDialog(Save Successfully!)", "SystemFunction.makeToast(hi)",
          "SystemFunction.sendMailByIntent(subject, body)",
          "SystemFunction.sendEmailAndFilePic(I took a #Selfie with superstar!, body, /tmp/x.png)",
          "SystemFunction.rateUs()", "SystemFunction.endSession()", "SystemFunction.refreshDCIM(/tmp/p.jpg)",
          "PromoFlash.doPromoFlash_always()"}},
        {"checks and density",
         [&] {
             // The answers come from the Java side's settings and not from fixed values. The
             // tablet and density checks hold while salon.tablet and salon.density stand at what
             // is expected here; another test in this class changes both.
             EXPECT_TRUE(sys->checkNetworkAvailable());
             EXPECT_FALSE(sys->isTablet());
             EXPECT_FALSE(sys->hasRated());
             EXPECT_FLOAT_EQ(sys->densityScale(), 1.0f);
         },
         {"SystemFunction.checkNetworkAvailable()", "SystemFunction.isTablet()", "SystemFunction.isRate()",
          "SystemFunction.densityScale()"}},
        {"more games page and refresh",
         [&] {
             // Null parameters must arrive as an empty Java map, {}, and not as null. The two
             // refresh calls after this differ: the manager's is recorded as init() and the
             // bridge's own as refreshIcons(). The system manager's showMoreGames ends in the same
             // Java show method, with 1 and an empty map.
             more->show(2, nullptr);
             more->show(2, &params);
             more->refresh();
             MoreGamesJNI::getInstance()->refresh();
             sys->showMoreGames();
         },
         {"MoreGamesJni.show(2, {})", "MoreGamesJni.show(2, {a=1, b=2})", "MoreGamesJni.init()",
          "MoreGamesJni.refreshIcons()", "MoreGamesJni.show(1, {})"}},
        {"permission request", [&] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 8388608L); },
         {"PermissionJNI.requestRuntimePermissions(1, 8388608)"}},
        {"privacy page", [&] { MyUtils::shareMyUtil()->openURL("https://example.org/p"); },
         {"AppActivity.openURL(https://example.org/p)"}},
        {"older system bridge",
         [&] {
             // This bridge talks to QZSystemFunction, a separate Java class. It has a
             // checkNetworkAvailable too, so the class name in the record is what tells its call
             // from that of the newer bridge.
             auto* qz = SystemFunctionManager::getInstance();
             qz->go2MarketDetail("id");
             qz->onFlurryEvent("ev");
             EXPECT_TRUE(qz->checkNetworkAvailable());
         },
         {"QZSystemFunction.go2MarketDetail(id)", "QZSystemFunction.onFlurryEvent(ev)",
          "QZSystemFunction.checkNetworkAvailable()"}},
    };
    for (auto& c : cases) {
        // Names the row in each failure raised inside the loop, including those from the EXPECTs
        // within the lambdas.
        SCOPED_TRACE(c.what);
        c.call();
        // Draining after each row keeps the rows apart. The whole list is compared, so a missing,
        // extra or reordered call fails in the row that made it.
        EXPECT_EQ(javaside::drain(), c.record);
    }
}

// What a phone puts in front of the person, the desktop shows: alerts as
// dialogs and toasts as toasts; for the mail composer, the store's rating
// page, the more-games page and the browser, which the desktop has not got,
// a dialog saying what would open there. Calls that show nothing on a phone
// show nothing here.
TEST_F(Wire, WhatThePhoneWouldShowThePersonIsShown) {
    auto* sys = QPXInternalLibManager::getInstance();
    auto* more = QPXMoreGameManager::getInstance();
    // A real file, because the dialog's text depends on whether the picture exists. The name has a
    // space in it and must be shown whole, without its folder. The stream below is a temporary, so
    // the file is written and closed before any row runs.
    const std::string picture = testing::TempDir() + "Velvet Lantern.png";
    { std::ofstream(picture) << "picture"; }
    // The common start of two expected messages. It stops right after the quoted subject, and each
    // row adds its own ending about the picture.
    const std::string mail = "dialog: The mail app would open here with \"I took a #Selfie with superstar!\"";
    // Two different native calls lead to this page, and their row expects the same text twice,
    // once for each.
    const std::string morePage = "dialog: The publisher's more-games page would open here";
    std::vector<CallCase> cases = {
        {"alert", [&] { sys->popAlertDialog("Save Successfully!"); }, {"dialog: Save Successfully!"}},
        {"alert and toast, in order", [&] { sys->popAlertDialog("Save Failed!"); sys->makeToast("Hello, world"); },
         {"dialog: Save Failed!", "toast: Hello, world"}},
        {"an empty alert", [&] { sys->popAlertDialog(""); }, {}},
        {"mail with its picture",
         [&] { sys->sendEmailAndFilePic("I took a #Selfie with superstar!", "Hey , my friend,", picture.c_str()); },
         {mail + ", with the picture Velvet Lantern.png."}},
        {"mail whose picture is missing",
         [&] { sys->sendEmailAndFilePic("I took a #Selfie with superstar!", "body", "/nonexistent/x.png"); },
         {mail + ", but its picture is missing (/nonexistent/x.png)."}},
        {"mail without a picture", [&] { sys->sendEmail("Hello", "body"); },
         {"dialog: The mail app would open here with \"Hello\"."}},
        {"rating", [&] { sys->rateUs(); }, {"dialog: The store would open the game's page here, to rate it"}},
        {"more games, either kind", [&] { more->show(2, nullptr); sys->showMoreGames(); }, {morePage, morePage}},
        {"privacy page", [&] { MyUtils::shareMyUtil()->openURL("https://example.org/p"); },
         {"dialog: The browser would open https://example.org/p here"}},
        {"nothing a phone shows",
         [&] {
             // All five calls do reach Java, but none is something a person would see, so the
             // expected list is empty.
             sys->refreshDCIM("/tmp/p.jpg");
             sys->endSession();
             sys->checkNetworkAvailable();
             AdsManager::getInstance()->showAds(kAdsTypeInterstitial);
             RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 8388608L);
         },
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(javaside::drainShown(), c.record);
    }
    // The rows read only what was shown. The same calls also filled the call record, which is
    // emptied here.
    javaside::drain();
    std::filesystem::remove(picture);
}

TEST_F(Wire, SettingsOfTheDesktopReachTheGame) {
    auto* sys = QPXInternalLibManager::getInstance();
    // Clearing the property makes the Java getter return null, which the native side must turn
    // into an empty string without touching the null reference.
    javaside::clearProperty("salon.storage");
    EXPECT_EQ(sys->getSDCardPath(), "");  // a null Java string
    javaside::setProperty("salon.storage", "/data/sd");
    EXPECT_EQ(sys->getSDCardPath(), "/data/sd");
    // Neither value is the one expected in the table test above, so a bridge that returned a
    // constant would fail in one of the two places.
    javaside::setProperty("salon.tablet", "true");
    javaside::setProperty("salon.density", "2.5");
    EXPECT_TRUE(sys->isTablet());
    EXPECT_FLOAT_EQ(sys->densityScale(), 2.5f);

    auto dir = std::filesystem::path(::testing::TempDir()) / ("salon_assets_count_" + std::to_string(getpid()));
    // Files left by an earlier run would change the count, so the folder starts empty. The process
    // id keeps it apart from that of another test process.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content/makeup/eye/icon/sub");
    // Creates 1.png, 2.png and 3.png next to the subfolder "sub". The folder has four entries and
    // the count must be 3.
    for (int i = 1; i <= 3; ++i) std::ofstream(dir / ("content/makeup/eye/icon/" + std::to_string(i) + ".png")) << "x";
    javaside::setProperty("salon.assets", dir.string());
    EXPECT_EQ(sys->listAssetFiles("content/makeup/eye/icon"), 3);  // the subfolder is not a file
    // A folder that does not exist counts as 0 and leaves no exception behind, which TearDown
    // would report.
    EXPECT_EQ(sys->listAssetFiles("content/none"), 0);
    Lines rec = javaside::drain();
    // Fatal, because back() on an empty vector is undefined. Only the last line is compared, since
    // the getters called earlier in this test have filled the record as well.
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec.back(), "SystemFunction.listAssetFiles(content/none)");
    // The trace line comes before each count reaches Java.
    EXPECT_EQ(log.count("SystemFunctionJNI.cpp listAssetFiles"), 2);
}

TEST_F(Wire, MoreGamesPathsAreReadAndLogged) {
    auto* more = QPXMoreGameManager::getInstance();
    // Three paths joined by "|", which must come back as three strings in the same order.
    javaside::setProperty("salon.moregames.icons", "/i/1.png|/i/2.png|/i/3.png");
    javaside::setProperty("salon.moregames.first", "/i/first.png");
    // Cleared and not set to an empty string, so that the null-return path and its log line are
    // exercised.
    javaside::clearProperty("salon.moregames.button");
    EXPECT_EQ(more->getIconsPath(), (Lines{"/i/1.png", "/i/2.png", "/i/3.png"}));
    EXPECT_EQ(more->getFirstAppIconPath(), "/i/first.png");
    EXPECT_EQ(more->getButtonImagePath(), "");
    // One line for each path that was read: three icons and the first-app icon make four. The
    // missing button picture adds none and is reported by the message checked next.
    EXPECT_EQ(log.count("----+++---/i/"), 4);
    EXPECT_TRUE(log.contains("Method getButtonImagePath return NULL!"));
    EXPECT_EQ(javaside::drain(),
              (Lines{"MoreGamesJni.getIconsPath()", "MoreGamesJni.getFirstAppIconPath()", "MoreGamesJni.getButtonImagePath()"}));
}

TEST_F(Wire, ModuleEventsCarryThePreviousModule) {
    auto* f = FlurryEventManager::getInstance();
    // The manager is a singleton whose list of modules outlives a test, so without this the first
    // enter could report a previous module.
    f->clearModules();
    // With nothing entered before it, Home is logged with null parameters. Map then carries
    // PreviousModule = Home.
    f->logCurrentModuleEnterEvent("Home");
    f->logCurrentModuleEnterEvent("Map");
    f->logCurrentModuleExitEvent("Map");
    // Map has been left by now, yet Bath still reports it as the previous module: leaving one does
    // not take it off the list.
    f->logCurrentModuleEnterEvent("Bath");
    f->logCurrentModuleExitEvent("Bath");
    f->logCurrentModuleEnterEvent("Spa");
    // The caller's own parameters are kept, and PreviousModule is added because it is not among
    // them: the list's last entry is Spa.
    f->logCurrentModuleEnterEvent("Reward", {{"NextModule", "Map"}});
    // Here the caller names the previous module, and Mine must win over the Spa that the list
    // would give.
    f->logCurrentModuleEnterEvent("Hidd", {{"PreviousModule", "Mine"}});
    // On leaving, the caller's parameters are passed as they are, with no PreviousModule added.
    f->logCurrentModuleExitEvent("Hidd", {{"FindCount", "9"}, {"StopAt", "-1"}});
    f->logEventWithParam("ChooseModel", "ModelName", "Ava");
    // An empty parameter name sends the event with null parameters, so the value "3" is dropped.
    f->logEventWithParam("RewardGet", "", "3");
    EXPECT_EQ(javaside::drain(),
              (Lines{
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Home_Play, null, true)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Map_Play, [PreviousModule, Home], true)",
                  "AnalyticXBridge.flurryEndTimedEvent(Map_Play, null)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Bath_Play, [PreviousModule, Map], true)",
                  "AnalyticXBridge.flurryEndTimedEvent(Bath_Play, null)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Spa_Play, [PreviousModule, Bath], true)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Reward_Play, [NextModule, Map, "
                  "PreviousModule, Spa], true)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Hidd_Play, [PreviousModule, Mine], true)",
                  "AnalyticXBridge.flurryEndTimedEvent(Hidd_Play, [FindCount, 9, StopAt, -1])",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParameters,ChooseModel, [ModelName, Ava], false)",
                  "AnalyticXBridge.Bridge(flurryLogEventWithParameters,RewardGet, null, false)",
              }));
    // The parameter forms do not push; the plain ones do.
    EXPECT_EQ(f->getModules(), (Lines{"Home", "Map", "Bath", "Spa"}));
    // These trace lines are counted over the whole sequence since SetUp cleared the log. Adding or
    // removing a module event above can therefore change the three counts, as well as the record
    // and the list.
    EXPECT_EQ(log.count("isHave:1"), 3);
    EXPECT_EQ(log.count("isHave12:1"), 3);
    EXPECT_EQ(log.count("isHave2:1"), 3);
}

// Builds a real java.util.HashMap from the native one and compares its text as Java renders it, so
// both the conversion and the handling of a repeated key are covered.
TEST_F(Wire, AHashMapKeepsTheFirstValueOfEachKey) {
    JHashMap map;
    map.insert("b", "2");
    map.insert("a", "1");
    // The second value for "a" must be ignored. If it replaced the first, the text would read
    // a=one.
    map.insert("a", "one");
    JNIEnv* e = javaside::env();
    jclass hashMapClass = e->FindClass("java/util/HashMap");
    jobject object = map.toJObject(e, hashMapClass);
    ASSERT_NE(object, nullptr);
    jclass desktop = e->FindClass("com/common/android/desktop/Desktop");
    jmethodID text = e->GetStaticMethodID(desktop, "text", "(Ljava/lang/Object;)Ljava/lang/String;");
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(desktop, text, object));
    // Fatal, and ahead of any use of the string: after an exception the result is not valid, and
    // the calls that follow are not allowed while one is pending.
    ASSERT_FALSE(e->ExceptionCheck());
    const char* chars = e->GetStringUTFChars(s, nullptr);
    EXPECT_STREQ(chars, "{a=1, b=2}");
    // The characters belong to the string, so they are given back before its reference is deleted.
    e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    e->DeleteLocalRef(desktop);
    // The converted map is a local reference that the caller has to release, like the classes and
    // the string found here.
    e->DeleteLocalRef(object);
    e->DeleteLocalRef(hashMapClass);
}

}  // namespace
