/*
 * Feeds grids with menu items wrapped around sprites that the adapters keep between layouts.
 * getView looks a sprite up by index, frees it from its former item, wraps it in a new one and, in
 * the IAP adapters, decorates it. setData has to come before the grid lays out, and defaultChoose
 * after it, because the borders it shows are created in getView. Choices are kept per category
 * key, so they survive a switch of data.
 */
#include "communal/widget/IAPAdapter.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"
#include "service/RewardingService.h"

using namespace engine;

namespace {

const char* const kRewardBadge = "content/lock_reward.png";

// A menu item showing `image`, taking it from the item that showed it
// before (the sprites outlive the items the grid rebuilds).
MenuItem* itemShowing(Node* image) {
    if (!image) return nullptr;
    // The sprite must leave its old item before it can become the child of another. Passing false
    // skips the cleanup, so the sprite's running actions are not stopped by the move.
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    return MenuItemSprite::create(image, nullptr);
}

// Serves lists of Sprite as well as lists of Ref: an element that is not a Sprite gives null, just
// like an index outside the list.
template <class T>
Sprite* spriteIn(const Vector<T>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return dynamic_cast<Sprite*>(list.at(static_cast<size_t>(index)));
}

}  // namespace

// ---------------------------------------------------------------- IAPAdapter

IAPAdapter* IAPAdapter::create(const std::string& borderPicture) {
    auto* adapter = new IAPAdapter(borderPicture);
    // The caller gets an autoreleased object and must retain it to keep it; PLGridView::setAdapter
    // does so.
    adapter->autorelease();
    return adapter;
}

int IAPAdapter::getCount() { return static_cast<int>(m_items.size()); }

bool IAPAdapter::isEmpty() { return getCount() == 0; }

float IAPAdapter::getItemWidth() {
    Sprite* first = m_items.front();
    return first ? static_cast<float>(first->getContentSize().width) : 0.0f;
}

float IAPAdapter::getItemHeight() {
    Sprite* first = m_items.front();
    return first ? static_cast<float>(first->getContentSize().height) : 0.0f;
}

Sprite* IAPAdapter::spriteAt(int index) const { return spriteIn(m_items, index); }

MenuItem* IAPAdapter::makeItem(Sprite* sprite) { return itemShowing(sprite); }

void IAPAdapter::addBorder(Sprite* sprite) {
    // The tag lookup stops a second border from being added when the same sprite goes through
    // getView again, and leaves the visibility of the existing one alone.
    if (m_sBorderPicture.empty() || sprite->getChildByTag(kBorderTag)) return;
    Sprite* border = Sprite::create(m_sBorderPicture);
    if (!border) return;
    const Size& size = sprite->getContentSize();
    border->setPosition(size.width / 2, size.height / 2);
    border->setTag(kBorderTag);
    sprite->addChild(border, -1);
    border->setVisible(false);
}

MenuItem* IAPAdapter::getView(int index, MenuItem*, Node*) {
    Sprite* sprite = spriteAt(index);
    if (!sprite) return nullptr;
    MenuItem* item = makeItem(sprite);
    if (!item) return nullptr;
    // The border goes on the sprite, not on the item, so it is still there when the next layout
    // discards the item.
    addBorder(sprite);
    return item;
}

void IAPAdapter::setData(const Vector<Sprite*>& sprites, const std::string& key) {
    m_items = sprites;
    m_sCategoryKey = key;
    // A key that already has a choice keeps it. The visible borders are not touched here;
    // defaultChoose applies the stored choice once the items have been built.
    if (!m_sBorderPicture.empty() && m_chosen.find(key) == m_chosen.end()) m_chosen[key] = 1;
}

void IAPAdapter::showBorder(int index) {
    // The loop goes through all sprites so that the former selection is hidden in the same pass.
    // An index that matches none, such as -1, hides every border.
    for (size_t i = 0; i < m_items.size(); ++i) {
        Sprite* sprite = m_items.at(i);
        Node* border = sprite ? sprite->getChildByTag(kBorderTag) : nullptr;
        if (border) border->setVisible(static_cast<int>(i) == index);
    }
}

void IAPAdapter::setChoose(int n) {
    if (m_sBorderPicture.empty()) return;
    // The choice is 1-based and the list 0-based: setChoose(3) shows the border of m_items[2] and
    // stores 3, while setChoose(0) hides all borders and stores 0.
    showBorder(n - 1);
    m_chosen[m_sCategoryKey] = n;
}

