// Node: the scene-graph element everything on screen derives from.
//
// Coordinates: points, origin bottom-left, y up; rotation in degrees,
// clockwise positive. The node-to-parent transform is
//   T(position) * [T(anchorInPoints) unless ignoring anchor] ... as usual:
//   parent <- translate(position) * rotate/skew * scale * translate(-anchorInPoints)
// and, when the anchor is ignored for positioning (layers and scenes by
// default), the anchor does not shift the node. An explicit transform set
// with setNodeToParentTransform replaces the computed one until a transform
// property changes; an additional transform is applied after it (parent
// side). All in double.
//
// Children are drawn in (localZOrder, order of arrival) order; children with
// negative z before the node itself. Touch priority follows the reverse of
// that order.
//
// Lifecycle: onEnter (children after self) -> onEnterTransitionDidFinish;
// onExitTransitionDidStart -> onExit (children first) -> cleanup. isRunning()
// is true exactly between onEnter and onExit. A child added to a running
// parent gets onEnter, and onEnterTransitionDidFinish only when the parent's
// own entry transition has finished (otherwise it comes with the parent's). onEnter resumes the node's
// timers, actions and listeners; onExit pauses them; cleanup stops them.
// They may be called by hand on a node outside the tree.
//
// Ownership: a parent retains its children; runAction retains the action
// through the action manager.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

constexpr int kNodeTagInvalid = -1;

class Node : public Ref {
public:
    ENGINE_CREATE_FUNC(Node)
    ~Node() override;
    virtual bool init();

    // Description for logs and the player's dump ("Node", "Sprite", ...).
    virtual std::string getDescription() const { return "Node"; }

    // ---- children ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first, pre-order search of the whole subtree (self excluded).
    Node* findDescendantByName(const std::string& name) const;
    Vector<Node*>& getChildren() { return m_children; }
    const Vector<Node*>& getChildren() const { return m_children; }
    long getChildrenCount() const { return static_cast<long>(m_children.size()); }
    Node* getParent() const { return m_parent; }
    virtual void setParent(Node* parent) { m_parent = parent; }
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return m_localZOrder; }
    unsigned long getOrderOfArrival() const { return m_orderOfArrival; }

    // ---- identity ----
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    void setUserObject(Ref* obj);
    Ref* getUserObject() const { return m_userObject; }

    // ---- geometry ----
    virtual void setPosition(const Vec2& pos);
    void setPosition(double x, double y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(double x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(double y) { setPosition(Vec2(m_position.x, y)); }
    double getPositionX() const { return m_position.x; }
    double getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(double s);
    virtual void setScale(double sx, double sy);
    virtual void setScaleX(double sx);
    virtual void setScaleY(double sy);
    // The uniform scale (scaleX; logs when they differ, as engines do).
    double getScale() const;
    double getScaleX() const { return m_scaleX; }
    double getScaleY() const { return m_scaleY; }
    virtual void setRotation(double degrees);
    double getRotation() const { return m_rotationX; }
    void setRotationSkewX(double d);
    void setRotationSkewY(double d);
    double getRotationSkewX() const { return m_rotationX; }
    double getRotationSkewY() const { return m_rotationY; }
    void setSkewX(double d);
    void setSkewY(double d);
    double getSkewX() const { return m_skewX; }
    double getSkewY() const { return m_skewY; }
    virtual void setVisible(bool v) { m_visible = v; }
    virtual bool isVisible() const { return m_visible; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    // Transforms.
    virtual const AffineTransform& getNodeToParentTransform() const;
    virtual void setNodeToParentTransform(const AffineTransform& t);
    // Virtual: armature displays (painter nodes) hear every push of their
    // bone transform through it.
    virtual void setAdditionalTransform(const AffineTransform* t);  // null clears
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Content rect mapped into the parent's space (axis-aligned).
    virtual Rect getBoundingBox() const;

    // ---- colour and opacity (cascading to children when enabled) ----
    virtual void setColor(const Color3B& c);
    virtual const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t o);
    virtual uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- scheduling (all paused while not running) ----
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void unscheduleAllSelectors() { unscheduleAllCallbacks(); }
    // Pauses/resumes this node's timers, actions and listeners.
    virtual void pause();
    virtual void resume();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    long getNumberOfRunningActions() const;

    // ---- engine services (the director's by default) ----
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // ---- frame ----
    // visit computes the world transform and, when a renderer is given
    // (a frame is being drawn), draws self and children in order. Headless
    // frames visit with renderer == nullptr so transforms and displays stay
    // current without drawing pixels.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    // World transform computed by the last visit.
    const AffineTransform& getModelViewTransform() const { return m_modelViewTransform; }

    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;

protected:
    Node();
    void markTransformDirty();
    void childrenAlive();
    void insertChild(Node* child, int z);
    // Takes a child out: its exit hooks if running, its cleanup if asked.
    void detachChild(Node* child, bool cleanup);
    // `visit` on every child still attached when its turn comes.
    template <class Visit>
    void forEachStayingChild(Visit visit);
    bool isTransformDirty() const { return m_transformDirty; }

    Vector<Node*> m_children;
    Node* m_parent = nullptr;
    bool m_reorderChildDirty = false;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    double m_scaleX = 1, m_scaleY = 1;
    double m_rotationX = 0, m_rotationY = 0;
    double m_skewX = 0, m_skewY = 0;
    bool m_ignoreAnchorPointForPosition = false;

    int m_localZOrder = 0;
    unsigned long m_orderOfArrival = 0;
    int m_tag = kNodeTagInvalid;
    std::string m_name;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
    bool m_visible = true;
    bool m_running = false;
    bool m_isTransitionFinished = false;  // onEnterTransitionDidFinish seen since onEnter

    uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
    Color3B m_realColor = Color3B::WHITE, m_displayedColor = Color3B::WHITE;
    bool m_cascadeOpacity = false, m_cascadeColor = false;

    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    bool m_transformExplicit = false;
    bool m_useAdditionalTransform = false;
    AffineTransform m_additionalTransform;
    mutable AffineTransform m_transformWithAdditional;
    AffineTransform m_modelViewTransform;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
};

}  // namespace engine
