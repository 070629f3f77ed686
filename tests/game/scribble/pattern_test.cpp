// Pattern and shape painting: only the touched region of a region map takes
// paint, with the tolerance and the region texel's alpha; targets smaller
// than the map; flat colours; and the colour lookup on RGB and RGBA pictures.
#include <gtest/gtest.h>

#include "ScribbleFixture.h"
#include "communal/scribble/ScribblePattern.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace scribble_test;

namespace {

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// The brush picture is as large as the canvas, so one paint at the node's centre reaches every
// canvas pixel. What then stays bare is decided by the map, the tolerance or the mask, not by the
// reach of the stamp.
class PatternTest : public ScribbleTest {
protected:
    void SetUp() override {
        ScribbleTest::SetUp();
        // Region map 8 x 4: left half red, right half blue.
        putPicture("map.png", 8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
        // Each pixel has its own colour, red growing by column and green by row, so a shifted or
        // flipped target would show up.
        putPicture("fill.png", 8, 4, [](int x, int y) { return Color4B(uint8_t(10 * x), uint8_t(100 + 20 * y), 30, 255); });
        putSolid("brush.png", 8, 4, Color4B(255, 255, 255, 255));
    }
    // A pattern node at (100, 100), the map at the canvas centre; the canvas
    // spans world (96, 98)..(104, 102).
    ScribblePatternNode* makeNode(const std::string& map = "map.png") {
        ScribblePatternNode* n = ScribblePatternNode::create(Size(8, 4));
        EXPECT_NE(n, nullptr);
        n->setPosition(Vec2(100, 100));
        scene->addChild(n);
        // EXPECT and not ASSERT, because gtest's fatal macros work only in functions that return
        // void.
        EXPECT_TRUE(n->useBrush("brush.png", Scribble::kBrushSolid));
        EXPECT_TRUE(n->setPattern(map));
        return n;
    }
    // Canvas rows count from the bottom and picture rows from the top, hence 3 - canvasY: canvas
    // (2, 0) shows picture row 3, which is (20, 160, 30, 255).
    static Px fillAt(int canvasX, int canvasY) {
        return premultiplied(Color4B(uint8_t(10 * canvasX), uint8_t(100 + 20 * (3 - canvasY)), 30, 255));
    }
};

TEST_F(PatternTest, OnlyTheRegionOfThePatternColourTakesPaint) {
    ScribblePatternNode* n = makeNode();
    ASSERT_TRUE(n->useTarget(Sprite::create("fill.png")));
    n->setTolerance(0);  // the effective tolerance is still 1/255
    ASSERT_TRUE(n->setPatternColor(Color4F(1, 0, 0, 1)));
    n->paint(Vec2(100, 100));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(n->getCanvas(), x, y), (x < 4 ? fillAt(x, y) : Px{0, 0, 0, 0})) << x << "," << y;

