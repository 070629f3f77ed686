// DrawNode: lines, dots and polygons drawn in one colour each.
//
// Rules:
// - Primitives are kept in the order they were added and drawn in that
//   order when a frame is drawn, in the node's space; clear() forgets them.
// - Colours are straight Color4F; they are premultiplied and drawn with
//   (ONE, ONE_MINUS_SRC_ALPHA), times the node's displayed opacity, so a
//   half-transparent red looks half-transparent whatever the blend default.
// - drawLine: a segment one point wide with square ends; drawSegment: a
//   segment of the given radius with round ends; drawDot: a disc; round
//   shapes are polygons fine enough that every covered pixel centre is
//   within a tenth of a point of the true curve. drawPolygon fills when the
//   fill colour's alpha is > 0 and draws the border (width > 0) as segments
//   of radius width / 2 centred on the edges. drawRect/drawPoly outline
//   with one-point lines. Coverage is by pixel centre (Renderer.h).
// - Content size stays (0, 0), as for the engines' draw nodes.
#pragma once

#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    std::string getDescription() const override { return "DrawNode"; }

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& verts, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(verts.data(), static_cast<int>(verts.size()), fillColor, borderWidth, borderColor);
    }
    void drawSolidPoly(const Vec2* verts, unsigned int count, const Color4F& color);
    void drawPoly(const Vec2* verts, unsigned int count, bool closePolygon, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, const Color4F& color);  // outline, one point wide
    void drawSolidCircle(const Vec2& center, float radius, const Color4F& color) { drawDot(center, radius, color); }
    void clear();

    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    // Primitives recorded (tests).
    size_t getPrimitiveCount() const { return m_shapes.size(); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // The quad of a line of width 2 x halfWidth with square ends (shared
    // with the immediate lines of DrawPrimitives).
    static std::vector<Vec2> lineQuad(const Vec2& from, const Vec2& to, double halfWidth);

protected:
    DrawNode() = default;
    struct Shape {
        std::vector<Vec2> points;  // a simple polygon
        Color4F color;
    };
    void addShape(std::vector<Vec2> points, const Color4F& color);
    static std::vector<Vec2> capsule(const Vec2& from, const Vec2& to, double radius);

    std::vector<Shape> m_shapes;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
