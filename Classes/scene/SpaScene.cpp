#include "scene/SpaScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* SpaScene::scene() {
    Scene* scene = Scene::create();
    SpaScene* layer = SpaScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

SpaScene* SpaScene::create() {
    auto* layer = new (std::nothrow) SpaScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SpaScene::~SpaScene() = default;

bool SpaScene::init() { return Layer::init(); }
