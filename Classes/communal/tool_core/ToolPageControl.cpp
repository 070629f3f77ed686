/*
 * Turns a finger's path into either a page swipe or a tool pulled out of the bar, and keeps pages,
 * tools and dots arranged around the current page. A press is claimed in maskTouchBegin, its moves
 * go to ToolManager, to the pages or to both, and its release picks a page and starts an
 * auto-scroll that update() plays out frame by frame. Adding tools or dots and calling setPage
 * only mark the layout as due; visit(), or the next release or timed scroll, then runs doLayout to
 * bring positions in line with m_nCurPage. Until a first layout has set the two end pages,
 * scrollPages moves nothing.
 */
#include "communal/tool_core/ToolPageControl.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Value.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

using namespace engine;

// The bar comes back autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent. A failed init is deleted here and gives null.
ToolPageControl* ToolPageControl::create(float height) {
    auto* bar = new (std::nothrow) ToolPageControl();
    if (bar && bar->initWithHeight(height)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ToolPageControl::~ToolPageControl() = default;

bool ToolPageControl::initWithHeight(float height) {
    const double width = Director::getInstance()->getVisibleSize().width;
    if (!LayerColor::initWithColor(Color4B(255, 255, 0, 0), width, height)) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5, 0.5));
    m_fLeftBoundary = 0;
    m_fRightBoundary = static_cast<float>(width);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return maskTouchBegin(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { maskTouchMove(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { maskTouchEnd(t, e); };
    // A cancelled touch takes the same path as an ended one, so an interrupted press still clears
    // m_pPressTouch and lets half-swiped pages snap into place.
    listener->onTouchCancelled = [this](Touch* t, Event* e) { maskTouchEnd(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ToolPageControl::onEnter() {
    // A press that was going when the bar left the stage lost its end.
    m_pPressTouch = nullptr;
    LayerColor::onEnter();
    // Auto-scroll advances only in update(), so without this call a released page would stay where
    // the finger left it.
    scheduleUpdate();
}

void ToolPageControl::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // The layout runs before the base class draws, so new positions show in this same frame. A
    // hidden bar keeps the flag set and is laid out when it is next shown.
    if (isVisible() && m_bLayoutDue) doLayout();
    LayerColor::visit(renderer, parentTransform, parentFlags);
}

// m_vPages and m_vPageTools grow together, so one index serves both, and a dot is added here once
// dots are on. The new page is placed relative to the current one: with two pages, page 0 current
// and a width of 1000, it lands at x = 2000.
Layer* ToolPageControl::appendPage() {
    Layer* page = Layer::create();
    if (!page) return nullptr;
    page->setAnchorPoint(Vec2(0, 0));
    page->setContentSize(getContentSize());
    page->setPosition((static_cast<double>(m_vPages.size()) - m_nCurPage) * getContentSize().width, 0);
    addChild(page);
    m_vPages.pushBack(page);
    m_vPageTools.emplace_back();
    if (m_bShowDots) addDot();
    return page;
}

// Here the page counts from 0, unlike getTool and setPage. A page past the end appends a single
// page, so asking for page 5 of a two-page bar puts the tool on a new page 2. A negative page
// means the first one, unless the bar is still empty, when a page is appended.
void ToolPageControl::addTool(Tool* tool, int page) {
    if (!tool) return;
    if (m_vPages.empty() || page >= getPageCount()) {
        addTool(tool);
        return;
    }
    if (page < 0) page = 0;
    const size_t index = static_cast<size_t>(page);
    m_vPages.at(index)->addChild(tool);
    m_vPageTools[index].pushBack(tool);
    m_vAllTools.pushBack(tool);
    layoutPage(index);
}

void ToolPageControl::addTool(Tool* tool) {
    if (!tool || !appendPage()) return;
    const size_t index = m_vPages.size() - 1;
    m_vPages.at(index)->addChild(tool);
    m_vPageTools[index].pushBack(tool);
    m_vAllTools.pushBack(tool);
    layoutPage(index);
}

// Divides the page into equal slots and centres a tool in each, so every added tool shifts its
// neighbours. Four tools on a width of 1000 stand at x = 125, 375, 625 and 875. The anchor at the
// bottom centre makes y the tool's lower edge.
void ToolPageControl::layoutPage(size_t page) {
    const Vector<Tool*>& tools = m_vPageTools[page];
    const double w = m_vPages.at(page)->getContentSize().width;
    const double n = static_cast<double>(tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        Tool* tool = tools.at(i);
        tool->setAnchorPoint(Vec2(0.5, 0));
        tool->setPosition(w / (2 * n) * (2 * static_cast<double>(i) + 1), toolBaseline());
    }
    // Swiping becomes possible with the second page; before that, canDragTool treats every
    // direction as a pull.
    m_bPaging = m_vPages.size() >= 2;
    m_bLayoutDue = true;
}

Tool* ToolPageControl::getTool(int page, int index) const {
    if (page < 1 || index < 1 || page > static_cast<int>(m_vPageTools.size())) return nullptr;
    const Vector<Tool*>& tools = m_vPageTools[static_cast<size_t>(page - 1)];
    if (index > static_cast<int>(tools.size())) return nullptr;
    return tools.at(static_cast<size_t>(index - 1));
}

// Takes a page from 1 and does not check it; the next doLayout clamps it. With three pages,
// setPage(9) stores 8, which getCurPageIndex returns until the layout turns it into 2.
void ToolPageControl::setPage(int page) {
    m_nCurPage = page - 1;
    m_bLayoutDue = true;
}

// Puts every page at its resting place, which also drops any offset left by a swipe, and refreshes
// the end pages that scrollPages measures against.
void ToolPageControl::doLayout() {
    const int count = getPageCount();
    if (m_nCurPage > count - 1) m_nCurPage = count - 1;
    if (m_nCurPage < 0) m_nCurPage = 0;
    const double w = getContentSize().width;
    for (int i = 0; i < count; ++i) {
        Layer* page = m_vPages.at(static_cast<size_t>(i));
        page->setPosition((i - m_nCurPage) * w, 0);
        page->setContentSize(getContentSize());
    }
    m_pFirstPage = m_vPages.front();
    m_pLastPage = m_vPages.back();
    // Dots set after the tools were laid out lift them.
    for (Tool* tool : m_vAllTools) tool->setPositionY(toolBaseline());
    layoutDots();
    m_bLayoutDue = false;
}

// With a margin of 10 and dots 16 high the tools stand at 21, since 16 + 5 exceeds the margin; a
// margin of 40 would win and leave them at 40.
float ToolPageControl::toolBaseline() const {
    if (!m_bShowDots) return m_fMarginBottom;
    return std::max(m_fMarginBottom, m_fDotHeight + kDotClearance);
}

// The selected picture is a centred child of the normal one, so it moves with the dot and
// layoutDots only has to switch its visibility. If that picture is missing, an empty sprite takes
// its place and the dot still appears; if the normal picture is missing, no dot is added.
void ToolPageControl::addDot() {
    Sprite* dot = Sprite::create(m_sNormalDot);
    if (!dot) return;
    Sprite* selected = Sprite::create(m_sSelectedDot);
    if (!selected) {
        engine::log("not found img:%s", m_sSelectedDot.c_str());
        selected = Sprite::create();
    }
    if (selected) {
        selected->setPosition(dot->getContentSize().width / 2, dot->getContentSize().height / 2);
        dot->addChild(selected, 0, kDotSelectedTag);
    }
    // The z order keeps dots above the pages, and the shared tag lets setIndicate find them again.
    addChild(dot, kDotZ, kDotTag);
    m_vDots.pushBack(dot);
    m_bLayoutDue = true;
}

void ToolPageControl::layoutDots() {
    const double n = static_cast<double>(m_vDots.size());
    const double W = getContentSize().width;
    const double dw = m_fDotWidth;
    // Centres the whole row, then steps half a dot in because positions are dot centres. Three
    // dots 20 wide on a width of 640 make a row of 100, so start is 280 and the centres are 280,
    // 320 and 360.
    const double start = (W - (dw * n + kDotGap * (n - 1))) / 2 + dw / 2;
    for (size_t i = 0; i < m_vDots.size(); ++i) {
        Sprite* dot = m_vDots.at(i);
        dot->setPosition(start + static_cast<double>(i) * (dw + kDotGap), m_fDotHeight / 2);
        if (Node* selected = dot->getChildByTag(kDotSelectedTag))
            selected->setVisible(static_cast<int>(i) == m_nCurPage);
    }
}

void ToolPageControl::loadToolConfig(const std::string& path, Vector<Tool*>& tools) {
    tools.clear();
    // A missing or corrupt file is logged by the reader and reads as empty.
    const ValueVector pages = FileUtils::getInstance()->getValueVectorFromFile(path);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].getType() != Value::Type::VECTOR)
            log("ToolPageControl: %s: entry %zu is not an array", path.c_str(), i);
}

void ToolPageControl::setIndicate(const std::string& normal, const std::string& selected) {
    // The normal picture is tried before any state changes, so a bad path leaves the present dots
    // and names as they were. The probe also supplies the size on which the dot row and the tools'
    // baseline rest.
    Sprite* probe = Sprite::create(normal);
    if (!probe) {
        engine::log("not found img:%s", normal.c_str());
        return;
    }
    m_sNormalDot = normal;
    m_sSelectedDot = selected;
    m_fDotWidth = static_cast<float>(probe->getContentSize().width);
    m_fDotHeight = static_cast<float>(probe->getContentSize().height);
    if (m_bShowDots) {
        for (Sprite* dot : m_vDots) dot->removeFromParent();
        m_vDots.clear();
        while (getChildByTag(kDotTag)) removeChildByTag(kDotTag);
    }
    m_bShowDots = true;
    // Gives existing pages their dots; pages added later get theirs in appendPage. Each addDot
    // marks the layout as due, and that layout lifts the tools above the row.
    for (size_t i = 0; i < m_vPages.size(); ++i) addDot();
}

// True means the movement pulls the tool, false that it swipes. With several pages, (3, 4) pulls
// while (5, 5) and (5, 2) swipe; a purely vertical or zero movement always pulls.
bool ToolPageControl::canDragTool(const Vec2& delta) const {
    if (!m_bPaging || delta.x == 0) return true;
    // |atan(dy/dx)| > 45 degrees, compared without rounding so that exactly
    // 45 degrees swipes.
    return std::fabs(delta.y) > std::fabs(delta.x);
}

bool ToolPageControl::maskTouchBegin(Touch* touch, Event* event) {
    // A visible bar inside a hidden ancestor is not on screen either, so the whole parent chain is
    // checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (m_bBusy) return false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(p)) return false;
    // One finger at a time: a second one inside the strip is claimed and
    // ignored, so it neither takes over the first one's swipe or tool nor
    // reaches a tool past the bar's decision.
    if (m_pPressTouch && m_pPressTouch != touch) return true;
    m_pPressTouch = touch;
    m_bToolOut = false;
    m_fPullUp = 0;
    m_fDecideMove = 0;
    // The manager's answer routes the rest of the press. The touch is claimed either way, so a
    // press beside the tools can still swipe the pages.
    m_bToolPressed = ToolManager::getInstance()->toolTouchBegin(touch, event);
    return true;
}

void ToolPageControl::maskTouchMove(Touch* touch, Event* event) {
    if (touch != m_pPressTouch) return;
    ToolManager* manager = ToolManager::getInstance();
    if (!m_bToolPressed) {
        if (m_bPaging) handleMoveLogic(touch);
        return;
    }
    const Vec2 delta = touch->getDelta();
    // m_fDecideMove adds up the length of the path, not the distance from the start. Steps of 4, 5
    // and 3 give 4, 9 and 12, so the third move crosses the limit and decides. Until then the
    // moves go to the tool alone and the pages stay still.
    if (m_fDecideMove <= kDecideDistance) {
        m_fDecideMove += static_cast<float>(delta.length());
        if (m_fDecideMove <= kDecideDistance) {
            manager->toolTouchMove(touch, event);
            return;
        }
        // The way the finger has gone since the press, not this one step,
        // tells a swipe along the bar from a pull toward her: a finger's
        // first steps wobble.
        const Vec2 way = touch->getLocation() - touch->getStartLocation();
        if (!canDragTool(way) && manager->m_bExecuteMove) {
            // Held still long enough that the tool's use began, then swept
            // along the bar: the player turns the page. The use ends as a
            // release ends it (the scene hears its end), and the press pages
            // on as one that began beside the tools.
            m_bToolOut = false;
            manager->toolTouchEnd(touch, event);
            m_bToolPressed = false;
            return;
        }
        if (!canDragTool(way)) {
            m_bToolOut = false;
            manager->toolExitUse();
        } else {
            m_bToolOut = true;
            manager->toolTouchMove(touch, event);
        }
        manager->stopExecuteMoveEffect();
        return;
    }
    // After the decision the tool still gets every move, while the pages follow only as long as it
    // has not been pulled out.
    manager->toolTouchMove(touch, event);
    if (m_bPaging && !m_bToolOut) {
        handleMoveLogic(touch);
        // Downward steps count against the climb: +12, -5 and +24 make 31, which passes the
        // 30-point limit on the third step.
        m_fPullUp += static_cast<float>(delta.y);
        if (m_fPullUp >= kPullUpDistance) {
            m_bToolOut = true;
            engine::log("maskTouchMove toolEnterUse");
            manager->toolEnterUse();
            // Without notice the pages go back to the current page, however far the swipe had
            // come, so pulling a tool out never turns the page.
            handleReleaseLogic(touch, false);
        }
    }
}

void ToolPageControl::maskTouchEnd(Touch* touch, Event* event) {
    if (touch != m_pPressTouch) return;
    m_pPressTouch = nullptr;
    if (!m_bToolPressed) {
        handleReleaseLogic(touch, true);
        return;
    }
    ToolManager::getInstance()->toolTouchEnd(touch, event);
    m_bToolPressed = false;
    // A tool that is out needs no page release: the pages either never moved or were already sent
    // back when it was pulled out.
    if (!m_bToolOut) handleReleaseLogic(touch, true);
}

// The direction must be set before scrollPages, which uses it to choose the edge that limits the
// move. A step with no horizontal part keeps the last direction.
void ToolPageControl::handleMoveLogic(Touch* touch) {
    const double dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (dx < 0) m_nDragDirection = 0;
    if (dx > 0) m_nDragDirection = 1;
    scrollPages(static_cast<float>(dx));
}

float ToolPageControl::leftEdge(Layer* page) {
    return static_cast<float>(page->getPositionX() - page->getAnchorPoint().x * page->getContentSize().width);
}

// Moves all pages by the same amount, so their spacing holds, and returns false when an end page
// reaches its edge and the step is cut to fit. With the first page at -30, a step of +50 to the
// right becomes +30 and stops it at 0.
bool ToolPageControl::scrollPages(float dx) {
    if (m_vPages.empty() || !m_pFirstPage || !m_pLastPage) return false;
    float move = dx;
    bool free = true;
    if (m_nDragDirection == 1) {
        const float left = leftEdge(m_pFirstPage);
        if (left + dx >= m_fLeftBoundary) {
            move = m_fLeftBoundary - left;
            free = false;
        }
    } else if (m_nDragDirection == 0) {
        const float right = leftEdge(m_pLastPage) + static_cast<float>(m_pLastPage->getContentSize().width);
        if (right + dx <= m_fRightBoundary) {
            move = m_fRightBoundary - right;
            free = false;
        }
    }
    for (Layer* page : m_vPages) page->setPositionX(page->getPositionX() + move);
    return free;
}

// The current page's x is the distance swiped. On a width of 1000, x = -120 goes to the next page,
// x = 120 to the previous one, and x = 80 slides back. At either end of the bar the missing
// neighbour also means sliding back.
void ToolPageControl::handleReleaseLogic(Touch*, bool notice) {
    if (m_vPages.empty()) return;
    // A page chosen since the last frame is clamped by the layout first.
    if (m_bLayoutDue) doLayout();
    const double x = m_vPages.at(static_cast<size_t>(m_nCurPage))->getPositionX();
    const double w = getContentSize().width;
    if (notice && x <= -w / 10 && m_nCurPage + 1 < getPageCount()) {
        scrollToPage(m_nCurPage + 1, true);
    } else if (notice && x >= w / 10 && m_nCurPage > 0) {
        scrollToPage(m_nCurPage - 1, true);
    } else {
        scrollToPage(m_nCurPage, false);
    }
}

// The distance is signed and the speed is not; the sign picks the branch in update(). A new call
// replaces a scroll still under way.
void ToolPageControl::startAutoScroll(float distance, float speed) {
    m_fAutoDistance = distance;
    m_fAutoSpeed = speed;
    m_nAutoDirection = distance >= 0 ? 1 : 0;
    m_bAutoScroll = true;
}

// This overload counts pages from 0, while the callback and the timed overload count from 1.
// m_nCurPage changes at once and the pages catch up: a page at x = 640 needs -640, at 640 / 0.2 =
// 3200 points a second.
void ToolPageControl::scrollToPage(int page, bool notice) {
    if (page < 0 || page >= getPageCount()) return;
    const int previous = m_nCurPage;
    m_nCurPage = page;
    const float distance = -static_cast<float>(m_vPages.at(static_cast<size_t>(page))->getPositionX());
    startAutoScroll(distance, std::fabs(distance) / kSnapDuration);
    if (notice && page != previous && m_fnPageChanged) m_fnPageChanged(page + 1);
}

// Pages count from 1 here. A duration of 0 jumps through setPage and calls done before the layout
// has run; otherwise done fires from a delay action of the same length, not from update(). Neither
// way calls m_fnPageChanged.
void ToolPageControl::scrollToPage(int page, float duration, std::function<void(int)> done) {
    if (page < 1 || page > getPageCount() || duration < 0) return;
    if (duration == 0) {
        setPage(page);
        if (done) done(page);
        return;
    }
    // Positions must be those of the page chosen so far, not of a layout
    // still waiting for the next frame.
    if (m_bLayoutDue) doLayout();
    m_nCurPage = page - 1;
    const float distance = -static_cast<float>(m_vPages.at(static_cast<size_t>(m_nCurPage))->getPositionX());
    startAutoScroll(distance, std::fabs(distance) / duration);
    runAction(Sequence::create(DelayTime::create(duration), CallFunc::create([done, page]() {
                                   if (done) done(page);
                               })));
}

// m_fAutoDistance holds what is left to travel, and the last step is exactly that remainder, so a
// long frame cannot overshoot. From -640 at 3200 a second and 0.05 s a frame, it goes to -480,
// -320 and -160, and the fourth step ends it.
void ToolPageControl::update(float dt) {
    if (!m_bAutoScroll) return;
    float step = m_fAutoSpeed * dt;
    if (m_nAutoDirection == 1) {
        if (m_fAutoDistance - step > 0) {
            m_fAutoDistance -= step;
        } else {
            step = m_fAutoDistance;
            m_bAutoScroll = false;
        }
        scrollPages(step);
    } else {
        if (m_fAutoDistance + step < 0) {
            m_fAutoDistance += step;
        } else {
            step = -m_fAutoDistance;
            m_bAutoScroll = false;
        }
        scrollPages(-step);
    }
    // The highlighted dot changes when the pages arrive, not when the scroll starts.
    if (!m_bAutoScroll) layoutDots();
}
