// What the player sees of the worn items on the shipped asset set, on a
// short and two tall phone frames and with each of the four models: a
// chosen item wears the colour its card shows (both gloves and both shoes
// alike), the worn bag stands clear of the item panel, her eyes read as two
// eyes, and an earring chosen in an earlier module or here hangs on both
// ears, the same drop on each, here and in the photo.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "ShippedFixture.h"
#include "communal/AdapterScreen.h"
#include "engine/ui/ScrollView.h"
#include "scene/PhotoScene.h"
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
        // An eye as the make-up's close-up shows it: wider than tall, its
        // white around the iris.
        std::vector<Vec2> left;
        for (const Vec2& p : seen.points())
            if (p.x < middle.x) left.push_back(p);
        const Rect leftEye = salon_test::boxAround(left);
        EXPECT_GT(leftEye.size.width, leftEye.size.height) << "her eye is taller than wide";
        const DrawnFrame frame;
        int white = 0;
        for (const Vec2& p : left) {
            const Pixel c = frame.at(p);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
        EXPECT_GT(white, static_cast<int>(left.size()) / 5) << "no white in her eye";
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

// Gloves are worn on her hands, at her sides: each glove lies partly over
// her figure in what she wears, not in the air beside her.
TEST_P(DressLookTest, GlovesRestAgainstHerSides) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    choose(s, "glove", 2);
    std::vector<Node*> figure;
    for (const char* bone : {"f_model", "top_1", "bottom_1", "dress_1", "suits_1"})
        if (Node* n = display(s, bone)) figure.push_back(n);
    Node* gloves[] = {display(s, "glove_1"), display(s, "glove_2")};
    ASSERT_TRUE(gloves[0] && gloves[1]);
    for (Node* g : gloves) g->setVisible(false);
    const ScreenChange her(figure);
    for (Node* g : gloves) g->setVisible(true);
    std::set<std::pair<long, long>> body;
    for (const Vec2& p : her.points()) body.emplace(std::lround(p.x), std::lround(p.y));
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "glove 1" : "glove 2");
        const ScreenChange glove({gloves[side]});
        ASSERT_GT(glove.count(), 20) << "the glove is not seen";
        int over = 0;
        for (const Vec2& p : glove.points()) over += body.count({std::lround(p.x), std::lround(p.y)}) > 0;
        EXPECT_GT(over, glove.count() / 20) << "the glove hangs beside her: " << over << " of its " << glove.count()
                                            << " pixels over her";
    }
}

// The fringe of the hair she wears lies along her hairline: her brows are
// seen whole under it.
TEST_P(DressLookTest, HerFringeLeavesHerBrowsSeen) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    Node* brows = display(s, "f_brow");
    Node* fringe = display(s, "hair_2");
    ASSERT_TRUE(brows && fringe);
    ASSERT_TRUE(fringe->isVisible());
    const int seen = ScreenChange({brows}).count();
    fringe->setVisible(false);
    const int bare = ScreenChange({brows}).count();
    fringe->setVisible(true);
    ASSERT_GT(bare, 20) << "no brows";
    EXPECT_GE(seen, bare * 0.95) << "the fringe hides her brows: " << seen << " of " << bare << " pixels seen";
}

// An earring picked in the dress-up is a drop on each ear, the same on
// both; the photo then shows the same pair.
TEST_P(DressLookTest, AnEarringPickedHereIsTheSameDropOnBothEarsHereAndInThePhoto) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    choose(s, "earings", 1);
    {
        SCOPED_TRACE("dress-up");
        ASSERT_NE(display(s, "f_eye"), nullptr);
        salon_test::expectOnBothEars({display(s, "earings_1"), display(s, "earings_2")}, display(s, "f_eye"), 65);
    }
    tapNode(ui::Helper::seekWidgetByName(s->getRoot(), "next"));
    PhotoScene* photo = waitFor<PhotoScene>(6);
    ASSERT_NE(photo, nullptr);
    h->advance(1.5);
    SCOPED_TRACE("photo");
    auto shown = [photo](const char* bone) {
        Bone* b = photo->getModel() ? photo->getModel()->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    };
    ASSERT_NE(shown("f_eye"), nullptr);
    salon_test::expectOnBothEars({shown("earings_1"), shown("earings_2")}, shown("f_eye"), 70);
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

// The worn items on their own: her figure plays no part, so one model
// serves.
class DressItemsTest : public DressLookTest {
protected:
    // The colour card n of the grid promises.
    Pixel cardColour(DressUpScene* s, int n) {
        auto* item = dynamic_cast<MenuItemSprite*>(
            s->getGridView()->getMenu()->getChildren().at(static_cast<size_t>(n - 1)));
        Node* card = item ? item->getNormalImage() : nullptr;
        EXPECT_TRUE(card && !card->getChildren().empty());
        if (!card || card->getChildren().empty()) return {};
        const DrawnFrame frame;
        EXPECT_TRUE(frame.valid());
        return fillSeen(frame, card->getChildren().at(0));
    }
};

