#include "engine/scene/Layer.h"

#include <new>

#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2(0.5, 0.5);
}

Layer* Layer::create() {
    Layer* l = new (std::nothrow) Layer();
    if (l && l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
