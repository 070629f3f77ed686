// What the player sees of the photo scene on the shipped asset set, on a
// short and two tall phone frames and with each of the four models: the
// chosen superstar is seen beside her rather than behind her, with nothing
// written on her and legs that show (hers too, with the palest model), the mascot stays whole on the screen,
// the star tiles stand clear of their panel's rim, the hint hand points at
// the star button it hints at, and her earring hangs on both ears.
#include <tuple>

#include "PhotoShippedFixture.h"
#include "engine/armature/Bone.h"
#include "engine/ui/Widget.h"
#include "support/DrawnFrame.h"
#include "support/ModelFace.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

namespace photo_test {
namespace {

using engine::Rect;
using engine::ui::Widget;
using salon_test::ScreenChange;
using salon_test::worldBox;

class PhotoLookTest : public PhotoShippedAssetsTest, public testing::WithParamInterface<salon_test::FrameAndModel> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(std::get<0>(GetParam())); }
    void SetUp() override {
        PhotoShippedAssetsTest::SetUp();
        if (IsSkipped()) return;
        GameData::getInstance()->setModelId(std::get<1>(GetParam()));
    }
    void tap(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Size s = n->getContentSize();
        const Vec2 p = n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        h->tap(p.x, p.y);
    }
    // Opens the superstar panel with its button and picks star `star`.
    void chooseStar(PhotoScene* p, int star) {
        tap(find(p->getRoot(), "btn_people"));
        h->advance(0.5);
        ASSERT_TRUE(p->getChoosePanel()->isVisible());
        tap(find(p->getChoosePanel(), ("btn_people_" + std::to_string(star)).c_str()));
        h->advance(0.5);
    }
    engine::Node* display(PhotoScene* p, const char* bone) const {
        engine::Bone* b = p->getModel() ? p->getModel()->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
};

TEST_P(PhotoLookTest, TheChosenSuperstarIsSeenBesideHer) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    for (int star = 1; star <= 4; ++star) {
        SCOPED_TRACE("star " + std::to_string(star));
        chooseStar(p, star);
        if (HasFatalFailure()) return;
        ASSERT_FALSE(p->getChoosePanel()->isVisible());
        // How much of her the player sees beside the model, against all of
        // her with the model out of the way.
        const double seen = ScreenChange({p->getStarSprite()}).area();
        p->getModel()->setVisible(false);
        const double whole = ScreenChange({p->getStarSprite()}).area();
        p->getModel()->setVisible(true);
        ASSERT_GT(whole, 0);
        EXPECT_GT(seen, 0.75 * whole) << "the superstar shows " << seen << " of her " << whole << " square points";
    }
}

TEST_P(PhotoLookTest, TheHintHandPointsAtTheStarButton) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Sprite* hand = p->getTipsHand();
    Widget* star = find(p->getRoot(), "btn_people");
    ASSERT_TRUE(hand && star);
    const Rect drawn = ScreenChange({hand}).bounds();
    const Rect button = worldBox(star);
    ASSERT_GT(drawn.size.width, 0) << "no hand seen";
    EXPECT_TRUE(drawn.getMidX() > button.getMinX() && drawn.getMidX() < button.getMaxX())
        << "the hand at x " << drawn.getMidX() << ", the star button from " << button.getMinX() << " to "
        << button.getMaxX();
    EXPECT_TRUE(drawn.getMaxY() > button.getMinY() - 60 && drawn.getMaxY() < button.getMaxY())
        << "the hand's tip at y " << drawn.getMaxY() << ", the star button from " << button.getMinY() << " to "
        << button.getMaxY();
    // The button it points at answers there, and the hand goes.
    tap(star);
    h->advance(0.5);
    EXPECT_TRUE(p->getChoosePanel()->isVisible());
    EXPECT_EQ(p->getTipsHand(), nullptr);
}

// The earring chosen in the make-up goes on the first earring bone alone as
// one picture (her model rebuilt from the game's state, no dress-up in
// between): it shows on both her ears.
TEST_P(PhotoLookTest, HerEarringHangsOnBothEars) {
    GameData::getInstance()->setEarringId(5);
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Node* earring = display(p, "earings_1");
    engine::Node* eyes = display(p, "f_eye");
    ASSERT_TRUE(earring && eyes);
    salon_test::expectOnBothEars(earring, eyes, 70);
}

