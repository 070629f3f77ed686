/*
 * Runs actions that take time on a Node: leaf actions interpolate one property, and composites
 * drive child actions. A create function builds the action and hands it to the autorelease pool;
 * startWithTarget then records start values, and step adds dt to m_elapsed and passes the total to
 * stepTo. For a leaf, stepTo turns the seconds into a progress for update; Sequence, Spawn and the
 * repeats override it and work in seconds through advanceTo, finishing a child with update(1.0)
 * and then stop. A child's update can run callbacks that stop or restart its parent, so the
 * advanceTo loops compare m_target and m_runCount with what they held on entry. Overrides of
 * startWithTarget call the base first, because it resets the clock.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Last step of the create functions: the caller gets a pointer it doesn't own and must retain to
// keep. Null passes through, which DelayTime::create relies on when allocation fails.
template <class T>
T* finish(T* p) {
    if (p) p->autorelease();
    return p;
}

double clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// Progress of a child of length d at local time `local` (seconds since the
// child started): exactly 1 once it has reached its end.
double childProgress(double local, double d) {
    // A length of zero counts as finished at once, which also keeps the division below away from
    // zero. With d = 2, a local time of 1.9999995 is within the tolerance and gives exactly 1.0,
    // while 0.5 gives 0.25.
    if (d <= 0 || local + ActionInterval::kTimeEpsilon >= d) return 1.0;
    return clamp01(local / d);
}

// Limit on the iterations of a zero-length body in one RepeatBase::advanceTo call. Such iterations
// use up no time, so a count in the billions would otherwise run in full within a single step.
constexpr uint64_t kMaxZeroLengthIterations = 1000000;

}  // namespace

// A running child of a Sequence or Spawn at `local` seconds into it.
static void driveChild(FiniteTimeAction* a, bool forever, double local, double d) {
    // The static_cast holds only because `forever` comes from the dynamic_cast made when the
    // composite was built. A RepeatForever needs seconds: its duration is infinite, so a fraction
    // of it would stay at 0.
    if (forever)
        static_cast<RepeatForever*>(a)->advance(local);
    else
        a->update(childProgress(local, d));
}

namespace {

}  // namespace

// ---------------------------------------------------------------- ActionInterval

void ActionInterval::initWithDuration(double d) {
    setDuration(d);
    m_elapsed = 0;
    m_firstTick = true;
}

// The m_firstTick test keeps a zero-length action from counting as done before its first step,
// since 0 + kTimeEpsilon >= 0 is already true right after the start.
bool ActionInterval::isDone() const { return !m_firstTick && m_elapsed + kTimeEpsilon >= m_duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Never reset, so a restart from inside a callback always shows up as a different number in
    // the advanceTo that is still on the stack.
    ++m_runCount;
    m_elapsed = 0;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    m_firstTick = false;
    // The sum is kept in double although dt is a float, so small steps still add up well after a
    // long run.
    m_elapsed += dt;
    stepTo(m_elapsed);
}

// Used by the leaf actions. The composites replace it because going from seconds to a fraction and
// back would blur the boundaries between children.
void ActionInterval::stepTo(double elapsed) { update(childProgress(elapsed, m_duration)); }

// Default for kinds with no meaningful reverse, such as MoveTo, whose starting point isn't known
// until it runs. Composites pass the null on, so callers must check the result.
ActionInterval* ActionInterval::reverse() const {
    log("ActionInterval::reverse: this action has no reverse");
    return nullptr;
}

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return createWithList(actions.data()); }

// Lays the children end to end: m_starts holds the sum of the durations before each one. Durations
// 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. m_starts, m_forever and m_actions must stay
// the same length, so a skipped null adds to none of them.
Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Sequence();
    if (!s) return nullptr;
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;  // the "..., nullptr" terminator, or a failed create
        s->m_starts.push_back(total);
        total += a->getDuration();
        s->m_actions.pushBack(a);
        s->m_forever.push_back(dynamic_cast<RepeatForever*>(a) != nullptr);
    }
    if (s->m_actions.empty()) {
        log("Sequence::create: no actions");
        // A plain delete is right here because the object hasn't been given to the autorelease
        // pool yet; finish() does that at the end.
        delete s;
        return nullptr;
    }
    s->initWithDuration(total);
    return finish(s);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : m_actions) copies.push_back(a->clone());
    return createWithList(copies);
}

// Reverses each child and also their order. One child without a reverse makes the whole result
// null, rather than a sequence with a gap in it.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> list;
    for (auto it = m_actions.data().rbegin(); it != m_actions.data().rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        list.push_back(r);
    }
    return createWithList(list);
}

// No child is started here. Each one starts in advanceTo when its turn comes, so that it reads its
// start values after the children before it have moved the target.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // At most one child is running at a time, and the earlier ones were stopped as they finished.
    // The target check skips a child that has already been stopped.
    if (m_currentStarted && m_current < m_actions.size()) {
        FiniteTimeAction* a = m_actions.at(m_current);
        if (a->getTarget()) a->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

// Entry used when a parent drives this by progress. At t >= 1 the exact duration and the end flag
// are passed, so rounding in the multiplication can't leave the last child unfinished.
void Sequence::update(double t) {
    const bool end = t >= 1.0;
    advanceTo(end ? m_duration : clamp01(t) * m_duration, end);
}

void Sequence::stepTo(double elapsed) { advanceTo(elapsed, elapsed + kTimeEpsilon >= m_duration); }

// Finishes every child whose end lies at or before `now`, then gives the one after it a partial
// update. With durations 1, 0 and 2 and now = 1.5, the first two get update(1.0) and stop in this
// call, and the third starts and gets progress 0.25.
void Sequence::advanceTo(double now, bool end) {
    // Keep ourselves alive: a child's callback may drop the last reference.
    retain();
    const uint64_t run = m_runCount;
    while (m_target && m_runCount == run && m_current < m_actions.size()) {
        FiniteTimeAction* a = m_actions.at(m_current);
        if (!m_currentStarted) {
            a->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double local = now - m_starts[m_current];
        const double d = a->getDuration();
        // `end` overrides the time test and flushes all the remaining children, even one that a
        // rounding error leaves just short of its length.
        if (end || local + kTimeEpsilon >= d) {
            a->update(1.0);
            // The update may have stopped us (the target's actions were
            // removed): then the child was stopped with us.
            if (!m_target || m_runCount != run) break;
            // Stopping and moving m_current on happen only after the check above. If the update
            // restarted this sequence, m_current already belongs to the new run and must not be
            // advanced here.
            a->stop();
            m_currentStarted = false;
            ++m_current;
        } else {
            driveChild(a, m_forever[m_current], local, d);
            break;
        }
    }
    release();
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return createWithList(actions.data()); }

// The children share one start time, so no offsets are stored and the duration is the longest of
// theirs. m_finished gets one flag per child, at the same index as m_actions and m_forever.
Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Spawn();
    if (!s) return nullptr;
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        longest = std::max(longest, a->getDuration());
        s->m_actions.pushBack(a);
        s->m_forever.push_back(dynamic_cast<RepeatForever*>(a) != nullptr);
    }
    if (s->m_actions.empty()) {
        log("Spawn::create: no actions");
        delete s;
        return nullptr;
    }
    s->initWithDuration(longest);
    s->m_finished.assign(s->m_actions.size(), false);
    return finish(s);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : m_actions) copies.push_back(a->clone());
    return createWithList(copies);
}

Spawn* Spawn::reverse() const {
    // Each reversed child is delayed so that they all end together.
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // Children of 1 and 3 seconds: the reversed short one gets a lead of 2 seconds, because it
        // ended 2 seconds before the end on the way forward.
        double lead = m_duration - a->getDuration();
        list.push_back(lead > 0 ? Sequence::create(DelayTime::create(static_cast<float>(lead)), r) : r);
    }
    return createWithList(list);
}

// Unlike in Sequence, the children start together right here, before the first step, and the flags
// are cleared so that a second run drives them all again.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        FiniteTimeAction* a = m_actions.at(i);
        // A finished child was already stopped in advanceTo and must not get a second stop.
        // Setting the flag afterwards makes a repeated call of this method harmless to the
        // children.
        if (!m_finished[i] && a->getTarget()) a->stop();
        m_finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(double t) {
    const bool end = t >= 1.0;
    advanceTo(end ? m_duration : clamp01(t) * m_duration, end);
}

void Spawn::stepTo(double elapsed) { advanceTo(elapsed, elapsed + kTimeEpsilon >= m_duration); }

// Gives each unfinished child its own share of the time. With lengths 1 and 3 and now = 2, the
// first gets update(1.0) and stops, and the second gets 2/3. The flag then keeps the first from
// being updated again on later steps.
void Spawn::advanceTo(double now, bool end) {
    retain();
    const uint64_t run = m_runCount;
    for (size_t i = 0; i < m_actions.size() && m_target && m_runCount == run; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* a = m_actions.at(i);
        const double d = a->getDuration();
        if (end || now + kTimeEpsilon >= d) {
            a->update(1.0);
            // After a stop or a restart m_finished describes another state of the spawn, so
            // neither the child nor its flag may be touched.
            if (!m_target || m_runCount != run) break;
            a->stop();
            m_finished[i] = true;
        } else {
            driveChild(a, m_forever[i], now, d);
        }
    }
    release();
}

// ---------------------------------------------------------------- Repeat

RepeatBase::~RepeatBase() { safeRelease(m_inner); }

// m_inner is a counted reference: it is taken here and given back in the destructor.
void RepeatBase::setInner(FiniteTimeAction* inner) { retainAssign(m_inner, inner); }

// The inner action starts in advanceTo, once per iteration, so a relative action such as MoveBy
// reads a fresh start position each time and its motion builds up.
void RepeatBase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerStarted = false;
}

void RepeatBase::stop() {
    if (m_innerStarted && m_inner->getTarget()) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

// Runs every iteration that `now` covers. With d = 2, one iteration done and now = 5, local is 3,
// so the second iteration ends; the third then starts with local 1 and progress 0.5. finishAll
// completes all the iterations left, whatever the time says.
void RepeatBase::advanceTo(double now, bool finishAll) {
    const double d = m_inner->getDuration();
    const bool forever = m_times == std::numeric_limits<uint64_t>::max();
    uint64_t zeroRuns = 0;
    retain();
    const uint64_t run = m_runCount;
    while (m_target && m_runCount == run && m_completed < m_times) {
        if (!m_innerStarted) {
            m_inner->startWithTarget(m_target);
            m_innerStarted = true;
        }
        // Start of the current iteration: an integer count times the inner
        // length, so late iterations are as exact as early ones.
        const double local = now - static_cast<double>(m_completed) * d;
        if (finishAll || d <= 0 || local + kTimeEpsilon >= d) {
            m_inner->update(1.0);
            // Leaves before the counter changes: a callback that restarted the action has reset
            // m_completed to 0 for the new run.
            if (!m_target || m_runCount != run) break;
            m_inner->stop();
            m_innerStarted = false;
            ++m_completed;
            if (d <= 0) {
                // A zero-length body: once per step for ever, or a bounded
                // burst for a finite count.
                ++zeroRuns;
                // Time never moves past a zero-length body, so without this break the loop would
                // in practice not return.
                if (forever) break;
                if (zeroRuns >= kMaxZeroLengthIterations && m_completed < m_times) {
                    log("Repeat: zero-length action repeated %llu times; the rest is dropped",
                        static_cast<unsigned long long>(zeroRuns));
                    // Marks the dropped iterations as done so that isDone() turns true. A count of
                    // 2,000,000 runs 1,000,000 bodies and then ends; a count of exactly 1,000,000
                    // runs in full and logs nothing.
                    m_completed = m_times;
                    break;
                }
            }
        } else {
            m_inner->update(childProgress(local, d));
            break;
        }
    }
    release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat::create: null action");
        return nullptr;
    }
    auto* r = new (std::nothrow) Repeat();
    if (!r) return nullptr;
    r->setInner(action);
    r->m_times = times;
    // With times = 0 the loop in advanceTo has nothing to run, and the action is done after its
    // first step without ever starting the inner one.
    r->initWithDuration(action->getDuration() * static_cast<double>(times));
    return finish(r);
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), static_cast<unsigned int>(m_times)); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, static_cast<unsigned int>(m_times)) : nullptr;
}

// Goes by the iteration count and not the clock, so the action can't end before the last body has
// had its update(1.0).
bool Repeat::isDone() const { return !m_firstTick && m_completed >= m_times; }

void Repeat::stepTo(double elapsed) {
    advanceTo(elapsed, elapsed + kTimeEpsilon >= m_duration);
}

void Repeat::update(double t) {
    if (t >= 1.0)
        advanceTo(m_duration, true);
    else
        advanceTo(clamp01(t) * m_duration, false);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: null action");
        return nullptr;
    }
    auto* r = new (std::nothrow) RepeatForever();
    if (!r) return nullptr;
    r->setInner(action);
    // The largest value marks an endless repeat; advanceTo tests for it to tell the two kinds
    // apart.
    r->m_times = std::numeric_limits<uint64_t>::max();
    // The infinite length carries into a Sequence's total and a Spawn's maximum, so a composite
    // holding this one doesn't end by time either.
    r->initWithDuration(std::numeric_limits<double>::infinity());
    return finish(r);
}

RepeatForever* RepeatForever::clone() const {
    // The cast holds because create() accepts nothing but an ActionInterval, and the clone is of
    // the same kind.
    return create(static_cast<ActionInterval*>(m_inner->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = static_cast<ActionInterval*>(m_inner)->reverse();
    return r ? create(r) : nullptr;
}

// The default stepTo would divide by the infinite duration and report 0 at each step, so the
// elapsed seconds go straight to advanceTo.
void RepeatForever::stepTo(double elapsed) { advanceTo(elapsed, false); }

// Inside a composite a RepeatForever never ends; the progress is meaningless.
void RepeatForever::update(double) {}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* p = new (std::nothrow) DelayTime();
    if (p) p->initWithDuration(duration);
    return finish(p);
}
DelayTime* DelayTime::clone() const { return create(static_cast<float>(m_duration)); }
DelayTime* DelayTime::reverse() const { return clone(); }

// ---------------------------------------------------------------- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* p = new (std::nothrow) MoveBy();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_delta = delta;
    return finish(p);
}
MoveBy* MoveBy::clone() const { return create(static_cast<float>(m_duration), m_delta); }
MoveBy* MoveBy::reverse() const { return create(static_cast<float>(m_duration), -m_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update sees no outside change.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(double t) {
    if (!m_target) return;
    // Another change of the position since our last update moves our path
    // along with it.
    const Vec2 current = m_target->getPosition();
    // Example on one axis, from 0 by 10: halfway the node is put at 5, then other code moves it to
    // 8. The path start shifts by 3, and the action ends at 13 instead of 10.
    m_start += current - m_previous;
    const Vec2 next = t == 1.0 ? m_start + m_delta : m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* p = new (std::nothrow) MoveTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_end = position;
    return finish(p);
}
MoveTo* MoveTo::clone() const { return create(static_cast<float>(m_duration), m_end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Works from the recorded start and ignores the current position, so a change made by other code
// is overwritten at the next update.
void MoveTo::update(double t) {
    if (!m_target) return;
    m_target->setPosition(t == 1.0 ? m_end : m_start + (m_end - m_start) * t);
}

// ---------------------------------------------------------------- jumps

namespace {
// Height of the hops at progress t (0 at each landing).
double hop(double t, double height, int jumps) {
    // Position inside the current hop, from 0 to 1. fmod keeps the sign of its input, so the line
    // below lifts a negative result, as from an easing that undershoots: -0.2 becomes 0.8.
    double frac = std::fmod(t * jumps, 1.0);
    if (frac < 0) frac += 1.0;
    // A parabola that is 0 at both ends and reaches `height` in the middle. With 2 jumps, t = 0.25
    // is halfway through the first hop and gives the full height; t = 0.125 gives three quarters
    // of it.
    return height * 4.0 * frac * (1.0 - frac);
}
}  // namespace

JumpBy* JumpBy::create(float duration, const Vec2& delta, double height, int jumps) {
    auto* p = new (std::nothrow) JumpBy();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_delta = delta;
    p->m_height = height;
    // A count of 0 would make hop() return 0 throughout, which is a plain slide.
    p->m_jumps = jumps < 1 ? 1 : jumps;
    return finish(p);
}
JumpBy* JumpBy::clone() const { return create(static_cast<float>(m_duration), m_delta, m_height, m_jumps); }
// Only the displacement changes sign. The height stays as it is, so the way back hops in the same
// direction.
JumpBy* JumpBy::reverse() const { return create(static_cast<float>(m_duration), -m_delta, m_height, m_jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

// Follows outside changes as MoveBy does. m_previous includes the hop height, so the node's own
// hop isn't mistaken for a change by other code.
void JumpBy::update(double t) {
    if (!m_target) return;
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    Vec2 next;
    if (t == 1.0)
        next = m_start + m_delta;
    else
        next = m_start + Vec2(m_delta.x * t, m_delta.y * t + hop(t, m_height, m_jumps));
    m_target->setPosition(next);
    m_previous = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, double height, int jumps) {
    auto* p = new (std::nothrow) JumpTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_end = position;
    p->m_height = height;
    p->m_jumps = jumps < 1 ? 1 : jumps;
    return finish(p);
}
JumpTo* JumpTo::clone() const { return create(static_cast<float>(m_duration), m_end, m_height, m_jumps); }

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpTo::update(double t) {
    if (!m_target) return;
    // Sets the end point directly, free of rounding from the interpolation and from hop().
    if (t == 1.0) {
        m_target->setPosition(m_end);
        return;
    }
    const Vec2 delta = m_end - m_start;
    m_target->setPosition(m_start + Vec2(delta.x * t, delta.y * t + hop(t, m_height, m_jumps)));
}

// ---------------------------------------------------------------- Bezier

namespace {
// Cubic Bernstein form for one axis. The four weights add up to 1; at t = 0.5 they are 1/8, 3/8,
// 3/8 and 1/8.
double bezierAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
// The curve begins at the origin, so the result is an offset that the caller adds to its start
// position.
Vec2 bezierPoint(const ccBezierConfig& c, double t) {
    return {bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
            bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)};
}
}  // namespace

BezierBy* BezierBy::create(float duration, const ccBezierConfig& config) {
    auto* p = new (std::nothrow) BezierBy();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_config = config;
    return finish(p);
}
BezierBy* BezierBy::clone() const { return create(static_cast<float>(m_duration), m_config); }
// Runs the same curve backwards by measuring from the old end point and swapping the control
// points. On one axis, controls 2 and 7 with end 10 become controls -3 and -8 with end -10.
BezierBy* BezierBy::reverse() const {
    ccBezierConfig r;
    r.endPosition = -m_config.endPosition;
    r.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    r.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    return create(static_cast<float>(m_duration), r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void BezierBy::update(double t) {
    if (!m_target) return;
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    const Vec2 next = t == 1.0 ? m_start + m_config.endPosition : m_start + bezierPoint(m_config, t);
    m_target->setPosition(next);
    m_previous = next;
}

BezierTo* BezierTo::create(float duration, const ccBezierConfig& config) {
    auto* p = new (std::nothrow) BezierTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_config = config;
    return finish(p);
}
BezierTo* BezierTo::clone() const { return create(static_cast<float>(m_duration), m_config); }

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierTo::update(double t) {
    if (!m_target) return;
    if (t == 1.0) {
        m_target->setPosition(m_config.endPosition);
        return;
    }
    // The configured points are absolute, while bezierPoint expects offsets from the start, so
    // they are shifted here and the start is added back below.
    ccBezierConfig rel;
    rel.endPosition = m_config.endPosition - m_start;
    rel.controlPoint_1 = m_config.controlPoint_1 - m_start;
    rel.controlPoint_2 = m_config.controlPoint_2 - m_start;
    m_target->setPosition(m_start + bezierPoint(rel, t));
}

// ---------------------------------------------------------------- scale

ScaleTo* ScaleTo::create(float duration, double s) { return create(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, double sx, double sy) {
    auto* p = new (std::nothrow) ScaleTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_endX = sx;
    p->m_endY = sy;
    return finish(p);
}
ScaleTo* ScaleTo::clone() const { return create(static_cast<float>(m_duration), m_endX, m_endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (!m_target) return;
    if (t == 1.0) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, double s) { return create(duration, s, s); }

ScaleBy* ScaleBy::create(float duration, double sx, double sy) {
    auto* p = new (std::nothrow) ScaleBy();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_factorX = sx;
    p->m_factorY = sy;
    return finish(p);
}
ScaleBy* ScaleBy::clone() const { return create(static_cast<float>(m_duration), m_factorX, m_factorY); }
ScaleBy* ScaleBy::reverse() const {
    // The reverse divides by the factors, and a scale brought to 0 can't be multiplied back.
    if (m_factorX == 0 || m_factorY == 0) {
        log("ScaleBy::reverse: a zero factor has no reverse");
        return nullptr;
    }
    return create(static_cast<float>(m_duration), 1.0 / m_factorX, 1.0 / m_factorY);
}

// The base must run first, since it reads the start scale that the end values are built from:
// start 2 and factor 1.5 give end 3. ScaleTo::update then does the rest. The end is worked out
// again at each start, so repeated runs compound.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

// ---------------------------------------------------------------- rotation

RotateTo* RotateTo::create(float duration, double degrees) {
    auto* p = new (std::nothrow) RotateTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_dest = degrees;
    return finish(p);
}
RotateTo* RotateTo::clone() const { return create(static_cast<float>(m_duration), m_dest); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start angle is taken modulo 360 (keeping its sign), as engines do,
    // so a node turned 720 degrees rotates to 0 and reads 0 at the end.
    m_start = std::fmod(target->getRotation(), 360.0);
    // Short way round: the difference between the angles taken modulo 360
    // into (-180, 180].
    double diff = std::fmod(m_dest - m_start, 360.0);
    // fmod leaves a value between -360 and 360, so one correction by a full turn is enough. From 0
    // to 270 the difference 270 becomes -90 and the node ends at -90; an exact half turn goes in
    // the positive direction.
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    m_end = m_start + diff;
    // Land exactly on the destination (or a whole number of turns from it).
    const double turns = std::round((m_end - m_dest) / 360.0);
    m_end = m_dest + turns * 360.0;
}

void RotateTo::update(double t) {
    if (!m_target) return;
    m_target->setRotation(t == 1.0 ? m_end : m_start + (m_end - m_start) * t);
}

RotateBy* RotateBy::create(float duration, double degrees) {
    auto* p = new (std::nothrow) RotateBy();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_delta = degrees;
    return finish(p);
}
RotateBy* RotateBy::clone() const { return create(static_cast<float>(m_duration), m_delta); }
RotateBy* RotateBy::reverse() const { return create(static_cast<float>(m_duration), -m_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

// Needs no special case for t == 1.0, as multiplying by 1 is exact. The turn is measured from the
// recorded start, so rotation set by other code meanwhile is overwritten.
void RotateBy::update(double t) {
    if (!m_target) return;
    m_target->setRotation(m_start + m_delta * t);
}

// ---------------------------------------------------------------- opacity

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* p = new (std::nothrow) FadeTo();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_to = opacity;
    return finish(p);
}
FadeTo* FadeTo::clone() const { return create(static_cast<float>(m_duration), m_to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!m_target) return;
    if (t == 1.0) {
        m_target->setOpacity(m_to);
        return;
    }
    double v = m_from + (static_cast<double>(m_to) - m_from) * t;
    // An easing may overshoot: from 0 to 255 at t = 1.1 the value is 280.5. It must be clamped
    // before the cast, because converting a double outside the range of uint8_t is undefined.
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    m_target->setOpacity(static_cast<uint8_t>(v));
}

FadeIn* FadeIn::create(float duration) {
    auto* p = new (std::nothrow) FadeIn();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_to = 255;
    return finish(p);
}
FadeIn* FadeIn::clone() const { return create(static_cast<float>(m_duration)); }
// The reverse goes to 0 from whatever the opacity is then; it doesn't return to the value this
// fade began at.
FadeTo* FadeIn::reverse() const { return FadeOut::create(static_cast<float>(m_duration)); }

FadeOut* FadeOut::create(float duration) {
    auto* p = new (std::nothrow) FadeOut();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    p->m_to = 0;
    return finish(p);
}
FadeOut* FadeOut::clone() const { return create(static_cast<float>(m_duration)); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(static_cast<float>(m_duration)); }

// ---------------------------------------------------------------- Blink

Blink* Blink::create(float duration, int blinks) {
    auto* p = new (std::nothrow) Blink();
    if (!p) return nullptr;
    p->initWithDuration(duration);
    // At least one blink: with 0 the slice in update would be infinite and the node would stay
    // hidden until the end.
    p->m_blinks = blinks < 1 ? 1 : blinks;
    return finish(p);
}
Blink* Blink::clone() const { return create(static_cast<float>(m_duration), m_blinks); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(double t) {
    if (!m_target) return;
    if (t >= 1.0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    const double slice = 1.0 / m_blinks;
    // Time since the current slice began. With 2 blinks a slice is 0.5: t = 0.1 is hidden, 0.3
    // visible and 0.6 hidden again.
    const double m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2);
}

void Blink::stop() {
    // An interruption during a hidden half would otherwise leave the node invisible. This comes
    // before the base stop, while m_target can still be used.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

}  // namespace engine
