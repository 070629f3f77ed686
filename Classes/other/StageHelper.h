// Static helpers on engine nodes that the utility set does not cover: a
// touch callback for the buttons among a node's children, node rectangles
// and centres, a millisecond clock for short intervals, sprites made with or
// past the texture cache, frame animations from numbered frame names,
// moving a node to another parent without moving it on screen, point tests
// against nodes and armatures, and text <-> point/rectangle/colour.
//
// Rules:
// - Rectangles in world space keep the node's unscaled content size; only
//   the origin follows scale and rotation of the node and its ancestors.
// - milliSecondNow() is the wall clock (the engine clock's gettimeofday) in
//   milliseconds cut to 32 bits, so it wraps; only the difference of two
//   readings less than ~24 days apart means anything: take it with
//   milliSecondsBetween, which is exact across the wrap.
// - Texts are cut like strtok cuts them (no empty tokens) without touching
//   the caller's text; numbers are read like atoi (a fraction is cut off,
//   missing tokens count 0, one past int is clamped into it; a colour keeps
//   its low 8 bits).
// - Null nodes are answered with empty values; a missing frame is logged
//   and skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Sprite;
class Animate;
class Armature;
class MenuItemSprite;
}  // namespace engine

class StageHelper {
public:
    StageHelper() = delete;

    static void addTouchEventToChildButtons(engine::Node* node,
                                            const engine::ui::Widget::ccWidgetTouchCallback& callback,
                                            bool recursive);
    static engine::Rect getNodeRectInWorld(engine::Node* node);
    static engine::Vec2 getNodeCenterLocal(engine::Node* node);
    static int32_t milliSecondNow();
    // later - earlier, right across the 32-bit wrap.
    static int32_t milliSecondsBetween(int32_t earlier, int32_t later) {
        return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
    }

    static bool isPointInNode(engine::Node* node, const engine::Vec2& point);
    static bool isPointInArmature(engine::Armature* armature, const engine::Vec2& point);

    static engine::Sprite* AddSprite(const std::string& path, engine::Node* parent, int zOrder, int tag);
    static engine::Sprite* AddSpriteByFrame(const std::string& frameName, engine::Node* parent, int zOrder, int tag);
    static engine::Sprite* createWithNoCache(const std::string& path);
    static engine::Sprite* addSpriteNoCache(const std::string& path, engine::Node* parent, int zOrder, int tag);
    static engine::MenuItemSprite* menuItemSprite(const std::string& path, const std::function<void(engine::Ref*)>& callback);
    static engine::MenuItemSprite* menuItemSprite(const std::string& normalPath, const std::string& selectedPath,
                                                  const std::function<void(engine::Ref*)>& callback);

    static void convertToNewParent(engine::Node* node, engine::Node* newParent);

    static engine::Animate* createAnimate(const std::string& prefix, int count, float delay, unsigned loops);
    static engine::Sprite* getSpriteFromAnimate(engine::Animate* animate, int index);

    static void splitString(const std::string& text, std::vector<std::string>& list, const char* delimiters);
    static std::string pointToString(const engine::Vec2& point);
    static std::string rectToString(const engine::Rect& rect);
    static engine::Vec2 stringToPoint(const std::string& text, const char* delimiters);
    static engine::Rect stringToRect(const std::string& text, const char* delimiters);
    static engine::Color3B stringToColor3B(const std::string& text, const char* delimiters);
};
