/*
 * Turns touches into button presses. A Menu holds items as children and owns one touch listener,
 * whose callbacks drive a two-state machine: began picks an item and starts tracking, moved shifts
 * the highlight, and ended or cancelled goes back to waiting. Only ended calls activate, which
 * runs the item's callback. m_state and m_selectedItem must change together with the children, so
 * the removal methods reset them. Sprite items show one of three child images according to the
 * enabled and selected flags.
 */
#include "engine/scene/Menu.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"

namespace engine {

// ---------------------------------------------------------------- MenuItem

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    MenuItem* m = new (std::nothrow) MenuItem();
    if (m && m->initWithCallback(callback)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5, 0.5));
    m_callback = callback;
    // Colour and opacity set on the item have to reach its children, since an item's pictures are
    // child nodes.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    if (!target || !selector) {
        m_callback = nullptr;
        return;
    }
    // The target is captured as a plain pointer and not retained here, so it must stay alive for
    // as long as the item can be activated.
    m_callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
}

void MenuItem::activate() {
    if (!m_enabled) return;
    ccMenuCallback cb = m_callback;  // it may replace itself
    if (!cb) return;
    // The callback may remove this item from its menu; the extra reference keeps it alive until
    // the call returns.
    retain();
    cb(this);
    release();
}

// ---------------------------------------------------------------- MenuItemSprite

namespace {
constexpr int kNormalTag = 0x1;
constexpr int kSelectedTag = 0x2;
constexpr int kDisableTag = 0x3;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    MenuItemSprite* m = new (std::nothrow) MenuItemSprite();
    if (m && m->initWithNormalSprite(normal, selected, disabled, callback)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
    return true;
}

// Swaps the child held in one image slot; slot is a reference, so the caller's member itself is
// updated. A null image empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Without this check, setting the same image again would add it twice and then remove the node
    // still in use.
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        // Lower-left corner on the item's lower-left corner, so the picture covers the content
        // rect that touches are tested against.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normalImage, image, kNormalTag);
    // The normal image alone decides the item's size and so its touch area; a larger selected or
    // disabled image does not change it. Setting null keeps the last size.
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image, kSelectedTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabledImage, image, kDisableTag); }

// Picks one image and hides the others. A state without its own image falls back to the normal
// one: a disabled item with no disabled image shows normal, even while selected. If the normal
// image is missing too, nothing is shown.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normalImage;
    if (!m_enabled && m_disabledImage)
        shown = m_disabledImage;
    else if (m_enabled && m_selected && m_selectedImage)
        shown = m_selectedImage;
    for (Node* n : {m_normalImage, m_selectedImage, m_disabledImage})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility reads the flags it changes;
    // unselected and setEnabled follow the same order.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// ---------------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const ccMenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const ccMenuCallback& callback) {
    MenuItemImage* m = new (std::nothrow) MenuItemImage();
    if (!m) return nullptr;
    // A picture that cannot be loaded leaves its state without an image.
    Node* n = normal.empty() ? nullptr : Sprite::create(normal);
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    if (m->initWithNormalSprite(n, s, d, callback)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

// ---------------------------------------------------------------- Menu

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    Menu* m = new (std::nothrow) Menu();
    if (m && m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

Menu::~Menu() {
    // The listener's lambdas capture this menu as a plain pointer, so it must leave the dispatcher
    // before the menu is gone. The release pairs with the retain in initWithArray; the pointer is
    // null if init failed early.
    if (m_touchListener) {
        if (m_eventDispatcher) m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
}

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    // Each item gets a higher z than the one before, so where items overlap the later one takes
    // the touch.
    for (MenuItem* item : items) addChild(item, z++);
    m_touchListener = EventListenerTouchOneByOne::create();
    m_touchListener->retain();
    // A touch claimed by onTouchBegan goes no further, so nodes behind the menu do not react to it
    // as well.
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    if (m_eventDispatcher) m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

// Finds the topmost item under the touch. It sorts a copy of the children by z and then by
// arrival, leaving m_children alone, and walks it from the back.
MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    std::vector<Node*> kids(m_children.begin(), m_children.end());
    std::stable_sort(kids.begin(), kids.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items are passed over rather than blocking, so an enabled item
        // beneath one can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is brought into the item's own space, so the unscaled rect is enough: on an
        // item 100 wide at scale 2, a touch 150 from its left edge becomes 75 and hits.
        Vec2 local = item->convertToNodeSpace(location);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Refusing while tracking means a second finger cannot disturb the press in progress.
    if (m_state != State::WAITING || !m_enabled) return false;
    // getItemForTouch looks only at each item's own flag, so a hidden menu or ancestor has to be
    // caught here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    m_selectedItem = getItemForTouch(touch);
    if (!m_selectedItem) return false;
    m_state = State::TRACKING_TOUCH;
    m_selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    // May become null when the finger slides off; tracking goes on, and sliding onto any enabled
    // item selects that one.
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    // The callback may drop the last other reference to the menu, so it is held until the end of
    // this method.
    retain();
    MenuItem* item = m_selectedItem;
    m_selectedItem = nullptr;
    // State is reset before the callback runs, so the callback finds the menu waiting and may
    // safely change its children.
    m_state = State::WAITING;
    if (item) {
        item->retain();
        // Unselected first, so the normal look is back before the callback runs. The item is the
        // one from the last move; the lift position is not tested again, and a finger that slid
        // off activates nothing.
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (m_state != State::TRACKING_TOUCH) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_state = State::WAITING;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Keeps m_selectedItem from pointing at a removed child. With the state back at waiting, the
    // rest of that touch is ignored.
    if (child == m_selectedItem) {
        m_selectedItem = nullptr;
        m_state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    m_selectedItem = nullptr;
    m_state = State::WAITING;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(double padding) {
    // Starts at minus one padding because n items have n - 1 gaps. Heights 40 and 60 with padding
    // 5 give 105, so y starts at 52.5 and the centres land at 32.5 and -22.5, stacked downwards
    // around the menu's origin.
    double height = -padding;
    for (Node* c : m_children) height += c->getContentSize().height * c->getScaleY() + padding;
    double y = height / 2.0;
    for (Node* c : m_children) {
        double h = c->getContentSize().height * c->getScaleY();
        // Positions are centres, which matches the (0.5, 0.5) anchor set in initWithCallback.
        c->setPosition(Vec2(0, y - h / 2.0));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(double padding) {
    // The same scheme from left to right: widths 100 and 50 with padding 5 give 155, x starts at
    // -77.5, and the centres are -27.5 and 52.5.
    double width = -padding;
    for (Node* c : m_children) width += c->getContentSize().width * c->getScaleX() + padding;
    double x = -width / 2.0;
    for (Node* c : m_children) {
        double w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.0, 0));
        x += w + padding;
    }
}

}  // namespace engine
