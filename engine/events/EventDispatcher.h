// The event dispatcher: touch (one-by-one and all-at-once), keyboard and
// custom events. Scene-graph listeners are ordered by drawing order, front
// first; fixed-priority listeners by their number. Listeners bound to a
// node pause while it is not running and are removed with it. While a
// transition runs the director disables dispatch: nothing is delivered.
//
// Order of one dispatch:
//   1. fixed priority < 0, ascending (ties: order of registration)
//   2. scene-graph listeners, front to back: the running scene is walked
//      the way visit draws it (children sorted by local z then order of
//      arrival; children with z < 0 before their parent, the others after)
//      and the node drawn last is asked first. A node's own listeners keep
//      their order of registration. Listeners of nodes that are not
//      running, or not in the running scene, are skipped.
//   3. fixed priority > 0, ascending.
// A node taken out of the tree keeps its listeners, paused, until it runs
// again or is destroyed (then they are removed); cleanup does not remove
// them.
// Visibility plays no part: a hidden node's listeners still hear touches
// (widgets and game code test visibility themselves, as they must).
// The order is worked out afresh for every dispatch, so setDirtyForNode has
// nothing to do; it stays for the node's sake.
//
// Touches: per touch, the one-by-one listeners in that order (began asks
// each until a swallowing listener claims it; moved/ended/cancelled go to
// the claimants only), then the all-at-once listeners with the touches that
// no swallowing claimant took.
//
// Changes from inside callbacks are safe: the listeners of a dispatch are
// retained until it ends, a listener added during a dispatch is not asked
// for the event in progress (it joins when the outermost dispatch ends), and
// a removed listener (also through its node being destroyed in its own
// callback) is not called again.
//
// Disabled (setEnabled(false), while a transition runs): dispatchEvent and
// dispatchCustomEvent deliver nothing, and input the host queued is dropped
// when the frame flushes it - it is not kept for after the transition.
// Touch bookkeeping still follows dropped input, so a finger lifted during
// a transition does not leave a stale claim behind.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;
class Event;
class EventCustom;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // ---- registration ----
    // The listener's priority follows the node's place in the drawing order.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners: logged and refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1; returns it (owned by the
    // dispatcher) so that it can be removed later.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    // Number of registered listeners (tests, the player's dump).
    size_t getListenerCount() const;

    // ---- dispatch (synchronous) ----
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Node lifecycle hooks (called by Node).
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    // The drawing order changed (child added, removed or re-z-ordered).
    void setDirtyForNode(Node* node);

    // Host input. The host queues raw input between frames; the director
    // delivers the queue at the start of its next frame (step 1 of the
    // frame order). Locations are in window points (the design space the GL
    // view maps to), y up. queueTouch/queueKey may be called from any
    // thread; flushQueuedInput on the main thread only. A began for an id
    // already down replaces the old touch; moved/ended/cancelled for an id
    // that is not down are ignored.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, int id, double x, double y);
    void queueKey(int keyCode, bool pressed);
    void flushQueuedInput();
    // Window height in points, for Touch::getLocationInView (y down).
    void setInputViewHeight(double height);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // The tree whose drawing order ranks scene-graph listeners; null (the
    // default) means the director's running scene. Not retained.
    void setSceneGraphRoot(Node* root);

    struct Impl;

private:
    Impl* m_impl;
    bool m_enabled = true;
};

}  // namespace engine
