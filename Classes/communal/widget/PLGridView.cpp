/*
 * Lays an adapter's menu items out in a scrolling grid and decides whether a touch is a tap, a
 * drag or a snap to a step. One listener on a covering layer receives the touches and passes them
 * by hand to the menu and the scroll view. layoutView computes the content size, the lowest offset
 * and the step that the touch and step methods rely on, so it has to run again after the
 * direction, spacing or data change. While a snap or step is animated, m_bLocked holds off new
 * input until unlock reports the resting offset.
 */
#include "communal/widget/PLGridView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"

using namespace engine;
using engine::extension::ScrollView;

namespace {

// The text an item carries as its user object: its index, "%d".
class IndexText : public Ref {
public:
    explicit IndexText(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A move of more than this in one event scrolls (and ends an item press).
constexpr double kMoveThreshold = 5;
// A release at least this far from the start is a drag, not a tap.
constexpr double kClickDistance = 10;
// Used both for the animation and for the delay before unlock; the two have to match, or input
// would return too early or too late.
constexpr float kStepMoveSeconds = 0.5f;

}  // namespace

PLGridView* PLGridView::create(const Size& size) {
    auto* grid = new PLGridView();
    if (!grid->initWithSize(size)) {
        // A grid that failed to initialise has not been autoreleased yet, so it is deleted
        // directly.
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

PLGridView::~PLGridView() {
    // The scroll view is a child and can outlive this body, so it must stop pointing at a delegate
    // that is being destroyed.
    if (m_pScrollView) m_pScrollView->setDelegate(nullptr);
    if (m_pAdapter) m_pAdapter->release();
    m_pAdapter = nullptr;
}

bool PLGridView::initWithSize(const Size& size) {
    if (!Layer::init()) return false;
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5, 0.5));

    m_pMenu = Menu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0, 0);
    // The menu's own listener is removed because the touch layer's listener forwards touches to
    // it; with both in place it would handle a touch twice. The scroll view gets the same
    // treatment below.
    if (m_pMenu->getTouchListener()) getEventDispatcher()->removeEventListener(m_pMenu->getTouchListener());

    m_pContainer = Layer::create();
    m_pScrollView = ScrollView::create(size, m_pContainer);
    if (!m_pContainer || !m_pScrollView) return false;
    m_pScrollView->setPosition(0, 0);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    m_pScrollView->setDirection(Direction::VERTICAL);
    addChild(m_pScrollView, 1);
    if (m_pScrollView->getTouchListener())
        getEventDispatcher()->removeEventListener(m_pScrollView->getTouchListener());

    m_pTouchLayer = Layer::create();
    m_pTouchLayer->setContentSize(size);
    m_pTouchLayer->setPosition(0, 0);
    addChild(m_pTouchLayer, 2);
    // The listener is bound to m_pTouchLayer, which lies above the scroll view at z 2, so it sees
    // a touch first and swallows the ones it accepts.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { TouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { TouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pTouchLayer);

