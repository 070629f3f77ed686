/*
 * Makes, checks and copies the four kinds of listener, and keeps the list of touches a one-by-one
 * listener has claimed. Each create() hands back an autoreleased object, so a caller that
 * registers it nowhere must retain it to keep it. checkAvailable() tells whether enough callbacks
 * are set for registration and logs when they are not. Each clone() goes through create(), so a
 * copy starts unregistered, enabled and without claims, whatever the state of its source.
 */
#include "engine/events/EventListener.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace engine {

// A custom listener uses its event name as its ID, so a custom event must not be given one of
// these three names.
const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__engine_touch_one_by_one";
const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "__engine_touch_all_at_once";
const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__engine_keyboard";

namespace {
template <class T>
T* autoreleased(T* p) {
    // A failed nothrow allocation arrives here as null and is passed on, so create() can return
    // null.
    if (p) p->autorelease();
    return p;
}
}  // namespace

// ---------------------------------------------------------------- one by one

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new (std::nothrow) EventListenerTouchOneByOne());
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() { unclaimAll(); }

bool EventListenerTouchOneByOne::checkAvailable() {
    if (!onTouchBegan) {
        log("EventListenerTouchOneByOne: onTouchBegan is required");
        return false;
    }
    return true;
}

// Copies the callbacks and the swallow flag only. Whatever the callbacks captured is copied with
// them, so a clone put on another node still acts on the captured objects of the first.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* c = create();
    if (!c) return nullptr;
    c->onTouchBegan = onTouchBegan;
    c->onTouchMoved = onTouchMoved;
    c->onTouchEnded = onTouchEnded;
    c->onTouchCancelled = onTouchCancelled;
    c->m_swallowTouches = m_swallowTouches;
    return c;
}

// Compares addresses, not touch ids: a new Touch that reuses an id is not taken for the old one.
bool EventListenerTouchOneByOne::claims(const Touch* t) const {
    return std::find(m_claimedTouches.begin(), m_claimedTouches.end(), t) != m_claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* t) {
    // A touch is listed at most once, so one retain here is matched by one release in unclaim() or
    // unclaimAll().
    if (claims(t)) return;
    t->retain();
    m_claimedTouches.push_back(t);
}

void EventListenerTouchOneByOne::unclaim(const Touch* t) {
    auto it = std::find(m_claimedTouches.begin(), m_claimedTouches.end(), t);
    if (it == m_claimedTouches.end()) return;
    Touch* held = *it;
    // Erased before the release, which may destroy the touch, so the list never holds a dead
    // pointer.
    m_claimedTouches.erase(it);
    held->release();
}

void EventListenerTouchOneByOne::unclaimAll() {
    std::vector<Touch*> held;
    // The member list is already empty when the first release runs.
    held.swap(m_claimedTouches);
    for (Touch* t : held) t->release();
}

// ---------------------------------------------------------------- all at once

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new (std::nothrow) EventListenerTouchAllAtOnce());
}

bool EventListenerTouchAllAtOnce::checkAvailable() {
    // One callback of the four is enough.
    if (!onTouchesBegan && !onTouchesMoved && !onTouchesEnded && !onTouchesCancelled) {
        log("EventListenerTouchAllAtOnce: no callback set");
        return false;
    }
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* c = create();
    if (!c) return nullptr;
    c->onTouchesBegan = onTouchesBegan;
    c->onTouchesMoved = onTouchesMoved;
    c->onTouchesEnded = onTouchesEnded;
    c->onTouchesCancelled = onTouchesCancelled;
    return c;
}

// ---------------------------------------------------------------- keyboard

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new (std::nothrow) EventListenerKeyboard());
}

bool EventListenerKeyboard::checkAvailable() {
    if (!onKeyPressed && !onKeyReleased) {
        log("EventListenerKeyboard: no callback set");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* c = create();
    if (!c) return nullptr;
    c->onKeyPressed = onKeyPressed;
    c->onKeyReleased = onKeyReleased;
    return c;
}

// ---------------------------------------------------------------- custom

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return autoreleased(new (std::nothrow) EventListenerCustom(eventName, callback));
}

bool EventListenerCustom::checkAvailable() {
    if (!m_onCustomEvent) {
        log("EventListenerCustom '%s': no callback set", getListenerID().c_str());
        return false;
    }
    return true;
}

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), m_onCustomEvent); }

}  // namespace engine
