// What some nodes add to the drawn frame: the running scene is drawn with
// them shown and again with them hidden, and the frame pixels that differ
// are kept as world points (design points, mapped back the way the view
// maps them, so tall and scaled frames work alike). Tests ask "does this
// button hide part of that one", "is all of this picture on the screen",
// "where does the paint show", by what the player sees.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/DrawnFrame.h"

namespace salon_test {

// The box around some world points (zero for none).
inline engine::Rect boxAround(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return engine::Rect();
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const engine::Vec2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

class ScreenChange {
public:
    // Draws the frame with the nodes shown, then hidden (null nodes are
    // left out), and puts back their own visibility. A pixel counts when a
    // colour channel moves by `threshold` or more.
    explicit ScreenChange(std::initializer_list<engine::Node*> nodes, int threshold = 16)
        : ScreenChange(std::vector<engine::Node*>(nodes), threshold) {}
    explicit ScreenChange(const std::vector<engine::Node*>& nodes, int threshold = 16) {
        std::vector<std::pair<engine::Node*, bool>> kept;
        for (engine::Node* node : nodes)
            if (node) kept.emplace_back(node, node->isVisible());
        for (auto& [node, visible] : kept) node->setVisible(true);
        const DrawnFrame with;
        for (auto& [node, visible] : kept) node->setVisible(false);
        const DrawnFrame without;
        for (auto& [node, visible] : kept) node->setVisible(visible);
        if (!with.valid() || !without.valid() || with.width() != without.width() || with.height() != without.height())
            return;
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        for (int row = 0; row < with.height(); ++row)
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, row).distance(without.pixel(x, row)) < threshold) continue;
                m_points.push_back(view ? view->convertFramePixelToPoint(x + 0.5, row + 0.5)
                                        : engine::Vec2(x + 0.5, with.height() - row - 0.5));
            }
        m_pixelArea = view ? 1.0 / (view->getScaleX() * view->getScaleY()) : 1.0;
    }

    // How many frame pixels changed, in all or inside a box of world points.
    int count() const { return static_cast<int>(m_points.size()); }
    int countInside(const engine::Rect& box) const {
        return static_cast<int>(std::count_if(m_points.begin(), m_points.end(),
                                              [&](const engine::Vec2& p) { return box.containsPoint(p); }));
    }
    // The changed area in square points (a frame pixel covers less than a
    // point on a frame larger than the design).
    double area() const { return count() * m_pixelArea; }
    // The middle of the changed pixels and the box around them (zero when
    // nothing changed).
    engine::Vec2 centre() const {
        engine::Vec2 sum;
        for (const engine::Vec2& p : m_points) sum = sum + p;
        return m_points.empty() ? sum : sum * (1.0 / m_points.size());
    }
    engine::Rect bounds() const;
    // The changed pixels as world points.
    const std::vector<engine::Vec2>& points() const { return m_points; }

private:
    std::vector<engine::Vec2> m_points;
    double m_pixelArea = 1.0;
};

inline engine::Rect ScreenChange::bounds() const { return boxAround(m_points); }

// While it lives, everything of the running scene but `node` (with what it
// holds) is hidden: a frame drawn then shows the player that one node as if
// nothing lay over it. Puts back what it hid.
class OnlyShown {
public:
    explicit OnlyShown(engine::Node* node) {
        for (engine::Node* n = node; n && n->getParent(); n = n->getParent())
            for (engine::Node* sibling : n->getParent()->getChildren())
                if (sibling != n && sibling->isVisible()) {
                    sibling->setVisible(false);
                    m_hidden.push_back(sibling);
                }
    }
    ~OnlyShown() {
        for (engine::Node* n : m_hidden) n->setVisible(true);
    }
    OnlyShown(const OnlyShown&) = delete;
    OnlyShown& operator=(const OnlyShown&) = delete;

private:
    std::vector<engine::Node*> m_hidden;
};

// A node's box in world points (its content size through its transforms).
inline engine::Rect worldBox(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return boxAround({node->convertToWorldSpace(engine::Vec2(0, 0)),
                      node->convertToWorldSpace(engine::Vec2(s.width, 0)),
                      node->convertToWorldSpace(engine::Vec2(0, s.height)),
                      node->convertToWorldSpace(engine::Vec2(s.width, s.height))});
}

// Whether one box lies wholly within another (to a hundredth of a point, for
// the rounding of scaled frames).
inline bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr double kSlack = 0.01;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

}  // namespace salon_test
