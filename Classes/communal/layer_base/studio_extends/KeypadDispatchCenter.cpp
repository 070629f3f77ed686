#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"

#include "communal/layer_base/studio_extends/KeypadDelegate.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
constexpr EventKeyboard::KeyCode kBackKey = EventKeyboard::KeyCode::KEY_BACK;  // 6
}

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    static KeypadDispatchCenter* s_instance = new KeypadDispatchCenter();
    return s_instance;
}

KeypadDispatchCenter::KeypadDispatchCenter() {
    engine::log("%s", "KeypadDispatchCenter");
    m_pListener = EventListenerKeyboard::create();
    m_pListener->retain();
    m_pListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
        engine::log("%s %d onKeyPressed", "operator()", static_cast<int>(code));
        if (code == kBackKey) keyBackClicked();
    };
    m_pListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        engine::log("%s %d onKeyReleased", "operator()", static_cast<int>(code));
        if (code == kBackKey) keyBackClicked();
    };
    registerListener();
}

KeypadDispatchCenter::~KeypadDispatchCenter() {
    if (m_pListener) {
        if (m_pListener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
}

void KeypadDispatchCenter::registerListener() {
    // The director drops every listener when it is reset (a test, the host
    // restarting the game in-process); the listener is registered again the
    // next time a screen comes on the stage.
    if (m_pListener && !m_pListener->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_pListener, 1);
    }
}

void KeypadDispatchCenter::addDelegate(Ref* object) {
    if (!object) return;
    registerListener();
    m_delegates.pushBack(object);
}

void KeypadDispatchCenter::removeDelegate(Ref* object) {
    if (!object) return;
    m_delegates.eraseObject(object);
}

void KeypadDispatchCenter::keyBackClicked() {
    // Receivers change the list during the offer (a dialog closes itself and
    // unregisters; a closing screen may be destroyed). Walk a retained copy,
    // newest first, and skip anyone who has left since the offer began.
    Vector<Ref*> snapshot = m_delegates;
    for (long i = static_cast<long>(snapshot.size()) - 1; i >= 0; --i) {
        Ref* object = snapshot.at(i);
        if (!m_delegates.contains(object)) continue;
        auto* receiver = dynamic_cast<KeypadDelegate*>(object);
        if (receiver && receiver->onBackKeyDown()) break;
    }
}
