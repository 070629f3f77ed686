// ScrollView (widget): a clipping panel whose inner container moves under
// the finger or by itself.
//
// Rules:
//  - addChild/removeChild go to the inner container (anchor (0, 0)). The
//    inner container is never smaller than the view; a vertical view shows
//    the top of it at first (y = view height - inner height), any view the
//    left edge (x = 0). Boundaries: x in [view w - inner w, 0], y in
//    [view h - inner h, 0].
//  - Events (code): SCROLL_TO_TOP 0, SCROLL_TO_BOTTOM 1, SCROLL_TO_LEFT 2,
//    SCROLL_TO_RIGHT 3, SCROLLING 4, BOUNCE_TOP 5, BOUNCE_BOTTOM 6,
//    BOUNCE_LEFT 7, BOUNCE_RIGHT 8, CONTAINER_MOVED 9 (not sent),
//    AUTOSCROLL_ENDED 10. SCROLLING is sent for every move the view makes
//    itself (a drag step, each frame of an automatic scroll, a jump); a
//    SCROLL_TO_<edge> event when such a move reaches that boundary;
//    BOUNCE_<edge> when a bounce back towards that edge starts.
//  - Setting the inner container's position directly (its setPosition or
//    setInnerContainerPosition) sends no event.
//  - Drags: every move applies the finger's movement along the view's
//    direction. Without bounce the container stops at the boundaries; with
//    bounce it follows the finger past them and, on release, goes back to
//    the nearest boundary over 0.3 s (ease out). Inertia (flinging) is off
//    unless setInertiaScrollEnabled(true): then a release carries the
//    content on by 8 times the last move, easing out over 0.5 s.
//  - A press that begins on a widget inside (a button) passes through the
//    view: once the finger is more than the child-focus cancel offset
//    (10 points) from where it began, the child's press is cancelled (it
//    will end as CANCELED) and the view scrolls with the following moves.
//  - scrollTo...(time, attenuated): moves to the target over `time`
//    seconds in the view's update, linearly, or easing out as
//    1 - (1 - t)^3 when attenuated. Percentages: horizontal 0 % puts the
//    left edges together and 100 % the right edges (x = -p/100 (inner w -
//    view w)); vertical 0 % the top edges, 100 % the bottom edges.
//    A touch on the view stops an automatic scroll. jumpTo... moves at once.
//  - Clipping is on by default.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,
        AUTOSCROLL_ENDED = 10,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    ENGINE_CREATE_FUNC(ScrollView)
    ~ScrollView() override;
    bool init() override;

    std::string getDescription() const override { return "ScrollView"; }

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return m_direction; }
    Layout* getInnerContainer() const { return m_innerContainer; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    bool isAutoScrolling() const { return m_autoScrolling; }
    void stopAutoScroll() { m_autoScrolling = false; }

    void setBounceEnabled(bool enabled) { m_bounceEnabled = enabled; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { m_inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertiaEnabled; }
    void setScrollBarEnabled(bool enabled) { m_scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return m_scrollBarEnabled; }
    void setChildFocusCancelOffset(float points) { m_childFocusCancelOffset = points; }
    float getChildFocusCancelOffset() const { return m_childFocusCancelOffset; }

    void addEventListener(const ccScrollViewCallback& callback) { m_eventCallback = callback; }

    // ---- node and widget overrides ----
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    ScrollView() = default;
    void onSizeChanged() override;
    Size getLayoutContentSize() const override;
    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);
    // Moves the container by the view itself: clamps (without bounce),
    // sends SCROLLING and the edge events.
    void moveInnerContainer(const Vec2& target, bool clampToBounds);
    Vec2 clampToBoundary(const Vec2& p) const;
    Vec2 directionFilter(const Vec2& delta) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated, bool clamp = true);
    void dispatchEvent(EventType type);
    double minX() const;
    double minY() const;

    Layout* m_innerContainer = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_bounceEnabled = false;
    bool m_inertiaEnabled = false;
    bool m_scrollBarEnabled = true;
    float m_childFocusCancelOffset = 10.0f;
    bool m_isInterceptTouch = false;
    bool m_pressed = false;
    Vec2 m_lastMoveDelta;
    ccScrollViewCallback m_eventCallback;

    bool m_autoScrolling = false;
    bool m_autoScrollAttenuated = false;
    bool m_autoScrollIsBounce = false;
    Vec2 m_autoScrollStart, m_autoScrollTarget;
    double m_autoScrollDuration = 0, m_autoScrollElapsed = 0;
};

}  // namespace ui
}  // namespace engine
