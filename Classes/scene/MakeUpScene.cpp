#include "scene/MakeUpScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* MakeUpScene::scene() {
    Scene* scene = Scene::create();
    MakeUpScene* layer = MakeUpScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

MakeUpScene* MakeUpScene::create() {
    auto* layer = new (std::nothrow) MakeUpScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MakeUpScene::~MakeUpScene() = default;

bool MakeUpScene::init() { return Layer::init(); }
