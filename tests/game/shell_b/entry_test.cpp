// Entering each module: the scene each entry builds, the slide out of the
// loading scene, the switch ad, the analytics and the entered-a-module
// flag.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "SwitchFixture.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "scene/BagShowScene.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "service/FlurryEventManager.h"

using namespace engine;

namespace {

// Nothing has been entered when the program starts.
TEST(EnteredFlag, FalseAtProgramStart) {
    // In this style the child process starts the test program afresh and runs only this test, so
    // it sees the flag's initial value and not what earlier tests left in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A false flag exits with 0, which is the code expected.
    EXPECT_EXIT(std::exit(SceneEnterController::s_bEnteredRewardableGames ? 1 : 0), ::testing::ExitedWithCode(0),
                "");
}

// One row of the table: how to enter a module, and what must be true afterwards. The ad type, the
// flag and the logged modules are checked right after the call, the slide and the target later.
struct Entry {
    const char* what;
    std::function<void(SceneEnterController*)> enter;
    std::function<bool(Node*)> isTarget;  // the layer inside the target scene
    // Length in seconds of the slide from the loading scene to the target.
    float transition;
    SHOW_ADS_TYPE ad;
    bool entersModule;
    std::vector<std::string> modulesLogged;
};
// GoogleTest finds this through the argument's namespace and prints the row's name on a failure
// instead of its raw bytes.
void PrintTo(const Entry& c, std::ostream* os) { *os << c.what; }

template <class T>
std::function<bool(Node*)> is() {
    // The cast also accepts classes derived from T, and a null node gives false.
    return [](Node* n) { return dynamic_cast<T*>(n) != nullptr; };
}

using EntryRun = shell_b::SwitchTest;

class ModuleEntry : public shell_b::SwitchTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(ModuleEntry, BuildsItsSceneBehindTheLoadingScene) {
    const Entry& e = GetParam();
    Scene* hub = Scene::create();
    h->runScene(hub);
    // The flag and the module list are process-wide, so both are cleared to make what this one
    // entry does visible.
    SceneEnterController::s_bEnteredRewardableGames = false;
    FlurryEventManager::getInstance()->clearModules();

    e.enter(SingleTon<SceneEnterController>::getInstance());
    // Nothing is locked by the entry itself; the target is not built yet.
    EXPECT_EQ(hub->getChildByTag(kUtilSetLockTag), nullptr);
    // The switch has only been recorded at this point. The target is first looked at below, as the
    // slide's incoming scene.
    EXPECT_TRUE(SceneController::getInstance()->hasNextScene());
    EXPECT_EQ(SceneEnterController::s_bEnteredRewardableGames, e.entersModule);
    EXPECT_EQ(FlurryEventManager::getInstance()->getModules(), e.modulesLogged);
    LoadingLayerBase* layer = LoadingLayerBase::s_pAdInstance;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getShowAdsType(), e.ad);
    const bool asksForAd = e.ad == kShowAdsInterstitial || e.ad == kShowAdsCrosspromo;
    // Only the interstitial and the cross-promotion make the loading layer the ads delegate and
    // mark the ad as open. In the other rows the delegate stays unset and the ad counts as closed
    // from the start.
    EXPECT_EQ(AdsManager::getInstance()->delegate == layer, asksForAd);
    EXPECT_EQ(SceneController::getInstance()->isAdClosed(), !asksForAd);

    MyTransitionFadeOut* slide = nullptr;
    // At most 360 frames, 6 s at 60 a second. No ad report is ever sent here, so in the rows with
    // an ad the loading scene must move on by itself within that time.
    for (int i = 0; i < 60 * 6 && !slide; ++i) {
        h->step();
        slide = dynamic_cast<MyTransitionFadeOut*>(running());
    }
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(dynamic_cast<LoadingScene*>(slide->getOutScene()));
    EXPECT_FLOAT_EQ(slide->getDuration(), e.transition);
    Scene* target = slide->getInScene();
    // The module's layer is the target scene's only child; it, and not the scene, carries the
    // module's type.
    ASSERT_EQ(target->getChildrenCount(), 1);
    EXPECT_TRUE(e.isTarget(target->getChildren().at(0)));
    // Two frames beyond the slide let the director put the target itself on the stage: for home
    // 0.6 + 0.033 s.
    h->advance(e.transition + 2.0 / 60);
    EXPECT_EQ(running(), target);
}

// Tests are named by index, entry0 for home and so on, because the row names contain spaces and
// hyphens that GoogleTest doesn't allow. Home and the hub slide for 0.6 s and leave the flag
// alone; the modules take 1 s and set it. Only the bag design logs a module.
INSTANTIATE_TEST_SUITE_P(
    Entries, ModuleEntry,
    ::testing::Values(
        Entry{"home", [](SceneEnterController* c) { c->enterHomeScene(); }, is<HomeScene>(), 0.6f, kShowAdsCrosspromo,
              false, {}},
        Entry{"hub with interstitial", [](SceneEnterController* c) { c->enterMapScene(kShowAdsInterstitial); },
              is<StreetViewScene>(), 0.6f, kShowAdsInterstitial, false, {}},
        Entry{"hub without ad", [](SceneEnterController* c) { c->enterMapScene(kShowAdsNone); },
              is<StreetViewScene>(), 0.6f, kShowAdsNone, false, {}},
        Entry{"bath", [](SceneEnterController* c) { c->enterBathScene(); }, is<BathScene>(), 1.0f, kShowAdsNone, true,
              {}},
        Entry{"spa", [](SceneEnterController* c) { c->enterSpaScene(); }, is<SpaScene>(), 1.0f, kShowAdsNone, true, {}},
        Entry{"make-up", [](SceneEnterController* c) { c->enterMakeupScene(); }, is<MakeUpScene>(), 1.0f, kShowAdsNone,
              true, {}},
        Entry{"dress-up", [](SceneEnterController* c) { c->enterDressScene(); }, is<DressUpScene>(), 1.0f, kShowAdsNone,
              true, {}},
        Entry{"photo", [](SceneEnterController* c) { c->enterPhotoScene(); }, is<PhotoScene>(), 1.0f, kShowAdsNone, true,
              {}},
        Entry{"bag design", [](SceneEnterController* c) { c->enterBagDesignScene(); }, is<BagShowScene>(), 1.0f,
              kShowAdsNone, true, {"Bag"}},
        Entry{"hidden-object game", [](SceneEnterController* c) { c->enterHiddScene(); }, is<HIDDScene>(), 1.0f,
              kShowAdsNone, true, {}}),
    [](const ::testing::TestParamInfo<Entry>& info) { return "entry" + std::to_string(info.index); });

TEST_F(EntryRun, TheFlagStaysSetForTheRestOfTheRun) {
    h->runScene(Scene::create());
    // Cleared first, so that the true at the end can only come from entering the bath.
    SceneEnterController::s_bEnteredRewardableGames = false;
    auto* entry = SingleTon<SceneEnterController>::getInstance();
    EXPECT_EQ(entry, SingleTon<SceneEnterController>::getInstance());
    entry->enterBathScene();
    // Long enough for the first switch to finish before the second begins. Entering the hub
    // doesn't set the flag, and this test shows that it doesn't clear it either.
    h->advance(3.5);
    entry->enterMapScene(kShowAdsNone);  // back to the hub
    h->advance(3.5);
    EXPECT_TRUE(SceneEnterController::s_bEnteredRewardableGames);
}

}  // namespace
