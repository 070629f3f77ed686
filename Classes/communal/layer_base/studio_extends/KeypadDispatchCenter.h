// Routes the Android back key (key code 6) to the screen layers.
//
// Rules:
// - HVLayer registers itself on entering the stage and unregisters on
//   leaving it, so a screen is a receiver exactly while it is on the stage.
//   Registration retains, removal releases.
// - keyBackClicked() asks the receivers newest first; the first whose
//   onBackKeyDown() returns true ends the offer. When none consumes the key
//   nothing happens (the app does not close by itself).
// - Receivers may register or unregister during the offer (a dialog closes
//   itself from its own onBackKeyDown): the offer walks a retained snapshot
//   taken when it starts, and skips a receiver that left in the meantime.
// - The one keyboard listener is registered at fixed priority 1 when the
//   instance is made (the first time a screen enters the stage); both the
//   key press and the key release of code 6 offer the key (Android reports
//   the back key as a release only, so each press is offered once).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {
class EventListenerKeyboard;
}

class KeypadDispatchCenter : public engine::Ref {
public:
    static KeypadDispatchCenter* getInstance();
    ~KeypadDispatchCenter() override;

    virtual void keyBackClicked();
    virtual void keyMenuClicked() {}

    void addDelegate(engine::Ref* object);
    void removeDelegate(engine::Ref* object);

    // Receivers in order of registration (tests and diagnostics).
    const engine::Vector<engine::Ref*>& getDelegates() const { return m_delegates; }

private:
    KeypadDispatchCenter();
    void registerListener();

    engine::Vector<engine::Ref*> m_delegates;
    engine::EventListenerKeyboard* m_pListener = nullptr;  // retained
};
