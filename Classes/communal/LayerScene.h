// The scene() of the game's screens: a new scene holding a new T (made by
// T::create()) as its only child, or null when either cannot be built, so
// a switch to a screen that fails to build never shows an empty stage.
#pragma once

#include "engine/scene/Scene.h"

template <class T>
engine::Scene* layerScene() {
    engine::Scene* scene = engine::Scene::create();
    T* layer = T::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}
