// The adapters of PLGridView: lists of sprites (or other objects) shown one
// menu item each.
//
// Rules:
// - IAPAdapter keeps the item sprites (retained) and, when it has a border
//   picture, a hidden selection border on each sprite (child tag 10, z -1,
//   centred). The border stays on the sprite across layouts, so its
//   visibility is the selection; the choice is remembered per category key
//   (1-based, 0 = none), a key seen for the first time starting at 1.
// - IapRewardAdapter adds the reward badge "content/lock_reward.png" (its
//   bottom-right corner on the item's) to the menu items of items the
//   reward service still keeps locked; a badge belongs to one menu item, so
//   the next layout drops it once the item is free.
// - The item size is the first item's content size (0 without items).
// - A sprite is shown by one menu item at a time: a new view takes it from
//   the previous one. An index outside the list gives no view.
// - Pictures that cannot load leave the item without border or badge.
#pragma once

#include <map>
#include <string>

#include "communal/widget/PLGridView.h"
#include "engine/base/Vector.h"

namespace engine {
class Sprite;
}

class IAPAdapter : public PLAdapter {
public:
    static IAPAdapter* create(const std::string& borderPicture);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    engine::MenuItem* getView(int index, engine::MenuItem* convertView, engine::Node* parent) override;

    void setData(const engine::Vector<engine::Sprite*>& sprites, const std::string& key);
    void setChoose(int n);
    void defaultChoose();
    // The remembered choice of a key, or -1 when none.
    int getChoose(const std::string& key) const;

    std::string m_sCategoryKey;

    static constexpr int kBorderTag = 10;

protected:
    explicit IAPAdapter(std::string borderPicture) : m_sBorderPicture(std::move(borderPicture)) {}
    engine::Sprite* spriteAt(int index) const;
    engine::MenuItem* makeItem(engine::Sprite* sprite);
    void addBorder(engine::Sprite* sprite);
    void showBorder(int index);

    std::string m_sBorderPicture;
    engine::Vector<engine::Sprite*> m_items;
    std::map<std::string, int> m_chosen;
};

class IapRewardAdapter : public IAPAdapter {
public:
    static IapRewardAdapter* createR(const std::string& borderPicture);
    // The scenes' form: the lock picture is not used; the badge is always
    // the reward badge.
    static IapRewardAdapter* createR(const std::string& lockPicture, const std::string& borderPicture);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    engine::MenuItem* getView(int index, engine::MenuItem* convertView, engine::Node* parent) override;

protected:
    using IAPAdapter::IAPAdapter;
};

class DressAdapter : public PLAdapter {
public:
    static DressAdapter* create(const engine::Vector<engine::Sprite*>& sprites, const std::string& key);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    engine::MenuItem* getView(int index, engine::MenuItem* convertView, engine::Node* parent) override;
    void setData(const engine::Vector<engine::Sprite*>& sprites, const std::string& key);

protected:
    DressAdapter() = default;
    std::string m_sCategoryKey;
    engine::Vector<engine::Sprite*> m_items;
};

class PMSimpleAdapter : public PLAdapter {
public:
    static PMSimpleAdapter* create(const engine::Vector<engine::Ref*>& objects);

    int getCount() override;
    bool isEmpty() override;
    float getItemWidth() override;
    float getItemHeight() override;
    engine::MenuItem* getView(int index, engine::MenuItem* convertView, engine::Node* parent) override;
    void setData(const engine::Vector<engine::Ref*>& objects);

protected:
    PMSimpleAdapter() = default;
    engine::Vector<engine::Ref*> m_objects;
};
