// The paged tool bar through the real dispatcher and frame loop: layout of
// tools and dots, (page, index) addressing, swiping versus pulling a tool
// out, the climb that turns a swipe into pulling out, the release rule and
// its page-change call, the scripted scroll, and the strip claiming touches.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolFixture.h"
#include "communal/tool_core/ToolPageControl.h"

using namespace engine;

namespace tools_test {
namespace {

using Steps = std::vector<std::string>;

class BarTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        pageCalls.clear();
        putPicture("tool/d.png", 60, 80);
        putPicture("tool/s.png", 60, 80);
        putPicture("tool/u.png", 60, 80);
        bar = ToolPageControl::create(150);
        ASSERT_NE(bar, nullptr);
        bar->setMarginBottom(10);
        bar->setAnchorPoint(Vec2(0.5, 0));
        bar->setPosition(320, 0);  // the strip is x 0..640, y 0..150
        bar->m_fnPageChanged = [this](int page) { pageCalls.push_back(page); };
        ui->addChild(bar);
        manager->m_fnToolBegin = [](Tool* t) { journal().push_back("hook begin:" + std::to_string(t->getTag())); };
        manager->m_fnToolEnd = [](Tool* t) { journal().push_back("hook end:" + std::to_string(t->getTag())); };
        manager->m_fnToolClick = [](Tool* t) { journal().push_back("hook click:" + std::to_string(t->getTag())); };
    }
    Tool* barTool(int tag, int page) {
        Tool* tool = Tool::create("tool/d.png", "tool/s.png", "tool/u.png");
        tool->setTag(tag);
        tool->m_nBeforeEffect = manager->addBeforeEffect("TestBefore");
        tool->m_nUsingEffect = manager->addUsingEffect("TestUsing");
        tool->m_nAfterEffect = manager->addAfterEffect("TestAfter");
        tool->m_nClickEffect = manager->addClickEffect("TestClick");
        tool->m_nDefaultEffect = manager->addDefaultEffect("none");
        tool->m_nLogic = manager->addLogic("TestLogic");
        manager->registerTool(tool);
        bar->addTool(tool, page);
        return tool;
    }
    // One tool at the middle of each of n pages.
    void pages(int n) {
        for (int i = 0; i < n; ++i) barTool(i + 1, i);
        h->step();
        journal().clear();
    }
    double pageX(int i) { return bar->getPages().at(static_cast<size_t>(i))->getPositionX(); }
    Steps take() {
        Steps out = journal();
        journal().clear();
        return out;
    }
    static bool has(const Steps& s, const std::string& e) { return std::find(s.begin(), s.end(), e) != s.end(); }

    ToolPageControl* bar = nullptr;
    std::vector<int> pageCalls;
};

TEST_F(BarTest, ToolsShareTheirPageInEqualSlotsOnTheBottomMargin) {
    Tool* a = barTool(1, 0);
    Tool* b = barTool(2, 0);
    Tool* c = barTool(3, 0);
    EXPECT_NEAR(a->getPositionX(), 106.67, 0.005);
    EXPECT_NEAR(b->getPositionX(), 320, 1e-9);
    EXPECT_NEAR(c->getPositionX(), 533.33, 0.005);
    for (Tool* t : {a, b, c}) {
        EXPECT_EQ(t->getPositionY(), 10);
        EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5, 0));
    }
    h->step();
    EXPECT_NEAR(c->convertToWorldSpace(Vec2(0, 0)).y, 10, 1e-9);
}

