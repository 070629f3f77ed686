/*
 * Turns each request to enter a module into the same switch by way of a loading scene. An enter
 * method picks the target type, the slide duration and the ad type; transitionScene puts up the
 * loading scene at once, while the target exists only as a factory until the scene controller
 * calls it. The module entries also raise the shared flag, which the home and map entries leave
 * alone.
 */
#include "communal/scene_controller/SceneEnterController.h"

#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/base/Log.h"
#include "engine/scene/Transition.h"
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

bool SceneEnterController::s_bEnteredRewardableGames = false;

namespace {

constexpr float kHubTransition = 0.6f;
constexpr float kModuleTransition = 1.0f;

// A factory that builds the target through its scene() and wraps it in the
// slide out of the loading scene.
template <class T>
SceneEnterController::SceneFactory slideInto(float duration) {
    return [duration]() -> Scene* {
        Scene* target = T::scene();
        // Null is passed on rather than wrapped, so the controller sees the failed build and can
        // fall back.
        if (!target) return nullptr;
        return MyTransitionFadeOut::create(duration, target);
    };
}

}  // namespace

void SceneEnterController::transitionScene(const SceneFactory& factory, SHOW_ADS_TYPE type) {
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    // Tested before the controller is touched, so a failure leaves its factory, flags and clock as
    // they were.
    if (!loading || !layer) {
        log("%s : %s", "transitionScene", "no loading scene; the switch is not made");
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    // The layer needs its parent before showAd runs, because a parentless layer would have a
    // loading scene of its own pushed.
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    controller->setNextScene(factory);
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    // Comes after replaceScene, which clears the ad-showing flag: an ad that opened during an
    // earlier request would be forgotten, and the maximum time could end the wait while it is
    // open.
    layer->showAd(type, false);
}

void SceneEnterController::enterHomeScene() {
    transitionScene(slideInto<HomeScene>(kHubTransition), kShowAdsCrosspromo);
}

void SceneEnterController::enterMapScene(SHOW_ADS_TYPE type) {
    transitionScene(slideInto<StreetViewScene>(kHubTransition), type);
}

void SceneEnterController::enterBathScene() {
    // kShowAdsNone still goes through showAd, which then tells the controller that no ad is open,
    // so the switch waits only for time and loading.
    transitionScene(slideInto<BathScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::enterSpaScene() {
    transitionScene(slideInto<SpaScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::enterMakeupScene() {
    transitionScene(slideInto<MakeUpScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::enterDressScene() {
    transitionScene(slideInto<DressUpScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::enterPhotoScene() {
    transitionScene(slideInto<PhotoScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::enterBagDesignScene() {
    // The bag show is the bag module's hub; its scene does not log the
    // module itself, so the entry does.
    transitionScene(slideInto<BagShowScene>(kModuleTransition), kShowAdsNone);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent("Bag");
    _persistEnteredRewardable();
}

void SceneEnterController::enterHiddScene() {
    transitionScene(slideInto<HIDDScene>(kModuleTransition), kShowAdsNone);
    _persistEnteredRewardable();
}

void SceneEnterController::_persistEnteredRewardable() { s_bEnteredRewardableGames = true; }
