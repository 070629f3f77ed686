// The home screen on the shipped asset set, on every frame size of the
// screen table: a tap at the middle of a model's face, near either edge of
// it (her cheeks), and one at her chest, selects her, through the real
// dispatcher, whatever the other figures' touch areas do where the four
// overlap; her selection star then stands by her head.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "other/ArmatureShapeButton.h"
#include "HomeFigure.h"
#include "scene/HomeScene.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::PhoneFrame;

namespace {

using home_test::kChestDown;
using home_test::kFaceDown;
using home_test::onFigure;

// Her cheeks, nine tenths of the way from the middle of her face to its
// edge (the head's half-width is 15 % of the picture's width).
constexpr double kCheek = 0.9 * 0.15;

enum class Spot { Face, LeftCheek, RightCheek, Chest };
const char* spotName(Spot s) {
    switch (s) {
    case Spot::Face: return "face";
    case Spot::LeftCheek: return "left_cheek";
    case Spot::RightCheek: return "right_cheek";
    default: return "chest";
    }
}
void PrintTo(Spot s, std::ostream* os) { *os << spotName(s); }

using ChoiceCase = std::tuple<PhoneFrame, int /* model */, Spot>;

class ModelChoice : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    PhoneFrame frame() const override { return std::get<0>(GetParam()); }

    HomeScene* home() {
        HomeScene::s_bFirstPromo = false;
        return play<HomeScene>(HomeScene::scene(), 1.0);
    }
};

TEST_P(ModelChoice, ATapOnHerFaceOrChestSelectsHer) {
    const int n = std::get<1>(GetParam());
    HomeScene* home = this->home();
    ASSERT_NE(home, nullptr);
    const Spot spot = std::get<2>(GetParam());
    const double across = spot == Spot::LeftCheek ? 0.5 - kCheek : spot == Spot::RightCheek ? 0.5 + kCheek : 0.5;
    const Vec2 at = onFigure(home, n, across, spot == Spot::Chest ? kChestDown : kFaceDown);
    const Size visible = Director::getInstance()->getVisibleSize();
    ASSERT_TRUE(Rect(0, 0, visible.width, visible.height).containsPoint(at)) << "off screen at " << at.x << ", "
                                                                            << at.y;
    h->tap(at.x, at.y);
    EXPECT_EQ(home->getSelectedName(), std::to_string(n)) << "tap at " << at.x << ", " << at.y;
    if (spot != Spot::Face) return;
    // Her selection star stands by her head: placed in the design box as
    // she is, beside her face rather than over it.
    auto* mark = dynamic_cast<ui::Widget*>(ui::Helper::seekWidgetByName(home->getRoot(), std::to_string(n)));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    const Vec2 star = mark->getParent()->convertToWorldSpace(mark->getPosition());
    const Vec2 expected = mark->getPosition() + AdapterScreen::getInstance()->m_offset;
    EXPECT_NEAR(star.x, expected.x, 0.5);
    EXPECT_NEAR(star.y, expected.y, 0.5);
    EXPECT_GT(star.distance(at), 60) << "the star covers her face";
}

INSTANTIATE_TEST_SUITE_P(Frames, ModelChoice,
                         ::testing::Combine(::testing::ValuesIn(salon_test::kScreenFrames),
                                            ::testing::Values(1, 2, 3, 4),
                                            ::testing::Values(Spot::Face, Spot::LeftCheek, Spot::RightCheek,
                                                              Spot::Chest)),
                         [](const auto& info) {
                             return salon_test::frameText(std::get<0>(info.param)) + "_model" +
                                    std::to_string(std::get<1>(info.param)) +
                                    "_" + spotName(std::get<2>(info.param));
                         });

class LiviaTap : public salon_test::ShippedGameTest {};

// The tap a player made on Livia at 640 x 960 that chose nobody.
TEST_F(LiviaTap, TheTapThatChoseNobodySelectsHer) {
    HomeScene::s_bFirstPromo = false;
    HomeScene* home = play<HomeScene>(HomeScene::scene(), 1.0);
    ASSERT_NE(home, nullptr);
    h->tap(158, 436);
    EXPECT_EQ(home->getSelectedName(), "2");
}

}  // namespace
