// The street hub on the shipped asset set, as the player sees it on every
// frame size of the screen table: sky up to the top of the screen above the
// scenery (the slow strip behind the street is far sky, not a band of grass
// with labels cut by the screen's edge), and a passing car that reads the
// same whichever way it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Widget.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "other/ExchangeSprite.h"
#include "scene/StreetViewScene.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::PhoneFrame;

namespace {

class ShippedStreet : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    StreetViewScene* street() {
        StreetViewScene::s_startPos = Vec2(-400, 0);
        return play<StreetViewScene>(StreetViewScene::scene(), 2.0);
    }
    // A hub scrolled so that a point of copy 0 (counted from the street's
    // origin) stands at window x 170, left of the model. The hub before it,
    // if any, has gone first: leaving, a hub remembers its own offset.
    StreetViewScene* streetAt(double copyX) {
        h->runScene(Scene::create());
        h->advance(0.1);
        StreetViewScene::s_startPos = Vec2(170 - copyX, 0);
        return play<StreetViewScene>(StreetViewScene::scene(), 1.0);
    }
};

TEST_P(ShippedStreet, TheSkyReachesTheTopOfTheScreen) {
    ASSERT_NE(street(), nullptr);
    // The street's sky picture ends 901 points up (its top colour below);
    // above it, up to the top, the player sees sky too, between the bar's
    // buttons.
    const Pixel sky{0x9f, 0xd0, 0xff, 255};
    const double top = Director::getInstance()->getVisibleSize().height;
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    for (double x : {120.0, 320.0, 420.0})
        for (double y : {905.0, (905 + top) / 2, top - 2}) {
            const Pixel p = seen.at(Vec2(x, y));
            EXPECT_LE(p.distance(sky), 8) << "at " << x << ", " << y << ": " << p.r << " " << p.g << " " << p.b;
        }
}

// Every row above the scenery, the screen's top row too, and every pixel
// of it but the bar's buttons is sky: no band left undrawn at the top of a
// tall screen, no stray writing of a picture cut by the screen's edge.
TEST_P(ShippedStreet, AboveTheSceneryThereIsNothingButSkyAndTheBar) {
    StreetViewScene* s = street();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getButtonLayer(), nullptr);
    ui::Widget* bar = s->getButtonLayer()->getRootWidget();
    ASSERT_NE(bar, nullptr);
    std::vector<Rect> buttons;
    for (Node* c : bar->getChildren()) {
        if (!c->isVisible()) continue;
        const Rect b = c->getBoundingBox();
        const Vec2 lo = bar->convertToWorldSpace(b.origin), hi = bar->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
        buttons.emplace_back(lo.x - 3, lo.y - 3, hi.x - lo.x + 6, hi.y - lo.y + 6);
    }
    ASSERT_GE(buttons.size(), 2u);
    const Pixel sky{0x9f, 0xd0, 0xff, 255};
    const Size visible = Director::getInstance()->getVisibleSize();
    // The buttons themselves stand wholly on the screen.
    for (const Rect& b : buttons)
        EXPECT_TRUE(b.getMinX() + 3 >= 0 && b.getMaxX() - 3 <= visible.width && b.getMinY() + 3 >= 0 &&
                    b.getMaxY() - 3 <= visible.height)
            << "a bar button at " << b.origin.x << ", " << b.origin.y << " runs off the screen";
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    int off = 0;
    Vec2 first(-1, -1);
    for (double y = visible.height - 0.25; y > 905; y -= 0.5)
        for (double x = 0.25; x < visible.width; x += 0.5) {
            const Vec2 at(x, y);
            if (std::any_of(buttons.begin(), buttons.end(), [&](const Rect& r) { return r.containsPoint(at); }))
                continue;
            if (seen.at(at).distance(sky) <= 8) continue;
            if (off++ == 0) first = at;
        }
    EXPECT_EQ(off, 0) << "points that are not sky, the first at " << first.x << ", " << first.y << " (top "
                      << visible.height << ")";
}

// The more-games sign, scrolled to the left of the screen (the first
// model stands at the right): each of its ten letters is seen whole, no
// scenery drawn over it (its upper part, above the writing, shows the
// letter's own colour, whichever side it shows).
TEST_P(ShippedStreet, TheMoreGamesSignShowsEveryLetterWhole) {
    StreetViewScene::s_startPos = Vec2(-4516, 0);  // the sign's left edge 20 points from the screen's
    StreetViewScene* s = play<StreetViewScene>(StreetViewScene::scene(), 3.0);  // the letters' wave has passed
    ASSERT_NE(s, nullptr);
    const Pixel pink{0xff, 0x8f, 0xc0, 255}, blue{0x8f, 0xc0, 0xff, 255};
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    int letters = 0;
    for (Node* n : s->getCopyItems(0)) {
        auto* letter = dynamic_cast<ExchangeSprite*>(n);
        if (!letter) continue;
        ++letters;
        const Size size = letter->getContentSize();
        for (double across : {0.3, 0.5, 0.7}) {
            const Vec2 at = letter->convertToWorldSpace(Vec2(size.width * across, size.height * 0.82));
            const Pixel p = seen.at(at);
            EXPECT_TRUE(p.distance(pink) <= 12 || p.distance(blue) <= 12)
                << "letter " << letters << " at " << at.x << ", " << at.y << ": " << p.r << " " << p.g << " " << p.b;
        }
    }
    EXPECT_EQ(letters, 10);
}

