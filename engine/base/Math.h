// Geometry in points: 1 point = 1 pixel, origin bottom-left, y up, angles in
// degrees with clockwise positive (the node convention). Everything is
// double so that positions far along the street (millions of points) keep
// sub-point precision through a whole chain of transforms.
//
// Rect::containsPoint includes its edges: a point on the right or top edge
// is inside, as the hit tests of the game expect.
#pragma once

#include <cmath>

namespace engine {

constexpr double kPi = 3.14159265358979323846;
inline double degreesToRadians(double d) { return d * kPi / 180.0; }
inline double radiansToDegrees(double r) { return r * 180.0 / kPi; }

struct Vec2 {
    double x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(double s) const { return {x * s, y * s}; }
    Vec2 operator/(double s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    double length() const { return std::sqrt(x * x + y * y); }
    double lengthSquared() const { return x * x + y * y; }
    double distance(const Vec2& o) const { return (*this - o).length(); }
    double distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    double dot(const Vec2& o) const { return x * o.x + y * o.y; }
    double cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 getNormalized() const {
        double l = length();
        return l == 0 ? Vec2() : Vec2(x / l, y / l);
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    double getAngle() const { return std::atan2(y, x); }
    Vec2 lerp(const Vec2& to, double t) const { return *this + (to - *this) * t; }
    Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) / 2, (y + o.y) / 2}; }
    bool fuzzyEquals(const Vec2& o, double eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    void set(double x_, double y_) { x = x_; y = y_; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
inline Vec2 operator*(double s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Size {
    double width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(double s) const { return {width * s, height * s}; }
    Size operator/(double s) const { return {width / s, height / s}; }
    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    bool equals(const Size& o) const { return *this == o; }
    void setSize(double w, double h) { width = w; height = h; }
    static const Size ZERO;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    double getMinX() const { return origin.x; }
    double getMidX() const { return origin.x + size.width / 2; }
    double getMaxX() const { return origin.x + size.width; }
    double getMinY() const { return origin.y; }
    double getMidY() const { return origin.y + size.height / 2; }
    double getMaxY() const { return origin.y + size.height; }

    // Edges are inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator==(const Rect& r) const { return equals(r); }
    void setRect(double x, double y, double w, double h) { origin.set(x, y); size.setSize(w, h); }
    static const Rect ZERO;
};

// 2D affine transform:  | a c tx |
//                       | b d ty |
// x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static const AffineTransform IDENTITY;

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (directions, sizes).
    Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect applyRect(const Rect& r) const;  // axis-aligned bounding box of the mapped rect
    // this applied after `inner`: (this * inner)(p) = this(inner(p)).
    AffineTransform concat(const AffineTransform& inner) const;
    AffineTransform inverse() const;
    AffineTransform translated(double x, double y) const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation in degrees (node convention).
    static AffineTransform rotation(double degreesClockwise);
};
using Mat4 = AffineTransform;  // the 2D engine only ever needs the affine part

inline double clampf(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine
