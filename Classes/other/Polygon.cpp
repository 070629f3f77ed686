/*
 * Decides whether outlines, points and circles overlap. The polygon overlap tests gather candidate
 * axes, project both shapes on each and stop at the first gap, while the point test counts edge
 * crossings and the rectangle test compares sides and corners. Both draw methods share one helper
 * that walks the outline.
 */
#include "other/Polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Color.h"
#include "engine/render/DrawNode.h"
#include "engine/render/DrawPrimitives.h"

namespace {

using engine::Vec2;

Vec2 truncated(const Vec2& v) { return Vec2(std::trunc(v.x), std::trunc(v.y)); }
Vec2 perpendicular(const Vec2& v) { return Vec2(-v.y, v.x); }
double dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

// Needs at least one point, which the callers check. The else-if is enough because both ends start
// from the same value.
void project(const Vec2& axis, const std::vector<Vec2>& points, double& min, double& max) {
    double d = dot(axis, points[0]);
    min = d;
    max = d;
    for (const Vec2& p : points) {
        d = dot(axis, p);
        if (d < min) {
            min = d;
        } else if (d > max) {
            max = d;
        }
    }
}

double intervalDistance(double minA, double maxA, double minB, double maxB) {
    // Positive for a gap, zero for touching, negative for an overlap: 0..4 and 6..9 give 2, 0..4
    // and 3..9 give -1.
    return minA < minB ? minB - maxA : minA - maxB;
}

// The edges k - (k-1) of a polygon, truncated to whole numbers.
void appendEdges(const std::vector<Vec2>& points, std::vector<Vec2>& edges) {
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        const Vec2& previous = points[(k + n - 1) % n];
        edges.push_back(truncated(points[k] - previous));
    }
}

}  // namespace

engine::Vec2 Polygon::getVectAt(int i) const {
    if (i < 0 || i >= getVecNum()) return engine::Vec2();
    return m_points[static_cast<size_t>(i)];
}

template <class Line>
static void outline(const std::vector<Vec2>& points, Line line) {
    if (points.size() < 2) return;
    line(points.back(), points.front());
    for (size_t i = 0; i + 1 < points.size(); ++i) line(points[i], points[i + 1]);
}

void Polygon::draw() const { outline(m_points, engine::DrawPrimitives::drawLine); }

void Polygon::draw(engine::DrawNode* canvas) const {
    if (!canvas) return;
    const engine::Color4F colour(1, 1, 1, 1);
    outline(m_points, [canvas, &colour](const Vec2& a, const Vec2& b) { canvas->drawLine(a, b, colour); });
}

bool ptInPolygon(const engine::Vec2& point, Polygon polygon) {
    const std::vector<Vec2>& v = polygon.points();
    const size_t n = v.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p1 = v[i];
        const Vec2& p2 = v[(i + 1) % n];
        // Skipping level edges also keeps the division below from dividing by zero.
        if (p1.y == p2.y) continue;
        if (point.y < std::min(p1.y, p2.y)) continue;
        if (point.y >= std::max(p1.y, p2.y)) continue;
        // This is where the edge crosses the point's height, and crossings to the right count. In
        // the square from (0, 0) to (4, 4) the point (1, 2) has one, at x 4, so it is inside; (5,
        // 2) has none.
        double x = (point.y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y) + p1.x;
        if (x > point.x) ++count;
    }
    return count % 2 == 1;
}

bool polygonCollision(Polygon a, Polygon b) {
    const std::vector<Vec2>& pa = a.points();
    const std::vector<Vec2>& pb = b.points();
    if (pa.empty() || pb.empty()) return false;
    std::vector<Vec2> edges;
    appendEdges(pa, edges);
    appendEdges(pb, edges);
    // One axis with a gap proves the shapes apart. Projection sees just the outermost points, so a
    // dent in a concave outline counts as filled.
    for (const Vec2& edge : edges) {
        Vec2 axis = perpendicular(edge);
        double minA = 0, maxA = 0, minB = 0, maxB = 0;
        project(axis, pa, minA, maxA);
        project(axis, pb, minB, maxB);
        if (intervalDistance(minA, maxA, minB, maxB) > 0) return false;
    }
    return true;
}

bool polygonCircleCollision(Polygon polygon, Circle circle) {
    const std::vector<Vec2>& p = polygon.points();
    if (p.empty()) return false;
    std::vector<Vec2> axes;
    appendEdges(p, axes);
    for (Vec2& edge : axes) edge = perpendicular(edge);
    // Added after the loop above so that these axes, from each vertex to the centre, are not
    // turned; they can separate a circle lying off a corner.
    for (const Vec2& vertex : p) axes.push_back(truncated(circle.center - vertex));
    for (const Vec2& axis : axes) {
        double minA = 0, maxA = 0;
        project(axis, p, minA, maxA);
        const double d = dot(axis, circle.center);
        // The axes are not of unit length, so the radius is scaled to match: axis (3, 4) and
        // radius 2 give a reach of 10.
        const double reach = circle.radius * axis.length();
        if (intervalDistance(minA, maxA, d - reach, d + reach) > 0) return false;
    }
    return true;
}

bool rectangleCircleCollision(Rectangle rect, Circle circle) {
    const double cx = circle.center.x;
    const double cy = circle.center.y;
    const double r = circle.radius;
    if (cx <= rect.left - r || cx >= rect.right + r || cy <= rect.bottom - r || cy >= rect.top + r) return false;
    bool corner = false;
    Vec2 c;
    if (cx < rect.left && cy > rect.top) {
        corner = true;
        c = Vec2(rect.left, rect.top);
    } else if (cx > rect.right && cy > rect.top) {
        corner = true;
        c = Vec2(rect.right, rect.top);
    } else if (cx < rect.left && cy < rect.bottom) {
        corner = true;
        c = Vec2(rect.left, rect.bottom);
    } else if (cx > rect.right && cy < rect.bottom) {
        corner = true;
        c = Vec2(rect.right, rect.bottom);
    }
    if (corner) {
        c = truncated(c);
        // The widened box reaches too far at its corners. With the corner (10, 10) and r 3, the
        // centre (12.5, 12.5) passes the box test, but its squared distance 12.5 is more than 9.
        if (c.distanceSquared(circle.center) > r * r) return false;
    }
    return true;
}
