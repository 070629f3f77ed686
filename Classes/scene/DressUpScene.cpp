#include "scene/DressUpScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* DressUpScene::scene() {
    Scene* scene = Scene::create();
    DressUpScene* layer = DressUpScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

DressUpScene* DressUpScene::create() {
    auto* layer = new (std::nothrow) DressUpScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

DressUpScene::~DressUpScene() = default;

bool DressUpScene::init() { return Layer::init(); }

const std::string btnName[11] = {"hair",     "top",      "bottom",  "dress", "suits", "glove",
                                 "headwear", "necklace", "earings", "bag",   "shoes"};
