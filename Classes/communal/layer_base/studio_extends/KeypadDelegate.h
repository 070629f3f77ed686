// The back-key interface of the screen layers. KeypadDispatchCenter offers
// the Android back key to its receivers; onBackKeyDown() answers true when
// the key is consumed, which ends the offer. By default nothing is consumed.
#pragma once

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual bool onBackKeyDown() { return false; }
};
