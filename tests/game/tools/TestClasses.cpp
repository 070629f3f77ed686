/*
 * Records what the tool engine asks of the test effects and logic, so a test can check the calls
 * and their order. Effects and logic steps append to one shared journal; logic steps also store
 * their points in a second list. Both lists outlive a test, so the fixture's SetUp empties them.
 */
#include <new>

#include "ToolFixture.h"

namespace tools_test {

std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

std::vector<LogicPoint>& logicCalls() {
    static std::vector<LogicPoint> calls;
    return calls;
}

namespace {
// A null tool is written as tag -1; tag 7 with a true flag in "using" gives "using:7:1".
void note(const char* phase, Tool* tool, bool flag) {
    journal().push_back(std::string(phase) + ":" + std::to_string(tool ? tool->getTag() : -1) + ":" +
                        (flag ? "1" : "0"));
}
}  // namespace

RUNTIME_IMPLEMENT(TestDefault);
RUNTIME_IMPLEMENT(TestBefore);
RUNTIME_IMPLEMENT(TestUsing);
RUNTIME_IMPLEMENT(TestUsingSticky);
RUNTIME_IMPLEMENT(TestAfter);
RUNTIME_IMPLEMENT(TestClick);
RUNTIME_IMPLEMENT(TestLogic);
RUNTIME_IMPLEMENT(TestFailing);

void TestDefault::execute(Tool* tool, bool flag) { note("default", tool, flag); }
void TestBefore::execute(Tool* tool, bool flag) { note("before", tool, flag); }
void TestUsing::execute(Tool* tool, bool flag) { note("using", tool, flag); }
// Journals the same phase as TestUsing, and does so before enterActive, so its entry precedes any
// that call adds.
void TestUsingSticky::execute(Tool* tool, bool flag) {
    note("using", tool, flag);
    ToolManager::getInstance()->enterActive(tool);
}
void TestAfter::execute(Tool* tool, bool flag) { note("after", tool, flag); }
void TestClick::execute(Tool* tool, bool flag) { note("click", tool, flag); }

// The base step runs first, so anything it journals lands before this entry. The one point fills
// both a and b.
void TestLogic::touchDown(engine::Vec2 p) {
    OperateLogic::touchDown(p);
    journal().push_back("logic down");
    logicCalls().push_back({"down", p, p});
}
void TestLogic::touchMove(engine::Vec2 a, engine::Vec2 b) {
    OperateLogic::touchMove(a, b);
    journal().push_back("logic move");
    logicCalls().push_back({"move", a, b});
}
void TestLogic::touchEnd(engine::Vec2 p) {
    OperateLogic::touchEnd(p);
    journal().push_back("logic end");
    logicCalls().push_back({"end", p, p});
}
void TestLogic::touchClick(engine::Vec2 p) {
    OperateLogic::touchClick(p);
    journal().push_back("logic click");
    logicCalls().push_back({"click", p, p});
}

}  // namespace tools_test
