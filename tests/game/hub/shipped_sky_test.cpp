// The street's sky and signs on the shipped asset set, as the player sees
// them on every frame size of the screen table: the cloud is a cloud with
// nothing written on it, the more-games sign stands on the ground instead
// of floating in the sky, and every star reads at once against the house
// it stands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/ui/Button.h"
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

// A copy's items: seven front strips, the thirteen scenery armatures in
// building order, the eight stars, the sign's touch panel, its ten letters.
constexpr size_t kStrips = 7, kScenery = 13;
constexpr size_t kCloud = kStrips + 4, kSign = kStrips + 3, kFirstStar = kStrips + kScenery;

class ShippedSky : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    // A hub scrolled so that a point of copy 0 (counted from the street's
    // origin) stands at window x `windowX`. The hub before it, if any, has
    // gone first: leaving, a hub remembers its own offset.
    StreetViewScene* streetAt(double copyX, double windowX = 170) {
        h->runScene(Scene::create());
        h->advance(0.1);
        StreetViewScene::s_startPos = Vec2(static_cast<float>(windowX - copyX), 0);
        return play<StreetViewScene>(StreetViewScene::scene(), 3.0);  // the letters' wave has passed
    }
};

// The cloud, scrolled into view left of the model: it is seen, white on the
// sky, and nothing dark (writing) is drawn on it.
TEST_P(ShippedSky, TheCloudCarriesNoWriting) {
    StreetViewScene* s = streetAt(3883);
    ASSERT_NE(s, nullptr);
    Node* cloud = s->getCopyItems(0).at(kCloud);
    ASSERT_NE(dynamic_cast<Armature*>(cloud), nullptr);
    const salon_test::ScreenChange seen({cloud});
    EXPECT_GT(seen.area(), 300 * 100 * 0.4) << "the cloud is hardly seen";
    int dark = 0;
    Vec2 first(-1, -1);
    const DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    for (const Vec2& p : seen.points()) {
        const Pixel c = frame.at(p);
        // The sky's darkest channel is 0x9f; white and its blends with the
        // sky at the cloud's edge are lighter still.
        if (std::min({c.r, c.g, c.b}) >= 150) continue;
        if (dark++ == 0) first = p;
    }
    EXPECT_EQ(dark, 0) << "dark points on the cloud, the first at " << first.x << ", " << first.y;
}

// The more-games sign, scrolled to the left edge of the screen (the first
// model stands at the right): what holds it up is seen under both halves of
// its row of letters, unbroken from the letters down to the grass.
TEST_P(ShippedSky, TheMoreGamesSignStandsOnTheGrass) {
    StreetViewScene* s = streetAt(4536, 20);  // the sign's touch area 20 points from the screen's left edge
    ASSERT_NE(s, nullptr);
    Node* sign = s->getCopyItems(0).at(kSign);
    ASSERT_NE(dynamic_cast<Armature*>(sign), nullptr);
    std::vector<Rect> letters;
    for (Node* n : s->getCopyItems(0))
        if (dynamic_cast<ExchangeSprite*>(n)) letters.push_back(salon_test::worldBox(n));
    ASSERT_EQ(letters.size(), 10u);
    const double left = letters.front().getMinX(), right = letters.back().getMaxX();
    const double bottom = letters.front().getMinY();
    // The grass strip under the sign (the fifth, 4000 to 5000 of the copy).
    const double grassTop = salon_test::worldBox(s->getCopyItems(0).at(4)).getMaxY();
    ASSERT_LT(grassTop + 20, bottom);

    sign->setVisible(false);
    const DrawnFrame without;
    sign->setVisible(true);
    const DrawnFrame with;
    ASSERT_TRUE(with.valid() && without.valid());
    // A column is held up when the sign is seen at every point of it from
    // just under the letters down to the grass.
    auto heldUp = [&](double x) {
        for (double y = bottom - 1; y >= grassTop + 1; y -= 0.5)
            if (with.at(Vec2(x, y)).distance(without.at(Vec2(x, y))) < 16) return false;
        return true;
    };
    const double middle = (left + right) / 2;
    int underLeft = 0, underRight = 0;
    for (double x = left - 30; x <= right + 30; x += 0.5)
        if (heldUp(x)) ++(x < middle ? underLeft : underRight);
    EXPECT_GT(underLeft, 0) << "nothing holds up the sign's left half";
    EXPECT_GT(underRight, 0) << "nothing holds up the sign's right half";
    if (HasFailure()) with.save(root + "sign.png");
}

// Each star, scrolled into view left of the model, stands out from the
// house behind it: the colour the player sees where the star is drawn is
// far from the colour seen there without it (yellow on a yellow house is
// not, on a lime one it still reads).
TEST_P(ShippedSky, EveryStarStandsOutFromItsHouse) {
    const struct {
        int star;
        double x;  // the star's place along the copy
    } stars[] = {{0, 502}, {1, 972}, {2, 1548}, {3, 2137}, {4, 3222}, {5, 4011}, {6, 5353}, {7, 6105}};
    for (const auto& star : stars) {
        SCOPED_TRACE("star " + std::to_string(star.star));
        StreetViewScene* s = streetAt(star.x);
        ASSERT_NE(s, nullptr);
        auto* button = dynamic_cast<ui::Button*>(s->getCopyItems(0).at(kFirstStar + star.star));
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->getTag(), star.star);
        button->stopAllActions();  // seen at its full size and opacity
        button->setScale(1.0f);
        button->setRotation(0.0f);
        button->setOpacity(255);
        button->setVisible(false);
        const DrawnFrame without;
        button->setVisible(true);
        const DrawnFrame with;
        ASSERT_TRUE(with.valid() && without.valid());
        const salon_test::ScreenChange seen({button});
        ASSERT_GT(seen.area(), 400) << "the star is hardly seen";
        // The star's middle: the inner fifth of its box, all star.
        const Rect box = salon_test::worldBox(button);
        const Rect middle(box.getMidX() - box.size.width / 10, box.getMidY() - box.size.height / 10,
                          box.size.width / 5, box.size.height / 5);
        const Pixel starColour = salon_test::meanColour(with, middle, 8);
        const Pixel behind = salon_test::meanColour(without, middle, 8);
        const double dr = starColour.r - behind.r, dg = starColour.g - behind.g, db = starColour.b - behind.b;
        EXPECT_GE(std::sqrt(dr * dr + dg * dg + db * db), 100)
            << "star " << starColour.r << " " << starColour.g << " " << starColour.b << " on " << behind.r << " "
            << behind.g << " " << behind.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedSky, ::testing::ValuesIn(salon_test::kScreenFrames), salon_test::frameName);

}  // namespace
