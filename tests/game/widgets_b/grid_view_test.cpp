// The paged grid view driven as a player drives it: items laid out from an
// adapter, taps that click, drags that scroll and snap to whole steps on
// the virtual clock, the scroll view's own bounce, and the scroll listener.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "communal/widget/PLGridView.h"
#include "engine/extension/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

// Lays out a paged grid from a small adapter, plays touches on it and reads back clicks, offsets
// and the lock that is on while the grid moves itself. fill() sets an adapter and runs a frame,
// then a test places the content, drags or taps, and advances the clock. The vertical offset runs
// from the negative minimum, where the first row is in view, up to 0, where the last one is. A
// released or cancelled drag inside that range snaps to a whole step, while content past an end is
// brought back without a snap.
constexpr double kEps = 1e-3;

// count items of 100 x 100; indexes in `empty` give no view.
class TestAdapter : public PLAdapter {
public:
    static TestAdapter* create(int count, std::set<int> empty = {}) {
        auto* a = new TestAdapter();
        a->m_count = count;
        a->m_empty = std::move(empty);
        // Handed to the pool, so the grid must take hold of it within the frame. fill() therefore
        // sets the adapter before it steps.
        a->autorelease();
        return a;
    }
    int getCount() override { return m_count; }
    bool isEmpty() override { return m_count == 0; }
    float getItemWidth() override { return 100; }
    float getItemHeight() override { return 100; }
    MenuItem* getView(int index, MenuItem* convertView, Node* parent) override {
        // The grid passes no old view for reuse. Each layout asks for every item anew, which is
        // what lets the views count stand for layouts.
        EXPECT_EQ(convertView, nullptr);
        EXPECT_NE(parent, nullptr);
        // Counted before the check for an empty cell, so cells that give no view are included.
        ++views;
        if (m_empty.count(index)) return nullptr;
        Sprite* picture = Sprite::create("item.png");
        return picture ? MenuItemSprite::create(picture, nullptr) : nullptr;
    }
    int views = 0;

private:
    int m_count = 0;
    std::set<int> m_empty;
};

// Keeps y only. The horizontal test reads the scroll view's offset directly.
class ScrollRecorder : public PLGridViewScrollCallback {
public:
    void onGridViewScrolled(float, float y) override { scrolled.push_back(y); }
    void onGridViewScrollStopped(float, float y) override { stopped.push_back(y); }
    std::vector<float> scrolled, stopped;
};

struct Click {
    int tag;
    int index;
};

class GridViewTest : public widgets_test::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        putPicture("item.png", 100, 100, 200);
        // 120 x 400 centred on (320, 480): the view spans x 260..380 and
        // y 280..680 in the world.
        grid = PLGridView::create(Size(120, 400));
        ASSERT_NE(grid, nullptr);
        grid->setPosition(320, 480);
        grid->m_nColumns = 1;
        grid->m_fSpacingY = 10;
        grid->setItemClickCall([this](int tag, MenuItem* item, int index) {
            EXPECT_NE(item, nullptr);
            clicks.push_back({tag, index});
        });
        // Set before there is an adapter, so the recorder also hears the report that the first
        // layout makes. Tests that count reports clear it first.
        grid->setScrollCallback(&recorder);
        stage->addChild(grid);
    }
    void fill(int count, std::set<int> empty = {}) {
        adapter = TestAdapter::create(count, std::move(empty));
        grid->setAdapter(adapter);
        h->step();
    }
    double offsetY() const { return grid->getScrollView()->getContentOffset().y; }
    void setOffsetY(double y) { grid->getScrollView()->setContentOffset(Vec2(0, y)); }
    // A drag straight down (negative dy) or up, in `moves` equal moves.
    void dragY(double fromY, double dy, int moves) { h->drag(Vec2(300, fromY), Vec2(300, fromY + dy), moves); }

    PLGridView* grid = nullptr;
    TestAdapter* adapter = nullptr;
    ScrollRecorder recorder;
    std::vector<Click> clicks;
};

