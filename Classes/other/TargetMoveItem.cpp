/*
 * Adds target handling to the draggable MovableItem: one class works on rectangles it is dragged
 * over, the other snaps onto a point. Each rectangle has a progress record at the same index, so
 * code that adds or removes one must do the same to the other. When a touch begins, the clock is
 * stamped; each move over a target adds time and distance to its record and offers the step to the
 * work callback; the release looks for the drop target. The snapping class lets the base class
 * handle a touch first and then tests the distance.
 */
#include "other/TargetMoveItem.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "other/StageHelper.h"

namespace {
const char* const kWorkSoundTimer = "target_work_sound";
}

TargetRectMoveItem* TargetRectMoveItem::create(const char* file) {
    auto* item = new TargetRectMoveItem();
    // If the image can't be loaded, the item becomes a plain sprite, so the caller still gets one.
    // It is autoreleased: retain it or add it to a parent to keep it.
    if (!item->initWithFile(file)) item->Sprite::init();
    item->autorelease();
    return item;
}

// The timer's callback captures this, so it must not outlive the item.
TargetRectMoveItem::~TargetRectMoveItem() { unschedule(kWorkSoundTimer); }

void TargetRectMoveItem::addTargetRect(const engine::Rect& rect) {
    m_sRectVec.push_back(rect);
    m_params.emplace_back();
}

void TargetRectMoveItem::addTargetRect(engine::Node* node) {
    if (!node) return;
    const engine::Size& size = node->getContentSize();
    // The rectangle is a snapshot: later moves of the node go unnoticed until updateTargetRects.
    // Only the node's own scale enters the size, so a 100 by 50 node scaled by 2 gives 200 by 100
    // whatever its parents' scale.
    addTargetRect(engine::Rect(node->convertToWorldSpace(engine::Vec2(0, 0)),
                               engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY())));
    m_targetNodes.pushBack(node);
}

void TargetRectMoveItem::addTargetRects(const engine::Vector<engine::Ref*>* nodes) {
    if (!nodes) return;
    for (engine::Ref* element : *nodes) {
        // A null element ends the list, while one that is not a node is just skipped: A, null, B
        // adds only A.
        if (!element) break;
        if (auto* node = dynamic_cast<engine::Node*>(element)) addTargetRect(node);
    }
}

void TargetRectMoveItem::removeTargetRect(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_sRectVec.size()) return;
    m_sRectVec.erase(m_sRectVec.begin() + index);
    m_params.erase(m_params.begin() + index);
    // By-value rectangles have no entry here, so this list can be shorter than m_sRectVec; the
    // indexes agree as long as node targets were added first.
    if (static_cast<size_t>(index) < m_targetNodes.size()) m_targetNodes.erase(static_cast<size_t>(index));
    // The current target keeps naming the same target.
    if (m_nCurrentTarget == index) {
        m_nCurrentTarget = -1;
    } else if (m_nCurrentTarget > index) {
        --m_nCurrentTarget;
    }
}

void TargetRectMoveItem::removeTargetRect(engine::Node* node) {
    long index = m_targetNodes.getIndex(node);
    if (index >= 0) removeTargetRect(static_cast<int>(index));
}

void TargetRectMoveItem::removeAllTargetRect() {
    m_sRectVec.clear();
    m_params.clear();
    m_targetNodes.clear();
    m_nCurrentTarget = -1;
}

void TargetRectMoveItem::updateTargetRects() {
    m_sRectVec.clear();
    m_params.clear();
    // addTargetRect refills m_targetNodes, so the loop needs a copy taken before the list is
    // cleared.
    engine::Vector<engine::Node*> nodes = m_targetNodes;
    m_targetNodes.clear();
    for (engine::Node* node : nodes) addTargetRect(node);
}

engine::Node* TargetRectMoveItem::getTargetNode(int index) {
    engine::log("%s count=%zd inx=%d", "getTargetNode", m_targetNodes.size(), index);
    if (index < 0 || static_cast<size_t>(index) >= m_targetNodes.size()) return nullptr;
    return m_targetNodes.at(static_cast<size_t>(index));
}