// The hair chosen earlier is the only hair she wears in the photo (her
// model rebuilt from the game's state): the colour of its card.
TEST_P(PhotoLookTest, TheChosenHairIsTheOnlyHairSheWears) {
    GameData::getInstance()->setHairId(2);
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    const salon_test::DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    salon_test::expectWearsHair(frame, p->getModel(), salon_test::pictureColour("content/makeup/hair/icon/2.png", 0.5, 0.3));
}

// The clothes she comes with follow her figure in the photo too, no box
// wider than her shoulders beside the superstar.
TEST_P(PhotoLookTest, HerClothesKeepToHerFigure) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    const std::vector<engine::Node*> worn = {display(p, "top_1"), display(p, "bottom_1")};
    for (engine::Node* item : worn) salon_test::expectWithinHerFigure(display(p, "f_model"), worn, item, 8);
}

// The superstar as the player sees her beside the model: nothing written on
// her dress, and her lower legs stand out against the background instead of
// melting into it.
TEST_P(PhotoLookTest, EachSuperstarIsDrawnWithoutWritingAndWithLegsThatShow) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    for (int star = 1; star <= 4; ++star) {
        SCOPED_TRACE("star " + std::to_string(star));
        chooseStar(p, star);
        if (HasFatalFailure()) return;
        engine::Sprite* her = p->getStarSprite();
        ASSERT_NE(her, nullptr);
        const engine::Size size = her->getContentSize();
        // A point of her picture, as fractions from its top-left corner.
        auto point = [&](double fx, double fy) {
            return her->convertToWorldSpace(Vec2(size.width * fx, size.height * (1 - fy)));
        };
        const salon_test::DrawnFrame frame;
        her->setVisible(false);
        const salon_test::DrawnFrame behind;
        her->setVisible(true);
        ASSERT_TRUE(frame.valid() && behind.valid());
        // Her chest: one colour, that of her dress's middle.
        const salon_test::Pixel dress = frame.at(point(0.5, 0.4));
        int written = 0;
        for (double fy = 0.29; fy <= 0.335; fy += 0.005)
            for (double fx = 0.42; fx <= 0.58; fx += 0.01) written += frame.at(point(fx, fy)).distance(dress) > 24;
        EXPECT_EQ(written, 0) << "writing on her dress";
        // Her lower legs, against what lies behind them.
        for (double fx : {0.445, 0.555}) {
            const salon_test::Pixel leg = frame.at(point(fx, 0.86)), ground = behind.at(point(fx, 0.86));
            EXPECT_GE(leg.distance(ground), 60) << "her leg at " << fx << " is hardly seen against the background";
        }
    }
}

// Her lower legs stand out against the photo's background with every
// model, the palest one too, instead of melting into it (on the screen and
// so in the photo).
TEST_P(PhotoLookTest, HerLegsShowAgainstTheBackground) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    auto* figure = dynamic_cast<engine::Sprite*>(display(p, "f_model"));
    ASSERT_NE(figure, nullptr);
    const engine::Size size = figure->getContentSize();
    auto point = [&](double fx, double fy) {
        return figure->convertToWorldSpace(Vec2(size.width * fx, size.height * (1 - fy)));
    };
    const salon_test::DrawnFrame frame;
    p->getModel()->setVisible(false);
    const salon_test::DrawnFrame behind;
    p->getModel()->setVisible(true);
    ASSERT_TRUE(frame.valid() && behind.valid());
    for (double fx : {0.445, 0.555}) {
        const salon_test::Pixel leg = frame.at(point(fx, 0.86)), ground = behind.at(point(fx, 0.86));
        EXPECT_GE(leg.distance(ground), 60) << "her leg at " << fx << " is hardly seen against the background";
    }
}

