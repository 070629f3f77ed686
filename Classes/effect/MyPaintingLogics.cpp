/*
 * Ends the strokes of two logics: one clears its results on release, the other selects its eraser
 * before it sends the event.
 */
#include "effect/MyPaintingLogics.h"

#include "communal/tool_core/ToolBean.h"

using namespace engine;

RUNTIME_IMPLEMENT(MyLogic_e1);

bool MyLogic_e1::init() { return true; }

void MyLogic_e1::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    clearResults();
}

void MyLogic_e1::clearResults() { Logic_1::clearResults(); }

RUNTIME_IMPLEMENT(MyLogic_11);

bool MyLogic_11::init() { return true; }

void MyLogic_11::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    if (m_pData) selectEraser();
    // Without data the event carries an empty name.
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : std::string());
}
