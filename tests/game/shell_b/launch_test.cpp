// The start-up hook, the launch order on each device's frame, and going to
// the background and back before and during a scene switch.
#include <gtest/gtest.h>

#include "SwitchFixture.h"
#include "AppDelegate.h"
#include "communal/AdapterScreen.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/platform/GLView.h"
#include "main/main.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsController.h"
#include "scene/BathScene.h"
#include "scene/DefaultScene.h"

// The shared fixture declares only the full-screen ad natives, so the banner's is declared here.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(JNIEnv*, jobject);

using namespace engine;
using shell_b::AdReport;

namespace {

// Compared element by element with the recorded preloads, so the order here counts as much as the
// names.
const std::vector<std::string> kToolSounds = {
    "sound/tool/hairdry_use_loop.mp3",  "sound/tool/showerhead_use.mp3", "sound/tool/bathflower_use.mp3",
    "sound/tool/cleansingmilk_use.mp3", "sound/tool/eyebrowclip_use.mp3", "sound/tool/eyeliner_use.mp3",
    "sound/tool/mask_use.mp3",          "sound/tool/ointment_use.mp3",   "sound/tool/powder_use.mp3",
    "sound/tool/towel_use.mp3"};

// The tests run left to right: a null or empty scene gives false before at(0) is reached. Only the
// first child is looked at.
bool isSplash(Scene* s) { return s && s->getChildrenCount() && dynamic_cast<DefaultScene*>(s->getChildren().at(0)); }

TEST(StartUpHook, LogsItsNameAndCreatesTheDelegate) {
    LogCapture log;
    // Holds only while no other application object is alive in the process, so each test that
    // makes a delegate must also let it go.
    ASSERT_EQ(Application::getInstance(), nullptr);
    engine_android_app_init(nullptr, nullptr);
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    ASSERT_NE(app, nullptr);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].priority, LogPriority::Debug);
    EXPECT_EQ(lines[0].text, "engine_android_app_init");
    delete app;  // the process would keep it; the test gives it back
}

struct Device {
    double w, h;
    // What the launch must derive from the frame: the design size that fits around a 640 x 960
    // box, and the box's offset that centres it. For 720 x 1280 the width stays 640, the height
    // becomes 640 * 1280 / 720 = 1137.78, and the box starts at (1137.78 - 960) / 2 = 88.89.
    double designW, designH, boxX, boxY;
};
void PrintTo(const Device& c, std::ostream* os) { *os << c.w << " x " << c.h; }

class Launch : public shell_b::SwitchTest, public ::testing::WithParamInterface<Device> {
protected:
    // Gives the harness this row's frame and a design size of 0 x 0, so that the size checked
    // later must come from the launch itself.
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = Size(GetParam().w, GetParam().h);
        o.designSize = Size(0, 0);
        return o;
    }
};