TEST_F(BarTest, PagesAreAddressedFromOneAndAPageBeyondTheLastAppendsOne) {
    Tool* a = barTool(1, 0);
    Tool* b = barTool(2, 0);
    Tool* c = barTool(3, 5);   // beyond the last: page 2
    Tool* d = barTool(4, -3);  // negative: the first page
    EXPECT_EQ(bar->getPageCount(), 2);
    EXPECT_EQ(bar->getTool(1, 1), a);
    EXPECT_EQ(bar->getTool(1, 2), b);
    EXPECT_EQ(bar->getTool(1, 3), d);
    EXPECT_EQ(bar->getTool(2, 1), c);
    for (auto [page, index] : std::vector<std::pair<int, int>>{{2, 2}, {0, 1}, {3, 1}, {1, 0}, {1, 4}})
        EXPECT_EQ(bar->getTool(page, index), nullptr) << page << "," << index;
}

TEST_F(BarTest, DotsStandInACentredRowAndShowTheCurrentPage) {
    putPicture("dot/n.png", 10, 10);
    putPicture("dot/s.png", 10, 10);
    pages(3);
    bar->setIndicate("dot/n.png", "dot/s.png");
    h->step();
    ASSERT_EQ(bar->m_vDots.size(), 3u);
    const double xs[] = {290, 320, 350};
    for (size_t i = 0; i < 3; ++i) {
        Sprite* dot = bar->m_vDots.at(i);
        EXPECT_NEAR(dot->getPositionX(), xs[i], 1e-9);
        EXPECT_NEAR(dot->getPositionY(), 5, 1e-9);
        EXPECT_EQ(dot->getChildByTag(1001)->isVisible(), i == 0);
    }
    // Setting the pictures again replaces the dots instead of adding more.
    bar->setIndicate("dot/n.png", "dot/s.png");
    h->step();
    int tagged = 0;
    for (Node* child : bar->getChildren()) tagged += child->getTag() == 1000;
    EXPECT_EQ(tagged, 3);
}

TEST_F(BarTest, ToolsStandClearOfTheDotsAtTheBottomOfTheBar) {
    // Red dots 20 high, taller than the bottom margin of 10.
    GameTest::putPicture("dot/n.png", 10, 20, 255, 0, 0);
    GameTest::putPicture("dot/s.png", 10, 20, 255, 0, 0);
    pages(3);  // a tool at x 320 on every page, over the middle dot
    bar->setIndicate("dot/n.png", "dot/s.png");
    h->step();
    Tool* tool = bar->getTool(1, 1);
    Sprite* dot = bar->m_vDots.at(1);
    const Vec2 toolCorner = tool->convertToWorldSpace(Vec2(0, 0));
    const Vec2 dotCorner = dot->convertToWorldSpace(Vec2(0, 0));
    ASSERT_NEAR(toolCorner.x + tool->getContentSize().width / 2, 320, 1e-9);
    ASSERT_NEAR(dotCorner.x + dot->getContentSize().width / 2, 320, 1e-9);
    EXPECT_GE(toolCorner.y, dotCorner.y + dot->getContentSize().height);
    // Seen: the dot whole, and the tool's lower edge just above it.
    const Color3B atDot = seenAt(dotCorner + Vec2(5, 10));
    EXPECT_TRUE(atDot.r > 200 && atDot.g < 40) << int(atDot.r) << "," << int(atDot.g);
    const Color3B toolEdge = seenAt(Vec2(320, toolCorner.y + 1));
    EXPECT_TRUE(toolEdge.g > 100 && toolEdge.r < toolEdge.g + 10) << int(toolEdge.r) << "," << int(toolEdge.g);
    // A margin above the dots is kept as it is.
    bar->setMarginBottom(40);
    bar->setPage(1);
    h->step();
    EXPECT_EQ(tool->getPositionY(), 40);
}

TEST_F(BarTest, MissingDotPicturesAreLoggedByPath) {
    pages(2);
    h->log().clear();
    bar->setIndicate("dot/none.png", "dot/s.png");
    EXPECT_TRUE(h->log().contains("not found img:dot/none.png"));
    EXPECT_TRUE(bar->m_vDots.empty());
    putPicture("dot/n.png", 10, 10);
    h->log().clear();
    bar->setIndicate("dot/n.png", "dot/gone.png");
    EXPECT_TRUE(h->log().contains("not found img:dot/gone.png"));
    EXPECT_EQ(bar->m_vDots.size(), 2u);
}

