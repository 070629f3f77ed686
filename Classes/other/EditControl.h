// EditControl: one sticker in a square frame that a single finger moves,
// scales, turns and deletes.
//
// The control is a sprite whose own picture is the 200 x 200 frame; its
// children are the sticker picture at the frame's centre, the close button
// on the top-left corner and the scale-and-rotate handle on the bottom-right
// corner (added in that order at z 0, so the handle is drawn on top).
//
// Rules:
// - Touches: the control's own one-by-one listener (swallowing, scene-graph
//   priority) takes a touch that begins inside the frame enlarged by 27
//   points on every side. A touch off the handle moves the control (mode 1),
//   as long as the new position, in world space, stays inside the move
//   rectangle; a move that would leave it is dropped for that event. A touch
//   on the handle waits for its first move: along the frame's diagonal
//   (angle in (-65, -25) or (115, 155) degrees) mode 2, otherwise mode 3;
//   both scale (finger distance from the centre / sqrt(20000), clamped to
//   [minimum scale, 1.5]) and turn (start rotation minus the finger's
//   counter-clockwise turn around the centre; rotation is clockwise
//   positive as everywhere in the engine).
// - While touched the control sits 50 above its resting z-order in its
//   parent; the end or cancel of the touch puts it back.
// - The frame, close button and handle show on every accepted touch and
//   hide 1.0 s after the last touch ends (and 1.0 s after entering the
//   stage). A hidden close button takes no touches.
// - The close button acts on the press: it plays "delete.mp3" and removes
//   the control from its parent. The owner may keep a reference.
// - A sticker picture that cannot be loaded makes create() fail, like a
//   missing frame picture: a control without content would have nothing to
//   edit.
// - Children belong to the node tree; the control keeps plain pointers.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
namespace ui {
class Button;
}
}  // namespace engine

class EditControl : public engine::Sprite {
public:
    static EditControl* create(const char* path);
    ~EditControl() override;

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "EditControl"; }

    using engine::Sprite::init;
    virtual bool init(const char* path);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void updateTipsFrameStatus(float dt);
    virtual engine::Rect getMoveRect() const { return m_moveRect; }
    virtual void setMoveRect(engine::Rect rect) { m_moveRect = rect; }
    virtual float getMinScale() const { return m_fMinScale; }
    virtual void setMinScale(float scale) { m_fMinScale = scale; }

    void changeResourceName(std::string path);
    void setClosable(bool closable);
    void setEnable(bool enable);

    // What tests and owners look at.
    engine::ui::Button* getCloseButton() const { return m_pCloseButton; }
    engine::Sprite* getHandle() const { return m_pHandle; }
    engine::Sprite* getContent() const { return m_pContent; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_pTouchListener; }
    int getTouchMode() const { return m_nTouchMode; }
    bool isFrameShown() const { return m_bFrameShown; }
    bool isEnable() const { return m_bEnabled; }
    const std::string& getResourceName() const { return m_sPath; }

    static constexpr const char* kFrame = "editControl/controlTip_bg.png";
    static constexpr const char* kFrameClear = "editControl/controlTip_bg_Clear.png";
    static constexpr const char* kClose = "editControl/controlTip_close.png";
    static constexpr const char* kHandle = "editControl/controlTip_magnify.png";
    static constexpr const char* kDeleteSound = "delete.mp3";

protected:
    EditControl() = default;
    void showFrame(const char* picture);

    engine::ui::Button* m_pCloseButton = nullptr;
    engine::Sprite* m_pHandle = nullptr;
    engine::Sprite* m_pContent = nullptr;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    int m_nTouchMode = 0;
    float m_fStartRotation = 0;
    bool m_bFrameShown = true;
    std::string m_sPath;
    bool m_bEnabled = true;
    engine::Rect m_moveRect;
    float m_fMinScale = 0.5f;
};
