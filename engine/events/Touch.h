// Touch: one finger on the screen, from its began to its ended/cancelled.
//
// Coordinates: getLocation() is in window points (the design space the GL
// view maps to), origin bottom-left, y up - the space nodes live in, so a
// touch can be tested against getBoundingBox() of a child of the scene.
// getLocationInView() is the same point in view space, y down from the top
// of the window; the dispatcher flips it with the view height it was told
// (EventDispatcher::setInputViewHeight). While no height is known the view
// location equals the location.
//
// getDelta() is the last movement (location - previous location), not the
// distance from the start; use getStartLocation() for that. A began touch
// has previous == start == location.
//
// Ownership: the dispatcher creates one Touch per finger and keeps it alive
// while the finger is down; listeners that keep a touch must retain it.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_prevPoint; }
    Vec2 getStartLocation() const { return m_startPoint; }
    Vec2 getDelta() const { return m_point - m_prevPoint; }
    Vec2 getLocationInView() const { return toView(m_point); }
    Vec2 getPreviousLocationInView() const { return toView(m_prevPoint); }
    Vec2 getStartLocationInView() const { return toView(m_startPoint); }

    // First report of a finger: location, previous and start all at (x, y).
    void setTouchInfo(int id, double x, double y);
    // Later reports: previous <- location, location <- (x, y).
    void moveTo(double x, double y);
    void setViewHeight(double h) { m_viewHeight = h; }

private:
    Vec2 toView(const Vec2& p) const { return m_viewHeight > 0 ? Vec2(p.x, m_viewHeight - p.y) : p; }

    int m_id = 0;
    Vec2 m_point;
    Vec2 m_prevPoint;
    Vec2 m_startPoint;
    double m_viewHeight = 0;
};

}  // namespace engine
