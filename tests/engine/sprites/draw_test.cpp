// Labels, draw nodes and clipping nodes drawn for real into render
// textures, checked pixel by pixel.
#include <string>

#include "PixelFixture.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

using namespace engine;
using pixel_test::Canvas;
using pixel_test::PixelTest;
using pixel_test::Rgba;

namespace {

// Adds nothing to the fixture. The tests build nodes, read them back with render(), and compare
// pixels whose y counts up from the bottom row, as in the drawing space.
class DrawTest : public PixelTest {};

TEST_F(DrawTest, LabelKeepsItsTextAndDrawsInsideItsBox) {
    Label* label = Label::createWithSystemFont("Salon 42", "Arial", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Salon 42");
    Size size = label->getContentSize();
    // The bounds are loose because exact metrics depend on the font. At size 24 the text must be
    // wider than 72, and one line must be at least 24 but under 48 high.
    EXPECT_GT(size.width, 24 * 3);
    EXPECT_GE(size.height, 24);
    EXPECT_LT(size.height, 24 * 2);

    label->setTextColor(Color4B(255, 0, 0, 255));
    // With the anchor at the lower left corner, the box starts exactly at canvas pixel (10, 10).
    // The 200 x 60 canvas leaves 50 rows above that, more than the height limit of 48, so the box
    // is not cut off at the top.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(10, 10));
    Canvas c = render(label, 200, 60);
    int inked = c.opaqueCount();
    // Guards the two checks below, which a blank canvas would pass with a count of 0. In the
    // colour check red must equal alpha because the pixels are premultiplied: a half-covered glyph
    // edge reads about (128, 0, 0, 128).
    EXPECT_GT(inked, 100);
    // Only red ink, only inside the label's box.
    EXPECT_EQ(c.countWhere([](const Rgba& p) { return p.a > 0 && (p.g != 0 || p.b != 0 || p.r != p.a); }), 0);
    int outside = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y).a > 0 && (x < 10 || y < 10 || x >= 10 + size.width || y >= 10 + size.height)) ++outside;
    EXPECT_EQ(outside, 0);

    // A longer text is wider; the same text again changes nothing.
    label->setString("Salon 42 and more");
    // size is a copy taken before setString, so this compares the old width with the new one.
    EXPECT_GT(label->getContentSize().width, size.width);
    EXPECT_EQ(label->getString(), "Salon 42 and more");
}

TEST_F(DrawTest, LabelLinesAndWrapping) {
    Label* one = Label::createWithTTF("Ab", "fonts/DejaVuSans.ttf", 20);
    Label* two = Label::createWithTTF("Ab\nAb", "fonts/DejaVuSans.ttf", 20);
    // Stops here if the font did not load: with a height of 0 the doubling check below would hold
    // for nothing.
    ASSERT_GT(one->getContentSize().height, 0);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_EQ(two->getContentSize().height, 2 * one->getContentSize().height);
    // Both lines hold the same text, so the second line adds height but no width.
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);

    // A width of 80 is fixed and a height of 0 leaves it free, so the box stays 80 wide whatever
    // the text needs and grows by one line height per wrapped line.
    Label* wrapped = Label::createWithSystemFont("one two three four", "", 20, Size(80, 0));
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    // The line height comes from the DejaVuSans label, so this also needs the system font to have
    // the same line height at size 20.
    EXPECT_EQ(wrapped->getContentSize().height, wrapped->getStringNumLines() * one->getContentSize().height);
}

TEST_F(DrawTest, LabelWithAMissingFontKeepsTextWithZeroSize) {
    LogCapture logs;
    Label* label = Label::createWithTTF("hello", "fonts/NoSuchFont.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hello");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    label->setString("again");
    // One line in total: setString on the label without a font must not report the missing file a
    // second time.
    EXPECT_EQ(logs.count("NoSuchFont.ttf"), 1);
    EXPECT_EQ(render(label, 20, 20).opaqueCount(), 0);
    // The plain factory falls back to the system font instead.
    Label* fallback = Label::create("hello", "fonts/NoSuchFont.ttf", 20);
    EXPECT_GT(fallback->getContentSize().width, 0);
    // Still one, so asking for the same missing font through another factory adds no new line.
    EXPECT_EQ(logs.count("NoSuchFont.ttf"), 1);
}

