// The care tests' effects and logics, shared with the spa, and the spa's
// own test logics.
#include "../care/TestClasses.cpp"

#include "SpaFixture.h"
#include "communal/tool_core/ToolBean.h"

namespace spa_test {

std::string& spaReport() {
    static std::string name;
    return name;
}

RUNTIME_IMPLEMENT(SpaTestReport);
RUNTIME_IMPLEMENT(SpaTestRefresh);

void SpaTestReport::touchMove(engine::Vec2 previous, engine::Vec2 current) {
    OperateLogic::touchMove(previous, current);
    sendLogicEvent("logic_done", spaReport().empty() && m_pData ? m_pData->boneName : spaReport());
}

void SpaTestRefresh::dataRefresh() {
    OperateLogic::dataRefresh();
    care_test::careJournal().push_back("refresh:" + (m_pData ? m_pData->targetPath : std::string("-")));
}

}  // namespace spa_test
