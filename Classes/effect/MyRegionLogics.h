// The game's own region logics.
//
// - MyLogic_e6: Logic_6 whose particle follows the tool.
// - MyLogic_3: reports the regions of a braced list of bones
//   ("{pimple_1,pimple_2}"); a refresh adds the listed bones that have a
//   display (the first rectangle of a name stays) without emptying the
//   regions first, and logs "bone name = %s" for each listed name. It
//   changes no opacity and shows no particle.
// Main thread only; see RegionLogics.h.
#pragma once

#include "communal/tool_effect/RegionLogics.h"

class MyLogic_e6 : public Logic_6 {
public:
    RUNTIME_DECLARE(MyLogic_e6);
    bool init() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};

class MyLogic_3 : public OperateLogic_rect {
public:
    RUNTIME_DECLARE(MyLogic_3);
    bool init() override;
    void dataRefresh() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};
