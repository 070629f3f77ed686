/*
 * Gives a node touch handling, a size that can follow its picture, and renderers kept apart from
 * its ordinary children. A touch first passes the checks in onTouchBegan; once accepted it updates
 * the highlight, is offered to the parents if propagation is on, and last reaches the user's
 * callbacks. A parent may take the touch over with cancelTouchForParent, which turns its end into
 * CANCELED. Size changes lead to onSizeChanged, which asks a parent Layout to arrange its items
 * again. Protected children are outside the normal child list, so drawing, entering, leaving,
 * cleanup, opacity and colour are passed on to them here.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <new>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

const Margin Margin::ZERO{};

// ------------------------------------------------------------ parameters

LayoutParameter* LayoutParameter::create() {
    auto* p = new (std::nothrow) LayoutParameter();
    if (p) p->autorelease();
    return p;
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* p = create();
    if (p) p->m_margin = m_margin;
    return p;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    auto* p = new (std::nothrow) LinearLayoutParameter();
    if (p) p->autorelease();
    return p;
}

// Creates its own type and copies the base's margin by hand; a field added to the class or its
// base must be added here too, or clones lose it.
LayoutParameter* LinearLayoutParameter::clone() {
    LinearLayoutParameter* p = create();
    if (p) {
        p->m_margin = m_margin;
        p->m_gravity = m_gravity;
    }
    return p;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    auto* p = new (std::nothrow) RelativeLayoutParameter();
    if (p) p->autorelease();
    return p;
}

LayoutParameter* RelativeLayoutParameter::clone() {
    RelativeLayoutParameter* p = create();
    if (p) {
        p->m_margin = m_margin;
        p->m_align = m_align;
        p->m_relativeWidgetName = m_relativeWidgetName;
        p->m_relativeLayoutName = m_relativeLayoutName;
    }
    return p;
}

// ------------------------------------------------------------ widget

Widget::Widget() = default;

Widget::~Widget() {
    if (m_touchListener) {
        // The listener's functions hold a bare pointer to this widget, so it must leave the
        // dispatcher before the widget is gone.
        if (m_eventDispatcher) m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
    // A renderer retained elsewhere can outlive the widget and must not keep a dangling parent.
    for (Node* p : m_protectedChildren) p->setParent(nullptr);
    m_protectedChildren.clear();
    safeRelease(m_layoutParameter);
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5, 0.5));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Also blocks touches on widgets below this one, through isAncestorsEnabled, though their look
// does not change.
void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    if (!m_bright)
        onPressStateChangedToDisabled();
    else if (m_highlight)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved calls this repeatedly; the test keeps the look from being set again until the
    // state really changes.
    if (highlighted == m_highlight) return;
    m_highlight = highlighted;
    if (m_bright) {
        if (m_highlight)
            onPressStateChangedToPressed();
        else
            onPressStateChangedToNormal();
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this test a second enabling would register another listener and lose the first.
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (enabled) {
        m_touchListener = EventListenerTouchOneByOne::create();
        m_touchListener->retain();
        m_touchListener->setSwallowTouches(m_swallowTouches);
        // Calls through the virtual functions, so an override such as ScrollView's gets the touch.
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (m_eventDispatcher) m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    } else if (m_touchListener) {
        if (m_eventDispatcher) m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

// Checks the whole chain of parents, so a button scrolled out of a clipping view cannot be pressed
// through whatever lies there.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(getParent()); }

// Climbs from widget to widget and stops at the first parent that is not one; isAncestorsVisible
// climbs through plain nodes too and includes the starting node.
bool Widget::isAncestorsEnabled() const {
    for (Widget* w = getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}

bool Widget::isAncestorsVisible(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Reset first, as ScrollView reads it after the call to know whether this touch landed.
    m_hitted = false;
    if (isVisible() && isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        m_touchBeganPosition = touch->getLocation();
        m_touchMovePosition = m_touchEndPosition = m_touchBeganPosition;
        if (hitTest(m_touchBeganPosition) && isClippingParentContainsPoint(m_touchBeganPosition)) m_hitted = true;
    }
    if (!m_hitted) return false;
    retain();
    // A takeover by a parent lasts for one press; it must be cleared before BEGAN goes up, since a
    // parent may cancel at once.
    m_touchCancelledByParent = false;
    setHighlighted(true);
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    retain();
    m_touchMovePosition = touch->getLocation();
    // The highlight follows the finger out of the widget and back in, until a parent takes the
    // touch; then it stays off, though MOVED is still sent.
    if (!m_touchCancelledByParent) setHighlighted(hitTest(m_touchMovePosition));
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    retain();
    m_touchEndPosition = touch->getLocation();
    // The parents go first because one may still cancel here, and the test below must take that
    // into account.
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // A press dragged off the widget, or into the part a parent clips away, ends as CANCELED
    // without a click.
    bool inside = !m_touchCancelledByParent && hitTest(m_touchEndPosition) &&
                  isClippingParentContainsPoint(m_touchEndPosition);
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    if (m_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
    release();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Passes the event up with its first sender until an override, such as that of a scrollable
    // ScrollView, keeps it.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::cancelTouchForParent() {
    // No callback is called here; the widget hears CANCELED when the touch ends.
    m_touchCancelledByParent = true;
    setHighlighted(false);
}

void Widget::callTouchCallback(TouchEventType type) {
    ccWidgetTouchCallback cb = m_touchEventCallback;  // it may replace itself
    if (cb) cb(this, type);
}

void Widget::pushDownEvent() {
    retain();
    callTouchCallback(TouchEventType::BEGAN);
    release();
}

void Widget::moveEvent() {
    retain();
    callTouchCallback(TouchEventType::MOVED);
    release();
}

void Widget::releaseUpEvent() {
    // Spans both calls: the touch callback may remove the widget, and the click callback still
    // needs it. The click function is read after the first callback, so a change made there
    // counts.
    retain();
    callTouchCallback(TouchEventType::ENDED);
    ccWidgetClickCallback click = m_clickEventCallback;
    if (click) click(this);
    release();
}

void Widget::cancelUpEvent() {
    retain();
    callTouchCallback(TouchEventType::CANCELED);
    release();
}

// ------------------------------------------------------------ layout

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (!parameter) return;
    retainAssign(m_layoutParameter, parameter);
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

LayoutParameter* Widget::getLayoutParameter() {
    if (!m_layoutParameter) {
        m_layoutParameter = LinearLayoutParameter::create();
        if (m_layoutParameter) m_layoutParameter->retain();
    }
    return m_layoutParameter;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // m_customSize survives while it is ignored: after setContentSize(100, 50) on a widget whose
    // renderer is 80 x 30 the size stays 80 x 30, and passing false here brings back 100 x 50.
    m_ignoreSize = ignore;
    Node::setContentSize(ignore ? getVirtualRendererSize() : m_customSize);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    m_customSize = size;
    Node::setContentSize(m_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::onSizeChanged() {
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

void Widget::updateContentSizeWithTextureSize(const Size& textureSize) {
    Node::setContentSize(m_ignoreSize ? textureSize : m_customSize);
    onSizeChanged();
}

void Widget::fitRenderer(Node* renderer, const Size& textureSize) {
    if (!renderer) return;
    renderer->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    // Otherwise the picture is stretched over the content box: 200 x 50 with a 100 x 100 texture
    // gives scales 2 and 0.5. An empty texture keeps scale 1, which avoids a division by zero.
    if (m_ignoreSize || textureSize.width <= 0 || textureSize.height <= 0) {
        renderer->setScale(1.0);
    } else {
        renderer->setScale(m_contentSize.width / textureSize.width, m_contentSize.height / textureSize.height);
    }
}

Vec2 Widget::getWorldPosition() const { return convertToWorldSpace(getAnchorPointInPoints()); }

// ------------------------------------------------------------ renderers

void Widget::addProtectedChild(Node* child, int localZOrder) {
    if (!child || child->getParent()) return;
    child->setLocalZOrder(localZOrder);
    m_protectedChildren.pushBack(child);
    child->setParent(this);
    m_protectedDirty = true;
    child->updateDisplayedOpacity(m_displayedOpacity);
    child->updateDisplayedColor(m_displayedColor);
    // The widget's own onEnter has already run, so a late child has to be entered here.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Widget::removeProtectedChild(Node* child) {
    if (!child || !m_protectedChildren.contains(child)) return;
    // Dropping it from the list may give up the last reference; this one keeps it valid until the
    // end.
    child->retain();
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    child->cleanup();
    child->setParent(nullptr);
    m_protectedChildren.eraseObject(child);
    child->release();
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    uint32_t flags = parentFlags;
    if (isTransformDirty()) flags |= FLAGS_TRANSFORM_DIRTY;
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());

    // As for every node, children below zero go under the widget's own
    // drawing; then the widget's own drawing (a panel's colour), its
    // renderers (pictures, titles), and the other children.
    sortAllChildren();
    const auto& kids = m_children.data();
    size_t i = 0;
    // The list is sorted, so i stops at the first child with z-order 0 or more and the last loop
    // goes on from there.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
    if (renderer) {
        DrawPrimitives::Pass pass(renderer, m_modelViewTransform);
        draw(renderer, m_modelViewTransform, flags);
    }
    if (m_protectedDirty) {
        // Stable, so renderers with equal z-order keep the order they were in.
        std::stable_sort(m_protectedChildren.raw().begin(), m_protectedChildren.raw().end(),
                         [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        m_protectedDirty = false;
    }
    for (Node* p : m_protectedChildren.data()) p->visit(renderer, m_modelViewTransform, flags);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
}

void Widget::onEnter() {
    Node::onEnter();
    // Iterates over a copy, as entering may add or remove renderers; the isRunning test skips one
    // that has been entered already.
    Vector<Node*> copy = m_protectedChildren;
    for (Node* p : copy)
        if (!p->isRunning()) p->onEnter();
    std::function<void()> cb = m_onEnterCallback;
    if (cb) cb();
}

void Widget::onExit() {
    std::function<void()> exitCb = m_onExitCallback;
    if (exitCb) {
        retain();
        exitCb();
        release();
    }
    Vector<Node*> copy = m_protectedChildren;
    for (Node* p : copy)
        if (p->isRunning()) p->onExit();
    Node::onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    Vector<Node*> copy = m_protectedChildren;
    for (Node* p : copy) p->cleanup();
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Must run first: it works out the displayed value handed to the renderers.
    Node::updateDisplayedOpacity(parentOpacity);
    for (Node* p : m_protectedChildren) p->updateDisplayedOpacity(m_displayedOpacity);
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (Node* p : m_protectedChildren) p->updateDisplayedColor(m_displayedColor);
}

}  // namespace ui
}  // namespace engine
