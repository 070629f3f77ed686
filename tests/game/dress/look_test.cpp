// What the player sees of the worn items on the shipped asset set, on a
// short and two tall phone frames and with each of the four models: a
// chosen item wears the colour its card shows (both gloves and both shoes
// alike), the worn bag stands clear of the item panel, her eyes read as two
// eyes, and an earring chosen in an earlier module hangs on both ears.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "ShippedFixture.h"
#include "communal/AdapterScreen.h"
#include "engine/ui/ScrollView.h"
#include "support/DrawnFrame.h"
#include "support/ModelFace.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;
using salon_test::worldBox;

namespace dress_test {
namespace {

class DressLookTest : public ShippedAssetsTest, public testing::WithParamInterface<salon_test::FrameAndModel> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(std::get<0>(GetParam())); }
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        if (IsSkipped()) return;
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        resetGame(std::get<1>(GetParam()));
    }
    // Taps a category's box where it is seen (the strip is dragged to bring
    // the last boxes in) and then the grid's card n.
    void choose(DressUpScene* s, const std::string& category, int n) {
        auto* strip = dynamic_cast<ui::ScrollView*>(widget(s, "dress_Scroll"));
        ASSERT_NE(strip, nullptr);
        const Rect stripBox = worldBox(strip);
        ui::Widget* box = widget(s, category);
        ASSERT_NE(box, nullptr);
        if (centreOf(box).x > stripBox.getMaxX() - 30) {
            h->drag(Vec2(stripBox.getMaxX() - 20, stripBox.getMidY()),
                    Vec2(stripBox.getMinX() + 20, stripBox.getMidY()), 8);
            h->advance(1.0);
        }
        tapNode(box);
        h->advance(1.1);
        ASSERT_EQ(s->getCategory(), category);
        Node* card = s->getGridView()->getMenu()->getChildren().at(static_cast<size_t>(n - 1));
        tapNode(card);
        h->advance(3.0);  // the sparkle is over
    }
    // The colour seen a little below the top edge of a node's box, in its
    // middle: the fill of a card or an item, clear of its rim and label.
    static Pixel fillSeen(const DrawnFrame& frame, Node* node) {
        const Rect box = worldBox(node);
        return frame.at(Vec2(box.getMidX(), box.getMaxY() - 0.18 * box.size.height));
    }
};

TEST_P(DressLookTest, AChosenItemWearsTheColourOfItsCardAndPairsMatch) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // Each category's item; it goes on the category's bones (both gloves,
    // both shoes).
    const std::pair<const char*, int> table[] = {{"top", 2},   {"bottom", 3}, {"dress", 2}, {"suits", 3},
                                                 {"glove", 2}, {"bag", 3},    {"shoes", 2}};
    for (const auto& [category, number] : table) {
        SCOPED_TRACE(category);
        choose(s, category, number);
        // The item's picture is the first thing on its card.
        auto* item = dynamic_cast<MenuItemSprite*>(
            s->getGridView()->getMenu()->getChildren().at(static_cast<size_t>(number - 1)));
        Node* card = item ? item->getNormalImage() : nullptr;
        ASSERT_TRUE(card && !card->getChildren().empty());
        Node* icon = card->getChildren().at(0);
        const DrawnFrame frame;
        ASSERT_TRUE(frame.valid());
        const Pixel promised = fillSeen(frame, icon);
        for (int part = 1;; ++part) {
            const std::string bone = std::string(category) + "_" + std::to_string(part);
            if (!s->getModel()->getBone(bone)) break;
            Node* worn = display(s, bone);
            ASSERT_NE(worn, nullptr) << bone;
            const Pixel seen = fillSeen(frame, worn);
            EXPECT_LE(seen.distance(promised), 24)
                << bone << " shows (" << seen.r << ", " << seen.g << ", " << seen.b << "), its card (" << promised.r
                << ", " << promised.g << ", " << promised.b << ")";
        }
    }
}

// A chosen hair replaces the hair she wore, fringe and all: one hair of the
// card's colour, framing her face, nothing of it spread behind her head.
TEST_P(DressLookTest, AChosenHairReplacesHersInTheColourOfItsCard) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // Hair 2 is no model's own.
    choose(s, "hair", 2);
    EXPECT_EQ(GameData::getInstance()->getHairId(), 2);
    auto* item = dynamic_cast<MenuItemSprite*>(s->getGridView()->getMenu()->getChildren().at(1));
    Node* card = item ? item->getNormalImage() : nullptr;
    ASSERT_TRUE(card && !card->getChildren().empty());
    const DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    const Pixel promised = fillSeen(frame, card->getChildren().at(0));
    salon_test::expectWearsHair(frame, s->getModel(), promised);
}

