// The scheduler: selector timers and keyed callback timers on any Ref
// target, per-frame update selectors with priority, pause/resume per target,
// and a queue of functions handed to the main thread from other threads.
//
// Rules (the game relies on each):
//  - `repeat` counts extra runs: repeat 0 fires once, REPEAT_FOREVER never stops.
//  - Scheduling the same target + selector (or target + key) again updates
//    interval/repeat/delay and keeps one timer.
//  - A node's timers are added paused until the node is running (Node does
//    this by passing paused = !isRunning()).
//  - One long frame fires a repeating timer once per whole interval elapsed,
//    at most 10 times in that frame; the rest of the backlog is dropped.
//  - Unscheduling (even the running timer, or everything) from inside a
//    callback is safe; a timer added during update starts next frame.
//  - Functions queued with performFunctionInMainThread run at the start of
//    the next update, in order, on the main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

using SEL_SCHEDULE = void (Ref::*)(float);
using ccSchedulerFunc = std::function<void(float)>;

#define schedule_selector(SEL) static_cast<::engine::SEL_SCHEDULE>(&SEL)

constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;

class Scheduler : public Ref {
public:
    static constexpr int PRIORITY_SYSTEM = -2147483647 - 1;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    // Advances every timer and update selector by dt (seconds).
    void update(float dt);

    // Selector timers.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Keyed callbacks; target is only an identity (may be any pointer).
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Per-frame update(dt) of a Ref whose class overrides `update`; lower
    // priority runs first. T must have `void update(float)`.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateFunc(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void scheduleUpdateFunc(void* target, int priority, bool paused, const ccSchedulerFunc& fn);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every dt (1 = normal).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Thread-safe: queue work for the main thread.
    void performFunctionInMainThread(const std::function<void()>& fn);
    // Runs what is queued now (the director does this at the start of update).
    void runFunctionsToBePerformed();

    struct Impl;

private:
    Impl* m_impl;
    float m_timeScale = 1.0f;
};

}  // namespace engine
