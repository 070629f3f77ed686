/*
 * Launch configures the shared services and the director one after the other, hands over the first
 * scene and then prepares the ads. The two background hooks work as a pair on the director and on
 * UtilSet's screen lock, so what one stops or locks the other starts or unlocks.
 */
#include "AppDelegate.h"

#include "communal/AdapterScreen.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/AudioUtil.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsManager.h"
#include "scene/DefaultScene.h"

using namespace engine;

AppDelegate::~AppDelegate() = default;

void AppDelegate::preloadLoopEffects() {
    static const char* const kToolSounds[] = {
        "sound/tool/hairdry_use_loop.mp3", "sound/tool/showerhead_use.mp3", "sound/tool/bathflower_use.mp3",
        "sound/tool/cleansingmilk_use.mp3", "sound/tool/eyebrowclip_use.mp3", "sound/tool/eyeliner_use.mp3",
        "sound/tool/mask_use.mp3", "sound/tool/ointment_use.mp3", "sound/tool/powder_use.mp3",
        "sound/tool/towel_use.mp3",
    };
    for (const char* sound : kToolSounds) AudioUtil::getInstance()->preloadEffect(sound);
}

bool AppDelegate::applicationDidFinishLaunching() {
    preloadLoopEffects();
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    FileUtils::getInstance()->addSearchPath("content/");
    director->setAnimationInterval(1.0 / 60);
    // A null splash skips runWithScene, yet launch carries on: the ads are still prepared and true
    // is still returned.
    if (Scene* splash = DefaultScene::scene()) director->runWithScene(splash);
    LoadingLayer::create();  // kept alive as the process-wide ad layer
    AdsManager::getInstance()->preloadAllAds();
    AdsManager::getInstance()->setLayoutBanner(161);
    AdsController::getInstance()->setUpEnvoirment();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    UtilSet::getInstance()->lockScreen();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    // Without an ad layer the interstitial is skipped, but the unlock below still runs, so touch
    // input comes back either way.
    if (LoadingLayerBase::s_pAdInstance) LoadingLayerBase::s_pAdInstance->showAd(kShowAdsInterstitial, false);
    UtilSet::getInstance()->unlockScreen();
}
