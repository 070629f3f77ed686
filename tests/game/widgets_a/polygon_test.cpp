// Hit-test geometry as tables of cases: the even-odd point test on convex
// and concave outlines (vertices level with the point, edges, corners), the
// separating-axis overlaps and the rectangle-circle corner rule.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawNode.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "other/Polygon.h"
#include "support/HarnessTest.h"

using engine::Vec2;

namespace {

Polygon make(std::vector<Vec2> points) { return Polygon(points); }

struct PointCase {
    const char* what;
    Vec2 point;
    bool inside;
};

void expectPoints(const Polygon& polygon, const std::vector<PointCase>& cases) {
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ptInPolygon(c.point, polygon), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(PtInPolygon, Square) {
    const Polygon square = make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    expectPoints(square, {
                             {"centre", {5, 5}, true},
                             {"left of it", {-1, 5}, false},
                             {"right of it", {11, 5}, false},
                             {"above", {5, 11}, false},
                             {"below", {5, -1}, false},
                             // Edges cover [low, high) in y and count only
                             // crossings strictly right of the point.
                             {"left edge", {0, 5}, true},
                             {"right edge", {10, 5}, false},
                             {"bottom edge", {5, 0}, true},
                             {"top edge", {5, 10}, false},
                             {"bottom-left corner", {0, 0}, true},
                             {"top-right corner", {10, 10}, false},
                         });
    // Either way round.
    const Polygon clockwise = make({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    expectPoints(clockwise, {{"centre", {5, 5}, true}, {"outside", {15, 5}, false}});
}

TEST(PtInPolygon, RaysThroughVertices) {
    // A diamond: the ray from (-5, 0) passes through the left vertex (a
    // pass-through is counted once) and the right one.
    const Polygon diamond = make({{0, -5}, {5, 0}, {0, 5}, {-5, 0}});
    // A triangle with its apex at (5, 10): a point level with a peak.
    const Polygon peak = make({{0, 0}, {10, 0}, {5, 10}});
    // A "V" opening upward: (5, 0) is a valley, both edges above it.
    const Polygon valley = make({{0, 10}, {5, 0}, {10, 10}});
    expectPoints(diamond, {
                              {"level with both side vertices, left", {-6, 0}, false},
                              {"level with the vertices, inside", {0, 0}, true},
                              {"level with the right vertex, outside", {6, 0}, false},
                          });
    expectPoints(peak, {
                           {"level with the apex, left of it", {0, 10}, false},
                           {"just under the apex", {5, 9.9}, true},
                       });
    expectPoints(valley, {
                             {"level with the valley, left of it", {-3, 0}, false},
                             {"in the valley's opening", {5, 5}, true},
                         });
}

TEST(PtInPolygon, ConcaveOutline) {
    // A "U": two uprights joined at the bottom, the notch in between.
    const Polygon u = make({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});
    expectPoints(u, {
                        {"left upright", {5, 20}, true},
                        {"right upright", {25, 20}, true},
                        {"in the notch", {15, 20}, false},
                        {"base", {15, 5}, true},
                        {"level with the notch floor, in the notch", {15, 10}, false},
                        {"right of everything", {35, 20}, false},
                    });
    // A star-like arrow with a reflex vertex on the ray.
    const Polygon arrow = make({{0, 0}, {10, 5}, {0, 10}, {4, 5}});
    expectPoints(arrow, {
                            {"between the reflex vertex and the tip", {6, 5}, true},
                            {"in the notch left of the reflex vertex", {2, 5}, false},
                        });
}

TEST(PtInPolygon, DegenerateOutlines) {
    EXPECT_FALSE(ptInPolygon({0, 0}, Polygon()));
    EXPECT_FALSE(ptInPolygon({0, 0}, make({{0, 0}})));
    EXPECT_FALSE(ptInPolygon({1, 0}, make({{0, 0}, {5, 0}})));  // only a horizontal edge
}

TEST(PolygonCollision, SeparatingAxes) {
    const Polygon a = make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        Polygon other;
        bool overlap;
    };
    const std::vector<Case> cases{
        {"overlapping", make({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), true},
        {"sharing a side", make({{10, 0}, {20, 0}, {20, 10}, {10, 10}}), true},
        {"apart", make({{11, 0}, {21, 0}, {21, 10}, {11, 10}}), false},
        {"apart along a diagonal", make({{12, 12}, {20, 12}, {16, 20}}), false},
        {"inside", make({{2, 2}, {4, 2}, {3, 4}}), true},
        {"triangle beyond the corner", make({{8, 14}, {14, 8}, {14, 14}}), false},
        // Edges under one point truncate to zero: no separating axis of its own.
        {"tiny polygon far away but under a's axes", make({{50, 50}, {50.5, 50}, {50.5, 50.5}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(polygonCollision(a, c.other), c.overlap);
        EXPECT_EQ(polygonCollision(c.other, a), c.overlap);
    }
    const Polygon tiny1 = make({{0, 0}, {0.5, 0}, {0.5, 0.5}});
    const Polygon tiny2 = make({{100, 100}, {100.5, 100}, {100.5, 100.5}});
    EXPECT_TRUE(polygonCollision(tiny1, tiny2));  // as the game always computed it
    EXPECT_FALSE(polygonCollision(a, Polygon()));
}

TEST(PolygonCollision, PolygonAgainstCircle) {
    const Polygon a = make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        Circle circle;
        bool overlap;
    };
    const std::vector<Case> cases{
        {"centre inside", {{5, 5}, 1}, true},
        {"touching the right side", {{12, 5}, 2}, true},
        {"right of it", {{13, 5}, 2}, false},
        {"diagonally off the corner", {{13, 13}, 3}, false},
        {"reaching the corner", {{12, 12}, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(polygonCircleCollision(a, c.circle), c.overlap);
    }
    EXPECT_FALSE(polygonCircleCollision(Polygon(), {{0, 0}, 5}));
}

TEST(RectangleCircle, SidesAndCorners) {
    const Rectangle r{0, 10, 10, 0};  // left, right, top, bottom
    struct Case {
        const char* what;
        Circle circle;
        bool overlap;
    };
    const std::vector<Case> cases{
        {"centre inside", {{5, 5}, 1}, true},
        {"crossing the left side", {{-1, 5}, 2}, true},
        {"exactly a radius off the left side", {{-2, 5}, 2}, false},
        {"above", {{5, 13}, 2}, false},
        {"passes the side tests but is off the top-right corner", {{12, 12}, 2.5f}, false},
        {"reaches the top-right corner", {{12, 12}, 3}, true},
        {"off the bottom-left corner", {{-2, -2}, 2.5f}, false},
        {"off the top-left corner", {{-2, 12}, 2.5f}, false},
        {"off the bottom-right corner", {{12, -2}, 2.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rectangleCircleCollision(r, c.circle), c.overlap);
    }
}

TEST(PolygonData, VerticesAndOutline) {
    Polygon p;
    p.addVec({1, 2});
    p.addVec({3, 4});
    p.addVec({5, 6});
    EXPECT_EQ(p.getVecNum(), 3);
    EXPECT_EQ(p.getVectAt(1), Vec2(3, 4));
    EXPECT_EQ(p.getVectAt(3), Vec2(0, 0));  // outside: a caller error answered with (0, 0)
    Polygon copy = p;
    copy.addVec({7, 8});
    EXPECT_EQ(p.getVecNum(), 3);  // copies are independent
}

class PolygonDraw : public salon_test::HarnessTest {};

TEST_F(PolygonDraw, OutlineIsClosedWithOneLinePerEdge) {
    engine::DrawNode* canvas = engine::DrawNode::create();
    make({{5, 5}}).draw(canvas);
    EXPECT_EQ(canvas->getPrimitiveCount(), 0u);
    const Polygon triangle = make({{2.5, 2.5}, {17.5, 2.5}, {2.5, 17.5}});
    triangle.draw(canvas);
    EXPECT_EQ(canvas->getPrimitiveCount(), 3u);
    triangle.draw(nullptr);  // nothing to draw into: nothing happens

    // Drawn: the closing edge (last vertex back to the first) is there, the
    // inside stays empty.
    engine::RenderTexture* rt = engine::RenderTexture::create(20, 20);
    rt->begin();
    rt->visitNode(canvas);
    rt->end();
    engine::Image* image = rt->newImage(false);  // row 0 = y 0
    ASSERT_NE(image, nullptr);
    auto alphaAt = [image](int x, int y) { return image->getData()[(static_cast<size_t>(y) * 20 + x) * 4 + 3]; };
    EXPECT_GT(alphaAt(2, 10), 0);   // closing edge x = 2
    EXPECT_GT(alphaAt(10, 2), 0);   // first edge y = 2
    EXPECT_EQ(alphaAt(5, 5), 0);    // inside
    EXPECT_EQ(alphaAt(15, 15), 0);  // outside, beyond the diagonal
    image->release();
}

// A node that outlines a polygon from its own draw(), as debug code does.
class OutlineNode : public engine::Node {
public:
    explicit OutlineNode(Polygon polygon) : m_polygon(std::move(polygon)) { init(); }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override { m_polygon.draw(); }

private:
    Polygon m_polygon;
};

TEST_F(PolygonDraw, InsideANodesDrawTheOutlineIsDrawnAtOnceInTheNodesSpace) {
    const Polygon triangle = make({{2.5, 2.5}, {17.5, 2.5}, {2.5, 17.5}});
    auto* node = new OutlineNode(triangle);
    node->setPosition(4, 0);
    engine::RenderTexture* rt = engine::RenderTexture::create(24, 20);
    engine::DrawPrimitives::setDrawColor4F(1, 0, 0, 1);
    rt->begin();
    triangle.draw();  // outside any node's draw: nothing to draw with
    rt->visitNode(node);
    rt->end();
    engine::DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
    engine::Image* image = rt->newImage(false);  // row 0 = y 0
    ASSERT_NE(image, nullptr);
    auto pixel = [image](int x, int y) { return image->getData() + (static_cast<size_t>(y) * 24 + x) * 4; };
    // Moved by the node's 4 points: the closing edge at x = 6, the first at y = 2.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{6, 10}, {14, 2}, {14, 9}}) {
        EXPECT_EQ(pixel(x, y)[0], 255) << x << "," << y;
        EXPECT_EQ(pixel(x, y)[1], 0) << x << "," << y;
        EXPECT_EQ(pixel(x, y)[3], 255) << x << "," << y;
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 10}, {9, 6}, {19, 15}})
        EXPECT_EQ(pixel(x, y)[3], 0) << x << "," << y;  // unmoved edge, inside, outside
    image->release();

    // Fewer than two vertices draw nothing.
    auto* dot = new OutlineNode(make({{5, 5}}));
    engine::RenderTexture* empty = engine::RenderTexture::create(10, 10);
    empty->begin();
    empty->visitNode(dot);
    empty->end();
    engine::Image* blank = empty->newImage(false);
    ASSERT_NE(blank, nullptr);
    int drawn = 0;
    for (size_t i = 3; i < blank->getDataLen(); i += 4) drawn += blank->getData()[i] != 0;
    EXPECT_EQ(drawn, 0);
    blank->release();
    node->release();
    dot->release();
}

}  // namespace
