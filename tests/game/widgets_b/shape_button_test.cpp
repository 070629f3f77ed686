// The shape button: its alpha hit test on the pixels it really shows, the
// grey press and the click, through the real dispatcher and frames.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetsFixture.h"
#include "engine/render/Image.h"
#include "other/ShapeButton.h"

using namespace engine;

namespace {

// Paints a picture whose alpha falls in steps from left to right, so the x of a press alone picks
// the pixel that decides the hit. With the box at 80..120, a press at x reads column x - 80: 95
// gives column 15, in the band of alpha 51. A claimed press turns the button grey and is
// swallowed; its end restores white and clicks only if it falls inside the box. The base fixture's
// `caught` counts the touches that went past the button.
class ShapeButtonTest : public widgets_test::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // Four vertical bands, 10 pixels each, of alpha 255, 51, 50 and 0.
        putPaintedPicture("bands.png", 40, 40, [](int x, int) {
            static const unsigned char alpha[4] = {255, 51, 50, 0};
            return std::vector<unsigned char>{200, 40, 40, alpha[x / 10]};
        });
        button = ShapeButton::create("bands.png");
        ASSERT_NE(button, nullptr);
        button->setPosition(100, 100);  // box 80..120 on both axes
        button->setClickCallback([this](ShapeButton* b) {
            EXPECT_EQ(b, button);
            ++clicks;
        });
        stage->addChild(button);
        h->step();
    }
    ShapeButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ShapeButtonTest, TheCapturedPictureHoldsTheSpritesOwnPixels) {
    Image* image = button->getImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 40);
    ASSERT_EQ(image->getHeight(), 40);
    const unsigned char* data = image->getData();
    for (int band = 0; band < 4; ++band) {
        static const unsigned char alpha[4] = {255, 51, 50, 0};
        // Four bytes a pixel with alpha last: row 20, column 15 for band 1 is byte (800 + 15) * 4
        // + 3 = 3263. Every row is painted alike, so this checks the columns and not which way up
        // the picture is.
        EXPECT_EQ(data[(20 * 40 + band * 10 + 5) * 4 + 3], alpha[band]) << "band " << band;
    }
}

// Where a press lands: which band of the picture, or outside its box.
struct HitCase {
    const char* name;
    double x, y;
    bool claimed;
    unsigned char alpha;  // of the pixel read (0 when none was read)
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ShapeButtonHitTest : public ShapeButtonTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShapeButtonHitTest, OnlyClearlyVisiblePixelsClaimTheTouch) {
    const HitCase& c = GetParam();
    h->touchDown(c.x, c.y);
    EXPECT_EQ(button->isPressed(), c.claimed);
    EXPECT_EQ(caught, c.claimed ? 0 : 1) << "a refused touch goes on to the listeners below";
    EXPECT_EQ(button->getColor(), c.claimed ? Color3B::GRAY : Color3B::WHITE);
    EXPECT_EQ(button->getTouchedPixel()[3], c.alpha);
    h->touchUp(c.x, c.y);
    EXPECT_EQ(clicks, c.claimed ? 1 : 0);
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
}

// Alpha 51 and 50 sit on either side of the limit. The two kinds of zero differ: at 115 a
// transparent pixel is read, while outside the box none is. The case names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Bands, ShapeButtonHitTest,
                         ::testing::Values(HitCase{"opaque", 85, 100, true, 255},
                                           HitCase{"alpha51", 95, 100, true, 51},
                                           HitCase{"alpha50", 105, 100, false, 50},
                                           HitCase{"transparentInsideTheBox", 115, 100, false, 0},
                                           HitCase{"outsideTheBox", 70, 100, false, 0},
                                           HitCase{"aboveTheBox", 85, 125, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeButtonTest, ACancelledPressInsideClicksLikeARelease) {
    h->touchDown(85, 100);
    // The cancel point is still inside the box, so it is treated just as a release there would be.
    h->touchCancel(86, 101);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
}

TEST_F(ShapeButtonTest, AReleaseOutsideTheBoxRestoresWhiteWithoutAClick) {
    h->touchDown(85, 100);
    EXPECT_EQ(button->getColor(), Color3B::GRAY);
    // x = 150 is past the right edge at 120. The press keeps its claim although the finger has
    // left the box; only the point of release decides about the click.
    h->touchMove(150, 100);
    EXPECT_EQ(button->getColor(), Color3B::GRAY) << "moves change nothing";
    h->touchUp(150, 100);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getColor(), Color3B::WHITE);
    EXPECT_EQ(caught, 0) << "the claimed touch was swallowed";
}

TEST_F(ShapeButtonTest, AClickMayTakeTheButtonOffTheStage) {
    button->setClickCallback([this](ShapeButton* b) {
        ++clicks;
        // The button leaves the stage from inside its own callback, so it must outlive the rest of
        // its touch handling. The two frames stepped later would bring out trouble left behind by
        // the removal.
        b->removeFromParent();
    });
    h->touchDown(85, 100);
    h->touchUp(85, 100);
    h->step(2);
    EXPECT_EQ(clicks, 1);
    h->tap(85, 100);
    EXPECT_EQ(caught, 1) << "the removed button takes no more touches";
}

TEST_F(ShapeButtonTest, AMissingPictureGivesNoButton) {
    EXPECT_EQ(ShapeButton::create("missing.png"), nullptr);
    EXPECT_TRUE(h->log().contains("missing.png"));
}

}  // namespace
