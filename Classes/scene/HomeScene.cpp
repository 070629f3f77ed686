#include "scene/HomeScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* HomeScene::scene() {
    Scene* scene = Scene::create();
    HomeScene* layer = HomeScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() {
    auto* layer = new (std::nothrow) HomeScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HomeScene::~HomeScene() = default;

bool HomeScene::init() { return Layer::init(); }
