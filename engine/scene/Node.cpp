#include "engine/scene/Node.h"

#include <algorithm>
#include <new>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
unsigned long g_globalOrderOfArrival = 1;
}

Node::Node() {
    Director* d = Director::getInstance();
    m_scheduler = d->getScheduler();
    m_actionManager = d->getActionManager();
    m_eventDispatcher = d->getEventDispatcher();
    safeRetain(m_scheduler);
    safeRetain(m_actionManager);
    safeRetain(m_eventDispatcher);
}

Node::~Node() {
    // Children first lose their parent link so nothing points back at us.
    for (Node* child : m_children) child->m_parent = nullptr;
    m_children.clear();
    if (m_actionManager) m_actionManager->removeAllActionsFromTarget(this);
    if (m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    if (m_eventDispatcher) m_eventDispatcher->removeEventListenersForTarget(this);
    safeRelease(m_userObject);
    safeRelease(m_scheduler);
    safeRelease(m_actionManager);
    safeRelease(m_eventDispatcher);
}

bool Node::init() { return true; }

// ---------------------------------------------------------------- children

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : -1); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->m_tag : -1); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        assertLog("Argument must be non-nil", __FILE__, __LINE__);
        return;
    }
    if (child->m_parent) {
        assertLog("child already added. It can't be added again", __FILE__, __LINE__);
        return;
    }
    child->m_tag = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) {
        assertLog("Argument must be non-nil", __FILE__, __LINE__);
        return;
    }
    if (child->m_parent) {
        assertLog("child already added. It can't be added again", __FILE__, __LINE__);
        return;
    }
    child->m_name = name;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    m_reorderChildDirty = true;
    m_children.pushBack(child);
    child->m_localZOrder = z;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    child->setParent(this);
    child->markTransformDirty();
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    if (m_eventDispatcher) m_eventDispatcher->setDirtyForNode(this);
    if (m_running) {
        child->onEnter();
        // A child joining a scene whose entry transition still runs gets
        // its "did finish" with the rest of the scene, not twice.
        if (m_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (m_children.getIndex(child) >= 0) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool doCleanup) {
    // Keep the child alive through its exit hooks even if they release it.
    child->retain();
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    // The hooks may have changed the list: look the child up again.
    long now = m_children.getIndex(child);
    if (now >= 0) m_children.erase(static_cast<size_t>(now));
    if (m_eventDispatcher) m_eventDispatcher->setDirtyForNode(this);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
    else
        log("removeChildByTag(tag = %d): child not found!", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name))
        removeChild(c, cleanup);
    else
        log("removeChildByName(name = %s): child not found!", name.c_str());
}

// The walk goes over a copy of the list, which keeps each child alive: a
// child's hook may add or remove siblings, and one that has left this node
// meanwhile is passed over.
template <class Visit>
void Node::forEachStayingChild(Visit visit) {
    Vector<Node*> copy = m_children;
    for (Node* c : copy)
        if (c->m_parent == this) visit(c);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    forEachStayingChild([cleanup, this](Node* child) { detachChild(child, cleanup); });
    if (m_eventDispatcher) m_eventDispatcher->setDirtyForNode(this);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : m_children) {
        if (c->m_name == name) return c;
        if (Node* d = c->findDescendantByName(name)) return d;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) return;
    m_reorderChildDirty = true;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    child->m_localZOrder = z;
    if (m_eventDispatcher) m_eventDispatcher->setDirtyForNode(this);
}

void Node::setLocalZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

void Node::sortAllChildren() {
    if (!m_reorderChildDirty) return;
    auto& v = m_children.raw();
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderChildDirty = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* obj) { retainAssign(m_userObject, obj); }

// ---------------------------------------------------------------- geometry

void Node::markTransformDirty() {
    m_transformDirty = true;
    m_transformExplicit = false;
}