TEST_F(GridViewTest, SevenItemsInOneColumnShowTheTopRowFirst) {
    fill(7);
    // Seven items and six gaps make 7 * 100 + 6 * 10 = 760. The view is 400 high, so the offset
    // can go down to 400 - 760 = -360. A step is an item and its gap, 110.
    EXPECT_FLOAT_EQ(grid->getMinOffsetY(), -360);
    EXPECT_TRUE(grid->isScrollable());
    EXPECT_NEAR(offsetY(), -360, kEps);
    EXPECT_EQ(grid->getContainer()->getContentSize(), Size(120, 760));
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 110);
    ASSERT_EQ(grid->getMenu()->getChildrenCount(), 7);
    for (int i = 0; i < 7; ++i) {
        Node* item = grid->getMenu()->getChildren().at(static_cast<size_t>(i));
        EXPECT_EQ(item->getAnchorPoint(), Vec2(0, 1));
        EXPECT_NEAR(item->getPositionX(), 0, kEps);
        // The anchor is the top left corner and y points up, so the first item hangs from 760 and
        // the last from 100, with its lower edge at 0.
        EXPECT_NEAR(item->getPositionY(), 760 - 110 * i, kEps) << i;
    }
    ASSERT_FALSE(recorder.stopped.empty()) << "the listener hears the offset after a layout";
    EXPECT_NEAR(recorder.stopped.back(), -360, kEps);
    // At the minimum offset the right-bottom check is the one that holds, although the first row
    // is in view: it goes by the offset and not by the rows.
    EXPECT_TRUE(grid->isNearToRightBottomSide());
    EXPECT_FALSE(grid->isNearToLeftTopSide());
}

TEST_F(GridViewTest, AnEmptyCellKeepsTheOthersInPlace) {
    fill(3, {1});
    ASSERT_EQ(grid->getMenu()->getChildrenCount(), 2);
    // The second child is the item with index 2, and it sits at 100, where it would be with all
    // three present. Child positions and item indexes part ways once a cell is empty.
    EXPECT_NEAR(grid->getMenu()->getChildren().at(1)->getPositionY(), 320 - 220, kEps);
}

TEST_F(GridViewTest, TwoColumnsFillRowByRow) {
    // The layout reads these fields when the adapter is set, so they have to be in place before
    // fill().
    grid->m_nColumns = 2;
    grid->m_fSpacingX = 10;
    grid->m_fMarginLeft = 5;
    grid->m_fMarginTop = 7;
    fill(5);
    // Five items in two columns need three rows: a margin of 7, 300 for the items and 20 for two
    // gaps, 327 in all.
    EXPECT_EQ(grid->getContainer()->getContentSize().height, 7 + 3 * 100 + 2 * 10);
    // Index 3 is the second column of the second row, one step right of the left margin and one
    // step below the top margin: (115, 210).
    Node* item3 = grid->getMenu()->getChildren().at(3);
    EXPECT_NEAR(item3->getPositionX(), 5 + 110, kEps);
    EXPECT_NEAR(item3->getPositionY(), 327 - 7 - 110, kEps);
}

TEST_F(GridViewTest, ACancelledDragSnapsLikeAReleasedOne) {
    fill(7);
    setOffsetY(0);
    h->step();
    h->touchDown(300, 660);
    // Ten moves of 25 bring the offset to -250. That is 30 past the line at -220 and under half a
    // step of 55, so the snap goes back.
    for (int i = 1; i <= 10; ++i) h->touchMove(300, 660 - 25 * i);
    h->touchCancel(300, 410);
    EXPECT_TRUE(grid->isLocked());
    h->advance(0.5);
    EXPECT_NEAR(offsetY(), -220, kEps);
    EXPECT_TRUE(clicks.empty());
}

