// The dress-up screen as the player sees it on the shipped asset set, on a
// short and two tall phone frames: the grid shows whole cards clear of the
// desk, choosing shoes lowers the desk below her feet and shoes, on a tall
// screen she stands whole above the raised desk, the up box points the way
// it moves the desk, and each way out of the scene has one button on the
// screen.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ShippedFixture.h"
#include "communal/AdapterScreen.h"
#include "engine/extension/ScrollView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

using namespace engine;
using salon_test::ScreenChange;
using salon_test::worldBox;

namespace dress_test {
namespace {

class DressScreenTest : public ShippedAssetsTest, public testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(GetParam()); }
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        if (IsSkipped()) return;
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    }
};

TEST_P(DressScreenTest, TheGridShowsWholeCardsClearOfTheDesk) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    PLGridView* grid = s->getGridView();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->getMenu()->getChildrenCount(), 4u);
    EXPECT_EQ(ScreenChange({s->getDesk()}).countInside(worldBox(grid)), 0) << "the desk hides part of the grid";
    // Each card is drawn whole or not at all: as much of it as of the first.
    const double whole = ScreenChange({grid->getMenu()->getChildren().at(0)}).area();
    ASSERT_GT(whole, 0);
    for (size_t i = 1; i < 4; ++i) {
        const double drawn = ScreenChange({grid->getMenu()->getChildren().at(i)}).area();
        EXPECT_TRUE(drawn == 0 || std::abs(drawn - whole) < 0.02 * whole)
            << "card " << i + 1 << ": " << drawn << " of " << whole << " square points drawn";
    }
}

TEST_P(DressScreenTest, ShoesLowerTheDeskBelowHerFeetAndShoes) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // The strip ends on its first boxes after the intro: drag it to bring
    // "shoes" in, then tap it.
    auto* strip = dynamic_cast<ui::ScrollView*>(widget(s, "dress_Scroll"));
    ASSERT_NE(strip, nullptr);
    const Rect stripBox = worldBox(strip);
    h->drag(Vec2(stripBox.getMaxX() - 20, stripBox.getMidY()), Vec2(stripBox.getMinX() + 20, stripBox.getMidY()), 8);
    h->advance(1.0);
    tapNode(widget(s, "shoes"));
    h->advance(1.1);
    ASSERT_EQ(s->getCategory(), "shoes");
    ASSERT_TRUE(s->getUpBox()->isSelected());
    // Her shoes and the feet just above them.
    Node* left = display(s, "shoes_1");
    Node* right = display(s, "shoes_2");
    ASSERT_TRUE(left && right);
    Rect feet = worldBox(left).unionWithRect(worldBox(right));
    feet.size.height += 20;
    EXPECT_GT(ScreenChange({left, right}).countInside(feet), 0) << "no shoes on the screen";
    EXPECT_EQ(ScreenChange({s->getDesk()}).countInside(feet), 0) << "the lowered desk hides her feet";
}

