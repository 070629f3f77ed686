// The road from one scene to another through the loading scene: its timing
// on the virtual wall clock, the switch ads, the controller's refusals and
// the slide out of the loading scene.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "SwitchFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/LayerScene.h"
#include "scene/HomeScene.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"

using namespace engine;
using shell_b::AdReport;

namespace {

using Switch = shell_b::SwitchTest;

struct Timeline {
    const char* what;
    int64_t startMicros;  // where in its second of the wall clock the switch starts
    SHOW_ADS_TYPE ad;
    std::vector<std::pair<double, AdReport>> reports;  // seconds after the start
    double builtAt;  // when the target scene is built, seconds after the start
};
void PrintTo(const Timeline& c, std::ostream* os) { *os << c.what; }

class SwitchTimeline : public shell_b::SwitchTest, public ::testing::WithParamInterface<Timeline> {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.wallStartMicros = GetParam().startMicros;
        return o;
    }
};

TEST_P(SwitchTimeline, TargetIsBuiltAtTheFirstPollWhereAllConditionsHold) {
    const Timeline& c = GetParam();
    Scene* from = Scene::create();
    h->runScene(from);

    std::optional<double> builtAt;
    bool builtOnLoadingScene = false, builtWhilePolling = false;
    Scene* target = nullptr;
    const double t0 = h->now();
    switchTo(
        [&]() -> Scene* {
            builtAt = h->now() - t0;
            builtOnLoadingScene = runningIsLoading();
            builtWhilePolling = SceneController::getInstance()->isPolling();
            target = Scene::create();
            return target;
        },
        c.ad);
    EXPECT_EQ(SceneController::getInstance()->isAdClosed(), c.ad != kShowAdsInterstitial && c.ad != kShowAdsCrosspromo);

    size_t next = 0;
    while (!builtAt && h->now() - t0 < 40) {
        while (next < c.reports.size() && h->now() - t0 >= c.reports[next].first - 1e-9) {
            shell_b::report(c.reports[next].second);
            ++next;
        }
        h->step();
    }
    ASSERT_TRUE(builtAt.has_value());
    // Polls come every 0.1 s from the start; allow a frame either side.
    EXPECT_NEAR(*builtAt, c.builtAt, 1.5 / 60);
    EXPECT_TRUE(builtOnLoadingScene);
    EXPECT_TRUE(builtWhilePolling);
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
    EXPECT_FALSE(SceneController::getInstance()->hasNextScene());

    // The slide out of the loading scene, then the target runs alone.
    h->step();
    EXPECT_TRUE(dynamic_cast<MyTransitionFadeOut*>(running()));
    h->advance(1.0);
    h->step();
    EXPECT_EQ(running(), target);
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    EXPECT_EQ(AdsManager::getInstance()->bannerPauseCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Road, SwitchTimeline,
    ::testing::Values(
        // The minimum counts whole seconds: reached 1.05 s after a start at
        // x.95 s, loading completes 1 s after the loading scene entered.
        Timeline{"no ad, started at x.95 s", 950000, kShowAdsNone, {}, 1.1},
        Timeline{"no ad, started at x.05 s", 50000, kShowAdsNone, {}, 2.0},
        Timeline{"no ad, started at x.00 s", 0, kShowAdsNone, {}, 2.0},
        Timeline{"interstitial fails to load", 500000, kShowAdsInterstitial, {{0.3, AdReport::Failed}}, 1.5},
        Timeline{"interstitial fails late", 500000, kShowAdsInterstitial, {{3.25, AdReport::Failed}}, 3.3},
        Timeline{"interstitial loads but never opens", 500000, kShowAdsInterstitial, {{0.2, AdReport::Loaded}}, 4.5},
        Timeline{"interstitial never reports", 500000, kShowAdsInterstitial, {}, 4.5},
        Timeline{"cross-promotion never reports, started at x.95", 950000, kShowAdsCrosspromo, {}, 4.1},
        Timeline{"interstitial open for 30 s",
                 500000,
                 kShowAdsInterstitial,
                 {{0.5, AdReport::Expanded}, {30.55, AdReport::Collapsed}},
                 30.6},
        Timeline{"cross-promotion opens and closes at once",
                 0,
                 kShowAdsCrosspromo,
                 {{0.4, AdReport::CrossExpanded}, {0.45, AdReport::CrossCollapsed}},
                 2.0},
        // Both full-screen kinds report to the loading layer: a failed
        // cross-promotion ad ends an interstitial wait too.
        Timeline{"a cross-promotion failure ends an interstitial wait too",
                 500000,
                 kShowAdsInterstitial,
                 {{0.3, AdReport::CrossFailed}},
                 1.5}),
    [](const ::testing::TestParamInfo<Timeline>& info) { return "case" + std::to_string(info.index); });

TEST_F(Switch, AdFlagsFollowTheOpenAd) {
    h->runScene(Scene::create());
    switchTo([] { return Scene::create(); }, kShowAdsInterstitial);
    SceneController* c = SceneController::getInstance();
    EXPECT_FALSE(c->isAdClosed());
    EXPECT_FALSE(c->isAdsShowing());
    h->advance(0.5);
    shell_b::report(AdReport::Expanded);
    h->step();
    EXPECT_FALSE(c->isAdClosed());
    EXPECT_TRUE(c->isAdsShowing());
    EXPECT_EQ(AdsManager::getInstance()->fullScreenCount, 1);
    h->advance(10);  // past the maximum: the open ad holds the loading scene
    EXPECT_TRUE(runningIsLoading());
    EXPECT_FALSE(c->isLoadingDone() && c->isAdClosed());
    shell_b::report(AdReport::Collapsed);
    h->step();
    EXPECT_TRUE(c->isAdClosed());
    EXPECT_EQ(AdsManager::getInstance()->fullScreenCount, 0);
    h->advance(0.2);
    EXPECT_FALSE(c->isPolling());
    EXPECT_TRUE(h->log().contains("onAdsExpanded : "));
    EXPECT_TRUE(h->log().contains("onAdsCollapsed : "));
}

TEST_F(Switch, TheInterstitialRequestWaitsForTheAdAndTheMaximum) {
    h->runScene(Scene::create());
    switchTo([] { return Scene::create(); }, kShowAdsInterstitial);
    // The layer listens for the ad it asked for while its scene shows.
    h->step();
    LoadingLayerBase* layer = LoadingLayerBase::s_pAdInstance;
    EXPECT_EQ(AdsManager::getInstance()->delegate, layer);
    EXPECT_EQ(layer->getShowAdsType(), kShowAdsInterstitial);
    EXPECT_TRUE(h->log().contains("showAd : "));
}

TEST_F(Switch, PushIsRefusedDuringATransitionAndOnALoadingScene) {
    h->runScene(Scene::create());
    switchTo([] { return Scene::create(); }, kShowAdsNone);
    h->step();
    ASSERT_TRUE(runningIsTransition());
    const size_t polls = timers();
    Scene* pushed = Scene::create();
    SceneController::getInstance()->pushScene(pushed);
    EXPECT_EQ(h->director()->getNextScene(), nullptr);
    EXPECT_EQ(timers(), polls);
    h->advance(1.05);
    ASSERT_TRUE(runningIsLoading());
    SceneController::getInstance()->pushScene(pushed);
    EXPECT_EQ(h->director()->getNextScene(), nullptr);

    // Nor does a refused push start a poll when none runs.
    h->advance(2.5);
    ASSERT_FALSE(SceneController::getInstance()->isPolling());
    h->runScene(LoadingScene::create());
    h->step();
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
    SceneController::getInstance()->pushScene(Scene::create());
    EXPECT_EQ(h->director()->getNextScene(), nullptr);
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
    h->runScene(TransitionFadeDown::create(5.0f, Scene::create()));
    SceneController::getInstance()->pushScene(Scene::create());
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
}

TEST_F(Switch, ASecondReplaceRestartsTheClockAndKeepsOnePoll) {
    h->runScene(Scene::create());
    int firstBuilt = 0;
    std::optional<double> secondBuiltAt;
    const double t0 = h->now();
    switchTo(
        [&] {
            ++firstBuilt;
            return Scene::create();
        },
        kShowAdsNone);
    h->advance(1.5);  // first switch: elapsed 1, not done
    ASSERT_TRUE(runningIsLoading());
    switchTo(
        [&] {
            secondBuiltAt = h->now() - t0;
            return Scene::create();
        },
        kShowAdsNone, false);
    EXPECT_TRUE(SceneController::getInstance()->isPolling());
    EXPECT_FALSE(SceneController::getInstance()->isLoadingDone());
    EXPECT_FALSE(SceneController::getInstance()->isMinTimeReached());
    // One poll: ten looks a second, not twenty.
    h->log().clear();
    h->advance(1.0);
    EXPECT_EQ(h->log().count("checkGotoNext : "), 10);
    while (!secondBuiltAt && h->now() - t0 < 10) h->step();
    EXPECT_EQ(firstBuilt, 0);
    ASSERT_TRUE(secondBuiltAt.has_value());
    // Restarted at 1.5 s (wall second 1): the minimum comes at 3.0 s.
    EXPECT_NEAR(*secondBuiltAt, 3.0, 1.5 / 60);
}

TEST_F(Switch, FadeOutHalfwayAndNoTouchReachesEitherScene) {
    Scene* from = Scene::create();
    h->runScene(from);
    Scene* target = Scene::create();
    target->retain();  // built ahead, handed over by the factory later
    shell_b::Probe inTarget, inLoading;
    inTarget.attach(target);
    switchTo([&] { return target; }, kShowAdsNone);
    h->step();
    LoadingScene* loading = dynamic_cast<LoadingScene*>(static_cast<TransitionScene*>(running())->getInScene());
    ASSERT_NE(loading, nullptr);
    inLoading.attach(loading);
    for (int frames = 0; !dynamic_cast<MyTransitionFadeOut*>(running()); ++frames) {
        ASSERT_LT(frames, 60 * 10) << "the loading scene was never left";
        h->step();
    }
    auto* fade = static_cast<MyTransitionFadeOut*>(running());
    EXPECT_EQ(fade->getOutScene(), loading);
    EXPECT_EQ(fade->getInScene(), target);
    EXPECT_FALSE(fade->isInSceneOnTop());

    const double winH = h->director()->getWinSize().height;
    h->advance(0.5 - 1.0 / 60);  // the slide began with the frame that started it
    EXPECT_NEAR(loading->getPosition().x, 0, 1e-6);
    EXPECT_NEAR(loading->getPosition().y, winH / 2, winH / 60 + 1e-6);
    EXPECT_NEAR(target->getPosition().x, 0, 1e-9);
    EXPECT_NEAR(target->getPosition().y, 0, 1e-9);

    h->tap(320, 480);
    h->tap(320, 900);
    h->keyBack();
    EXPECT_EQ(inTarget.touches + inLoading.touches, 0);
    EXPECT_EQ(inTarget.keys + inLoading.keys, 0);
    EXPECT_TRUE(dynamic_cast<MyTransitionFadeOut*>(running()));

    h->advance(0.6);
    ASSERT_EQ(running(), target);
    EXPECT_NEAR(target->getPosition().y, 0, 1e-9);
    h->tap(320, 480);
    h->keyBack();
    EXPECT_EQ(inTarget.touches, 1);
    EXPECT_EQ(inTarget.keys, 1);
    EXPECT_EQ(inLoading.touches, 0);
    target->release();
}

TEST_F(Switch, MoveOutRightSlidesToTheRightEdge) {
    h->runScene(Scene::create());
    Scene* out = running();
    Scene* in = Scene::create();
    h->director()->replaceScene(TransitionMoveOutR::create(1.0f, in));
    h->step();
    h->advance(0.5 - 1.0 / 60);
    const double winW = h->director()->getWinSize().width;
    EXPECT_NEAR(out->getPosition().x, winW / 2, winW / 60 + 1e-6);
    EXPECT_NEAR(out->getPosition().y, 0, 1e-9);
    h->advance(0.6);
    EXPECT_EQ(running(), in);
}

TEST_F(Switch, ALoneSceneThatIsNotTheLoadingSceneIsNeverPopped) {
    Scene* only = Scene::create();
    h->runScene(only);
    SceneController::getInstance()->replaceScene(Scene::create());  // no loading scene at all
    SceneController::getInstance()->setAdClose(true);
    h->advance(6);
    EXPECT_TRUE(h->log().contains("当前场景不是LoadingScene类,直接调用popScene弹出"));
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
    EXPECT_FALSE(h->director()->isEnded());
    EXPECT_EQ(h->exitCount(), 0);
    EXPECT_EQ(h->director()->getSceneStackSize(), 1);
}

// A screen whose layer refuses to be made (its init fails).
class RefusingScreen : public Layer {
public:
    ENGINE_CREATE_FUNC(RefusingScreen)
    bool init() override { return false; }
};

// A target that cannot be built: no scene at all, or a screen built the way
// the game's screens are (layerScene) whose layer fails, which gives no
// scene rather than an empty one.
TEST_F(Switch, ATargetThatCannotBeBuiltLeavesTheLoadingSceneForHome) {
    const long live = Ref::liveCount();
    EXPECT_EQ(layerScene<RefusingScreen>(), nullptr);
    h->step();  // the scene made for it goes with the pool
    EXPECT_EQ(Ref::liveCount(), live);

    const std::pair<const char*, std::function<Scene*()>> targets[] = {
        {"no scene", []() -> Scene* { return nullptr; }},
        {"a screen that fails",
         []() -> Scene* {
             Scene* s = layerScene<RefusingScreen>();
             return s ? MyTransitionFadeOut::create(1.0f, s) : nullptr;
         }},
    };
    for (const auto& [what, target] : targets) {
        SCOPED_TRACE(what);
        h->log().clear();
        Scene* from = Scene::create();
        h->runScene(from);
        switchTo(target, kShowAdsNone);
        const auto homeRuns = [] {
            Scene* s = running();
            return s && s->getChildrenCount() && dynamic_cast<HomeScene*>(s->getChildren().at(0));
        };
        const double t0 = h->now();
        while (!homeRuns() && h->now() - t0 < 10) h->step();
        ASSERT_TRUE(homeRuns()) << "still on " << (runningIsLoading() ? "the loading scene" : "another scene");
        EXPECT_LT(h->now() - t0, 3.0);
        EXPECT_TRUE(h->log().contains("no next scene and nothing beneath the loading scene; going home"));
        EXPECT_EQ(h->director()->getSceneStackSize(), 1);
        EXPECT_FALSE(SceneController::getInstance()->isPolling());
        EXPECT_FALSE(SceneController::getInstance()->hasNextScene());
    }
}

TEST_F(Switch, TwoSwitchesInARowHandTheAdLayerOn) {
    h->runScene(Scene::create());
    switchTo([] { return Scene::create(); }, kShowAdsNone);
    LoadingLayerBase* first = LoadingLayerBase::s_pAdInstance;
    first->retain();
    h->step();
    EXPECT_EQ(AdsManager::getInstance()->bannerPauseCount, 1);  // paused while the loading screen shows
    h->advance(3.2);
    EXPECT_EQ(AdsManager::getInstance()->bannerPauseCount, 0);
    EXPECT_EQ(first->getParent(), nullptr);  // parentless, kept by the process-wide slot
    EXPECT_EQ(first->getReferenceCount(), 2u);

    switchTo([] { return Scene::create(); }, kShowAdsNone);
    LoadingLayerBase* second = LoadingLayerBase::s_pAdInstance;
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only ours is left
    first->release();
    h->advance(3.2);
    EXPECT_EQ(LoadingLayerBase::s_pAdInstance, second);
}

TEST_F(Switch, AnAdLayerOnTheStageRequestsNothing) {
    h->runScene(Scene::create());
    LoadingLayer* layer = switchTo([] { return Scene::create(); }, kShowAdsNone);
    h->step();
    ASSERT_TRUE(layer->isRunning());
    const long stack = h->director()->getSceneStackSize();
    layer->showAd(kShowAdsInterstitial, false);
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    EXPECT_EQ(h->director()->getNextScene(), nullptr);
    EXPECT_EQ(h->director()->getSceneStackSize(), stack);
    EXPECT_TRUE(SceneController::getInstance()->isAdClosed());
}

TEST_F(Switch, AParentlessAdLayerRefusedItsPushRequestsNoAd) {
    LoadingLayer* layer = LoadingLayer::create();
    ASSERT_EQ(LoadingLayerBase::s_pAdInstance, layer);
    h->runScene(LoadingScene::create());
    layer->showAd(kShowAdsInterstitial, false);
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
    EXPECT_TRUE(SceneController::getInstance()->isAdClosed());
    h->step();
    EXPECT_EQ(LoadingLayerBase::s_pAdInstance, layer);
}

TEST_F(Switch, ADestroyedLayerLeavesNoListenerBehind) {
    LoadingLayer* first = LoadingLayer::create();
    first->retain();
    AdsManager::getInstance()->delegate = first;  // listening, never on the stage
    LoadingLayer::create();                        // takes the process-wide slot
    first->release();
    h->step();  // the pool lets go: gone
    EXPECT_EQ(AdsManager::getInstance()->delegate, nullptr);
    shell_b::report(AdReport::Failed);
    h->step();  // nothing to call
}

struct FrameCase {
    float width, height;
    Vec2 centre;  // the design box's centre in the window
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class LoadingPicture : public shell_b::SwitchTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = engine::Size(GetParam().width, GetParam().height);
        return o;
    }
};

