// Tool tables read from real files into the bar and the tool records: all
// nineteen columns in any order, CR LF lines behind a byte-order mark,
// quoted points and lists, pages, shared name indexes, skipped rows, and
// missing or empty tables.
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"

using namespace engine;

namespace tools_test {
namespace {

// Rows in these tests list their cells in this order, counted from 1: logic is cell 1, page cell
// 6, the five effects cells 7 to 11, dragPoint cell 16 and targetPath cell 19. A change in the
// order here means changing each row string as well.
const char* kHeader =
    "logic,brushPath,defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,"
    "clickEffect,particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,actionPoint,targetPath";

class TableTest : public ToolTest {
protected:
    // The base set-up has to run first because content, the parent of the model node, comes from
    // it. The three pictures share one size, 60 x 80, so the size checks hold for any of them.
    void SetUp() override {
        ToolTest::SetUp();
        putPicture("tool/d.png", 60, 80);
        putPicture("tool/s.png", 60, 80);
        putPicture("tool/u.png", 60, 80);
        model = Node::create();
        content->addChild(model);
    }
    // Lines joined with CR LF behind a UTF-8 byte-order mark.
    void putTable(const std::string& path, const std::vector<std::string>& rows) {
        // The mark sits directly before "logic", so that column is found only if the reader strips
        // the mark from the first name.
        std::string text = "\xEF\xBB\xBF";
        text += kHeader;
        text += "\r\n";
        for (const std::string& r : rows) text += r + "\r\n";
        put(path, text);
    }
    // The tests expect 150 back as the bar's height and 10 as the tool's y position, while model
    // comes back as the record's target. Adding the bar to ui gives it a parent that holds it
    // beyond the current frame and lets it take touches. The null check lets a test assert on the
    // result itself.
    ToolPageControl* load(const std::string& path) {
        ToolPageControl* bar = ToolTable::loadTools(path, 150, 10, model, [this](int p) { pageCalls.push_back(p); });
        if (bar) ui->addChild(bar);
        return bar;
    }
    Node* model = nullptr;
    std::vector<int> pageCalls;
};

TEST_F(TableTest, EveryColumnReachesTheToolAndItsRecord) {
    // The bone list and the three points contain commas, so they are quoted in the table; without
    // quotes each would split into two cells and shift the columns after it.
    putTable("content/t.csv",
             {"TestLogic,brush/b.png,tool/d.png,tool/s.png,tool/u.png,1,TestDefault,TestBefore,TestUsing,TestAfter,"
              "TestClick,particle/p.plist,\"{eye_1,eye_2}\",sound/loop.mp3,sound/click.mp3,\"{0.5,0}\",\"{0.5,1}\","
              "\"{0.25,0.75}\",target/a.png"});
    ToolPageControl* bar = load("content/t.csv");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPageCount(), 1);
    // The page index counts from 0, while getTool takes page and place numbers that count from 1.
    EXPECT_EQ(bar->getCurPageIndex() + 1, 1);
    EXPECT_EQ(bar->getContentSize().height, 150);
    Tool* tool = bar->getTool(1, 1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->m_pSelectImg->getContentSize(), Size(60, 80));
    EXPECT_EQ(tool->m_pUseImg->getContentSize(), Size(60, 80));
    EXPECT_EQ(tool->getPositionY(), 10);
    EXPECT_EQ(tool->m_dragPoint, Vec2(0.5, 0));
    // The drag point also becomes the anchor of the use picture, so the picture's position is the
    // point it is held by.
    EXPECT_EQ(tool->m_pUseImg->getAnchorPoint(), Vec2(0.5, 0));
    EXPECT_EQ(tool->m_responsePoint, Vec2(0.5, 1));
    EXPECT_EQ(tool->m_actionPoint, Vec2(0.25, 0.75));
    // A tool stores only an index into the manager's name list for that kind of effect. With at(),
    // an index of -1 turns into a huge size_t and throws instead of reading outside the list.
    EXPECT_EQ(manager->m_vDefaultEffects.at(static_cast<size_t>(tool->m_nDefaultEffect)), "TestDefault");
    EXPECT_EQ(manager->m_vBeforeEffects.at(static_cast<size_t>(tool->m_nBeforeEffect)), "TestBefore");
    EXPECT_EQ(manager->m_vUsingEffects.at(static_cast<size_t>(tool->m_nUsingEffect)), "TestUsing");
    EXPECT_EQ(manager->m_vAfterEffects.at(static_cast<size_t>(tool->m_nAfterEffect)), "TestAfter");
    EXPECT_EQ(manager->m_vClickEffects.at(static_cast<size_t>(tool->m_nClickEffect)), "TestClick");
    EXPECT_EQ(manager->m_vLogics.at(static_cast<size_t>(tool->m_nLogic)), "TestLogic");
    EXPECT_EQ(journal(), std::vector<std::string>{"default:-1:0"});  // run at registration
    ASSERT_NE(dynamic_cast<TestLogic*>(tool->m_pLogic), nullptr);
    ToolBean* record = tool->m_pToolBean;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(tool->m_pLogic->m_pData, record);
    EXPECT_EQ(record->target, model);
    // The quoted list arrives as raw text with its braces still on, and loading doesn't split it
    // into targets.
    EXPECT_EQ(record->boneName, "{eye_1,eye_2}");
    EXPECT_TRUE(record->targets.empty());
    EXPECT_EQ(record->brushPath, "brush/b.png");
    EXPECT_EQ(record->targetPath, "target/a.png");
    EXPECT_EQ(record->particle, "particle/p.plist");
    EXPECT_EQ(record->soundLoop, "sound/loop.mp3");
    EXPECT_EQ(record->soundClick, "sound/click.mp3");
    EXPECT_EQ(manager->m_vTools.size(), 1u);
}

TEST_F(TableTest, RowsGoToTheirPagesAndShareNameIndexes) {
    // The tail starts after the page cell: five effect names, then eight empty cells for particle
    // to targetPath, which makes nineteen columns in all.
    const std::string tail = ",TestDefault,TestBefore,TestUsing,TestAfter,TestClick,,,,,,,,";
    // Page 1 collects rows 1, 2, 6 and 7 in file order, page 2 gets row 3, and row 5 asks for page
    // 5 but lands on page 3, because the bar makes no empty pages for the gap. Row 4 makes no
    // tool.
    putTable("content/t.csv", {
                                  "TestLogic,,tool/d.png,,,1" + tail,
                                  "TestLogic,,tool/d.png,,,1" + tail,
                                  "OperateLogic,,tool/d.png,,,2" + tail,
                                  "none,,,tool/s.png,,2" + tail,  // no default picture: skipped
                                  "NoSuchLogic,,tool/d.png,,,5" + tail,
                                  "none,,tool/d.png,,,x" + tail,  // not a number: the first page
                                  "none,,tool/d.png,,," + tail,   // empty: the first page
                              });
    h->log().clear();
    ToolPageControl* bar = load("content/t.csv");
    EXPECT_EQ(h->log().count("normal image shold not be nullptr!"), 1);
    ASSERT_EQ(bar->getPageCount(), 3);
    Tool* a = bar->getTool(1, 1);
    Tool* b = bar->getTool(1, 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(bar->getTool(1, 3), nullptr);
    EXPECT_NE(bar->getTool(1, 4), nullptr);
    EXPECT_EQ(bar->getTool(1, 5), nullptr);
    ASSERT_NE(bar->getTool(2, 1), nullptr);
    EXPECT_EQ(bar->getTool(2, 2), nullptr);
    ASSERT_NE(bar->getTool(3, 1), nullptr);  // page 5 after page 2
    // Equal names share one index, but each tool gets a logic object of its own, so state kept in
    // one logic can't leak into another tool.
    EXPECT_EQ(a->m_nUsingEffect, b->m_nUsingEffect);
    EXPECT_EQ(a->m_nLogic, b->m_nLogic);
    EXPECT_NE(a->m_pLogic, b->m_pLogic);
    // Six tools name TestUsing, yet the list holds it once.
    EXPECT_EQ(manager->m_vUsingEffects.size(), 1u);
    EXPECT_NE(bar->getTool(2, 1)->m_pLogic, nullptr);  // the base logic
    EXPECT_EQ(bar->getTool(3, 1)->m_pLogic, nullptr);  // unregistered: none
    EXPECT_EQ(bar->getTool(1, 3)->m_pLogic, nullptr);  // "none"
    // Seven rows less the skipped one; tools whose logic is null are still recorded.
    EXPECT_EQ(manager->m_vTools.size(), 6u);
}

TEST_F(TableTest, EmptyOrMalformedPointsReadAsTheBottomLeftCorner) {
    // The cells for dragPoint and responsePoint are empty and "{oops}" falls in actionPoint, so
    // both the empty and the malformed path are covered by one row.
    putTable("content/t.csv", {"none,,tool/d.png,,tool/u.png,1,none,none,none,none,none,,,,,,,\"{oops}\","});
    ToolPageControl* bar = load("content/t.csv");
    Tool* tool = bar->getTool(1, 1);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->m_dragPoint, Vec2(0, 0));
    EXPECT_EQ(tool->m_responsePoint, Vec2(0, 0));
    EXPECT_EQ(tool->m_actionPoint, Vec2(0, 0));
    h->step();
    // A response point of (0, 0) means the lower left corner of the use picture, so the tool's
    // answer must equal that corner in world coordinates.
    const Vec2 corner = tool->m_pUseImg->convertToWorldSpace(Vec2(0, 0));
    EXPECT_EQ(tool->getResponsePos(), corner);
}

TEST_F(TableTest, PointAndPageCellsAreParsedStrictly) {
    struct PointCase {
        const char* text;
        Vec2 point;
    };
    // A point needs both braces and two numbers; spaces around the numbers are accepted, and
    // values outside 0 to 1 pass unchanged. A failure in either number drops the whole point: in
    // "{1e999,1}" the x overflows a double, and the valid y of 1 is lost with it.
    const PointCase points[] = {{"{0.5,0.5}", {0.5, 0.5}}, {"{ 1 , 0.25 }", {1, 0.25}}, {"{-0.5,2}", {-0.5, 2}},
                                {"", {0, 0}},               {"{0.5}", {0, 0}},          {"{a,b}", {0, 0}},
                                {"0.5,0.5", {0, 0}},        {"{0.5,0.5", {0, 0}},       {"{1e999,1}", {0, 0}}};
    for (const PointCase& c : points) EXPECT_EQ(ToolTable::parsePoint(c.text), c.point) << c.text;
    struct PageCase {
        const char* text;
        int page;
    };
    // Leading digits count and the rest is ignored, so "12abc" gives 12. Text without a leading
    // number gives 0, which the loader puts on the first page, a negative number comes back as it
    // is, and a number too large is capped at 1000000.
    const PageCase pages[] = {{"3", 3}, {"12abc", 12}, {"", 0}, {"x1", 0}, {" 2", 2}, {"-4", -4},
                              {"99999999999999999999", 1000000}};
    for (const PageCase& c : pages) EXPECT_EQ(ToolTable::parsePage(c.text), c.page) << c.text;
}

TEST_F(TableTest, AMissingTableGivesAnEmptyBarAndOneLogLine) {
    h->log().clear();
    ToolPageControl* bar = load("content/none.csv");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPageCount(), 0);
    EXPECT_EQ(bar->getCurPageIndex() + 1, 1);
    // Exactly one line is allowed, and the check below wants the path in it, so that a missing
    // file can be traced from the log.
    ASSERT_EQ(h->log().texts().size(), 1u);
    EXPECT_NE(h->log().texts()[0].find("content/none.csv"), std::string::npos);
    h->tap(320, 50);  // an empty bar still claims its strip and does nothing
    h->step(3);
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(TableTest, AHeaderOnlyTableGivesAnEmptyBar) {
    putTable("content/t.csv", {});
    h->log().clear();
    ToolPageControl* bar = load("content/t.csv");
    EXPECT_EQ(bar->getPageCount(), 0);
    EXPECT_TRUE(manager->m_vTools.empty());
    // Unlike a missing file, a table with a header and no rows is valid input, so nothing is
    // logged.
    EXPECT_TRUE(h->log().texts().empty());
}

TEST_F(TableTest, ALoadedToolWorksThroughTheBar) {
    putTable("content/t.csv", {"TestLogic,,tool/d.png,tool/s.png,tool/u.png,1,none,TestBefore,TestUsing,TestAfter,"
                               "TestClick,,,,,\"{0.5,0.5}\",\"{0.5,0.5}\",,"});
    ToolPageControl* bar = load("content/t.csv");
    // With the anchor at the bottom middle, x = 320 is the centre line of the bar, which is where
    // the only tool is pressed below.
    bar->setAnchorPoint(Vec2(0.5, 0));
    bar->setPosition(320, 0);
    h->step();
    // Loading and the first frame may write to the journal, so it is emptied to leave only the
    // entries of the drag.
    journal().clear();
    h->touchDown(320, 50);
    h->touchMove(320, 56);
    h->touchMove(320, 62);  // straight up: pulled out
    h->touchMove(320, 70);
    h->touchUp(320, 70);
    // Three finger moves give a single "logic move": the earlier ones go into pulling the tool
    // out, which runs the before effect and the logic's down call, and only the move to y = 70
    // reaches the logic as a move.
    EXPECT_EQ(journal(), (std::vector<std::string>{"before:-1:0", "logic down", "using:-1:0", "logic move",
                                                   "logic end", "after:-1:0"}));
    ASSERT_EQ(logicCalls().size(), 3u);
    // Index 1 is the move call, between down and end. The drag and response points are both the
    // picture's middle, so the expected values are simply the finger's place, 320 and 70.
    EXPECT_NEAR(logicCalls()[1].b.y, 70, 1e-9);
    EXPECT_NEAR(logicCalls()[1].b.x, 320, 1e-9);
}

}  // namespace
}  // namespace tools_test
