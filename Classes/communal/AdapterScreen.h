// Screen adaptation: fits the game's fixed design box (640 x 960) to any
// window without cropping or distortion and remembers where the box lies.
//
// setUpScreenAdapter(dw, dh) runs once at launch, before any scene:
//   scale = min(frameW / dw, frameH / dh); the director's design resolution
//   becomes (frameW / scale, frameH / scale) with the no-border policy.
//   That resolution has the frame's own aspect, so all of it is visible:
//   visible origin (0, 0), visible size = window size, one dimension equal
//   to the box's and the other at least as large. m_offset is then the
//   box's lower-left corner in the window: ((winW - dw) / 2, (winH - dh) / 2).
// Before set-up both fields are zero; the window size is fixed for the run,
// so the values never change afterwards.
//
// One process-wide instance (getInstance), never destroyed.
#pragma once

#include "engine/base/Math.h"
#include "other/BorderPosition.h"

namespace engine {
class Node;
}

enum kRelativeLocationType {
    kRelativeLeft = 1,
    kRelativeTop = 2,
    kRelativeRight = 4,
    kRelativeBottom = 8,
};

class AdapterScreen {
public:
    static AdapterScreen* getInstance();
    virtual ~AdapterScreen() = default;

    void setUpScreenAdapter(float designWidth, float designHeight);

    // Sets the node's anchor, then its position from design coordinates by
    // the border rule (other/BorderPosition.h).
    void setExactPosition(engine::Node* node, float x, float y, const engine::Vec2& anchor,
                          BorderType horizontal, BorderType vertical);

    // Places `node` next to `reference`: on its left (1), above it (2), on
    // its right (4) or below it (8), the facing edges `distance` apart, both
    // nodes' anchors, sizes and scales taken into account; the other
    // coordinate is the reference's. Both nodes share a parent space.
    void setPositionByNode(engine::Node* node, engine::Node* reference, float distance,
                           kRelativeLocationType type);
    // The centre of the node's content box moved by (dx, dy), in the node's
    // own space.
    engine::Vec2 getCenterFromNode(engine::Node* node, int dx, int dy);

    engine::Vec2 m_offset;      // design box lower-left in the window
    engine::Size m_designSize;  // 640 x 960 after set-up

private:
    AdapterScreen() = default;
};