// The stored tool list is read and nothing is built from it: the list
// handed in comes back empty (its tools let go), the bar keeps its pages.
TEST_F(BarTest, ReadingAStoredToolListEmptiesTheGivenListAndBuildsNothing) {
    pages(2);
    put("bar/tools.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <array><string>tool/d.png</string><string>tool/s.png</string></array>
  <array/>
  <string>not a page</string>
</array></plist>)");
    put("bar/broken.plist", "<plist><array><array>");
    struct Case {
        const char* path;
        const char* logged;  // a line naming the file, or "" for none
    };
    const Case cases[] = {{"bar/tools.plist", "entry 2 is not an array"},
                          {"bar/missing.plist", "bar/missing.plist"},
                          {"bar/broken.plist", "bar/broken.plist"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Tool* held = Tool::create("tool/d.png", "tool/s.png", "tool/u.png");
        held->retain();
        Vector<Tool*> tools;
        tools.pushBack(held);
        tools.pushBack(bar->getTool(1, 1));
        const unsigned count = held->getReferenceCount();
        h->log().clear();
        bar->loadToolConfig(c.path, tools);
        EXPECT_TRUE(tools.empty());
        EXPECT_EQ(held->getReferenceCount(), count - 1);
        EXPECT_TRUE(h->log().contains(c.logged));
        EXPECT_EQ(bar->getPageCount(), 2);
        EXPECT_EQ(bar->getTool(1, 2), nullptr);
        EXPECT_NE(bar->getTool(2, 1), nullptr);
        held->release();
    }
}

TEST_F(BarTest, ReleasingPastATenthOfTheWidthTurnsThePage) {
    struct Case {
        double moved;  // to the left, in points
        int page;      // 0-based page after the release
        std::vector<int> calls;
    };
    const Case cases[] = {{64, 1, {2}}, {63, 0, {}}, {200, 1, {2}}};
    for (const Case& c : cases) {
        ToolTest::TearDown();
        SetUp();
        pages(3);
        // Empty bar space above the tools: a plain swipe.
        h->touchDown(600, 120);
        h->touchMove(600 - c.moved / 2, 120);
        h->touchMove(600 - c.moved, 120);
        EXPECT_NEAR(pageX(0), -c.moved, 1e-9) << c.moved;
        h->touchUp(600 - c.moved, 120);
        EXPECT_EQ(pageCalls, c.calls) << c.moved;  // at the start of the snap
        h->advance(0.25);
        EXPECT_EQ(bar->getCurPageIndex(), c.page) << c.moved;
        EXPECT_NEAR(pageX(c.page), 0, 1e-3) << c.moved;  // float steps
        EXPECT_NEAR(pageX(0), -640.0 * c.page, 1e-3) << c.moved;
    }
}

TEST_F(BarTest, TheSnapTakesAFifthOfASecond) {
    pages(2);
    h->touchDown(600, 120);
    h->touchMove(500, 120);
    h->touchUp(500, 120);  // the release frame takes the first step
    h->advance(0.1);
    const double speed = 540 / 0.2;
    EXPECT_NEAR(pageX(1), 540 - speed * 7 * h->frameTime(), 0.01);
    h->advance(0.1);
    EXPECT_NEAR(pageX(1), 0, 1e-3);
}

TEST_F(BarTest, TheEndPagesDoNotLeaveTheirEdges) {
    pages(2);
    h->touchDown(100, 120);
    h->touchMove(200, 120);  // right on the first page
    EXPECT_NEAR(pageX(0), 0, 1e-9);
    h->touchUp(200, 120);
    h->advance(0.3);
    bar->scrollToPage(2, 0.0f, nullptr);
    h->step();
    ASSERT_NEAR(pageX(1), 0, 1e-9);
    h->touchDown(500, 120);
    h->touchMove(400, 120);  // left on the last page
    EXPECT_NEAR(pageX(1), 0, 1e-9);
    h->touchUp(400, 120);
    EXPECT_TRUE(pageCalls.empty());
}

TEST_F(BarTest, TheFirstTenPointsOnAToolDecideBetweenSwipingAndPullingOut) {
    struct Case {
        const char* name;
        int pageCount;
        Vec2 delta;
        bool pulled;
    };
    const double r = 12;
    const auto dir = [r](double degrees) {
        const double a = degrees * M_PI / 180;
        return Vec2(-r * std::cos(a), r * std::sin(a));
    };
    const Case cases[] = {
        {"30 degrees swipes", 3, dir(30), false},
        {"60 degrees pulls", 3, dir(60), true},
        {"45 degrees swipes", 3, Vec2(-9, 9), false},
        {"straight up pulls", 3, Vec2(0, 12), true},
        {"one page: sideways pulls", 1, Vec2(-12, 0), true},
        {"one page: down pulls", 1, Vec2(0, -12), true},
    };
    for (const Case& c : cases) {
        ToolTest::TearDown();
        SetUp();
        pages(c.pageCount);
        h->touchDown(320, 50);
        EXPECT_EQ(take(), Steps{"before:1:0"}) << c.name;
        h->touchMove(320 + c.delta.x, 50 + c.delta.y);
        const Steps steps = take();
        EXPECT_NEAR(pageX(0), 0, 1e-9) << c.name;  // the deciding move moves no page
        if (c.pulled) {
            EXPECT_EQ(steps, (Steps{"logic down", "hook begin:1", "using:1:0"})) << c.name;
            h->touchMove(320 + c.delta.x - 30, 50 + c.delta.y + 20);
            EXPECT_NEAR(pageX(0), 0, 1e-9) << c.name;
            EXPECT_EQ(take(), Steps{"logic move"}) << c.name;
        } else {
            EXPECT_EQ(steps, Steps{"after:1:0"}) << c.name;  // back to the bar
            EXPECT_FALSE(manager->m_bInUse) << c.name;
            h->touchMove(320 + c.delta.x - 30, 50 + c.delta.y);
            EXPECT_NEAR(pageX(0), -30, 1e-9) << c.name;
            EXPECT_TRUE(take().empty()) << c.name;
        }
        h->touchUp(320 + c.delta.x - 30, 50 + c.delta.y);
        const Steps end = take();
        EXPECT_EQ(has(end, "hook end:1"), c.pulled) << c.name;
        EXPECT_FALSE(has(end, "hook click:1")) << c.name;
        EXPECT_EQ(manager->m_pCurrentTool, nullptr) << c.name;
        // A press on empty space afterwards picks nothing up.
        h->tap(400, 600);
        EXPECT_TRUE(take().empty()) << c.name;
    }
}

TEST_F(BarTest, TheWayTheFingerWentSinceThePressDecidesNotItsLastStep) {
    struct Case {
        const char* name;
        std::vector<Vec2> steps;  // the finger's places after the press at (320, 50)
        bool pulled;
    };
    const Case cases[] = {
        // Along the bar, the deciding step a small wobble upwards.
        {"sideways with an upward wobble swipes", {Vec2(312, 50), Vec2(312, 53)}, false},
        // Up toward her, the deciding step a small slip sideways.
        {"upward with a sideways slip pulls", {Vec2(320, 58), Vec2(316, 58)}, true},
    };
    for (const Case& c : cases) {
        ToolTest::TearDown();
        SetUp();
        pages(3);
        h->touchDown(320, 50);
        take();
        for (const Vec2& p : c.steps) h->touchMove(p.x, p.y);
        const Steps steps = take();
        EXPECT_EQ(has(steps, "hook begin:1"), c.pulled) << c.name;
        EXPECT_EQ(has(steps, "after:1:0"), !c.pulled) << c.name;
        const Vec2 last = c.steps.back();
        h->touchMove(last.x - 100, last.y);
        EXPECT_NEAR(pageX(0), c.pulled ? 0 : -100, 1e-9) << c.name;
        h->touchUp(last.x - 100, last.y);
        h->advance(0.3);
        EXPECT_EQ(bar->getCurPageIndex(), c.pulled ? 0 : 1) << c.name;
    }
}

TEST_F(BarTest, AToolHeldUntilItsUseBeganAndThenSweptAlongTheBarTurnsThePage) {
    pages(3);
    h->touchDown(320, 50);
    h->advance(0.35);  // the start delay: the use begins in the bar
    ASSERT_EQ(take(), (Steps{"before:1:0", "logic down", "using:1:0", "hook begin:1"}));
    h->touchMove(314, 50);
    h->touchMove(306, 51);  // past ten points, along the bar
    // The use ends as a release ends it, and the tool goes back to the bar.
    EXPECT_EQ(take(), (Steps{"logic end", "after:1:0", "hook end:1"}));
    EXPECT_EQ(manager->m_pCurrentTool, nullptr);
    EXPECT_NEAR(pageX(0), 0, 1e-9);  // the deciding move moves no page
    h->touchMove(200, 52);
    EXPECT_NEAR(pageX(0), -106, 1e-9);
    EXPECT_TRUE(take().empty());  // the tool no longer follows
    h->touchUp(200, 52);
    EXPECT_EQ(pageCalls, std::vector<int>{2});
    h->advance(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    EXPECT_TRUE(take().empty());  // no second end, no click
    // The same hold pulled up toward her still carries the tool.
    h->touchDown(320, 50);
    h->advance(0.35);
    take();
    h->touchMove(318, 58);
    h->touchMove(316, 66);
    h->touchMove(300, 120);
    EXPECT_EQ(take(), Steps{"logic move"});
    h->touchUp(300, 120);
    EXPECT_EQ(take(), (Steps{"logic end", "after:2:0", "hook end:2"}));
    EXPECT_EQ(bar->getCurPageIndex(), 1);
}

TEST_F(BarTest, ASwipeThatClimbsThirtyPointsPullsTheToolOutAfterAll) {
    pages(3);
    h->touchDown(320, 50);
    h->touchMove(308, 50);  // swipe decided, tool back to the bar
    h->touchMove(298, 60);  // pages follow, 10 up
    h->touchMove(296, 75);  // 25 up
    EXPECT_NEAR(pageX(0), -12, 1e-9);
    take();
    h->log().clear();
    h->touchMove(295, 82);  // 32 up: out
    EXPECT_TRUE(h->log().contains("maskTouchMove toolEnterUse"));
    EXPECT_TRUE(manager->m_bInUse);
    EXPECT_TRUE(take().empty());
    h->touchMove(295, 90);
    EXPECT_TRUE(take().empty());  // the manager's own count: 8 points
    h->touchMove(295, 96);
    EXPECT_EQ(take(), (Steps{"logic down", "hook begin:1", "using:1:0"}));
    h->touchMove(295, 110);
    EXPECT_EQ(take(), Steps{"logic move"});
    h->advance(0.25);
    EXPECT_NEAR(pageX(0), 0, 1e-3);  // snapped back
    h->touchUp(295, 110);
    EXPECT_EQ(take(), (Steps{"logic end", "after:1:0", "hook end:1"}));
    h->advance(0.25);
    EXPECT_TRUE(pageCalls.empty());
    EXPECT_EQ(bar->getCurPageIndex(), 0);
}

TEST_F(BarTest, ATapOnABarToolIsAClick) {
    pages(2);
    h->tap(320, 50);
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic click", "hook click:1", "click:1:0"}));
    h->advance(0.3);
    EXPECT_TRUE(pageCalls.empty());
}

TEST_F(BarTest, TheScriptedScrollSlidesForItsDurationAndCallsBackOnce) {
    pages(7);
    bar->setPage(7);
    h->step();
    ASSERT_NEAR(pageX(6), 0, 1e-9);
    std::vector<int> done;
    bar->m_bBusy = true;
    bar->scrollToPage(1, 1.0f, [this, &done](int page) {
        done.push_back(page);
        bar->m_bBusy = false;
    });
    h->advance(0.5);
    EXPECT_NEAR(pageX(0), -1920, 20);
    EXPECT_TRUE(done.empty());
    h->advance(0.5);
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_NEAR(pageX(0), 0, 1e-2);
    EXPECT_FALSE(bar->m_bBusy);
    EXPECT_TRUE(pageCalls.empty());
    // Out of range or negative: nothing.
    bar->scrollToPage(8, 1.0f, [&done](int p) { done.push_back(p); });
    bar->scrollToPage(0, 1.0f, [&done](int p) { done.push_back(p); });
    bar->scrollToPage(2, -1.0f, [&done](int p) { done.push_back(p); });
    h->advance(1.5);
    EXPECT_EQ(done, std::vector<int>{1});
}

TEST_F(BarTest, NoToolOnTheBarTakesAPressDuringTheOpeningScroll) {
    // The scene's opening scroll: the bar is busy from page 7 to page 1.
    pages(7);
    bar->setPage(7);
    h->step();
    bool done = false;
    bar->m_bBusy = true;
    bar->scrollToPage(1, 1.0f, [this, &done](int) {
        done = true;
        bar->m_bBusy = false;
    });
    h->advance(0.5);
    ASSERT_NEAR(pageX(3), 0, 20);  // the fourth page's tool passes under x 320
    h->tap(320, 50);
    h->touchDown(320, 50);
    h->advance(0.35);
    h->touchMove(320, 80);
    h->touchUp(320, 80);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(manager->m_pCurrentTool, nullptr);
    EXPECT_EQ(belowTouches, 2);  // left to what lies below, as the bar leaves it
    h->advance(0.6);
    ASSERT_TRUE(done);
    h->tap(320, 50);
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic click", "hook click:1", "click:1:0"}));
    EXPECT_EQ(belowTouches, 2);
}

TEST_F(BarTest, ASecondFingerOnTheBarIsNotClaimedDuringASwipe) {
    pages(3);
    h->touchDown(600, 120, 0);
    h->touchMove(550, 120, 0);
    h->touchDown(275, 50, 1);  // on the tool (moved 50 left): claimed and ignored
    EXPECT_EQ(belowTouches, 0);
    h->touchMove(200, 50, 1);
    h->touchUp(200, 50, 1);
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(pageX(0), -50, 1e-9);
    h->touchUp(550, 120, 0);
    h->advance(0.3);
    EXPECT_NEAR(pageX(0), 0, 1e-3);
    h->tap(320, 50, 1);
    EXPECT_EQ(take()[0], "before:1:0");
}

TEST_F(BarTest, AReleaseRightAfterChoosingAPageOutOfRangeIsSafe) {
    pages(2);
    bar->setPage(9);  // shows the last page from the next layout on
    bar->handleReleaseLogic(nullptr, true);
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    bar->setPage(0);
    bar->handleReleaseLogic(nullptr, true);
    EXPECT_EQ(bar->getCurPageIndex(), 0);
}

TEST_F(BarTest, TheBarClaimsTouchesInsideItsStripOnly) {
    pages(2);
    h->tap(600, 140);  // empty bar space
    EXPECT_EQ(belowTouches, 0);
    h->tap(600, 151);  // just above
    EXPECT_EQ(belowTouches, 1);
    bar->m_bBusy = true;
    h->tap(600, 140);
    EXPECT_EQ(belowTouches, 2);
    bar->m_bBusy = false;
    ui->setVisible(false);
    h->tap(600, 140);
    EXPECT_EQ(belowTouches, 3);
}

}  // namespace
}  // namespace tools_test
