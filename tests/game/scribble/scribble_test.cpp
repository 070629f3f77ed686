// Brush painting into a canvas: every brush type against its blend, the
// target revealed stamp by stamp, erasing, stamp spacing along a stroke,
// alpha tests, brushes and targets that cannot be loaded, and the canvas
// reset. Pixels are read from the canvas itself (row 0 = bottom).
#include <gtest/gtest.h>

#include <algorithm>

#include "ScribbleFixture.h"
#include "communal/scribble/ScribbleNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace scribble_test;

namespace {

// Target picture 8 x 8 (rows from the top): colours vary with x and y;
// rows 2-3 are half transparent, row 5 fully transparent.
Color4B targetPixel(int x, int y) {
    int a = 255;
    if (y == 2 || y == 3) a = 160;
    if (y == 5) a = 0;
    return Color4B(uint8_t(10 + 30 * x), uint8_t(10 + 30 * y), 200, uint8_t(a));
}
// Brush 4 x 4: alpha by column 255, 200, 100, 0; white.
const int kBrushAlpha[4] = {255, 200, 100, 0};
Color4B brushPixel(int x, int) { return Color4B(255, 255, 255, uint8_t(kBrushAlpha[x])); }

const Px kCanvasStart{40, 80, 120, 200};

uint32_t factor(unsigned f, const Px& s) {
    switch (f) {
        case GL_ZERO_: return 0;
        case GL_ONE_: return 255;
        case GL_SRC_ALPHA_: return uint32_t(s.a);
        case GL_ONE_MINUS_SRC_ALPHA_: return uint32_t(255 - s.a);
    }
    ADD_FAILURE() << "factor " << f;
    return 0;
}
Px blend(const Px& s, const Px& d, const BlendFunc& bf) {
    auto ch = [&](int sv, int dv) {
        return int(std::min<uint32_t>(255, mul255(uint32_t(sv), factor(bf.src, s)) + mul255(uint32_t(dv), factor(bf.dst, s))));
    };
    return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), ch(s.a, d.a)};
}
// The fragment's float product, stored as the renderer stores it.
int aaByte(int t, int brushAlpha) { return floatToByte((t / 255.0f) * (brushAlpha / 255.0f)); }

class PaintTest : public ScribbleTest {
protected:
    void SetUp() override {
        ScribbleTest::SetUp();
        putPicture("target.png", 8, 8, targetPixel);
        putPicture("brush.png", 4, 4, brushPixel);
        putSolid("white4.png", 4, 4, Color4B(255, 255, 255, 255));
    }
    // A node on the scene at (100, 100): its canvas's bottom-left corner is
    // at world (100 - w/2, 100 - h/2).
    ScribbleNode* makeNode(const Size& size) {
        ScribbleNode* n = ScribbleNode::create(size);
        EXPECT_NE(n, nullptr);
        n->setPosition(Vec2(100, 100));
        scene->addChild(n);
        return n;
    }
};

struct BrushCase {
    const char* label;
    Scribble::BrushType type;
    bool antiAlias;
    bool solid;
    float rate;
    BlendFunc blend;
};