// Wherever the mascot jumps when a superstar is chosen, it stays whole on
// the screen, also where it leans in at the screen's edges.
TEST_P(PhotoLookTest, TheMascotStaysWholeOnTheScreenWhereverItJumps) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Sprite* mascot = p->getMascot();
    ASSERT_NE(mascot, nullptr);
    // What of it is seen with nothing in front of it.
    auto seenArea = [&] {
        p->getModel()->setVisible(false);
        p->getStarSprite()->setVisible(false);
        p->getUILayer()->setVisible(false);
        const double area = ScreenChange({mascot}).area();
        p->getModel()->setVisible(true);
        p->getStarSprite()->setVisible(true);
        p->getUILayer()->setVisible(true);
        return area;
    };
    const double whole = seenArea() / (mascot->getScaleX() * mascot->getScaleY());
    ASSERT_GT(whole, 0);
    bool left = false, right = false;
    for (int i = 0; i < 40 && !(left && right); ++i) {
        chooseStar(p, 1);
        if (HasFatalFailure()) return;
        h->advance(0.5);  // the wiggle is over
        const Vec2 at = mascot->getPosition();
        left = left || at.x < 100;
        right = right || at.x > 540;
        const double expected = whole * mascot->getScaleX() * mascot->getScaleY();
        EXPECT_GT(seenArea(), 0.95 * expected) << "the mascot at (" << at.x << ", " << at.y << ") is cut off";
    }
    EXPECT_TRUE(left && right) << "the mascot never jumped to both edges";
}

// The superstar panel: each star tile stands on the board's face, with the
// face showing all round it, clear of the board's rim and of the next tile.
TEST_P(PhotoLookTest, TheStarTilesStandClearOfThePanelRimAndEachOther) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    tap(find(p->getRoot(), "btn_people"));
    h->advance(1.0);
    ASSERT_TRUE(p->getChoosePanel()->isVisible());
    const salon_test::Pixel face = salon_test::pictureColour("studio/ui/studio_ui/show/pop_bg.png", 0.5, 0.5);
    const salon_test::DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    for (int star = 1; star <= 4; ++star) {
        SCOPED_TRACE("star " + std::to_string(star));
        Widget* tile = find(p->getChoosePanel(), ("btn_people_" + std::to_string(star)).c_str());
        ASSERT_NE(tile, nullptr);
        const Rect box = worldBox(tile);
        constexpr double kOut = 6;
        const Vec2 around[] = {{box.getMinX() - kOut, box.getMidY()}, {box.getMaxX() + kOut, box.getMidY()},
                               {box.getMidX(), box.getMinY() - kOut}, {box.getMidX(), box.getMaxY() + kOut},
                               {box.getMinX() - kOut, box.getMinY() - kOut}, {box.getMaxX() + kOut, box.getMaxY() + kOut}};
        for (const Vec2& at : around) {
            const salon_test::Pixel seen = frame.at(at);
            EXPECT_LE(seen.distance(face), 10) << "beside the tile at (" << at.x << ", " << at.y << ") ("
                                               << seen.r << ", " << seen.g << ", " << seen.b << ")";
        }
    }
}

// Her blink on the model rebuilt for the photo: while her eyes are closed
// nothing of her open eyes shows around the closed ones.
TEST_P(PhotoLookTest, HerClosedEyesCoverHerEyes) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    salon_test::expectBlinkCoversHerEyes(display(p, "f_close_eye"), display(p, "f_eye"), [&] { h->step(); });
}

// The photo in its frame is the scene as taken: nothing written over it,
// and nothing written on the background it was taken against.
TEST_P(PhotoLookTest, NothingIsWrittenOverThePhotoOrItsBackground) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    tap(find(p->getRoot(), "btn_canmera"));
    h->advance(1.0);
    ASSERT_TRUE(p->getPhotoFrame()->isVisible());
    Widget* mask = find(p->getPhotoFrame(), "photo_mask");
    ASSERT_NE(mask, nullptr);
    const Rect framed = worldBox(mask);
    const Rect inside(framed.getMinX() + 8, framed.getMinY() + 8, framed.size.width - 16, framed.size.height - 16);
    EXPECT_EQ(ScreenChange({mask}).countInside(inside), 0) << "the frame picture writes over the photo";
    p->getPhotoFrame()->setVisible(false);
    p->getContentLayer()->setVisible(false);
    p->getUILayer()->setVisible(false);
    const salon_test::DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(salon_test::unevenRows(frame, 6), 0) << "writing on the background";
}

INSTANTIATE_TEST_SUITE_P(FramesAndModels, PhotoLookTest, salon_test::framesAndModels(),
                         salon_test::frameAndModelName);
// The 3:4 tablet of the screen table, wider than the design box.
INSTANTIATE_TEST_SUITE_P(TabletAndModels, PhotoLookTest,
                         testing::Combine(testing::Values(salon_test::PhoneFrame{1536, 2048}), testing::Values(0, 1, 2, 3)),
                         salon_test::frameAndModelName);

}  // namespace
}  // namespace photo_test
