/*
 * Covers the gap between two scenes and tells the scene controller when loading is done. A
 * one-second timer does this by default; the first loadRes call swaps the timer for a count of
 * arrived pictures.
 */
#include "communal/scene_controller/LoadingScene.h"

#include <new>

#include "communal/scene_controller/SceneController.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

using namespace engine;

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    scheduleOnce(schedule_selector(LoadingScene::loadComplete), 1.0f);
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

void LoadingScene::addLoadingLayer(Node* node) {
    if (node && !node->getParent()) addChild(node);
}

void LoadingScene::loadRes(const std::string& file) {
    if (!m_bResLoadStarted) {
        m_bResLoadStarted = true;
        unschedule(schedule_selector(LoadingScene::loadComplete));
    }
    ++m_nResTotal;
    // The scene stays alive until its picture has arrived.
    retain();
    Director::getInstance()->getTextureCache()->addImageAsync(file, [this](Texture2D* texture) {
        loadCallback(texture);
        release();
    });
}

void LoadingScene::loadCallback(Texture2D*) {
    ++m_nResLoaded;
    // The total grows with each loadRes call, so queue the pictures together: if the first arrived
    // before the second was queued, 1 >= 1 would already report complete.
    if (m_nResLoaded >= m_nResTotal) SceneController::getInstance()->loadingComplete();
}

void LoadingScene::loadComplete(float) { SceneController::getInstance()->loadingComplete(); }
