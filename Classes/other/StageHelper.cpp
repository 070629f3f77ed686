/*
 * A set of independent static helpers that work on the nodes, paths and texts passed in and keep
 * no state of their own. The sprite makers return null when loading fails and attach the result
 * only if a parent is given. The point tests build on the world rectangle of a node, and the text
 * readers share one path: splitString cuts the tokens, readInts turns them into a fixed number of
 * integers, and the callers pack those into a point, rectangle or colour.
 */
#include "other/StageHelper.h"

#include <sys/time.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

using engine::Node;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

// Looks at the children, not at the node itself, so a button passed as the node gets no callback
// from this call.
void StageHelper::addTouchEventToChildButtons(Node* node, const engine::ui::Widget::ccWidgetTouchCallback& callback,
                                              bool recursive) {
    if (!node) return;
    // A copy: a callback must not change the walk it is attached in.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (Node* child : children) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(child)) button->addTouchEventListener(callback);
    }
    if (!recursive) return;
    // Descends into buttons as well, so a button nested in another one is reached too.
    for (Node* child : children) addTouchEventToChildButtons(child, callback, true);
}

// A 100 x 50 node shown at scale 2 still gives a 100 x 50 rectangle, starting where its local (0,
// 0) lands in the world. isPointInNode inherits this.
Rect StageHelper::getNodeRectInWorld(Node* node) {
    if (!node) return Rect();
    return Rect(node->convertToWorldSpace(Vec2()), node->getContentSize());
}

// The centre in the node's own space, independent of anchor and position: an 80 x 40 node gives
// (40, 20).
Vec2 StageHelper::getNodeCenterLocal(Node* node) {
    if (!node) return Vec2();
    const engine::Size& size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

int32_t StageHelper::milliSecondNow() {
    struct timeval now {};
    engine::gettimeofday(&now, nullptr);
    // In 64 bits, then cut to 32 through unsigned: the wrap without
    // signed overflow.
    const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    // One step past the top, 2147483648 ms becomes -2147483648, so a single reading may be
    // negative and two readings must not be compared with < or >.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

bool StageHelper::isPointInNode(Node* node, const Vec2& point) {
    if (!node) return false;
    return getNodeRectInWorld(node).containsPoint(point);
}

// True at the first visible bone whose current display node contains the point, in world
// coordinates. Bones that show nothing at the moment are passed over.
bool StageHelper::isPointInArmature(engine::Armature* armature, const Vec2& point) {
    if (!armature) return false;
    for (const auto& entry : armature->getBoneDic()) {
        engine::Bone* bone = entry.second;
        if (!bone || !bone->isVisible()) continue;
        Node* display = bone->getDisplayRenderNode();
        if (display && isPointInNode(display, point)) return true;
    }
    return false;
}

// With a null parent the sprite comes back unattached; the caller then has to add or retain it
// before the autorelease pool is drained.
Sprite* StageHelper::AddSprite(const std::string& path, Node* parent, int zOrder, int tag) {
    Sprite* sprite = Sprite::create(path);
    if (sprite && parent) parent->addChild(sprite, zOrder, tag);
    return sprite;
}

// The frame must already be in the frame cache; nothing is loaded from disk here.
Sprite* StageHelper::AddSpriteByFrame(const std::string& frameName, Node* parent, int zOrder, int tag) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    if (sprite && parent) parent->addChild(sprite, zOrder, tag);
    return sprite;
}

// Goes from file to image to texture without asking the texture cache, so two calls with one path
// decode twice and give two separate textures. A failed decode or upload gives null.
Sprite* StageHelper::createWithNoCache(const std::string& path) {
    engine::Image* image = engine::Image::create();
    if (!image) return nullptr;
    // create() hands out an autoreleased image; keep it only for the decode.
    image->retain();
    Sprite* sprite = nullptr;
    if (image->initWithImageFile(path)) {
        auto* texture = new engine::Texture2D();
        // Creating the sprite must come before the release below: the sprite's reference is what
        // keeps the texture alive. If the upload failed, that release frees the texture.
        if (texture->initWithImage(image)) sprite = Sprite::createWithTexture(texture);
        texture->release();  // the sprite holds the only reference now
    }
    image->release();
    return sprite;
}

Sprite* StageHelper::addSpriteNoCache(const std::string& path, Node* parent, int zOrder, int tag) {
    Sprite* sprite = createWithNoCache(path);
    if (sprite && parent) parent->addChild(sprite, zOrder, tag);
    return sprite;
}

engine::MenuItemSprite* StageHelper::menuItemSprite(const std::string& path,
                                                    const std::function<void(engine::Ref*)>& callback) {
    // Three sprites from one path, because each state is a node of its own with its own tint. If
    // one fails to load, no item is made.
    Sprite* normal = Sprite::create(path);
    Sprite* selected = Sprite::create(path);
    Sprite* disabled = Sprite::create(path);
    if (!normal || !selected || !disabled) return nullptr;
    selected->setColor(engine::Color3B::GRAY);
    disabled->setColor(engine::Color3B::GRAY);
    return engine::MenuItemSprite::create(normal, selected, disabled, callback);
}

engine::MenuItemSprite* StageHelper::menuItemSprite(const std::string& normalPath, const std::string& selectedPath,
                                                    const std::function<void(engine::Ref*)>& callback) {
    Sprite* normal = Sprite::create(normalPath);
    Sprite* selected = Sprite::create(selectedPath);
    if (!normal || !selected) return nullptr;
    return engine::MenuItemSprite::create(normal, selected, callback);
}

// Only the position is converted. The node keeps its own scale and rotation, so it may look
// different under a parent that is scaled or rotated in another way.
void StageHelper::convertToNewParent(Node* node, Node* newParent) {
    if (!node || !node->getParent() || !newParent) return;
    // The old parent may hold the last reference, and removal would then destroy the node before
    // it is added again.
    node->retain();
    // Taken before the removal, while the old parent can still be asked. If the old parent's
    // origin is at world (100, 0), a node at (10, 5) is at (110, 5); under a new unscaled,
    // unrotated parent with its origin at (50, 0) it gets (60, 5).
    const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    // Passing false leaves the node's running actions and timers in place during the move.
    node->removeFromParentAndCleanup(false);
    newParent->addChild(node, node->getLocalZOrder(), node->getTag());
    node->setPosition(newParent->convertToNodeSpace(world));
    node->release();
}

// Names run from 1 without leading zeros: prefix "walk_" and count 3 ask for walk_1.png,
// walk_2.png and walk_3.png. Each missing frame shortens the animation by one delay.
engine::Animate* StageHelper::createAnimate(const std::string& prefix, int count, float delay, unsigned loops) {
    engine::Vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= count; ++i) {
        char number[24];
        std::snprintf(number, sizeof number, "%d.png", i);
        // The cache logs a missing name; the animation goes on without it.
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(prefix + number);
        if (frame) frames.pushBack(frame);
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, delay, loops);
    return animation ? engine::Animate::create(animation) : nullptr;
}