// A cancel with the content pulled past an end puts it back on that end at
// once: the top (0) from above, the far end (the min offset) from below.
TEST_F(GridViewTest, ACancelWithTheContentPulledPastAnEndPutsItBackOnThatEndAtOnce) {
    struct Case {
        const char* name;
        double from;  // offset at the press
        double dy;    // finger movement per move (up moves the content up)
        double rest;
    };
    const Case cases[] = {{"past the top", 0, 20, 0}, {"past the far end", -360, -20, -360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case, so nothing of the previous pull is left over.
        fill(7);
        setOffsetY(c.from);
        h->step();
        h->touchDown(300, 480);
        for (int i = 1; i <= 4; ++i) h->touchMove(300, 480 + c.dy * i);
        // Makes sure that the pull did pass the end. Otherwise the checks after the cancel would
        // hold without testing anything.
        ASSERT_TRUE(c.dy > 0 ? offsetY() > 0 : offsetY() < -360) << offsetY();
        h->touchCancel(300, 480 + c.dy * 4);
        // No frame runs between the cancel and this check, so the content is put back directly and
        // not by an animation. The second that follows shows that no bounce is left running.
        EXPECT_NEAR(offsetY(), c.rest, kEps);
        EXPECT_NEAR(grid->getScrollView()->getContentOffset().x, 0, kEps);
        EXPECT_FALSE(grid->isLocked());
        h->advance(1);
        EXPECT_NEAR(offsetY(), c.rest, kEps);
        EXPECT_TRUE(clicks.empty());
    }
}

// A horizontal grid snaps along x to whole steps from where the drag began:
// back under half a step past a line, on to the next line from half a step.
TEST_F(GridViewTest, AHorizontalDragSnapsAlongXToWholeSteps) {
    // A strip 400 x 120 centred on (320, 480): x 120..520 in the world.
    grid->removeFromParent();
    grid = PLGridView::create(Size(400, 120));
    ASSERT_NE(grid, nullptr);
    grid->setPosition(320, 480);
    grid->setDirection(0);
    grid->m_nRows = 1;
    grid->m_fSpacingX = 10;
    stage->addChild(grid);
    fill(7);  // 760 wide: min offset x -360, step 110
    ASSERT_FLOAT_EQ(grid->getMinOffsetX(), -360);
    ASSERT_FLOAT_EQ(grid->getAdjustStep(), 110);
    struct Case {
        double dragged;  // content moved by the drag
        double snapped;
    };
    // -250 is 30 past the line at -220 and goes back. -300 is 80 past it, more than half a step of
    // 55, and goes on to -330.
    const Case cases[] = {{-250, -220}, {-300, -330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        // Both cases start from 0, since the lines are counted from where the drag began.
        grid->getScrollView()->setContentOffset(Vec2(0, 0));
        h->step();
        h->touchDown(510, 480);
        for (int i = 1; i <= 10; ++i) h->touchMove(510 + c.dragged * i / 10, 480);
        ASSERT_NEAR(grid->getScrollView()->getContentOffset().x, c.dragged, 1.0);
        h->touchUp(510 + c.dragged, 480);
        EXPECT_TRUE(grid->isLocked());
        h->advance(1);
        EXPECT_NEAR(grid->getScrollView()->getContentOffset().x, c.snapped, kEps);
        EXPECT_NEAR(grid->getScrollView()->getContentOffset().y, 0, kEps);
        EXPECT_FALSE(grid->isLocked());
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridViewTest, ColumnsLeftAtZeroLayOutOneColumn) {
    grid->m_nColumns = 0;
    fill(3);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 3);
    // Zero columns must act as one, so each index is its own row.
    EXPECT_EQ(grid->calculateRow(2), 2);
}

TEST_F(GridViewTest, AHorizontalGridFillsColumnByColumn) {
    grid->setDirection(0);  // horizontal, as the scenes write it
    grid->m_nRows = 2;
    grid->m_fSpacingX = 10;
    fill(5);
    // Five items in two rows make three columns, 3 * 100 + 2 * 10 = 320 wide. The height stays
    // that of the view, and the minimum offset is 120 - 320 = -200.
    EXPECT_EQ(grid->getContainer()->getContentSize(), Size(320, 400));
    EXPECT_FLOAT_EQ(grid->getMinOffsetX(), -200);
    // Indexes run down a column before going on to the next: index 3 is the second item of the
    // second column, at x = 110.
    EXPECT_EQ(grid->calculateRow(3), 1);
    EXPECT_EQ(grid->calculateColumn(3), 1);
    EXPECT_NEAR(grid->getMenu()->getChildren().at(3)->getPositionX(), 110, kEps);
}

TEST_F(GridViewTest, ATapClicksTheItemUnderTheFingerWithTheGridsTag) {
    fill(7);
    h->tap(300, 630);  // item 0: y 580..680
    h->tap(300, 520);  // item 1
    // Set after the layout, and the next click already carries it, so the tag is read at the time
    // of the click.
    grid->setTag(7);
    h->tap(300, 420);  // item 2
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].tag, kNodeTagInvalid) << "no tag set";
    EXPECT_EQ(clicks[0].index, 0);
    EXPECT_EQ(clicks[1].index, 1);
    EXPECT_EQ(clicks[2].tag, 7);
    EXPECT_EQ(clicks[2].index, 2);
    EXPECT_EQ(caught, 0) << "the grid swallows its touches";
    // The grid begins at x = 260, so this touch passes it by and reaches the catcher below.
    h->tap(200, 630);
    EXPECT_EQ(caught, 1) << "outside the grid the touch goes on";
}

