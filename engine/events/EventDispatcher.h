// The event dispatcher: touch (one-by-one and all-at-once), keyboard and
// custom events. Scene-graph listeners are ordered by drawing order, front
// first; fixed-priority listeners by their number. Listeners bound to a
// node pause while it is not running and are removed with it. While a
// transition runs the director disables dispatch: nothing is delivered.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Event;
class EventListener;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Node lifecycle hooks (called by Node).
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    // The drawing order changed (child added, removed or re-z-ordered).
    void setDirtyForNode(Node* node);

    // Host input. The host queues raw input between frames; the director
    // delivers the queue at the start of its next frame (step 1 of the
    // frame order). Locations are in window points (the design space the
    // GL view maps to), y up.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, int id, double x, double y);
    void queueKey(int keyCode, bool pressed);
    void flushQueuedInput();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    struct Impl;

private:
    Impl* m_impl;
    bool m_enabled = true;
};

}  // namespace engine