TEST_P(Launch, StepsInTheirOrder) {
    const Device d = GetParam();
    putSplashAssets();
    // These four values are set to the opposite of what is expected after the launch, so that a
    // step left out by the delegate can't pass by luck.
    AdsController::getInstance()->bannerShown = false;
    BannerAds::getInstance()->delegate = nullptr;
    h->director()->setAnimationInterval(1.0 / 30);
    h->director()->setDisplayStats(true);

    AppDelegate app;
    ASSERT_TRUE(h->launch(app));
    // The ten tool sounds, in order, before anything else.
    std::vector<std::string> preloads;
    // Other audio calls are skipped; only the preloads are gathered, in the order they were made.
    for (const auto& call : audioEngine()->record())
        if (call.call == "preloadEffect") preloads.push_back(call.path);
    EXPECT_EQ(preloads, kToolSounds);
    // The design resolution and box.
    EXPECT_NEAR(h->view()->getDesignResolutionSize().width, d.designW, 0.01);
    EXPECT_NEAR(h->view()->getDesignResolutionSize().height, d.designH, 0.01);
    EXPECT_EQ(h->view()->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(AdapterScreen::getInstance()->m_offset.x, d.boxX, 0.01);
    EXPECT_NEAR(AdapterScreen::getInstance()->m_offset.y, d.boxY, 0.01);
    EXPECT_FALSE(h->director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(h->director()->getAnimationInterval(), 1.0 / 60);
    // "content/" at the end of the search paths.
    const auto& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 2u);
    // The content folder is added behind the asset root, which is still searched first.
    EXPECT_EQ(paths.back(), root + "content/");
    EXPECT_EQ(paths.front(), root);
    // The splash first, placed on this device's box.
    h->step();
    Scene* first = h->director()->getRunningScene();
    ASSERT_TRUE(isSplash(first));
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
    // The splash layer's third child stands at (310, 570) inside the box, and the box's offset is
    // added to that: on 1536 x 2048 it is at (350, 570), on 720 x 1280 at (310, 658.89).
    Node* eye = first->getChildren().at(0)->getChildren().at(2);
    EXPECT_NEAR(eye->getPosition().x, d.boxX + 310, 0.01);
    EXPECT_NEAR(eye->getPosition().y, d.boxY + 570, 0.01);
    // The process-wide ad layer: parentless, off the stage, kept alive by
    // its slot alone.
    LoadingLayerBase* adLayer = LoadingLayerBase::s_pAdInstance;
    ASSERT_NE(adLayer, nullptr);
    EXPECT_EQ(adLayer->getParent(), nullptr);
    EXPECT_FALSE(adLayer->isRunning());
    EXPECT_EQ(adLayer->getReferenceCount(), 1u);
    // Frames go by here, so a layer that nothing really held would be gone; the static pointer
    // must still give the same one.
    h->advance(1.0);
    EXPECT_EQ(LoadingLayerBase::s_pAdInstance, adLayer);
    // The banner controller listens to the banner's reports.
    EXPECT_EQ(BannerAds::getInstance()->delegate, AdsController::getInstance());
    bool heard = false;
    // The controller outlives this test and the callback refers to a local, so the callback is
    // taken off again before the function returns.
    AdsController::getInstance()->setDelegate([&](bool shown) { heard = shown; });
    Java_com_common_android_ads_jni_BannerAdsJni_nativeOnBannerLoaded(nullptr, nullptr);
    h->step();
    EXPECT_TRUE(AdsController::getInstance()->isBannerShown());
    EXPECT_TRUE(heard);
    AdsController::getInstance()->setDelegate(nullptr);
}

// A 2:3 frame needs no offset. Taller frames (9:16, 10:16) move the box up, and 720 x 1280 and
// 1080 x 1920 agree because only the ratio matters. The 3:4 frame is wider, so the height stays
// 960, the width becomes 960 * 1536 / 2048 = 720, and the offset is (720 - 640) / 2 = 40 sideways.
INSTANTIATE_TEST_SUITE_P(Devices, Launch,
                         ::testing::Values(Device{640, 960, 640, 960, 0, 0}, Device{720, 1280, 640, 1137.78, 0, 88.89},
                                           Device{800, 1280, 640, 1024, 0, 32},
                                           Device{1080, 1920, 640, 1137.78, 0, 88.89},
                                           Device{1536, 2048, 720, 960, 40, 0}));

// Starts each test from a launched program with the splash on the stage. A failed launch ends
// SetUp with a fatal failure, and GoogleTest then skips the test body.
class Lifecycle : public shell_b::SwitchTest {
protected:
    void SetUp() override {
        shell_b::SwitchTest::SetUp();
        putSplashAssets();
        ASSERT_TRUE(h->launch(app));
        h->step();
    }
    // The lock is a child node found by its tag. A null scene also gives null, which reads as
    // unlocked.
    static Node* lockOn(Scene* s) { return s ? s->getChildByTag(kUtilSetLockTag) : nullptr; }
    // A member and not a local of SetUp, because the application must live through the whole test;
    // it is destroyed only after TearDown.
    AppDelegate app;
};

TEST_F(Lifecycle, BackAndForthBeforeAnySwitchShowsTheAdOverTheSplash) {
    h->advance(0.5);
    Scene* splash = running();
    ASSERT_TRUE(isSplash(splash));
    shell_b::Probe probe;
    probe.attach(splash);

    h->enterBackground();
    EXPECT_FALSE(h->director()->isAnimating());
    EXPECT_NE(lockOn(splash), nullptr);
    h->tap(320, 480);  // queued: no frame runs in the background
    h->advance(5.0);   // longer than the splash's chain: nothing moves
    EXPECT_EQ(probe.touches, 0);
    EXPECT_EQ(running(), splash);

    // Taken before the return, to show that the existing process-wide layer is reused and no new
    // one is made.
    LoadingLayerBase* adLayer = LoadingLayerBase::s_pAdInstance;
    h->enterForeground();
    EXPECT_TRUE(h->director()->isAnimating());
    EXPECT_EQ(lockOn(splash), nullptr);  // still the running scene: the lock goes from it
    // A push takes effect with the next frame. Until then the loading scene is only the director's
    // next scene, and the splash is still running.
    auto* pushed = dynamic_cast<LoadingScene*>(h->director()->getNextScene());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(adLayer->getParent(), pushed);
    EXPECT_EQ(AdsManager::getInstance()->delegate, adLayer);
    EXPECT_EQ(adLayer->getShowAdsType(), kShowAdsInterstitial);
    // The ad counts as open and the controller polls: this is what keeps the loading scene up
    // until a report arrives or the wait ends.
    EXPECT_FALSE(SceneController::getInstance()->isAdClosed());
    EXPECT_TRUE(SceneController::getInstance()->isPolling());

    h->step();
    EXPECT_EQ(running(), pushed);
    EXPECT_EQ(h->director()->getSceneStackSize(), 2);
    shell_b::report(AdReport::Failed);
    // The loop may run for 3 s, longer than the 2.1 s allowed below, so a late return shows up as
    // a failed check, and one that never comes can't hang the test.
    const double t0 = h->now();
    while (running() != splash && h->now() - t0 < 3) h->step();
    EXPECT_EQ(running(), splash);  // popped back, the covered splash resumes
    EXPECT_LE(h->now() - t0, 2.1);
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
    // Taken out of the popped scene, the layer is parentless again as it was after the launch,
    // ready for the next return from the background.
    EXPECT_EQ(adLayer->getParent(), nullptr);
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    // ...and hands over to home as it would have.
    h->advance(4.0);
    // The splash's remaining steps run on after the pause. The check says only that the splash has
    // been left, not which scene follows.
    EXPECT_FALSE(isSplash(running()));
}

TEST_F(Lifecycle, TheAdOverTheSplashWaitsWhileOpen) {
    LoadingLayerBase* adLayer = LoadingLayerBase::s_pAdInstance;
    h->enterBackground();
    h->enterForeground();
    h->step();
    ASSERT_TRUE(runningIsLoading());
    shell_b::report(AdReport::Expanded);
    // Far longer than the 6 s in which the entry tests see an unanswered ad give up. Once an ad
    // has opened, only its closing brings the splash back.
    h->advance(20);
    EXPECT_TRUE(runningIsLoading());
    shell_b::report(AdReport::Collapsed);
    h->advance(0.2);
    EXPECT_TRUE(isSplash(running()));
    EXPECT_EQ(LoadingLayerBase::s_pAdInstance, adLayer);
}

struct Moment {
    const char* what;
    double at;  // seconds after the switch began
};
void PrintTo(const Moment& c, std::ostream* os) { *os << c.what; }

class LifecycleDuringSwitch : public Lifecycle, public ::testing::WithParamInterface<Moment> {};

TEST_P(LifecycleDuringSwitch, NothingIsPushedAndTheLockGoes) {
    // An empty scene takes the splash's place, so the splash's own hand-over can't mix with the
    // switch under test.
    h->runScene(Scene::create());
    SingleTon<SceneEnterController>::getInstance()->enterBathScene();
    h->advance(GetParam().at);
    ASSERT_TRUE(runningIsTransition() || runningIsLoading());
    // No frame runs in the background, so the scene that gets the lock is still the running one on
    // the return, and the lock can be looked for on the same scene both times.
    Scene* during = running();
    LoadingLayerBase* adLayer = LoadingLayerBase::s_pAdInstance;
    // The ad layer is already on the stage as this switch's loading layer, so the return must not
    // move it into a second loading scene.
    ASSERT_TRUE(adLayer->isRunning());

    h->enterBackground();
    EXPECT_NE(lockOn(during), nullptr);
    h->advance(3.0);
    h->enterForeground();
    EXPECT_EQ(lockOn(during), nullptr);
    EXPECT_EQ(h->director()->getNextScene(), nullptr);
    // Entering the bath asks for no ad, and the return must leave it so: no delegate, ad closed,
    // type none.
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    EXPECT_TRUE(SceneController::getInstance()->isAdClosed());
    EXPECT_EQ(adLayer->getShowAdsType(), kShowAdsNone);

    // The switch ends as it would have.
    const double t0 = h->now();
    // Waits until the bath layer is the first child of the running scene. The child count is
    // tested first because the scenes on the way may have none. After 4 s the loop gives up and
    // the assertion below reports it.
    while (h->now() - t0 < 4 && !(running()->getChildrenCount() && dynamic_cast<BathScene*>(running()->getChildren().at(0))))
        h->step();
    ASSERT_TRUE(running()->getChildrenCount() && dynamic_cast<BathScene*>(running()->getChildren().at(0)));
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
}

TEST_F(Lifecycle, ASwitchNotYetOnTheStageAsksForNoSecondAd) {
    Scene* from = Scene::create();
    h->runScene(from);
    SingleTon<SceneEnterController>::getInstance()->enterBathScene();
    // Before the next frame: the loading layer is in its loading scene, which
    // is not on the stage yet.
    LoadingLayerBase* adLayer = LoadingLayerBase::s_pAdInstance;
    // In this gap the layer has a parent but isn't running, so isRunning() alone would take it for
    // free. Having a parent is what shows that a switch already uses it.
    ASSERT_NE(adLayer->getParent(), nullptr);
    ASSERT_FALSE(adLayer->isRunning());
    Scene* coming = h->director()->getNextScene();
    ASSERT_NE(coming, nullptr);

    // No frame runs between the two calls, so the replacement is still pending when the program
    // returns.
    h->enterBackground();
    h->enterForeground();
    EXPECT_EQ(lockOn(from), nullptr);
    // The pending scene must be the very same object: a push here would take its place and lose
    // the switch.
    EXPECT_EQ(h->director()->getNextScene(), coming);  // nothing pushed over it
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    EXPECT_TRUE(SceneController::getInstance()->isAdClosed());
    EXPECT_EQ(adLayer->getShowAdsType(), kShowAdsNone);
    // No full-screen ad may remain counted as open after the round trip.
    EXPECT_EQ(AdsManager::getInstance()->fullScreenCount, 0);

    const double t0 = h->now();
    while (h->now() - t0 < 4 && !(running()->getChildrenCount() && dynamic_cast<BathScene*>(running()->getChildren().at(0))))
        h->step();
    ASSERT_TRUE(running()->getChildrenCount() && dynamic_cast<BathScene*>(running()->getChildren().at(0)));
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
}

// The times follow the lengths of the fade, the loading scene and the slide, and must move with
// them. The test itself only asserts that a transition or the loading scene is running, not which
// of the three stages it has hit.
INSTANTIATE_TEST_SUITE_P(Moments, LifecycleDuringSwitch,
                         ::testing::Values(Moment{"fading into the loading scene", 0.1},
                                           Moment{"on the loading scene", 1.2},
                                           Moment{"sliding out of the loading scene", 2.3}));

}  // namespace
