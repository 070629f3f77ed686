// Instant actions: they do their work in one step and are done at once.
// Run on their own they act in the next action update (never inside
// runAction); inside a Sequence they act exactly at their boundary, in the
// frame in which the action before them ends. See Action.h.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;
    bool m_done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(double t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(double t) override;

private:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(double t) override;

private:
    ToggleVisibility() = default;
};

// Removes the target from its parent (with cleanup by default, which stops
// the target's actions, including the one this is part of).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(double t) override;

private:
    RemoveSelf() = default;
    bool m_cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(double t) override;

private:
    Place() = default;
    Vec2 m_position;
};

// Calls a function. The target stays alive during the call even if the
// function removes it or stops every action.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(double t) override;

protected:
    CallFunc() = default;
    std::function<void()> m_function;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(double t) override;

private:
    CallFuncN() = default;
    std::function<void(Node*)> m_function;
};

}  // namespace engine