// A drag made of small moves: each move of `step` points, `moves` of them.
struct SlowCase {
    const char* name;
    double step;
    int moves;
    bool clicked;
    bool scrolled;
};
void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class GridSlowDragTest : public GridViewTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(GridSlowDragTest, OnlyMovesOfMoreThanFivePointsScroll) {
    const SlowCase& c = GetParam();
    fill(7);
    // A place between the ends, so the content is free to move. The item with index 3 then spans y
    // 410 to 510 in the world, and the press at 500 lands on it.
    setOffsetY(-200);
    h->touchDown(300, 500);
    for (int i = 1; i <= c.moves; ++i) h->touchMove(300, 500 + c.step * i);
    if (c.scrolled) {
        EXPECT_GT(offsetY(), -200);
    } else {
        EXPECT_NEAR(offsetY(), -200, kEps);
    }
    h->touchUp(300, 500 + c.step * c.moves);
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
}

// The limit of five points is for a single move and not for the sum. Six moves of 5 add up to 30
// without scrolling, but they end at 530, over another item, so there is no click. Three moves of
// 3 end at 509, still on the pressed item, and click.
INSTANTIATE_TEST_SUITE_P(Moves, GridSlowDragTest,
                         ::testing::Values(SlowCase{"fivePointMovesFarAway", 5, 6, false, false},
                                           SlowCase{"threePointMovesNearby", 3, 3, true, false},
                                           SlowCase{"oneSixPointMove", 6, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridViewTest, ASixPointMoveCancelsTheClickEvenWhenReleasedAtTheStart) {
    fill(7);
    setOffsetY(-200);
    h->touchDown(300, 500);
    // One move over the limit makes the press a drag for good: lifting the finger where it came
    // down does not bring the click back.
    h->touchMove(300, 506);
    h->touchUp(300, 500);
    EXPECT_TRUE(clicks.empty());
}

// Drags from offset 0 down by `drag` points, 25 points a move: the snap
// goes back or on to the next step line, one step per second.
struct SnapCase {
    const char* name;
    double drag;
    double target;
    // How long the snap lasts: the distance to the line divided by the step of 110, so 30 points
    // take about 0.27 s.
    double seconds;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class GridSnapTest : public GridViewTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(GridSnapTest, ADragEndsOnAWholeStep) {
    const SnapCase& c = GetParam();
    fill(7);
    setOffsetY(0);
    h->step();
    // The division is cut to a whole number: 290 gives 11 moves of about 26 points and 40 gives a
    // single move. Each stays well over the five points that scrolling needs.
    dragY(660, c.drag, static_cast<int>(std::fabs(c.drag) / 25));
    EXPECT_TRUE(grid->isLocked());
    // The finger moved the content; the snap has had the release's frame.
    EXPECT_NEAR(offsetY(), c.drag, 3.0);
    // Drops earlier reports, so the one counted below is the snap's own end.
    recorder.stopped.clear();
    // Stops just short of the end, and the next advance goes just past it. Together they check the
    // speed and not only the final place.
    h->advance(c.seconds - 0.04);
    EXPECT_TRUE(grid->isLocked());
    EXPECT_GT(std::fabs(offsetY() - c.target), 0.1) << "still on its way";
    h->advance(0.06);
    EXPECT_NEAR(offsetY(), c.target, kEps);
    EXPECT_FALSE(grid->isLocked());
    ASSERT_EQ(recorder.stopped.size(), 1u);
    EXPECT_NEAR(recorder.stopped[0], c.target, kEps);
    EXPECT_TRUE(clicks.empty());
}

// Half a step is 55. -250 is 30 past the line at -220 and goes back, -290 is 70 past it and goes
// on to -330, and -40 has not covered half of the first step and returns to 0.
INSTANTIATE_TEST_SUITE_P(Steps, GridSnapTest,
                         ::testing::Values(SnapCase{"backThirty", -250, -220, 30.0 / 110},
                                           SnapCase{"onForty", -290, -330, 40.0 / 110},
                                           SnapCase{"backToTheStart", -40, 0, 40.0 / 110}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridViewTest, ASnapNeverLeavesTheContentPastItsEnd) {
    grid->m_fMarginBottom = 40;  // 800 high: min offset -400, not whole steps
    fill(7);
    ASSERT_FLOAT_EQ(grid->getMinOffsetY(), -400);
    setOffsetY(0);
    h->step();
    // -390: past half a step beyond -330, so the snap goes on towards -440.
    h->touchDown(300, 679);
    for (int i = 1; i <= 10; ++i) h->touchMove(300, 679 - 39 * i);
    ASSERT_NEAR(offsetY(), -390, 1.0);
    h->touchUp(300, 289);
    h->advance(1);
    // -390 is 60 past -330, which makes -440 the nearest line, but the content ends at -400. The
    // snap must stop there, off the step lines.
    EXPECT_NEAR(offsetY(), -400, kEps);
    EXPECT_FALSE(grid->isLocked());
}

TEST_F(GridViewTest, ContentPulledPastAnEndIsBouncedBackNotSnapped) {
    fill(7);
    dragY(600, -60, 6);  // from the bottom end, further down
    EXPECT_LT(offsetY(), -360);
    // Coming back from past an end is the scroll view's own work. The grid does not lock for it,
    // so the lock alone does not tell whether the content is at rest.
    EXPECT_FALSE(grid->isLocked());
    h->advance(2);
    EXPECT_NEAR(offsetY(), -360, kEps);
}

TEST_F(GridViewTest, ShortContentDoesNotSnap) {
    fill(3);
    // Three items are 320 high and fit in the view of 400, so there is nothing to snap to.
    EXPECT_FALSE(grid->isScrollable());
    dragY(600, -60, 6);
    EXPECT_FALSE(grid->isLocked());
}

TEST_F(GridViewTest, WhileASnapRunsATapIsSwallowedWithoutAClick) {
    fill(7);
    setOffsetY(0);
    h->step();
    dragY(660, -250, 10);
    ASSERT_TRUE(grid->isLocked());
    // The grid takes this touch but gives no click for it, and the catcher does not see it either.
    // Once the snap is over, the same tap clicks.
    h->tap(300, 600);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(caught, 0);
    h->advance(1);
    h->tap(300, 600);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GridViewTest, TheListenerHearsEveryScroll) {
    fill(7);
    recorder.scrolled.clear();
    dragY(400, 100, 4);
    EXPECT_GE(recorder.scrolled.size(), 4u);
    // The first of four moves of 25 lifts the offset from -360 to -335, so the listener is told of
    // each move as it happens and not only of the result.
    EXPECT_NEAR(recorder.scrolled[0], -335, kEps);
}

TEST_F(GridViewTest, WithoutAStepAFlickCoastsOnTheScrollViewsDeceleration) {
    fill(7);
    // A step of 0 turns snapping off and leaves the release to the scroll view. A negative step
    // asks for the item's own step, which the next refresh works out again.
    grid->setAdjustStep(0);  // no snapping
    setOffsetY(-300);
    h->step();
    h->touchDown(300, 400);
    for (int i = 1; i <= 4; ++i) h->touchMove(300, 400 - 20 * i);
    h->touchUp(300, 320);
    const double released = offsetY();
    h->step(5);
    EXPECT_LT(offsetY(), released - 20) << "the content coasts on";
    h->advance(3);
    EXPECT_NEAR(offsetY(), -360, kEps) << "and settles back inside after running past the end";
    EXPECT_FALSE(grid->isLocked());
    grid->setAdjustStep(-1);  // back to the item step
    grid->refresh();
    EXPECT_FLOAT_EQ(grid->getAdjustStep(), 110);
}

TEST_F(GridViewTest, WithScrollingOffATouchOnlyClicks) {
    fill(7);
    grid->setScrollEnable(false);
    // The moves of 10 would cancel a click if scrolling were on. With it off they do not count,
    // and the release at 590 is still on the first item, which spans 580 to 680.
    dragY(630, -40, 4);  // item 0 pressed, released over item 0 still
    EXPECT_NEAR(offsetY(), -360, kEps);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].index, 0);
}

TEST_F(GridViewTest, StepMovesTakeHalfASecondAndStopAtTheEnds) {
    fill(7);
    // A step that has nowhere to go must not lock the grid, as no movement would follow to unlock
    // it.
    grid->moveNextStep();  // already at the bottom end
    EXPECT_FALSE(grid->isLocked());
    grid->movePreStep();
    EXPECT_TRUE(grid->isLocked());
    h->step(30);
    // One step back from -360 is -250, reached in 30 frames. This is faster than a snap, which
    // takes a full second for the same distance.
    EXPECT_NEAR(offsetY(), -250, kEps);
    EXPECT_FALSE(grid->isLocked());
    grid->moveNextStep();
    h->step(30);
    EXPECT_NEAR(offsetY(), -360, kEps);
}

TEST_F(GridViewTest, RefreshAsksForNewViewsAndANullAdapterIsIgnored) {
    fill(7);
    EXPECT_EQ(adapter->views, 7);
    grid->setAdapter(nullptr);
    EXPECT_EQ(grid->getAdapter(), adapter);
    grid->refresh();
    // All seven views are asked for a second time, and the menu still has seven children, so the
    // old items are replaced and not added to.
    EXPECT_EQ(adapter->views, 14);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 7);
}

TEST_F(GridViewTest, AnEmptyAdapterShowsNothing) {
    fill(7);
    fill(0);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 0);
    // The place where the first item was before the empty adapter took over.
    h->tap(300, 630);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GridViewTest, AnItemClickMayRebuildTheGrid) {
    fill(7);
    grid->setItemClickCall([this](int, MenuItem*, int index) {
        clicks.push_back({0, index});
        // Rebuilds the items while the click of one of them is still being handled, so the clicked
        // item must last until this callback returns. The second tap shows that the new items take
        // clicks as well.
        grid->refresh();
    });
    h->tap(300, 630);
    h->tap(300, 630);
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
