// PMSprite: a sprite that reports its own touches and can be dragged; while
// dragged, its response point is tested against response rectangles.
//
// Rules:
// - The response point is given like an anchor (0..1 of the content); its
//   offset from the position is content size x (point - anchor), computed
//   when the point is set. The judged point is position + that offset + the
//   parent's lower-left corner in world coordinates as it was when the
//   sprite entered the stage: the parent's scale and rotation are not
//   applied.
// - Response rectangles are in world coordinates, listed once each; the
//   first listed rectangle containing the judged point is the one reported.
// - Touch began: refused when the sprite or an ancestor is hidden or the
//   touch misses the bounding box; claimed otherwise. The plain form's
//   listener swallows what it claims, the file form's does not (touches on
//   it also reach the listeners below).
// - While dragged (drag enabled), every move reports, in order: enter (when
//   the point was outside every rectangle), move, and every m_frequency-th
//   move inside rectangles since the touch began a frequency report;
//   leaving all rectangles reports leave. Going straight from one
//   rectangle into another reports neither.
// - Release back: on release the sprite slides to where it stood when it
//   entered the stage in m_releaseBackTime seconds; dragging is blocked
//   until it arrives.
// Main thread only.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine

class PMSprite : public engine::Sprite {
public:
    enum TouchEventType { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };
    enum RectEventType { kRectEnter = 0, kRectMove = 1, kRectFrequency = 2, kRectLeave = 3 };

    using ClickListener = std::function<void(PMSprite*, TouchEventType)>;
    using TouchListener =
        std::function<void(PMSprite*, engine::Touch*, engine::Event*, const engine::Rect&, int, RectEventType)>;

    ENGINE_CREATE_FUNC(PMSprite)
    static PMSprite* create(const std::string& file);
    ~PMSprite() override;

    bool init() override;
    bool initWithFile(const std::string& file) override;
    void onEnter() override;
    void onExit() override;

    void setResponsePoint(const engine::Vec2& point);
    const engine::Vec2& getResponsePoint() const { return m_responsePoint; }
    void setDragEnable(bool enable) { m_bDragEnable = enable; }
    bool isDragEnable() const { return m_bDragEnable; }
    void setReleaseBack(bool on, float seconds) {
        m_bReleaseBack = on;
        m_releaseBackTime = seconds;
    }
    void setFrequency(int frequency) { m_frequency = frequency; }
    void setIdentifier(int identifier) { m_identifier = identifier; }
    int getIdentifier() const { return m_identifier; }
    void setData(const std::string& data) { m_data = data; }
    const std::string& getData() const { return m_data; }
    void setClickListener(const ClickListener& listener) { m_clickListener = listener; }
    void setTouchListener(const TouchListener& listener) { m_touchListener = listener; }

    void addResponseRect(const engine::Rect& rect);
    void addResponseRectByNode(engine::Node* node);
    void removeAllRect() { m_responseRects.clear(); }
    bool isRectContain(const engine::Rect& rect) const;
    int isInRect(const engine::Vec2& point) const;
    const std::vector<engine::Rect>& getResponseRects() const { return m_responseRects; }
    engine::Vec2 getJudgePosition() const;
    bool isAncestorsVisible(engine::Node* node) const;

    bool TouchBegan(engine::Touch* touch, engine::Event* event);
    void TouchMoved(engine::Touch* touch, engine::Event* event);
    void TouchEnded(engine::Touch* touch, engine::Event* event);
    void TouchCancelled(engine::Touch* touch, engine::Event* event);
    void moveBack();

protected:
    PMSprite() = default;
    void addListener(bool swallow);
    void moved(engine::Touch* touch, engine::Event* event);
    void finishTouch(engine::Touch* touch, TouchEventType type);

    engine::Vec2 m_responseOffset;
    engine::Vec2 m_responsePoint;
    engine::Vec2 m_parentOrigin;
    engine::Vec2 m_startPos;
    int m_identifier = 0;
    int m_frequency = 40;
    int m_moveCount = 0;
    bool m_bDragEnable = false;
    bool m_bInRect = false;
    bool m_bReleaseBack = false;
    float m_releaseBackTime = 0.4f;
    std::string m_data;
    std::vector<engine::Rect> m_responseRects;
    ClickListener m_clickListener;
    TouchListener m_touchListener;
};
