// The extension scroll view driven by hand (as the grid view drives it) and
// through the real dispatcher: exact drag offsets, the delegate on every
// scroll, clamping, bounce with deceleration scheduled on the view, and
// animated offsets as an action on the container.
#include <gtest/gtest.h>

#include "../ui/ContentFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/extension/ScrollView.h"

using namespace engine;
using engine::extension::ScrollView;
using engine::extension::ScrollViewDelegate;

namespace {

struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* v) override {
        ++scrolls;
        last = v->getContentOffset();
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
    Vec2 last;
};

class ExtScrollViewTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        view = ScrollView::create(Size(200, 400));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize(Size(200, 760));  // 7 rows of 100 and 6 gaps of 10
        view->setDelegate(&delegate);
        scene->addChild(view);
        touch = new Touch();
    }
    void TearDown() override {
        touch->release();
        ContentTest::TearDown();
    }
    void down(double x, double y) {
        touch->setTouchInfo(1, x, y);
        began = view->onTouchBegan(touch, nullptr);
    }
    void move(double x, double y) {
        touch->moveTo(x, y);
        view->onTouchMoved(touch, nullptr);
    }
    void up() { view->onTouchEnded(touch, nullptr); }

    ScrollView* view = nullptr;
    CountingDelegate delegate;
    Touch* touch = nullptr;
    bool began = false;
};

TEST_F(ExtScrollViewTest, OffsetsAndLimits) {
    EXPECT_EQ(view->getViewSize(), Size(200, 400));
    EXPECT_EQ(view->getContentSize(), Size(200, 760));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(200, 760));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -360));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(0, -360));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -360));
    EXPECT_EQ(delegate.scrolls, 1);
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, -1000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -360));  // clamped without bounce
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate.scrolls, 3);
}

TEST_F(ExtScrollViewTest, DragsFollowTheFingerExactlyAndTellTheDelegateEachTime) {
    view->setContentOffset(Vec2(0, -360));
    delegate.scrolls = 0;
    down(100, 200);
    EXPECT_TRUE(began);
    move(100, 206);  // 6 up
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -354));
    move(130, 226);  // x ignored: vertical
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -334));
    EXPECT_EQ(delegate.scrolls, 2);
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->isTouchMoved());
    view->onTouchCancelled(touch, nullptr);
    EXPECT_FALSE(view->isDragging());
    h->step(5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -334));  // cancel starts nothing

    Touch outside;
    outside.setTouchInfo(2, 500, 500);
    EXPECT_FALSE(view->onTouchBegan(&outside, nullptr));  // outside the view rect
}

TEST_F(ExtScrollViewTest, APullPastTheEndDeceleratesAndComesBack) {
    down(100, 200);
    move(100, 150);  // pulls the top row 50 below the top: offset -50 ... past nothing yet
    move(100, 100);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    up();
    EXPECT_TRUE(view->isScheduled(schedule_selector(ScrollView::deaccelerateScrolling)));
    h->advance(3.0);
    // Decelerated downwards past min (-360) by up to 20 % of the view, then
    // went back inside the limits.
    EXPECT_FALSE(view->isScheduled(schedule_selector(ScrollView::deaccelerateScrolling)));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -360));
}

TEST_F(ExtScrollViewTest, StoppingTheViewsCallbacksCancelsTheDeceleration) {
    down(100, 200);
    move(100, 170);
    up();
    h->step();
    Vec2 at = view->getContentOffset();
    view->unscheduleAllCallbacks();
    h->step(10);
    EXPECT_EQ(view->getContentOffset(), at);
}

TEST_F(ExtScrollViewTest, AnimatedOffsetsRunOnTheContainerAndReportEveryFrame) {
    view->setContentOffsetInDuration(Vec2(0, -300), 0.5f);
    delegate.scrolls = 0;
    h->advance(0.25);
    EXPECT_NEAR(view->getContentOffset().y, -150, 1e-3);
    EXPECT_GE(delegate.scrolls, 14);
    h->advance(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    int after = delegate.scrolls;
    h->step(5);
    EXPECT_EQ(delegate.scrolls, after);  // ended: no more reports

    // Stopping the container's actions stops an animated offset.
    view->setContentOffset(Vec2(0, 0), true);  // 0.15 s
    h->step(2);
    view->getContainer()->stopAllActions();
    Vec2 at = view->getContentOffset();
    h->step(20);
    EXPECT_EQ(view->getContentOffset(), at);
    EXPECT_NE(at, Vec2(0, 0));
}

TEST_F(ExtScrollViewTest, ItsOwnListenerDrivesItThroughTheDispatcher) {
    view->setContentOffset(Vec2(0, -360));
    h->drag(Vec2(100, 100), Vec2(100, 180), 4);  // 4 moves of 20
    EXPECT_GE(view->getContentOffset().y, -280);
    // Once its listener is removed, only hand calls reach it.
    h->director()->getEventDispatcher()->removeEventListenersForTarget(view);
    view->unscheduleAllCallbacks();
    view->setContentOffset(Vec2(0, -360));
    h->drag(Vec2(100, 100), Vec2(100, 180), 4);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -360));
}

TEST_F(ExtScrollViewTest, ZoomTellsTheDelegate) {
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    view->setZoomScale(2.0f);
    EXPECT_EQ(view->getZoomScale(), 2.0f);
    EXPECT_EQ(delegate.zooms, 1);
    EXPECT_EQ(view->minContainerOffset(), Vec2(200 - 400, 400 - 1520));
}

}  // namespace
