// The screen adapter and border placement on the frame sizes of the
// devices the game meets.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "communal/AdapterScreen.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "other/BorderPosition.h"

using namespace engine;

namespace {

// Without a design size the view is not ready for placement, so a test using this has to call
// setUpScreenAdapter before it reads sizes or places nodes.
salon_test::Harness::Options frame(double w, double h) {
    salon_test::Harness::Options o;
    o.frameSize = Size(w, h);
    o.designSize = Size(0, 0);  // the adapter sets its own
    return o;
}

// The smaller of the two scales to 640 x 960 decides. For 720 x 1280 they are 1.125 and 1.333, so
// the design size is 720 / 1.125 = 640 by 1280 / 1.125 = 1137.78.
struct FrameCase {
    double frameW, frameH;
    double designW, designH;  // design resolution = window size in design units
    // Half of what the design resolution has beyond 640 x 960 on each axis: (1137.78 - 960) / 2 =
    // 88.89 for a tall frame, (720 - 640) / 2 = 40 for a wide one.
    double offsetX, offsetY;
};
// GoogleTest finds this by argument-dependent lookup and prints the frame size in its messages
// instead of the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.frameW << " x " << c.frameH; }

class AdapterFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AdapterFrames, DesignResolutionOffsetAndVisibleArea) {
    const FrameCase c = GetParam();
    // The harness has to exist before the adapter is set up, since the result depends on the frame
    // it provides.
    salon_test::Harness h(frame(c.frameW, c.frameH));
    AdapterScreen* adapter = AdapterScreen::getInstance();
    adapter->setUpScreenAdapter(640, 960);

    Director* d = Director::getInstance();
    const Size res = h.view()->getDesignResolutionSize();
    // The expected values are rounded to two decimals (1137.777... is written as 1137.78), hence
    // the tolerance of 0.01.
    EXPECT_NEAR(res.width, c.designW, 0.01);
    EXPECT_NEAR(res.height, c.designH, 0.01);
    EXPECT_EQ(h.view()->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(d->getWinSize().width, c.designW, 0.01);
    EXPECT_NEAR(d->getWinSize().height, c.designH, 0.01);
    // The resolution has the frame's aspect: all of it is visible.
    EXPECT_NEAR(d->getVisibleOrigin().x, 0, 1e-6);
    EXPECT_NEAR(d->getVisibleOrigin().y, 0, 1e-6);
    EXPECT_NEAR(d->getVisibleSize().width, c.designW, 0.01);
    EXPECT_NEAR(d->getVisibleSize().height, c.designH, 0.01);
    EXPECT_NEAR(adapter->m_offset.x, c.offsetX, 0.01);
    EXPECT_NEAR(adapter->m_offset.y, c.offsetY, 0.01);
    // The design box stays 640 x 960 on every frame; the resolution and the offset are what change
    // around it.
    EXPECT_DOUBLE_EQ(adapter->m_designSize.width, 640);
    EXPECT_DOUBLE_EQ(adapter->m_designSize.height, 960);
}

INSTANTIATE_TEST_SUITE_P(Devices, AdapterFrames,
                         ::testing::Values(FrameCase{640, 960, 640, 960, 0, 0},
                                           FrameCase{720, 1280, 640, 1137.78, 0, 88.89},
                                           FrameCase{800, 1280, 640, 1024, 0, 32},
                                           FrameCase{1080, 1920, 640, 1137.78, 0, 88.89},
                                           FrameCase{1536, 2048, 720, 960, 40, 0}));

struct BorderCase {
    const char* what;
    double frameW, frameH;
    // Plain ints, cast to BorderType in the test, so a row can hold combined bits such as 1 | 2 or
    // a value that means nothing on that axis.
    int horizontal, vertical;
    float x, y;
    double wantX, wantY;
};
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.what; }

class BorderPlacement : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderPlacement, PositionFollowsTheReferenceOfEachAxis) {
    const BorderCase c = GetParam();
    SCOPED_TRACE(c.what);
    salon_test::Harness h(frame(c.frameW, c.frameH));
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);

    Node* node = Node::create();
    // An uneven anchor, so a placement that resets or swaps it is noticed.
    node->setAnchorPoint(Vec2(0.25, 0.75));
    _G_SetPositon(node, c.x, c.y, static_cast<BorderType>(c.horizontal), static_cast<BorderType>(c.vertical));
    EXPECT_NEAR(node->getPositionX(), c.wantX, 0.01);
    EXPECT_NEAR(node->getPositionY(), c.wantY, 0.01);
    // Only the position changes.
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().x, 0.25);
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().y, 0.75);
}

