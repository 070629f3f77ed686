/*
 * Scrolls content by moving an inner container behind a clipped view. Touches reach the press,
 * move and release steps either from the view's own touch handlers or from a widget inside it
 * through interceptTouchEvent. Drags, jumps and the frames of an automatic scroll then meet in
 * moveInnerContainer, which sets the position and tells the listener. A scrollTo call or a release
 * that bounces or flings merely records a start, a target and a duration, and update carries the
 * motion out frame by frame.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/events/Touch.h"

namespace engine {
namespace ui {

namespace {
constexpr float kBounceBackDuration = 0.3f;
constexpr float kInertiaDuration = 0.5f;
constexpr double kInertiaFactor = 8.0;
}  // namespace

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_innerContainer = Layout::create();
    if (!m_innerContainer) return false;
    // The base class call is needed: the view's own addChild would forward the container to
    // itself.
    Layout::addChild(m_innerContainer, 1, -1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    Layout::onExit();
}

void ScrollView::setDirection(Direction dir) { m_direction = dir; }

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1); }
void ScrollView::addChild(Node* child, int z) { addChild(child, z, child ? child->getTag() : -1); }
void ScrollView::addChild(Node* child, int z, int tag) { m_innerContainer->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { m_innerContainer->addChild(child, z, name); }
void ScrollView::removeChild(Node* child, bool cleanup) { m_innerContainer->removeChild(child, cleanup); }
void ScrollView::removeAllChildren() { m_innerContainer->removeAllChildren(); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { m_innerContainer->removeAllChildrenWithCleanup(cleanup); }
Node* ScrollView::getChildByTag(int tag) const { return m_innerContainer->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return m_innerContainer->getChildByName(name); }

// ---------------------------------------------------------------- geometry

double ScrollView::minX() const { return std::min(0.0, m_contentSize.width - m_innerContainer->getContentSize().width); }
double ScrollView::minY() const {
    return std::min(0.0, m_contentSize.height - m_innerContainer->getContentSize().height);
}

Size ScrollView::getLayoutContentSize() const { return m_innerContainer->getContentSize(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    // Raises the size to at least the view's on both axes. With a view 200 high, a request of 500
    // gives y = -300, while 100 becomes 200 and gives y = 0.
    Size s(std::max(size.width, m_contentSize.width), std::max(size.height, m_contentSize.height));
    m_innerContainer->setContentSize(s);
    Vec2 p = m_innerContainer->getPosition();
    p.y = m_contentSize.height - s.height;  // show the top
    // The horizontal offset survives a resize where it still fits, unlike the vertical one, which
    // goes back to the top.
    p.x = std::clamp(p.x, minX(), 0.0);
    m_innerContainer->setPosition(p);
}

const Size& ScrollView::getInnerContainerSize() const { return m_innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& pos) { m_innerContainer->setPosition(pos); }

const Vec2& ScrollView::getInnerContainerPosition() const { return m_innerContainer->getPosition(); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The container is null until init makes it. A resized view re-applies the container's size so
    // that it still covers the view.
    if (m_innerContainer) setInnerContainerSize(m_innerContainer->getContentSize());
}

Vec2 ScrollView::clampToBoundary(const Vec2& p) const {
    return Vec2(std::clamp(p.x, minX(), 0.0), std::clamp(p.y, minY(), 0.0));
}

Vec2 ScrollView::directionFilter(const Vec2& d) const {
    switch (m_direction) {
        case Direction::HORIZONTAL: return Vec2(d.x, 0);
        case Direction::VERTICAL: return Vec2(0, d.y);
        case Direction::BOTH: return d;
        case Direction::NONE: break;
    }
    return Vec2();
}

void ScrollView::dispatchEvent(EventType type) {
    // The copy keeps the function alive if the listener replaces itself through addEventListener
    // while it runs; the retain does the same for the view if the listener drops it.
    ccScrollViewCallback cb = m_eventCallback;
    if (!cb) return;
    retain();
    cb(this, type);
    release();
}

void ScrollView::moveInnerContainer(const Vec2& target, bool clampToBounds) {
    // The old position decides the edge events: one is sent on arriving at a boundary, not while
    // resting there. With minY = -300, a move from -290 to -300 sends SCROLL_TO_TOP, and a further
    // one to -310 does not.
    Vec2 old = m_innerContainer->getPosition();
    Vec2 p = clampToBounds ? clampToBoundary(target) : target;
    m_innerContainer->setPosition(p);
    retain();
    dispatchEvent(EventType::SCROLLING);
    double mx = minX(), my = minY();
    if (p.y <= my && old.y > my) dispatchEvent(EventType::SCROLL_TO_TOP);
    if (p.y >= 0 && old.y < 0) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (p.x >= 0 && old.x < 0) dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (p.x <= mx && old.x > mx) dispatchEvent(EventType::SCROLL_TO_RIGHT);
    release();
}

// ---------------------------------------------------------------- automatic

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated, bool clamp) {
    m_autoScrollStart = m_innerContainer->getPosition();
    // Clamped once, against the bounds of this moment; update moves without clamping.
    m_autoScrollTarget = clamp ? clampToBoundary(target) : target;
    m_autoScrollDuration = time;
    m_autoScrollElapsed = 0;
    m_autoScrollAttenuated = attenuated;
    m_autoScrollIsBounce = false;
    m_autoScrolling = true;
}

void ScrollView::update(float dt) {
    if (!m_autoScrolling) return;
    retain();
    m_autoScrollElapsed += dt;
    // Frame times are floats: a scroll of n frames' length ends on the n-th
    // frame even when their sum falls a hair short.
    double t = m_autoScrollDuration > 0 && m_autoScrollElapsed + 1e-5 < m_autoScrollDuration
                   ? m_autoScrollElapsed / m_autoScrollDuration
                   : 1.0;
    // Eased, half the time already covers 1 - 0.5^3 = 0.875 of the way.
    double e = m_autoScrollAttenuated ? 1 - std::pow(1 - t, 3) : t;
    Vec2 p = m_autoScrollStart + (m_autoScrollTarget - m_autoScrollStart) * e;
    if (t >= 1) {
        p = m_autoScrollTarget;
        // Cleared before the events go out, so a listener that starts another scroll sets it
        // again; the test below then leaves out AUTOSCROLL_ENDED.
        m_autoScrolling = false;
    }
    moveInnerContainer(p, false);
    if (!m_autoScrolling && t >= 1) dispatchEvent(EventType::AUTOSCROLL_ENDED);
    release();
}

void ScrollView::scrollToBottom(float t, bool a) { startAutoScroll(Vec2(m_innerContainer->getPositionX(), 0), t, a); }
void ScrollView::scrollToTop(float t, bool a) { startAutoScroll(Vec2(m_innerContainer->getPositionX(), minY()), t, a); }
void ScrollView::scrollToLeft(float t, bool a) { startAutoScroll(Vec2(0, m_innerContainer->getPositionY()), t, a); }
void ScrollView::scrollToRight(float t, bool a) { startAutoScroll(Vec2(minX(), m_innerContainer->getPositionY()), t, a); }

void ScrollView::scrollToPercentVertical(float percent, float t, bool a) {
    double my = minY();
    // With minY = -300, 0 % gives -300 (top), 25 % gives -225 and 100 % gives 0 (bottom).
    startAutoScroll(Vec2(m_innerContainer->getPositionX(), my - my * percent / 100.0), t, a);
}

void ScrollView::scrollToPercentHorizontal(float percent, float t, bool a) {
    // Runs the other way from the vertical: 0 % is x = 0, and with minX = -400, 25 % is -100.
    startAutoScroll(Vec2(minX() * percent / 100.0, m_innerContainer->getPositionY()), t, a);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float t, bool a) {
    double my = minY();
    startAutoScroll(Vec2(minX() * percent.x / 100.0, my - my * percent.y / 100.0), t, a);
}

void ScrollView::jumpToBottom() { moveInnerContainer(Vec2(m_innerContainer->getPositionX(), 0), true); }
void ScrollView::jumpToTop() { moveInnerContainer(Vec2(m_innerContainer->getPositionX(), minY()), true); }
void ScrollView::jumpToLeft() { moveInnerContainer(Vec2(0, m_innerContainer->getPositionY()), true); }
void ScrollView::jumpToRight() { moveInnerContainer(Vec2(minX(), m_innerContainer->getPositionY()), true); }

void ScrollView::jumpToPercentVertical(float percent) {
    double my = minY();
    // Percentages outside 0 to 100 stop at a boundary: with minY = -300, 150 % computes 150 and is
    // clamped to 0.
    moveInnerContainer(Vec2(m_innerContainer->getPositionX(), my - my * percent / 100.0), true);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    moveInnerContainer(Vec2(minX() * percent / 100.0, m_innerContainer->getPositionY()), true);
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    double my = minY();
    moveInnerContainer(Vec2(minX() * percent.x / 100.0, my - my * percent.y / 100.0), true);
}

// ---------------------------------------------------------------- touches

void ScrollView::handlePressLogic(Touch*) {
    m_autoScrolling = false;
    m_pressed = true;
    // Cleared so that a tap does not fling the content with the last drag's movement.
    m_lastMoveDelta = Vec2();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!m_pressed) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = directionFilter(now - before);
    // Stored before the zero test, so a last move without a part along the direction also cancels
    // the fling.
    m_lastMoveDelta = delta;
    if (delta == Vec2()) return;
    moveInnerContainer(m_innerContainer->getPosition() + delta, !m_bounceEnabled);
}

void ScrollView::handleReleaseLogic(Touch*) {
    // One finger's release can arrive through a child and through the view's own listener; the
    // second finds m_pressed cleared and does nothing.
    if (!m_pressed) return;
    m_pressed = false;
    Vec2 p = m_innerContainer->getPosition();
    Vec2 inside = clampToBoundary(p);
    if (m_bounceEnabled && inside != p) {
        startAutoScroll(inside, kBounceBackDuration, true, false);
        m_autoScrollIsBounce = true;
        retain();
        if (p.x > 0) dispatchEvent(EventType::BOUNCE_LEFT);
        if (p.x < minX()) dispatchEvent(EventType::BOUNCE_RIGHT);
        if (p.y < minY()) dispatchEvent(EventType::BOUNCE_TOP);
        if (p.y > 0) dispatchEvent(EventType::BOUNCE_BOTTOM);
        release();
        return;
    }
    // A last move of 5 points aims 40 points further on; startAutoScroll cuts that at the
    // boundary.
    if (m_inertiaEnabled && m_lastMoveDelta != Vec2())
        startAutoScroll(p + m_lastMoveDelta * kInertiaFactor, kInertiaDuration, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    retain();
    bool pass = Layout::onTouchBegan(touch, event);
    // While a child's press is handled through interceptTouchEvent, the flag keeps the same finger
    // from being applied here as well. m_hitted is set by the base class call, so that must run
    // first.
    if (!m_isInterceptTouch && m_hitted) handlePressLogic(touch);
    release();
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    retain();
    Layout::onTouchMoved(touch, event);
    if (!m_isInterceptTouch) handleMoveLogic(touch);
    release();
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    retain();
    Layout::onTouchEnded(touch, event);
    if (!m_isInterceptTouch) handleReleaseLogic(touch);
    m_isInterceptTouch = false;
    release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    Layout::onTouchCancelled(touch, event);
    if (!m_isInterceptTouch) handleReleaseLogic(touch);
    m_isInterceptTouch = false;
    release();
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // A view that cannot scroll leaves the child's touch to the base version; otherwise the touch
    // stops at this view and goes no further up.
    if (!m_touchEnabled || m_direction == Direction::NONE) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    retain();
    switch (event) {
        case TouchEventType::BEGAN:
            m_isInterceptTouch = true;
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            // With the default offset, exactly 10 points is not enough. Movement made before that
            // is not caught up, since handleMoveLogic uses the step from the previous touch point.
            if ((sender->getTouchBeganPosition() - touch->getLocation()).length() > m_childFocusCancelOffset) {
                sender->cancelTouchForParent();
                handleMoveLogic(touch);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch);
            m_isInterceptTouch = false;
            break;
    }
    release();
}

}  // namespace ui
}  // namespace engine
