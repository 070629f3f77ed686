// ListView: a scroll view that lines its items up.
//
// Rules: items are widgets in the inner container, in order, `itemsMargin`
// points apart, from the left (horizontal) or the top (vertical, the
// default direction); across the direction they are placed by the list's
// gravity (centred by default). The inner container is sized to the items
// (never smaller than the view) whenever items are added or removed or the
// margin or gravity change, at once; a size set afterwards with
// setInnerContainerSize stands until the next such change.
#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    ENGINE_CREATE_FUNC(ListView)
    bool init() override;

    std::string getDescription() const override { return "ListView"; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, long index);
    void removeLastItem();
    void removeItem(long index);
    void removeAllItems();
    Widget* getItem(long index) const;
    const Vector<Widget*>& getItems() const { return m_items; }
    long getIndex(Widget* item) const { return m_items.getIndex(item); }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return m_gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    void setDirection(Direction dir) override;

    // Lines the items up now.
    void refreshView();
    void doLayout() override;

protected:
    ListView() = default;
    void onSizeChanged() override;

    Vector<Widget*> m_items;
    Gravity m_gravity = Gravity::CENTER_VERTICAL;
    float m_itemsMargin = 0;
    bool m_gravitySet = false;
};

}  // namespace ui
}  // namespace engine
