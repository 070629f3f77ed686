/*
 * Turns offsets from the design box or a visible edge into a node position. The compute function
 * rewrites x and y in place, each axis on its own, and the setter runs its by-value copies through
 * it before moving the node, so the caller's numbers stay untouched.
 */
#include "other/BorderPosition.h"

#include "communal/AdapterScreen.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

void _G_ComputeBorderPosition(float& x, float& y, BorderType horizontal, BorderType vertical) {
    Director* director = Director::getInstance();
    const Size visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Vec2& offset = AdapterScreen::getInstance()->m_offset;

    const int h = static_cast<int>(horizontal);
    const int v = static_cast<int>(vertical);
    if (h & kBorderDesign) {
        x = static_cast<float>(offset.x + x);
    } else if (h & kBorderLeft) {
        x = static_cast<float>(origin.x + x);
    } else if (h & kBorderRight) {
        // Offsets from the right count inward, as do those from the top below: with origin.x 0,
        // width 640 and x 20 the result is 620.
        x = static_cast<float>(origin.x + visibleSize.width - x);
    }
    if (v & kBorderDesign) {
        y = static_cast<float>(offset.y + y);
    } else if (v & kBorderBottom) {
        y = static_cast<float>(origin.y + y);
    } else if (v & kBorderTop) {
        y = static_cast<float>(origin.y + visibleSize.height - y);
    }
}

void _G_SetPositon(Node* node, float x, float y, BorderType horizontal, BorderType vertical) {
    if (!node) {
        engine::log("%s : %s", "_G_SetPositon", "null node ignored");
        return;
    }
    _G_ComputeBorderPosition(x, y, horizontal, vertical);
    node->setPosition(x, y);
}
