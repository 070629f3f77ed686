#include "scene/BagShowScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* BagShowScene::scene() {
    Scene* scene = Scene::create();
    BagShowScene* layer = BagShowScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

BagShowScene* BagShowScene::create() {
    auto* layer = new (std::nothrow) BagShowScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BagShowScene::~BagShowScene() = default;

bool BagShowScene::init() { return Layer::init(); }
