#include "engine/scene/Scene.h"

#include <new>

namespace engine {

Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2(0.5, 0.5);
}

Scene* Scene::create() {
    Scene* s = new (std::nothrow) Scene();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::init() { return true; }

}  // namespace engine
