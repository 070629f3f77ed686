/*
 * Carries a draggable picture through one touch. A claimed began sets the moving state, moves
 * shift the item by the touch's delta, and the end or a cancellation goes through _touchEndDoing,
 * which may start the slide home. The interrupted flag, the slide action and the moving-sound id
 * are shared by these steps. The slide finishes in backToStartEnd, which restores the still state
 * before telling the owner.
 */
#include "other/MovableItem.h"

#include <cstdio>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"

MovableItem* MovableItem::create(const char* file) {
    auto* item = new MovableItem();
    // A null file or one that does not load still yields an item, without a picture and with the
    // default move area.
    if (!item->initWithFile(file)) item->Sprite::init();
    item->autorelease();
    return item;
}

MovableItem::~MovableItem() { engine::safeRelease(m_pBackAction); }

bool MovableItem::initWithFile(const char* file) {
    if (!file || !Sprite::initWithFile(std::string(file))) return false;
    m_sStillName = file;
    m_sMovingName = file;
    m_nState = kStateStill;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view) {
        const engine::Vec2 origin = view->getVisibleOrigin();
        const engine::Size frame = view->getFrameSize();
        // The frame size is in screen pixels, so dividing by the view scale gives scene units: a
        // frame 960 pixels wide at scale 2 makes an area 480 wide.
        m_moveRect = engine::Rect(origin.x, origin.y, frame.width / view->getScaleX(), frame.height / view->getScaleY());
    }
    engine::log("%f,%f,%f,%f,", m_moveRect.origin.x, m_moveRect.origin.y, m_moveRect.size.width,
                m_moveRect.size.height);
    return true;
}

void MovableItem::showPicture(const std::string& file) {
    // A picture that does not load leaves the one shown (the load logs).
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) return;
    setSpriteFrame(picture->getSpriteFrame());
}

void MovableItem::setStillName(const std::string& name) {
    if (name == m_sStillName) return;
    m_sStillName = name;
    if (m_nState != kStateMoving) showPicture(m_sStillName);
}

void MovableItem::setMovingName(const std::string& name) {
    if (name == m_sMovingName) return;
    m_sMovingName = name;
    if (m_nState == kStateMoving) showPicture(m_sMovingName);
}

void MovableItem::setMovable(bool movable) {
    m_bMovable = movable;
    // Switching back on does not resume the touch under way: the flag stays set until
    // itemTouchBegan clears it.
    if (!movable) m_bTouchInterrupted = true;
}

void MovableItem::setTouchable(bool touchable) {
    ItemBase::setTouchable(touchable);
    if (!touchable) m_bTouchInterrupted = true;
    engine::log("%s m_bTouchInterrupted = %d", "setTouchable", m_bTouchInterrupted ? 1 : 0);
}

void MovableItem::changeToMoving() {
    char text[32];
    std::snprintf(text, sizeof text, "%d 1", m_nState);
    engine::log("%s : %s", "changeToMoving", text);
    if (m_nState == kStateMoving) return;
    std::snprintf(text, sizeof text, "%d 2", m_nState);
    engine::log("%s : %s", "changeToMoving", text);
    m_nState = kStateMoving;
    if (m_sMovingName != m_sStillName) {
        std::snprintf(text, sizeof text, "%d 3", m_nState);
        engine::log("%s : %s", "changeToMoving", text);
        showPicture(m_sMovingName);
    }
}

void MovableItem::changeToStill() {
    if (m_nState == kStateStill) return;
    m_nState = kStateStill;
    showPicture(m_sStillName);
}

void MovableItem::forgetBackAction() { engine::safeRelease(m_pBackAction); }

bool MovableItem::itemTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool hit = ItemBase::itemTouchBegan(touch, event);
    // The began callback may have switched the item off.
    const bool claimed = hit && m_bMovable;
    if (claimed) {
        engine::log("MovableItem::itemTouchBegan:%s", m_sSelectSound.c_str());
        engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
        audio->stopEffect(m_nSelectSoundId);
        m_nSelectSoundId = audio->playEffect(m_sSelectSound.c_str(), false, 1.0f, 0.0f, 1.0f);
        changeToMoving();
        // A slide still running must be stopped, or it would go on moving the item under the
        // finger and its closing backToStartEnd would set the state to still in mid-drag.
        if (m_pBackAction) {
            stopAction(m_pBackAction);
            forgetBackAction();
        }
    }
    m_bTouchInterrupted = false;
    return claimed;
}

