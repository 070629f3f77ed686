// Every effect the game can be asked for by name: each class is registered
// under its own name at start-up and makes an object of that class, every
// effect cell of the shipped tool tables names a registered effect, and the
// tool the make-up scene builds in code goes through its phases.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "EffectFixture.h"
#include "effect/GameEffects.h"
#include "other/CSVParse.h"

using namespace engine;

namespace effects_test {
namespace {

// Adds nothing to EffectTest; it only gives these tests a suite name of their own.
class EffectTablesTest : public EffectTest {};

// Pairs a registered name with a check for the class T. The check is a dynamic_cast, so it answers
// false for a null pointer and would also accept a class derived from T.
template <class T>
std::pair<const char*, std::function<bool(Effect*)>> is(const char* name) {
    return {name, [](Effect* e) { return dynamic_cast<T*>(e) != nullptr; }};
}

TEST_F(EffectTablesTest, EveryEffectIsRegisteredUnderItsOwnClassName) {
    // The element type is spelled out because each is<T> wraps a different lambda type;
    // std::function gives them all one type, so that they fit in a single array.
    const std::pair<const char*, std::function<bool(Effect*)>> classes[] = {
        is<Default_1>("Default_1"), is<Default_2>("Default_2"), is<Default_3>("Default_3"),
        is<Default_4>("Default_4"), is<BeforeEffect_None>("BeforeEffect_None"), is<Before_1>("Before_1"),
        is<Before_2>("Before_2"), is<BeforeEffect_3>("BeforeEffect_3"), is<Before_3>("Before_3"),
        is<Using_1>("Using_1"), is<Using_2>("Using_2"), is<Using_3>("Using_3"), is<Using_4>("Using_4"),
        is<Using_5>("Using_5"), is<Using_6>("Using_6"), is<After_1>("After_1"), is<After_2>("After_2"),
        is<After_3>("After_3"), is<After_4>("After_4"), is<After_5>("After_5"), is<After_6>("After_6"),
        is<Click_1>("Click_1"), is<Click_2>("Click_2"), is<Click_3>("Click_3"), is<Click_4>("Click_4"),
        is<DefaultShadow_1>("DefaultShadow_1"), is<DefaultShadow_2>("DefaultShadow_2"),
        is<DefaultShadow_3>("DefaultShadow_3"), is<DefaultShadow_4>("DefaultShadow_4"),
        is<DefaultShadow_5>("DefaultShadow_5"), is<DefaultShadow_6>("DefaultShadow_6"),
        is<DefaultShadow_7>("DefaultShadow_7"), is<DefaultNext>("DefaultNext"),
        is<DefaultEyeMask>("DefaultEyeMask"), is<BeforeNext>("BeforeNext"), is<UsingShadow_1>("UsingShadow_1"),
        is<UsingShadow_2>("UsingShadow_2"), is<UsingShadow_3>("UsingShadow_3"),
        is<UsingShadow_4>("UsingShadow_4"), is<UsingShadow_5>("UsingShadow_5"),
        is<UsingShadow_6>("UsingShadow_6"), is<UsingShadow_7>("UsingShadow_7"),
        is<UsingShadow_8>("UsingShadow_8"), is<UsingShadow_9>("UsingShadow_9"),
        is<UsingShadow_10>("UsingShadow_10"), is<UsingShadow_11>("UsingShadow_11"), is<UsingNext>("UsingNext"),
        is<UsingEyeMask>("UsingEyeMask"), is<AfterShadow_1>("AfterShadow_1"), is<AfterShadow_2>("AfterShadow_2"),
        is<AfterShadow_3>("AfterShadow_3"), is<AfterShadow_4>("AfterShadow_4"), is<AfterNext>("AfterNext"),
        is<AfterEyeMask>("AfterEyeMask"), is<ClickShadow_1>("ClickShadow_1"), is<ClickShadow_2>("ClickShadow_2"),
        is<ClickShadow_3>("ClickShadow_3"), is<DefaultSpa_P1_T1>("DefaultSpa_P1_T1"),
    };
    // Holds the list to its length: adding or dropping an entry above means changing this number
    // too.
    EXPECT_EQ(std::size(classes), 58u);  // 25 of the framework, 33 of the game
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    // Collects the first object made for each name. The size check after the loop fails if two
    // names hand back the same pointer, which comparing a with b under one name cannot show.
    std::set<Effect*> made;
    for (const auto& [name, check] : classes) {
        Effect* a = factory->create<Effect>(name);
        Effect* b = factory->create<Effect>(name);
        // A name that makes nothing ends the test here, so the names after it are not tried; a
        // wrong class is only recorded and the loop goes on.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(check(a)) << name << " makes another class";
        EXPECT_NE(a, b) << name << ": a new object for every run";
        made.insert(a);
    }
    EXPECT_EQ(made.size(), std::size(classes));
}

TEST_F(EffectTablesTest, EveryEffectCellOfTheToolTablesNamesARegisteredEffect) {
    const char* tables[] = {"content/bath/BathConfig.csv", "content/spa/SpaConfig.csv",
                            "content/makeup/MakeConfig.csv"};
    const char* columns[] = {"defaultEffect", "beforeEffect", "usingEffect", "afterEffect", "clickEffect"};
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const std::string path = std::string(SALON_SOURCE_DIR) + "/assets/" + table;
        CSVParse* csv = CSVParse::create(path.c_str());
        ASSERT_NE(csv, nullptr);
        // Row 0 is skipped below, so a table with that row alone would pass without one cell being
        // looked at. This demands at least one more.
        ASSERT_GT(csv->getRows(), 1);
        for (int row = 1; row < csv->getRows(); ++row) {
            for (const char* column : columns) {
                const std::string name = csv->getDatas(static_cast<unsigned>(row), column);
                // Only the exact word "none" means no effect. An empty or misspelt cell is not
                // skipped and goes to the factory like any other name.
                if (name == "none") continue;
                // An EXPECT, so one run reports every bad cell; the trace set above adds the table
                // to the row and column given here.
                EXPECT_NE(factory->create<Effect>(name), nullptr) << "row " << row << " " << column << " \"" << name << "\"";
            }
        }
    }
}

TEST_F(EffectTablesTest, TheRemoverBuiltInCodeGoesThroughItsPhases) {
    // The cotton pad of the make-up scene: its names as the scene passes them.
    Row row;
    // The four effect names in this row are all in the list of the first test, and the before
    // phase is left out with the same "none" the tables use.
    row.defaultEffect = "DefaultShadow_2";
    row.beforeEffect = "none";
    row.usingEffect = "UsingShadow_3";
    row.afterEffect = "AfterShadow_4";
    row.clickEffect = "ClickShadow_2";
    Tool* tool = makeTool(row, Vec2(200, 300));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->m_pUseImg->isVisible());
    // A copy taken before any touch, to compare with after the drag and again after the tap. It
    // differs from the (200, 300) passed to makeTool.
    const Vec2 home = tool->m_useOriginPos;
    EXPECT_EQ(home, Vec2(100, 15));
    h->touchDown(220, 310);
    // Stops one frame short of the start delay with the finger held down; the ten frames after the
    // moves carry the tool past it.
    h->step(frames(ToolManager::kStartDelay) - 1);
    h->touchMove(240, 330);
    h->touchMove(260, 350);  // the tool follows the finger
    h->step(10);
    // In use, the select picture is fully transparent and the use picture is tilted; both are
    // undone by the time the lock is released.
    EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 0);
    EXPECT_NEAR(tool->m_pUseImg->getRotation(), -45, 1e-9);
    // Lifts at the point of the last move, so the release adds no travel. No frame is stepped
    // before the next check, so the lock must be set by the release itself.
    h->touchUp(260, 350);
    EXPECT_TRUE(tool->isActionLock());
    h->step(frames(0.5));
    EXPECT_FALSE(tool->isActionLock());
    // The position is compared exactly, so the way back has to end on home itself and not merely
    // near it; the rotation is allowed a tiny rounding error.
    EXPECT_EQ(tool->m_pUseImg->getPosition(), home);
    EXPECT_NEAR(tool->m_pUseImg->getRotation(), 0, 1e-9);
    EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 255);
    // Comes only after the lock was seen released and the tool is home again, so the lock checked
    // next is the tap's own and not left over from the drag.
    h->tap(220, 310);  // a tap hops the shown use picture in place, locked meanwhile
    EXPECT_TRUE(tool->isActionLock());
    h->step(frames(0.5));
    EXPECT_FALSE(tool->isActionLock());
    EXPECT_EQ(tool->m_pUseImg->getPosition(), home);
    // Checked last so that it covers the drag and the tap together: neither may reach the audio
    // with this row.
    EXPECT_EQ(audioCalls(), 0u);
}

}  // namespace
}  // namespace effects_test
