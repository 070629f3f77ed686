// The rasteriser on tiny canvases: blend pairs, vertex colour, filtering,
// transforms, coverage at the edges, scissor, programs.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

using namespace engine;
using namespace render_test;

namespace {

// Draws a 1x1 texel over a 1x1 canvas pixel with a blend pair.
Px blendOnePixel(Px src, Px dst, BlendFunc bf, Color4B vertex = Color4B(255, 255, 255, 255)) {
    // The canvas starts as the destination colour and the quad fits it exactly, so the single
    // pixel centre falls on the texel centre and the result is the blend alone.
    Canvas c(1, 1, dst);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 1, 1);
    Texture2D* t = solidTexture(1, 1, src);
    r.drawTexturedQuad(t, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::IDENTITY, vertex, bf);
    r.popRenderTarget();
    return c.at(0, 0);
}

// Source, destination and expected result are written as plain r, g, b, a bytes, and the name is
// printed when the case fails.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    Px src, dst, expected;
};

}  // namespace

// Expected values come from rounding each product and then adding. In the last case blue is 51 *
// 204 / 255 = 40.8, rounded to 41, plus 255 * 51 / 255 = 51, which makes 92. With destination
// alpha 51, the DA,ZERO case leaves 200 * 51 / 255 = 40. Sums above 255 are held at 255, as the
// saturating case shows.
TEST(RasterBlend, EachPairOfTheBrushTableAndTheOtherFactors) {
    AutoreleasePool pool;
    const BlendCase cases[] = {
        // solid brush: the stamp replaces the pixel, alpha included
        {"ONE,ZERO", {GL_ONE, GL_ZERO}, {100, 50, 25, 128}, {10, 20, 30, 40}, {100, 50, 25, 128}},
        {"ONE,ZERO transparent", {GL_ONE, GL_ZERO}, {0, 0, 0, 0}, {10, 20, 30, 40}, {0, 0, 0, 0}},
        // premultiplied over: src + dst * (255 - 128) / 255, each product rounded
        {"ONE,1-SA", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {60, 30, 0, 128}, {200, 100, 50, 255}, {160, 80, 25, 255}},
        // straight over: src * sa + dst * (1 - sa), on alpha too
        {"SA,1-SA", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {200, 100, 0, 128}, {0, 0, 255, 255}, {100, 50, 127, 191}},
        // erase: dst * sa
        {"ZERO,SA", {GL_ZERO, GL_SRC_ALPHA}, {0, 0, 0, 128}, {200, 100, 50, 255}, {100, 50, 25, 128}},
        {"ZERO,SA opaque keeps", {GL_ZERO, GL_SRC_ALPHA}, {0, 0, 0, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"ZERO,SA clear", {GL_ZERO, GL_SRC_ALPHA}, {0, 0, 0, 0}, {200, 100, 50, 255}, {0, 0, 0, 0}},
        // the rest go through the generic rule
        {"1-DA,ONE", {GL_ONE_MINUS_DST_ALPHA, GL_ONE}, {100, 100, 100, 100}, {0, 0, 0, 128}, {50, 50, 50, 178}},
        {"DA,ZERO", {GL_DST_ALPHA, GL_ZERO}, {200, 200, 200, 200}, {0, 0, 0, 51}, {40, 40, 40, 40}},
        {"SA,ONE saturates", {GL_SRC_ALPHA, GL_ONE}, {255, 255, 255, 255}, {100, 200, 250, 255}, {255, 255, 255, 255}},
        {"DST_COLOR,ZERO", {GL_DST_COLOR, GL_ZERO}, {255, 128, 0, 255}, {128, 128, 128, 255}, {128, 64, 0, 255}},
        {"1-SC,SC", {GL_ONE_MINUS_SRC_COLOR, GL_SRC_COLOR}, {255, 0, 51, 255}, {0, 255, 255, 0}, {0, 0, 92, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(blendOnePixel(c.src, c.dst, c.blend), c.expected) << c.name;
}

// The straight-alpha and erase blends take four texels at a time: groups
// that mix clear texels (bare, or still carrying colour), faint, half and
// opaque ones, whole clear and whole opaque groups and a tail of three come
// out pixel for pixel as each texel drawn alone does, at full opacity and
// at a vertex alpha.
TEST(RasterBlend, StraightAlphaAndEraseRunsMixClearAndVisibleTexelsInOneGroupOfFour) {
    AutoreleasePool pool;
    // Both have alpha 0, so under these two blends they must act alike: straight over leaves the
    // destination alone and erase clears it. The colour in the tinted one must not leak into the
    // result.
    const Px clear{0, 0, 0, 0}, tinted{250, 5, 5, 0};
    const std::vector<Px> texels = {
        {200, 100, 50, 255},
        clear,
        {90, 180, 30, 128},
        clear,  // visible and clear alternate
        clear,
        clear,
        clear,
        {10, 20, 30, 1},  // one faint after three clear
        tinted,
        {60, 60, 60, 200},
        tinted,
        tinted,  // clear with colour around one
        clear,
        clear,
        clear,
        clear,  // all clear
        {255, 0, 0, 255},
        {0, 255, 0, 255},
        {0, 0, 255, 255},
        {9, 9, 9, 255},  // all opaque
        clear,
        {120, 40, 200, 77},
        tinted,  // a tail shorter than four
    };
    // 23 texels make five groups of four and the tail of three, so adding or removing a texel
    // shifts the groups described in the list.
    const int n = static_cast<int>(texels.size());
    std::vector<uint32_t> packed;
    for (const Px& p : texels) packed.push_back(pack(p));
    // Both texel rows are the same, so the flip between texture rows and canvas rows does not
    // matter when texels[i] is looked up for either row below.
    std::vector<uint32_t> twoRows = packed;
    twoRows.insert(twoRows.end(), packed.begin(), packed.end());
    // A different destination under each texel, so a result written to the wrong column is
    // noticed. Alpha drops by 5 per column, from 255 to 145 at the last; column 20 gives 4, 68,
    // 140, 155.
    auto under = [](int i) { return Px{(i * 13) % 256, (i * 29) % 256, (i * 7) % 256, 255 - i * 5}; };
    const struct {
        const char* name;
        BlendFunc blend;
    } blends[] = {{"SA,1-SA", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}}, {"ZERO,SA", {GL_ZERO, GL_SRC_ALPHA}}};
    for (const auto& b : blends) {
        for (int alpha : {255, 160}) {
            SCOPED_TRACE(std::string(b.name) + " vertex alpha " + std::to_string(alpha));
            // The colour stays white because these blends use straight alpha: the opacity belongs
            // in the alpha channel only.
            const Color4B vertex(255, 255, 255, static_cast<uint8_t>(alpha));
            Canvas c(n, 2);
            for (int y = 0; y < 2; ++y)
                for (int i = 0; i < n; ++i) c.set(i, y, under(i));
            Renderer r;
            r.pushRenderTarget(c.px.data(), n, 2);
            Texture2D* t = makeTexture(n, 2, twoRows);
            r.drawTexturedQuad(t, Rect(0, 0, n, 2), Size(n, 2), AffineTransform::IDENTITY, vertex, b.blend);
            r.popRenderTarget();
            // The expected value is drawn on a canvas of one pixel, where no group of four can
            // form, so the grouped path is checked against the single-pixel one.
            for (int y = 0; y < 2; ++y)
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(c.at(i, y), blendOnePixel(texels[size_t(i)], under(i), b.blend, vertex))
                        << i << "," << y;
        }
    }
}

// Goes through all 65536 byte pairs. Rounding to nearest has no ties here, because 255 is odd and
// x * y / 255 can never end in exactly one half. For example 128 * 128 / 255 = 64.25 gives 64.
TEST(RasterBlend, RoundingRuleIsExactForEveryByteProduct) {
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 256; ++y)
            ASSERT_EQ(mul255(x, y), uint32_t(double(x) * y / 255.0 + 0.5)) << x << "*" << y;
}

TEST(RasterColour, OpacityAndTintScaleThePremultipliedTexel) {
    AutoreleasePool pool;
    // vertex colour of a premultiplied sprite: colour x opacity, RGB x opacity
    EXPECT_EQ(Renderer::vertexColor(Color3B(255, 128, 0), 128, true), Color4B(128, 64, 0, 128));
    // Without premultiplication the colour is passed through and the opacity only appears in
    // alpha.
    EXPECT_EQ(Renderer::vertexColor(Color3B(255, 128, 0), 128, false), Color4B(255, 128, 0, 128));
    const BlendFunc over = BlendFunc::ALPHA_PREMULTIPLIED;
    const Color4B tintHalf = Renderer::vertexColor(Color3B(255, 128, 0), 128, true);
    // A white texel takes on the vertex colour itself, and over a clear canvas nothing is added to
    // it.
    EXPECT_EQ(blendOnePixel({255, 255, 255, 255}, {0, 0, 0, 0}, over, tintHalf), (Px{128, 64, 0, 128}));
    // The blue below is kept by the uncovered part: 255 * (255 - 128) / 255 = 127, and alpha adds
    // up to 128 + 127 = 255.
    EXPECT_EQ(blendOnePixel({255, 255, 255, 255}, {0, 0, 255, 255}, over, tintHalf), (Px{128, 64, 127, 255}));
    // opacity alone on a half-transparent texel
    const Color4B op = Renderer::vertexColor(Color3B::WHITE, 51, true);
    // 51 is a fifth of 255, so each channel of the texel is divided by five, alpha included.
    EXPECT_EQ(blendOnePixel({100, 50, 0, 200}, {0, 0, 0, 0}, over, op), (Px{20, 10, 0, 40}));
    // opacity 0 leaves the canvas as it was
    EXPECT_EQ(blendOnePixel({255, 0, 0, 255}, {1, 2, 3, 4}, over, Renderer::vertexColor(Color3B::WHITE, 0, true)),
              (Px{1, 2, 3, 4}));
}

// The four pixel centres fall at texture positions 0.25, 0.75, 1.25 and 1.75. Nearest takes the
// whole part, giving texels 0, 0, 1, 1. Linear measures from the texel centres at 0.5 and 1.5, so
// the weights of the white texel are 0, 1/4, 3/4 and 1; the outer two are clamped to the edge. 255
// / 4 = 63.75 is cut to 63 and 191.25 to 191.
TEST(RasterFilter, NearestAndLinearOnATwiceScaledQuad) {
    AutoreleasePool pool;
    for (bool linear : {false, true}) {
        Canvas c(4, 1);
        Renderer r;
        r.pushRenderTarget(c.px.data(), 4, 1);
        Texture2D* t = makeTexture(2, 1, {pack({0, 0, 0, 255}), pack({255, 255, 255, 255})}, linear);
        r.drawTexturedQuad(t, Rect(0, 0, 2, 1), Size(2, 1), AffineTransform::scale(2, 1), Color4B(255, 255, 255, 255),
                           BlendFunc::DISABLE);
        std::vector<int> reds;
        // The texels are black and white, so one channel tells the whole result.
        for (int x = 0; x < 4; ++x) reds.push_back(c.at(x, 0).r);
        if (linear)
            EXPECT_EQ(reds, (std::vector<int>{0, 63, 191, 255}));  // 7-bit weights, truncated
        else
            EXPECT_EQ(reds, (std::vector<int>{0, 0, 255, 255}));
    }
}

TEST(RasterFilter, LinearIsExactOnWholePixelPlacement) {
    AutoreleasePool pool;
    std::vector<uint32_t> texels;
    // Each texel has its own colour, so one that is shifted, mirrored or mixed with a neighbour
    // cannot pass for another.
    for (int i = 0; i < 9; ++i) texels.push_back(pack({i * 20, 255 - i * 20, i * 7, 255}));
    Canvas c(5, 5);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 5, 5);
    Texture2D* t = makeTexture(3, 3, texels, true);
    // A move by whole pixels puts every pixel centre on a texel centre, where the neighbours'
    // weights are zero. Linear filtering must then return the texel unchanged.
    r.drawTexturedQuad(t, Rect(0, 0, 3, 3), Size(3, 3), AffineTransform::translation(1, 1),
                       Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
    // texel row 0 is the quad's top row
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(c.at(1 + col, 3 - row), unpack(texels[size_t(row * 3 + col)])) << col << "," << row;
    // The canvas outside the quad keeps its clear start value, so the filter does not spread past
    // the edge.
    EXPECT_EQ(c.at(0, 0), (Px{0, 0, 0, 0}));
}

// Checks the direction of rotation as well as the row order: with y pointing up, a positive angle
// must turn the picture clockwise.
TEST(RasterTransform, RotatedAndScaledQuadLandsTurnedClockwise) {
    AutoreleasePool pool;
    const Px red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    Texture2D* t = makeTexture(2, 2, {pack(red), pack(green), pack(blue), pack(white)});  // top row: red, green
    Canvas c(4, 4);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 4, 4);
    // centre of the quad at (2,2), scale 2, 90 degrees clockwise
    AffineTransform m = AffineTransform::translation(2, 2)
                            .concat(AffineTransform::rotation(90))
                            .concat(AffineTransform::scale(2, 2))
                            .concat(AffineTransform::translation(-1, -1));
    // The transform chain acts from its last part to its first: the quad's centre goes to the
    // origin, is scaled, turned, and moved to (2, 2). The centre of the red texel, local (0.5,
    // 1.5), becomes (-0.5, 0.5), then (-1, 1), then (1, 1) after the turn, and ends at (3, 3).
    r.drawTexturedQuad(t, Rect(0, 0, 2, 2), Size(2, 2), m, Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
    // top-left red goes to the top-right, and so on round
    EXPECT_EQ(c.at(3, 3), red);
    // Scaled by two, each texel fills a block of 2 x 2 pixels, and this is the red block's
    // opposite corner.
    EXPECT_EQ(c.at(2, 2), red);
    EXPECT_EQ(c.at(3, 0), green);
    EXPECT_EQ(c.at(0, 0), white);
    EXPECT_EQ(c.at(0, 3), blue);
    // The turned edges lie on the canvas border, so all 16 pixels must be filled in spite of
    // rounding in the sine and cosine.
    EXPECT_EQ(c.count({0, 0, 0, 0}), 0);
}

TEST(RasterTransform, FortyFiveDegreesCoversThePixelCentresInside) {
    AutoreleasePool pool;
    Canvas c(8, 8);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 8, 8);
    // The square of side 4 is turned about its own centre, which lands on (4, 4), a corner shared
    // by four pixels. The figure is therefore symmetrical and its corners reach about 2.83 from
    // the centre.
    AffineTransform m = AffineTransform::translation(4, 4)
                            .concat(AffineTransform::rotation(45))
                            .concat(AffineTransform::translation(-2, -2));
    r.drawSolidQuad(Rect(0, 0, 4, 4), m, Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
    // centres with |dx| + |dy| < 2*sqrt(2): 12 of them
    EXPECT_EQ(c.count({255, 255, 255, 255}), 12);
    // This pixel's centre is 0.5 + 0.5 = 1 from the middle by the sum of distances, well inside.
    // Pixel (5, 5) has 1.5 + 1.5 = 3, just past 2.83. The twelve are four pixels at sum 1 and
    // eight at sum 2.
    EXPECT_EQ(c.at(4, 4), (Px{255, 255, 255, 255}));
    EXPECT_EQ(c.at(5, 5), (Px{0, 0, 0, 0}));
}

TEST(RasterCoverage, QuadsCutAtEveryCanvasEdgeSampleTheRightTexels) {
    AutoreleasePool pool;
    std::vector<uint32_t> texels;  // texel (col,row) = (col*10, row*10, 0)
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) texels.push_back(pack({col * 10, row * 10, 0, 255}));
    Texture2D* t = makeTexture(4, 4, texels);
    // One placement of the quad's bottom-left corner, the number of pixels it should cover and one
    // pixel whose texel is known.
    struct Case {
        double x, y;
        int expectCount;
        int px, py;  // a pixel to check
        Px expected;
    };
    // In the first case canvas pixel (0, 0) is local (2, 2). Counted from the top that is texel
    // row 3 - 2 = 1, so column 2, row 1 gives (20, 10, 0). Clipping must move the starting texel
    // along with the starting pixel, or the picture would slide.
    const Case cases[] = {
        {-2, -2, 4, 0, 0, {20, 10, 0, 255}},   // off the bottom-left
        {3, 3, 1, 3, 3, {0, 30, 0, 255}},      // off the top-right: its bottom-left texel
        {-3, 1, 3, 0, 1, {30, 30, 0, 255}},    // off the left
        {1, -3, 3, 1, 0, {0, 0, 0, 255}},      // off the bottom: its top row
        {-10, -10, 0, 0, 0, {0, 0, 0, 0}},     // wholly outside
        {0, 0, 16, 3, 0, {30, 30, 0, 255}},    // exactly covering
    };
    for (const auto& k : cases) {
        Canvas c(4, 4);
        Renderer r;
        r.pushRenderTarget(c.px.data(), 4, 4);
        r.drawTexturedQuad(t, Rect(0, 0, 4, 4), Size(4, 4), AffineTransform::translation(k.x, k.y),
                           Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
        // Every texel is opaque, so even the black one at column 0, row 0 differs from the clear
        // canvas and is counted.
        EXPECT_EQ(16 - c.count({0, 0, 0, 0}), k.expectCount) << k.x << "," << k.y;
        EXPECT_EQ(c.at(k.px, k.py), k.expected) << k.x << "," << k.y;
    }
}

TEST(RasterCoverage, AbuttingQuadsNeitherOverlapNorLeaveGaps) {
    AutoreleasePool pool;
    Canvas c(6, 6);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 6, 6);
    // Adding makes both mistakes visible: a pixel covered twice would hold 20 and a missed one 0.
    const BlendFunc add{GL_ONE, GL_ONE};
    // fractional edges shared by four quads
    const double xs[] = {0, 2.5, 6}, ys[] = {0, 3.25, 6};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            r.drawSolidQuad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), AffineTransform::IDENTITY,
                            Color4B(10, 10, 10, 10), add);
    EXPECT_EQ(c.count({10, 10, 10, 10}), 36);
}

