/*
 * Scrolls a container node inside a fixed-size view by changing the container's position. Touch
 * callbacks turn finger movement into offsets through setContentOffset(), which moves the
 * container and tells the delegate. When a moved finger lifts, deaccelerateScrolling() goes on
 * with the last movement frame by frame, then relocateContainer() brings the container back in
 * range with an animated offset. Those phases share m_dragging, m_touchMoved and m_scrollDistance,
 * and both per-frame callbacks unschedule themselves once m_dragging is set.
 */
#include "engine/extension/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace extension {

namespace {
constexpr float kBounceDuration = 0.15f;
constexpr double kInsetRatio = 0.2;
constexpr double kDeaccelRate = 0.95;
constexpr double kDeaccelDist = 1.0;
// Marks the view's own move among the container's actions. Other actions run on the container must
// not use this tag, or they would be stopped or mistaken for a scroll.
constexpr int kScrollActionTag = 0x5C011;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* v = new (std::nothrow) ScrollView();
    if (v && v->initWithViewSize(viewSize, container)) {
        v->autorelease();
        return v;
    }
    // Not yet autoreleased at this point, so a failed view is deleted directly.
    delete v;
    return nullptr;
}

// The listener's callbacks capture a plain pointer to this view, so it is taken out of the
// dispatcher before the view's own reference is dropped.
ScrollView::~ScrollView() {
    if (m_touchListener) {
        if (m_eventDispatcher) m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
    for (Touch* t : m_touches) t->release();
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Layer::create();
        if (!container) return false;
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2(0, 0));
    }
    m_container = container;
    setViewSize(viewSize);
    setTouchEnabled(true);
    m_container->setPosition(Vec2(0, 0));
    // Calls Layer's version by name, which makes the container a child of the view itself and
    // passes by any override of addChild.
    Layer::addChild(m_container, 0, m_container->getTag());
    // Pins the zoom to 1: until setMinScale() or setMaxScale() widens the range, setZoomScale()
    // clamps every request to 1.
    m_minScale = m_maxScale = 1.0f;
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Going on with the present container would remove it from the view first, which could destroy
    // it.
    if (!container || container == m_container) return;
    if (m_container) Layer::removeChild(m_container, true);
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    // With the anchor at (0, 0) the container's position is its lower-left corner, which the
    // offset limits rely on.
    m_container->setAnchorPoint(Vec2(0, 0));
    Layer::addChild(m_container, 0, m_container->getTag());
    setViewSize(m_viewSize);
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Node's version is named because this class's setContentSize() would resize the container
    // instead.
    Node::setContentSize(size);
}

// Has no effect while there is no container. The insets depend on the container's size, so they
// are worked out again here.
void ScrollView::setContentSize(const Size& size) {
    if (m_container) {
        m_container->setContentSize(size);
        updateInset();
    }
}

const Size& ScrollView::getContentSize() const { return m_container ? m_container->getContentSize() : m_viewSize; }

// A null child gets z 0 and tag -1 here and is passed on, so handling it is left to the addChild
// that receives it.
void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1); }
void ScrollView::addChild(Node* child, int z) { addChild(child, z, child ? child->getTag() : -1); }

void ScrollView::addChild(Node* child, int z, int tag) {
    // The container itself must go to Layer, otherwise it would be added to itself.
    if (m_container && child != m_container)
        m_container->addChild(child, z, tag);
    else
        Layer::addChild(child, z, tag);
}

void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (m_container && child != m_container)
        m_container->addChild(child, z, name);
    else
        Layer::addChild(child, z, name);
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would overwrite m_touchListener and lose the reference
    // held on the first listener.
    if (enabled == isTouchEnabled()) return;
    if (enabled) {
        m_touchListener = EventListenerTouchOneByOne::create();
        // The view keeps its own reference beside the dispatcher's, so m_touchListener stays valid
        // even if someone else removes the listener from the dispatcher.
        m_touchListener->retain();
        m_touchListener->setSwallowTouches(true);
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (m_eventDispatcher) m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    } else {
        if (m_eventDispatcher) m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
        // Once the listener is gone no ended or cancelled will come through it, so the drag is
        // closed here and the retained touches are let go.
        m_dragging = false;
        m_touchMoved = false;
        for (Touch* t : m_touches) t->release();
        m_touches.clear();
    }
}

