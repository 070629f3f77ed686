// The grid adapters: selection borders remembered per category, and the
// reward badge on items the reward service still keeps locked, shown
// through a real grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "service/RewardingService.h"

using namespace engine;

namespace {

// Feeds sprite lists through the adapters into a live grid and reads the outcome back from the
// node tree. Selection shows on the sprites themselves, as a tagged border child, while the reward
// badge shows on the menu items that the grid builds around them. Tests call show() to switch
// category, then bordered() or badged() to list the marked indexes. Badges change only with a new
// layout, so a claim is followed by a refresh before they are read again.
class AdapterTest : public widgets_test::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The 100 x 100 item is what later numbers derive from: an item width of 100 and a border
        // centred at (50, 50). The border is 10 larger each way, so it shows 5 points on every
        // side.
        putPicture("content/item.png", 100, 100, 200);
        putPicture("content/border.png", 110, 110, 255);
        putPicture("content/lock_reward.png", 30, 20, 60);
        grid = PLGridView::create(Size(120, 400));
        grid->setPosition(320, 480);
        grid->m_nColumns = 1;
        grid->m_fSpacingY = 10;
        stage->addChild(grid);
    }
    static Vector<Sprite*> sprites(int n) {
        Vector<Sprite*> list;
        for (int i = 0; i < n; ++i) list.pushBack(Sprite::create("content/item.png"));
        return list;
    }
    // Indexes of the sprites whose border shows.
    static std::vector<int> bordered(const Vector<Sprite*>& list) {
        // A hidden border counts the same as no border here. Tests that must tell the two apart
        // look the child up by its tag.
        std::vector<int> shown;
        for (size_t i = 0; i < list.size(); ++i) {
            Node* border = list.at(i)->getChildByTag(IAPAdapter::kBorderTag);
            if (border && border->isVisible()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }
    // The scenes' way of switching category.
    void show(IAPAdapter* adapter, const Vector<Sprite*>& list, const std::string& key) {
        // The data goes in before the layout, so the grid builds its items from the new list. The
        // choice comes last, and defaultChoose() must keep a choice the key already has: hair set
        // to 3 is still 3 after a visit to shoes.
        adapter->setData(list, key);
        if (grid->getAdapter() != adapter)
            grid->setAdapter(adapter);
        else
            grid->refresh();
        adapter->defaultChoose();
    }
    // Menu items of the grid that carry the reward badge.
    std::vector<int> badged() const {
        // The badge is recognised by its texture: the cache gives one texture per path, so
        // comparing pointers is enough.
        Texture2D* badge = TextureCache::getInstance()->addImage("content/lock_reward.png");
        std::vector<int> out;
        const auto& items = grid->getMenu()->getChildren();
        for (size_t i = 0; i < items.size(); ++i)
            for (Node* child : items.at(i)->getChildren()) {
                auto* sprite = dynamic_cast<Sprite*>(child);
                if (sprite && sprite->getTexture() == badge) {
                    out.push_back(static_cast<int>(i));
                    // Anchor (1, 0) at (width, 0) puts the badge's lower right corner on that of
                    // its item. This is checked for every badge found, in whichever test calls
                    // this.
                    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(1, 0));
                    EXPECT_EQ(sprite->getPosition(), Vec2(items.at(i)->getContentSize().width, 0));
                }
            }
        return out;
    }

    PLGridView* grid = nullptr;
};

TEST_F(AdapterTest, ANewCategoryStartsWithItsFirstItemChosen) {
    IAPAdapter* adapter = IAPAdapter::create("content/border.png");
    Vector<Sprite*> list = sprites(4);
    show(adapter, list, "hair");
    EXPECT_EQ(bordered(list), std::vector<int>{0});
    // Choices count from 1 while list indexes count from 0, so the border at index 0 is choice 1.
    EXPECT_EQ(adapter->getChoose("hair"), 1);
    // Index 2 is not chosen, yet it has a border: unchosen items carry a hidden one. The order of
    // -1 puts it behind the picture.
    Node* border = list.at(2)->getChildByTag(IAPAdapter::kBorderTag);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getLocalZOrder(), -1);
    EXPECT_EQ(border->getPosition(), Vec2(50, 50));
}

TEST_F(AdapterTest, AChoiceSurvivesASwitchToAnotherCategoryAndBack) {
    IAPAdapter* adapter = IAPAdapter::create("content/border.png");
    Vector<Sprite*> hair = sprites(4), shoes = sprites(3);
    show(adapter, hair, "hair");
    // Choice 3 is the sprite at index 2. Shoes, a key not seen before, starts at its own first
    // item and leaves this one alone.
    adapter->setChoose(3);
    EXPECT_EQ(bordered(hair), std::vector<int>{2});
    show(adapter, shoes, "shoes");
    EXPECT_EQ(bordered(shoes), std::vector<int>{0});
    show(adapter, hair, "hair");
    EXPECT_EQ(bordered(hair), std::vector<int>{2});
    EXPECT_EQ(adapter->getChoose("hair"), 3);
    // Zero takes the choice away, and it is remembered as 0 instead of falling back to the first
    // item.
    adapter->setChoose(0);
    EXPECT_TRUE(bordered(hair).empty());
    EXPECT_EQ(adapter->getChoose("hair"), 0);
}