// The index starts at 0 while createAnimate's names start at 1, so index 0 is the "1.png" frame if
// none was missing. A negative index is refused before the cast, which would turn it into a huge
// one.
Sprite* StageHelper::getSpriteFromAnimate(engine::Animate* animate, int index) {
    if (!animate || index < 0 || !animate->getAnimation()) return nullptr;
    const auto& frames = animate->getAnimation()->getFrames();
    if (static_cast<size_t>(index) >= frames.size()) return nullptr;
    return Sprite::createWithSpriteFrame(frames.at(static_cast<size_t>(index))->getSpriteFrame());
}

// Each character of delimiters cuts on its own; they are not matched as one sequence. With ",",
// the text ",a,,b" gives "a" and "b".
void StageHelper::splitString(const std::string& text, std::vector<std::string>& list, const char* delimiters) {
    // The list is emptied before the text is read, so text must not refer to one of its elements.
    list.clear();
    const std::string cut = delimiters ? delimiters : "";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(cut, pos);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(cut, start);
        if (end == std::string::npos) end = text.size();
        list.push_back(text.substr(start, end - start));
        pos = end;
    }
}

// stringToPoint reads this form back only if its delimiters include the parentheses: "(3.00,
// 4.50)" cut at "(), " gives 3 and 4, with the fraction lost.
std::string StageHelper::pointToString(const Vec2& point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", point.x, point.y);
    return text;
}

std::string StageHelper::rectToString(const Rect& rect) {
    char text[128];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", rect.origin.x, rect.origin.y, rect.size.width,
                  rect.size.height);
    return text;
}

namespace {
// The result has exactly count entries whatever the text holds, so callers index it without a
// check. "7,x" with count 3 gives 7, 0, 0, and surplus tokens are ignored.
std::vector<int> readInts(const std::string& text, const char* delimiters, size_t count) {
    std::vector<std::string> tokens;
    StageHelper::splitString(text, tokens, delimiters);
    std::vector<int> values(count, 0);
    // atoi's reading, but a number past int is clamped into it (atoi's
    // result there is undefined).
    for (size_t i = 0; i < count && i < tokens.size(); ++i)
        values[i] = static_cast<int>(std::clamp<long long>(std::strtoll(tokens[i].c_str(), nullptr, 10), INT_MIN, INT_MAX));
    return values;
}
}  // namespace

Vec2 StageHelper::stringToPoint(const std::string& text, const char* delimiters) {
    std::vector<int> v = readInts(text, delimiters, 2);
    return Vec2(v[0], v[1]);
}

// The order is x, y, width, height, the same as rectToString writes.
Rect StageHelper::stringToRect(const std::string& text, const char* delimiters) {
    std::vector<int> v = readInts(text, delimiters, 4);
    return Rect(v[0], v[1], v[2], v[3]);
}

engine::Color3B StageHelper::stringToColor3B(const std::string& text, const char* delimiters) {
    std::vector<int> v = readInts(text, delimiters, 3);
    // The mask wraps instead of clamping: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
    return engine::Color3B(static_cast<uint8_t>(v[0] & 0xFF), static_cast<uint8_t>(v[1] & 0xFF),
                           static_cast<uint8_t>(v[2] & 0xFF));
}