// What she wears follows her figure: a top, a bottom, a dress and a suit
// each lie within her body's outline, none of them a box wider than her
// shoulders.
TEST_P(DressLookTest, WornClothesKeepToHerFigure) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    for (const auto& [category, number] : {std::pair{"top", 2}, {"bottom", 3}, {"dress", 2}, {"suits", 3}}) {
        SCOPED_TRACE(category);
        choose(s, category, number);
        const std::vector<Node*> worn = {display(s, "top_1"), display(s, "bottom_1"), display(s, "dress_1"),
                                         display(s, "suits_1")};
        salon_test::expectWithinHerFigure(display(s, "f_model"), worn, display(s, std::string(category) + "_1"), 8);
    }
}

// The category strip: every box seen is seen whole, at either end of the
// strip, and none lies under the up box beside it. The boxes stand apart,
// so one pair of frames (all of them shown, all hidden) shows each box in
// its own place.
TEST_P(DressLookTest, TheCategoryBoxesShowWholeAndClearOfTheUpBox) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    auto* strip = dynamic_cast<ui::ScrollView*>(widget(s, "dress_Scroll"));
    ui::Widget* up = widget(s, "dress_btn_up");
    ASSERT_TRUE(strip && up);
    const Rect upBox = worldBox(up);
    std::vector<Node*> boxes;
    for (const std::string& name : btnName) {
        ui::Widget* box = widget(s, name);
        ASSERT_NE(box, nullptr) << name;
        for (Node* other : boxes)
            ASSERT_FALSE(worldBox(box).intersectsRect(worldBox(other))) << name << " overlaps " << other->getName();
        boxes.push_back(box);
    }
    for (const char* end : {"left", "right"}) {
        SCOPED_TRACE(end);
        if (std::string(end) == "right") {
            const Rect stripBox = worldBox(strip);
            for (int i = 0; i < 2; ++i) {
                h->drag(Vec2(stripBox.getMaxX() - 20, stripBox.getMidY()),
                        Vec2(stripBox.getMinX() + 20, stripBox.getMidY()), 8);
                h->advance(1.5);
            }
        }
        const ScreenChange seen(boxes);
        EXPECT_EQ(seen.countInside(upBox), 0) << "a box lies under the up box";
        int seenBoxes = 0;
        for (Node* box : boxes) {
            const Rect whole = worldBox(box);
            std::vector<Vec2> own;
            for (const Vec2& p : seen.points())
                if (whole.containsPoint(p)) own.push_back(p);
            if (own.empty()) continue;
            ++seenBoxes;
            const Rect drawn = salon_test::boxAround(own);
            EXPECT_GE(drawn.size.width, whole.size.width - 3)
                << box->getName() << " is cut: " << drawn.size.width << " of its " << whole.size.width
                << " points seen";
            EXPECT_LE(drawn.getMaxX(), upBox.getMinX() - 6) << box->getName() << " runs up to the up box";
        }
        EXPECT_GE(seenBoxes, 5);
    }
}

TEST_P(DressLookTest, TheWornBagStandsClearOfTheItemPanel) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    choose(s, "bag", 1);
    Node* bag = display(s, "bag_1");
    ui::Widget* panel = widget(s, "dress_item_bg");
    ASSERT_TRUE(bag && panel);
    ASSERT_GT(ScreenChange({bag}).area(), 0.5 * worldBox(bag).size.width * worldBox(bag).size.height)
        << "the bag is not seen";
    EXPECT_EQ(ScreenChange({panel}).countInside(worldBox(bag)), 0) << "the item panel covers part of the bag";
}

// Her eyes: the eye bone's picture shows on each eye and not between them,
// her own eyes and a colour chosen in the make-up alike.
TEST_P(DressLookTest, HerEyesReadAsTwoEyes) {
    for (int eye : {0, 4}) {
        SCOPED_TRACE("eye colour " + std::to_string(eye));
        resetGame(std::get<1>(GetParam()));
        GameData::getInstance()->setEyeId(eye);
        DressUpScene* s = enter();
        ASSERT_NE(s, nullptr);
        Bone* bone = s->getModel()->getBone("f_eye");
        ASSERT_NE(bone, nullptr);
        Node* eyes = bone->getDisplayRenderNode();
        ASSERT_NE(eyes, nullptr);
        const Vec2 middle = salon_test::faceMiddle(eyes);
        const ScreenChange seen({eyes});
        const Rect box = seen.bounds();
        ASSERT_GT(seen.count(), 0);
        const double tall = box.size.height;
        EXPECT_EQ(seen.countInside(Rect(middle.x - 6, box.getMinY(), 12, tall)), 0)
            << "the eyes' picture runs across between her eyes";
        EXPECT_GT(seen.countInside(Rect(middle.x - 40, box.getMinY(), 30, tall)), 0) << "no left eye";
        EXPECT_GT(seen.countInside(Rect(middle.x + 10, box.getMinY(), 30, tall)), 0) << "no right eye";
    }
}

