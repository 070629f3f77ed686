/*
 * Finds the point where a node stands just past one edge of the visible area, and builds the move
 * that brings it in from there. The destination goes to world space for the edge test, and the
 * result comes back to the parent's space before it is set.
 */
#include "other/ActionHelper.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace CombActionNS {

// The anchor decides how far the position must lie past the edge. With the top at 640, height 100
// and anchor y 0.5, y is 640 + 50 = 690, which puts the node's lower edge at 640.
Vec2 ActionHelper::outOfSight(Node* node, const Vec2& level, ActionDirection direction) {
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size size = director->getVisibleSize();
    const double top = origin.y + size.height, bottom = origin.y;
    const double left = origin.x, right = origin.x + size.width;
    const Size& content = node->getContentSize();
    const Vec2& anchor = node->getAnchorPoint();
    switch (direction) {
        case kActionDirectionTop: return Vec2(level.x, top + content.height * anchor.y);
        case kActionDirectionBottom: return Vec2(level.x, bottom - content.height * (1 - anchor.y));
        case kActionDirectionLeft: return Vec2(left - content.width * (1 - anchor.x), level.y);
        case kActionDirectionRight: return Vec2(right + content.width * anchor.x, level.y);
    }
    // Reached only by a value outside the four directions; the point comes back unchanged.
    return level;
}

void ActionHelper::setStartPostion(Node* node, const Vec2& destination, ActionDirection direction) {
    if (!node || !node->getParent()) return;
    Node* parent = node->getParent();
    const Vec2 world = parent->convertToWorldSpace(destination);
    node->setPosition(parent->convertToNodeSpace(outOfSight(node, world, direction)));
}

FiniteTimeAction* ActionHelper::createBounce(Node* node, const Vec2& destination, ActionDirection direction,
                                             const std::function<void()>& callback) {
    // Moves the node at once, not when the returned action starts.
    setStartPostion(node, destination, direction);
    ActionInterval* move = EaseBounceOut::create(MoveTo::create(1.0f, destination));
    if (!callback) return Sequence::create(move, nullptr);
    return Sequence::create(move, CallFunc::create(callback), nullptr);
}

}  // namespace CombActionNS
