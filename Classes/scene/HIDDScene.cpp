#include "scene/HIDDScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* HIDDScene::scene() {
    Scene* scene = Scene::create();
    HIDDScene* layer = HIDDScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

HIDDScene* HIDDScene::create() {
    auto* layer = new (std::nothrow) HIDDScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HIDDScene::~HIDDScene() = default;

bool HIDDScene::init() { return Layer::init(); }
