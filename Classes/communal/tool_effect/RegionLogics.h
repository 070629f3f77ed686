// Region logics: a tool that reports the named regions of the model it
// passes over (bones whose display rectangle the stroke enters), and can
// show, hide or fade those bones.
//
// Rules:
// - Regions are (bone name, rectangle) in an ordered map: the rectangle
//   has its origin at the bone display's local (0, 0) in world space and
//   the display's content size (scale and rotation not applied). They are
//   measured at refresh; if the model moves later they keep their place.
// - isInRect answers the first region in byte order of the names whose
//   rectangle contains the point (edges inside), else "no_rect".
// - Region tests use the previous position of each move. Logic_5, Logic_6,
//   Logic_8 and MyLogic_3 do not run the base's move (their particle stays
//   where the use began); MyLogic_e6 and Logic_7 do.
// - They report by "logic_done" with the region's name; Logic_7 reports
//   "logic_begin", "logic_move" and "logic_done" with the record's boneName.
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "communal/tool_effect/OperateLogic.h"
#include "engine/base/Math.h"

namespace engine {
class Armature;
}

class OperateLogic_rect : public OperateLogic {
public:
    RUNTIME_DECLARE(OperateLogic_rect);
    bool init() override;
    void dataRefresh() override;

    std::string isInRect(engine::Vec2 point);

    engine::Armature* m_pArmature = nullptr;
    std::map<std::string, engine::Rect> m_regions;

protected:
    // The display's rectangle of the named bone; false without bone or
    // display.
    bool displayRect(const std::string& bone, engine::Rect& rect) const;
};

// Shows a region's bone once per refresh.
class Logic_5 : public OperateLogic_rect {
public:
    RUNTIME_DECLARE(Logic_5);
    bool init() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};

// Hides a region's bone, reporting every move over it.
class Logic_6 : public OperateLogic_rect {
public:
    RUNTIME_DECLARE(Logic_6);
    bool init() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};

// Fades a region's bone by 51 every 42nd counted move.
class Logic_8 : public OperateLogic_rect {
public:
    RUNTIME_DECLARE(Logic_8);
    bool init() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;

    int m_nMoveCount = 0;
};

// Reports the three phases of a stroke with the record's boneName.
class Logic_7 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_7);
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void touchEnd(engine::Vec2 point) override;
};
