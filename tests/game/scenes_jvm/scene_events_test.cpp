// What the hub and the care and make-up scenes tell analytics and the ad
// side, read from the desktop Java side's call record: the screen event
// when the entry transition ends, the module's timed event from the scene's
// building to its end, the bar's analytics key and banner wish, and the
// hub's banner removal. Each scene is entered and left the way the game
// does it, on the built asset folder (skipped when it has not been built).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsManager.h"
#include "scene/BathScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "support/JavaGameFixture.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

template <class T>
T* runningLayer() {
    return salon_test::GameTest::runningLayer<T>();
}

struct SceneEvents {
    const char* what;
    std::function<void()> enter;
    std::function<UIButtonLayer*()> bar;  // the running scene's bar, null until it runs
    const char* screen;                   // its screen event
    const char* module;                   // its timed event is module + "_Play"
    const char* barKey;
    bool barAsksForBanner;  // shows the banner even without the network's banner room
    bool removesBanner;     // the hub shows none
};
void PrintTo(const SceneEvents& c, std::ostream* os) { *os << c.what; }

// The calls of one Java class in a record, in order.
Lines callsOf(const Lines& record, const std::string& cls) {
    Lines out;
    for (const auto& line : record)
        if (line.rfind(cls + ".", 0) == 0) out.push_back(line);
    return out;
}

size_t countOf(const Lines& record, const std::string& line) {
    return static_cast<size_t>(std::count(record.begin(), record.end(), line));
}

class SceneEventsTest : public salon_test::JavaGameTest, public ::testing::WithParamInterface<SceneEvents> {
protected:
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    // Without the network the bars get no banner room, so only a scene that
    // asks for the banner itself shows one.
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/btn_1.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        setJavaProperty("salon.network", "false");
        AdsManager::getInstance();
        AdsController::getInstance()->setUpEnvoirment();
        h->runScene(engine::Scene::create());
        h->step();
        javaside::drain();
    }
    // Steps frames until `done` holds, at most `seconds`; false if it never did.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const double t0 = h->now();
        while (!done() && h->now() - t0 < seconds) h->step();
        return done();
    }
};

TEST_P(SceneEventsTest, EnteringAndLeavingReportWhatTheSceneIs) {
    const SceneEvents& c = GetParam();
    const std::string timed = std::string(c.module) + "_Play";
    const std::string screen = "AnalyticsCenterJni.sendScreenEvent(" + std::string(c.screen) + ")";
    c.enter();
    ASSERT_TRUE(stepUntil([&] { return c.bar() != nullptr; }, 10)) << "the scene never ran";
    h->advance(2.0);  // past its entry transition
    const Lines entered = javaside::drain();

    // The timed event starts when the scene is built, the screen event
    // follows once the entry transition is over.
    const Lines analytics = callsOf(entered, "AnalyticXBridge");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.front(), "AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed," + timed + ", null, true)");
    EXPECT_EQ(callsOf(entered, "AnalyticsCenterJni"), Lines{screen});
    const auto at = std::find(entered.begin(), entered.end(), screen);
    ASSERT_NE(at, entered.end());
    EXPECT_LT(std::find(entered.begin(), entered.end(), analytics.front()), at);

    // The bar: its analytics key and whether it asks for the banner.
    UIButtonLayer* bar = c.bar();
    EXPECT_EQ(bar->getFlurryKey(), c.barKey);
    EXPECT_EQ(bar->getCurrentAdsState(), c.barAsksForBanner);
    EXPECT_EQ(countOf(entered, "BannerAdsJni.show()"), c.barAsksForBanner ? 1u : 0u);
    EXPECT_EQ(countOf(entered, "BannerAdsJni.setVisible(true)") > 0, c.barAsksForBanner);
    if (c.removesBanner) {
        ASSERT_NE(at, entered.begin());
        EXPECT_EQ(*(at - 1), "BannerAdsJni.remove()");  // right before its screen event
    } else {
        EXPECT_EQ(countOf(entered, "BannerAdsJni.remove()"), 0u);
    }

    // Leaving: the scene's end closes its timed event, and the next module
    // names it as the one before.
    SingleTon<SceneEnterController>::getInstance()->enterHomeScene();
    ASSERT_TRUE(stepUntil([] { return runningLayer<HomeScene>() != nullptr; }, 10)) << "home never ran";
    h->advance(1.0);
    const Lines left = callsOf(javaside::drain(), "AnalyticXBridge");
    EXPECT_EQ(left, (Lines{"AnalyticXBridge.flurryEndTimedEvent(" + timed + ", null)",
                           std::string("AnalyticXBridge.Bridge(flurryLogEventWithParametersTimed,Home_Play, [PreviousModule, ") +
                               c.module + "], true)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneEventsTest,
    ::testing::Values(
        SceneEvents{"bath", [] { SingleTon<SceneEnterController>::getInstance()->enterBathScene(); },
                    [] { auto* s = runningLayer<BathScene>(); return s ? s->getButtonLayer() : nullptr; },
                    "lumiere2.0_core_bath", "Bath", "Bath", true, false},
        SceneEvents{"spa", [] { SingleTon<SceneEnterController>::getInstance()->enterSpaScene(); },
                    [] { auto* s = runningLayer<SpaScene>(); return s ? s->getButtonLayer() : nullptr; },
                    "lumiere2.0_core_spa", "Spa", "Spa", false, false},
        SceneEvents{"makeup", [] { SingleTon<SceneEnterController>::getInstance()->enterMakeupScene(); },
                    [] { auto* s = runningLayer<MakeUpScene>(); return s ? s->getButtonLayer() : nullptr; },
                    "lumiere2.0_core_makeup", "Makeup", "MakeUp", false, false},
        SceneEvents{"hub", [] { SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsNone); },
                    [] { auto* s = runningLayer<StreetViewScene>(); return s ? s->getButtonLayer() : nullptr; },
                    "lumiere2.0_street", "Map", "", false, true}),
    [](const ::testing::TestParamInfo<SceneEvents>& info) { return std::string(info.param.what); });

}  // namespace