TEST(RasterClip, ScissorLimitsDrawingAndNests) {
    AutoreleasePool pool;
    Canvas c(6, 6);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 6, 6);
    // Scissors form a stack in which a new rectangle can only narrow the one before it. The second
    // reaches outside the first on two sides, and only the shared part of 3 x 2 pixels may be
    // drawn.
    r.pushScissor(Rect(1, 1, 4, 4));
    r.pushScissor(Rect(2, 0, 10, 3));  // intersects to x 2..5, y 1..3
    EXPECT_TRUE(r.isScissorEnabled());
    r.drawSolidQuad(Rect(0, 0, 6, 6), AffineTransform::IDENTITY, Color4B(255, 0, 0, 255), BlendFunc::DISABLE);
    EXPECT_EQ(c.count({255, 0, 0, 255}), 6);
    EXPECT_EQ(c.at(2, 1), (Px{255, 0, 0, 255}));
    // Inside the outer scissor but left of the inner one, so it must still be clear.
    EXPECT_EQ(c.at(1, 1), (Px{0, 0, 0, 0}));
    // Popping brings back the outer rectangle, not the full canvas: the next fill covers 4 x 4 =
    // 16 pixels, the red ones among them.
    r.popScissor();
    r.drawSolidQuad(Rect(0, 0, 6, 6), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255), BlendFunc::DISABLE);
    EXPECT_EQ(c.count({0, 255, 0, 255}), 16);
    r.popScissor();
    EXPECT_FALSE(r.isScissorEnabled());
    // clear ignores the scissor
    r.pushScissor(Rect(0, 0, 1, 1));
    r.clear(Color4B(1, 2, 3, 4));
    EXPECT_EQ(c.count({1, 2, 3, 4}), 36);
}

