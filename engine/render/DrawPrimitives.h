// DrawPrimitives: immediate one-colour lines drawn from inside a node's
// draw(), for debug outlines that are not kept as a DrawNode's shapes.
//
// Rules:
// - Every node's draw() runs inside a drawing pass (Pass, opened by the
//   node's visit): drawLine then draws at once into the renderer's current
//   target, in the drawing node's own space (its model-view transform).
//   Passes nest; the innermost is used. Outside any pass there is nothing
//   to draw into: drawLine does nothing.
// - A line is one point wide with square ends, covered by pixel centre,
//   exactly as DrawNode::drawLine draws it.
// - Colour: straight RGBA set by setDrawColor4F (opaque white until set),
//   premultiplied and blended (ONE, ONE_MINUS_SRC_ALPHA). It stays set for
//   later lines, as the engines' draw state does.
// Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Renderer;

namespace DrawPrimitives {

// The drawing pass of one node's draw(): the renderer and the node's
// model-view transform, for the length of the scope.
class Pass {
public:
    Pass(Renderer* renderer, const AffineTransform& transform);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    Renderer* m_pPreviousRenderer;
    const AffineTransform* m_pPreviousTransform;
};

void setDrawColor4F(float r, float g, float b, float a);
void drawLine(const Vec2& origin, const Vec2& destination);

}  // namespace DrawPrimitives
}  // namespace engine
