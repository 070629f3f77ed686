/*
 * Keeps timers and per-frame updates in two vectors, with a map that counts what each target has
 * scheduled and holds its pause state. Scheduling first looks for a live entry to change and
 * otherwise adds one, while cancel() marks an entry and sweep() erases the marked ones once no
 * update or bulk removal is in progress. That lets callbacks change the lists while update() walks
 * copies of them. Only the function queue is guarded by a mutex, so all other calls belong on one
 * thread.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Frame times and intervals arrive as floats; a microsecond of slack keeps
// float rounding from pushing a run one frame late.
constexpr double kEpsilon = 1e-6;

// One scheduled timer in either of two forms: isSelector chooses between refTarget with selector,
// and key with callback. Both forms fill in target, the address used for matching and for the
// pause state.
struct Timer {
    void* target = nullptr;
    bool isSelector = false;
    Ref* refTarget = nullptr;
    SEL_SCHEDULE selector = nullptr;
    std::string key;
    ccSchedulerFunc callback;

    double interval = 0;
    double delay = 0;
    unsigned int repeat = 0;
    bool runForever = false;
    bool useDelay = false;
    double elapsed = 0;
    unsigned int timesExecuted = 0;
    bool cancelled = false;
    bool fresh = true;  // added during the update in progress

    void fire(float t) {
        if (isSelector) {
            (refTarget->*selector)(t);
        } else {
            // Run a copy: the callback may unschedule (and so clear) itself.
            ccSchedulerFunc cb = callback;
            cb(t);
        }
    }
};

// One per-frame update. A target has at most one that is not cancelled, because
// scheduleUpdateFunc() reuses or cancels the earlier one.
struct UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    unsigned long order = 0;
    ccSchedulerFunc fn;
    bool cancelled = false;
    bool fresh = true;
};

struct TargetState {
    bool paused = false;
    int timers = 0;
    bool hasUpdate = false;
};

}  // namespace

struct Scheduler::Impl {
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<UpdateEntry>> updates;  // sorted by priority, then order
    // An entry lives as long as its target has an uncancelled timer or update; its counts must
    // follow every schedule and cancel.
    std::unordered_map<void*, TargetState> targets;
    unsigned long updateOrder = 0;
    // A depth, not a flag: a bulk removal called from a callback raises it again, and only the
    // outermost level may sweep.
    int updating = 0;
    bool timersDirty = false;
    bool updatesDirty = false;

    std::mutex fnMutex;
    std::vector<std::function<void()>> functions;

    // The paused argument matters only when the target is new to the map; a known target keeps its
    // state.
    TargetState& targetFor(void* target, bool paused) {
        auto it = targets.find(target);
        if (it == targets.end()) it = targets.emplace(target, TargetState{paused, 0, false}).first;
        return it->second;
    }

    // Erasing the entry also forgets the pause state, so the next thing scheduled on this target
    // brings its own.
    void dropTargetIfEmpty(void* target) {
        auto it = targets.find(target);
        if (it != targets.end() && it->second.timers == 0 && !it->second.hasUpdate) targets.erase(it);
    }

    bool isPaused(void* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }

    // Cancelled timers may linger until the sweep. Skipping them means that unscheduling and
    // scheduling again within one callback creates a new timer instead of reviving the old one.
    Timer* findSelector(SEL_SCHEDULE sel, void* target) const {
        for (const auto& t : timers)
            if (!t->cancelled && t->isSelector && t->target == target && t->selector == sel) return t.get();
        return nullptr;
    }

    Timer* findKey(const std::string& key, void* target) const {
        for (const auto& t : timers)
            if (!t->cancelled && !t->isSelector && t->target == target && t->key == key) return t.get();
        return nullptr;
    }

    UpdateEntry* findUpdate(void* target) const {
        for (const auto& u : updates)
            if (!u->cancelled && u->target == target) return u.get();
        return nullptr;
    }

    // Outside an update this sweeps at once and can free the timer, so callers must not use t
    // afterwards. The early return keeps the target's count from dropping twice for one timer.
    void cancel(Timer* t) {
        if (t->cancelled) return;
        t->cancelled = true;
        t->callback = nullptr;  // free captured state now, not at the sweep
        timersDirty = true;
        auto it = targets.find(t->target);
        if (it != targets.end()) {
            --it->second.timers;
            dropTargetIfEmpty(t->target);
        }
        if (!updating) sweep();
    }

    void cancel(UpdateEntry* u) {
        if (u->cancelled) return;
        u->cancelled = true;
        updatesDirty = true;
        auto it = targets.find(u->target);
        if (it != targets.end()) {
            it->second.hasUpdate = false;
            dropTargetIfEmpty(u->target);
        }
        if (!updating) sweep();
    }

    void sweep() {
        if (timersDirty) {
            timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->cancelled; }),
                         timers.end());
            timersDirty = false;
        }
        if (updatesDirty) {
            // The std::function may own the last reference to captured
            // state; entries are dropped only outside of any update.
            updates.erase(
                std::remove_if(updates.begin(), updates.end(), [](const auto& u) { return u->cancelled; }),
                updates.end());
            updatesDirty = false;
        }
    }

    // Both kinds of timer, by selector and by key, schedule alike: again on
    // the same target and selector or key, the timer only takes the new
    // interval; otherwise a new one, made what it is by `kind`, joins.
    template <class Kind>
    void schedule(Timer* existing, void* target, float interval, unsigned int repeat, float delay, bool paused,
                  Kind kind) {
        if (existing) {
            existing->interval = interval;
            return;
        }
        auto t = std::make_shared<Timer>();
        kind(*t);
        t->target = target;
        t->interval = interval;
        t->repeat = repeat;
        t->delay = delay;
        // A timer born during an update must not be charged for a frame that began before it
        // existed.
        t->fresh = updating > 0;
        t->runForever = repeat == REPEAT_FOREVER;
        t->useDelay = t->delay > 0;
        // Paired with the decrement in cancel(); the target's entry is erased when the count
        // returns to zero and it has no update.
        ++targetFor(target, paused).timers;
        timers.push_back(t);
    }

    // Runs one timer for this frame's dt. Returns nothing; the timer may be
    // cancelled by its own callback or by finishing its runs.
    void step(const std::shared_ptr<Timer>& t, double dt) {
        t->elapsed += dt;
        int fires = 0;
        // Rechecked before each run, since the callback may have cancelled this timer.
        while (!t->cancelled && fires < MAX_CATCH_UP) {
            if (t->useDelay) {
                if (t->elapsed + kEpsilon < t->delay) break;
                // The run after the delay reports all the time gathered, and the excess counts
                // towards the interval. With delay 0.5, interval 0.25 and a step of 1.0, the
                // callback gets 1.0, then 0.25 twice, and nothing is left over.
                double arg = t->elapsed;
                t->elapsed -= t->delay;
                t->useDelay = false;
                runOnce(t, arg);
            } else {
                if (t->interval <= 0) {
                    // Every frame: one run, whatever the dt.
                    if (fires > 0) break;
                    double arg = t->elapsed;
                    t->elapsed = 0;
                    runOnce(t, arg);
                    break;
                }
                if (t->elapsed + kEpsilon < t->interval) break;
                t->elapsed -= t->interval;
                runOnce(t, t->interval);
            }
            ++fires;
        }
        // With interval 0.5 and a step of 6.25, ten runs use up 5.0 and leave 1.25. The two runs
        // still due are dropped and fmod keeps 0.25.
        if (!t->cancelled && fires >= MAX_CATCH_UP && !t->useDelay && t->interval > 0 &&
            t->elapsed + kEpsilon >= t->interval) {
            // Drop the backlog, keep the phase.
            t->elapsed = std::fmod(t->elapsed, t->interval);
        }
        // The slack can let a run go slightly early: 0.0999995 passes for an interval of 0.1 and
        // leaves a tiny negative remainder.
        if (t->elapsed < 0) t->elapsed = 0;
    }

    void runOnce(const std::shared_ptr<Timer>& t, double arg) {
        ++t->timesExecuted;
        // The first run is not counted as a repeat: with repeat 2, the counts 1 and 2 are not
        // above it and 3 is, so the timer runs three times.
        bool last = !t->runForever && t->timesExecuted > t->repeat;
        t->fire(static_cast<float>(arg));
        // Does nothing if the callback has already unscheduled its own timer.
        if (last) cancel(t.get());
    }
};

Scheduler::Scheduler() : m_impl(new Impl) {}

Scheduler::~Scheduler() { delete m_impl; }

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) {
        assertLog("Argument must be non-nil", __FILE__, __LINE__);
        return;
    }
    // Targets are compared by address, so pausing or unscheduling everything for this target needs
    // the same pointer value.
    void* key = static_cast<void*>(target);
    m_impl->schedule(m_impl->findSelector(selector, key), key, interval, repeat, delay, paused, [&](Timer& t) {
        t.isSelector = true;
        t.refTarget = target;
        t.selector = selector;
    });
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!selector || !target) return;
    if (Timer* t = m_impl->findSelector(selector, static_cast<void*>(target))) m_impl->cancel(t);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return target && m_impl->findSelector(selector, static_cast<void*>(target)) != nullptr;
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) {
        assertLog("Argument must be non-nil", __FILE__, __LINE__);
        return;
    }
    if (key.empty()) {
        assertLog("key should not be empty!", __FILE__, __LINE__);
        return;
    }
    m_impl->schedule(m_impl->findKey(key, target), target, interval, repeat, delay, paused, [&](Timer& t) {
        t.key = key;
        t.callback = callback;
    });
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (!target) return;
    if (Timer* t = m_impl->findKey(key, target)) m_impl->cancel(t);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return target && m_impl->findKey(key, target) != nullptr;
}

void Scheduler::scheduleUpdateFunc(void* target, int priority, bool paused, const ccSchedulerFunc& fn) {
    if (!target || !fn) return;
    if (UpdateEntry* u = m_impl->findUpdate(target)) {
        if (u->priority == priority) {
            // The entry keeps its place among equal priorities, and the paused argument is
            // ignored.
            u->fn = fn;
            return;
        }
        // A new priority: the entry moves to its new place in the order.
        m_impl->cancel(u);
    }
    auto u = std::make_shared<UpdateEntry>();
    u->target = target;
    u->priority = priority;
    u->order = ++m_impl->updateOrder;
    u->fn = fn;
    u->fresh = m_impl->updating > 0;
    TargetState& ts = m_impl->targetFor(target, paused);
    ts.hasUpdate = true;
    auto& v = m_impl->updates;
    // The new entry has the highest order number, so it lands behind its equals: a 0 added to
    // priorities -1, 0, 0, 5 goes in just before the 5.
    auto pos = std::upper_bound(v.begin(), v.end(), u, [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order < b->order;
    });
    v.insert(pos, u);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* u = m_impl->findUpdate(target)) m_impl->cancel(u);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    ++m_impl->updating;  // defer the sweep until the loop is done
    for (auto& t : m_impl->timers)
        if (!t->cancelled && t->target == target) m_impl->cancel(t.get());
    for (auto& u : m_impl->updates)
        if (!u->cancelled && u->target == target) m_impl->cancel(u.get());
    --m_impl->updating;
    // When called from a callback the depth is still above zero here, and the enclosing update()
    // does the sweep.
    if (!m_impl->updating) m_impl->sweep();
}

// This minimum is one above PRIORITY_SYSTEM, so only updates at exactly the system priority
// survive.
void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    ++m_impl->updating;
    // Timers carry no priority, so all of them go whatever the minimum is.
    for (auto& t : m_impl->timers)
        if (!t->cancelled) m_impl->cancel(t.get());
    for (auto& u : m_impl->updates)
        if (!u->cancelled && u->priority >= minPriority) m_impl->cancel(u.get());
    --m_impl->updating;
    if (!m_impl->updating) m_impl->sweep();
}

size_t Scheduler::getTimerCount() const {
    size_t n = 0;
    // During an update the vector can still hold cancelled timers, which must not be counted.
    for (const auto& t : m_impl->timers)
        if (!t->cancelled) ++n;
    return n;
}

void Scheduler::pauseTarget(void* target) {
    auto it = m_impl->targets.find(target);
    if (it != m_impl->targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = m_impl->targets.find(target);
    if (it != m_impl->targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return m_impl->isPaused(target); }

void Scheduler::performFunctionInMainThread(const std::function<void()>& fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_impl->fnMutex);
    m_impl->functions.push_back(fn);
}

void Scheduler::runFunctionsToBePerformed() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(m_impl->fnMutex);
        // Swapping the queue out lets the functions run without the lock. One that queues another
        // would otherwise deadlock on the mutex; the new function waits for the next call.
        now.swap(m_impl->functions);
    }
    for (auto& fn : now) fn();
}

void Scheduler::discardFunctionsToBePerformed() {
    // Declared before the lock, so it is destroyed after the unlock: destructors of captured state
    // run without the mutex held and may queue functions themselves.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(m_impl->fnMutex);
    dropped.swap(m_impl->functions);
}

void Scheduler::update(float rawDt) {
    double dt = static_cast<double>(rawDt) * static_cast<double>(m_timeScale);
    Impl& im = *m_impl;
    // Runs before the depth is raised, so timers and updates scheduled by these functions already
    // take part in this frame.
    runFunctionsToBePerformed();

    ++im.updating;
    // Entries added during an earlier update become eligible now; whatever is added from here on
    // stays fresh until the next one.
    for (auto& u : im.updates) u->fresh = false;
    for (auto& t : im.timers) t->fresh = false;

    // Snapshots: callbacks may add or remove entries; additions wait for the
    // next frame, removals are honoured through the cancelled flag.
    std::vector<std::shared_ptr<UpdateEntry>> updates = im.updates;
    for (auto& u : updates) {
        if (u->cancelled || u->fresh || im.isPaused(u->target)) continue;
        // Run from a copy, because the callback may replace u->fn by scheduling its own target
        // again at the same priority.
        ccSchedulerFunc fn = u->fn;
        fn(static_cast<float>(dt));
    }

    // Copied only after the updates have run, so it can include timers they added; the fresh flag
    // holds those back until the next frame.
    std::vector<std::shared_ptr<Timer>> timers = im.timers;
    for (auto& t : timers) {
        // Checked just before each step, so a timer paused or cancelled by an earlier callback in
        // this frame is skipped and gathers no time.
        if (t->cancelled || t->fresh || im.isPaused(t->target)) continue;
        im.step(t, dt);
    }
    --im.updating;
    if (!im.updating) im.sweep();
}

}  // namespace engine