void IAPAdapter::defaultChoose() {
    auto it = m_chosen.find(m_sCategoryKey);
    // Without a stored choice the borders stay as they are.
    if (it == m_chosen.end()) return;
    showBorder(it->second - 1);
}

int IAPAdapter::getChoose(const std::string& key) const {
    auto it = m_chosen.find(key);
    return it == m_chosen.end() ? -1 : it->second;
}

// ---------------------------------------------------------------- IapRewardAdapter

IapRewardAdapter* IapRewardAdapter::createR(const std::string& borderPicture) {
    auto* adapter = new IapRewardAdapter(borderPicture);
    adapter->autorelease();
    return adapter;
}

IapRewardAdapter* IapRewardAdapter::createR(const std::string&, const std::string& borderPicture) {
    return createR(borderPicture);
}

int IapRewardAdapter::getCount() { return IAPAdapter::getCount(); }

bool IapRewardAdapter::isEmpty() { return IAPAdapter::isEmpty(); }

float IapRewardAdapter::getItemWidth() { return IAPAdapter::getItemWidth(); }

float IapRewardAdapter::getItemHeight() { return IAPAdapter::getItemHeight(); }

MenuItem* IapRewardAdapter::getView(int index, MenuItem*, Node*) {
    Sprite* sprite = spriteAt(index);
    if (!sprite) return nullptr;
    MenuItem* item = makeItem(sprite);
    if (!item) return nullptr;
    // The service is asked anew in each getView, so an item that becomes free keeps its badge
    // until the grid is laid out again. The index passed is 0-based.
    if (!RewardingService::getInstance()->isFree(m_sCategoryKey, index)) {
        if (Sprite* badge = Sprite::create(kRewardBadge)) {
            badge->setAnchorPoint(Vec2(1, 0));
            badge->setPosition(item->getContentSize().width, 0);
            // The badge hangs on the menu item rather than the sprite, so it does not travel with
            // the sprite into the next item.
            item->addChild(badge);
        }
    }
    addBorder(sprite);
    return item;
}

// ---------------------------------------------------------------- DressAdapter

DressAdapter* DressAdapter::create(const Vector<Sprite*>& sprites, const std::string& key) {
    auto* adapter = new DressAdapter();
    adapter->setData(sprites, key);
    adapter->autorelease();
    return adapter;
}

int DressAdapter::getCount() { return static_cast<int>(m_items.size()); }

bool DressAdapter::isEmpty() { return m_items.empty(); }

// Cells count as 110 by 110 whatever the sprites measure. The grid takes its content size and
// automatic step from these numbers, but places items by their own bounding boxes.
float DressAdapter::getItemWidth() { return 110; }

float DressAdapter::getItemHeight() { return 110; }

MenuItem* DressAdapter::getView(int index, MenuItem*, Node*) { return itemShowing(spriteIn(m_items, index)); }

void DressAdapter::setData(const Vector<Sprite*>& sprites, const std::string& key) {
    m_items = sprites;
    m_sCategoryKey = key;
}

// ---------------------------------------------------------------- PMSimpleAdapter

PMSimpleAdapter* PMSimpleAdapter::create(const Vector<Ref*>& objects) {
    auto* adapter = new PMSimpleAdapter();
    adapter->setData(objects);
    adapter->autorelease();
    return adapter;
}

int PMSimpleAdapter::getCount() { return static_cast<int>(m_objects.size()); }

bool PMSimpleAdapter::isEmpty() { return m_objects.empty(); }

float PMSimpleAdapter::getItemWidth() {
    // Any Node can supply the size here, although getView makes items just for Sprites; a first
    // object that is no Node gives 0.
    auto* node = dynamic_cast<Node*>(m_objects.front());
    return node ? static_cast<float>(node->getContentSize().width) : 0.0f;
}

float PMSimpleAdapter::getItemHeight() {
    auto* node = dynamic_cast<Node*>(m_objects.front());
    return node ? static_cast<float>(node->getContentSize().height) : 0.0f;
}

// An object that is not a Sprite gives null, and the grid then leaves its cell empty.
MenuItem* PMSimpleAdapter::getView(int index, MenuItem*, Node*) { return itemShowing(spriteIn(m_objects, index)); }

void PMSimpleAdapter::setData(const Vector<Ref*>& objects) { m_objects = objects; }
