/*
 * Sets a layer's anchor rules on construction and copies the director's win size once, at init.
 */
#include "engine/scene/Layer.h"

#include <new>

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2(0.5, 0.5);
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
