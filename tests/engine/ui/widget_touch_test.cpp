// Widget touches through the real dispatcher and frame loop: phases for a
// release inside and outside, who gets no touch, check-box event order,
// removal inside a callback, scroll views taking drags over, opacity.
#include <gtest/gtest.h>

#include <vector>

#include "../ui/ContentFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;
using TET = Widget::TouchEventType;

namespace {

// Places buttons, check boxes, scroll views and a list at known points, sends touches to them
// through the harness, and records what their listeners report. Events are stored as the numbers
// of their enum values, so a whole touch reads as a short list: 0 began, 1 moved, 2 ended, 3
// cancelled. Later tests add a horizontal scroll view and check how it takes a drag away from a
// button, and how far its container has moved after given times.
class WidgetTouchTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        putPng("ui/btn.png", 100, 50);
        putPng("ui/box.png", 40, 40);
        putPng("ui/cross.png", 40, 40);
    }
    // A button centred at (200, 200): its rect is x 150..250, y 175..225.
    Button* addButton(Node* parent, std::vector<int>* log) {
        Button* b = Button::create("ui/btn.png");
        b->setPosition(Vec2(200, 200));
        // Keeps the pointer, not a copy, so the list must outlive all touches that can reach the
        // button.
        b->addTouchEventListener([log](Ref*, TET t) { log->push_back(static_cast<int>(t)); });
        parent->addChild(b);
        return b;
    }
};

struct PhaseCase {
    const char* label;
    Vec2 down, up;
    std::vector<int> expected;  // with one move to `up` in between
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.label; }

class ButtonPhaseTest : public WidgetTouchTest, public ::testing::WithParamInterface<PhaseCase> {};

// A touch belongs to the widget it began on. One that began outside therefore reports nothing,
// even though it moves onto the button and is released there.
TEST_P(ButtonPhaseTest, ReportsThePhases) {
    const PhaseCase& c = GetParam();
    std::vector<int> log;
    addButton(scene, &log);
    h->touchDown(c.down.x, c.down.y);
    h->touchMove(c.up.x, c.up.y);
    h->touchUp(c.up.x, c.up.y);
    EXPECT_EQ(log, c.expected);
}

// The edge case presses the lower left corner (150, 175) and lifts at the upper right (250, 225),
// so the borders count as inside. The outside case still gets its move, and then cancelled instead
// of ended.
INSTANTIATE_TEST_SUITE_P(
    Releases, ButtonPhaseTest,
    ::testing::Values(PhaseCase{"inside", {200, 200}, {210, 205}, {0, 1, 2}},
                      PhaseCase{"on_the_edge", {150, 175}, {250, 225}, {0, 1, 2}},
                      PhaseCase{"outside", {200, 200}, {400, 400}, {0, 1, 3}},
                      PhaseCase{"began_outside", {10, 10}, {200, 200}, {}}),
    [](const ::testing::TestParamInfo<PhaseCase>& i) { return std::string(i.param.label); });

TEST_F(WidgetTouchTest, ACancelledTouchReportsCancelled) {
    std::vector<int> log;
    addButton(scene, &log);
    h->touchDown(200, 200);
    h->touchCancel(200, 200);
    // Cancelled although the point is over the button: where the finger is matters for a release,
    // not for a cancel.
    EXPECT_EQ(log, (std::vector<int>{0, 3}));
}