// The design bit adds the box offset: 320 + 40 = 360, or 450 + 88.89 = 538.89. Right and top count
// back from the far visible edge: 720 - 20 = 700, 1137.78 - 10 = 1127.78. Left, bottom, 0 and bits
// of the other axis leave the coordinate alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BorderPlacement,
    ::testing::Values(
        // 640 x 960: only right and top change anything.
        BorderCase{"exact design/design", 640, 960, 1, 1, 100, 200, 100, 200},
        BorderCase{"exact left/bottom", 640, 960, 2, 16, 100, 200, 100, 200},
        BorderCase{"exact right/top", 640, 960, 4, 8, 100, 200, 540, 760},
        BorderCase{"exact design/bottom", 640, 960, 1, 16, 100, 200, 100, 200},
        // 1536 x 2048: visible 720 x 960 at (0, 0), box offset (40, 0).
        BorderCase{"wide design x", 1536, 2048, 1, 1, 320, 450, 360, 450},
        BorderCase{"wide left x", 1536, 2048, 2, 16, 20, 30, 20, 30},
        BorderCase{"wide right x", 1536, 2048, 4, 16, 20, 30, 700, 30},
        BorderCase{"design bit beats left", 1536, 2048, 1 | 2, 1, 320, 0, 360, 0},
        BorderCase{"y bits on x are ignored", 1536, 2048, 8 | 16, 1, 20, 5, 20, 5},
        BorderCase{"make-up layout (2, 4): y unchanged", 1536, 2048, 2, 4, 20, 77, 20, 77},
        BorderCase{"zero on both axes", 1536, 2048, 0, 0, 12, 34, 12, 34},
        // 1080 x 1920: visible 640 x 1137.78, box offset (0, 88.89).
        BorderCase{"tall design y", 1080, 1920, 1, 1, 320, 450, 320, 538.89},
        BorderCase{"tall bottom y", 1080, 1920, 1, 16, 320, 10, 320, 10},
        BorderCase{"tall top y", 1080, 1920, 1, 8, 320, 10, 320, 1127.78},
        BorderCase{"design bit beats bottom", 1080, 1920, 1, 1 | 16, 0, 10, 0, 98.89}));

TEST(AdapterExactPosition, SetsAnchorThenBorderRule) {
    salon_test::Harness h(frame(1536, 2048));
    AdapterScreen* adapter = AdapterScreen::getInstance();
    adapter->setUpScreenAdapter(640, 960);

    Node* node = Node::create();
    // Combining two enumerators gives an int, so the cast back is required. The design bit makes x
    // 320 + 40 = 360, and top makes y 960 - 100 = 860.
    adapter->setExactPosition(node, 320, 100, Vec2(0, 1), static_cast<BorderType>(kBorderDesign | kBorderLeft),
                              kBorderTop);
    EXPECT_NEAR(node->getPositionX(), 360, 1e-6);  // design bit wins over left
    EXPECT_NEAR(node->getPositionY(), 860, 1e-6);
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().x, 0);
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().y, 1);

    // Border value 0: the coordinates stay, the anchor is still set.
    node->setPosition(1, 2);
    // The node was moved to (1, 2) first, so finding (55, 66) shows that the call wrote the
    // position and did not just leave an old one.
    adapter->setExactPosition(node, 55, 66, Vec2(0.3, 0.6), kBorderNone, kBorderNone);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 55);
    EXPECT_DOUBLE_EQ(node->getPositionY(), 66);
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().x, 0.3);
    EXPECT_DOUBLE_EQ(node->getAnchorPoint().y, 0.6);
}

TEST(AdapterExactPosition, NullNodesAreIgnored) {
    salon_test::Harness h(frame(640, 960));
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    _G_SetPositon(nullptr, 1, 2, kBorderDesign, kBorderDesign);
    AdapterScreen::getInstance()->setExactPosition(nullptr, 1, 2, Vec2(0, 0), kBorderDesign, kBorderDesign);
    // The log is read after both null calls, so this shows that at least one of them reported, not
    // which one.
    EXPECT_TRUE(h.log().contains("_G_SetPositon"));
}

}  // namespace

namespace {

TEST(AdapterRelativePlacement, FacingEdgesTheDistanceApart) {
    salon_test::Harness h(frame(640, 960));
    AdapterScreen* adapter = AdapterScreen::getInstance();
    adapter->setUpScreenAdapter(640, 960);
    Node* ref = Node::create();
    ref->setContentSize(Size(100, 40));
    ref->setAnchorPoint(Vec2(0.5, 0.5));
    ref->setPosition(300, 300);  // box 250..350 x 280..320
    Node* node = Node::create();
    node->setContentSize(Size(20, 10));
    node->setAnchorPoint(Vec2(0, 0));
    // The scale makes the drawn size differ from the content size, so placement that ignores
    // scaling gives wrong left and bottom results.
    node->setScale(2);  // 40 x 20 from its lower-left corner

    struct Case {
        kRelativeLocationType type;
        double x, y;
    } cases[] = {
        {kRelativeLeft, 250 - 5 - 40, 300},
        {kRelativeTop, 300, 320 + 5},
        {kRelativeRight, 350 + 5, 300},
        {kRelativeBottom, 300, 280 - 5 - 20},
    };
    // Left leaves the node's right edge at 250 - 5 = 245, so its corner is at 245 - 40 = 205;
    // bottom gives 280 - 5 - 20 = 255. The other axis takes the reference's position, 300, without
    // centring the node. Each result is independent of where the previous case left the node.
    for (const Case& c : cases) {
        adapter->setPositionByNode(node, ref, 5, c.type);
        EXPECT_DOUBLE_EQ(node->getPositionX(), c.x) << c.type;
        EXPECT_DOUBLE_EQ(node->getPositionY(), c.y) << c.type;
    }
    // The centre is in the reference's own coordinates, half its content size plus the given
    // shift: 50 + 3 = 53 and 20 - 4 = 16. Its position (300, 300) plays no part.
    const Vec2 centre = adapter->getCenterFromNode(ref, 3, -4);
    EXPECT_DOUBLE_EQ(centre.x, 53);
    EXPECT_DOUBLE_EQ(centre.y, 16);
}

}  // namespace
