// Menus driven through the real dispatcher and by hand: selection follows
// the finger, release activates, cancel does not, disabled and hidden
// items are skipped, item images follow the state.
#include <gtest/gtest.h>

#include <vector>

#include "../ui/ContentFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

// Sets up a menu with two picture items, one above the other with a gap between them, and checks
// which item is selected and whose callback runs as a finger goes down, moves and lifts. Touches
// come through the harness and the dispatcher, or straight into the menu's own touch methods. The
// default item callback appends the item's name to a shared list, so that list shows both what was
// activated and in which order.
class MenuTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        putPng("menu/n.png", 100, 50);
        putPng("menu/s.png", 100, 50);
        putPng("menu/d.png", 100, 50);
        menu = Menu::create();
        scene->addChild(menu);
        // Items with anchor (0, 1) as the grid uses them: a at (0, 500)
        // covers x 0..100, y 450..500; b at (0, 400) covers y 350..400.
        a = addItem("a", Vec2(0, 500));
        b = addItem("b", Vec2(0, 400));
    }
    MenuItemSprite* addItem(const std::string& name, const Vec2& pos) {
        // One sprite for each state: normal, selected and disabled. The callback gets the item
        // itself as sender, which is why the cast to Node holds and the name identifies the item.
        auto* item = MenuItemSprite::create(Sprite::create("menu/n.png"), Sprite::create("menu/s.png"),
                                            Sprite::create("menu/d.png"),
                                            [this](Ref* sender) { activated.push_back(static_cast<Node*>(sender)->getName()); });
        item->setName(name);
        item->setAnchorPoint(Vec2(0, 1));
        item->setPosition(pos);
        menu->addChild(item);
        return item;
    }
    Menu* menu = nullptr;
    MenuItemSprite *a = nullptr, *b = nullptr;
    std::vector<std::string> activated;
};

TEST_F(MenuTest, ATapActivatesTheItemUnderIt) {
    // With the menu at the origin, item positions equal touch coordinates; any offset would make
    // the points tapped below miss.
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    h->tap(50, 475);
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
    h->tap(50, 300);  // no item: not claimed
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseActivatesTheLastOne) {
    h->touchDown(50, 475);
    EXPECT_TRUE(a->isSelected());
    // The state pictures replace each other: the selected one is shown and the normal one hidden,
    // not drawn on top of one another.
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // y 375 is inside b's 350..400, so the selection passes from a to b within one touch.
    h->touchMove(50, 375);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    h->touchUp(50, 375);
    EXPECT_EQ(activated, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

TEST_F(MenuTest, HandDrivenAfterItsListenerIsRemoved) {
    // The dispatcher no longer reaches the menu, and the tap that follows proves it. From here the
    // test plays the dispatcher's part and calls the touch methods itself, with no event object.
    h->director()->getEventDispatcher()->removeEventListenersForTarget(menu);
    h->tap(50, 475);
    EXPECT_TRUE(activated.empty());

    Touch t;
    t.setTouchInfo(0, 50, 475);
    EXPECT_TRUE(menu->onTouchBegan(&t, nullptr));
    EXPECT_EQ(menu->getSelectedItem(), a);
    menu->onTouchCancelled(&t, nullptr);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(activated.empty());

    // The cancel must have put the menu back to its waiting state, or this second press would not
    // be taken.
    EXPECT_TRUE(menu->onTouchBegan(&t, nullptr));
    // y 480 is still within a's 450..500, so the move keeps the selection and the release
    // activates a.
    t.moveTo(50, 480);
    menu->onTouchMoved(&t, nullptr);
    menu->onTouchEnded(&t, nullptr);
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, DisabledItemsAndHiddenMenusTakeNothing) {
    a->setEnabled(false);
    EXPECT_TRUE(a->getDisabledImage()->isVisible());
    h->tap(50, 475);
    EXPECT_TRUE(activated.empty());
    // Enabled again before the menu is hidden, so the hidden menu alone accounts for the next tap
    // having no effect. The last tap, at the same point, shows that the point itself was right.
    a->setEnabled(true);
    menu->setVisible(false);
    h->tap(50, 475);
    EXPECT_TRUE(activated.empty());
    menu->setVisible(true);
    h->tap(50, 475);
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, AnItemRemovingItsMenuInItsCallbackIsSafe) {
    // Takes the place of the callback that records names, and removes the menu while the menu is
    // still handling the release.
    a->setCallback([this](Ref*) { menu->removeFromParent(); });
    h->tap(50, 475);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // A frame with the menu gone. After it the menu and item pointers may be dangling and must not
    // be used.
    h->step();
}

}  // namespace
