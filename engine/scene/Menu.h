// Menu and menu items: tappable sprites grouped in a layer.
//
// Rules:
//  - A menu is a layer created at (0, 0) (its position is its lower-left
//    corner) with the window's size. It listens to one-by-one touches,
//    swallowing what it claims; its touch handlers are public so that a
//    container that removed the menu's own listener can drive it by hand.
//  - onTouchBegan claims the touch only when the menu and every ancestor
//    are visible, the menu is enabled and an enabled, visible item lies
//    under the touch (items asked front first: later siblings and higher z
//    first); that item is selected. onTouchMoved moves the selection to the
//    item under the finger (or none); onTouchEnded unselects and activates
//    the selected item (its callback gets the item as sender);
//    onTouchCancelled only unselects.
//  - An item is hit inside its rect in its own space (edges inside).
//  - MenuItemSprite shows its normal image, the selected image while
//    selected and the disabled image while disabled (the normal one when
//    that image is missing); the images are children of the item at (0, 0)
//    with anchor (0, 0), and the item's size is the normal image's size.
//  - An item keeps itself alive across its callback.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {

class Touch;
class Event;
class EventListenerTouchOneByOne;

using ccMenuCallback = std::function<void(Ref*)>;
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define menu_selector(_SELECTOR) static_cast<::engine::SEL_MenuHandler>(&_SELECTOR)

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool initWithCallback(const ccMenuCallback& callback);

    std::string getDescription() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setCallback(const ccMenuCallback& callback) { m_callback = callback; }
    void setTarget(Ref* target, SEL_MenuHandler selector);
    // The item's rect in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;
    bool m_selected = false;
    bool m_enabled = true;
    ccMenuCallback m_callback;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

    std::string getDescription() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return m_normalImage; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabledImage; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* m_normalImage = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage = "");
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);

    std::string getDescription() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    // Items up to a nullptr (as engines spell it): Menu::create(a, b, nullptr).
    template <class... Rest>
    static Menu* create(MenuItem* first, Rest... rest) {
        Vector<MenuItem*> items;
        addItems(items, first, rest...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    ~Menu() override;
    bool initWithArray(const Vector<MenuItem*>& items);

    std::string getDescription() const override { return "Menu"; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }
    EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(double padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(double padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    Menu() = default;
    MenuItem* getItemForTouch(Touch* touch);
    static void addItems(Vector<MenuItem*>&) {}
    static void addItems(Vector<MenuItem*>&, std::nullptr_t) {}
    template <class... Rest>
    static void addItems(Vector<MenuItem*>& items, MenuItem* item, Rest... rest) {
        if (!item) return;
        items.pushBack(item);
        addItems(items, rest...);
    }

    bool m_enabled = true;
    State m_state = State::WAITING;
    MenuItem* m_selectedItem = nullptr;  // a child; not retained
    EventListenerTouchOneByOne* m_touchListener = nullptr;
};

}  // namespace engine
