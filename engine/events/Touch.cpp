/*
 * Records a finger's positions and converts them to a node's space; setTouchInfo() must come
 * first, then moveTo() per report.
 */
#include "engine/events/Touch.h"

#include "engine/scene/Node.h"

namespace engine {

void Touch::setTouchInfo(int id, double x, double y) {
    m_id = id;
    m_point = Vec2(x, y);
    m_prevPoint = m_point;
    m_startPoint = m_point;
}

void Touch::moveTo(double x, double y) {
    // Saved before the overwrite: (10, 10) moved to (13, 14) gives a delta of (3, 4).
    m_prevPoint = m_point;
    m_point = Vec2(x, y);
}

// Node's touch conversions live here because they depend on Touch.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

}  // namespace engine