    // The menu sits inside the scrolled container, so its items move with the content.
    m_pContainer->addChild(m_pMenu);
    return true;
}

void PLGridView::onEnter() { Layer::onEnter(); }

void PLGridView::onExit() { Layer::onExit(); }

// ---------------------------------------------------------------- set-up

void PLGridView::setAdapter(PLAdapter* adapter) {
    if (!adapter) return;
    // Retaining before releasing keeps the adapter alive when the one already in use is passed
    // again.
    adapter->retain();
    if (m_pAdapter) m_pAdapter->release();
    m_pAdapter = adapter;
    layoutView();
}

void PLGridView::refresh() { layoutView(); }

void PLGridView::setDirection(Direction direction) {
    // This does not lay out again: positions, limits and step still belong to the former direction
    // until refresh or setAdapter runs.
    if (m_pScrollView) m_pScrollView->setDirection(direction);
}

void PLGridView::setScrollCallback(PLGridViewScrollCallback* listener) {
    if (listener) m_pScrollCallback = listener;
}

void PLGridView::setAdjustStep(float step) {
    // A negative step asks for one item plus spacing, worked out in the next layoutView. Zero or
    // more is used as given, and zero turns snapping off.
    if (step < 0) {
        m_bAutoAdjustStep = true;
    } else {
        m_fAdjustStep = step;
        m_bAutoAdjustStep = false;
    }
}

void PLGridView::setBackground(Node* background) {
    if (!background) return;
    background->setAnchorPoint(Vec2(0.5, 0.5));
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(background, -1);
}

void PLGridView::loadLayoutConfig(const char*, int) {}

bool PLGridView::isHorizontal() const {
    return m_pScrollView && m_pScrollView->getDirection() == Direction::HORIZONTAL;
}

bool PLGridView::isVertical() const { return m_pScrollView && m_pScrollView->getDirection() == Direction::VERTICAL; }

int PLGridView::calculateRow(int index) const {
    // Horizontal grids fill column by column, others row by row. With 2 rows, index 5 is row 1,
    // column 2; in a vertical grid with 3 columns, index 7 is row 2, column 1.
    return isHorizontal() ? index % rowsOrOne() : index / columnsOrOne();
}

int PLGridView::calculateColumn(int index) const {
    return isHorizontal() ? index / rowsOrOne() : index % columnsOrOne();
}

float PLGridView::axisOffset() const {
    if (!m_pScrollView) return 0;
    const Vec2 offset = m_pScrollView->getContentOffset();
    return static_cast<float>(isHorizontal() ? offset.x : offset.y);
}

// For scrollable content this is negative, and valid offsets run from it up to 0. A horizontal
// grid starts at 0, a vertical one at this minimum, where its top row shows.
float PLGridView::axisMinOffset() const { return isHorizontal() ? m_fMinOffsetX : m_fMinOffsetY; }

bool PLGridView::isNearToLeftTopSide() const { return axisOffset() >= 0; }

bool PLGridView::isNearToRightBottomSide() const { return axisOffset() <= axisMinOffset(); }

// ---------------------------------------------------------------- layout

void PLGridView::layoutView() {
    // The old items go before the adapter is checked, so an adapter with no items leaves an empty
    // menu.
    if (m_pMenu) m_pMenu->removeAllChildrenWithCleanup(true);
    if (!m_pContainer || !m_pAdapter) return;
    const int count = m_pAdapter->getCount();
    if (count <= 0) return;
    if (m_pScrollView) {
        const float w = m_pAdapter->getItemWidth();
        const float h = m_pAdapter->getItemHeight();
        const Size& size = getContentSize();
        if (isHorizontal()) {
            const int rows = rowsOrOne();
            // The division rounds up: 7 items in 2 rows give (7 + 1) / 2 = 4 columns.
            const int columns = (count + rows - 1) / rows;
            log("col:%d", columns);
            const float width = m_fMarginLeft + w * columns + m_fSpacingX * (columns - 1) + m_fMarginRight;
            if (m_bAutoAdjustStep) m_fAdjustStep = w + m_fSpacingX;
            m_pContainer->setContentSize(Size(width, size.height));
            // With 4 columns of 100, spacing 10 and margins of 20, the width is 20 + 400 + 30 + 20
            // = 470. In a view 300 wide the minimum is -170, so the content scrolls.
            m_fMinOffsetX = static_cast<float>(size.width - width);
            m_bScrollable = m_fMinOffsetX < 0;
            m_pScrollView->setContentOffset(Vec2(0, 0), false);
        } else {
            const int columns = columnsOrOne();
            const int rows = (count + columns - 1) / columns;
            const float height = m_fMarginTop + h * rows + m_fSpacingY * (rows - 1) + m_fMarginBottom;
            if (m_bAutoAdjustStep) m_fAdjustStep = h + m_fSpacingY;
            m_pContainer->setContentSize(Size(size.width, height));
            m_fMinOffsetY = static_cast<float>(size.height - height);
            m_bScrollable = m_fMinOffsetY < 0;
            // Coordinates grow upwards, so the top row shows at the minimum offset. For a view 480
            // high and content of 1000 that is -520; content of 300 gives 180, which puts it
            // against the top of the view.
            m_pScrollView->setContentOffset(Vec2(0, m_fMinOffsetY), false);
        }
    }
    const double x0 = m_fMarginLeft;
    const double y0 = m_pContainer->getContentSize().height - m_fMarginTop;
    for (int i = 0; i < count; ++i) {
        MenuItem* item = m_pAdapter->getView(i, nullptr, m_pMenu);
        // A missing view leaves a gap, because the later items take their cells from i and not
        // from the number of items added.
        if (!item) continue;
        item->setCallback([this](Ref* sender) { menuCallback(sender); });
        // With the anchor at the top left, the position is the cell's top-left corner, which is
        // why y is counted down from y0.
        item->setAnchorPoint(Vec2(0, 1));
        auto* index = new IndexText(std::to_string(i));
        item->setUserObject(index);
        // The item holds its own reference to the text, so the one from new is given up here.
        index->release();
        const int row = calculateRow(i);
        const int column = calculateColumn(i);
        // Positions use this item's own box, scale included, while the content size above uses the
        // adapter's item size. The two agree as long as the items have that size.
        const Rect b = item->getBoundingBox();
        const double x = x0 + column * b.size.width + m_fSpacingX * column;
        const double y = y0 - row * b.size.height - m_fSpacingY * row;
        log("x:%f,y:%f", x, y);
        item->setPosition(x, y);
        m_pMenu->addChild(item);
    }
    tellStopped();
}

void PLGridView::tellStopped() {
    if (m_pScrollCallback && m_pScrollView) {
        const Vec2 offset = m_pScrollView->getContentOffset();
        m_pScrollCallback->onGridViewScrollStopped(static_cast<float>(offset.x), static_cast<float>(offset.y));
    }
}

void PLGridView::menuCallback(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || !m_fnItemClick || !m_pAdapter || m_pAdapter->getCount() <= 0) return;
    auto* text = dynamic_cast<IndexText*>(item->getUserObject());
    // The text was written by layoutView; an item without it counts as index 0.
    const int index = text ? std::atoi(text->text().c_str()) : 0;
    // Calling a copy lets the handler replace m_fnItemClick without destroying the function that
    // is running.
    ItemClickCallback callback = m_fnItemClick;
    callback(getTag(), item, index);
}

