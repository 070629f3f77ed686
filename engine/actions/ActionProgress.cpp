/*
 * Drives a progress timer's percentage from a start value to an end value over an interval. The
 * base class supplies the duration; startWithTarget resolves the timer once, and update then
 * writes an interpolated percentage to it. The two actions differ in where the start comes from:
 * one reads it from the timer at each start, the other keeps the value given at creation.
 */
#include "engine/actions/ActionProgress.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/render/ProgressTimer.h"

namespace engine {

namespace {
// A null target gives null without a log line; only a node of the wrong type is reported.
ProgressTimer* asTimer(Node* target, const char* who) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer) log("%s: the target is not a progress timer", who);
    return timer;
}
float mix(float from, float to, double t) { return static_cast<float>(from + (double(to) - from) * t); }
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new (std::nothrow) ProgressTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = percent;
    a->autorelease();
    return a;
}

ProgressTo* ProgressTo::clone() const { return create(static_cast<float>(getDuration()), m_to); }

ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo: reverse is not defined");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = asTimer(target, "ProgressTo");
    // Read here rather than in create, so a rerun continues from whatever the timer shows by then.
    if (m_timer) m_from = m_timer->getPercentage();
}

void ProgressTo::update(double t) {
    if (!m_timer || !m_target) return;
    // The end value is written directly at 1.0, so float rounding in mix cannot leave it slightly
    // off.
    m_timer->setPercentage(t == 1.0 ? m_to : mix(m_from, m_to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new (std::nothrow) ProgressFromTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_from = fromPercentage;
    a->m_to = toPercentage;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(static_cast<float>(getDuration()), m_from, m_to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(static_cast<float>(getDuration()), m_to, m_from); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = asTimer(target, "ProgressFromTo");
}

void ProgressFromTo::update(double t) {
    if (!m_timer || !m_target) return;
    m_timer->setPercentage(t == 1.0 ? m_to : mix(m_from, m_to, t));
}

}  // namespace engine