// A worn item drawn alone (everything else of the scene hidden) and read
// back over its box, row by row in frame pixels.
class ItemAlone {
public:
    explicit ItemAlone(Node* worn) {
        const Rect box = worldBox(worn);
        const salon_test::OnlyShown only(worn);
        GLView* view = Director::getInstance()->getOpenGLView();
        const Vec2 a = view->convertPointToFramePixel(Vec2(box.getMinX() - 2, box.getMaxY() + 2));
        const Vec2 b = view->convertPointToFramePixel(Vec2(box.getMaxX() + 2, box.getMinY() - 2));
        m_x0 = static_cast<int>(a.x), m_y0 = static_cast<int>(a.y);
        m_x1 = static_cast<int>(b.x), m_y1 = static_cast<int>(b.y);
        m_frame = std::make_unique<DrawnFrame>();
        m_clear = m_frame->pixel(0, 0);
    }
    bool valid() const { return m_frame->valid(); }
    // The most stretches of a colour along one row across the item.
    int mostRunsOf(const Pixel& colour) const {
        int worst = 0;
        for (int row = m_y0; row <= m_y1; ++row) {
            int runs = 0;
            bool inside = false;
            for (int x = m_x0; x <= m_x1; ++x) {
                const bool fill = m_frame->pixel(x, row).distance(colour) <= 24;
                runs += fill && !inside;
                inside = fill;
            }
            worst = std::max(worst, runs);
        }
        return worst;
    }
    // How wide the item is drawn over its top and its bottom quarter, in
    // frame pixels.
    std::pair<int, int> topAndBottomWidths() const {
        int top = -1, bottom = -1;
        for (int row = m_y0; row <= m_y1; ++row)
            for (int x = m_x0; x <= m_x1; ++x)
                if (m_frame->pixel(x, row).distance(m_clear) >= 16) {
                    if (top < 0) top = row;
                    bottom = row;
                }
        if (top < 0) return {0, 0};
        const int quarter = std::max(1, (bottom - top + 1) / 4);
        return {widthOver(top, top + quarter), widthOver(bottom - quarter + 1, bottom + 1)};
    }

private:
    int widthOver(int row0, int row1) const {
        int left = m_x1 + 1, right = m_x0 - 1;
        for (int row = row0; row < row1; ++row)
            for (int x = m_x0; x <= m_x1; ++x)
                if (m_frame->pixel(x, row).distance(m_clear) >= 16) left = std::min(left, x), right = std::max(right, x);
        return std::max(0, right - left + 1);
    }
    std::unique_ptr<DrawnFrame> m_frame;
    Pixel m_clear;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
};

// Nothing written on a worn item: drawn alone, every row across it shows
// the promised colour in at most two stretches (a hat's brim either side of
// its band, a bag's handle either side of the gap, laces parting a shoe's
// instep); writing breaks a row into many.
void expectNothingWrittenOn(const ItemAlone& alone, const Pixel& promised) {
    ASSERT_TRUE(alone.valid());
    const int worst = alone.mostRunsOf(promised);
    EXPECT_GE(worst, 1) << "it is not of its card's colour";
    EXPECT_LE(worst, 2) << "a row across it shows its colour in " << worst << " stretches";
}

// Shoes are shoes: a foot longer than the ankle is wide, in the card's
// colour, with nothing written on them.
TEST_P(DressItemsTest, ShoesAreShoesInTheirCardsColourWithNothingWrittenOnThem) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    // The cards in view.
    for (int number : {1, 2, 3}) {
        SCOPED_TRACE("shoes " + std::to_string(number));
        choose(s, "shoes", number);
        const Pixel promised = cardColour(s, number);
        for (const char* bone : {"shoes_1", "shoes_2"}) {
            SCOPED_TRACE(bone);
            Node* shoe = display(s, bone);
            ASSERT_NE(shoe, nullptr);
            // Its outline: the ankle in its top quarter much narrower than
            // the foot in its bottom quarter.
            const ItemAlone alone(shoe);
            const auto [ankle, foot] = alone.topAndBottomWidths();
            EXPECT_LE(ankle, 0.7 * foot) << "ankle " << ankle << " pixels wide, foot " << foot;
            expectNothingWrittenOn(alone, promised);
        }
    }
}

// Mittens, a bag and a hat: each in its card's colour with nothing written
// on it.
TEST_P(DressItemsTest, WornAccessoriesCarryNoWriting) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    const std::pair<const char*, std::vector<const char*>> table[] = {
        {"glove", {"glove_1", "glove_2"}}, {"headwear", {"headwear_1"}}, {"bag", {"bag_1"}}};
    for (const auto& [category, bones] : table) {
        for (int number : {1, 2}) {
            SCOPED_TRACE(std::string(category) + " " + std::to_string(number));
            choose(s, category, number);
            const Pixel promised = cardColour(s, number);
            for (const char* bone : bones) {
                SCOPED_TRACE(bone);
                Node* worn = display(s, bone);
                ASSERT_NE(worn, nullptr);
                expectNothingWrittenOn(ItemAlone(worn), promised);
            }
        }
    }
}

// A hat sits on her hair under the bar: none of the bar's buttons hides
// any of it.
TEST_P(DressItemsTest, TheHatIsSeenWholeUnderTheBar) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    choose(s, "headwear", 1);
    Node* hat = display(s, "headwear_1");
    ASSERT_NE(hat, nullptr);
    EXPECT_GE(seenShare(hat), 0.99);
}

INSTANTIATE_TEST_SUITE_P(FramesAndModels, DressLookTest, salon_test::framesAndModels(),
                         salon_test::frameAndModelName);
INSTANTIATE_TEST_SUITE_P(Frames, DressItemsTest, testing::Combine(salon_test::phoneFrames(), testing::Values(0)),
                         salon_test::frameAndModelName);

}  // namespace
}  // namespace dress_test