// The rows of a box of world points (clipped to the screen) that the
// player does not see as one colour: the sky and the grass are top-to-bottom
// gradients, so a row that changes colour across the box has something
// drawn on it (writing, a block).
int unevenRowsIn(const DrawnFrame& seen, Rect box, Vec2* first) {
    const Size visible = Director::getInstance()->getVisibleSize();
    const double x0 = std::max(0.0, box.getMinX()), x1 = std::min<double>(visible.width, box.getMaxX());
    const double y0 = std::max(0.0, box.getMinY()), y1 = std::min<double>(visible.height, box.getMaxY());
    int uneven = 0;
    for (double y = y0 + 0.25; y < y1; y += 0.5) {
        const Pixel left = seen.at(Vec2(x0 + 0.25, y));
        for (double x = x0 + 0.25; x < x1; x += 0.5)
            if (seen.at(Vec2(x, y)).distance(left) > 6) {
                if (uneven++ == 0 && first) *first = Vec2(x, y);
                break;
            }
    }
    return uneven;
}

// The grass in front of the houses is plain grass: no strip of it carries
// writing (each strip's middle scrolled into view, left of the model).
TEST_P(ShippedStreet, TheGrassCarriesNoWriting) {
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("strip " + std::to_string(n));
        StreetViewScene* s = streetAt(1000 * (n - 1) + 490);
        ASSERT_NE(s, nullptr);
        Node* strip = s->getCopyItems(0).at(static_cast<size_t>(n - 1));
        const Rect grass = salon_test::worldBox(strip);
        DrawnFrame seen;
        ASSERT_TRUE(seen.valid());
        Vec2 first(-1, -1);
        EXPECT_EQ(unevenRowsIn(seen, Rect(20, grass.getMinY(), 300, grass.size.height - 2), &first), 0)
            << "rows of the grass with something on them, the first at " << first.x << ", " << first.y;
    }
}