TEST_P(LoadingPicture, LoadingLayerShowsItsPictureOnTheDesignBox) {
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    putPicture("content/bg/loading/loading.jpg", 64, 96);
    h->runScene(Scene::create());
    LoadingLayer* layer = LoadingLayer::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1);  // no star: its armature file is missing
    EXPECT_TRUE(h->log().contains("vorn_star2"));
    auto* picture = dynamic_cast<Sprite*>(layer->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), engine::Size(64, 96));
    EXPECT_NEAR(picture->getPositionX(), GetParam().centre.x, 0.01);
    EXPECT_NEAR(picture->getPositionY(), GetParam().centre.y, 0.01);
}

// The screen table's shapes: the box as it is, widened, heightened.
INSTANTIATE_TEST_SUITE_P(Frames, LoadingPicture,
                         ::testing::Values(FrameCase{640, 960, Vec2(320, 480)}, FrameCase{1536, 2048, Vec2(360, 480)},
                                           FrameCase{1080, 1920, Vec2(320, 568.89f)}));

}  // namespace

namespace {

TEST_F(Switch, AClockSetBackDoesNotHoldTheLoadingScene) {
    h->runScene(Scene::create());
    bool built = false;
    switchTo(
        [&] {
            built = true;
            return Scene::create();
        },
        kShowAdsNone);
    h->advance(0.5);
    // The phone's clock is set back an hour; the count starts again.
    struct timeval tv = {0, 0};
    engine::gettimeofday(&tv, nullptr);
    Clock::getInstance()->reset(tv.tv_sec - 3600, 0);
    int frames = 0;
    while (!built && frames < 60 * 5) {
        h->step();
        ++frames;
    }
    EXPECT_TRUE(built);
    EXPECT_LE(frames, 60 * 2 + 6);
}

TEST_F(Switch, QueuedPicturesDecideWhenLoadingIsComplete) {
    putPicture("a.png", 8, 8);
    putPicture("b.png", 8, 8);
    h->runScene(Scene::create());
    TextureCache* cache = h->director()->getTextureCache();
    LoadingScene* loading = LoadingScene::create();
    SceneController::getInstance()->replaceScene(loading);
    // The pictures arrive while the loading scene is shown, after it has
    // dropped what nothing used on entering: a decode finished before that
    // would be dropped with the rest.
    cache->holdAsyncLoads(true);
    loading->loadRes("a.png");
    loading->loadRes("b.png");
    h->advance(1.2);  // the one-second report no longer comes by itself
    ASSERT_TRUE(runningIsLoading());
    EXPECT_FALSE(SceneController::getInstance()->isLoadingDone());
    cache->waitForAsyncLoads();
    h->step();
    EXPECT_TRUE(SceneController::getInstance()->isLoadingDone());
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
}

TEST_F(Switch, TheLoadingSceneDropsTexturesNothingUses) {
    putPicture("shown.png", 8, 8);
    putPicture("left-over.png", 8, 8);
    Scene* from = Scene::create();
    from->addChild(Sprite::create("shown.png"));
    h->runScene(from);
    TextureCache* cache = h->director()->getTextureCache();
    ASSERT_NE(cache->addImage("left-over.png"), nullptr);  // cached, held by nobody
    switchTo([] { return Scene::create(); }, kShowAdsNone);
    h->advance(0.5);
    EXPECT_NE(cache->getTextureForKey("left-over.png"), nullptr);  // not before the fade has finished
    h->advance(0.6);
    ASSERT_TRUE(runningIsLoading());
    EXPECT_EQ(cache->getTextureForKey("left-over.png"), nullptr);
}

}  // namespace