TEST_F(DrawTest, DrawNodeShapesCoverTheirPixels) {
    DrawNode* d = DrawNode::create();
    // The three shapes lie apart, so each can be checked alone: the rect in rows 3 and 4, the line
    // in row 10, and the dot from 12 to 18 on both axes.
    d->drawSolidRect(Vec2(2, 3), Vec2(6, 5), Color4F(0, 0, 1, 1));
    d->drawDot(Vec2(15, 15), 3, Color4F(0, 1, 0, 1));
    // y = 10.5 is the centre of pixel row 10, so a line one pixel thick fills that row and leaves
    // rows 9 and 11 clear, as checked below.
    d->drawLine(Vec2(0, 10.5), Vec2(8, 10.5), Color4F(1, 0, 0, 0.5f));
    EXPECT_EQ(d->getPrimitiveCount(), 3u);
    Canvas c = render(d, 20, 20);
    // The rect: pixel centres inside [2,6) x [3,5) exactly.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool in = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(c.at(x, y), (in ? Rgba{0, 0, 255, 255} : Rgba{})) << x << "," << y;
        }
    // The dot: a disc of radius 3 around (15, 15).
    EXPECT_EQ(c.at(15, 15), (Rgba{0, 255, 0, 255}));
    // Coverage goes by the pixel centre: (17.5, 14.5) is about 2.55 from (15, 15), inside the
    // radius of 3, while (18.5, 18.5) is about 4.95 away.
    EXPECT_EQ(c.at(17, 14), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(c.at(18, 18), Rgba{});
    // The half-transparent line is drawn premultiplied.
    EXPECT_EQ(c.at(4, 10), (Rgba{128, 0, 0, 128}));
    EXPECT_EQ(c.at(4, 9), Rgba{});
    EXPECT_EQ(c.at(4, 11), Rgba{});

    // Shapes stay in the node from one draw to the next until clear() drops them, so the same node
    // now renders empty.
    d->clear();
    EXPECT_EQ(render(d, 20, 20).opaqueCount(), 0);
}

// Draws a half-transparent red line from its own draw(), as debug code does.
template <class Base>
class LineDrawer : public Base {
public:
    // The autorelease pool owns the new node, so callers need no release but must retain it or
    // give it a parent to keep it past the frame.
    static LineDrawer* create() {
        auto* n = new LineDrawer();
        n->init();
        n->autorelease();
        return n;
    }
    // The transform argument is ignored on purpose: the line is given in the node's own space, and
    // the drawing pass itself has to supply the transform.
    void draw(Renderer*, const AffineTransform&, uint32_t) override {
        DrawPrimitives::setDrawColor4F(1, 0, 0, 0.5f);
        DrawPrimitives::drawLine(Vec2(1, 3.5), Vec2(15, 12.5));
        // The draw colour is shared by all immediate drawing, so it is set back to white;
        // otherwise the next user would inherit the half-transparent red.
        DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
    }
};

// The immediate line of a node's drawing pass lands exactly where a draw
// node's line does, through the node's whole transform, for plain nodes and
// widgets alike; outside any pass it draws nothing.
TEST_F(DrawTest, ImmediateLinesInANodesDrawMatchTheDrawNodesLine) {
    DrawNode* reference = DrawNode::create();
    // Must keep the same end points and colour as LineDrawer::draw(), since the outputs are
    // compared byte for byte.
    reference->drawLine(Vec2(1, 3.5), Vec2(15, 12.5), Color4F(1, 0, 0, 0.5f));
    Node* nodes[] = {LineDrawer<Node>::create(), LineDrawer<ui::Widget>::create()};
    for (Node* drawer : nodes) {
        SCOPED_TRACE(drawer->getDescription());
        // Both nodes get the same placement. The setters overwrite rather than add up, so setting
        // the reference again in the second round changes nothing. The rotation makes a lost or
        // partly applied transform visible.
        for (Node* n : {static_cast<Node*>(reference), drawer}) {
            n->setPosition(3, 2);
            n->setRotation(20);
        }
        const Canvas want = render(reference, 24, 24);
        // Without this, two empty canvases would count as a match.
        ASSERT_GT(want.opaqueCount(), 10);
        EXPECT_EQ(render(drawer, 24, 24).rows, want.rows);
    }

    RenderTexture* rt = RenderTexture::create(24, 24);
    rt->beginWithClear(0, 0, 0, 0);
    // A render target is open here but no node is being visited, which is the case that must draw
    // nothing.
    DrawPrimitives::drawLine(Vec2(1, 3.5), Vec2(15, 12.5));
    rt->end();
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    int drawn = 0;
    // Starts at byte 3 and steps by 4 to look at the alpha of each RGBA pixel. Row order does not
    // matter for a count.
    for (size_t i = 3; i < image->getDataLen(); i += 4) drawn += image->getData()[i] != 0;
    EXPECT_EQ(drawn, 0);
    image->release();
}

// The content is fully opaque over the whole canvas, so the alpha read back shows directly where
// the clip let it through.
class ClipTest : public PixelTest {
protected:
    // A 16 x 16 white picture at the origin, to be clipped.
    Sprite* content() {
        putSolidPng("white.png", 16, 16, {255, 255, 255, 255});
        Sprite* s = Sprite::create("white.png");
        s->setAnchorPoint(Vec2(0, 0));
        return s;
    }
    // Stencil: the rect [4, 12) x [2, 6).
    DrawNode* rectStencil() {
        // The edges lie on whole pixels, so no pixel is partly covered: 8 x 4 = 32 pixels pass.
        // inRect() repeats these bounds and must change with them.
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(Vec2(4, 2), Vec2(12, 6), Color4F(1, 1, 1, 1));
        return d;
    }
    static bool inRect(int x, int y) { return x >= 4 && x < 12 && y >= 2 && y < 6; }
};

