// Large draws split over the draw workers give the bytes one thread gives:
// a frame of every kind of quad the game draws (opaque and translucent
// pictures at 1:1, scaled and rotated with both filters, tinted, faded,
// flipped, solid layers, a polygon, a clip mask and a scissor) is drawn once
// on one thread and once on several and compared byte for byte, for frame
// sizes whose rows do not divide evenly into bands.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/BlendFunc.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using render_test::randomPremultiplied;

namespace {

// Draws the whole test frame with the given number of threads and returns its pixels. The thread
// count is a global setting that stays changed afterwards, so the caller has to put it back.
std::vector<uint32_t> drawFrame(int w, int h, int threads) {
    render_workers::setThreadCount(threads);
    // Both texel arrays are static, so they are made once and each call draws from the same input;
    // a difference between frames then comes from the drawing.
    static const std::vector<uint32_t> texels = randomPremultiplied(300 * 200, 7);
    static const std::vector<uint32_t> opaque = [] {
        std::vector<uint32_t> v = randomPremultiplied(256 * 256, 9);
        // Raising alpha to 255 leaves the pixels validly premultiplied, since no colour can be
        // above it.
        for (auto& p : v) p |= 0xff000000u;
        return v;
    }();
    // These textures are made without a pool, so this function owns them and releases them by hand
    // at the end.
    Texture2D* linear = new Texture2D();
    linear->initWithData(texels.data(), 300, 200);
    linear->setAntiAliasTexParameters();
    Texture2D* nearest = new Texture2D();
    nearest->initWithData(texels.data(), 300, 200);
    nearest->setAliasTexParameters();
    Texture2D* background = new Texture2D();
    background->initWithData(opaque.data(), 256, 256);
    background->setAntiAliasTexParameters();

    std::vector<uint32_t> px(size_t(w) * size_t(h), packRGBA(0, 0, 0, 255));
    Renderer r;
    // The design-to-frame scale of a large phone, as the director uses it.
    r.pushRenderTarget(px.data(), w, h, AffineTransform{1.6875, 0, 0, 1.6875, 0, -3.5});
    const BlendFunc over = BlendFunc::ALPHA_PREMULTIPLIED;
    const Color4B white(255, 255, 255, 255);
    // The size is chosen to cover the whole target once scaled: a width of 1080 becomes 1080 / 1.6
    // * 1.6875 = 1139 pixels. With blending disabled it replaces what was there.
    r.drawTexturedQuad(background, Rect(0, 0, 256, 256), Size(w / 1.6, h / 1.6), AffineTransform::IDENTITY, white,
                       BlendFunc::DISABLE);
    // The offset of 10.25 units lands at 17.30 pixels, between two pixel columns, so the linear
    // and nearest filters have different work to do.
    for (Texture2D* t : {linear, nearest}) {
        r.drawTexturedQuad(t, Rect(0, 0, 300, 200), Size(300, 200), AffineTransform::translation(10.25, 20.5), white,
                           over);
        r.drawTexturedQuad(t, Rect(10, 5, 280, 190), Size(280, 190),
                           AffineTransform::translation(200, 300).concat(AffineTransform::rotation(23)),
                           Color4B(200, 120, 60, 200), over, nullptr, true, false);
        // The 300 x 200 picture is drawn at 150 x 400, so one axis shrinks while the other
        // stretches, before the view's own scale.
        r.drawTexturedQuad(t, Rect(0, 0, 300, 200), Size(150, 400), AffineTransform::translation(40, 100),
                           Renderer::vertexColor(Color3B::WHITE, 128, true), over, nullptr, false, true);
    }
    // 1:1 on the target's own pixels (the blit), through a pushed identity view.
    r.pushRenderTarget(px.data(), w, h);
    r.drawTexturedQuad(nearest, Rect(0, 0, 300, 200), Size(300, 200), AffineTransform::translation(7, 300), white,
                       over);
    r.drawSolidQuad(Rect(0, 0, w, h / 2.0), AffineTransform::IDENTITY, Color4B(30, 60, 90, 100),
                    BlendFunc::ALPHA_NON_PREMULTIPLIED);
    r.popRenderTarget();
    // The outline crosses itself: the edge from (250, 300) to (150, 10) cuts the one from (300,
    // 60) to (60, 80).
    const Vec2 star[] = {{20, 20}, {300, 60}, {60, 80}, {250, 300}, {150, 10}};
    r.drawPolygon(star, 5, AffineTransform::IDENTITY, Color4B(0, 0, 128, 128), over);
    // The scissor, the clip mask and the target are nested, so they are popped in the reverse
    // order of their pushes.
    r.pushScissor(Rect(30, 40, 250, 330));
    r.beginClipMask(0.5f);
    r.drawTexturedQuad(linear, Rect(0, 0, 300, 200), Size(300, 200), AffineTransform::translation(20, 60), white,
                       over);
    r.endClipMask();
    r.drawTexturedQuad(background, Rect(0, 0, 256, 256), Size(400, 400), AffineTransform::rotation(-11), white,
                       BlendFunc::ADDITIVE);
    r.popClipMask();
    r.popScissor();
    r.popRenderTarget();
    linear->release();
    nearest->release();
    background->release();
    return px;
}

TEST(DrawWorkers, SplitDrawsGiveTheBytesOfOneThread) {
    const int before = render_workers::threadCount();
    // None of 2, 3 and 5 divides 977 rows, so with those thread counts equal bands are impossible
    // at the second size.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{641, 977}, std::pair{333, 129}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<uint32_t> one = drawFrame(w, h, 1);
        for (int threads : {2, 3, 5}) {
            const std::vector<uint32_t> many = drawFrame(w, h, threads);
            // The loop below indexes both frames by the length of the first, so unequal sizes must
            // end the test here.
            ASSERT_EQ(many.size(), one.size());
            size_t differ = 0, first = 0;
            // The count goes up on mismatches alone, because && skips it for equal pixels, and
            // first keeps the index of the earliest one. At a width of 641, index 1300 is reported
            // as x 18, y 2.
            for (size_t i = 0; i < one.size(); ++i)
                if (one[i] != many[i] && differ++ == 0) first = i;
            EXPECT_EQ(differ, 0u) << threads << " threads; first at x " << first % size_t(w) << " y "
                                  << first / size_t(w);
        }
    }
    // Later tests in the same process use this setting too, so the earlier count is put back.
    render_workers::setThreadCount(before);
    EXPECT_EQ(render_workers::threadCount(), before);
}

