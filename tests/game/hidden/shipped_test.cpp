// The hidden-object game on the shipped asset set, on every frame size of
// the screen table: the task bubble stands wholly on the screen with the
// asked-for thing's icon in its middle and over none of the things, the
// icon looks like the thing the player must find on the panel, the first
// game's prompt hides none of the things, and no button of the bar hides
// the name written on the background.
#include <gtest/gtest.h>

#include <algorithm>

#include "communal/layer_base/UIButtonLayer.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "other/TargetMoveItem.h"
#include "scene/HIDDScene.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;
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
    // As seen: the icon in the middle of the bubble's picture.
    const ScreenChange seenBubble({bubble}), seenIcon({icon});
    ASSERT_GT(seenIcon.count(), 0);
    const Rect b = seenBubble.bounds(), i = seenIcon.bounds();
    EXPECT_NEAR(i.getMidX(), b.getMidX(), 3) << "icon across " << i.getMinX() << ".." << i.getMaxX()
                                             << ", bubble " << b.getMinX() << ".." << b.getMaxX();
    EXPECT_NEAR(i.getMidY(), b.getMidY(), 3) << "icon up " << i.getMinY() << ".." << i.getMaxY() << ", bubble "
                                             << b.getMinY() << ".." << b.getMaxY();
    // And the bubble hides none of the things to be found.
    for (TargetRectMoveItem* item : game->getItems())
        EXPECT_EQ(seenBubble.countInside(worldBox(item)), 0) << "the bubble lies over thing " << item->getTag();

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

// The first game's prompt (the mask over the panel and the finger showing
// the way to the bag) leaves every thing to be found in sight.
TEST_P(ShippedHidd, TheFirstGamesPromptHidesNoThing) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", true);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    ASSERT_NE(game->getPromptMask(), nullptr);
    ASSERT_FALSE(game->getItems().empty());
    const ScreenChange seen({game->getPromptMask()});
    for (TargetRectMoveItem* item : game->getItems())
        EXPECT_EQ(seen.countInside(worldBox(item)), 0) << "the prompt lies over thing " << item->getTag();
}

// The name written across the background (its ink: the pixels of the
// picture that stand out of their row's colour) is seen whole: no pixel of
// a bar button lies on it.
TEST_P(ShippedHidd, NoBarButtonHidesTheBackgroundsName) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    Sprite* background = game->getBackground();
    ASSERT_NE(background, nullptr);
    Image* picture = new Image();
    ASSERT_TRUE(picture->initWithImageFile("content/bg/hidd.png"));
    const int w = picture->getWidth(), hgt = picture->getHeight();
    auto px = [&](int x, int y) {
        const unsigned char* p = picture->getData() + (static_cast<size_t>(y) * w + x) * picture->getBitPerPixel() / 8;
        return Pixel{p[0], p[1], p[2], 255};
    };
    std::vector<Vec2> ink;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x)
            if (px(x, y).distance(px(0, y)) > 48) ink.push_back(background->convertToWorldSpace(Vec2(x + 0.5, hgt - y - 0.5)));
    picture->release();
    ASSERT_FALSE(ink.empty()) << "no name on the background";
    const Rect name = salon_test::boxAround(ink);

    UIButtonLayer* bar = nullptr;
    for (Node* child : game->getChildren())
        if (auto* b = dynamic_cast<UIButtonLayer*>(child)) bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRootWidget(), nullptr);
    for (Node* button : bar->getRootWidget()->getChildren()) {
        if (!button->isVisible()) continue;
        const ScreenChange seen({button});
        EXPECT_EQ(seen.countInside(name), 0)
            << button->getName() << " at " << seen.bounds().getMinX() << ".." << seen.bounds().getMaxX() << " x "
            << seen.bounds().getMinY() << ".." << seen.bounds().getMaxY() << " over the name at " << name.getMinX()
            << ".." << name.getMaxX() << " x " << name.getMinY() << ".." << name.getMaxY();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedHidd, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

}  // namespace
