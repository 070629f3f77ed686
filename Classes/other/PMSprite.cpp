/*
 * Turns touches on a sprite into reports to two optional listeners, one for the touch phases and
 * one for the response rectangles met during a drag. The event listener made at init feeds
 * TouchBegan, which resets the per-touch state, then moved, then finishTouch for both kinds of
 * ending. Dragging depends on m_bDragEnable, which moveBack switches off while the sprite slides
 * to the position recorded in onEnter.
 */
#include "other/PMSprite.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace engine;

PMSprite* PMSprite::create(const std::string& file) {
    auto* sprite = new PMSprite();
    // The sprite is not yet in the autorelease pool, so a failed load deletes it directly.
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

PMSprite::~PMSprite() = default;

bool PMSprite::init() {
    if (!Sprite::init()) return false;
    m_parentOrigin = Vec2(0, 0);
    setResponsePoint(getAnchorPoint());
    addListener(true);
    return true;
}

bool PMSprite::initWithFile(const std::string& file) {
    if (!Sprite::initWithFile(file)) return false;
    m_parentOrigin = Vec2(0, 0);
    m_responsePoint = getAnchorPoint();
    addListener(false);
    return true;
}

void PMSprite::addListener(bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { TouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { TouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void PMSprite::onEnter() {
    Sprite::onEnter();
    if (Node* parent = getParent()) {
        const Size& size = parent->getContentSize();
        m_parentOrigin = parent->getNodeToWorldTransform().applyRect(Rect(0, 0, size.width, size.height)).origin;
    }
    m_startPos = getPosition();
}

void PMSprite::onExit() { Sprite::onExit(); }

void PMSprite::setResponsePoint(const Vec2& point) {
    m_responsePoint = point;
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    // For a 100 x 40 sprite anchored at (0.5, 0.5), the point (0.5, 0) gives the offset (0, -20).
    // A later change of size or anchor needs another call.
    m_responseOffset = Vec2(size.width * (point.x - anchor.x), size.height * (point.y - anchor.y));
}

bool PMSprite::isRectContain(const Rect& rect) const {
    // Looks for an equal rectangle in the list, not for one that covers the given area.
    return std::find(m_responseRects.begin(), m_responseRects.end(), rect) != m_responseRects.end();
}

void PMSprite::addResponseRect(const Rect& rect) {
    if (!isRectContain(rect)) m_responseRects.push_back(rect);
}

void PMSprite::addResponseRectByNode(Node* node) {
    if (!node) return;
    if (!node->getParent()) log("this node has not been added to parent,rect maybe incorrect!");
    const Size& size = node->getContentSize();
    // The rectangle is a snapshot: it does not follow a node that moves afterwards, and a rotated
    // node counts as its enclosing upright box.
    const Rect rect = node->getNodeToWorldTransform().applyRect(Rect(0, 0, size.width, size.height));
    log("====================>minX:%f  minY:%f  maxX:%f    maxY:%f", rect.getMinX(), rect.getMinY(), rect.getMaxX(),
        rect.getMaxY());
    addResponseRect(rect);
}

int PMSprite::isInRect(const Vec2& point) const {
    for (size_t i = 0; i < m_responseRects.size(); ++i)
        if (m_responseRects[i].containsPoint(point)) return static_cast<int>(i);
    return -1;
}

Vec2 PMSprite::getJudgePosition() const { return getPosition() + m_responseOffset + m_parentOrigin; }

bool PMSprite::isAncestorsVisible(Node* node) const {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool PMSprite::TouchBegan(Touch* touch, Event*) {
    if (!isAncestorsVisible(this)) return false;
    m_moveCount = 0;
    m_bInRect = false;
    Node* parent = getParent();
    const Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(point)) return false;
    if (m_clickListener) {
        // Calling a copy lets the callback install another click listener without destroying the
        // function that is running.
        ClickListener listener = m_clickListener;
        listener(this, kTouchBegan);
    }
    return true;
}

void PMSprite::TouchMoved(Touch* touch, Event* event) {
    // A listener may take the sprite off the stage; it lives to the end of
    // this move.
    retain();
    moved(touch, event);
    release();
}

void PMSprite::moved(Touch* touch, Event* event) {
    if (m_clickListener) m_clickListener(this, kTouchMoved);
    if (!m_bDragEnable) return;
    setPosition(getPosition() + touch->getDelta());
    if (!m_touchListener) return;
    const int i = isInRect(getJudgePosition());
    if (i < 0) {
        if (m_bInRect) {
            m_bInRect = false;
            m_touchListener(this, touch, event, Rect::ZERO, -1, kRectLeave);
        }
        return;
    }
    // Copied because a listener may clear the rectangle list while it still uses the reference it
    // was given.
    const Rect rect = m_responseRects[static_cast<size_t>(i)];
    if (!m_bInRect) {
        m_bInRect = true;
        m_touchListener(this, touch, event, rect, i, kRectEnter);
    }
    m_touchListener(this, touch, event, rect, i, kRectMove);
    // The entering move counts as the first, and leaving does not reset the count: with
    // m_frequency 3 the third, sixth and ninth moves inside report, even when spread over several
    // visits.
    if (++m_moveCount >= m_frequency) {
        m_moveCount = 0;
        m_touchListener(this, touch, event, rect, i, kRectFrequency);
    }
}

void PMSprite::finishTouch(Touch* touch, TouchEventType type) {
    // A release is not reported to the touch listener, even inside a rectangle; m_bInRect keeps
    // its value until TouchBegan resets it.
    if (m_bDragEnable) {
        setPosition(getPosition() + touch->getDelta());
        moveBack();
    }
    if (m_clickListener) {
        retain();
        ClickListener listener = m_clickListener;
        listener(this, type);
        release();
    }
}

void PMSprite::TouchEnded(Touch* touch, Event*) { finishTouch(touch, kTouchEnded); }

void PMSprite::TouchCancelled(Touch* touch, Event*) { finishTouch(touch, kTouchCancelled); }

void PMSprite::moveBack() {
    if (!m_bReleaseBack) return;
    // A touch during the slide is still claimed and reported, but it moves nothing and its release
    // starts no second slide. Dragging comes back on through the last step of the sequence, so the
    // sequence has to run to its end.
    m_bDragEnable = false;
    runAction(Sequence::create(MoveTo::create(m_releaseBackTime, m_startPos),
                               CallFunc::create([this]() { m_bDragEnable = true; }), nullptr));
}
