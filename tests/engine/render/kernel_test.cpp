// The fast paths of the rasteriser give the bytes of the plain rule: the
// upright bilinear row fetch against per-pixel sampling, and the blit
// kernels (over in blocks of sixteen, straight copy) against mul255 per
// channel, on sizes that leave every kind of tail.
#include <gtest/gtest.h>

#include <random>

#include "RenderFixture.h"
#include "engine/render/Sampling.h"

using namespace engine;
using namespace render_test;

namespace {

uint32_t overRule(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t v = ((s >> (8 * ch)) & 255) + mul255((d >> (8 * ch)) & 255, ia);
        out |= std::min<uint32_t>(v, 255) << (8 * ch);
    }
    return out;
}

}  // namespace

TEST(RasterKernels, BilinearSpansEqualPerPixelSampling) {
    const int w = 23, h = 9;
    const std::vector<uint32_t> texels = randomPremultiplied(size_t(w) * h, 7);
    sampling::Sampler s;
    s.pixels = texels.data();
    s.w = w;
    s.h = h;
    s.linear = true;
    struct Case {
        const char* name;
        double u0, du, v;
        int n;
        double dv = 0;  // rotated and skewed quads step v along the span too
    };
    const Case cases[] = {
        {"upscale inside", 0.5, 0.4, 4.3, 53},
        {"upscale from beyond the left edge", -0.9, 0.37, 0.2, 70},
        {"downscale past the right edge", 0.1, 1.7, 8.9, 17},
        {"mirrored", 22.8, -0.45, 3.5, 51},
        {"one pixel", 11.25, 0.5, 5.0, 1},
        {"three pixels below the texture", 2.0, 0.3, -0.7, 3},
        {"exact texel centres", 0.5, 1.0, 2.5, 23},
        {"rotated inside", 2.0, 0.3, 1.5, 40, 0.12},
        {"rotated across the bottom edge", 3.0, 0.25, 6.0, 40, 0.2},
        {"rotated from beyond the top left", -1.0, 0.4, -0.8, 30, 0.3},
        {"rotated backwards inside", 20.0, -0.3, 7.5, 20, -0.25},
        {"rotated, one pixel inside", 4.2, 0.5, 4.2, 1, 0.5},
        {"rotated in from the left and out at the right", -0.4, 0.6, 2.0, 45, 0.1},
        {"rotated wholly beyond the right edge", 23.0, 0.2, 3.0, 12, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t u = sampling::toFixed(c.u0), du = sampling::toFixed(c.du), v = sampling::toFixed(c.v);
        const int64_t dv = sampling::toFixed(c.dv);
        std::vector<uint32_t> row(size_t(c.n));
        s.fetch(row.data(), c.n, u, v, du, dv);
        for (int i = 0; i < c.n; ++i)
            ASSERT_EQ(row[size_t(i)], s.filtered(u + du * i, v + dv * i)) << "pixel " << i;
    }
}

TEST(RasterKernels, BlitOverAndCopyFollowTheRuleOnEveryBlockKind) {
    AutoreleasePool pool;
    // Columns in runs of sixteen that are clear, opaque or mixed, and widths
    // that leave a four-pixel and a one-pixel tail.
    for (int w : {1, 5, 16, 37, 64}) {
        SCOPED_TRACE(w);
        const int h = 6;
        std::vector<uint32_t> texels = randomPremultiplied(size_t(w) * h, uint32_t(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t& p = texels[size_t(y) * size_t(w) + size_t(x)];
                const int kind = (x / 16 + y) % 3;
                if (kind == 0) p = 0;
                else if (kind == 1) p |= 0xff000000u;
            }
        const std::vector<uint32_t> dst0 = randomPremultiplied(size_t(w) * h, 99);
        for (const BlendFunc& bf : {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::DISABLE}) {
            Canvas c(w, h);
            c.px = dst0;
            Renderer r;
            r.pushRenderTarget(c.px.data(), w, h);
            r.drawTexturedQuad(makeTexture(w, h, texels), Rect(0, 0, w, h), Size(w, h), AffineTransform::IDENTITY,
                               Color4B(255, 255, 255, 255), bf);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // texel row 0 is the top of the picture, canvas row 0 the bottom
                    const uint32_t s = texels[size_t(h - 1 - y) * size_t(w) + size_t(x)];
                    const uint32_t d = dst0[size_t(y) * size_t(w) + size_t(x)];
                    const uint32_t want = bf.dst == GL_ZERO ? s : overRule(s, d);
                    ASSERT_EQ(c.px[size_t(y) * size_t(w) + size_t(x)], want) << x << "," << y;
                }
        }
    }
}

TEST(RasterKernels, FilteredUprightQuadIsTheSameDrawnWholeOrRowByRow) {
    AutoreleasePool pool;
    // Whole quads share one column table between rows; a quad clipped to a
    // single row samples it on its own. Both must give the same bytes.
    const int w = 41, h = 13, tw = 11, th = 7;
    Texture2D* tex = makeTexture(tw, th, randomPremultiplied(size_t(tw) * th, 3), true);
    const std::vector<uint32_t> dst0 = randomPremultiplied(size_t(w) * h, 4);
    struct Case {
        const char* name;
        AffineTransform m;
        bool flipX;
        Color4B colour;
    };
    const Case cases[] = {
        {"upscaled, cut at the edges", AffineTransform::translation(-3.3, -0.6).concat(AffineTransform::scale(4.1, 2.3)),
         false, Color4B(255, 255, 255, 255)},
        {"mirrored with opacity", AffineTransform::translation(2.7, 1.2).concat(AffineTransform::scale(2.5, 1.5)), true,
         Color4B(128, 128, 128, 128)},
        {"downscaled and tinted", AffineTransform::translation(5.5, 3.25).concat(AffineTransform::scale(0.6, 0.8)),
         false, Color4B(200, 90, 30, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas whole(w, h), rows(w, h);
        whole.px = rows.px = dst0;
        Renderer r;
        r.pushRenderTarget(whole.px.data(), w, h);
        r.drawTexturedQuad(tex, Rect(0, 0, tw, th), Size(tw, th), c.m, c.colour, BlendFunc::ALPHA_PREMULTIPLIED,
                           nullptr, c.flipX);
        r.popRenderTarget();
        r.pushRenderTarget(rows.px.data(), w, h);
        for (int y = 0; y < h; ++y) {
            r.pushScissor(Rect(0, y, w, 1));
            r.drawTexturedQuad(tex, Rect(0, 0, tw, th), Size(tw, th), c.m, c.colour, BlendFunc::ALPHA_PREMULTIPLIED,
                               nullptr, c.flipX);
            r.popScissor();
        }
        EXPECT_NE(whole.px, dst0);
        EXPECT_EQ(whole.px, rows.px);
    }
}
