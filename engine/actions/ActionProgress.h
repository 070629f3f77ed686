// Progress actions: move a ProgressTimer's percentage over time.
//
// Rules: ProgressTo goes from the percentage the timer has when the action
// starts to the given one; ProgressFromTo from a fixed start to a fixed
// end. The percentage moves linearly and the last update sets the exact
// end value. On a target that is not a ProgressTimer the action runs its
// time and changes nothing (one log line when it starts). ProgressTo has
// no reverse (null, one log line); ProgressFromTo reverses to (to, from).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTimer;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ProgressTo() = default;
    float m_to = 0;
    float m_from = 0;
    ProgressTimer* m_timer = nullptr;  // the target, when it is a timer
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ProgressFromTo() = default;
    float m_from = 0;
    float m_to = 0;
    ProgressTimer* m_timer = nullptr;
};

}  // namespace engine
