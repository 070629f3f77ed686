// The home screen on the shipped asset set as the player sees it, on each
// phone frame: nothing is written above the title (the background's name
// does not peek out over the logo), the more-games icon keeps its writing
// inside the circle it is seen through, and the loading screen after her
// choice says "loading" once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "HomeFigure.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "platform/moregames/QPXMoreGameButton.h"
#include "scene/HomeScene.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::PhoneFrame;
using salon_test::Pixel;

namespace {

class HomeSeen : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    HomeScene* home() {
        HomeScene::s_bFirstPromo = false;
        return play<HomeScene>(HomeScene::scene(), 1.0);
    }
    static Rect worldBox(Node* n) {
        const Rect b = n->getBoundingBox();
        Node* p = n->getParent();
        const Vec2 lo = p ? p->convertToWorldSpace(b.origin) : b.origin;
        const Vec2 hi = p ? p->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY())) : Vec2(b.getMaxX(), b.getMaxY());
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
};

// Between the title and the top of the screen (left of the privacy
// button) the player sees the background and the swinging lights: soft
// colours with no sharp edge, where writing would make one.
TEST_P(HomeSeen, NothingIsWrittenAboveTheTitle) {
    HomeScene* h0 = home();
    ASSERT_NE(h0, nullptr);
    ASSERT_NE(h0->getLogo(), nullptr);
    const Rect logo = worldBox(h0->getLogo());
    const double top = Director::getInstance()->getVisibleSize().height;
    ASSERT_GT(top - logo.getMaxY(), 40) << "no room above the title to look at";
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    const double x0 = logo.getMinX() + 8, x1 = std::min<double>(logo.getMaxX(), 640 - 190) - 8;
    int sharp = 0;
    for (double y = logo.getMaxY() + 3; y < top - 3; y += 0.5)
        for (double x = x0; x < x1; x += 0.5) {
            const Pixel p = seen.at(Vec2(x, y)), q = seen.at(Vec2(x + 0.5, y));
            sharp += p.distance(q) > 60;
        }
    EXPECT_EQ(sharp, 0) << "sharp edges (writing) above the title, between y " << logo.getMaxY() << " and " << top;
}

// The first more-games icon here is the third game's ("game 2"): its
// writing stays well inside the round mask, the circle's outer ring shows
// the icon's own colour all round.
TEST_P(HomeSeen, TheMoreGamesIconKeepsItsWritingInsideItsCircle) {
    setJavaProperty("salon.moregames.first", assets() + "moregames/icons/2.png");
    setJavaProperty("salon.moregames.button", assets() + "moregames/button.png");
    HomeScene* h0 = home();
    ASSERT_NE(h0, nullptr);
    h->advance(1.0);
    QPXMoreGameButton* more = nullptr;
    for (Node* c : h0->getChildren())
        if (auto* b = dynamic_cast<QPXMoreGameButton*>(c)) more = b;
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->getIconSprite(), nullptr);
    // The circle the player sees: the icon clipped by its round mask.
    auto* clip = dynamic_cast<ClippingNode*>(more->getIconSprite()->getParent());
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    const Rect mask = clip->getStencil()->getBoundingBox();
    const Vec2 lo = clip->convertToWorldSpace(mask.origin);
    const Vec2 hi = clip->convertToWorldSpace(Vec2(mask.getMaxX(), mask.getMaxY()));
    const Rect icon = worldBox(more->getIconSprite());
    const Vec2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    const double r = std::min({hi.x - lo.x, hi.y - lo.y, icon.size.width, icon.size.height}) / 2;
    ASSERT_GT(r, 20);
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    // The ring's commonest colour is the icon's face; every ring pixel is it.
    std::map<int, int> counts;
    std::vector<Pixel> ring;
    for (double d = 0.78 * r; d <= 0.94 * r; d += 0.5)
        for (int a = 0; a < 360; a += 2) {
            const double t = a * M_PI / 180;
            const Pixel p = seen.at(centre + Vec2(d * std::cos(t), d * std::sin(t)));
            ring.push_back(p);
            ++counts[(p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8)];
        }
    const int key = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                    })->first;
    const Pixel face{(key >> 10 & 31) * 8 + 4, (key >> 5 & 31) * 8 + 4, (key & 31) * 8 + 4, 255};
    const auto off = std::count_if(ring.begin(), ring.end(), [&](const Pixel& p) { return p.distance(face) > 24; });
    EXPECT_EQ(off, 0) << "of " << ring.size() << " ring pixels around (" << centre.x << ", " << centre.y
                      << "), radius " << r;
}

// Chosen with two taps on her face, the model's street is loaded behind
// the loading screen: "loading" is written there once, on the plate under
// the star; the picture behind it carries no writing of its own.
TEST_P(HomeSeen, TheLoadingScreenSaysLoadingOnce) {
    HomeScene* h0 = home();
    ASSERT_NE(h0, nullptr);
    const Vec2 face = home_test::onFigure(h0, 1, 0.5, home_test::kFaceDown);
    h->tap(face.x, face.y);
    h->advance(0.5);
    h->tap(face.x, face.y);
    // Frames until the fade down into the loading screen has ended.
    LoadingLayer* loading = nullptr;
    for (int frame = 0; frame < 3 * 60 && !loading; ++frame) {
        h->advance(1.0 / 60);
        loading = runningLayer<LoadingLayer>();
    }
    ASSERT_NE(loading, nullptr) << "no loading screen after choosing her: "
                                << Director::getInstance()->getRunningScene()->getDescription();
    Armature* star = nullptr;
    for (Node* c : loading->getChildren())
        if (auto* a = dynamic_cast<Armature*>(c)) star = a;
    ASSERT_NE(star, nullptr);
    const Rect plate = worldBox(star);
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    // Every row of the screen away from the star and its plate is one
    // colour: the background is a top-to-bottom gradient.
    const Size visible = Director::getInstance()->getVisibleSize();
    int written = 0;
    double firstY = -1;
    for (double y = 0.25; y < visible.height; y += 0.5) {
        if (y > plate.getMinY() - 2 && y < plate.getMaxY() + 2) continue;
        const Pixel left = seen.at(Vec2(0.25, y));
        for (double x = 0.25; x < visible.width; x += 0.5)
            if (seen.at(Vec2(x, y)).distance(left) > 6) {
                if (written++ == 0) firstY = y;
                break;
            }
    }
    EXPECT_EQ(written, 0) << "rows with writing away from the star's plate, the first at y " << firstY;
}

