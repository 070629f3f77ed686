// Interval actions: actions that take time, their composites (Sequence,
// Spawn, Repeat, RepeatForever) and the property kinds the game uses.
// The time model is in Action.h.
//
// Writing a new interval action (TintTo, Animate and the like):
//   class TintTo : public ActionInterval {
//   public:
//       static TintTo* create(float duration, ...);   // new, init, autorelease
//       TintTo* clone() const override;
//       TintTo* reverse() const override;              // null when meaningless
//       void startWithTarget(Node* t) override;        // call the base first,
//                                                      // then read start values
//       void update(double t) override;                // t == 1.0 -> exact end
//       void stop() override;                          // optional; call the base
//   protected:
//       bool init(float duration, ...) { initWithDuration(duration); ...; return true; }
//   };
// update(t) gets the progress at each step (0 for a first step of dt 0)
// and exactly 1.0 on the last; a leaf action should set its exact end value
// when t == 1.0 and interpolate (or extrapolate, for easings that
// overshoot) otherwise. startWithTarget does not call update. Don't
// override step().
//
// Composites:
//  - Sequence runs its actions one after another. When one ends, the next
//    starts in the same step at its exact boundary, so instant actions
//    (CallFunc, Show, Hide, Place) run in the frame in which the action
//    before them ends, in order, and the leftover time goes on to the next.
//    Nulls passed to create() are skipped, so the old "..., nullptr" ending
//    is accepted.
//  - Spawn runs its actions together; it lasts as long as the longest.
//  - Repeat(action, times) counts whole iterations in an integer; the
//    position inside the current iteration is (elapsed - k * d), never a
//    fraction of the whole, so a count like 4,294,967,294 neither stalls nor
//    drifts. One long step runs every iteration it covers, each ending with
//    update(1). REPEAT of a zero-length action runs at most a million
//    iterations (logged), and RepeatForever of one runs one per step.
//  - Composites go forward in time only; an easing that overshoots is
//    clamped at their level.
//
// Position actions: MoveBy and JumpBy add their motion on top of any other
// change of the position made meanwhile (two MoveBys add up); MoveTo, JumpTo
// and BezierTo land exactly on their end point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Vector.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    double getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    // Tolerance for "elapsed reached duration" (seconds).
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    ActionInterval() = default;
    void initWithDuration(double d);
    // Advances to elapsed seconds; the default maps to update(elapsed/d).
    virtual void stepTo(double elapsed);

    double m_elapsed = 0;
    bool m_firstTick = true;
    // Counts startWithTarget calls: a composite whose callback stopped and
    // re-ran it mid-step sees the change and leaves the rest of that step.
    uint64_t m_runCount = 0;
};

// ---------------------------------------------------------------- composites

class Sequence : public ActionInterval {
public:
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first, static_cast<FiniteTimeAction*>(rest)...};
        return createWithList(list);
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create(a, b); }
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    const Vector<FiniteTimeAction*>& getActions() const { return m_actions; }

protected:
    void stepTo(double elapsed) override;

private:
    Sequence() = default;
    void advanceTo(double now, bool end);
    Vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts;
    std::vector<bool> m_forever;  // the child is a RepeatForever
    size_t m_current = 0;
    bool m_currentStarted = false;
};

class Spawn : public ActionInterval {
public:
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first, static_cast<FiniteTimeAction*>(rest)...};
        return createWithList(list);
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create(a, b); }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    void stepTo(double elapsed) override;

private:
    Spawn() = default;
    void advanceTo(double now, bool end);
    Vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
    std::vector<bool> m_forever;
};

// Shared iteration counting of Repeat and RepeatForever.
class RepeatBase : public ActionInterval {
public:
    ~RepeatBase() override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }
    // Whole iterations completed so far.
    uint64_t getCompletedIterations() const { return m_completed; }
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    RepeatBase() = default;
    void setInner(FiniteTimeAction* inner);
    // Runs iterations up to `now` seconds since the start.
    void advanceTo(double now, bool finishAll);

    FiniteTimeAction* m_inner = nullptr;
    uint64_t m_times = 0;  // UINT64_MAX: for ever
    uint64_t m_completed = 0;
    bool m_innerStarted = false;
};

class Repeat : public RepeatBase {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool isDone() const override;
    void update(double t) override;
    unsigned int getTimes() const { return static_cast<unsigned int>(m_times); }

protected:
    void stepTo(double elapsed) override;

private:
    Repeat() = default;
};

class RepeatForever : public RepeatBase {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void update(double t) override;
    // Drives it by local time when it is the child of a Sequence or Spawn
    // (a progress fraction of "for ever" means nothing).
    void advance(double now) { advanceTo(now, false); }

protected:
    void stepTo(double elapsed) override;

private:
    RepeatForever() = default;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(double) override {}

private:
    DelayTime() = default;
};

// ---------------------------------------------------------------- position

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    MoveBy() = default;
    Vec2 m_delta, m_start, m_previous;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    MoveTo() = default;
    Vec2 m_end, m_start;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, double height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    JumpBy() = default;
    Vec2 m_delta, m_start, m_previous;
    double m_height = 0;
    int m_jumps = 1;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, double height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    JumpTo() = default;
    Vec2 m_end, m_start;
    double m_height = 0;
    int m_jumps = 1;
};

struct ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Cubic Bezier from the start through the two control points to the end.
// BezierBy's points are relative to the start; BezierTo's are absolute.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const ccBezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    BezierBy() = default;
    ccBezierConfig m_config;
    Vec2 m_start, m_previous;
};

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const ccBezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    BezierTo() = default;
    ccBezierConfig m_config;
    Vec2 m_start;
};

// ---------------------------------------------------------------- scale, rotation

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, double s);
    static ScaleTo* create(float duration, double sx, double sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ScaleTo() = default;
    double m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

// Multiplies the scale: end = start * factor.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, double s);
    static ScaleBy* create(float duration, double sx, double sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;
    double m_factorX = 1, m_factorY = 1;
};

// Turns the short way to the angle (degrees, clockwise). The start angle is
// first taken modulo 360 (sign kept), as engines do; the end rotation is the
// target angle, or it plus or minus 360 when the short way crosses a turn
// (350 -> 10 ends at 370).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, double degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateTo() = default;
    double m_dest = 0, m_start = 0, m_end = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, double degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateBy() = default;
    double m_delta = 0, m_start = 0;
};

// ---------------------------------------------------------------- opacity, visibility

// Opacity from the current value to `opacity` (values in between truncate).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo() = default;
    uint8_t m_to = 255, m_from = 255;
};

// From the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

// From the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

// Toggles visibility `blinks` times (hidden during the first half of each
// slice); the original visibility comes back at the end or on stop.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    Blink() = default;
    int m_blinks = 1;
    bool m_originalVisible = true;
};

}  // namespace engine
