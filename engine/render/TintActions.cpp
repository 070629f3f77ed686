/*
 * Changes a node's colour over time, either to a fixed colour or by signed amounts per channel.
 * Starting an action records the node's colour in m_from, so startWithTarget must come before
 * update. Each update computes the colour from m_from and t alone: rounding does not build up, and
 * a colour set by other code in between is overwritten.
 */
#include "engine/render/TintActions.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Rounds to the nearest integer, halves up: from 100 with delta 55 at t = 0.5 gives 127.5, stored
// as 128. Clamping comes before the cast because a double outside the range of uint8_t has no
// defined conversion.
uint8_t mix(int from, double delta, double t) {
    double v = std::floor(from + delta * t + 0.5);
    if (v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<uint8_t>(v);
}
}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new (std::nothrow) TintTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_to = color;
    a->autorelease();
    return a;
}

TintTo* TintTo::clone() const { return create(static_cast<float>(getDuration()), m_to); }

// Code that reverses actions must be ready for null here.
TintTo* TintTo::reverse() const {
    log("TintTo: reverse is not defined");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->getColor();
}

void TintTo::update(double t) {
    if (!m_target) return;
    if (t == 1.0) {
        m_target->setColor(m_to);
        return;
    }
    m_target->setColor(Color3B(mix(m_from.r, double(m_to.r) - m_from.r, t), mix(m_from.g, double(m_to.g) - m_from.g, t),
                               mix(m_from.b, double(m_to.b) - m_from.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new (std::nothrow) TintBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->m_dr = deltaRed;
    a->m_dg = deltaGreen;
    a->m_db = deltaBlue;
    a->autorelease();
    return a;
}

TintBy* TintBy::clone() const { return create(static_cast<float>(getDuration()), m_dr, m_dg, m_db); }

TintBy* TintBy::reverse() const {
    return create(static_cast<float>(getDuration()), static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg),
                  static_cast<int16_t>(-m_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->getColor();
}

void TintBy::update(double t) {
    if (!m_target) return;
    // A channel at 200 with delta 100 ends at 255, not 300.
    m_target->setColor(Color3B(mix(m_from.r, m_dr, t), mix(m_from.g, m_dg, t), mix(m_from.b, m_db, t)));
}

}  // namespace engine