const TargetRectMoveItemParam& TargetRectMoveItem::getTargetParam(int index) const {
    // An index out of range gets this shared zero record. Otherwise the reference points into
    // m_params, and adding or removing targets can invalidate it.
    static const TargetRectMoveItemParam kNone;
    if (index < 0 || static_cast<size_t>(index) >= m_params.size()) return kNone;
    return m_params[static_cast<size_t>(index)];
}

engine::Rect TargetRectMoveItem::getAcionRectWolrd() {
    engine::Rect world(convertToWorldSpace(m_actionRect.origin), m_actionRect.size);
    engine::log("TargetRectMoveItem::_getAcionRectWolrd:%f, %f, %f, %f)", world.origin.x, world.origin.y,
                world.size.width, world.size.height);
    return world;
}

void TargetRectMoveItem::playWorkSound(bool loop) {
    if (m_nWorkSoundId != 0) return;
    m_nWorkSoundId = engine::SimpleAudioEngine::getInstance()->playEffect(m_sWorkSound.c_str(), loop, 1.0f, 0.0f, 1.0f);
    // Forgetting a one-shot's id lets the next call play at once, but also means stopWorkSound
    // can't cut it short.
    if (!loop) m_nWorkSoundId = 0;
}

void TargetRectMoveItem::stopWorkSound() {
    if (m_nWorkSoundId == 0) return;
    engine::SimpleAudioEngine::getInstance()->stopEffect(m_nWorkSoundId);
    m_nWorkSoundId = 0;
}

bool TargetRectMoveItem::itemTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool claimed = MovableItem::itemTouchBegan(touch, event);
    if (claimed) m_nTimeStamp = StageHelper::milliSecondNow();
    return claimed;
}

void TargetRectMoveItem::itemTouchMoved(engine::Touch* touch, engine::Event* event) {
    MovableItem::itemTouchMoved(touch, event);
    if (!m_bTouchable || !m_bMovable || m_bTouchInterrupted) return;
    engine::log("m_sRectVec.size:%lu", static_cast<unsigned long>(m_sRectVec.size()));

    const engine::Rect action = getAcionRectWolrd();
    int taken = -1;
    for (size_t i = 0; i < m_sRectVec.size(); ++i) {
        const engine::Rect& r = m_sRectVec[i];
        engine::log("TargetRectMoveItem::itemTouchMoved:rect:(%f,%f,%f,%f)", r.origin.x, r.origin.y, r.size.width,
                    r.size.height);
        if (r.intersectsRect(action)) {
            taken = static_cast<int>(i);
            break;
        }
    }

    bool accepted = false;
    if (taken >= 0) {
        TargetRectMoveItemParam& record = m_params[static_cast<size_t>(taken)];
        const float distance = static_cast<float>(touch->getDelta().length());
        const int32_t now = StageHelper::milliSecondNow();
        record.lastDistance = distance;
        record.totalDistance += distance;
        // The stamp moves only on steps over a target, so time spent outside counts in the next
        // step: a touch begun at 1000 ms whose first step over a target comes at 1400 ms records
        // 0.4 s.
        record.lastTime = static_cast<float>(StageHelper::milliSecondsBetween(m_nTimeStamp, now)) / 1000.0f;
        record.totalTime += record.lastTime;
        m_nTimeStamp = now;
        // Copied before any callback runs, because a callback can change the targets and leave
        // record dangling.
        const TargetRectMoveItemParam copy = record;

        if (m_fnTargetLeave && m_nCurrentTarget >= 0 && m_nCurrentTarget != taken) m_fnTargetLeave(this, m_nCurrentTarget);
        if (m_fnTargetWork && m_fnTargetWork(this, taken, copy)) {
            accepted = true;
            m_nCurrentTarget = taken;
            playWorkSound(true);
            // Each accepted step pushes the stop back to 0.2 s from now, so the loop lasts through
            // a steady drag.
            unschedule(kWorkSoundTimer);
            scheduleOnce([this](float) { stopWorkSound(); }, 0.2f, kWorkSoundTimer);
        }
    }
    if (!accepted && m_nCurrentTarget >= 0) {
        if (m_fnTargetLeave) m_fnTargetLeave(this, m_nCurrentTarget);
        m_nCurrentTarget = -1;
    }
}

