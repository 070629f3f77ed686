// Our rasteriser against pixman on the same work: brush dabs composited
// byte for byte (source-over, source-over with a global opacity, source
// copy), and filtered transforms within 1 per channel.
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

// The result depends only on the arguments, so a second call with the same ones rebuilds the same
// picture. The smooth form ignores the seed and varies slowly, so a tiny shift of the sample point
// changes the filtered value only a little. The other form is noise for exact comparisons.
std::vector<uint32_t> randomPremultiplied(int w, int h, uint32_t seed, bool smooth = false) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a, r, g, b;
            if (smooth) {
                // Alpha stays between 28 and 228, so the smooth picture has no fully clear or
                // fully opaque texels.
                a = uint32_t(128 + 100 * std::sin(x * 0.3) * std::cos(y * 0.2));
                // The ramp runs from 0 to 255 across the width and is scaled by alpha, which keeps
                // red at or below alpha. The max() avoids dividing by zero when the picture is one
                // texel wide.
                r = a * uint32_t(x * 255 / std::max(1, w - 1)) / 255;
                g = a * uint32_t(y * 255 / std::max(1, h - 1)) / 255;
                b = a / 2;
            } else {
                // One texel in eight is forced clear and one in eight opaque; the rest get any
                // alpha. Colours are then taken modulo a + 1, so they never exceed alpha.
                const uint32_t pick = rng() % 8;
                a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;  // many clear and opaque texels, like a brush
                r = a ? rng() % (a + 1) : 0;
                g = a ? rng() % (a + 1) : 0;
                b = a ? rng() % (a + 1) : 0;
            }
            out[size_t(y) * size_t(w) + size_t(x)] = packRGBA(r, g, b, a);
        }
    }
    return out;
}

// The pixman image refers to the vector's memory and does not copy it, so the vector must outlive
// the image and must not be resized. The last argument is the row stride in bytes. The format has
// alpha in the top byte and red in the lowest.
pixman_image_t* wrap(std::vector<uint32_t>& px, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, px.data(), w * 4);
}

// Pairs one of our blend functions with the pixman operator that should do the same. Opacity
// reaches our side as a vertex colour and pixman as a mask.
struct DabCase {
    const char* name;
    BlendFunc blend;
    pixman_op_t op;
    uint8_t opacity;
};

}  // namespace

TEST(PixmanCompare, BrushDabsAreByteForByteTheSame) {
    AutoreleasePool pool;
    const int W = 97, H = 61, B = 16;
    std::vector<uint32_t> brush = randomPremultiplied(B, B, 7);
    // pixman's rows run top down from the buffer start like ours run bottom
    // up; the quad shows texel row 0 at its top, so pixman gets the brush
    // with its rows reversed
    std::vector<uint32_t> flipped(brush.size());
    // Row 0 goes to row 15, row 1 to row 14, and so on.
    for (int y = 0; y < B; ++y)
        std::copy_n(brush.begin() + y * B, B, flipped.begin() + (B - 1 - y) * B);
    Texture2D* tex = makeTexture(B, B, brush, true);  // linear: 1:1 placement still copies texels
    const DabCase cases[] = {
        {"over", BlendFunc::ALPHA_PREMULTIPLIED, PIXMAN_OP_OVER, 255},
        {"over with opacity", BlendFunc::ALPHA_PREMULTIPLIED, PIXMAN_OP_OVER, 77},
        {"source copy", BlendFunc::DISABLE, PIXMAN_OP_SRC, 255},
        {"source copy with opacity", BlendFunc::DISABLE, PIXMAN_OP_SRC, 200},
    };
    std::mt19937 rng(3);
    // These dabs hang over two opposite corners, leave one column at the left and one row at the
    // bottom, and fit exactly into the last corner: 81 + 16 = 97 and 45 + 16 = 61.
    std::vector<std::pair<int, int>> dabs = {{-5, -5}, {90, 50}, {-15, 30}, {40, -15}, {81, 45}};
    // Random positions run from -10 to 106 across and -10 to 70 up, so some dabs miss the canvas
    // altogether.
    for (int i = 0; i < 60; ++i) dabs.push_back({int(rng() % (W + 20)) - 10, int(rng() % (H + 20)) - 10});
    for (const auto& c : cases) {
        std::vector<uint32_t> ours = randomPremultiplied(W, H, 11), theirs = ours;
        Renderer r;
        r.pushRenderTarget(ours.data(), W, H);
        pixman_image_t* dst = wrap(theirs, W, H);
        pixman_image_t* src = wrap(flipped, B, B);
        // Multiplying by 257 widens a byte to pixman's 16-bit channel without loss at the ends:
        // 255 becomes 65535 and 77 becomes 19789. Only the alpha of the mask colour matters.
        pixman_color_t mc = {0, 0, 0, uint16_t(c.opacity * 257)};
        pixman_image_t* mask = c.opacity == 255 ? nullptr : pixman_image_create_solid_fill(&mc);
        // White premultiplied with the opacity gives four equal channels, 77 each for the second
        // case, so the texel's colour and alpha are scaled alike, as the mask does on the other
        // side.
        const Color4B vc = Renderer::vertexColor(Color3B::WHITE, c.opacity, true);
        // The dabs pile up on one canvas in the same order on both sides, so a rounding difference
        // in an early dab also feeds the later ones.
        for (auto [x, y] : dabs) {
            r.drawTexturedQuad(tex, Rect(0, 0, B, B), Size(B, B), AffineTransform::translation(x, y), vc, c.blend);
            pixman_image_composite32(c.op, src, mask, dst, 0, 0, 0, 0, x, y, B, B);
        }
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(src);
        pixman_image_unref(dst);
        int diff = 0;
        for (size_t i = 0; i < ours.size(); ++i) diff += ours[i] != theirs[i];
        EXPECT_EQ(diff, 0) << c.name;
    }
}