TEST(DrawWorkers, EveryRowOfASplitRangeIsVisitedOnce) {
    const int before = render_workers::threadCount();
    for (int threads : {1, 4}) {
        render_workers::setThreadCount(threads);
        // The ranges are begin, end and chunk: a long one, a single row smaller than its chunk,
        // and one with a negative start whose 80 rows make exactly 8 chunks of 10.
        for (auto range : {std::tuple{0, 1000, 8}, std::tuple{5, 6, 8}, std::tuple{-3, 77, 10}}) {
            const int begin = std::get<0>(range), end = std::get<1>(range), chunk = std::get<2>(range);
            // The counters start at zero and are atomic because the callback may run on several
            // threads at once.
            std::vector<std::atomic<int>> seen(size_t(end - begin));
            render_workers::run(begin, end, chunk, [&](int y0, int y1) {
                EXPECT_LE(y1 - y0, chunk);
                // Subtracting begin turns a row into an index, so row -3 of the last range counts
                // in slot 0.
                for (int y = y0; y < y1; ++y) seen[size_t(y - begin)].fetch_add(1);
            });
            // Reading the counters here relies on run returning after all rows are done. A 0 is a
            // row left out and a 2 is one handed out twice.
            for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].load(), 1) << i;
        }
    }
    render_workers::setThreadCount(before);
}

}  // namespace