TEST_F(PaintTest, EveryBrushTypeBlendsItsStampAsTheTableSays) {
    const BrushCase cases[] = {
        {"solid", Scribble::kBrushSolid, false, true, 1.0f, {GL_ONE_, GL_ZERO_}},
        {"solid anti-aliased", Scribble::kBrushSolid, true, true, 1.0f, {GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"premultiplied", Scribble::kBrushPremultiplied, false, true, 1.0f, {GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"premultiplied anti-aliased", Scribble::kBrushPremultiplied, true, true, 1.0f,
         {GL_ONE_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"alpha", Scribble::kBrushAlpha, false, true, 1.0f, {GL_SRC_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"alpha anti-aliased", Scribble::kBrushAlpha, true, true, 1.0f, {GL_SRC_ALPHA_, GL_ONE_MINUS_SRC_ALPHA_}},
        {"erase solid", Scribble::kBrushErase, false, true, 1.0f, {GL_ZERO_, GL_SRC_ALPHA_}},
        {"erase rate 0.1", Scribble::kBrushErase, false, false, 0.1f, {GL_ZERO_, GL_SRC_ALPHA_}},
        {"erase rate 1", Scribble::kBrushErase, false, false, 1.0f, {GL_ZERO_, GL_SRC_ALPHA_}},
    };
    for (const BrushCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScribbleNode* n = makeNode(Size(8, 8));
        n->setAntiAliasingBrush(c.antiAlias);  // before the type: solid picks its blend from it
        ASSERT_TRUE(n->useBrush("brush.png", c.type, 1.0f));
        EXPECT_EQ(n->getScribble()->getBrush()->getBlendFunc(), c.blend);
        n->setBrushSolid(c.solid, c.rate);
        ASSERT_TRUE(n->useTarget("target.png"));
        fill(n->getCanvas(), kCanvasStart);
        n->paint(Vec2(100, 100));  // the canvas centre: the stamp covers x 2..5, y 2..5

        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                Px want = kCanvasStart;
                const bool inStamp = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                const int brushAlpha = inStamp ? kBrushAlpha[x - 2] : 0;
                if (inStamp && brushAlpha > 0) {
                    // The target lies under the canvas upright: canvas row y
                    // shows target row 7 - y.
                    Px t = premultiplied(targetPixel(x, 7 - y));
                    Px s = t;
                    if (c.antiAlias)
                        s = {aaByte(t.r, brushAlpha), aaByte(t.g, brushAlpha), aaByte(t.b, brushAlpha),
                             aaByte(t.a, brushAlpha)};
                    if (!c.solid) s = {0, 0, 0, floatToByte(1.0f - c.rate)};
                    want = blend(s, kCanvasStart, c.blend);
                }
                EXPECT_EQ(at(n->getCanvas(), x, y), want);
            }
        n->removeFromParent();
    }
}

TEST_F(PaintTest, SolidStampsRevealTheTargetStampByStamp) {
    putPicture("wide.png", 12, 4, [](int x, int y) { return Color4B(uint8_t(20 * x), uint8_t(50 * y), 90, 255); });
    ScribbleNode* n = makeNode(Size(12, 4));  // bottom-left at world (94, 98)
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("wide.png"));
    for (int stamp = 0; stamp < 3; ++stamp) {
        SCOPED_TRACE(stamp);
        n->paint(Vec2(94 + 2 + 4 * stamp, 100));
        const int revealed = 4 * (stamp + 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x) {
                Px want = x < revealed ? premultiplied(Color4B(uint8_t(20 * x), uint8_t(50 * (3 - y)), 90, 255))
                                       : Px{0, 0, 0, 0};
                EXPECT_EQ(at(n->getCanvas(), x, y), want) << x << "," << y;
            }
    }
}

TEST_F(PaintTest, ATargetPlacedOffCentreIsRevealedWhereItLies) {
    putPicture("small.png", 4, 4, [](int x, int y) { return Color4B(uint8_t(60 * x), uint8_t(60 * y), 7, 255); });
    ScribbleNode* n = makeNode(Size(8, 8));
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushSolid));
    // Its centre at (2, 6): it covers canvas x 0..3, y 4..7.
    ASSERT_TRUE(n->useTarget("small.png", Vec2(2, 6)));
    n->paint(Vec2(96 + 2, 96 + 6));
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(n->getCanvas(), x, y), premultiplied(Color4B(uint8_t(60 * x), uint8_t(60 * (7 - y)), 7, 255)))
                << x << "," << y;
    EXPECT_EQ(at(n->getCanvas(), 4, 4), (Px{0, 0, 0, 0}));
}

TEST_F(PaintTest, ErasingFadesByTheRateOrClearsAndHonoursTheBrushAlphaTest) {
    putSolid("opaque.png", 8, 8, Color4B(255, 255, 255, 255));
    ScribbleNode* n = makeNode(Size(8, 8));
    n->paint(std::string("opaque.png"));  // the whole picture into the canvas
    EXPECT_EQ(at(n->getCanvas(), 0, 0), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(n->getCanvas(), 7, 7), (Px{255, 255, 255, 255}));

    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushErase));
    ASSERT_TRUE(n->useTarget("opaque.png"));
    n->setBrushSolid(false, 0.1f);
    int expected = 255;
    for (int i = 0; i < 3; ++i) {
        n->paint(Vec2(100, 100));
        expected = int(mul255(uint32_t(expected), 230));  // x 0.9 per stamp
        EXPECT_EQ(at(n->getCanvas(), 3, 3), (Px{expected, expected, expected, expected})) << "stamp " << i;
    }
    EXPECT_EQ(at(n->getCanvas(), 1, 1), (Px{255, 255, 255, 255}));  // outside the stamp

    // With the alpha test at 0.99 only brush texels of alpha >= 253 erase.
    ASSERT_TRUE(n->useBrush("brush.png", Scribble::kBrushErase));
    n->setBrushAlphaTestValue(0.99f);
    n->setBrushSolid(false, 1.0f);
    n->paint(Vec2(100, 100));
    EXPECT_EQ(at(n->getCanvas(), 2, 3), (Px{0, 0, 0, 0}));                  // brush alpha 255
    EXPECT_EQ(at(n->getCanvas(), 3, 3), (Px{expected, expected, expected, expected}));  // 200: kept
}

