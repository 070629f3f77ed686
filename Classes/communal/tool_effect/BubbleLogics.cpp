/*
 * Leaves bubbles where a tool is dragged over the drawn part of a skin, and takes bubbles away
 * while water is held on them. In Logic_3 a refresh has to come first: it measures the bone's
 * picture and copies its pixels, and touchMove tests against that copy before it asks for a
 * bubble. In Logic_4 a move just updates the stored position, and a repeating timer does the
 * removal. Both classes hand their result lists to the free functions.
 */
#include "communal/tool_effect/BubbleLogics.h"

#include "communal/tool_core/ToolBean.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace bubble_support {

// With p = (100, 50) and 20 samples the points run from (5, -45) to (100, 50). t starts at 1/20,
// so the line's point at x = 0 is not tested, and a count of zero or less tests nothing and gives
// false. A small rectangle lying between two neighbouring points is missed.
bool crossesStroke(Node* node, const Vec2& p, int samples) {
    // The bubble as drawn: a rectangle from its anchor point would stand
    // half a bubble up and to the right of the picture.
    const Rect rect = node->getNodeToWorldTransform().applyRect(Rect(Vec2(0, 0), node->getContentSize()));
    for (int k = 1; k <= samples; ++k) {
        const double t = static_cast<double>(k) / samples;
        const Vec2 sample(static_cast<float>(t * p.x), static_cast<float>(t * p.x + p.y - p.x));
        if (rect.containsPoint(sample)) return true;
    }
    return false;
}

void rinse(Vector<Node*>& results, const Vec2& p, int samples, float shrink) {
    int removed = 0;
    // The index stays put after an erase because the next bubble moves into the freed place;
    // advancing there would skip it. With 12 crossed bubbles one call removes 10 and leaves 2 for
    // the next.
    for (size_t i = 0; i < results.size() && removed < 10;) {
        Node* bubble = results.at(i);
        if (!crossesStroke(bubble, p, samples)) {
            ++i;
            continue;
        }
        bubble->runAction(Sequence::create(ScaleTo::create(shrink, 0.1), RemoveSelf::create()));
        // Taken off the list at once, though the shrinking lasts longer, so a later tick can't
        // pick the same bubble again.
        results.erase(i);
        ++removed;
    }
}

void takeOver(Vector<Node*>& results, Vector<Node*>& nodes) {
    for (Node* node : nodes)
        if (!results.contains(node)) results.pushBack(node);
    nodes.clear();
}

void fadeAway(Vector<Node*>& results, float seconds) {
    for (Node* node : results) node->runAction(Sequence::create(FadeOut::create(seconds), RemoveSelf::create()));
    results.clear();
}

}  // namespace bubble_support

using namespace bubble_support;

// ---------------------------------------------------------------- Logic_3

RUNTIME_IMPLEMENT(Logic_3);

Logic_3::~Logic_3() {
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_3::canCreateBubbles), this);
    safeRelease(m_pSkinImage);
}

bool Logic_3::init() {
    // The gate starts shut, and createBubbles makes nothing until this opens it.
    m_bCanCreate = true;
    return true;
}

void Logic_3::forgetSkin() {
    safeRelease(m_pSkinImage);
    m_nImageWidth = 0;
    m_nImageHeight = 0;
    m_skinRect = Rect();
}

Bone* Logic_3::refreshBone(const char* file, int line) {
    OperateLogic::dataRefresh();
    if (!m_pData) return nullptr;
    forgetSkin();
    m_bubbleFile = m_pData->targetPath;
    m_pArmature = dynamic_cast<Armature*>(m_pData->target);
    if (!m_pArmature) return nullptr;
    Bone* bone = m_pArmature->getBone(m_pData->boneName);
    if (!bone) assertLog("操作逻辑的中的骨骼名称有误", file, line);
    return bone;
}

void Logic_3::dataRefresh() {
    Bone* bone = refreshBone(__FILE__, __LINE__);
    auto* skin = bone ? dynamic_cast<Skin*>(bone->getDisplayRenderNode()) : nullptr;
    if (!skin) return;
    m_skinRect = Rect(skin->convertToWorldSpace(Vec2(0, 0)), skin->getContentSize());
    readSpritePixels(skin);
}