// Applies to the present listener only. Turning touch off and on again makes a new listener, which
// swallows.
void ScrollView::setSwallowTouches(bool swallow) {
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

// ---------------------------------------------------------------- offsets

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

// The offset at which the container's far edge meets the view's. A view 200 wide over a container
// 500 wide gives -300 at scale 1 and -800 at scale 2. A container 100 wide gives +100, which is
// above the maximum of 0; the clamps apply the minimum last, so such content rests at 100, against
// the right or top edge.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return Vec2();
    const Size& cs = m_container->getContentSize();
    return Vec2(m_viewSize.width - cs.width * m_container->getScaleX(),
                m_viewSize.height - cs.height * m_container->getScaleY());
}

// Limits for the bounce, a fifth of the view beyond each end. With a view of 200 and a container
// of 500, the range -300 to 0 widens to -340 to 40.
void ScrollView::updateInset() {
    Vec2 mx = maxContainerOffset(), mn = minContainerOffset();
    m_maxInset = Vec2(mx.x + m_viewSize.width * kInsetRatio, mx.y + m_viewSize.height * kInsetRatio);
    m_minInset = Vec2(mn.x - m_viewSize.width * kInsetRatio, mn.y - m_viewSize.height * kInsetRatio);
}

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2(); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!m_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 p = offset;
    if (!m_bounceable) {
        Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
        p.x = std::max(mn.x, std::min(mx.x, p.x));
        p.y = std::max(mn.y, std::min(mx.y, p.y));
    }
    m_container->setPosition(p);
    if (m_delegate) {
        // The delegate may drop the last outside reference to the view, so the view holds itself
        // until the call is over.
        retain();
        m_delegate->scrollViewDidScroll(this);
        release();
    }
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float dt) {
    if (!m_container) return;
    // Only one animated offset runs at a time; a new one replaces the old, whose closing callback
    // then does not run.
    m_container->stopActionByTag(kScrollActionTag);
    auto* seq = Sequence::create(MoveTo::create(dt, offset), CallFunc::create([this]() { stoppedAnimatedScroll(); }));
    // performedAnimatedScroll() looks for this tag each frame to tell whether the move is still
    // going.
    seq->setTag(kScrollActionTag);
    m_container->runAction(seq);
    schedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::stopAnimatedContentOffset() {
    if (m_container) m_container->stopActionByTag(kScrollActionTag);
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float) {
    // Stops when a drag takes over or the move was stopped from outside.
    if (m_dragging || !m_container || !m_container->getActionByTag(kScrollActionTag)) {
        unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
        return;
    }
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

// Runs as the last step of the sequence, after the move, so the delegate also hears the final
// offset.
void ScrollView::stoppedAnimatedScroll() {
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

// Clamps only the axes the view scrolls along, and does nothing when the container is already in
// range, so no needless animation starts.
void ScrollView::relocateContainer(bool animated) {
    Vec2 old = getContentOffset();
    Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
    Vec2 p = old;
    if (m_direction == Direction::BOTH || m_direction == Direction::HORIZONTAL) {
        p.x = std::min(p.x, mx.x);
        p.x = std::max(p.x, mn.x);
    }
    if (m_direction == Direction::BOTH || m_direction == Direction::VERTICAL) {
        p.y = std::min(p.y, mx.y);
        p.y = std::max(p.y, mn.y);
    }
    if (p != old) setContentOffset(p, animated);
}

// One frame of the glide. The container moves by the full distance, which is then shrunk and
// tested. Starting from 10 points, the steps are 10, 9.5, 9.025 and so on; the 45th call brings
// the distance under 1 and ends the glide, unless a limit on a scrolling axis ends it sooner.
void ScrollView::deaccelerateScrolling(float) {
    if (m_dragging) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        return;
    }
    // The container's size or scale may have changed since the last frame, so the limits are
    // refreshed.
    updateInset();
    // Without bounce the limits are the plain ends, so reaching an end stops the glide at once.
    Vec2 maxInset = m_bounceable ? m_maxInset : maxContainerOffset();
    Vec2 minInset = m_bounceable ? m_minInset : minContainerOffset();
    Vec2 p = m_container->getPosition() + m_scrollDistance;
    m_scrollDistance = m_scrollDistance * kDeaccelRate;
    // Keeps the view alive past the delegate call inside setContentOffset(), since members are
    // still used below.
    retain();
    setContentOffset(p);
    bool horizontal = m_direction == Direction::BOTH || m_direction == Direction::HORIZONTAL;
    bool vertical = m_direction == Direction::BOTH || m_direction == Direction::VERTICAL;
    if ((std::fabs(m_scrollDistance.x) <= kDeaccelDist && std::fabs(m_scrollDistance.y) <= kDeaccelDist) ||
        (vertical && (p.y >= maxInset.y || p.y <= minInset.y)) ||
        (horizontal && (p.x >= maxInset.x || p.x <= minInset.x))) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
    release();
}

// ---------------------------------------------------------------- zoom

float ScrollView::getZoomScale() const { return m_container ? static_cast<float>(m_container->getScaleX()) : 1.0f; }

void ScrollView::setZoomScale(float s) {
    if (!m_container) return;
    // The minimum is applied last, so it wins if the two limits are crossed.
    s = std::max(m_minScale, std::min(m_maxScale, s));
    if (s == getZoomScale()) return;
    // Keep the view's centre where it is.
    Vec2 centre(m_viewSize.width / 2, m_viewSize.height / 2);
    // Finds the container point under the view's centre before scaling, then shifts the container
    // by however far that point strayed. In a 200 x 200 view at offset (0, 0), going from scale 1
    // to 2 sends the point (100, 100) to (200, 200), so the offset becomes (-100, -100).
    Vec2 inContainer = m_container->convertToNodeSpace(convertToWorldSpace(centre));
    m_container->setScale(s);
    Vec2 moved = convertToNodeSpace(m_container->convertToWorldSpace(inContainer));
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
    setContentOffset(m_container->getPosition() + (centre - moved));
}

void ScrollView::setZoomScale(float s, bool) { setZoomScale(s); }

// ---------------------------------------------------------------- geometry

Rect ScrollView::getViewRect() const {
    // Uses m_viewSize because getContentSize() answers with the container's size. The result is in
    // world space, so touch locations are tested against it directly.
    return getNodeToWorldTransform().applyRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    // The offset is negated to get the visible part in container coordinates: at scale 1, offset
    // (0, -300) shows the container from y = 300 up. The node's bounding box is in its parent's
    // space, so the node should be a direct child of the container.
    Rect view(-getContentOffset().x, -getContentOffset().y, m_viewSize.width, m_viewSize.height);
    return view.intersectsRect(node->getBoundingBox());
}

// ---------------------------------------------------------------- touches

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // The dispatcher takes no account of visibility, so a hidden view or ancestor has to be ruled
    // out here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Once the drag has moved, further fingers are refused and stay free for other listeners.
    if (m_touches.size() >= 2 || m_touchMoved || !getViewRect().containsPoint(touch->getLocation())) return false;
    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end()) {
        touch->retain();
        m_touches.push_back(touch);
    }
    // Only the first finger starts a drag; a second one is held and claimed, but nothing scrolls
    // while two are down.
    if (m_touches.size() == 1) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        m_dragging = true;
        m_scrollDistance = Vec2();
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end() || !m_dragging) return;
    if (m_touches.size() != 1) return;
    Vec2 now = convertTouchToNodeSpace(touch);
    Vec2 move = now - m_touchPoint;
    // Updated before the view-rect test, so movement made outside the view is dropped rather than
    // applied in one jump when the finger returns.
    m_touchPoint = now;
    m_touchMoved = true;
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    switch (m_direction) {
        case Direction::VERTICAL: move = Vec2(0, move.y); break;
        case Direction::HORIZONTAL: move = Vec2(move.x, 0); break;
        case Direction::BOTH: break;
        case Direction::NONE: return;
    }
    // Remembered as the starting speed of the glide, after the locked axis has been zeroed.
    m_scrollDistance = move;
    setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it == m_touches.end()) return;
    // Must come before the erase and the flag resets below, since it tests both. m_dragging is
    // cleared before the callback's first frame; left set, it would make the callback stop itself
    // at once.
    if (m_touches.size() == 1 && m_touchMoved) schedule(schedule_selector(ScrollView::deaccelerateScrolling));
    m_touches.erase(it);
    touch->release();
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    // These handlers may be called by hand, so a touch the view does not hold is ignored rather
    // than released without a matching retain.
    if (it == m_touches.end()) return;
    m_touches.erase(it);
    touch->release();
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    // Decided once, so the push and pop stay paired even if the clipping flag changes while the
    // children are visited.
    bool clip = renderer && m_clippingToBounds;
    if (clip) {
        AffineTransform mv = parentTransform.concat(getNodeToParentTransform());
        renderer->pushScissor(mv.applyRect(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    }
    Layer::visit(renderer, parentTransform, parentFlags);
    if (clip) renderer->popScissor();
}

}  // namespace extension
}  // namespace engine
