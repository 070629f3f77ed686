// What the game shell asks of the Java side, on the real wire: the ads the
// launch preloads and the banner layout, the interstitial on the return to
// the foreground (and none during a switch), and the banner hidden and
// shown again around loading screens and the yes/no dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell_b/SwitchFixture.h"
#include "AppDelegate.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/studio_extends/HVLayer.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "game/bridge_jvm/JavaSide.h"
#include "host/jvm/JavaVM.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// The ad calls in the Java side's record since the last drain.
Lines adCalls() {
    // The drain empties the whole record and lines without "AdsJni." are dropped for good, so each
    // call covers only what came since the last one. Tests also call this with the result ignored,
    // to start a fresh window before the step they measure.
    Lines out;
    for (const auto& line : javaside::drain())
        if (line.find("AdsJni.") != std::string::npos) out.push_back(line);
    return out;
}

class ShellWire : public shell_b::SwitchTest {
protected:
    // The base fixture comes up first and the Java side must have started before a test runs; a
    // failed start ends the set-up here.
    void SetUp() override {
        shell_b::SwitchTest::SetUp();
        ASSERT_TRUE(javaside::start());
        putSplashAssets();
        putPopupLayout();
    }
    // Every test also ends with a check that no Java exception is pending and that the JNI checker
    // counted no problems, made before the base fixture is taken down.
    void TearDown() override {
        JNIEnv* e = javaside::env();
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->ExceptionCheck());
        EXPECT_EQ(host::jniCheckProblems(), 0);
        shell_b::SwitchTest::TearDown();
    }
    void launch() {
        ASSERT_TRUE(h->launch(app));
        h->step();
    }
    AppDelegate app;
};

TEST_F(ShellWire, LaunchPreloadsEveryAdThenLaysTheBannerOut) {
    // Drops whatever the set-up recorded, so the list below starts with the launch itself.
    javaside::drain();
    launch();
    // Compares order as well as content: the layout call must come after all the preloads. The
    // parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(adCalls(), (Lines{"BannerAdsJni.preload()", "BannerAdsJni.setAutoShow(false)", "RectAdsJni.preload()",
                                "RectAdsJni.setAutoShow(false)", "InterstitialAdsJni.preload()",
                                "CrosspromoAdsJni.preload()", "RewardedAdsJni.preload()",
                                "BannerAdsJni.setLayout(161)"}));
}

TEST_F(ShellWire, ReturningToTheForegroundAsksForAnInterstitial) {
    launch();
    h->advance(0.5);
    adCalls();
    h->enterBackground();
    // Going to the background asks for nothing; the request belongs to the return.
    EXPECT_EQ(adCalls(), Lines{});
    h->enterForeground();
    EXPECT_EQ(adCalls(), Lines{"InterstitialAdsJni.show()"});
    h->step();  // the loading screen hides the banner while it shows
    EXPECT_EQ(adCalls(), Lines{"BannerAdsJni.setVisible(false)"});
    ASSERT_TRUE(runningIsLoading());
    // The network opens the ad and closes it 10 s later.
    javaside::callStatic("com/common/android/ads/jni/InterstitialAdsJni", "driveOpened");
    // The loading screen has to outlast the open ad, however long that is; only the close lets it
    // go.
    h->advance(10);
    EXPECT_TRUE(runningIsLoading());
    javaside::callStatic("com/common/android/ads/jni/InterstitialAdsJni", "driveClosed");
    h->advance(0.2);
    EXPECT_FALSE(runningIsLoading());
    EXPECT_EQ(adCalls(), Lines{"BannerAdsJni.setVisible(false)"});  // resumed: the banner was never wanted
}

TEST_F(ShellWire, NoAdIsAskedForDuringASwitch) {
    launch();
    h->runScene(Scene::create());
    SingleTon<SceneEnterController>::getInstance()->enterSpaScene();
    h->advance(1.2);
    // Clears what the switch itself has asked for by now, so that the empty list below speaks only
    // of the trip to the background and back.
    adCalls();
    h->enterBackground();
    h->enterForeground();
    EXPECT_EQ(adCalls(), Lines{});
}

TEST_F(ShellWire, LoadingScreensPauseAShownBanner) {
    launch();
    h->runScene(Scene::create());
    // Asking for the banner first is what makes the last call of this test setVisible(true);
    // without it, a finished loading screen resumes with setVisible(false), as in the foreground
    // test.
    AdsManager::getInstance()->showAds(kAdsTypeBanner);
    adCalls();
    switchTo([] { return Scene::create(); }, kShowAdsInterstitial);
    h->step();
    EXPECT_EQ(adCalls(), (Lines{"InterstitialAdsJni.show()", "BannerAdsJni.setVisible(false)"}));
    // A failed ad must release the loading screen just as a closed one does.
    javaside::callStatic("com/common/android/ads/jni/InterstitialAdsJni", "driveFailed", std::string("no fill"));
    h->advance(3.0);
    EXPECT_EQ(adCalls(), Lines{"BannerAdsJni.setVisible(true)"});
}

struct BannerCase {
    const char* what;
    bool showBanner;
    bool byBackKey;
    Lines calls;
};
// Lets gtest name a failing case by its text; it is found by argument lookup, so it must stay in
// the namespace of BannerCase.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.what; }

class DialogBanner : public ShellWire, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(DialogBanner, HiddenWhileOpenRestoredAsAsked) {
    const BannerCase& c = GetParam();
    Scene* scene = Scene::create();
    HVLayer* screen = HVLayer::create();
    scene->addChild(screen);
    h->runScene(scene);
    adCalls();
    // The banner flag does not affect opening, which hides the banner in every case; it decides
    // whether closing brings it back.
    PopDialog::showInNode(screen, "Are you sure you want to exit this game?", c.showBanner, [] {});
    h->advance(0.5);
    if (c.byBackKey)
        h->keyBack();
    else
        h->tap(440, 400);  // no
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    // Covers opening and closing together: with showBanner true, false then true is recorded; with
    // it false, the single hide.
    EXPECT_EQ(adCalls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Banner, DialogBanner,
    ::testing::Values(BannerCase{"restored, closed by no", true, false,
                                 {"BannerAdsJni.setVisible(false)", "BannerAdsJni.setVisible(true)"}},
                      BannerCase{"restored, closed by back", true, true,
                                 {"BannerAdsJni.setVisible(false)", "BannerAdsJni.setVisible(true)"}},
                      BannerCase{"kept hidden", false, false, {"BannerAdsJni.setVisible(false)"}}));

}  // namespace
