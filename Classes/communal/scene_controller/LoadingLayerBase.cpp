#include "communal/scene_controller/LoadingLayerBase.h"

#include <new>

#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

using namespace engine;

LoadingLayerBase* LoadingLayerBase::s_pAdInstance = nullptr;

namespace {

bool isSwitchAd(ADS_TYPE type) { return type == kAdsTypeInterstitial || type == kAdsTypeCrosspromo; }

void logAdEvent(const char* what, ADS_TYPE type, const char* suffix = "") {
    char detail[512];
    snprintf(detail, sizeof detail, "%s %d%s", __FILE__, static_cast<int>(type), suffix);
    log("%s : %s", what, detail);
}

}  // namespace

LoadingLayerBase::~LoadingLayerBase() { releaseAdsDelegate(); }

bool LoadingLayerBase::init() {
    if (!Layer::init()) return false;
    if (s_pAdInstance) s_pAdInstance->release();
    s_pAdInstance = this;
    retain();
    return true;
}

void LoadingLayerBase::onEnter() { Layer::onEnter(); }

void LoadingLayerBase::onExit() {
    Layer::onExit();
    releaseAdsDelegate();
    m_bAdAsked = false;
}

void LoadingLayerBase::releaseAdsDelegate() {
    AdsManager* ads = AdsManager::getInstance();
    if (ads->delegate == this) ads->delegate = nullptr;
}

void LoadingLayerBase::showAd(SHOW_ADS_TYPE type, bool) {
    if (isRunning()) return;
    // In a loading scene that is on its way to the stage (its switch asked
    // already): the switch is in progress, so nothing more is asked for.
    if (getParent() && m_bAdAsked) {
        log("%s : %s", "showAd", "a switch is in progress; no ad");
        return;
    }
    if (!getParent()) {
        LoadingScene* scene = LoadingScene::create();
        if (!scene) return;
        scene->addLoadingLayer(this);
        SceneController::getInstance()->pushScene(scene);
        if (Director::getInstance()->getNextScene() != scene) {
            // Refused: the scene would never show, so neither would the ad,
            // and this layer would stay the listener of an ad nobody waits
            // for.
            removeFromParentAndCleanup(false);
            log("%s : %s", "showAd", "a transition or a loading scene is running; no ad");
            return;
        }
    }
    m_showAdsType = type;
    m_bAdAsked = true;
    char detail[512];
    snprintf(detail, sizeof detail, "%s %d", __FILE__, static_cast<int>(type));
    log("%s : %s", "showAd", detail);

    SceneController* controller = SceneController::getInstance();
    AdsManager* ads = AdsManager::getInstance();
    if (type == kShowAdsInterstitial || type == kShowAdsCrosspromo) {
        ads->delegate = this;
        // Marked open before asking: a failure the ad manager reports while
        // it is being asked must not be overwritten afterwards.
        controller->setAdClose(false);
        ads->showAds(type == kShowAdsInterstitial ? kAdsTypeInterstitial : kAdsTypeCrosspromo);
    } else {
        controller->setAdClose(true);
    }
}

void LoadingLayerBase::onAdsLoaded(ADS_TYPE type) { logAdEvent("onAdsLoaded", type); }

void LoadingLayerBase::onAdsLoadFailed(std::string, ADS_TYPE type) {
    logAdEvent("onAdsLoadFailed", type);
    if (!isSwitchAd(type)) return;
    SceneController::getInstance()->setAdClose(true);
    SceneController::getInstance()->loadingComplete();
}

void LoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
    logAdEvent("onAdsExpanded", type);
    if (!isSwitchAd(type)) return;
    SceneController::getInstance()->setAdClose(false);
    SceneController::getInstance()->setAdsShow();
}

void LoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
    logAdEvent("onAdsCollapsed", type);
    if (!isSwitchAd(type)) return;
    logAdEvent("onAdsCollapsed", type, " 2");
    SceneController::getInstance()->setAdClose(true);
}