// Above every house's roof the player sees sky: nothing stands on a roof
// (each house scrolled into view, left of the model).
TEST_P(ShippedStreet, NothingStandsOnARoof) {
    // The houses' places among the scenery records (the model's home, the
    // six module houses, the hotel).
    const struct {
        const char* name;
        int record;  // 1-based, in building order
        double x;    // the house's middle, from the copy's origin
    } houses[] = {{"home", 6, 502}, {"bath", 7, 972}, {"spa", 8, 1548}, {"make-up", 9, 2142},
                  {"dress-up", 10, 3228}, {"photo", 11, 4015}, {"bag design", 12, 5363}, {"hotel", 13, 6105}};
    for (const auto& house : houses) {
        SCOPED_TRACE(house.name);
        StreetViewScene* s = streetAt(house.x);
        ASSERT_NE(s, nullptr);
        // The copy's items: seven strips, then the scenery armatures.
        auto* piece = dynamic_cast<Armature*>(s->getCopyItems(0).at(static_cast<size_t>(7 + house.record - 1)));
        ASSERT_NE(piece, nullptr);
        // The house as drawn now, in window points.
        const Rect drawn = piece->getBoundingBox();
        Node* street = piece->getParent();
        const Rect box = salon_test::boxAround(
            {street->convertToWorldSpace(drawn.origin), street->convertToWorldSpace(Vec2(drawn.getMaxX(), drawn.getMaxY()))});
        ASSERT_LT(box.getMinX(), 170);
        ASSERT_GT(box.getMaxX(), 170);
        DrawnFrame seen;
        ASSERT_TRUE(seen.valid());
        Vec2 first(-1, -1);
        const Rect above(std::max(4.0, box.getMinX() + 4), box.getMaxY() + 2,
                         std::min(330.0, box.getMaxX() - 4) - std::max(4.0, box.getMinX() + 4), 100);
        EXPECT_EQ(unevenRowsIn(seen, above, &first), 0)
            << "something on the roof (top " << box.getMaxY() << "), the first at " << first.x << ", " << first.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedStreet, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

class ShippedStreetBar : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
};

// Every button the player sees on the street's bar, opened with its toggle,
// answers where she is: none of them starts building the street she is on
// again behind the loading screen, which would look as if nothing happened.
TEST_P(ShippedStreetBar, NoButtonBuildsTheStreetAgain) {
    std::vector<std::string> names;  // the buttons seen, in the bar's order
    for (size_t i = 0; i == 0 || i < names.size(); ++i) {
        // A fresh street each time, as on a fresh install before any module
        // was entered: no reward pop-up comes over it by itself.
        h->runScene(Scene::create());
        h->advance(0.1);
        StreetViewScene::s_startPos = Vec2(-1000, 0);
        SceneEnterController::s_bEnteredRewardableGames = false;
        UserDefault::getInstance()->setBoolForKey("bRewardingFirstDisplay", false);
        StreetViewScene* s = play<StreetViewScene>(StreetViewScene::scene(), 1.0);
        ASSERT_NE(s, nullptr);
        UIButtonLayer* bar = s->getButtonLayer();
        ASSERT_NE(bar, nullptr);
        const auto centre = [](Node* n) {
            const Rect b = salon_test::worldBox(n);
            return Vec2(b.getMidX(), b.getMidY());
        };
        const Vec2 toggle = centre(bar->getButton("pubic_btn_close"));
        h->tap(toggle.x, toggle.y);
        h->advance(1.0);
        std::vector<ui::Widget*> shown;
        for (Node* c : bar->getRootWidget()->getChildren()) {
            auto* w = dynamic_cast<ui::Widget*>(c);
            if (w && w->isVisible() && w->getName() != "pubic_btn_close") shown.push_back(w);
        }
        if (i == 0)
            for (ui::Widget* w : shown) names.push_back(w->getName());
        ASSERT_LT(i, names.size());
        SCOPED_TRACE(names[i]);
        auto it = std::find_if(shown.begin(), shown.end(), [&](ui::Widget* w) { return w->getName() == names[i]; });
        ASSERT_NE(it, shown.end()) << "not seen this time";
        const Vec2 at = centre(*it);
        h->tap(at.x, at.y);
        // Frame by frame: the street stays on the screen, no fade to the
        // loading screen begins.
        for (int frame = 0; frame < 90; ++frame) {
            h->advance(1.0 / 60);
            ASSERT_NE(runningLayer<StreetViewScene>(), nullptr)
                << "the street was left for " << Director::getInstance()->getRunningScene()->getDescription();
        }
    }
    // Home, music, rate, more games and the reward were all there to tap.
    EXPECT_GE(names.size(), 5u);
}

// The bar's row ends at the right as it begins at the left: its last
// button stands as far in from the screen's right edge as the toggle from
// the left edge, with no empty place beside it where a button seems gone.
TEST_P(ShippedStreetBar, TheRowEndsAtTheRightEdgeAsItBeginsAtTheLeft) {
    StreetViewScene::s_startPos = Vec2(-1000, 0);
    SceneEnterController::s_bEnteredRewardableGames = false;
    StreetViewScene* s = play<StreetViewScene>(StreetViewScene::scene(), 1.0);
    ASSERT_NE(s, nullptr);
    UIButtonLayer* bar = s->getButtonLayer();
    ASSERT_NE(bar, nullptr);
    const double width = Director::getInstance()->getVisibleSize().width;
    const Rect toggle = salon_test::worldBox(bar->getButton("pubic_btn_close"));
    // Middles, as a due reward makes its button pulse about its middle.
    double right = 0;
    for (Node* c : bar->getRootWidget()->getChildren())
        if (c->isVisible()) right = std::max(right, salon_test::worldBox(c).getMidX());
    EXPECT_NEAR(width - right, toggle.getMidX(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedStreetBar, salon_test::phoneFrames(), salon_test::frameName);

class ShippedCar : public salon_test::ShippedGameTest {};

// The car is mirrored when it drives left: its picture must read the same
// mirrored, so no writing or one-way shape on it.
TEST_F(ShippedCar, TheCarLooksTheSameMirrored) {
    StreetViewScene* s = play<StreetViewScene>(StreetViewScene::scene(), 0.5);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getCar(), nullptr);
    Bone* item = s->getCar()->getBone("item");
    auto* picture = item ? dynamic_cast<Sprite*>(item->getDisplayRenderNode()) : nullptr;
    ASSERT_NE(picture, nullptr);
    Texture2D* t = picture->getSpriteFrame()->getTexture();
    const Rect r = picture->getSpriteFrame()->getRectInPixels();
    ASSERT_GT(r.size.width, 0);
    int opaque = 0, unlike = 0;
    const int x0 = static_cast<int>(r.origin.x), w = static_cast<int>(r.size.width);
    for (int y = static_cast<int>(r.origin.y); y < static_cast<int>(r.getMaxY()); ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = t->getPixels()[static_cast<size_t>(y) * t->getPixelsWide() + x0 + x];
            const uint32_t b = t->getPixels()[static_cast<size_t>(y) * t->getPixelsWide() + x0 + w - 1 - x];
            opaque += texelA(a) > 0;
            unlike += a != b;
        }
    EXPECT_GT(opaque, w * 10);
    EXPECT_EQ(unlike, 0) << "texels that differ from their mirror image";
}

}  // namespace
