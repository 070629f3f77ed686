/*
 * Supplies the default behaviour of actions, the Speed wrapper that scales frame time, and the
 * actions that do their work in a single step. startWithTarget sets the target, step drives
 * update, and stop clears the target, so an update that finds no target changes no node. The
 * create functions return autoreleased objects, or null when allocation fails, and clone goes back
 * through create with the stored settings.
 */
#include "engine/actions/Action.h"

#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// ---------------------------------------------------------------- Action

Action* Action::reverse() const {
    log("Action::reverse: this action has no reverse");
    return nullptr;
}

// Both pointers start equal, but stop() clears m_target alone, so the original target can still be
// read afterwards.
void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(double) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this action has no reverse");
    return nullptr;
}

// ---------------------------------------------------------------- Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed::create: null action");
        return nullptr;
    }
    auto* s = new (std::nothrow) Speed();
    if (!s) return nullptr;
    // Speed owns one reference to the inner action, given back in the destructor.
    action->retain();
    s->m_inner = action;
    s->m_speed = speed;
    s->autorelease();
    return s;
}

Speed::~Speed() { safeRelease(m_inner); }

Speed* Speed::clone() const { return create(m_inner->clone(), m_speed); }

// The reversed action keeps the same speed. An inner action without a reverse gives null here too.
Speed* Speed::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r, m_speed) : nullptr;
}

// Speed keeps no elapsed time of its own, so the inner action alone decides when it ends.
bool Speed::isDone() const { return m_inner->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    // An inner action without a target was never started or has already been stopped, so it isn't
    // stopped again.
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

// At speed 2 a frame of 0.1 s reaches the inner action as 0.2 s; at speed 0 it gets a dt of 0.
void Speed::step(float dt) { m_inner->step(dt * m_speed); }

// ---------------------------------------------------------------- instants

ActionInstant* ActionInstant::reverse() const {
    log("ActionInstant::reverse: this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clearing the flag lets the same object run again after it has finished.
    m_done = false;
}

void ActionInstant::step(float) {
    // The flag is set before update because a callback run there may drop the last reference to
    // this action; no member may be touched after update returns.
    m_done = true;
    update(1.0);
}

namespace {
template <class T>
T* finish(T* p) {
    if (p) p->autorelease();
    return p;
}
}  // namespace

Show* Show::create() { return finish(new (std::nothrow) Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(double) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return finish(new (std::nothrow) Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(double) {
    if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return finish(new (std::nothrow) ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Flipping twice restores the visibility, so a toggle is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
// Each call flips again, so the work must be triggered once per run.
void ToggleVisibility::update(double) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* p = new (std::nothrow) RemoveSelf();
    if (p) p->m_cleanup = cleanup;
    return finish(p);
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
void RemoveSelf::update(double) {
    // Removal with cleanup can stop this very action, so nothing follows the call.
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

// The node's earlier position isn't recorded, so Place has no reverse of its own and the inherited
// one returns null.
Place* Place::create(const Vec2& position) {
    auto* p = new (std::nothrow) Place();
    if (p) p->m_position = position;
    return finish(p);
}
Place* Place::clone() const { return create(m_position); }
void Place::update(double) {
    if (m_target) m_target->setPosition(m_position);
}

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    auto* p = new (std::nothrow) CallFunc();
    if (p) p->m_function = fn;
    return finish(p);
}
CallFunc* CallFunc::clone() const { return create(m_function); }
// Reversing yields a new action that calls the same function, so the call also happens in a
// reversed chain.
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(double) {
    if (!m_function) return;
    // The function may stop this action (clearing our target) or drop the
    // last reference to it; keep both alive for the call.
    Node* target = m_target;
    if (target) target->retain();
    retain();
    // The call runs on a local copy, independent of the member while it executes.
    std::function<void()> fn = m_function;
    fn();
    // This may destroy the action, so only the local target is used from here on.
    release();
    if (target) target->release();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    auto* p = new (std::nothrow) CallFuncN();
    if (p) p->m_function = fn;
    return finish(p);
}
CallFuncN* CallFuncN::clone() const { return create(m_function); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(double) {
    if (!m_function) return;
    Node* target = m_target;
    if (target) target->retain();
    retain();
    std::function<void(Node*)> fn = m_function;
    // Passes the saved pointer, which may be null if the action has no target.
    fn(target);
    release();
    if (target) target->release();
}

}  // namespace engine
