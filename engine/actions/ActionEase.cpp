/*
 * Reshapes the progress of a wrapped interval action. An ease takes its duration from the inner
 * action and starts and stops together with it, but never calls the inner action's step: each
 * update passes the progress through ease(), which picks a curve from tweenfunc, and hands the
 * result to the inner update. The macros near the end generate create, clone and reverse for each
 * ease class, so clones and reverses wrap a new inner action instead of sharing the old one.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/base/Math.h"

namespace engine {

// ---------------------------------------------------------------- curves
//
// Each curve returns its argument unchanged at 0 and 1, so that the ends are
// exact whatever the floating-point value of the formula there (cos(pi/2)
// is not 0, and the usual exponential curve misses by 0.001).

namespace tweenfunc {

namespace {
// Exact comparison is intended: only the true end values skip the formula, and values however
// close to them still go through it.
bool atEnd(double t) { return t == 0.0 || t == 1.0; }
constexpr double kBackOvershoot = 1.70158;
}  // namespace

double easeIn(double t, double rate) { return atEnd(t) ? t : std::pow(t, rate); }

double easeOut(double t, double rate) { return atEnd(t) ? t : std::pow(t, 1.0 / rate); }

// Doubling t gives each half its own power curve, and both meet at 0.5. With rate 2, 0.25 gives
// 0.5 * 0.5^2 = 0.125 and 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
double easeInOut(double t, double rate) {
    if (atEnd(t)) return t;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(t, rate);
    return 1.0 - 0.5 * std::pow(2 - t, rate);
}

double sineEaseIn(double t) { return atEnd(t) ? t : 1.0 - std::cos(t * kPi / 2); }

double sineEaseOut(double t) { return atEnd(t) ? t : std::sin(t * kPi / 2); }

double sineEaseInOut(double t) { return atEnd(t) ? t : -0.5 * (std::cos(kPi * t) - 1); }

// Just above 0 the power is about 0.00098, so subtracting 0.001 starts the curve close to 0; just
// below 1 it gives about 0.999, and atEnd supplies the exact 1.
double expoEaseIn(double t) { return atEnd(t) ? t : std::pow(2.0, 10 * (t - 1)) - 0.001; }

double expoEaseOut(double t) { return atEnd(t) ? t : 1.0 - std::pow(2.0, -10 * t); }

// No offset is subtracted here: just above 0 the value is about 0.0005, and the halves meet at
// 0.5.
double expoEaseInOut(double t) {
    if (atEnd(t)) return t;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
    return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
}

double elasticEaseIn(double t, double period) {
    if (atEnd(t)) return t;
    // A quarter-period shift puts the sine at -1 when the shifted t is 0, so the negated product
    // arrives at 1. The power factor makes the swings grow towards the end.
    const double s = period / 4;
    t -= 1;
    return -std::pow(2.0, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}

double elasticEaseOut(double t, double period) {
    if (atEnd(t)) return t;
    const double s = period / 4;
    // The mirror case: the sine starts at -1, which the added 1 turns into 0, and the swings
    // around 1 die away as t grows.
    return std::pow(2.0, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

double elasticEaseInOut(double t, double period) {
    if (atEnd(t)) return t;
    t = t * 2;
    // A zero period would divide by zero below, so 0.45 takes its place.
    if (period == 0) period = 0.3 * 1.5;
    const double s = period / 4;
    t -= 1;
    if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5 + 1;
}

namespace {
// Four parabolas with the same steepness, since 7.5625 is 2.75 squared. The first climbs from 0 to
// 1 at t = 1 / 2.75; the others dip to 0.75, 0.9375 and 0.984375 at their centres and return to 1
// at their edges, so the pieces join without a jump. Changing one constant breaks those joins.
double bounceTime(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

double bounceEaseIn(double t) { return atEnd(t) ? t : 1 - bounceTime(1 - t); }

double bounceEaseOut(double t) { return atEnd(t) ? t : bounceTime(t); }

// The first half is the bounce-in curve and the second the bounce-out curve, each at half height.
// For 0.25, bounceTime(0.5) is 0.765625, giving (1 - 0.765625) * 0.5, about 0.117.
double bounceEaseInOut(double t) {
    if (atEnd(t)) return t;
    if (t < 0.5) return (1 - bounceTime(1 - t * 2)) * 0.5;
    return bounceTime(t * 2 - 1) * 0.5 + 0.5;
}

double backEaseIn(double t) {
    if (atEnd(t)) return t;
    // Negative until t reaches about 0.63, which pulls back before moving forward: 0.5 gives about
    // -0.088.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

double backEaseOut(double t) {
    if (atEnd(t)) return t;
    // Shifting t to the range -1 to 0 turns the pull-back into an overshoot past 1: 0.5 gives
    // about 1.088.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

double backEaseInOut(double t) {
    if (atEnd(t)) return t;
    // The larger factor deepens the overshoot, because each half is drawn at half height: 0.25
    // gives about -0.1.
    const double s = kBackOvershoot * 1.525;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

double quarticEaseIn(double t) { return atEnd(t) ? t : t * t * t * t; }

double quarticEaseOut(double t) {
    if (atEnd(t)) return t;
    t -= 1;
    // The even power drops the sign of the shifted t, so 0.5 gives 1 - 0.0625 = 0.9375.
    return 1 - t * t * t * t;
}

double quarticEaseInOut(double t) {
    if (atEnd(t)) return t;
    t *= 2;
    if (t < 1) return 0.5 * t * t * t * t;
    t -= 2;
    return 1 - 0.5 * t * t * t * t;
}

}  // namespace tweenfunc

// ---------------------------------------------------------------- ActionEase

ActionEase::~ActionEase() { safeRelease(m_inner); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase: null action");
        return false;
    }
    // The duration is read once, so changing the inner action's duration later does not change the
    // ease's.
    initWithDuration(action->getDuration());
    retainAssign(m_inner, action);
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Skips an inner action that was never started or has already been stopped.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

// The end bypasses the curve, so the inner action gets exactly 1.0 even from a subclass whose
// ease(1) is slightly off.
void ActionEase::update(double t) { m_inner->update(t == 1.0 ? 1.0 : ease(t)); }

// The reverse of an easing runs the reversed action along the mirrored curve.
#define ENGINE_PARAM_EASE_IMPL(NAME, REVERSE_NAME, MEMBER)                  \
    NAME* NAME::create(ActionInterval* action, float value) {               \
        NAME* p = wrap(new (std::nothrow) NAME(), action);                  \
        if (p) p->MEMBER = value;                                           \
        return p;                                                           \
    }                                                                       \
    NAME* NAME::clone() const { return create(m_inner->clone(), MEMBER); }  \
    ActionEase* NAME::reverse() const {                                     \
        ActionInterval* r = m_inner->reverse();                             \
        return r ? REVERSE_NAME::create(r, MEMBER) : nullptr;               \
    }
// In and Out name each other as reverses, while InOut curves name themselves. The parameter
// carries over unchanged, so reversing an EaseIn of rate 3 gives an EaseOut of rate 3.
ENGINE_PARAM_EASE_IMPL(EaseIn, EaseOut, m_rate)
ENGINE_PARAM_EASE_IMPL(EaseOut, EaseIn, m_rate)
ENGINE_PARAM_EASE_IMPL(EaseInOut, EaseInOut, m_rate)
ENGINE_PARAM_EASE_IMPL(EaseElasticIn, EaseElasticOut, m_period)
ENGINE_PARAM_EASE_IMPL(EaseElasticOut, EaseElasticIn, m_period)
ENGINE_PARAM_EASE_IMPL(EaseElasticInOut, EaseElasticInOut, m_period)
#undef ENGINE_PARAM_EASE_IMPL

#define ENGINE_PLAIN_EASE_IMPL(NAME, REVERSE_NAME)                                                 \
    NAME* NAME::create(ActionInterval* action) { return wrap(new (std::nothrow) NAME(), action); } \
    NAME* NAME::clone() const { return create(m_inner->clone()); }                                 \
    ActionEase* NAME::reverse() const {                                                            \
        ActionInterval* r = m_inner->reverse();                                                    \
        return r ? REVERSE_NAME::create(r) : nullptr;                                              \
    }
ENGINE_PLAIN_EASE_IMPL(EaseSineIn, EaseSineOut)
ENGINE_PLAIN_EASE_IMPL(EaseSineOut, EaseSineIn)
ENGINE_PLAIN_EASE_IMPL(EaseSineInOut, EaseSineInOut)
ENGINE_PLAIN_EASE_IMPL(EaseExponentialIn, EaseExponentialOut)
ENGINE_PLAIN_EASE_IMPL(EaseExponentialOut, EaseExponentialIn)
ENGINE_PLAIN_EASE_IMPL(EaseExponentialInOut, EaseExponentialInOut)
ENGINE_PLAIN_EASE_IMPL(EaseBounceIn, EaseBounceOut)
ENGINE_PLAIN_EASE_IMPL(EaseBounceOut, EaseBounceIn)
ENGINE_PLAIN_EASE_IMPL(EaseBounceInOut, EaseBounceInOut)
ENGINE_PLAIN_EASE_IMPL(EaseBackIn, EaseBackOut)
ENGINE_PLAIN_EASE_IMPL(EaseBackOut, EaseBackIn)
ENGINE_PLAIN_EASE_IMPL(EaseBackInOut, EaseBackInOut)
ENGINE_PLAIN_EASE_IMPL(EaseQuarticActionIn, EaseQuarticActionOut)
ENGINE_PLAIN_EASE_IMPL(EaseQuarticActionOut, EaseQuarticActionIn)
ENGINE_PLAIN_EASE_IMPL(EaseQuarticActionInOut, EaseQuarticActionInOut)

#undef ENGINE_PLAIN_EASE_IMPL

}  // namespace engine
