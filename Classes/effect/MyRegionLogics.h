// The game's own region logics.
//
// - MyLogic_e6: Logic_6 whose particle follows the tool.
// - MyLogic_3: reports the regions of a braced list of bones
//   ("{pimple_1,pimple_2}"); a refresh adds the listed bones that have a
//   display (the first rectangle of a name stays) without emptying the
//   regions first, and logs "bone name = %s" for each listed name. It
//   changes no opacity and shows no particle. Where the tool is let go
//   counts like one more move over it: a quick drag whose last move lands
//   on a region (so no move has started there yet) and ends there still
//   reports that region, before the scene hears of the release.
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
    void touchEnd(engine::Vec2 point) override;

private:
    void report(engine::Vec2 point);
};
