/*
 * Puts bubbles on the skin as a finger strokes it and rinses them off again. For the two bubble
 * makers, dataRefresh measures the bone's sprite and hands a copy of it to keepPixels, and each
 * move then adds a bubble where isInRect accepts the point. The rinsing logic takes bubbles over
 * through addNode and works on them from a repeating timer while the finger is down, so touchDown
 * and touchEnd have to come in pairs.
 */
#include "effect/MyBubbleLogics.h"

#include <cstdlib>

#include "communal/tool_core/ToolBean.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;
using namespace bubble_support;

namespace {
// A bubble of the app variants: at `point` under the tools (z -1), growing
// over 0.1 s to 0.5 .. 1.4 of its size.
Sprite* growBubble(Node* parent, const std::string& file, const Vec2& point) {
    // A null parent or a sprite that cannot be made gives null, and callers then add nothing to
    // their results.
    Sprite* bubble = parent ? Sprite::create(file) : nullptr;
    if (!bubble) return nullptr;
    bubble->setPosition(point);
    parent->addChild(bubble, -1);
    bubble->setScale(0.1);
    // The cast comes before the division; in whole numbers 0 to 9 divided by 10 would be 0 each
    // time. A remainder of 7 gives 0.7 + 0.5 = 1.2.
    const double size = static_cast<double>(lrand48() % 10) / 10 + 0.5;
    bubble->runAction(ScaleTo::create(0.1f, size));
    return bubble;
}
}  // namespace

// ---------------------------------------------------------------- MyLogic_1

RUNTIME_IMPLEMENT(MyLogic_1);

void MyLogic_1::dataRefresh() {
    Bone* bone = refreshBone(__FILE__, __LINE__);
    auto* sprite = bone ? dynamic_cast<Sprite*>(bone->getDisplayRenderNode()) : nullptr;
    // Without a sprite the previous rectangle and pixels stay in use.
    if (!sprite) return;
    const auto scaleX = static_cast<float>(bone->getBoneData()->scaleX);
    const auto scaleY = static_cast<float>(bone->getBoneData()->scaleY);
    const Size size = sprite->getContentSize();
    // The world position of the sprite's lower-left corner, with the size scaled by the bone's
    // data: 200 x 100 at scale 0.5 gives 100 x 50.
    m_skinRect = Rect(sprite->convertToWorldSpace(Vec2(0, 0)), Size(size.width * scaleX, size.height * scaleY));
    readSpritePixels(sprite, scaleX, scaleY);
}

void MyLogic_1::readSpritePixels(Sprite* sprite, float scaleX, float scaleY) {
    if (!sprite || !sprite->getSpriteFrame()) return;
    const Size size = sprite->getContentSize();
    // A copy takes the scale, so the sprite on the model is not altered. The pixel size drops
    // fractions: 101 * 0.5 = 50.5 becomes 50.
    Sprite* copy = Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    if (copy) copy->setScale(scaleX, scaleY);
    keepPixels(copy, static_cast<int>(size.width * scaleX), static_cast<int>(size.height * scaleY));
}

void MyLogic_1::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    // Tests and uses the point the finger has left, so bubbles trail it by one move.
    if (isInRect(previous)) createBubbles(previous);
}

void MyLogic_1::createBubbles(Vec2 point) {
    // Checked before adding: a list of 150 still takes one more, and at 151 no more are made.
    if (m_vResults.size() > 150) return;
    if (Sprite* bubble = growBubble(m_pNode, m_bubbleFile, point)) addResult(bubble);
}

// ---------------------------------------------------------------- MyLogic_5

RUNTIME_IMPLEMENT(MyLogic_5);

void MyLogic_5::dataRefresh() {
    Bone* bone = refreshBone(__FILE__, __LINE__);
    auto* sprite = bone ? dynamic_cast<Sprite*>(bone->getDisplayRenderNode()) : nullptr;
    if (!sprite) return;
    // Unlike MyLogic_1, this takes the content size as it is, without the bone's scale.
    m_skinRect = Rect(sprite->convertToWorldSpace(Vec2(0, 0)), sprite->getContentSize());
    readSpritePixels(sprite);
}

void MyLogic_5::readSpritePixels(Sprite* sprite) {
    if (!sprite || !sprite->getSpriteFrame()) return;
    const Size size = sprite->getContentSize();
    keepPixels(Sprite::createWithSpriteFrame(sprite->getSpriteFrame()), static_cast<int>(size.width),
               static_cast<int>(size.height));
}

void MyLogic_5::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void MyLogic_5::createBubbles(Vec2 point) {
    // No limit on the number of bubbles here.
    if (Sprite* bubble = growBubble(m_pNode, m_bubbleFile, point)) addResult(bubble);
}

// ---------------------------------------------------------------- MyLogic_e4

RUNTIME_IMPLEMENT(MyLogic_e4);

bool MyLogic_e4::init() { return true; }

void MyLogic_e4::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    startRinse(point, 0.1f);
}

// ---------------------------------------------------------------- MyLogic_2

RUNTIME_IMPLEMENT(MyLogic_2);

MyLogic_2::~MyLogic_2() {
    // The scheduler calls back on this object, so a timer still running when it is destroyed would
    // call into freed memory.
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(MyLogic_2::checkBubbles), this);
}

bool MyLogic_2::init() { return true; }

void MyLogic_2::dataRefresh() { Logic_2::dataRefresh(); }

void MyLogic_2::touchDown(Vec2 point) {
    Logic_2::touchDown(point);
    // Stored before the timer starts, so the first check already has this touch's point.
    m_touchPos = point;
    // First runs after 0.1 s, then every 0.1 s, so a finger held still goes on rinsing.
    Director::getInstance()->getScheduler()->schedule(schedule_selector(MyLogic_2::checkBubbles), this, 0.1f,
                                                      REPEAT_FOREVER, 0.1f, false);
}

void MyLogic_2::touchMove(Vec2 previous, Vec2 current) {
    Logic_2::touchMove(previous, current);
    m_touchPos = current;
}

void MyLogic_2::touchEnd(Vec2 point) {
    Logic_2::touchEnd(point);
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(MyLogic_2::checkBubbles), this);
}

void MyLogic_2::checkBubbles(float) { rinse(m_vResults, m_touchPos, 50, 0.2f); }

// A null node never counts as crossed. The 50 matches the one checkBubbles passes to rinse.
bool MyLogic_2::isCrossRect(Node* node, Vec2 point) { return node && crossesStroke(node, point, 50); }

void MyLogic_2::addNode(Vector<Node*>& nodes) { takeOver(m_vResults, nodes); }

void MyLogic_2::clearResults() { fadeAway(m_vResults, 0.1f); }
