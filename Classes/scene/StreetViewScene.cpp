#include "scene/StreetViewScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* StreetViewScene::scene() {
    Scene* scene = Scene::create();
    StreetViewScene* layer = StreetViewScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

StreetViewScene* StreetViewScene::create() {
    auto* layer = new (std::nothrow) StreetViewScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

StreetViewScene::~StreetViewScene() = default;

bool StreetViewScene::init() { return Layer::init(); }
