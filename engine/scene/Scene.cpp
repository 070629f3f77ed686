/*
 * The anchor is set at construction, while the size waits for init(), which asks the director.
 */
#include "engine/scene/Scene.h"

#include <new>

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2(0.5, 0.5);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