TEST_F(ClipTest, ChildrenShowOnlyWhereTheStencilIs) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        ClippingNode* clip = ClippingNode::create(rectStencil());
        clip->setInverted(inverted);
        clip->addChild(content());
        Canvas c = render(clip, 16, 16);
        // The comparison with inverted flips the expectation: pixel (4, 2) is in the rect, so it
        // expects 255 normally and 0 when inverted. ASSERT ends the test at the first wrong pixel
        // instead of reporting up to 256.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(c.at(x, y).a, (inRect(x, y) != inverted) ? 255 : 0) << x << "," << y;
    }
}

TEST_F(ClipTest, AlphaThresholdKeepsOnlyOpaqueStencilPixels) {
    // Stencil picture: left half transparent, right half opaque.
    putPng("half.png", 16, 16, [](int x, int) { return x < 8 ? Rgba{} : Rgba{0, 0, 0, 255}; });
    for (float threshold : {0.0f, 1.0f}) {
        SCOPED_TRACE(threshold);
        Sprite* stencil = Sprite::create("half.png");
        stencil->setAnchorPoint(Vec2(0, 0));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->addChild(content());
        Canvas c = render(clip, 16, 16);
        // Threshold 0: only where the stencil has alpha; 1: its whole quad.
        EXPECT_EQ(c.opaqueCount(), threshold == 0.0f ? 8 * 16 : 16 * 16);
        // The count alone would not tell which half is shown; x = 12 lies in the opaque half and
        // must be visible at both thresholds.
        EXPECT_EQ(c.at(12, 8).a, 255);
    }
}

TEST_F(ClipTest, NoStencilShowsNothingUnlessInverted) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(content());
    // A missing stencil acts as an empty one: nothing passes, and inverting it lets all 256 pixels
    // through.
    EXPECT_EQ(render(clip, 16, 16).opaqueCount(), 0);
    clip->setInverted(true);
    EXPECT_EQ(render(clip, 16, 16).opaqueCount(), 16 * 16);
}

TEST_F(ClipTest, StencilRunsWithTheClippingNode) {
    DrawNode* stencil = rectStencil();
    ClippingNode* clip = ClippingNode::create(stencil);
    // The stencil is handed to the clipping node, not added to the scene, so its running state has
    // to be passed on when the clipping node enters and leaves.
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

}  // namespace

namespace {

class LayerColorTest : public PixelTest {};

TEST_F(LayerColorTest, SizesAndColourFromItsFactories) {
    // The fourth component becomes the opacity and the first three the colour, so red survives
    // even at opacity 0.
    LayerColor* full = LayerColor::create(Color4B(255, 0, 0, 0));
    EXPECT_EQ(full->getContentSize(), director->getWinSize());
    EXPECT_EQ(full->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(full->getOpacity(), 0);
    EXPECT_TRUE(full->isIgnoreAnchorPointForPosition());
    LayerColor* sized = LayerColor::create(Color4B(0, 0, 0, 180), 1500, 1500);
    EXPECT_EQ(sized->getContentSize(), Size(1500, 1500));
    EXPECT_EQ(sized->getOpacity(), 180);
    sized->changeWidthAndHeight(460, 160);
    EXPECT_EQ(sized->getContentSize(), Size(460, 160));
    EXPECT_EQ(LayerColor::create()->getContentSize(), director->getWinSize());
}

TEST_F(LayerColorTest, DrawsItsColourAtItsOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), 6, 4);
    // The layer ignores its anchor for positioning, so (2, 2) is its lower left corner and it
    // covers [2, 8) x [2, 6). Pixel (7, 5) is the last one inside and (8, 6) is just past the
    // corner.
    layer->setPosition(Vec2(2, 2));
    Canvas c = render(layer, 10, 10);
    EXPECT_EQ(c.opaqueCount(), 6 * 4);
    EXPECT_EQ(c.at(2, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(c.at(7, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(c.at(8, 6), Rgba{});

    // Straight colour with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) over nothing.
    layer->setColor(Color3B(0, 0, 0));
    layer->setOpacity(160);
    // The blend factor applies to alpha too, so alpha is multiplied by itself: 160 x 160 / 255 =
    // 100.4, read back as 100. At 255 the result stays 255, which is why the white layer above
    // reads fully opaque.
    EXPECT_EQ(render(layer, 10, 10).at(3, 3), (Rgba{0, 0, 0, 100}));
    layer->setOpacity(0);
    EXPECT_EQ(render(layer, 10, 10).opaqueCount(), 0);
}

}  // namespace