INSTANTIATE_TEST_SUITE_P(Frames, HomeSeen, salon_test::phoneFrames(), salon_test::frameName);

class HomeLayout : public HomeSeen {};

// The four models as the player sees them once the title has come in, on
// every frame size: each whole on the screen (nothing of her cut by an
// edge), none drawn over another, and neither the title, the privacy
// button nor the more-games button over any of them.
TEST_P(HomeLayout, EveryModelIsSeenWholeAndNothingCoversHer) {
    setJavaProperty("salon.moregames.first", assets() + "moregames/icons/2.png");
    setJavaProperty("salon.moregames.button", assets() + "moregames/button.png");
    HomeScene* h0 = home();
    ASSERT_NE(h0, nullptr);
    h->advance(2.0);  // the title's intro and its burst are over
    const Size visible = Director::getInstance()->getVisibleSize();
    Rect seen[kHomeModelCount];
    for (int n = 1; n <= kHomeModelCount; ++n) {
        SCOPED_TRACE("model " + std::to_string(n));
        ASSERT_NE(h0->getModel(n), nullptr);
        const salon_test::ScreenChange her({h0->getModel(n)});
        ASSERT_GT(her.count(), 0);
        seen[n - 1] = her.bounds();
        const Rect& b = seen[n - 1];
        EXPECT_TRUE(b.getMinX() >= 2 && b.getMinY() >= 2 && b.getMaxX() <= visible.width - 2 &&
                    b.getMaxY() <= visible.height - 2)
            << "cut by the screen's edge: seen from " << b.getMinX() << ", " << b.getMinY() << " to " << b.getMaxX()
            << ", " << b.getMaxY();
    }
    for (int m = 0; m < kHomeModelCount; ++m)
        for (int n = m + 1; n < kHomeModelCount; ++n)
            EXPECT_FALSE(seen[m].intersectsRect(seen[n])) << "models " << m + 1 << " and " << n + 1 << " overlap";

    std::vector<std::pair<std::string, Node*>> covers = {{"title", h0->getLogo()}};
    for (Node* c : h0->getChildren())
        if (auto* b = dynamic_cast<QPXMoreGameButton*>(c)) covers.emplace_back("more games", b);
    for (Node* c : h0->getUILayer()->getChildren())
        if (dynamic_cast<ui::Button*>(c)) covers.emplace_back("privacy", c);
    ASSERT_EQ(covers.size(), 3u);
    for (const auto& [name, node] : covers) {
        const salon_test::ScreenChange cover({node});
        ASSERT_GT(cover.count(), 0) << name;
        for (int n = 0; n < kHomeModelCount; ++n)
            EXPECT_EQ(cover.countInside(seen[n]), 0) << "the " << name << " over model " << n + 1;
    }
}

// Each model's name is written on her, big enough for a child to read at a
// glance: dark writing below her face (none of it over her face or hair),
// whole on the screen, on every frame size. (Nothing lies over her: the
// test above.)
TEST_P(HomeLayout, EachModelsNameIsBigAndClearOfHerFace) {
    HomeScene* h0 = home();
    ASSERT_NE(h0, nullptr);
    h->advance(4.0);  // the title's burst has flown by
    const Pixel ink{80, 20, 60, 255};
    constexpr double kReadable = 18;  // points from the top to the foot of her name's capital
    const Size visible = Director::getInstance()->getVisibleSize();
    const DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    for (int n = 1; n <= kHomeModelCount; ++n) {
        SCOPED_TRACE("model " + std::to_string(n));
        ASSERT_NE(home_test::homeFigure(h0, n), nullptr);
        const Vec2 topLeft = home_test::onFigure(h0, n, 0, 0), bottomRight = home_test::onFigure(h0, n, 1, 1);
        const double chin = home_test::onFigure(h0, n, 0.5, home_test::kChinDown).y;
        // The dark writing on her figure, as seen.
        std::vector<Vec2> name;
        for (double y = bottomRight.y; y <= topLeft.y; y += 0.5)
            for (double x = topLeft.x; x <= bottomRight.x; x += 0.5)
                if (seen.at(Vec2(x, y)).distance(ink) <= 12) name.emplace_back(x, y);
        ASSERT_GT(name.size(), 0u) << "no dark writing on her";
        const Rect box = salon_test::boxAround(name);
        EXPECT_LT(box.getMaxY(), chin - 4) << "her name reaches up to her face: its top at " << box.getMaxY()
                                           << ", her chin at " << chin;
        EXPECT_GE(box.size.height, kReadable) << "her name is " << box.size.height << " points high";
        EXPECT_TRUE(salon_test::inside(box, Rect(0, 0, visible.width, visible.height)))
            << "her name from (" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", "
            << box.getMaxY() << ") is cut by the screen's edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HomeLayout, ::testing::ValuesIn(salon_test::kScreenFrames), salon_test::frameName);

}  // namespace
