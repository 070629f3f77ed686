// Events handed to listeners by the EventDispatcher: touch, keyboard and
// custom (named, with a user-data pointer). Events are short-lived values
// made by whoever dispatches them (usually on the stack); listeners must not
// keep them past the callback.
//
// Key codes: KEY_BACK is 6, the Android back key; the desktop escape key is
// the same code (KEY_ESCAPE == KEY_BACK) so a host maps Esc to "back". The
// Android back key arrives as a release only (no press).
//
// stopPropagation() inside a callback ends the dispatch of that event for
// all later listeners (touch: for all touches of the event).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type) : m_type(type) {}

    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for fixed-priority ones).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* target) { m_currentTarget = target; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    static constexpr int MAX_TOUCHES = 15;
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return m_code; }
    void setEventCode(EventCode code) { m_code = code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(const std::vector<Touch*>& touches) { m_touches = touches; }

private:
    EventCode m_code = EventCode::BEGAN;
    std::vector<Touch*> m_touches;
};

class EventKeyboard : public Event {
public:
    // Our own numbering; only the values the game and host use are named.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_BACK = 6,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_RETURN = 9,
        KEY_ENTER = 9,
        KEY_MENU = 10,
        KEY_SPACE = 11,
        KEY_LEFT_ARROW = 12,
        KEY_RIGHT_ARROW = 13,
        KEY_UP_ARROW = 14,
        KEY_DOWN_ARROW = 15,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), m_keyCode(keyCode), m_isPressed(isPressed) {}

    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_isPressed; }

private:
    KeyCode m_keyCode;
    bool m_isPressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), m_eventName(eventName) {}

    const std::string& getEventName() const { return m_eventName; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;
};

}  // namespace engine
