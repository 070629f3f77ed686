/*
 * Derives one scale from the frame and the design box at launch, gives the matching resolution to
 * the view and keeps the box's offset for later placement. The placement methods work on nodes
 * handed to them and keep nothing: one goes through the shared border rule, one measures two nodes
 * against each other, and one computes a point. Callers such as the button bar read m_offset
 * directly, so set-up has to come first.
 */
#include "communal/AdapterScreen.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

AdapterScreen* AdapterScreen::getInstance() {
    static AdapterScreen* s_instance = new AdapterScreen();
    return s_instance;
}

void AdapterScreen::setUpScreenAdapter(float designWidth, float designHeight) {
    m_designSize = Size(designWidth, designHeight);

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (view && designWidth > 0 && designHeight > 0) {
        const Size frame = view->getFrameSize();
        // The smaller ratio wins, so the whole box fits. A 1080 x 1920 frame gives min(1.6875, 2)
        // = 1.6875, hence a resolution of 640 x 1137.78 and, below, an offset of (0, 88.89).
        const double scale = std::min(frame.width / designWidth, frame.height / designHeight);
        if (scale > 0) {
            view->setDesignResolutionSize(frame.width / scale, frame.height / scale, ResolutionPolicy::NO_BORDER);
        }
    } else {
        engine::log("%s : %s", "setUpScreenAdapter", "no view or empty design size; design resolution unchanged");
    }

    // Read after the resolution is set, since the offset must be measured in the new units. When
    // set-up was refused, the offset comes from the unchanged window size.
    const Size win = director->getWinSize();
    m_offset = Vec2((win.width - designWidth) / 2, (win.height - designHeight) / 2);
}

void AdapterScreen::setExactPosition(Node* node, float x, float y, const Vec2& anchor, BorderType horizontal,
                                     BorderType vertical) {
    if (!node) return;
    node->setAnchorPoint(anchor);
    _G_ComputeBorderPosition(x, y, horizontal, vertical);
    node->setPosition(x, y);
}

namespace {
// The node's box in its parent's space, measured from its position: how far
// its left, right, bottom and top edges lie from the position point.
struct Extent {
    double left, right, bottom, top;
};

// A width of 100 at scale 0.5 with anchor x 0.25 gives left 12.5 and right 37.5. A node that
// ignores its anchor is measured from its lower-left corner, so left and bottom are 0.
Extent extentOf(const Node* node) {
    const Size size = node->getContentSize();
    const double w = size.width * node->getScaleX();
    const double h = size.height * node->getScaleY();
    const Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : node->getAnchorPoint();
    return {anchor.x * w, (1 - anchor.x) * w, anchor.y * h, (1 - anchor.y) * h};
}
}  // namespace

void AdapterScreen::setPositionByNode(Node* node, Node* reference, float distance, kRelativeLocationType type) {
    if (!node || !reference) return;
    const Extent n = extentOf(node);
    const Extent r = extentOf(reference);
    const Vec2 rp = reference->getPosition();
    switch (type) {
        case kRelativeLeft:
            // With the reference at x 300, left 50, distance 10 and the node's right 20, x becomes
            // 220: the node ends at 240, ten short of the reference's edge at 250.
            node->setPosition(rp.x - r.left - distance - n.right, rp.y);
            break;
        case kRelativeTop:
            node->setPosition(rp.x, rp.y + r.top + distance + n.bottom);
            break;
        case kRelativeRight:
            node->setPosition(rp.x + r.right + distance + n.left, rp.y);
            break;
        case kRelativeBottom:
            node->setPosition(rp.x, rp.y - r.bottom - distance - n.top);
            break;
        // Although the values are powers of two, they don't combine: 3 matches no case and the
        // node stays put.
        default:
            break;
    }
}

Vec2 AdapterScreen::getCenterFromNode(Node* node, int dx, int dy) {
    if (!node) return Vec2(dx, dy);
    const Size size = node->getContentSize();
    return Vec2(size.width / 2 + dx, size.height / 2 + dy);
}