void Node::setPosition(const Vec2& pos) {
    if (m_position == pos) return;
    m_position = pos;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = static_cast<float>(m_position.x);
    if (y) *y = static_cast<float>(m_position.y);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (m_anchorPoint == anchor) return;
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    if (m_contentSize == size) return;
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(double s) { setScale(s, s); }

void Node::setScale(double sx, double sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(double sx) {
    m_scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(double sy) {
    m_scaleY = sy;
    markTransformDirty();
}

double Node::getScale() const { return m_scaleX; }

void Node::setRotation(double d) {
    m_rotationX = m_rotationY = d;
    markTransformDirty();
}

void Node::setRotationSkewX(double d) {
    m_rotationX = d;
    markTransformDirty();
}

void Node::setRotationSkewY(double d) {
    m_rotationY = d;
    markTransformDirty();
}

void Node::setSkewX(double d) {
    m_skewX = d;
    markTransformDirty();
}

void Node::setSkewY(double d) {
    m_skewY = d;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_ignoreAnchorPointForPosition) return;
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (m_transformDirty && !m_transformExplicit) {
        Vec2 anchor = getAnchorPointInPoints();
        double x = m_position.x, y = m_position.y;
        if (m_ignoreAnchorPointForPosition) {
            x += anchor.x;
            y += anchor.y;
        }
        // Rotation (clockwise) with independent x/y rotation skews.
        double rx = degreesToRadians(m_rotationX), ry = degreesToRadians(m_rotationY);
        double cx = std::cos(rx), sx = std::sin(rx);
        double cy = std::cos(ry), sy = std::sin(ry);
        AffineTransform t;
        t.a = cy * m_scaleX;
        t.b = -sy * m_scaleX;
        t.c = sx * m_scaleY;
        t.d = cx * m_scaleY;
        if (m_skewX != 0 || m_skewY != 0) {
            AffineTransform skew{1, std::tan(degreesToRadians(m_skewY)), std::tan(degreesToRadians(m_skewX)), 1, 0,
                                 0};
            t = t.concat(skew);
        }
        // Move the anchor to the origin before rotating/scaling.
        t.tx = x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = y - (t.b * anchor.x + t.d * anchor.y);
        m_transform = t;
        m_transformDirty = false;
    }
    if (m_useAdditionalTransform) {
        // The additional transform acts on the parent side of the node's own.
        m_transformWithAdditional = m_additionalTransform.concat(m_transform);
        return m_transformWithAdditional;
    }
    return m_transform;
}

void Node::setNodeToParentTransform(const AffineTransform& t) {
    m_transform = t;
    m_transformDirty = false;
    m_transformExplicit = true;
}

void Node::setAdditionalTransform(const AffineTransform* t) {
    if (t) {
        m_additionalTransform = *t;
        m_useAdditionalTransform = true;
    } else {
        m_useAdditionalTransform = false;
    }
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    Rect r(0, 0, m_contentSize.width, m_contentSize.height);
    return getNodeToParentTransform().applyRect(r);
}

// ---------------------------------------------------------------- colour

void Node::setColor(const Color3B& c) {
    m_realColor = c;
    Color3B parentColor = Color3B::WHITE;
    if (m_parent && m_parent->isCascadeColorEnabled()) parentColor = m_parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    m_displayedColor.r = static_cast<uint8_t>(m_realColor.r * parent.r / 255);
    m_displayedColor.g = static_cast<uint8_t>(m_realColor.g * parent.g / 255);
    m_displayedColor.b = static_cast<uint8_t>(m_realColor.b * parent.b / 255);
    if (m_cascadeColor)
        for (Node* c : m_children) c->updateDisplayedColor(m_displayedColor);
}

void Node::setOpacity(uint8_t o) {
    m_realOpacity = o;
    uint8_t parentOpacity = 255;
    if (m_parent && m_parent->isCascadeOpacityEnabled()) parentOpacity = m_parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* c : m_children) c->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (m_cascadeOpacity == on) return;
    m_cascadeOpacity = on;
    const uint8_t passed = on ? m_displayedOpacity : 255;
    for (Node* c : m_children) c->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool on) {
    if (m_cascadeColor == on) return;
    m_cascadeColor = on;
    const Color3B passed = on ? m_displayedColor : Color3B::WHITE;
    for (Node* c : m_children) c->updateDisplayedColor(passed);
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    m_isTransitionFinished = false;
    m_running = true;
    resume();
    forEachStayingChild([](Node* c) {
        if (!c->m_running) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    m_isTransitionFinished = true;
    forEachStayingChild([](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachStayingChild([](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    forEachStayingChild([](Node* c) {
        if (c->m_running) c->onExit();
    });
    pause();
    m_running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> copy = m_children;
    for (Node* c : copy) c->cleanup();
}

void Node::pause() {
    if (m_scheduler) m_scheduler->pauseTarget(this);
    if (m_actionManager) m_actionManager->pauseTarget(this);
    if (m_eventDispatcher) m_eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (m_scheduler) m_scheduler->resumeTarget(this);
    if (m_actionManager) m_actionManager->resumeTarget(this);
    if (m_eventDispatcher) m_eventDispatcher->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- scheduling

void Node::update(float) {}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    m_scheduler->scheduleUpdateFunc(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { m_scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE sel) { schedule(sel, 0.0f, REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE sel, float interval) { schedule(sel, interval, REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE sel, float interval, unsigned int repeat, float delay) {
    m_scheduler->schedule(sel, this, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(SEL_SCHEDULE sel, float delay) { schedule(sel, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE sel) { m_scheduler->unschedule(sel, this); }

bool Node::isScheduled(SEL_SCHEDULE sel) const { return m_scheduler->isScheduled(sel, const_cast<Node*>(this)); }

void Node::schedule(const std::function<void(float)>& cb, const std::string& key) {
    schedule(cb, 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, const std::string& key) {
    schedule(cb, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    m_scheduler->schedule(cb, this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key) {
    schedule(cb, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { m_scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { m_scheduler->unscheduleAllForTarget(this); }

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        assertLog("Argument must be non-nil", __FILE__, __LINE__);
        return nullptr;
    }
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { m_actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { m_actionManager->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, this); }

long Node::getNumberOfRunningActions() const { return m_actionManager->getNumberOfRunningActionsInTarget(this); }

Scheduler* Node::getScheduler() const { return m_scheduler; }
ActionManager* Node::getActionManager() const { return m_actionManager; }
EventDispatcher* Node::getEventDispatcher() const { return m_eventDispatcher; }

// ---------------------------------------------------------------- frame

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    uint32_t flags = parentFlags;
    if (m_transformDirty) flags |= FLAGS_TRANSFORM_DIRTY;
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());

    sortAllChildren();
    // Visiting never changes the children list (armature displays live
    // outside the tree), so iterate in place.
    const auto& kids = m_children.data();
    size_t i = 0;
    for (; i < kids.size(); ++i) {
        Node* c = kids[i];
        if (c->m_localZOrder >= 0) break;
        c->visit(renderer, m_modelViewTransform, flags);
    }
    if (renderer) {
        DrawPrimitives::Pass pass(renderer, m_modelViewTransform);
        draw(renderer, m_modelViewTransform, flags);
    }
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

}  // namespace engine
