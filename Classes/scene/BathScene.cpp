#include "scene/BathScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* BathScene::scene() {
    Scene* scene = Scene::create();
    BathScene* layer = BathScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

BathScene* BathScene::create() {
    auto* layer = new (std::nothrow) BathScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BathScene::~BathScene() = default;

bool BathScene::init() { return Layer::init(); }