TEST_F(PaintTest, TargetPixelsBelowTheTargetAlphaTestLeaveTheCanvasAlone) {
    ScribbleNode* n = makeNode(Size(8, 8));
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("target.png"));
    n->getScribble()->setTargetAlphaTestValue(0.7f);  // 160/255 fails, 255 passes
    fill(n->getCanvas(), kCanvasStart);
    n->paint(Vec2(100, 100));
    EXPECT_EQ(at(n->getCanvas(), 3, 5), kCanvasStart);                        // target row 2: alpha 160
    EXPECT_EQ(at(n->getCanvas(), 3, 2), kCanvasStart);                        // target row 5: alpha 0
    EXPECT_EQ(at(n->getCanvas(), 3, 3), premultiplied(targetPixel(3, 4)));  // opaque row
}

TEST_F(PaintTest, StrokesStampEveryQuarterBrushFromTheStartAndNeverTheEnd) {
    // A 40-point brush whose only visible column is its centre one: each
    // stamp marks the single canvas column at its x.
    putPicture("line.png", 40, 2,
               [](int x, int) { return x == 20 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0); });
    putSolid("white64.png", 64, 4, Color4B(255, 255, 255, 255));
    ScribbleNode* n = makeNode(Size(64, 4));  // bottom-left at world (68, 98)
    ASSERT_TRUE(n->useBrush("line.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("white64.png"));
    auto marked = [&] {
        std::vector<int> cols;
        for (int x = 0; x < 64; ++x)
            if (at(n->getCanvas(), x, 2).a) cols.push_back(x);
        return cols;
    };
    n->paint(Vec2(68 + 10, 100), Vec2(68 + 35, 100));  // 25 points
    EXPECT_EQ(marked(), (std::vector<int>{10, 20, 30}));

    n->resetCanvas();
    n->paint(Vec2(78, 100), Vec2(78, 100));  // no length: nothing
    n->paint(Vec2(78, 100), Vec2(78.9, 100));  // shorter than a point: nothing
    EXPECT_TRUE(marked().empty());
    n->paint(Vec2(78, 100));  // a dot
    EXPECT_EQ(marked(), (std::vector<int>{10}));

    // The brush's x scale widens the spacing.
    n->resetCanvas();
    n->getScribble()->getBrush()->setScaleX(1.5f);
    EXPECT_EQ(n->getScribble()->strokePoints(Vec2(0, 0), Vec2(40, 0)).size(), 3u);  // 0, 15, 30
}

TEST_F(PaintTest, ANarrowBrushStillAdvancesAlongAStroke) {
    putSolid("dot2.png", 2, 2, Color4B(255, 255, 255, 255));
    putSolid("white16.png", 16, 4, Color4B(255, 255, 255, 255));
    ScribbleNode* n = makeNode(Size(16, 4));  // bottom-left at world (92, 98)
    ASSERT_TRUE(n->useBrush("dot2.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("white16.png"));
    EXPECT_EQ(n->getScribble()->strokePoints(Vec2(0, 0), Vec2(5, 0)).size(), 5u);  // one point apart
    n->paint(Vec2(94, 100), Vec2(100, 100));  // stamps at canvas x 2..7, each covering x-1..x
    for (int x = 0; x < 16; ++x) EXPECT_EQ(at(n->getCanvas(), x, 2).a, (x >= 1 && x <= 7) ? 255 : 0) << x;
}

TEST_F(PaintTest, PointsOutsideTheCanvasAndStampsWithoutATargetPaintNothing) {
    ScribbleNode* n = makeNode(Size(8, 8));
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushSolid));
    n->paint(Vec2(100, 100));  // no target yet
    EXPECT_EQ(at(n->getCanvas(), 3, 3), (Px{0, 0, 0, 0}));
    ASSERT_TRUE(n->useTarget("target.png"));
    h->log().clear();
    n->paint(std::vector<Vec2>{Vec2(95.9, 100), Vec2(100, 104.1), Vec2(120, 100)});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(n->getCanvas(), x, y).a, 0) << x << "," << y;
    // The edges are inside.
    n->paint(Vec2(96, 96));
    EXPECT_EQ(at(n->getCanvas(), 0, 0), premultiplied(targetPixel(0, 7)));
    EXPECT_TRUE(h->log().texts().empty());
}

