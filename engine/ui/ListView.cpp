/*
 * Keeps an ordered array of item widgets beside the scroll view's children and stacks them along
 * the scrolling direction. Each change to the items, gravity, margin, direction or size ends in
 * refreshView, which resizes the inner container and then positions every item afresh. The array
 * decides the order, so it must be updated together with the child list.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <new>

namespace engine {
namespace ui {

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction dir) {
    ScrollView::setDirection(dir);
    // Until setGravity is called, the gravity follows the direction and centres items across it;
    // an explicit choice survives later direction changes.
    if (!m_gravitySet)
        m_gravity = dir == Direction::HORIZONTAL ? Gravity::CENTER_VERTICAL : Gravity::CENTER_HORIZONTAL;
    refreshView();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<long>(m_items.size())); }

void ListView::insertCustomItem(Widget* item, long index) {
    // An item that already has a parent is ignored, so it must be detached before it is inserted.
    if (!item || item->getParent()) return;
    // Out-of-range positions go to the nearest end: with 4 items, -3 becomes 0 and 99 becomes 4.
    index = std::clamp(index, 0L, static_cast<long>(m_items.size()));
    m_items.insert(static_cast<size_t>(index), item);
    ScrollView::addChild(item);
    refreshView();
}

// On an empty list the index is -1, for which getItem returns null and nothing is removed.
void ListView::removeLastItem() { removeItem(static_cast<long>(m_items.size()) - 1); }

void ListView::removeItem(long index) {
    Widget* item = getItem(index);
    if (!item) return;
    // The extra reference keeps the item valid for removeChild after the array has let go of it.
    item->retain();
    m_items.erase(static_cast<size_t>(index));
    ScrollView::removeChild(item, true);
    item->release();
    refreshView();
}

void ListView::removeAllItems() {
    // The loop needs a copy because the member is emptied first; code run by a removal then
    // already sees an empty list.
    Vector<Widget*> items = m_items;
    m_items.clear();
    for (Widget* w : items) ScrollView::removeChild(w, true);
    refreshView();
}

Widget* ListView::getItem(long index) const {
    if (index < 0 || index >= static_cast<long>(m_items.size())) return nullptr;
    return m_items.at(static_cast<size_t>(index));
}

void ListView::setGravity(Gravity gravity) {
    m_gravity = gravity;
    m_gravitySet = true;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (m_innerContainer) refreshView();
}

void ListView::doLayout() {
    ScrollView::doLayout();
}

void ListView::refreshView() {
    if (!m_innerContainer) return;
    bool horizontal = m_direction == Direction::HORIZONTAL;
    double total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Size& cs = m_items.at(i)->getContentSize();
        // The margin goes between items only: three items of 50 with margin 10 total 50 + 60 + 60
        // = 170.
        total += (horizontal ? cs.width : cs.height) + (i ? m_itemsMargin : 0);
    }
    // The container is never smaller than the view, so a short vertical list still starts at the
    // view's top.
    Size inner = horizontal ? Size(std::max(total, m_contentSize.width), m_contentSize.height)
                            : Size(m_contentSize.width, std::max(total, m_contentSize.height));
    setInnerContainerSize(inner);
    // Read back after resizing, so items are placed in the size the container actually has.
    const Size& area = m_innerContainer->getContentSize();
    double cursor = horizontal ? 0 : area.height;
    for (Widget* w : m_items) {
        const Size& cs = w->getContentSize();
        const Vec2& ap = w->getAnchorPoint();
        if (horizontal) {
            // Centred unless the gravity is TOP or BOTTOM; other values have no effect in a
            // horizontal list.
            double y = (area.height - cs.height) / 2 + ap.y * cs.height;
            if (m_gravity == Gravity::TOP) y = area.height - (1 - ap.y) * cs.height;
            if (m_gravity == Gravity::BOTTOM) y = ap.y * cs.height;
            w->setPosition(Vec2(cursor + ap.x * cs.width, y));
            cursor += cs.width + m_itemsMargin;
        } else {
            double x = (area.width - cs.width) / 2 + ap.x * cs.width;
            if (m_gravity == Gravity::LEFT) x = ap.x * cs.width;
            if (m_gravity == Gravity::RIGHT) x = area.width - (1 - ap.x) * cs.width;
            w->setPosition(Vec2(x, cursor - (1 - ap.y) * cs.height));
            // With the 170 high container above, the items' top edges are at 170, 110 and 50, and
            // the last one ends at 0.
            cursor -= cs.height + m_itemsMargin;
        }
    }
}

}  // namespace ui
}  // namespace engine
