// Placing nodes by screen border.
//
// Everything is laid out on the 640 x 960 design box that AdapterScreen
// centres in a window widened (or heightened) to the device's aspect. A
// node either belongs to the box (add the box offset) or to an edge of the
// visible area. `_G_SetPositon` states once, per axis, which reference a
// coordinate is measured from:
//   x: kBorderDesign (box offset x + x), else kBorderLeft (visible left + x),
//      else kBorderRight (visible right - x), else x unchanged;
//   y: kBorderDesign (box offset y + y), else kBorderBottom (visible bottom
//      + y), else kBorderTop (visible top - y), else y unchanged.
// The bits are tested in that order, so a value combining bits acts by the
// first one found; bits that belong to the other axis are ignored. Only the
// position changes: the caller's anchor point stays. A null node is ignored.
#pragma once

namespace engine {
class Node;
}

enum BorderType {
    kBorderNone = 0,
    kBorderDesign = 1,
    kBorderLeft = 2,
    kBorderRight = 4,
    kBorderTop = 8,
    kBorderBottom = 16,
};

// The position the border rule gives for (x, y); shared by _G_SetPositon
// and AdapterScreen::setExactPosition.
void _G_ComputeBorderPosition(float& x, float& y, BorderType horizontal, BorderType vertical);

void _G_SetPositon(engine::Node* node, float x, float y, BorderType horizontal, BorderType vertical);