TEST(RasterClip, ViewTransformScalesDrawingAndScissor) {
    AutoreleasePool pool;
    Canvas c(8, 8);
    Renderer r;
    // The view transform applies after the quad's own transform, and to the scissor as well, so
    // both rectangles below are given in points of two pixels each.
    r.pushRenderTarget(c.px.data(), 8, 8, AffineTransform::scale(2, 2));
    r.pushScissor(Rect(0, 0, 2, 4));  // pixels x 0..3, y 0..7
    r.drawSolidQuad(Rect(1, 1, 2, 2), AffineTransform::IDENTITY, Color4B(9, 9, 9, 9), BlendFunc::DISABLE);
    EXPECT_EQ(c.count({9, 9, 9, 9}), 8);  // pixels x 2..5, y 2..5 cut at x 4
    // The topmost pixel in the last column the scissor leaves; its neighbour to the right belongs
    // to the quad but is cut off.
    EXPECT_EQ(c.at(3, 5), (Px{9, 9, 9, 9}));
    EXPECT_EQ(c.at(4, 5), (Px{0, 0, 0, 0}));
}

// The order of calls matters: what is drawn between begin and end shapes the mask, the draws after
// end are limited by it, and pop lifts it again.
TEST(RasterClip, MasksLimitLaterDrawsToWhatWasWritten) {
    AutoreleasePool pool;
    Canvas c(4, 4);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 4, 4);
    r.beginClipMask(1.0f, false);
    r.drawSolidQuad(Rect(0, 0, 2, 4), AffineTransform::IDENTITY, Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
    r.endClipMask();
    EXPECT_EQ(c.count({0, 0, 0, 0}), 16);  // writing the mask draws nothing
    // The fill covers the whole canvas, but only the 2 x 4 pixels marked before may change.
    r.drawSolidQuad(Rect(0, 0, 4, 4), AffineTransform::IDENTITY, Color4B(7, 7, 7, 7), BlendFunc::DISABLE);
    EXPECT_EQ(c.count({7, 7, 7, 7}), 8);
    EXPECT_EQ(c.at(1, 3), (Px{7, 7, 7, 7}));
    // The first mask is removed before the second is made, otherwise the two could limit the draw
    // together.
    r.popClipMask();
    // inverted, with an alpha threshold: only texels with alpha > 0.5 mark
    r.clear(Color4B(0, 0, 0, 0));
    // Inverted, the marked pixels are the ones kept out. The canvas was cleared first, because the
    // left half still held the 7s expected again below and the check would have passed without a
    // draw.
    r.beginClipMask(0.5f, true);
    Texture2D* t = makeTexture(2, 1, {pack({0, 0, 0, 100}), pack({200, 200, 200, 200})});
    // Two texels stretched over the 4 x 4 canvas cover one half each. Alpha 100 / 255 is about
    // 0.39 and leaves the left half unmarked; 200 / 255 is about 0.78 and marks the right half.
    r.drawTexturedQuad(t, Rect(0, 0, 2, 1), Size(4, 4), AffineTransform::IDENTITY, Color4B(255, 255, 255, 255),
                       BlendFunc::DISABLE);
    r.endClipMask();
    r.drawSolidQuad(Rect(0, 0, 4, 4), AffineTransform::IDENTITY, Color4B(7, 7, 7, 7), BlendFunc::DISABLE);
    EXPECT_EQ(c.at(0, 0), (Px{7, 7, 7, 7}));
    EXPECT_EQ(c.at(3, 0), (Px{0, 0, 0, 0}));
    r.popClipMask();
}

