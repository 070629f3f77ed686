/*
 * Feeds tool moves into two region logics: one runs two base move steps in turn, the other fills a
 * map of named rectangles from a bone list and reports the name found for a point.
 */
#include "effect/MyRegionLogics.h"

#include <vector>

#include "communal/tool_core/ToolBean.h"
#include "communal/tool_effect/FrameWorkHelper.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

using namespace engine;

RUNTIME_IMPLEMENT(MyLogic_e6);

bool MyLogic_e6::init() { return true; }

void MyLogic_e6::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    Logic_6::touchMove(previous, current);
}

RUNTIME_IMPLEMENT(MyLogic_3);

bool MyLogic_3::init() { return true; }

void MyLogic_3::dataRefresh() {
    if (!m_pData) return;
    auto* armature = dynamic_cast<Armature*>(m_pData->target);
    // A failed cast returns before anything is stored, so the earlier armature and regions stay.
    if (!armature) {
        log("传入数据与逻辑处理类所需数据不符...");
        return;
    }
    m_pArmature = armature;
    std::vector<std::string> names;
    if (!FrameWorkHelper::splitWithForm(m_pData->boneName, names)) return;
    for (const std::string& name : names) {
        log("bone name = %s", name.c_str());
        Rect rect;
        // The map is asked first, so only new names are measured, and a failed measurement adds no
        // entry.
        if (!m_regions.count(name) && displayRect(name, rect)) m_regions[name] = rect;
    }
}

void MyLogic_3::report(Vec2 point) {
    const std::string name = isInRect(point);
    // "no_rect" marks a miss, so no bone may carry that name.
    if (name != "no_rect") sendLogicEvent("logic_done", name);
}

void MyLogic_3::touchMove(Vec2 previous, Vec2) { report(previous); }

void MyLogic_3::touchEnd(Vec2 point) {
    OperateLogic_rect::touchEnd(point);
    // Moves test where the tool came from, so the spot it was carried to
    // last has not been tested yet.
    report(point);
}
