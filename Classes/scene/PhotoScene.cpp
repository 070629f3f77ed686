#include "scene/PhotoScene.h"

#include <new>

#include "engine/scene/Scene.h"

using namespace engine;

Scene* PhotoScene::scene() {
    Scene* scene = Scene::create();
    PhotoScene* layer = PhotoScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

PhotoScene* PhotoScene::create() {
    auto* layer = new (std::nothrow) PhotoScene();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

PhotoScene::~PhotoScene() = default;

bool PhotoScene::init() { return Layer::init(); }
