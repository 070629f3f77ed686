// The class-name registry: what is registered at program start, objects
// made by name (new each time, freed with the frame unless kept), names of
// the wrong kind, and the names that make nothing.
#include <gtest/gtest.h>

#include "ToolFixture.h"

using namespace engine;

namespace tools_test {
namespace {

// Each test starts from the set-up inherited from ToolTest, which also supplies the h, makeTool
// and log helpers used here.
class RegistryTest : public ToolTest {};

TEST_F(RegistryTest, TheBasesAndTheTestClassesAreRegisteredAtStart) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    for (const char* name : {"Effect", "OperateLogic", "TestBefore", "TestLogic"})
        EXPECT_TRUE(factory->isRegistered(name)) << name;
    EXPECT_NE(factory->create<Effect>("Effect"), nullptr);
    EXPECT_NE(factory->create<OperateLogic>("OperateLogic"), nullptr);
    EXPECT_NE(dynamic_cast<TestLogic*>(factory->create<OperateLogic>("TestLogic")), nullptr);
}

TEST_F(RegistryTest, EveryLookupMakesANewObjectThatTheFrameFreesUnlessKept) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    // Running a frame first frees whatever set-up left waiting for release, so that those objects
    // can't lower the live count after it is taken.
    h->step();
    const long before = Ref::liveCount();
    Effect* a = factory->create<Effect>("Effect");
    Effect* b = factory->create<Effect>("Effect");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    OperateLogic* kept = factory->create<OperateLogic>("OperateLogic");
    // This adds an owner besides the frame: the frame's end takes one reference away and leaves
    // exactly one.
    kept->retain();
    EXPECT_EQ(Ref::liveCount(), before + 3);
    // The count falls from before + 3 to before + 1 here. a and b now point to freed objects and
    // must not be used below.
    h->step();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(RegistryTest, NamesThatMakeNothingAnswerNullWithoutALogLine) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    h->log().clear();
    // "effect" differs from the registered "Effect" only in case, so lookup has to be
    // case-sensitive.
    for (const char* name : {"", "none", "effect", "NoSuchClass", "TestFailing"})
        EXPECT_EQ(factory->getRuntimeByName(name), nullptr) << name;
    EXPECT_TRUE(h->log().texts().empty());
}

TEST_F(RegistryTest, ANameOfTheOtherKindIsNotTakenForIt) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    // Both names here differ in kind from the template argument, and the caller gets null rather
    // than a wrongly cast pointer.
    EXPECT_EQ(factory->create<Effect>("OperateLogic"), nullptr);
    EXPECT_EQ(factory->create<OperateLogic>("TestUsing"), nullptr);
}

void* makeNothing() { return nullptr; }

TEST_F(RegistryTest, ASecondRegistrationOfANameKeepsTheFirst) {
    // The second creator returns null, so if it replaced the first one, the create call below
    // would return null too.
    CreateDynamic again("TestClick", &makeNothing);
    EXPECT_NE(RuntimeFactory::getInstance()->create<Effect>("TestClick"), nullptr);
}

TEST_F(RegistryTest, TheBaseEffectOnlyLogs) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    const Vec2 at = tool->getPosition();
    h->log().clear();
    RuntimeFactory::getInstance()->create<Effect>("Effect")->execute(tool, true);
    EXPECT_EQ(h->log().texts(), std::vector<std::string>{"Effect execute!"});
    EXPECT_EQ(tool->getPosition(), at);
    EXPECT_TRUE(tool->m_pDefaultImg->isVisible());
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
}

}  // namespace
}  // namespace tools_test