TEST_F(PaintTest, ATargetOfTheSameTextureKeepsTheFirstSpriteAndItsPlace) {
    ScribbleNode* n = makeNode(Size(8, 8));
    Sprite* first = Sprite::create("target.png");
    Sprite* second = Sprite::create("target.png");
    ASSERT_TRUE(n->useTarget(first, Vec2(1, 1)));
    ASSERT_TRUE(n->useTarget(second, Vec2(5, 5)));
    EXPECT_EQ(n->getScribble()->getTarget(), first);
    EXPECT_EQ(first->getPosition(), Vec2(1, 1));

    // The path cache: a second useTarget(path) reuses the cached sprite.
    ASSERT_TRUE(n->useTarget("white4.png"));
    Sprite* cached = n->getScribble()->getTarget();
    EXPECT_EQ(cached->getPosition(), Vec2(4, 4));  // the canvas centre
    ASSERT_TRUE(n->useTarget("white4.png", Vec2(2, 3)));
    EXPECT_EQ(n->getScribble()->getTarget(), cached);
    EXPECT_EQ(cached->getPosition(), Vec2(2, 3));
}

TEST_F(PaintTest, BrushesAndTargetsThatCannotBeLoadedChangeNothing) {
    ScribbleNode* n = makeNode(Size(8, 8));
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushAlpha));
    EXPECT_EQ(h->log().count("Warning: Dot use this function frequently"), 1);
    Texture2D* brush = n->getScribble()->getBrush()->getTexture();

    EXPECT_FALSE(n->useBrush("", Scribble::kBrushErase));
    EXPECT_FALSE(n->useBrush("missing.png", Scribble::kBrushErase));
    EXPECT_FALSE(n->useBrush("missing.png", Scribble::kBrushErase, 2.0f));
    EXPECT_FALSE(n->useBrush("white4.png", Scribble::kBrushErase, -1.0f));  // no size to draw at
    EXPECT_EQ(h->log().count("brush is null"), 3);
    EXPECT_EQ(h->log().count("Warning: Dot use this function frequently"), 5);
    EXPECT_EQ(n->getScribble()->getBrush()->getTexture(), brush);
    EXPECT_EQ(n->getScribble()->getBrushType(), Scribble::kBrushAlpha);

    ASSERT_TRUE(n->useTarget("target.png"));
    Sprite* target = n->getScribble()->getTarget();
    h->log().clear();
    EXPECT_FALSE(n->addTarget("nope.png"));
    EXPECT_FALSE(n->useTarget("nope.png"));
    EXPECT_FALSE(n->useTarget("nope.png", Vec2(1, 1)));
    EXPECT_TRUE(h->log().contains("nope.png"));
    EXPECT_EQ(n->getScribble()->getTarget(), target);
    EXPECT_TRUE(n->useBrush(Scribble::kBrushErase));
    EXPECT_EQ(n->getScribble()->getBrushType(), Scribble::kBrushErase);
}

