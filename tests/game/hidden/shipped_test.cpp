// The hidden-object game on the shipped asset set, on every frame size of
// the screen table: the task bubble stands wholly on the screen with the
// asked-for thing's icon inside it, and the icon looks like the thing the
// player must find on the panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "other/TargetMoveItem.h"
#include "scene/HIDDScene.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::inside;
using salon_test::worldBox;
using salon_test::PhoneFrame;

namespace {

class ShippedHidd : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
};

TEST_P(ShippedHidd, TheTaskBubbleIsOnScreenWithTheThingsIconInIt) {
    // Not the first game: no finger prompt over the panel.
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);  // the story goes; the bubble grows, then the icon
    h->advance(2.5);
    Sprite* bubble = game->getTaskBubble();
    Sprite* icon = game->getTaskIcon();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(icon, nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect screen(0, 0, visible.width, visible.height), bubbleBox = worldBox(bubble), iconBox = worldBox(icon);
    EXPECT_TRUE(inside(bubbleBox, screen)) << "bubble " << bubbleBox.getMinX() << ".." << bubbleBox.getMaxX()
                                           << " x " << bubbleBox.getMinY() << ".." << bubbleBox.getMaxY();
    EXPECT_TRUE(inside(iconBox, bubbleBox)) << "icon " << iconBox.getMinY() << ".." << iconBox.getMaxY()
                                            << " in a bubble to " << bubbleBox.getMaxY();

    TargetRectMoveItem* asked = nullptr;
    for (TargetRectMoveItem* item : game->getItems())
        if (item->getTag() == game->getCurrentTask()) asked = item;
    ASSERT_NE(asked, nullptr) << "task " << game->getCurrentTask();
    // Above the name written across both, where their colour is.
    auto colourSpot = [](const Rect& r) { return Vec2(r.getMidX(), r.getMaxY() - r.size.height * 0.18); };
    DrawnFrame seen;
    const Pixel onIcon = seen.at(colourSpot(iconBox));
    const Pixel onThing = seen.at(colourSpot(worldBox(asked)));
    EXPECT_LE(onIcon.distance(onThing), 12) << "the icon " << onIcon.r << " " << onIcon.g << " " << onIcon.b
                                            << ", the thing " << onThing.r << " " << onThing.g << " " << onThing.b;
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedHidd, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

}  // namespace
