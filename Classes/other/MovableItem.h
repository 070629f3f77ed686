// MovableItem: a touch item the player drags. It follows the finger while
// its centre stays inside the movable area (world coordinates; the visible
// window by default), shows its moving picture while dragged, plays a
// select sound once per drag and a moving sound while dragged, and at the
// end of the touch stays where it was dropped or slides back (0.1 s) to its
// start location (in its parent's coordinates).
//
// Rules:
// - States: still 0 -> moving 1 at a claimed touch; moving -> backing 2 at
//   the end of a drag with end handling 2 while movable; backing -> still
//   when the slide ends (then m_fnBackToStartEnd). A touch during the slide
//   stops it where the item is. With handling 0 or 1 the item stays in the
//   moving state, showing its moving picture.
// - A hit on an item that is not movable reports began but does not claim
//   the touch, so it reaches whatever lies below.
// - Switching touchable or movable off interrupts the current touch: its
//   later moves and its end are ignored (a cancellation still runs).
// - Sounds go straight to the engine's audio engine (pitch 1, pan 0, gain
//   1), not through the game's audio switches. Sound id 0 means none.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "other/ItemBase.h"

namespace engine {
class Action;
}

class MovableItem : public ItemBase {
public:
    enum State { kStateStill = 0, kStateMoving = 1, kStateBacking = 2 };

    static MovableItem* create(const char* file);
    ~MovableItem() override;

    std::function<void(MovableItem*)> m_fnBackToStartEnd;
    std::function<void(MovableItem*)> m_fnEnterForeground;

    using ItemBase::initWithFile;
    virtual bool initWithFile(const char* file);
    virtual void _onApplicationWillEnterForeground(engine::Ref* sender);
    virtual void _touchEndDoing();

    bool itemTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void itemTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void itemTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void itemTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void setTouchable(bool touchable) override;

    void setStillName(const std::string& name);
    void setMovingName(const std::string& name);
    void setSelectSoundEffect(const std::string& path) { m_sSelectSound = path; }
    void setMovingSoundEffect(const std::string& path) { m_sMovingSound = path; }
    void setMovingSoundEffectLoop(bool loop) { m_bMovingSoundLoop = loop; }
    void setStartLocation(const engine::Vec2& location) { m_startLocation = location; }
    const engine::Vec2& getStartLocation() const { return m_startLocation; }
    void setMoveRect(const engine::Rect& rect) { m_moveRect = rect; }
    const engine::Rect& getMoveRect() const { return m_moveRect; }
    void setTouchEndHandleType(int type) { m_nTouchEndHandleType = type; }
    int getTouchEndHandleType() const { return m_nTouchEndHandleType; }
    void setMovable(bool movable);
    bool getMovable() const { return m_bMovable; }
    int getState() const { return m_nState; }

    void backToStartLocation();

    void onExit() override;

    bool m_bTouchInterrupted = false;

protected:
    MovableItem() = default;

    void changeToMoving();
    void changeToStill();
    void showPicture(const std::string& file);
    void backToStartEnd();
    void forgetBackAction();
    void _stopSoundEffect();

    engine::Vec2 m_startLocation;
    engine::Rect m_moveRect;
    engine::Action* m_pBackAction = nullptr;  // retained while the slide runs
    int m_nTouchEndHandleType = 0;
    std::string m_sStillName;
    std::string m_sMovingName;
    std::string m_sSelectSound;
    unsigned int m_nSelectSoundId = 0;
    std::string m_sMovingSound;
    unsigned int m_nMovingSoundId = 0;
    int m_nState = kStateStill;
    bool m_bMovingSoundLoop = true;
    bool m_bMovable = true;
};