TEST(RasterShape, PolygonsAndTrianglesFillByPixelCentre) {
    AutoreleasePool pool;
    Canvas c(4, 4);
    Renderer r;
    r.pushRenderTarget(c.px.data(), 4, 4);
    // The slanted edge runs exactly through the four centres with x + y = 4, and the count below
    // settles that these are not filled. What remains is 3 + 2 + 1 = 6 pixels.
    const Vec2 tri[] = {{0, 0}, {4, 0}, {0, 4}};
    r.drawTriangles(tri, 3, AffineTransform::IDENTITY, Color4B(255, 0, 0, 255), BlendFunc::DISABLE);
    // centres with x + y < 4: 1 + 2 + 3 + 4 minus the diagonal ones on the edge
    EXPECT_EQ(c.count({255, 0, 0, 255}), 6);
    EXPECT_EQ(c.at(0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(c.at(3, 3), (Px{0, 0, 0, 0}));
    // a concave polygon (an L) keeps its notch empty
    r.clear(Color4B(0, 0, 0, 0));
    const Vec2 ell[] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    // The L is the 4 x 4 square without its upper right 2 x 2 block, so 16 - 4 = 12 pixels are
    // filled.
    r.drawPolygon(ell, 6, AffineTransform::IDENTITY, Color4B(0, 0, 255, 255), BlendFunc::DISABLE);
    EXPECT_EQ(c.count({0, 0, 255, 255}), 12);
    EXPECT_EQ(c.at(3, 3), (Px{0, 0, 0, 0}));
}

TEST(RasterProgram, CustomRoutineGetsUniformsAndDiscardLeavesPixels) {
    AutoreleasePool pool;
    LogCapture log;
    const std::string text = "// test: half discard\nvoid main() {}\n";
    // The routine is found by its fragment text, so it must be registered before a program is
    // created from the same string. The outer function reads the uniforms once and returns the
    // function called per fragment, which holds them by value. It sees values set after the
    // program was created, so it has to run at the draw and not at creation.
    GLProgram::registerFragmentRoutine(text, [](const FragmentSetup& setup) -> FragmentFunction {
        const float k = setup.state->getUniformFloat("k");
        const Vec2 off = setup.state->getUniformVec2("off");
        Texture2D* other = setup.state->getUniformTexture("other");
        // Returning true writes the colour in out; returning false leaves the canvas pixel alone,
        // whatever the blend function.
        return [k, off, other](const Fragment& f, Color4F& out) {
            if (f.x < 2) return false;  // discard the left half
            const Color4F t = texture2D(other, f.u + float(off.x), f.v);
            // Each channel comes from a different source: a uniform, the texture coordinate, a
            // second texture and the vertex colour. A wrong hand-over of any of them shows in its
            // own channel.
            out = Color4F(k, f.v, t.b, f.color.a);
            return true;
        };
    });
    GLProgram* p = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, text.c_str());
    ASSERT_NE(p, nullptr);
    GLProgramState* st = GLProgramState::create(p);
    st->setUniformFloat("k", 0.5f);
    st->setUniformVec2("off", Vec2(0, 0));
    // A single blue texel gives the same answer at any coordinate, so the check does not depend on
    // filtering or on f.u.
    st->setUniformTexture("other", solidTexture(1, 1, {0, 0, 255, 255}));
    // A background that is neither clear nor an expected output makes discarded pixels
    // recognisable.
    Canvas c(4, 1, {9, 9, 9, 9});
    Renderer r;
    r.pushRenderTarget(c.px.data(), 4, 1);
    // The quad's own texture is not read by the routine, so its value of 1 must not appear in the
    // result.
    r.drawTexturedQuad(solidTexture(4, 1, {1, 1, 1, 1}), Rect(0, 0, 4, 1), Size(4, 1), AffineTransform::IDENTITY,
                       Color4B(255, 255, 255, 255), BlendFunc::DISABLE, st);
    EXPECT_EQ(c.at(0, 0), (Px{9, 9, 9, 9}));
    EXPECT_EQ(c.at(1, 0), (Px{9, 9, 9, 9}));
    EXPECT_EQ(c.at(2, 0), (Px{128, 128, 255, 255}));  // 0.5 -> 128; v at the row centre 0.5
    // Nothing has been logged up to here, so the one line counted at the end can only come from
    // the failed creation.
    EXPECT_EQ(log.lines().size(), 0u);

    // an unset sampler reads transparent black; an unknown text fails with one line
    EXPECT_EQ(texture2D(nullptr, 0.5f, 0.5f), Color4F(0, 0, 0, 0));
    // The text has no routine registered for it, so creation gives null instead of a program that
    // draws nothing.
    EXPECT_EQ(GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, "void main(){ unknown }"),
              nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The cache is shared by the whole process, so the test uses its own key and removes it again.
TEST(RasterProgram, CacheHoldsProgramsByKeyAndReplaces) {
    AutoreleasePool pool;
    auto* cache = GLProgramCache::getInstance();
    GLProgram* def = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->isDefault());
    GLProgram* a = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert,
                                                   shaders::positionTextureColorFrag);
    GLProgram* b = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert,
                                                   shaders::positionTextureColorFrag);
    // Keeps a reference of our own so that the count can be read after the cache has dropped the
    // program; the release at the end balances it.
    a->retain();
    cache->addGLProgram(a, "testKey");
    // Adding under a key in use replaces the old program and gives up the cache's reference to it,
    // taking its count from 3 back to 2.
    cache->addGLProgram(b, "testKey");
    EXPECT_EQ(cache->getGLProgram("testKey"), b);
    EXPECT_EQ(a->getReferenceCount(), 2u);  // ours and the pool's; the cache let go
    cache->removeGLProgram("testKey");
    // A missing key gives null, not the default program.
    EXPECT_EQ(cache->getGLProgram("testKey"), nullptr);
    a->release();
}

