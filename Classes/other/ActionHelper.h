// Ready-made node moves used by the combined actions: where a node waits
// just out of sight before it moves in, and the bouncing move-in itself.
//
// Rules:
// - The visible area is the director's visible origin and size, in world
//   coordinates. "Just out of sight" means the node's box touches the edge
//   from outside, with its content size and anchor (scale not counted).
// - Destinations are in the node's parent's coordinates; a node without a
//   parent is left where it is.
#pragma once

#include <functional>

#include "engine/base/Math.h"

namespace engine {
class Node;
class FiniteTimeAction;
}  // namespace engine

namespace CombActionNS {

// The side of the visible area a node comes from or goes to.
enum ActionDirection {
    kActionDirectionTop = 1,
    kActionDirectionBottom = 2,
    kActionDirectionLeft = 3,
    kActionDirectionRight = 4,
};

class ActionHelper {
public:
    static void setStartPostion(engine::Node* node, const engine::Vec2& destination, ActionDirection direction);
    // Places the node at its start position and returns a 1 s bounce-out
    // move to the destination, followed by `callback` when it is set.
    static engine::FiniteTimeAction* createBounce(engine::Node* node, const engine::Vec2& destination,
                                                  ActionDirection direction, const std::function<void()>& callback);
    // The point just out of sight on `direction`'s side for a node of this
    // size and anchor, level with `level` (world or parent coordinates, as
    // the caller uses them).
    static engine::Vec2 outOfSight(engine::Node* node, const engine::Vec2& level, ActionDirection direction);
};

}  // namespace CombActionNS
