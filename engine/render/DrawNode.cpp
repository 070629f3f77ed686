/*
 * Turns each drawing call into filled polygons, so that the renderer needs only one operation for
 * lines, discs, outlines and borders. The draw methods build their corner points and pass them to
 * addShape, which appends them to m_shapes in call order. Nothing reaches the renderer until
 * draw() walks that list and applies the node's opacity and blend function, so a change of either
 * affects shapes already recorded.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Segments for an arc of `radians` at `radius` so that the chord stays
// within 0.1 point of the curve: sagitta r(1 - cos(a/2)) <= 0.1.
int arcSegments(double radius, double radians) {
    // Handled apart because 1 - 0.1 / radius drops below -1 for radii under 0.05, where acos has
    // no result.
    if (radius <= 0.1) return 3;
    // At radius 10 the step is about 0.283 radians, so a full circle needs 22.2 steps, rounded up
    // to 23.
    double step = 2.0 * std::acos(1.0 - 0.1 / radius);
    int n = static_cast<int>(std::ceil(radians / step));
    // Three points are the least that enclose an area. The upper limit bounds the work: for full
    // circles beyond a radius of about 21,000 it overrides the tolerance.
    return std::clamp(n, 3, 1024);
}
}  // namespace

DrawNode* DrawNode::create() {
    auto* d = new (std::nothrow) DrawNode();
    if (d && d->init()) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

void DrawNode::addShape(std::vector<Vec2> points, const Color4F& color) {
    // Written as a negated comparison so that a NaN alpha is dropped along with zero and negative
    // ones.
    if (points.size() < 3 || !(color.a > 0.f)) return;
    m_shapes.push_back({std::move(points), color});
}

std::vector<Vec2> DrawNode::capsule(const Vec2& from, const Vec2& to, double radius) {
    std::vector<Vec2> pts;
    Vec2 d = to - from;
    // When both points coincide the direction is taken as 0, and the two half circles join into a
    // full disc.
    double base = d.lengthSquared() > 0 ? std::atan2(d.y, d.x) : 0.0;
    // Both loops include their end angle, giving 2 * (n + 1) points; at radius 10, n is 12 and
    // there are 26. The straight sides come from joining the last point of each arc to the first
    // of the other.
    int n = arcSegments(radius, kPi);
    // Half circle around `to` (from -90 to +90 degrees of the direction),
    // then around `from` (from +90 to +270): counter-clockwise all along.
    for (int i = 0; i <= n; ++i) {
        double a = base - kPi / 2 + kPi * i / n;
        pts.emplace_back(to.x + radius * std::cos(a), to.y + radius * std::sin(a));
    }
    for (int i = 0; i <= n; ++i) {
        double a = base + kPi / 2 + kPi * i / n;
        pts.emplace_back(from.x + radius * std::cos(a), from.y + radius * std::sin(a));
    }
    return pts;
}

std::vector<Vec2> DrawNode::lineQuad(const Vec2& from, const Vec2& to, double halfWidth) {
    Vec2 d = (to - from).getNormalized();
    // A line of no length gets an arbitrary direction and so becomes a square of side 2 *
    // halfWidth.
    if (d == Vec2::ZERO) d = Vec2(1, 0);
    Vec2 n(-d.y * halfWidth, d.x * halfWidth);
    Vec2 e = d * halfWidth;  // square ends reach half a width beyond the points
    // From (0, 0) to (10, 0) with halfWidth 0.5 the corners are (-0.5, -0.5), (10.5, -0.5), (10.5,
    // 0.5) and (-0.5, 0.5).
    return {from - e - n, to + e - n, to + e + n, from - e + n};
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    int n = arcSegments(radius, 2 * kPi);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        pts.emplace_back(pos.x + radius * std::cos(a), pos.y + radius * std::sin(a));
    }
    addShape(std::move(pts), color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addShape(lineQuad(from, to, 0.5), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    addShape(capsule(from, to, radius), color);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 3) return;
    addShape(std::vector<Vec2>(verts, verts + count), fillColor);
    // Recorded after the fill, so the border lies over it; the modulo brings the last edge back to
    // the first vertex.
    if (borderWidth > 0.f)
        for (int i = 0; i < count; ++i) drawSegment(verts[i], verts[(i + 1) % count], borderWidth / 2, borderColor);
}

void DrawNode::drawSolidPoly(const Vec2* verts, unsigned int count, const Color4F& color) {
    if (!verts || count < 3) return;
    addShape(std::vector<Vec2>(verts, verts + count), color);
}

void DrawNode::drawPoly(const Vec2* verts, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!verts || count < 2) return;
    for (unsigned i = 0; i + 1 < count; ++i) drawLine(verts[i], verts[i + 1], color);
    // With two points the closing line would retrace the first one and blend a translucent colour
    // twice.
    if (closePolygon && count > 2) drawLine(verts[count - 1], verts[0], color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    int n = arcSegments(radius, 2 * kPi);
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        pts.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    drawPoly(pts.data(), static_cast<unsigned>(pts.size()), true, color);
}

void DrawNode::clear() { m_shapes.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    const uint8_t opacity = getDisplayedOpacity();
    for (const Shape& s : m_shapes) {
        // Opacity is folded into alpha first, because the colour channels must be premultiplied by
        // the final alpha: opaque red at opacity 128 becomes (128, 0, 0, 128).
        auto a = static_cast<uint8_t>(mul255(floatToByte(s.color.a), opacity));
        Color4B c(static_cast<uint8_t>(mul255(floatToByte(s.color.r), a)),
                  static_cast<uint8_t>(mul255(floatToByte(s.color.g), a)),
                  static_cast<uint8_t>(mul255(floatToByte(s.color.b), a)), a);
        renderer->drawPolygon(s.points.data(), s.points.size(), transform, c, m_blend);
    }
}

}  // namespace engine
