/*
 * Defines the shared geometry constants and the longer rectangle and transform operations, where a
 * transform applies its 2x2 part and then its shift.
 */
#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ONE{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5, 0.5};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{};

// An empty rect still counts by its position: Rect::ZERO joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
    double minX = std::min(getMinX(), r.getMinX());
    double minY = std::min(getMinY(), r.getMinY());
    double maxX = std::max(getMaxX(), r.getMaxX());
    double maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::applyRect(const Rect& r) const {
    // Rotation or a negative scale can make any corner the outermost, so all four are mapped: (0,
    // 0, 2, 1) turned by 90 degrees gives about (0, -2, 1, 2).
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& n) const {
    AffineTransform r;
    r.a = a * n.a + c * n.b;
    r.b = b * n.a + d * n.b;
    r.c = a * n.c + c * n.d;
    r.d = b * n.c + d * n.d;
    // The inner shift passes through this 2x2 part: scale(2, 2) with translation(3, 0) gives tx =
    // 6.
    r.tx = a * n.tx + c * n.ty + tx;
    r.ty = b * n.tx + d * n.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    double det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the caller gets IDENTITY and no other
    // sign of it.
    if (det == 0) return IDENTITY;
    double inv = 1.0 / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

AffineTransform AffineTransform::translated(double x, double y) const {
    // The shift acts first, so it is measured in this transform's own units and is scaled and
    // turned with them.
    return concat(translation(x, y));
}

AffineTransform AffineTransform::rotation(double deg) {
    // Clockwise in a y-up space.
    double r = degreesToRadians(deg);
    double cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees this takes (1, 0) to about (0, -1), which is clockwise with y up.
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace engine