// ---------------------------------------------------------------- touches

bool PLGridView::isAncestorsVisible(Node* node) const {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool PLGridView::TouchBegan(Touch* touch, Event* event) {
    // Visibility is checked up the whole parent chain, so a grid inside a hidden panel does not
    // take touches.
    if (!isAncestorsVisible(this)) return false;
    const Vec2 local = m_pTouchLayer->convertToNodeSpace(touch->getLocation());
    const Size& size = m_pTouchLayer->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    m_touchBeginPoint = Director::getInstance()->convertToGL(touch->getLocationInView());
    const Vec2 offset = m_pScrollView->getContentOffset();
    // Read before the scroll view sees the touch, so that the release can measure how far the
    // content has moved.
    m_fBeginOffset = static_cast<float>(isHorizontal() ? offset.x : isVertical() ? offset.y : 0);
    if (!m_bLocked) {
        // The result tells whether the menu took the press; clickMenu and cancelMenu do nothing
        // without it.
        m_bMenuTouchActive = m_pMenu->onTouchBegan(touch, event);
        if (m_bScrollEnabled) m_pScrollView->onTouchBegan(touch, event);
    }
    // Touches inside the grid are claimed even while it is locked, so they do not fall through to
    // what lies beneath.
    return true;
}

void PLGridView::TouchMoved(Touch* touch, Event* event) {
    const Vec2 delta = touch->getDelta();
    // The test looks at the move of this single event and not at the sum: (5, 0) is dropped, (6,
    // 0) counts.
    const bool counts = delta.x < -kMoveThreshold || delta.x > kMoveThreshold || delta.y < -kMoveThreshold ||
                        delta.y > kMoveThreshold;
    if (!counts || m_bLocked) return;
    if (m_bScrollEnabled) {
        m_pScrollView->onTouchMoved(touch, event);
        if (m_bMenuTouchActive) {
            // Once the content scrolls, the press is over, so lifting the finger later cannot
            // click the item.
            m_pMenu->onTouchCancelled(touch, event);
            m_bMenuTouchActive = false;
        }
    } else {
        m_pMenu->onTouchMoved(touch, event);
    }
}

void PLGridView::clickMenu(Touch* touch, Event* event) {
    if (!m_bMenuTouchActive) return;
    // Cleared before the item's callback runs, so that code called from it already finds the press
    // finished.
    m_bMenuTouchActive = false;
    // The item's callback may rebuild the grid (a category switch).
    retain();
    m_pMenu->onTouchEnded(touch, event);
    log("excute menu click!");
    release();
}

void PLGridView::cancelMenu(Touch* touch, Event* event) {
    if (!m_bMenuTouchActive) return;
    m_pMenu->onTouchCancelled(touch, event);
    m_bMenuTouchActive = false;
    log("cancel menu click!");
}

void PLGridView::TouchEnded(Touch* touch, Event* event) {
    if (m_bLocked) return;
    if (m_bScrollEnabled) m_pScrollView->onTouchEnded(touch, event);
    const Vec2 end = Director::getInstance()->convertToGL(touch->getLocationInView());
    // Only the scroll axis counts: in a vertical grid a release 50 to the side and 4 up has a
    // distance of 4. Both points went through the same conversion, so they can be subtracted.
    const double distance = isHorizontal() ? end.x - m_touchBeginPoint.x : end.y - m_touchBeginPoint.y;
    log("distance:%f", distance);
    // Without scrolling, any release goes to the menu, however far the finger moved.
    if (!m_bScrollEnabled || std::fabs(distance) < kClickDistance) {
        clickMenu(touch, event);
        return;
    }
    cancelMenu(touch, event);
    const Vec2 offset = m_pScrollView->getContentOffset();
    const float endOffset = static_cast<float>(isHorizontal() ? offset.x : isVertical() ? offset.y : 0);
    // Snapping starts only from an offset within the limits; one beyond an end is left to the
    // scroll view.
    if (m_bScrollable && axisMinOffset() <= endOffset && endOffset <= 0) adjustScrollView(endOffset - m_fBeginOffset);
    log("m_EndOffset:%f", endOffset);
}

void PLGridView::TouchCancelled(Touch* touch, Event* event) {
    if (m_bScrollEnabled) {
        m_pScrollView->onTouchCancelled(touch, event);
        const float o = axisOffset();
        const float min = axisMinOffset();
        if (m_bScrollable && min <= o && o <= 0) {
            adjustScrollView(o - m_fBeginOffset);
        } else {
            // Scrollable content beyond an end jumps to that end without animation: with a minimum
            // of -520, an offset of -600 becomes -520 and 30 becomes 0.
            const float rest = o < 0 ? min : 0;
            Vec2 offset = m_pScrollView->getContentOffset();
            if (isHorizontal())
                offset.x = rest;
            else
                offset.y = rest;
            m_pScrollView->setContentOffset(offset, false);
        }
    }
    if (m_bMenuTouchActive) {
        m_pMenu->onTouchCancelled(touch, event);
        m_bMenuTouchActive = false;
    }
}

// ---------------------------------------------------------------- snaps and steps

void PLGridView::adjustScrollView(float delta) {
    // These returns come before the lock is set, so no unlock is owed. A zero step would also
    // break the divisions below.
    if (!m_bPagingEnabled || m_fAdjustStep == 0) return;
    // Only the two axis directions snap; any other direction would stay
    // locked for good.
    if (!isHorizontal() && !isVertical()) return;
    m_bLocked = true;
    const double step = m_fAdjustStep;
    // r is what is left of the drag after whole steps, with its sign. With step 100, a drag of 130
    // leaves 30, which is under half a step, so the offset goes back by 30. A drag of 170 leaves
    // 70, so it goes on by 30; -170 goes on by -30. Exactly half a step goes on. This lands on a
    // step if the touch began on one.
    double r = delta - std::trunc(delta / step) * step;
    double o = axisOffset();
    if (std::trunc(std::fabs(r) / step + 0.5) == 0) {
        o = o - r;
    } else {
        r = r > 0 ? step - r : -(step - std::fabs(r));
        o = o + r;
    }
    // A content length that is not a whole number of steps must not leave
    // the content past an end: an animated offset is not bounced back.
    const double min = axisMinOffset();
    if (o < min) o = min;
    if (o > 0) o = 0;
    const double current = axisOffset();
    // The speed is one step per second, so the remaining 30 of a step of 100 takes 0.3 seconds.
    const float duration = static_cast<float>(std::fabs((o - current) / step));
    const Vec2 target = isHorizontal() ? Vec2(o, 0) : Vec2(0, o);
    // Stops motion the scroll view still has scheduled, which would pull against the snap. It
    // comes before the animated move so that nothing the move schedules is dropped.
    m_pScrollView->unscheduleAllCallbacks();
    m_pScrollView->setContentOffsetInDuration(target, duration);
    // The lock is lifted by an action on the grid itself; stopping the grid's actions before it
    // fires would leave m_bLocked set.
    runAction(Sequence::create(DelayTime::create(duration), CallFunc::create([this]() { unlock(); }), nullptr));
}

void PLGridView::unlock() {
    m_bLocked = false;
    // The listener hears of the stop after the lock is lifted, so it can start the next step from
    // its callback.
    tellStopped();
}

void PLGridView::moveNextStep() {
    if (m_bLocked || !m_pScrollView) return;
    m_bLocked = true;
    const float o = axisOffset();
    // The next step lowers the offset, for instance from 0 to -110 with a step of 110, so there
    // must be room above the minimum.
    if (o > axisMinOffset()) {
        const Vec2 target = isHorizontal() ? Vec2(o - m_fAdjustStep, 0) : Vec2(0, o - m_fAdjustStep);
        m_pScrollView->setContentOffsetInDuration(target, kStepMoveSeconds);
        runAction(Sequence::create(DelayTime::create(kStepMoveSeconds), CallFunc::create([this]() { unlock(); }),
                                   nullptr));
    } else {
        // No animation was started that would call unlock, so the lock is taken back here, without
        // a stop report.
        m_bLocked = false;
    }
}

void PLGridView::movePreStep() {
    if (m_bLocked || !m_pScrollView) return;
    m_bLocked = true;
    const float o = axisOffset();
    // The opposite way to moveNextStep: the offset rises, for instance from -220 to -110, and 0 is
    // the end.
    if (o < 0) {
        const Vec2 target = isHorizontal() ? Vec2(o + m_fAdjustStep, 0) : Vec2(0, o + m_fAdjustStep);
        m_pScrollView->setContentOffsetInDuration(target, kStepMoveSeconds);
        runAction(Sequence::create(DelayTime::create(kStepMoveSeconds), CallFunc::create([this]() { unlock(); }),
                                   nullptr));
    } else {
        m_bLocked = false;
    }
}

// ---------------------------------------------------------------- scroll view

void PLGridView::scrollViewDidScroll(ScrollView* view) {
    // Passes on the offset while the content moves; the resting offset is reported separately by
    // tellStopped.
    if (!m_pScrollCallback || !view) return;
    const Vec2 offset = view->getContentOffset();
    m_pScrollCallback->onGridViewScrolled(static_cast<float>(offset.x), static_cast<float>(offset.y));
}

void PLGridView::scrollViewDidZoom(ScrollView*) {}