    // Blue next: the other half.
    n->setPatternColor(Color4F(0, 0, 1, 1));
    // The canvas is not reset in between, so the red half must survive this second paint and row 1
    // ends up filled from edge to edge.
    n->paint(Vec2(100, 100));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(n->getCanvas(), x, 1), fillAt(x, 1)) << x;
    // The canvas holds premultiplied colours, so its sprite must not multiply them by alpha again
    // when it is drawn.
    EXPECT_EQ(n->getCanvas()->getSprite()->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // Smoothed sampling would mix red and blue along the border into colours that belong to
    // neither region.
    EXPECT_FALSE(n->getScribble()->getPattern()->getTexture()->isAntialiased());
}

TEST_F(PatternTest, TheToleranceWidensTheMatch) {
    putPicture("dark.png", 8, 4, [](int x, int) { return x < 4 ? Color4B(200, 0, 0, 255) : kBlue; });
    struct Case {
        int tolerance;
        // The cases 54 and 56 lie on either side of the 55 steps between 200 and 255. The exact
        // boundary, 55, is not pinned by this test.
        bool painted;
    } cases[] = {{0, false}, {54, false}, {56, true}, {110, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        // A new node brings an empty canvas, so paint from an earlier case cannot make a later one
        // pass.
        ScribblePatternNode* n = makeNode("dark.png");
        n->useTarget(Color4F(0, 1, 0, 1));
        n->setTolerance(c.tolerance);  // 200 is 55/255 from 255
        n->setPatternColor(Color4F(1, 0, 0, 1));
        // The uniform is the plain fraction, 0 for tolerance 0. The minimum of 1/255 must
        // therefore be applied after this value is set, not folded into it.
        EXPECT_FLOAT_EQ(n->getScribble()->getBrush()->getGLProgramState()->getUniformFloat("f_tolerance"),
                        c.tolerance / 255.0f);
        n->paint(Vec2(100, 100));
        EXPECT_EQ(at(n->getCanvas(), 1, 1), (c.painted ? Px{0, 255, 0, 255} : Px{0, 0, 0, 0}));
        // Blue is 255 steps from the pattern colour in the red channel, so even tolerance 110 must
        // leave it bare.
        EXPECT_EQ(at(n->getCanvas(), 6, 1), (Px{0, 0, 0, 0}));
        n->removeFromParent();
    }
}

TEST_F(PatternTest, ASemiTransparentRegionScalesTheComparisonAndThePaint) {
    // Straight red at alpha 128: the texture holds (128, 0, 0, 128), which
    // equals the pattern colour (1, 0, 0) scaled by the texel's alpha.
    putPicture("soft.png", 8, 4, [](int x, int) { return x < 4 ? Color4B(255, 0, 0, 128) : Color4B(255, 0, 0, 0); });
    ScribblePatternNode* n = makeNode("soft.png");
    n->useTarget(Color4F(0, 1, 0, 1));
    n->setPatternColor(Color4F(1, 0, 0, 1));
    n->paint(Vec2(100, 100));
    // Opaque green is scaled by the region's alpha in all channels; floatToByte rounds the
    // expected value the way the renderer stores it.
    const int a = floatToByte(128 / 255.0f);
    EXPECT_EQ(at(n->getCanvas(), 1, 1), (Px{0, a, 0, a}));
    EXPECT_EQ(at(n->getCanvas(), 6, 1), (Px{0, 0, 0, 0}));  // alpha 0: never painted
}

TEST_F(PatternTest, BeyondASmallerTargetThePaintIsRedWithoutAlpha) {
    // The map matches everywhere, so only the width of the target can make the two checked pixels
    // differ.
    putSolid("allred.png", 8, 4, kRed);
    putSolid("narrow.png", 4, 4, Color4B(0, 0, 255, 255));
    ScribblePatternNode* n = makeNode("allred.png");
    n->useTarget(Sprite::create("narrow.png"));
    n->setPatternColor(Color4F(1, 0, 0, 1));
    n->paint(Vec2(100, 100));
    // A centred picture 4 wide would cover columns 2 to 5. Column 1 being inside shows that the
    // target is laid from the left edge.
    EXPECT_EQ(at(n->getCanvas(), 1, 1), (Px{0, 0, 255, 255}));  // inside the target
    EXPECT_EQ(at(n->getCanvas(), 6, 1), (Px{255, 0, 0, 0}));    // beyond it
}

TEST_F(PatternTest, SettingTheSamePatternTwiceKeepsTheFirstSprite) {
    ScribblePatternNode* n = makeNode();
    Sprite* first = n->getScribble()->getPattern();
    EXPECT_EQ(n->getScribble()->getTarget(), first);  // stamps are measured on the map
    EXPECT_EQ(first->getPosition(), Vec2(4, 2));
    // Asking for the same file again succeeds, but the new position is ignored: the sprite stays
    // at the canvas centre, (4, 2).
    ASSERT_TRUE(n->setPattern("map.png", Vec2(1, 1)));
    EXPECT_EQ(n->getScribble()->getPattern(), first);
    EXPECT_EQ(first->getPosition(), Vec2(4, 2));
    // A failed load reports false and leaves the earlier map and the pattern shader in use.
    EXPECT_FALSE(n->setPattern("missing.png"));
    EXPECT_EQ(n->getScribble()->getPattern(), first);
    EXPECT_EQ(n->getScribble()->getBrush()->getGLProgram()->getFragmentSource(), ScribblePatternShader_frag);
}

TEST_F(PatternTest, TheShapeMaskLimitsAFlatColour) {
    // Only the mask's alpha matters: its odd columns are opaque black, yet the paint there comes
    // out pure blue.
    putPicture("mask.png", 8, 4, [](int x, int) { return x % 2 ? Color4B(0, 0, 0, 255) : Color4B(0, 0, 0, 0); });
    ScribbleShapeNode* n = ScribbleShapeNode::create(Size(8, 4));
    ASSERT_NE(n, nullptr);
    n->setPosition(Vec2(100, 100));
    scene->addChild(n);
    ASSERT_TRUE(n->useBrush("brush.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->setShape("mask.png"));
    // This failure comes before the paint on purpose of the check below, which still needs the
    // first mask to be in force.
    EXPECT_FALSE(n->setShape("missing.png"));
    ASSERT_TRUE(n->useTargetColor(Color4F(0, 0, 1, 1)));
    n->paint(Vec2(100, 100));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(n->getCanvas(), x, 2), (x % 2 ? Px{0, 0, 255, 255} : Px{0, 0, 0, 0})) << x;
}

// ---------------------------------------------------------------- getColor

class ColorTest : public ScribbleTest {};

TEST_F(ColorTest, ReadsRgbAndRgbaPicturesFromTheBottomAndClampsToTheEdges) {
    // 3 x 2: top row (10,20,30), (40,50,60), (70,80,90); bottom row + 100;
    // alpha 7 * (x + 1) in the RGBA copy.
    auto fn = [](int x, int y) {
        // With alpha as low as 7, a lookup that returned premultiplied colours would give far
        // smaller numbers than these, so the straight values are what is required.
        return Color4B(uint8_t(10 + 30 * x + 100 * y), uint8_t(20 + 30 * x + 100 * y), uint8_t(30 + 30 * x + 100 * y),
                       uint8_t(7 * (x + 1)));
    };
    putPicture("rgba.png", 3, 2, fn);
    putPicture("rgb.png", 3, 2, fn, true);
    struct Case {
        // The row is height - y, cut to a whole number and clamped: y 0.5 gives 1.5, so row 1; y
        // -5 gives 7, clamped to 1; y 10 gives -8, clamped to 0.
        Vec2 point;
        int column, rowFromTop;
    } cases[] = {
        {{0.5, 0.5}, 0, 1},   // y from the bottom: the bottom row
        {{2.9, 1.5}, 2, 0},   // the top row
        {{1.0, 2.0}, 1, 0},   // height - y = 0
        {{-3, -5}, 0, 1},     // below and left: bottom-left pixel
        {{99, 10}, 2, 0},     // above and right: top-right pixel
        {{1.7, 1.0}, 1, 1},
    };
    for (const char* file : {"rgba.png", "rgb.png"}) {
        auto* img = new Image();
        ASSERT_TRUE(img->initWithImageFile(file));
        const bool rgba = img->hasAlpha();
        // Pixels take 4 bytes or 3, so the lookup has to step by the picture's own pixel size.
        EXPECT_EQ(img->getBitPerPixel(), rgba ? 32 : 24);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << file << " at " << c.point.x << "," << c.point.y);
            Color4B want = fn(c.column, c.rowFromTop);
            // A picture without an alpha channel reads as opaque.
            if (!rgba) want.a = 255;
            const Color4B got = ScribbleUtil::getColor(img, c.point);
            EXPECT_EQ((Px{got.r, got.g, got.b, got.a}), (Px{want.r, want.g, want.b, want.a}));
        }
        img->release();
    }
    // An image that was never loaded has no edge pixel to clamp to. It and a null image both
    // answer with alpha 0; the other channels are not checked.
    auto* empty = new Image();
    const Color4B none = ScribbleUtil::getColor(empty, Vec2(0, 0));
    EXPECT_EQ(none.a, 0);
    empty->release();
    EXPECT_EQ(ScribbleUtil::getColor(nullptr, Vec2(0, 0)).a, 0);
}

TEST_F(ColorTest, ExtensionLookupMatchesWholeEntriesOnly) {
    EXPECT_TRUE(ScribbleUtil::supportGLExtension("GL_OES_packed_depth_stencil"));
    // This is the beginning of the supported name above, so a plain substring search would wrongly
    // accept it.
    EXPECT_FALSE(ScribbleUtil::supportGLExtension("GL_OES_packed"));
    EXPECT_FALSE(ScribbleUtil::supportGLExtension("GL_EXT_unknown"));
    // The lookup also writes to the log; only the presence of these messages is required, not how
    // many there are.
    EXPECT_GT(h->log().count("hasExtension start"), 0);
    EXPECT_GT(h->log().count("position "), 0);
}

}  // namespace
