// PLGridView: a scrollable grid of menu items filled by an adapter, the item
// panel of the dress-up and make-up scenes.
//
// Rules:
// - Node tree: the grid (a layer placed by its centre, anchor (0.5, 0.5))
//   holds the clipping scroll view (z 1) around a container layer that
//   holds the menu, and a touch layer of the grid's size on top (z 2). The
//   menu's and the scroll view's own listeners are removed: the touch
//   layer's swallowing listener hands every touch to them by hand.
// - Layout (setAdapter, refresh) drops every item view and asks the adapter
//   for new ones; cells are filled row by row (column by column for a
//   horizontal grid), items anchored top-left. The content size comes from
//   the adapter's item size, the cell pitch from each item's bounding box.
//   A vertical grid first shows its top row, a horizontal one its first
//   column. Columns (vertical) or rows (horizontal) below 1 count as 1.
// - Touches: a move counts only when that event's own movement exceeds 5
//   points on an axis; the first such move (scrolling on) cancels the
//   item's press. A release less than 10 points from the start (along the
//   scroll axis, window coordinates) clicks the item under the finger; a
//   longer drag snaps the content to whole steps counted from the offset
//   where the touch began, one step per second, never past either end.
//   While a snap or step move runs the grid is locked: touches are taken
//   and swallowed but reach neither the items nor the scroll view.
// - The scroll listener (not owned) hears every scroll, and the resting
//   offset after each snap, step move and layout. The adapter is retained
//   while set.
// Main thread only.
#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/extension/ScrollView.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Touch;
class Event;
}  // namespace engine

// The source of a grid's items.
class PLAdapter : public engine::Ref {
public:
    ~PLAdapter() override = default;
    virtual int getCount() = 0;
    virtual bool isEmpty() = 0;
    virtual float getItemWidth() = 0;
    virtual float getItemHeight() = 0;
    // A new menu item showing item `index`, or null for an empty cell.
    virtual engine::MenuItem* getView(int index, engine::MenuItem* convertView, engine::Node* parent) = 0;
};

// Told the content offset (x, y).
class PLGridViewScrollCallback {
public:
    virtual ~PLGridViewScrollCallback() = default;
    // Whenever the scroll view scrolls.
    virtual void onGridViewScrolled(float x, float y) = 0;
    // When a snap or step move has finished, and after each layout.
    virtual void onGridViewScrollStopped(float x, float y) = 0;
};

class PLGridView : public engine::Layer, public engine::extension::ScrollViewDelegate {
public:
    using Direction = engine::extension::ScrollView::Direction;
    // (the grid's tag, the item, the item's index)
    using ItemClickCallback = std::function<void(int, engine::MenuItem*, int)>;

    static PLGridView* create(const engine::Size& size);
    ~PLGridView() override;

    virtual bool initWithSize(const engine::Size& size);
    virtual bool TouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void TouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void TouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void TouchCancelled(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    void scrollViewDidZoom(engine::extension::ScrollView* view) override;

    void onEnter() override;
    void onExit() override;

    void setAdapter(PLAdapter* adapter);
    PLAdapter* getAdapter() const { return m_pAdapter; }
    void refresh();
    void setDirection(Direction direction);
    // The scenes' form: 0 horizontal, 1 vertical, other values as the
    // scroll view takes them (2 both, -1 none).
    void setDirection(int direction) { setDirection(static_cast<Direction>(direction)); }
    void setItemClickCall(const ItemClickCallback& callback) { m_fnItemClick = callback; }
    void setScrollEnable(bool enable) { m_bScrollEnabled = enable; }
    void setScrollCallback(PLGridViewScrollCallback* listener);
    PLGridViewScrollCallback* getScrollCallback() const { return m_pScrollCallback; }
    void setAdjustStep(float step);
    float getAdjustStep() const { return m_fAdjustStep; }
    void setBackground(engine::Node* background);
    void loadLayoutConfig(const char* file, int index);
    int calculateRow(int index) const;
    int calculateColumn(int index) const;
    bool isNearToLeftTopSide() const;
    bool isNearToRightBottomSide() const;
    void moveNextStep();
    void movePreStep();

    // Callers reach the scroll view directly (to stop its animations, say).
    engine::extension::ScrollView* getScrollView() const { return m_pScrollView; }
    engine::Node* getContainer() const { return m_pContainer; }
    engine::Menu* getMenu() const { return m_pMenu; }
    bool isLocked() const { return m_bLocked; }
    bool isScrollable() const { return m_bScrollable; }
    float getMinOffsetX() const { return m_fMinOffsetX; }
    float getMinOffsetY() const { return m_fMinOffsetY; }

    float m_fMarginTop = 0, m_fMarginLeft = 0, m_fMarginRight = 0, m_fMarginBottom = 0;
    float m_fSpacingX = 0, m_fSpacingY = 0;
    int m_nColumns = 0;
    int m_nRows = 0;

protected:
    PLGridView() = default;
    void layoutView();
    void adjustScrollView(float delta);
    void menuCallback(engine::Ref* sender);
    void unlock();
    void tellStopped();
    void clickMenu(engine::Touch* touch, engine::Event* event);
    void cancelMenu(engine::Touch* touch, engine::Event* event);
    bool isHorizontal() const;
    bool isVertical() const;
    float axisOffset() const;
    float axisMinOffset() const;
    bool isAncestorsVisible(engine::Node* node) const;
    int columnsOrOne() const { return m_nColumns < 1 ? 1 : m_nColumns; }
    int rowsOrOne() const { return m_nRows < 1 ? 1 : m_nRows; }

    ItemClickCallback m_fnItemClick;
    PLGridViewScrollCallback* m_pScrollCallback = nullptr;
    bool m_bScrollable = false;
    bool m_bScrollEnabled = true;
    bool m_bLocked = false;
    bool m_bMenuTouchActive = false;
    PLAdapter* m_pAdapter = nullptr;
    engine::Layer* m_pTouchLayer = nullptr;
    engine::extension::ScrollView* m_pScrollView = nullptr;
    engine::Layer* m_pContainer = nullptr;
    engine::Vec2 m_touchBeginPoint;
    engine::Menu* m_pMenu = nullptr;
    float m_fBeginOffset = 0;
    float m_fAdjustStep = 0;
    float m_fMinOffsetY = 0, m_fMinOffsetX = 0;
    bool m_bAutoAdjustStep = true;
    bool m_bPagingEnabled = true;
};