// An earring chosen in the make-up goes on the first earring bone alone as
// one picture: it shows on both her ears.
TEST_P(DressLookTest, AnEarringFromTheMakeUpHangsOnBothEars) {
    GameData::getInstance()->setEarringId(3);
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    Node* earring = display(s, "earings_1");
    Node* eyes = display(s, "f_eye");
    ASSERT_TRUE(earring && eyes);
    salon_test::expectOnBothEars(earring, eyes, 65);
}

// Her blink: while her eyes are closed nothing of her open eyes shows
// around the closed ones.
TEST_P(DressLookTest, HerClosedEyesCoverHerEyes) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    salon_test::expectBlinkCoversHerEyes(display(s, "f_close_eye"), display(s, "f_eye"), [&] { h->step(); });
}

// The background is her room's colours, with nothing written on it.
TEST_P(DressLookTest, NothingIsWrittenOnTheBackground) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    s->getContentLayer()->setVisible(false);
    s->getUILayer()->setVisible(false);
    const DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(salon_test::unevenRows(frame, 6), 0);
}

// Shoes are shoes: a foot longer than the ankle is wide, in the card's
// colour, with nothing written on them. Her figure plays no part, so one
// model serves.
using DressShoesTest = DressLookTest;

TEST_P(DressShoesTest, ShoesAreShoesInTheirCardsColourWithNothingWrittenOnThem) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // The cards in view.
    for (int number : {1, 2, 3}) {
        SCOPED_TRACE("shoes " + std::to_string(number));
        choose(s, "shoes", number);
        auto* item = dynamic_cast<MenuItemSprite*>(
            s->getGridView()->getMenu()->getChildren().at(static_cast<size_t>(number - 1)));
        Node* card = item ? item->getNormalImage() : nullptr;
        ASSERT_TRUE(card && !card->getChildren().empty());
        Pixel promised;
        {
            const DrawnFrame frame;
            ASSERT_TRUE(frame.valid());
            promised = fillSeen(frame, card->getChildren().at(0));
        }
        for (const char* bone : {"shoes_1", "shoes_2"}) {
            SCOPED_TRACE(bone);
            Node* shoe = display(s, bone);
            ASSERT_NE(shoe, nullptr);
            // Its outline where it is seen: the ankle in its top quarter
            // much narrower than the foot in its bottom quarter.
            const ScreenChange seen({shoe});
            ASSERT_GT(seen.count(), 0) << "not seen";
            const Rect box = seen.bounds();
            auto widthWithin = [&](double y0, double y1) {
                std::vector<Vec2> band;
                for (const Vec2& p : seen.points())
                    if (p.y >= y0 && p.y < y1) band.push_back(p);
                return salon_test::boxAround(band).size.width;
            };
            const double ankle = widthWithin(box.getMaxY() - box.size.height / 4, box.getMaxY() + 1);
            const double foot = widthWithin(box.getMinY(), box.getMinY() + box.size.height / 4);
            EXPECT_LE(ankle, 0.7 * foot) << "ankle " << ankle << " points wide, foot " << foot;
            // Nothing written on it: seen alone, every row across it shows
            // the card's colour in at most two stretches (the laces part
            // the instep); writing breaks a row into many.
            const salon_test::OnlyShown only(shoe);
            const DrawnFrame alone;
            ASSERT_TRUE(alone.valid());
            GLView* view = Director::getInstance()->getOpenGLView();
            const Vec2 a = view->convertPointToFramePixel(Vec2(box.getMinX() - 2, box.getMaxY() + 2));
            const Vec2 b = view->convertPointToFramePixel(Vec2(box.getMaxX() + 2, box.getMinY() - 2));
            int worst = 0;
            for (int row = static_cast<int>(a.y); row <= static_cast<int>(b.y); ++row) {
                int runs = 0;
                bool inside = false;
                for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x) {
                    const bool fill = alone.pixel(x, row).distance(promised) <= 24;
                    runs += fill && !inside;
                    inside = fill;
                }
                worst = std::max(worst, runs);
            }
            EXPECT_GE(worst, 1) << "the shoe is not of its card's colour";
            EXPECT_LE(worst, 2) << "a row across the shoe shows its colour in " << worst << " stretches";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FramesAndModels, DressLookTest, salon_test::framesAndModels(),
                         salon_test::frameAndModelName);
INSTANTIATE_TEST_SUITE_P(Frames, DressShoesTest, testing::Combine(salon_test::phoneFrames(), testing::Values(0)),
                         salon_test::frameAndModelName);

}  // namespace
}  // namespace dress_test