void TargetRectMoveItem::itemTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!m_bTouchable || !m_bMovable || m_bTouchInterrupted) return;
    int found = -1;
    if (m_fnEndInTarget) {
        const engine::Rect action = getAcionRectWolrd();
        // A copy: the callback may change the targets.
        const std::vector<engine::Rect> rects = m_sRectVec;
        for (size_t i = 0; i < rects.size() && m_fnEndInTarget; ++i) {
            if (!rects[i].intersectsRect(action)) continue;
            // found is kept even when the callback returns false and the search goes on. If
            // targets 1 and 3 are touched and both refuse, it ends as 3 and m_fnEndOutTarget is
            // not called.
            found = static_cast<int>(i);
            if (m_fnEndInTarget(this, found)) break;
        }
    }
    engine::log("TargetRectMoveItem::itemTouchEnded==>size:%ld, target=%d", static_cast<long>(m_sRectVec.size()), found);
    if (m_fnEndOutTarget && found < 0) m_fnEndOutTarget(this);
    MovableItem::itemTouchEnded(touch, event);
}

void TargetRectMoveItem::_touchEndDoing() {
    MovableItem::_touchEndDoing();
    stopWorkSound();
}

void TargetRectMoveItem::_onApplicationWillEnterForeground(engine::Ref* sender) {
    MovableItem::_onApplicationWillEnterForeground(sender);
    stopWorkSound();
}

// ---- TargetPositionMoveItem

TargetPositionMoveItem* TargetPositionMoveItem::create(const char* file) {
    auto* item = new TargetPositionMoveItem();
    if (!item->initWithFile(file)) item->Sprite::init();
    item->autorelease();
    return item;
}

double TargetPositionMoveItem::distanceToTarget() const {
    return convertToWorldSpaceAR(m_actionPoint).distance(m_targetPosition);
}

void TargetPositionMoveItem::itemTouchMoved(engine::Touch* touch, engine::Event* event) {
    MovableItem::itemTouchMoved(touch, event);
    if (m_bCheckOnMoved) snapTest();
}

void TargetPositionMoveItem::itemTouchEnded(engine::Touch* touch, engine::Event* event) {
    MovableItem::itemTouchEnded(touch, event);
    engine::log("%s distance = %f", "itemTouchEnded", distanceToTarget());
    snapTest();
}

void TargetPositionMoveItem::snapTest() {
    // A distance equal to the limit still snaps. The tag marks a snap under way, so further tests
    // during its 0.1 s don't restart it.
    if (distanceToTarget() > m_fDeviationDistance || getActionByTag(kAdjustActionTag)) return;
    stopAllActions();  // a slide back the release started included
    forgetBackAction();
    m_nState = kStateStill;
    engine::Vec2 to = getParent() ? getParent()->convertToNodeSpace(m_targetPosition) : m_targetPosition;
    engine::Action* snap = engine::Sequence::create(engine::MoveTo::create(0.1f, to),
                                                    engine::CallFunc::create([this] { adjustDone(); }));
    snap->setTag(kAdjustActionTag);
    runAction(snap);
    // adjustDone does not turn touch back on; an item to be dragged again needs
    // setTouchable(true).
    setTouchable(false);
}

void TargetPositionMoveItem::adjustDone() {
    // The delegate may drop the last reference to the item, and m_fnAdjusted is still read after
    // it returns.
    retain();
    if (m_pDelegate) m_pDelegate->onTargetPositionAdjusted(this);
    if (m_fnAdjusted) m_fnAdjusted(this);
    release();
}