// The up box points the way a tap moves the desk: down while the desk is
// raised, up once it is lowered.
TEST_P(DressScreenTest, TheUpBoxPointsTheWayATapMovesTheDesk) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    ui::CheckBox* up = s->getUpBox();
    ASSERT_NE(up, nullptr);
    // The arrow's colour is seen in the box's middle; the arrow ends in a
    // point at one end (narrow rows) and in its shaft at the other (rows as
    // wide as the shaft).
    auto pointing = [&]() -> std::string {
        const salon_test::DrawnFrame frame;
        if (!frame.valid()) return "no frame";
        const Rect box = worldBox(up);
        const salon_test::Pixel arrow = frame.at(Vec2(box.getMidX(), box.getMidY()));
        auto widthAt = [&](double y) {
            int n = 0;
            for (int i = 0; i < 70; ++i)
                n += frame.at(Vec2(box.getMinX() + box.size.width * (i + 0.5) / 70, y)).distance(arrow) <= 24;
            return n * box.size.width / 70;
        };
        double top = -1, bottom = -1;
        for (double y = box.getMinY() + 0.25; y < box.getMaxY(); y += 0.5)
            if (widthAt(y) > 0) {
                if (bottom < 0) bottom = y;
                top = y;
            }
        if (top < 0) return "no arrow";
        const double nearTop = widthAt(top - 1.5), nearBottom = widthAt(bottom + 1.5);
        if (1.5 * nearTop < nearBottom) return "up";
        if (1.5 * nearBottom < nearTop) return "down";
        return "neither way (" + std::to_string(nearTop) + " points wide at the top, " + std::to_string(nearBottom) +
               " at the bottom)";
    };
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        const bool raised = !up->isSelected();
        EXPECT_EQ(pointing(), raised ? "down" : "up");
        tapNode(up);
        h->advance(0.6);
        ASSERT_EQ(up->isSelected(), raised) << "the tap did not move the desk";
    }
}

// A tall screen has room for all of her above the raised desk: she comes in
// standing on it, seen whole, her shoes clear of the desk and its strip.
using DressTallScreenTest = DressScreenTest;

TEST_P(DressTallScreenTest, SheStandsWholeAboveTheRaisedDesk) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->getUpBox()->isSelected()) << "the desk is not raised";
    EXPECT_GE(seenShare(s->getModel()), 0.99) << "part of her is hidden";
    Node* left = display(s, "shoes_1");
    Node* right = display(s, "shoes_2");
    ASSERT_TRUE(left && right);
    const Rect feet = worldBox(left).unionWithRect(worldBox(right));
    EXPECT_EQ(ScreenChange({s->getDesk()}).countInside(feet), 0) << "the raised desk hides her shoes";
}

// The buttons the player sees: shown, drawn on the screen (the bar's
// folded buttons are hidden).
std::vector<ui::Button*> seenButtons(Node* node, const Size& visible) {
    std::vector<ui::Button*> seen;
    if (!node->isVisible()) return seen;
    if (auto* button = dynamic_cast<ui::Button*>(node)) {
        const Rect box = worldBox(button);
        if (box.intersectsRect(Rect(0, 0, visible.width, visible.height)) && ScreenChange({button}).count() > 0)
            seen.push_back(button);
    }
    for (Node* child : node->getChildren()) {
        std::vector<ui::Button*> more = seenButtons(child, visible);
        seen.insert(seen.end(), more.begin(), more.end());
    }
    return seen;
}

TEST_P(DressScreenTest, EachWayOutHasOneButtonOnTheScreen) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // Where each button the scene or its bar may show leads.
    const std::map<std::string, std::string> leadsTo = {
        {"next", "photo"},           {"public_btn_next", "photo"},      {"public_btn_back", "street"},
        {"pubic_btn_map", "street"}, {"public_btn_more", "more games"}, {"pubic_btn_more", "more games"},
        {"pubic_btn_home", "home"}};
    std::map<std::string, std::vector<std::string>> ways;
    for (ui::Button* b : seenButtons(s->getUILayer(), Director::getInstance()->getVisibleSize())) {
        auto way = leadsTo.find(b->getName());
        if (way != leadsTo.end()) ways[way->second].push_back(b->getName());
    }
    for (const char* way : {"photo", "street", "more games"}) {
        SCOPED_TRACE(way);
        ASSERT_EQ(ways[way].size(), 1u) << testing::PrintToString(ways[way]);
    }
    EXPECT_LE(ways["home"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Frames, DressScreenTest, salon_test::phoneFrames(), salon_test::frameName);
INSTANTIATE_TEST_SUITE_P(TallFrames, DressTallScreenTest,
                         testing::Values(salon_test::PhoneFrame{720, 1280}, salon_test::PhoneFrame{1080, 1920}),
                         salon_test::frameName);

}  // namespace
}  // namespace dress_test
