// The dress-up screen as the player sees it on the shipped asset set, on a
// short and two tall phone frames: the grid shows whole cards clear of the
// desk, choosing shoes lowers the desk below her feet and shoes, on a tall
// screen she stands whole above the raised desk, and each way out of the
// scene has one button on the screen.
#include <algorithm>
#include <map>
#include <set>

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

// A tall screen has room for all of her above the raised desk: she comes in
// standing on it, seen whole, her shoes clear of the desk and its strip.
using DressTallScreenTest = DressScreenTest;

TEST_P(DressTallScreenTest, SheStandsWholeAboveTheRaisedDesk) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->getUpBox()->isSelected()) << "the desk is not raised";
    Node* model = s->getModel();
    double alone = 0;
    {
        const salon_test::OnlyShown only(model);
        alone = ScreenChange({model}).area();
    }
    ASSERT_GT(alone, 0);
    const double seen = ScreenChange({model}).area();
    EXPECT_GE(seen, 0.99 * alone) << "only " << seen << " of her " << alone << " square points are seen";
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