TEST(RasterTargets, NoTargetMeansNoDrawingAndStackRestores) {
    AutoreleasePool pool;
    LogCapture log;
    Renderer r;
    // With no target the draw is skipped before it is counted, so the draw count stays 0.
    r.drawSolidQuad(Rect(0, 0, 4, 4), AffineTransform::IDENTITY, Color4B(1, 1, 1, 1), BlendFunc::DISABLE);
    EXPECT_EQ(r.getDrawCount(), 0u);
    Canvas a(2, 2), b(2, 2);
    // The later target is on top, so the first clear goes to b. After one pop the second clear
    // must reach a and leave b alone.
    r.pushRenderTarget(a.px.data(), 2, 2);
    r.pushRenderTarget(b.px.data(), 2, 2);
    r.clear(Color4B(5, 5, 5, 5));
    r.popRenderTarget();
    r.clear(Color4B(6, 6, 6, 6));
    r.popRenderTarget();
    EXPECT_EQ(b.count({5, 5, 5, 5}), 4);
    EXPECT_EQ(a.count({6, 6, 6, 6}), 4);
    r.popRenderTarget();  // one too many: logged, harmless
    // Exactly one line names the call, so the two matched pops above logged nothing under that
    // name.
    EXPECT_EQ(log.count("popRenderTarget"), 1);
}