void MovableItem::itemTouchMoved(engine::Touch* touch, engine::Event* event) {
    char flags[32];
    std::snprintf(flags, sizeof flags, "%d, %d %d", m_bTouchInterrupted ? 1 : 0, m_bTouchable ? 1 : 0,
                  m_bMovable ? 1 : 0);
    engine::log("%s : %s", "itemTouchMoved", flags);
    if (m_bTouchInterrupted) return;
    // Catches a switch turned off without the flag left set, as when the began callback calls
    // setTouchable(false) and itemTouchBegan then clears the flag. The drag is wound up without
    // the moved callback.
    if (!m_bTouchable || !m_bMovable) {
        _touchEndDoing();
        return;
    }
    // The sound starts with the first move, not with the touch; a non-zero id keeps later moves
    // from starting another.
    if (m_nMovingSoundId == 0) {
        m_nMovingSoundId = engine::SimpleAudioEngine::getInstance()->playEffect(m_sMovingSound.c_str(),
                                                                                m_bMovingSoundLoop, 1.0f, 0.0f, 1.0f);
    }
    ItemBase::itemTouchMoved(touch, event);
    const engine::Size& size = getContentSize();
    const engine::Vec2 delta = touch->getDelta();
    const engine::Vec2 centre = convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)) + delta;
    // The centre is tested where this move would put it, and a step out of the area is dropped
    // whole, not clamped. With an area from x 0 to 480 and the centre at 475, a delta of (10, 3)
    // moves nothing, not even the 3 upward.
    if (m_moveRect.containsPoint(centre)) {
        setPosition(getPosition() + delta);
    } else {
        engine::log("out of movable range");
    }
}

void MovableItem::itemTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (m_bTouchInterrupted) return;
    if (!m_bTouchable || !m_bMovable) {
        _touchEndDoing();
        return;
    }
    // The ended callback may switch the item off; the end handling sees it.
    ItemBase::itemTouchEnded(touch, event);
    _touchEndDoing();
}

void MovableItem::itemTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ItemBase::itemTouchCancelled(touch, event);
    _touchEndDoing();
}

void MovableItem::_touchEndDoing() {
    // Read after the ended callback, so a callback that switches movable off leaves the item where
    // it was dropped.
    if (m_nTouchEndHandleType == 2 && m_bMovable) {
        backToStartLocation();
    } else if (m_nTouchEndHandleType == 1 && m_bMovable) {
        // Inertia: the item stops where it was let go.
    }
    _stopSoundEffect();
}

void MovableItem::backToStartLocation() {
    engine::log("MovableItem::backToStartLocation in. state:%d", m_nState);
    if (m_nState == kStateBacking) return;
    m_nState = kStateBacking;
    engine::log("MovableItem::backToStartLocation start");
    if (m_pBackAction) {
        stopAction(m_pBackAction);
        forgetBackAction();
    }
    m_pBackAction = runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, m_startLocation),
                                                       engine::CallFunc::create([this] { backToStartEnd(); })));
    // The extra reference keeps the pointer valid for a later stopAction.
    engine::safeRetain(m_pBackAction);
}

void MovableItem::backToStartEnd() {
    // The slide is forgotten and the state made still before the callback runs, so the callback
    // may itself start a new slide with backToStartLocation.
    forgetBackAction();
    changeToStill();
    if (m_fnBackToStartEnd) {
        // The callback may remove the item.
        retain();
        m_fnBackToStartEnd(this);
        release();
    }
}

void MovableItem::_stopSoundEffect() {
    engine::log("MovableItem::_stopSoundEffect");
    if (m_nMovingSoundId != 0) {
        engine::SimpleAudioEngine::getInstance()->stopEffect(m_nMovingSoundId);
        // Zero lets the next drag start the sound again and makes a repeated stop do nothing.
        m_nMovingSoundId = 0;
    }
}

void MovableItem::_onApplicationWillEnterForeground(engine::Ref*) {
    // Unlike the end of a touch, this does not ask whether the item is movable or was being
    // dragged.
    if (m_nTouchEndHandleType == 2) backToStartLocation();
    if (m_fnEnterForeground) m_fnEnterForeground(this);
    _stopSoundEffect();
}

void MovableItem::onExit() {
    ItemBase::onExit();
    // The moving sound loops by default and would otherwise play on after the item has left the
    // stage.
    _stopSoundEffect();
}
