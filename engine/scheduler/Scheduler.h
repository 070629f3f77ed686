// The scheduler: selector timers and keyed callback timers on any Ref
// target, per-frame update selectors with priority, pause/resume per target,
// and a queue of functions handed to the main thread from other threads.
//
// Order of one update(dt) (dt already multiplied by the time scale):
//   1. functions queued with performFunctionInMainThread, in order;
//   2. update selectors by priority: negative first (the action manager is
//      PRIORITY_SYSTEM, so it runs first of all), then 0, then positive;
//      equal priorities in the order they were scheduled;
//   3. timers, in the order they were first scheduled.
//
// Rules (the game relies on each):
//  - `repeat` counts extra runs: repeat 0 fires once, REPEAT_FOREVER never
//    stops. A timer ends by itself after its last run.
//  - Time is accumulated per timer in double, from the first update after
//    it was scheduled (a timer added during an update starts next frame).
//    The first run comes when the accumulated time reaches the delay (when
//    delay > 0) or else the interval; later runs every interval. "Reaches"
//    allows 1 microsecond for float rounding of frame times and intervals,
//    so a 0.1 s timer at 60 frames per second fires on the 6th frame.
//    Interval 0 means once per frame.
//  - A callback receives the time its run accounts for: the accumulated
//    time for the first run after the delay (or with interval 0), the
//    interval otherwise.
//  - One long frame fires a repeating timer once per whole interval elapsed,
//    at most 10 times in that frame; the rest of the backlog is dropped (the
//    fraction of an interval is kept, so the phase stays).
//  - Scheduling the same target + selector (or target + key) again while it
//    is scheduled only updates the interval: it keeps one timer, its
//    accumulated time, repeat count and delay.
//  - Pause state is per target. The `paused` flag given when scheduling
//    applies when the target has nothing scheduled yet; otherwise the target
//    keeps its state. A node passes paused = !isRunning(), so a node's
//    timers and update do not advance until it enters the stage.
//    pauseTarget/resumeTarget on a target with nothing scheduled does
//    nothing. Paused timers do not accumulate time.
//  - Targets are not retained; a Node unschedules itself when destroyed.
//  - Unscheduling (even the running timer, or everything) from inside a
//    callback is safe; a removed timer or update is not called again.
//  - unscheduleAll keeps system-priority updates (the action manager).
//  - Functions queued with performFunctionInMainThread (from any thread)
//    run at the start of the next update, in order, on the main thread.
#pragma once

#include <cstddef>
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

    // Fires per timer in one update at most (the catch-up cap).
    static constexpr int MAX_CATCH_UP = 10;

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
    // All timers and the updates of priority >= minPriority; with
    // PRIORITY_SYSTEM everything goes (the director's reset).
    void unscheduleAllWithMinPriority(int minPriority);
    // Number of live timers (not updates); tests use it.
    size_t getTimerCount() const;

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
    // Drops what is queued (the director's reset).
    void discardFunctionsToBePerformed();

    struct Impl;

private:
    Impl* m_impl;
    float m_timeScale = 1.0f;
};

}  // namespace engine
