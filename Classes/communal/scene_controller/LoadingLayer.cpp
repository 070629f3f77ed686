/*
 * Assembles a still picture and an animated star in init, then ties the banner pause and the
 * star's file to the layer's time on the stage. Either visual may be missing without failing init;
 * only the base class can make it fail.
 */
#include "communal/scene_controller/LoadingLayer.h"

#include <new>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "other/BorderPosition.h"

using namespace engine;

namespace {
constexpr const char* kBackground = "content/bg/loading/loading.jpg";
constexpr const char* kStarFile = "studio/animation/loading/vorn_star2.ExportJson";
constexpr const char* kStarName = "vorn_star2";
}  // namespace

LoadingLayer::~LoadingLayer() = default;

bool LoadingLayer::init() {
    if (!LoadingLayerBase::init()) return false;

    if (Sprite* background = Sprite::create(kBackground)) {
        // 320, 480 is the middle of a design box 640 wide and 960 high.
        _G_SetPositon(background, 320, 480, kBorderDesign, kBorderDesign);
        addChild(background);
    } else {
        log("%s : %s", "LoadingLayer::init", "no loading picture content/bg/loading/loading.jpg");
    }

    // The file is registered first because create looks the armature up by name. The star is added
    // after the background and so draws over it.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarFile);
    if (Armature* star = Armature::create(kStarName)) {
        _G_SetPositon(star, 320, 74, kBorderDesign, kBorderDesign);
        addChild(star);
        star->getAnimation()->play("stand by", -1, -1);
    } else {
        log("%s : %s", "LoadingLayer::init", "no armature vorn_star2");
    }
    return true;
}

void LoadingLayer::onEnter() {
    LoadingLayerBase::onEnter();
    AdsManager::getInstance()->pauseAds(kAdsTypeBanner);
}

void LoadingLayer::onExit() {
    // Balances the pause made in onEnter; without it the banner's pause would stay outstanding
    // after the layer has gone.
    AdsManager::getInstance()->resumeAds(kAdsTypeBanner);
    // Registration happens in init and not in onEnter, so a layer that enters again goes on using
    // the star it already built.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kStarFile);
    LoadingLayerBase::onExit();
}