TEST_F(WidgetTouchTest, DisabledHiddenOrTouchDisabledWidgetsGetNothing) {
    struct Case {
        const char* label;
        void (*prepare)(Layout* parent, Button* b);
    };
    const Case cases[] = {
        {"disabled", [](Layout*, Button* b) { b->setEnabled(false); }},
        {"hidden", [](Layout*, Button* b) { b->setVisible(false); }},
        {"hidden parent", [](Layout* p, Button*) { p->setVisible(false); }},
        {"disabled parent widget", [](Layout* p, Button*) { p->setEnabled(false); }},
        {"touch disabled", [](Layout*, Button* b) { b->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Layout* parent = Layout::create();
        scene->addChild(parent);
        std::vector<int> log;
        Button* b = addButton(parent, &log);
        c.prepare(parent, b);
        // What lies below still hears the touch: nothing swallowed it.
        int below = 0;
        // A fixed priority above zero is asked after the listeners of the scene's nodes, so this
        // one hears the touch if no widget has swallowed it. It returns false and claims nothing
        // itself.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&below](Touch*, Event*) {
            ++below;
            return false;
        };
        h->director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
        h->tap(200, 200);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(below, 1);
        // The listener holds a reference to a counter local to this round, so it must go before
        // the round ends; left in place it would also hear the next case's tap.
        h->director()->getEventDispatcher()->removeEventListener(listener);
        parent->removeFromParent();
        h->step();
    }
}

TEST_F(WidgetTouchTest, TheFrontWidgetSwallowsTheTouch) {
    std::vector<int> back, front;
    addButton(scene, &back);
    addButton(scene, &front);  // added later: drawn above, asked first
    h->tap(200, 200);
    // A tap has no move in it, hence 0 and 2 with no 1 between them.
    EXPECT_EQ(front, (std::vector<int>{0, 2}));
    EXPECT_TRUE(back.empty());
}

TEST_F(WidgetTouchTest, AddingAListenerReplacesTheEarlierOne) {
    std::vector<int> first, second;
    Button* b = addButton(scene, &first);
    // There is one place for a touch listener, and this takes it over. The click listener has a
    // place of its own, so adding it removes nothing and both are called.
    b->addTouchEventListener([&second](Ref*, TET t) { second.push_back(static_cast<int>(t)); });
    int clicks = 0;
    b->addClickEventListener([&clicks](Ref*) { ++clicks; });
    h->tap(200, 200);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<int>{0, 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, CheckBoxReportsEndedBeforeItsSelectionAndSetSelectedSendsNothing) {
    CheckBox* box = CheckBox::create("ui/box.png", "ui/cross.png");
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    std::vector<std::string> order;
    box->addTouchEventListener([&](Ref*, TET t) {
        if (t == TET::ENDED) {
            order.push_back("ended");
            box->setEnabled(false);  // the toggle still follows
        }
    });
    box->addEventListener([&](Ref* sender, CheckBox::EventType e) {
        EXPECT_EQ(sender, box);
        order.push_back(e == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    h->tap(100, 100);
    EXPECT_EQ(order, (std::vector<std::string>{"ended", "selected"}));
    EXPECT_TRUE(box->isSelected());

    order.clear();
    // Both calls really change the state, so the silence is not for want of a change. They end at
    // selected, which is why the next tap reports unselected.
    box->setSelected(false);
    box->setSelected(true);
    EXPECT_TRUE(order.empty());

    // The touch listener switched the box off during the first tap; without this the second tap
    // would not reach it.
    box->setEnabled(true);
    h->tap(100, 100);
    EXPECT_EQ(order, (std::vector<std::string>{"ended", "unselected"}));
    EXPECT_FALSE(box->isSelected());

    order.clear();
    h->touchDown(100, 100);
    h->touchUp(300, 300);  // released outside: no toggle
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(box->isSelected());
}

// Tells when it dies (put on a node as its user object).
struct Sentinel : Ref {
    explicit Sentinel(bool* f) : flag(f) {}
    // The node holds the one reference left, so the flag turns true just when the node is
    // destroyed. The flag must outlive the node.
    ~Sentinel() override { *flag = true; }
    bool* flag;
};

TEST_F(WidgetTouchTest, AWidgetRemovingItsOwnParentInItsCallbackIsSafe) {
    bool dialogGone = false, closeGone = false;
    Layout* dialog = Layout::create();
    scene->addChild(dialog);
    Button* close = Button::create("ui/btn.png");
    close->setPosition(Vec2(200, 200));
    dialog->addChild(close);
    auto* s1 = new Sentinel(&dialogGone);
    dialog->setUserObject(s1);
    // Creating the object gave the test a reference and the node took its own. Giving up the first
    // leaves the node as sole owner.
    s1->release();
    auto* s2 = new Sentinel(&closeGone);
    close->setUserObject(s2);
    s2->release();
    h->step();  // the pool lets go: the scene holds the dialog alone now
    std::vector<int> seen;
    close->addTouchEventListener([&](Ref* sender, TET t) {
        seen.push_back(static_cast<int>(t));
        if (t == TET::ENDED) {
            dialog->removeFromParent();  // drops the last reference to both
            EXPECT_FALSE(closeGone);     // the sender lives until its callback returns
            EXPECT_EQ(static_cast<Button*>(sender)->getNormalFile(), "ui/btn.png");
        }
    });
    h->tap(200, 200);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // The touch has been fully handled, and this frame lets go of whatever still held the two.
    // Neither dialog nor close may be used after it.
    h->step();
    EXPECT_TRUE(dialogGone);
    EXPECT_TRUE(closeGone);
}

TEST_F(WidgetTouchTest, PanelOpacityCascadesToItsWidgets) {
    Layout* panel = Layout::create();
    scene->addChild(panel);
    std::vector<int> log;
    Button* b = addButton(panel, &log);
    panel->setOpacity(0);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());
    EXPECT_EQ(panel->getDisplayedOpacity(), 0);
    EXPECT_EQ(b->getParent(), panel);
    EXPECT_EQ(b->getDisplayedOpacity(), 0);
    // The button's own value is untouched; the panel's opacity goes into the displayed value
    // alone, so raising the panel again brings the button back as it was.
    EXPECT_EQ(b->getOpacity(), 255);
    ASSERT_NE(b->getShownRenderer(), nullptr);
    // Checks the picture node as well, since that is what gets drawn: the opacity has to pass from
    // the panel through the button to it.
    EXPECT_EQ(b->getShownRenderer()->getDisplayedOpacity(), 0);
    // Back to full, so that the button's 100 comes through unscaled.
    panel->setOpacity(255);
    b->setOpacity(100);
    EXPECT_EQ(b->getShownRenderer()->getDisplayedOpacity(), 100);
}

TEST_F(WidgetTouchTest, ButtonShowsItsStatePictures) {
    putPng("ui/btn_p.png", 100, 50);
    Button* b = Button::create("ui/btn.png", "ui/btn_p.png", "");
    b->setPosition(Vec2(200, 200));
    scene->addChild(b);
    // Kept to compare by identity: each state has its own picture node, and pressing changes which
    // one is shown.
    Node* normal = b->getShownRenderer();
    h->touchDown(200, 200);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_NE(b->getShownRenderer(), normal);
    h->touchUp(200, 200);
    EXPECT_EQ(b->getShownRenderer(), normal);
    b->setEnabled(false);  // no disabled picture: the normal one stays
    EXPECT_EQ(b->getShownRenderer(), normal);
    EXPECT_TRUE(normal->isVisible());
}

// ---------------------------------------------------------------- scroll view

class ScrollViewTest : public WidgetTouchTest {
protected:
    void SetUp() override {
        WidgetTouchTest::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setContentSize(Size(400, 300));
        // The container is 1600 wider than the view, so its x runs from 0 at the left end to -1600
        // at the right. The scroll tests below count on this range.
        view->setInnerContainerSize(Size(2000, 300));
        view->setPosition(Vec2(0, 0));
        view->addEventListener([this](Ref*, ScrollView::EventType e) { events.push_back(static_cast<int>(e)); });
        scene->addChild(view);
    }
    int count(ScrollView::EventType e) const {
        int n = 0;
        for (int v : events) n += v == static_cast<int>(e);
        return n;
    }
    ScrollView* view = nullptr;
    std::vector<int> events;
};

TEST_F(ScrollViewTest, ADragStartedOnAButtonScrollsAndCancelsTheButton) {
    std::vector<int> log;
    Button* b = addButton(view, &log);  // inside the inner container
    ASSERT_EQ(b->getParent(), view->getInnerContainer());
    h->touchDown(200, 200);
    h->touchMove(195, 200);  // under the threshold: nothing scrolls yet
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);
    h->touchMove(180, 200);  // 20 points from the start: the view takes over
    h->touchMove(150, 200);
    h->touchUp(150, 200);
    // The first and last entries are checked, not the whole list, so the number of moves the
    // button saw before the view took over is left open.
    EXPECT_EQ(log.front(), 0);
    EXPECT_EQ(log.back(), 3);  // released over the button, still cancelled
    // Movement counts from the last point before the take-over: 195 to 180 gives -15 and 180 to
    // 150 gives -30. The first 5 points are not made up for.
    EXPECT_EQ(view->getInnerContainerPosition().x, -45);  // the two moves past the threshold
    EXPECT_EQ(count(ScrollView::EventType::SCROLLING), 2);
}

TEST_F(ScrollViewTest, DragsFollowTheFingerAndStopAtTheEndsWithoutBounce) {
    h->drag(Vec2(300, 100), Vec2(100, 100), 4);  // 4 moves of 50
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));
    EXPECT_EQ(count(ScrollView::EventType::SCROLLING), 4);
    h->drag(Vec2(100, 100), Vec2(300, 100), 4);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    // Four moves of 50 bring the container from -200 to exactly 0, and the end is reported once,
    // on arrival.
    EXPECT_EQ(count(ScrollView::EventType::SCROLL_TO_LEFT), 1);
    // Two moves of 100 to the right; with bounce off the container is held at 0.
    h->drag(Vec2(100, 100), Vec2(300, 100), 2);  // already at the left end
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, WithBounceAPullPastTheEndGoesBack) {
    view->setBounceEnabled(true);
    h->touchDown(100, 100);
    h->touchMove(150, 100);
    h->touchMove(200, 100);
    EXPECT_EQ(view->getInnerContainerPosition().x, 100);  // followed the finger past the end
    // Being pulled past the end is not yet a bounce: the event comes with the release, when the
    // way back starts.
    EXPECT_EQ(count(ScrollView::EventType::BOUNCE_LEFT), 0);
    h->touchUp(200, 100);
    EXPECT_EQ(count(ScrollView::EventType::BOUNCE_LEFT), 1);
    EXPECT_LT(view->getInnerContainerPosition().x, 100);
    h->advance(0.5);
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollViewTest, SettingTheContainerPositionSendsNoEvent) {
    view->setInnerContainerPosition(Vec2(-500, 0));
    // The second way to move it, past the view and directly on the container. The view must accept
    // the position as it is, and the frames that follow must neither report nor correct it.
    view->getInnerContainer()->setPosition(Vec2(-600, 0));
    h->step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
}

TEST_F(ScrollViewTest, ScrollToPercentMovesOverTheTimeAndReportsEveryFrame) {
    // 50 % of (2000 - 400) is 800 to the left, linear over 1 s.
    view->scrollToPercentHorizontal(50, 1.0f, false);
    h->advance(0.5);
    EXPECT_NEAR(view->getInnerContainerPosition().x, -400, 1e-3);
    // Half a second gives 30 frames, each with one scrolling event.
    EXPECT_EQ(count(ScrollView::EventType::SCROLLING), 30);
    h->advance(0.5);
    EXPECT_DOUBLE_EQ(view->getInnerContainerPosition().x, -800);
    EXPECT_EQ(count(ScrollView::EventType::AUTOSCROLL_ENDED), 1);
    h->step(2);
    // 60 for the whole second: the two frames after the end add none.
    EXPECT_EQ(count(ScrollView::EventType::SCROLLING), 60);

    // Attenuated: further along than linear halfway, same end.
    view->scrollToPercentHorizontal(100, 1.0f, true);
    h->advance(0.5);
    // This run starts at -800 with 800 to go, so linear would be at -1200 by now; the eased one
    // must be further left.
    EXPECT_LT(view->getInnerContainerPosition().x, -800 - 800 * 0.5);
    h->advance(0.5);
    EXPECT_DOUBLE_EQ(view->getInnerContainerPosition().x, -1600);
}

TEST_F(ScrollViewTest, JumpsMoveAtOnce) {
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition().x, -1600);
    // 25 % of the 1600 range. Jumps take effect in the call itself, so no frame is needed before
    // the check.
    view->jumpToPercentHorizontal(25);
    EXPECT_EQ(view->getInnerContainerPosition().x, -400);
    view->jumpToLeft();
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST_F(WidgetTouchTest, AListSlidesInFromTheRight) {
    putPng("ui/item.png", 100, 80);
    ListView* list = ListView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(300, 100));
    list->setItemsMargin(30);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(ImageView::create("ui/item.png"));
    scene->addChild(list);
    EXPECT_EQ(list->getInnerContainerSize(), Size(360, 100));  // 3 x 100 + 2 x 30
    // Two items and two gaps come before it, and its centre is half a width on: 2 * (100 + 30) +
    // 50 = 310. The y is the middle of the 100 high list.
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(310, 50));
    // Widened beyond what the items need, so there is empty room to scroll through. The range
    // becomes 960 - 300 = 660, and jumping right starts the list at -660.
    list->setInnerContainerSize(Size(960, 100));
    list->jumpToRight();
    EXPECT_EQ(list->getInnerContainerPosition().x, -660);
    list->scrollToLeft(1.5f, true);
    h->advance(0.75);
    double halfway = list->getInnerContainerPosition().x;
    EXPECT_GT(halfway, -660 * 0.5);  // easing out: more than half the way
    EXPECT_LT(halfway, 0);
    h->advance(0.75);
    EXPECT_EQ(list->getInnerContainerPosition().x, 0);
}

}  // namespace
