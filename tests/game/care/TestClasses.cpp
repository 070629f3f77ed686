#include <new>

#include "CareFixture.h"
#include "communal/tool_core/ToolBean.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace care_test {

// Built on the first call, so usable even during static initialisation; entries pile up until a
// caller clears them.
std::vector<std::string>& careJournal() {
    static std::vector<std::string> entries;
    return entries;
}

RUNTIME_IMPLEMENT(CareTestUsing);
RUNTIME_IMPLEMENT(CareTestAfter);
RUNTIME_IMPLEMENT(CareTestCount);

void CareTestUsing::execute(Tool* tool, bool) {
    if (tool && tool->m_pUseImg) tool->m_pUseImg->setVisible(true);
}
void CareTestAfter::execute(Tool* tool, bool) {
    if (tool && tool->m_pUseImg) tool->m_pUseImg->setVisible(false);
    // Logged even without a tool: tag 7 gives "after:7", null gives "after:-1".
    careJournal().push_back("after:" + std::to_string(tool ? tool->getTag() : -1));
}
RUNTIME_IMPLEMENT(CareTestDone);
RUNTIME_IMPLEMENT(CareTestMove);

void CareTestCount::clearResults() {
    careJournal().push_back("clear:" + std::to_string(m_pTool ? m_pTool->getTag() : -1));
    OperateLogic::clearResults();
}

void CareTestDone::touchEnd(engine::Vec2 point) {
    OperateLogic::touchEnd(point);
    if (m_pNode) {
        engine::Node* bubble = engine::Node::create();
        m_pNode->addChild(bubble);
        addResult(bubble);
    }
    // Sent even when no bubble was made, with an empty name if there is no data.
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : "");
}

void CareTestMove::touchMove(engine::Vec2 previous, engine::Vec2 current) {
    OperateLogic::touchMove(previous, current);
    sendLogicEvent("logic_move", "");
}

}  // namespace care_test
