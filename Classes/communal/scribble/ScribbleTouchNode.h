// ScribbleTouchNode: a paint node that paints from the player's touches.
//
// Rules:
// - Its one-by-one touch listener is registered at fixed priority 1, so it
//   hears touches anywhere on the screen after the scene-graph listeners,
//   whether or not the node is on the stage. It swallows the touches it
//   claims; a cancelled touch paints nothing.
// - Began: not enabled -> the touch is not claimed; otherwise a dot at the
//   touch. Moved: the segment from the current location to the previous one
//   (the current point is stamped first). Ended: a dot at the touch.
// - disable() is for good: there is no way back.
// - Destruction removes the listener from the dispatcher.
#pragma once

#include "communal/scribble/ScribbleNode.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class ScribbleTouchNode : public ScribbleNode {
public:
    static ScribbleTouchNode* create(const engine::Size& size);
    ~ScribbleTouchNode() override;

    std::string getDescription() const override { return "ScribbleTouchNode"; }

    using ScribbleNode::init;
    bool init(const engine::Size& size) override;
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);

    bool isEnabled() const { return m_bEnabled; }
    void disable() { m_bEnabled = false; }

protected:
    ScribbleTouchNode() = default;

    bool m_bEnabled = true;
    bool m_bPaintOnBegin = true;
    bool m_bPaintOnMove = true;
    bool m_bPaintOnEnd = true;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
