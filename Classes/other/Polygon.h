// Two-dimensional hit tests in world coordinates (y up): an outline given
// by its vertices, the even-odd point test the touch items use, and
// separating-axis overlap tests of polygons and circles.
//
// Rules:
// - A polygon closes implicitly (the last vertex joins the first) and may
//   run either way round; it may be concave. An empty polygon contains
//   nothing.
// - ptInPolygon counts each edge over the half-open height range from its
//   lower end (included) to its upper end (excluded), horizontal edges
//   never, so a ray through a vertex is counted correctly; a crossing
//   exactly at the point's x does not count.
// - The overlap tests truncate edge and axis components toward zero, as the
//   game always did: touching shapes overlap, and a polygon whose edges are
//   all shorter than one point gives no separating axis. They need at
//   least one vertex in each polygon (an empty one is reported apart).
// - Outline drawing (debug only), lines from the last vertex to vertex 0,
//   then 0-1, 1-2, ... to the last; nothing with fewer than 2 vertices.
//   draw() draws them at once with the engine's line primitive, for use
//   inside a node's draw() (in that node's space, in the primitive's current
//   colour); draw(DrawNode*) adds them to a draw node as one-point lines.
#pragma once

#include <vector>

#include "engine/base/Math.h"

namespace engine {
class DrawNode;
}

class Polygon {
public:
    Polygon() = default;
    explicit Polygon(const std::vector<engine::Vec2>& points) : m_points(points) {}

    void addVec(const engine::Vec2& point) { m_points.push_back(point); }
    // i must be in 0..getVecNum()-1; an index outside gives (0, 0).
    engine::Vec2 getVectAt(int i) const;
    int getVecNum() const { return static_cast<int>(m_points.size()); }
    const std::vector<engine::Vec2>& points() const { return m_points; }

    void draw() const;
    void draw(engine::DrawNode* canvas) const;

private:
    std::vector<engine::Vec2> m_points;
};

struct Circle {
    engine::Vec2 center;
    float radius = 0;
};

struct Rectangle {
    float left = 0;    // smallest x
    float right = 0;   // largest x
    float top = 0;     // largest y
    float bottom = 0;  // smallest y
};

bool ptInPolygon(const engine::Vec2& point, Polygon polygon);
bool polygonCollision(Polygon a, Polygon b);
bool polygonCircleCollision(Polygon polygon, Circle circle);
bool rectangleCircleCollision(Rectangle rect, Circle circle);