TEST_F(AdapterTest, WithoutABorderPictureNothingIsChosen) {
    IAPAdapter* adapter = IAPAdapter::create("");
    Vector<Sprite*> list = sprites(3);
    show(adapter, list, "hair");
    adapter->setChoose(2);
    EXPECT_TRUE(bordered(list).empty());
    EXPECT_EQ(list.at(1)->getChildByTag(IAPAdapter::kBorderTag), nullptr);
    // Neither defaultChoose() nor setChoose(2) leaves a choice behind. The -1 differs from the 0
    // of a choice that was cleared.
    EXPECT_EQ(adapter->getChoose("hair"), -1);
}

TEST_F(AdapterTest, AnEmptyListHasNoSizeAndShowsNothing) {
    IAPAdapter* adapter = IAPAdapter::create("content/border.png");
    // show() also calls defaultChoose(), so choosing must cope with a list that has no first item.
    show(adapter, Vector<Sprite*>(), "hair");
    EXPECT_EQ(adapter->getCount(), 0);
    EXPECT_TRUE(adapter->isEmpty());
    EXPECT_EQ(adapter->getItemWidth(), 0);
    EXPECT_EQ(adapter->getItemHeight(), 0);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 0);
}

TEST_F(AdapterTest, AnIndexOutsideTheListGivesNoView) {
    IAPAdapter* adapter = IAPAdapter::create("content/border.png");
    adapter->setData(sprites(2), "hair");
    // With two sprites the valid indexes are 0 and 1, so 2 is the first one past the end. The
    // adapter is never given to a grid here, and its item width is known all the same.
    EXPECT_EQ(adapter->getView(2, nullptr, nullptr), nullptr);
    EXPECT_EQ(adapter->getView(-1, nullptr, nullptr), nullptr);
    EXPECT_EQ(adapter->getItemWidth(), 100);
}

TEST_F(AdapterTest, TwoLayoutsInOneFrameMoveEachSpriteToItsNewItem) {
    IAPAdapter* adapter = IAPAdapter::create("content/border.png");
    Vector<Sprite*> list = sprites(3);
    show(adapter, list, "hair");
    grid->refresh();  // the first items are still in this frame's pool
    // A sprite's parent is its menu item and the grandparent is the menu. A node has one parent at
    // a time, so the second layout must take each sprite off its old item first.
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i)->getParent()->getParent(), grid->getMenu()) << i;
    // Ends the frame, so the old items go while the moved sprites stay in use.
    h->step();
}

TEST_F(AdapterTest, LockedItemsCarryTheRewardBadgeUntilTheirRewardIsClaimed) {
    // "top" is the second reward; its item 8 (index 7) is locked until then.
    IapRewardAdapter* adapter = IapRewardAdapter::createR("content/lock.png", "content/border.png");
    // Nine sprites put one item after the locked index 7, which shows that the lock covers that
    // item alone and not the rest of the list.
    Vector<Sprite*> list = sprites(9);
    show(adapter, list, "top");
    EXPECT_EQ(badged(), std::vector<int>{7});
    EXPECT_EQ(bordered(list), std::vector<int>{0}) << "the border works as in the plain adapter";
    // Each call claims the next reward in turn, so it takes two to reach the one for "top".
    RewardingService::getInstance()->getRewardClick();
    grid->refresh();
    EXPECT_EQ(badged(), std::vector<int>{7}) << "one claim frees only the first reward";
    RewardingService::getInstance()->getRewardClick();
    grid->refresh();
    EXPECT_TRUE(badged().empty());
}

TEST_F(AdapterTest, CategoriesWithoutRewardsShowNoBadge) {
    IapRewardAdapter* adapter = IapRewardAdapter::createR("content/border.png");
    show(adapter, sprites(5), "lipstick");
    EXPECT_TRUE(badged().empty());
}

TEST_F(AdapterTest, AMissingBadgePictureLeavesTheItemWithout) {
    // The picture goes before the adapter first asks for it, as a texture already in the cache
    // would hide the loss.
    std::filesystem::remove(root + "content/lock_reward.png");
    IapRewardAdapter* adapter = IapRewardAdapter::createR("content/border.png");
    show(adapter, sprites(9), "top");
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 9);
    // Index 7 is the locked item, the one that would otherwise have a badge as a second child.
    EXPECT_EQ(grid->getMenu()->getChildren().at(7)->getChildrenCount(), 1) << "only its picture";
    EXPECT_TRUE(h->log().contains("lock_reward.png"));
}

TEST_F(AdapterTest, ThePlainAdaptersShowTheirSprites) {
    DressAdapter* dress = DressAdapter::create(sprites(3), "dress");
    EXPECT_EQ(dress->getCount(), 3);
    // This adapter reports 10 more than the 100 wide picture, unlike the bordered adapter, which
    // reports the picture's own width.
    EXPECT_EQ(dress->getItemWidth(), 110);
    grid->setAdapter(dress);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 3);

    Vector<Ref*> objects;
    objects.pushBack(Sprite::create("content/item.png"));
    // A node that is no sprite still counts as an object of the list, but the grid gets no menu
    // item for it: two objects, one child.
    objects.pushBack(Node::create());
    PMSimpleAdapter* simple = PMSimpleAdapter::create(objects);
    EXPECT_EQ(simple->getItemHeight(), 100);
    grid->setAdapter(simple);
    EXPECT_EQ(grid->getMenu()->getChildrenCount(), 1) << "a plain node gives an empty cell";
}

}  // namespace
