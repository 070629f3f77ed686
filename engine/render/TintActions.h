// Colour actions: TintTo (to a colour) and TintBy (by signed deltas).
//
// Rules: the node's colour (Node::setColor) moves linearly from the colour
// it has when the action starts; each channel is rounded to the nearest
// byte and clamped to 0..255 on the way, and the last update sets the exact
// end colour (TintBy: start + delta, clamped). TintTo has no reverse (null,
// one log line); TintBy reverses to the negated deltas.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    TintTo() = default;
    Color3B m_to;
    Color3B m_from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    TintBy() = default;
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

}  // namespace engine