void Logic_3::keepPixels(Sprite* drawn, int w, int h) {
    safeRelease(m_pSkinImage);
    m_nImageWidth = 0;
    m_nImageHeight = 0;
    RenderTexture* canvas = w > 0 && h > 0 ? RenderTexture::create(w, h) : nullptr;
    if (!canvas || !drawn) {
        log("bubble logic: the skin picture cannot be copied (%d x %d)", w, h);
        return;
    }
    m_nImageWidth = w;
    m_nImageHeight = h;
    // Anchor and position at the corner make the picture fill the canvas from (0, 0); with a
    // centred anchor three quarters of it would fall outside.
    drawn->setAnchorPoint(Vec2(0, 0));
    drawn->setPosition(Vec2(0, 0));
    canvas->begin();
    drawn->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    canvas->end();
    // Drawing only queues commands, so they are carried out here before the pixels are read back;
    // without this the copy could be empty.
    Director::getInstance()->getRenderer()->render();
    m_pSkinImage = canvas->newImage();
}

void Logic_3::readSpritePixels(Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return;
    const Size size = sprite->getContentSize();
    keepPixels(Sprite::createWithTexture(sprite->getTexture()), static_cast<int>(size.width),
               static_cast<int>(size.height));
}

// For a rectangle starting at (100, 200) and a 64 x 32 copy, the point (110, 220) gives column 10,
// row 32 - 20 = 12 and alpha byte (12 * 64 + 10) * 4 + 3 = 3115. A point exactly on the bottom
// edge gives row 32, which is past the last row, so it counts as not opaque.
bool Logic_3::isInRect(Vec2 point) {
    if (!m_pSkinImage || !m_skinRect.containsPoint(point)) return false;
    const double x = point.x - m_skinRect.getMinX();
    const double y = m_nImageHeight - (point.y - m_skinRect.getMinY());
    // Outside the picture (a rectangle larger than the copy) is not opaque.
    if (!(x >= 0 && y >= 0 && x < m_nImageWidth && y < m_nImageHeight)) return false;
    const auto column = static_cast<unsigned>(x);
    const auto row = static_cast<unsigned>(y);
    if (column >= static_cast<unsigned>(m_nImageWidth) || row >= static_cast<unsigned>(m_nImageHeight) ||
        m_pSkinImage->getWidth() != m_nImageWidth || m_pSkinImage->getHeight() != m_nImageHeight)
        return false;
    const unsigned char* data = m_pSkinImage->getData();
    return data && data[(static_cast<size_t>(row) * m_nImageWidth + column) * 4 + 3] > 0;
}

void Logic_3::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void Logic_3::createBubbles(Vec2 point) {
    if (!m_bCanCreate) return;
    // Shut before the bubble is made and opened again at once if none could be, since no timer has
    // been started by then and the gate would stay shut.
    m_bCanCreate = false;
    Sprite* bubble = m_pNode ? Sprite::create(m_bubbleFile) : nullptr;
    if (!bubble) {
        m_bCanCreate = true;
        return;
    }
    bubble->setPosition(point);
    m_pNode->addChild(bubble, 0);
    bubble->setScale(0.1);
    bubble->runAction(ScaleTo::create(0.3f, 1.0));
    // A repeat count of 0 means a single call after the delay, so a steady drag makes at most
    // about 50 bubbles a second.
    Director::getInstance()->getScheduler()->schedule(schedule_selector(Logic_3::canCreateBubbles), this, 0, 0, 0.02f,
                                                      false);
    addResult(bubble);
}

void Logic_3::canCreateBubbles(float) { m_bCanCreate = true; }

void Logic_3::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : std::string());
}

void Logic_3::clearResults() { fadeAway(m_vResults, 0.3f); }

// ---------------------------------------------------------------- Logic_4

RUNTIME_IMPLEMENT(Logic_4);

Logic_4::~Logic_4() {
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_4::checkBubbles), this);
}

bool Logic_4::init() { return true; }

void Logic_4::dataRefresh() { OperateLogic::dataRefresh(); }

void Logic_4::startRinse(Vec2 point, float interval) {
    m_touchPos = point;
    // The interval also serves as the first delay, so a press shorter than 0.3 s removes nothing.
    Director::getInstance()->getScheduler()->schedule(schedule_selector(Logic_4::checkBubbles), this, interval,
                                                      REPEAT_FOREVER, interval, false);
}

void Logic_4::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    startRinse(point, 0.3f);
}

void Logic_4::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    m_touchPos = current;
}

void Logic_4::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_4::checkBubbles), this);
}

void Logic_4::checkBubbles(float) { rinse(m_vResults, m_touchPos, 20, 0.3f); }

bool Logic_4::isCrossRect(Node* node, Vec2 point) { return node && crossesStroke(node, point, 20); }

void Logic_4::addNode(Vector<Node*>& nodes) { takeOver(m_vResults, nodes); }

void Logic_4::clearResults() { fadeAway(m_vResults, 0.3f); }
