// Every logic the shipped tool tables name resolves through the class-name
// registry to an operate logic, as do all the logic classes of the game;
// each lookup makes a separate object.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/platform/FileUtils.h"
#include "other/CSVParse.h"
#include "support/HarnessTest.h"

namespace logics_test {
namespace {

class LogicTableTest : public salon_test::HarnessTest {};

TEST_F(LogicTableTest, EveryLogicOfTheShippedToolTablesResolves) {
    // The path leads into the source tree, so the test reads the real tables and an edit to one of
    // them is checked here.
    const std::string assets = std::string(SALON_SOURCE_DIR) + "/assets/";
    for (const char* table : {"content/bath/BathConfig.csv", "content/spa/SpaConfig.csv", "content/makeup/MakeConfig.csv"}) {
        SCOPED_TRACE(table);
        CSVParse* csv = CSVParse::create((assets + table).c_str());
        ASSERT_NE(csv, nullptr);
        // A failed ASSERT ends the whole test, so the tables after this one are not looked at.
        ASSERT_GE(csv->findColsData(0, "logic"), 0);
        std::set<std::string> names;
        // Row 0 holds the column titles, so the tools start at row 1.
        for (int row = 1; row < csv->getRows(); ++row) {
            const std::string name = csv->getDatas(static_cast<unsigned>(row), "logic");
            // Tools without a logic have an empty cell or "none"; the set keeps a name shared by
            // several tools once per table.
            if (!name.empty() && name != "none") names.insert(name);
        }
        // With no names the loop below would run zero times and the table would pass unchecked.
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names)
            EXPECT_NE(RuntimeFactory::getInstance()->create<OperateLogic>(name), nullptr) << name;
    }
}

TEST_F(LogicTableTest, EveryLogicClassIsRegisteredUnderItsOwnName) {
    // Kept by hand: a logic class left out of this list is not checked here.
    const char* names[] = {"OperateLogic", "Logic_1",  "Logic_2",    "Logic_3",     "Logic_4",      "Logic_5",
                           "Logic_6",      "Logic_7",  "Logic_8",    "Logic_9",     "Logic_10",     "Logic_11",
                           "Logic_12",     "Logic_MakeUp", "OperateLogic_rect", "MyLogic_1", "MyLogic_2",
                           "MyLogic_3",    "MyLogic_4", "MyLogic_4_s", "MyLogic_4_s_alpha", "MyLogic_5",
                           "MyLogic_e1",   "MyLogic_e4", "MyLogic_e6", "MyLogic_11"};
    for (const char* name : names) {
        OperateLogic* a = RuntimeFactory::getInstance()->create<OperateLogic>(name);
        OperateLogic* b = RuntimeFactory::getInstance()->create<OperateLogic>(name);
        ASSERT_NE(a, nullptr) << name;
        // Logics hold state of their own, such as the move count of Logic_8, which tools sharing
        // one object would mix up.
        EXPECT_NE(a, b) << name;
    }
}

}  // namespace
}  // namespace logics_test
