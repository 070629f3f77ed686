// Event listeners: what a node or a service registers with the
// EventDispatcher to hear touches, keys or custom events.
//
// Rules:
// - A listener is registered once (scene-graph priority on a node, or a
//   fixed priority). Registering it again is logged and ignored; use
//   clone() to put the same callbacks on another node.
// - The dispatcher retains a registered listener and releases it when it is
//   removed (explicitly, with its node, or by type/name).
// - A one-by-one touch listener claims a touch by returning true from
//   onTouchBegan (a listener without onTouchBegan is refused at
//   registration). Only the claimant hears that touch's moved, ended and
//   cancelled. A swallowing claimant hides the touch from every later
//   one-by-one listener and from all-at-once listeners.
// - Disabled (setEnabled(false)) or paused listeners (their node is not
//   running) are skipped; a paused claimant misses the phases that arrive
//   while it is paused but keeps its claim.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class Node;
class Touch;
class EventDispatcher;
struct ListenerAccess;  // the dispatcher's internal helpers

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS,
                      GAME_CONTROLLER, CUSTOM };
    using ListenerID = std::string;

    // Whether the listener has what it needs to be registered.
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    Type getType() const { return m_type; }
    const ListenerID& getListenerID() const { return m_listenerID; }

    // State kept by the dispatcher.
    bool isPaused() const { return m_paused; }
    bool isRegistered() const { return m_registered; }
    int getFixedPriority() const { return m_fixedPriority; }
    Node* getAssociatedNode() const { return m_node; }

protected:
    EventListener(Type type, ListenerID id) : m_type(type), m_listenerID(std::move(id)) {}

private:
    friend class EventDispatcher;
    friend struct ListenerAccess;
    Type m_type;
    ListenerID m_listenerID;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    int m_fixedPriority = 0;  // 0: scene-graph priority
    Node* m_node = nullptr;   // not retained; cleared when the node goes
    unsigned long m_order = 0;  // order of registration, breaks ties
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;
    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    bool checkAvailable() override;
    EventListenerTouchOneByOne* clone() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    friend struct ListenerAccess;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool claims(const Touch* t) const;
    void claim(Touch* t);
    void unclaim(const Touch* t);
    void unclaimAll();

    bool m_swallowTouches = false;
    std::vector<Touch*> m_claimedTouches;  // retained
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const ListenerID LISTENER_ID;
    static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static const ListenerID LISTENER_ID;
    static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

private:
    friend class EventDispatcher;
    EventListenerCustom(const std::string& name, const std::function<void(EventCustom*)>& cb)
        : EventListener(Type::CUSTOM, name), m_onCustomEvent(cb) {}
    std::function<void(EventCustom*)> m_onCustomEvent;
};

}  // namespace engine
