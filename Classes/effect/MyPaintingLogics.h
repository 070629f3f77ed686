// The game's own variants of the painting and erasing logics.
//
// - MyLogic_e1: paints like Logic_1; what a stroke painted fades out as soon
//   as the finger is lifted.
// - MyLogic_11: erases like Logic_11 on the painters of a braced bone list,
//   and selects the erasing brush on each of them again at release, before
//   it reports the end of the stroke.
// Main thread only; see PaintingLogics.h for the shared painter rules.
#pragma once

#include "communal/tool_effect/PaintingLogics.h"

class MyLogic_e1 : public Logic_1 {
public:
    RUNTIME_DECLARE(MyLogic_e1);
    bool init() override;
    void touchEnd(engine::Vec2 point) override;
    void clearResults() override;
};

class MyLogic_11 : public Logic_11 {
public:
    RUNTIME_DECLARE(MyLogic_11);
    bool init() override;
    void touchEnd(engine::Vec2 point) override;
};