TEST_F(PaintTest, AScaledBrushIsPreDrawnAtItsScaleUpsideDown) {
    // Top half red, bottom half blue, 4 x 4.
    putPicture("halves.png", 4, 4,
               [](int, int y) { return y < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    ScribbleNode* n = makeNode(Size(8, 8));
    ASSERT_TRUE(n->useBrush("halves.png", Scribble::kBrushSolid, 2.0f));
    Sprite* brush = n->getScribble()->getBrush();
    EXPECT_EQ(brush->getContentSize(), Size(8, 8));
    EXPECT_FALSE(brush->getTexture()->isAntialiased());
    EXPECT_EQ(brush->getGLProgramState()->getUniformVec2("v_texSize_brush"), Vec2(8, 8));
    // Texture row 0 (what a stamp puts on top) is the picture's bottom row.
    EXPECT_EQ(px(brush->getTexture()->texelAt(0, 0)), (Px{0, 0, 255, 255}));
    EXPECT_EQ(px(brush->getTexture()->texelAt(7, 7)), (Px{255, 0, 0, 255}));
}

TEST_F(PaintTest, AlphaTestValuesOutsideTheUnitRangeAreLoggedAndUsed) {
    ScribbleNode* n = makeNode(Size(8, 8));
    n->setBrushAlphaTestValue(1.5f);
    n->getScribble()->setTargetAlphaTestValue(-0.5f);
    EXPECT_EQ(h->log().count("Apha value must in [0.0,1.0]"), 2);
    GLProgramState* s = n->getScribble()->getBrush()->getGLProgramState();
    EXPECT_FLOAT_EQ(s->getUniformFloat("f_alpha_value_brush"), 1.5f);
    EXPECT_FLOAT_EQ(s->getUniformFloat("f_alpha_value_target"), -0.5f);
}

TEST_F(PaintTest, WholePicturesFillTheCanvasAndResetLeavesItTransparentOpaqueAndWhite) {
    ScribbleNode* n = makeNode(Size(8, 8));
    n->paint(std::string("target.png"));  // upright, its bottom-left corner on the canvas's
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(n->getCanvas(), x, y), premultiplied(targetPixel(x, 7 - y)));
    n->disAntiAliasing();
    EXPECT_FALSE(n->getCanvas()->getTexture()->isAntialiased());
    n->antiAliasing();
    EXPECT_TRUE(n->getCanvas()->getTexture()->isAntialiased());
    Sprite* picture = n->getCanvas()->getSprite();
    picture->setOpacity(30);
    picture->setColor(Color3B(0, 0, 0));
    EXPECT_TRUE(n->resetCanvas());
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), Color3B::WHITE);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(n->getCanvas(), x, y), (Px{0, 0, 0, 0}));
}

TEST_F(PaintTest, EachNodeCompilesItsOwnProgramAndTheCacheHoldsTheLatest) {
    ScribbleNode* a = makeNode(Size(8, 8));
    ScribbleNode* b = makeNode(Size(8, 8));
    GLProgram* pa = a->getScribble()->getBrush()->getGLProgram();
    GLProgram* pb = b->getScribble()->getBrush()->getGLProgram();
    EXPECT_NE(pa, pb);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("kScribbleShaderName"), pb);
    EXPECT_EQ(pa->getFragmentSource(), ScribbleShader_frag);
    GLProgramState* s = a->getScribble()->getBrush()->getGLProgramState();
    EXPECT_EQ(s->getUniformInt("v_solid_brush"), 1);
    EXPECT_FLOAT_EQ(s->getUniformFloat("v_solid_rate"), 1.0f);
    EXPECT_EQ(a->getCanvasSize(), Size(8, 8));
    EXPECT_EQ(a->getContentSize(), Size(8, 8));
    // Fractions of the size are cut off for the canvas.
    ScribbleNode* c = ScribbleNode::create(Size(9.7, 5.2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getCanvas()->getPixelsWide(), 9);
    EXPECT_EQ(c->getCanvas()->getPixelsHigh(), 5);
    EXPECT_EQ(ScribbleNode::create(Size(0, 5)), nullptr);
}

TEST_F(PaintTest, TheCanvasFollowsTheNodesTransform) {
    // A node turned 90 degrees clockwise and scaled 2: world -> canvas goes
    // through the whole chain.
    ScribbleNode* n = makeNode(Size(8, 8));
    n->setRotation(90);
    n->setScale(2);
    ASSERT_TRUE(n->useBrush("white4.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("target.png"));
    // Canvas point (6, 4) is 2 points right of the centre: in the world that
    // is 4 points below the node's origin.
    n->paint(Vec2(100, 96));
    EXPECT_EQ(at(n->getCanvas(), 6, 4), premultiplied(targetPixel(6, 3)));
    EXPECT_EQ(at(n->getCanvas(), 3, 4).a, 0);
}

}  // namespace