TEST(PixmanCompare, FilteredTransformsAgreeWithinOnePerChannel) {
    AutoreleasePool pool;
    const int W = 80, H = 70, TW = 24, TH = 20;
    std::vector<uint32_t> texels = randomPremultiplied(TW, TH, 5, true);
    Texture2D* tex = makeTexture(TW, TH, texels, true);
    struct Case {
        const char* name;
        AffineTransform m;  // node -> canvas
    };
    const Case cases[] = {
        {"scaled 2.5", AffineTransform::translation(7, 5).concat(AffineTransform::scale(2.5, 2.5))},
        {"scaled 0.6 x 1.7", AffineTransform::translation(20.25, 3.5).concat(AffineTransform::scale(0.6, 1.7))},
        {"rotated 30", AffineTransform::translation(40, 35)
                           .concat(AffineTransform::rotation(30))
                           .concat(AffineTransform::scale(1.5, 1.5))
                           .concat(AffineTransform::translation(-TW / 2.0, -TH / 2.0))},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> ours = randomPremultiplied(W, H, 9, true), theirs = ours;
        // Marks the pixels our rasteriser covers: a solid quad with the same rectangle and
        // transform writes a nonzero value there. The comparison needs it because pixman, padding
        // the source, paints the whole canvas.
        std::vector<uint32_t> cover(size_t(W) * H, 0);
        Renderer r;
        r.pushRenderTarget(ours.data(), W, H);
        r.drawTexturedQuad(tex, Rect(0, 0, TW, TH), Size(TW, TH), c.m, Color4B(255, 255, 255, 255),
                           BlendFunc::ALPHA_PREMULTIPLIED);
        r.popRenderTarget();
        r.pushRenderTarget(cover.data(), W, H);
        r.drawSolidQuad(Rect(0, 0, TW, TH), c.m, Color4B(1, 1, 1, 1), BlendFunc::DISABLE);
        r.popRenderTarget();

        // pixman samples the source at T(pixel centre) with T: canvas pixel ->
        // texel = (local x, TH - local y) after the inverse node transform
        const AffineTransform flipV{1, 0, 0, -1, 0, double(TH)};
        // The inverse is applied first, then the flip y -> TH - y. In the first case the canvas
        // point (9.5, 7.5) becomes local (1, 1) and then texel position (1, 19).
        const AffineTransform pt = flipV.concat(c.m.inverse());
        pixman_transform_t t;
        // Sets the bottom row to 0, 0, 1, which an affine map keeps; only the upper two rows are
        // replaced below.
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(pt.a);
        // Our x is a * x + c * y + tx, so c belongs in the first row and b in the second.
        t.matrix[0][1] = pixman_double_to_fixed(pt.c);
        t.matrix[0][2] = pixman_double_to_fixed(pt.tx);
        t.matrix[1][0] = pixman_double_to_fixed(pt.b);
        t.matrix[1][1] = pixman_double_to_fixed(pt.d);
        t.matrix[1][2] = pixman_double_to_fixed(pt.ty);
        // The texels go in with their rows as they are, since the transform already contains the
        // flip.
        pixman_image_t* src = wrap(texels, TW, TH);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);  // clamp to edge
        pixman_image_t* dst = wrap(theirs, W, H);
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, W, H);
        pixman_image_unref(src);
        pixman_image_unref(dst);

        // Both canvases have been drawn on by now, so the starting picture is generated again with
        // the same arguments.
        const std::vector<uint32_t> before = randomPremultiplied(W, H, 9, true);
        int covered = 0, worst = 0, touchedOutside = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            if (!cover[i]) {
                // The textured quad and the solid quad must cover the same pixels: outside the
                // marks our canvas may not have changed.
                touchedOutside += ours[i] != before[i];
                continue;
            }
            ++covered;
            for (int ch = 0; ch < 4; ++ch) {
                const int a = int((ours[i] >> (8 * ch)) & 255), b = int((theirs[i] >> (8 * ch)) & 255);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        EXPECT_EQ(touchedOutside, 0) << c.name;
        // Guards against passing on an empty or nearly empty comparison.
        EXPECT_GT(covered, 100) << c.name;
        EXPECT_LE(worst, 1) << c.name;
    }
}
