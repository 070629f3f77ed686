// extension::ScrollView: a clipping view over a container node that the
// finger drags, with bounce and deceleration; the grid views drive it.
//
// Rules:
//  - The content offset is the container's position (its lower-left
//    corner in the view). maxContainerOffset() is (0, 0);
//    minContainerOffset() is view size - container size x its scale, per
//    axis. setContentSize/getContentSize are the container's size; the view
//    size is getViewSize(). addChild puts nodes into the container.
//  - setContentOffset(offset) moves at once; without bounce the offset is
//    first clamped to [min, max]. Every offset change the view makes tells
//    the delegate (scrollViewDidScroll), also each frame of an animated
//    offset; setZoomScale tells scrollViewDidZoom.
//  - setContentOffset(offset, true) = setContentOffsetInDuration(offset,
//    0.15 s): a MoveTo on the container (stopping the container's actions
//    stops it) plus a per-frame callback on the view that tells the
//    delegate until the move ends.
//  - Touches: onTouchBegan claims a touch inside the view rect when the
//    view and its ancestors are visible (at most two fingers, no claim
//    while a drag moves); it stops any deceleration. Each onTouchMoved
//    moves the offset by exactly the finger's movement along the direction
//    (while the finger is inside the view rect); with bounce the content
//    may be pulled past the ends. onTouchEnded after a move starts the
//    deceleration: a callback scheduled on the view itself (so
//    unscheduleAllCallbacks on the view cancels it) that keeps moving by
//    the last movement, shrinking it by 0.95 each frame, until it is under
//    a point or the content passes 20 % of the view beyond an end; then the
//    container goes back inside [min, max] over 0.15 s.
//    onTouchCancelled just ends the drag. The view's own listener
//    (one-by-one, swallowing, scene-graph priority) calls these; a
//    container that removes it can call them by hand.
//  - Direction: HORIZONTAL 0, VERTICAL 1, BOTH 2, NONE -1.
//  - Clipping to the view rect is on by default (drawing only).
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class Touch;
class Event;
class EventListenerTouchOneByOne;

namespace extension {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    ENGINE_CREATE_FUNC(ScrollView)
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    std::string getDescription() const override { return "ScrollView"; }

    // ---- offset ----
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const Vec2& offset, float dt);
    void stopAnimatedContentOffset();
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // ---- zoom ----
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale() const;
    void setMinScale(float s) { m_minScale = s; }
    void setMaxScale(float s) { m_maxScale = s; }

    // ---- set-up ----
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    void setContainer(Node* container);
    Direction getDirection() const { return m_direction; }
    virtual void setDirection(Direction d) { m_direction = d; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    bool isBounceable() const { return m_bounceable; }
    void setBounceable(bool b) { m_bounceable = b; }
    bool isClippingToBounds() const { return m_clippingToBounds; }
    void setClippingToBounds(bool c) { m_clippingToBounds = c; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isNodeVisible(Node* node) const;
    // The view's rect in world space.
    Rect getViewRect() const;

    // ---- touches ----
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // ---- node overrides ----
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    // The per-frame callbacks scheduled on the view.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);

protected:
    ScrollView() = default;
    void stoppedAnimatedScroll();
    void relocateContainer(bool animated);
    void updateInset();

    Node* m_container = nullptr;  // a child of the view
    Size m_viewSize;
    Direction m_direction = Direction::BOTH;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    std::vector<Touch*> m_touches;  // retained while down
    Vec2 m_touchPoint;
    Vec2 m_scrollDistance;
    Vec2 m_minInset, m_maxInset;
    float m_minScale = 0.5f, m_maxScale = 2.0f;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
};

}  // namespace extension
}  // namespace engine
