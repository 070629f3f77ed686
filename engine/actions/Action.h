// Actions: timed changes of a node's properties, stepped once per frame by
// the ActionManager (see ActionManager.h for the frame rules).
//
// Time model (every action keeps it; it is the scheduler's too):
//  - An action run at any point of frame N, or between frames N and N+1,
//    starts at the clock time of frame N. Its first step is in the next
//    ActionManager::update and counts that update's dt in full; an action
//    added during an update (from a CallFunc, say) takes a step of dt 0 in
//    that same update. So an action of duration d ends in the first frame
//    whose clock is at least d later than the frame it was run in, and a
//    chain started from a callback stays on the frame clock. Input and
//    queued main-thread functions, delivered at the start of frame N+1 but
//    queued between the frames, count as run at frame N's time as well (as
//    for timers). Elapsed time is kept in double, so long actions (hours)
//    don't lose resolution.
//  - A finite action is done when its elapsed time reaches its duration
//    (within a microsecond, so that sums of float frame times such as
//    3 x 0.1f still end on the frame they mean). Its last update is always
//    update(1.0) exactly, so end values are exact: MoveTo lands on its point,
//    MoveBy on start + delta, FadeTo on its opacity.
//  - A zero-duration action (DelayTime(0), MoveTo(0, p), an instant action)
//    completes on its first step, i.e. in the next action update, never
//    synchronously inside runAction.
//  - An action removed from the manager before it is done (stopAction,
//    stopAllActions, cleanup) is stopped: stop() clears its target, so a
//    composite in the middle of its step stops stepping its children.
//    Nothing is reset: the node stays where the action left it (Blink alone
//    puts the node's visibility back).
//
// Ownership: actions are Refs made by create() factories (autoreleased).
// The manager retains running actions; composites retain their children.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override = default;

    // A fresh copy in its initial state (not started).
    virtual Action* clone() const = 0;
    // The action that undoes this one, autoreleased; null (and a log line)
    // where that means nothing (the "To" actions, CallFunc, RemoveSelf...).
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    // Called by the manager when the action is added. Subclasses call the
    // base first.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; clears the target.
    virtual void stop();
    // One frame: dt in seconds.
    virtual void step(float dt);
    // Progress t: 0 at the start, exactly 1 at the end. Easings may pass
    // values slightly outside [0, 1] (back, elastic); leaf actions
    // extrapolate then.
    virtual void update(double t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // the node being changed (not retained)
    Node* m_originalTarget = nullptr;  // the node it was run on (not retained)
    int m_tag = INVALID_TAG;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return m_duration; }
    void setDuration(double d) { m_duration = d < 0 ? 0 : d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;
    double m_duration = 0;
};

class ActionInterval;

// Runs an interval action at a different speed (1 = normal). Not finite:
// it cannot go in a Sequence. Changing the speed takes effect next step.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;

    float getSpeed() const { return m_speed; }
    void setSpeed(float s) { m_speed = s; }
    ActionInterval* getInnerAction() const { return m_inner; }

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    Speed() = default;
    ActionInterval* m_inner = nullptr;
    float m_speed = 1;
};

}  // namespace engine
