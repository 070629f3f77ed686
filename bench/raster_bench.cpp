// Our rasteriser against pixman on the painting and full-screen work of the
// game, in one run. Every case runs once through engine::Renderer and once
// through pixman on identical buffers in every iteration; the table at the
// end prints our time over pixman's (<= 1.0 means we are at least as fast;
// with --benchmark_repetitions the medians over the repetitions). The memcpy of the canvas is the
// bound for the full-screen cases. The machine's load moves these numbers:
// compare ratios from one run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/SideBySide.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 960, kBrush = 64, kDabs = 200, kTex = 256;

// The generator is seeded by the caller, so the same arguments give the same picture on every run
// and timings stay comparable. Rows are stored one after another, w pixels each, with no padding;
// wrap() relies on that for its stride.
std::vector<uint32_t> pixels(int w, int h, uint32_t seed, bool brushLike) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a;
            if (brushLike) {  // a round soft brush: clear corners, opaque middle, soft rim
                const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
                const double d = std::sqrt(dx * dx + dy * dy);
                // The rim falls linearly from 255 at d = 0.6 to 0 at d = 1. At d = 0.8 it gives
                // 255 * 0.2 / 0.4, cut to 127.
                a = d >= 1 ? 0 : d < 0.6 ? 255 : uint32_t(255 * (1 - d) / 0.4);
            } else {
                // Alpha lies in 128..255, so no pixel is fully transparent and few are opaque;
                // blending has real work nearly everywhere.
                a = 128 + rng() % 128;
            }
            // Colours are premultiplied: each channel is scaled by alpha and so never exceeds it,
            // as the premultiplied blend and pixman's OVER both expect.
            const uint32_t r = a * (rng() % 256) / 255, g = a * (rng() % 256) / 255, b = a * (rng() % 256) / 255;
            out[size_t(y) * size_t(w) + size_t(x)] = packRGBA(r, g, b, a);
        }
    }
    return out;
}

// Buffers and textures shared by all cases. Both sides draw into the one canvas and nothing clears
// it between iterations, so blended results pile up; only the memcpy case puts the starting pixels
// back.
struct World {
    std::vector<uint32_t> canvas = pixels(kW, kH, 1, false);
    // Copies canvas while the members are initialised, so it must stay declared after it.
    std::vector<uint32_t> canvasCopy = canvas;
    std::vector<uint32_t> brush = pixels(kBrush, kBrush, 2, true);
    std::vector<uint32_t> brushFlipped;
    std::vector<uint32_t> screen = pixels(kW, kH, 3, false);
    std::vector<uint32_t> screenFlipped;
    std::vector<uint32_t> tex = pixels(kTex, kTex, 4, false);
    std::vector<std::pair<int, int>> dabs;
    Texture2D* brushTex = new Texture2D();
    Texture2D* screenTex = new Texture2D();
    Texture2D* quadTex = new Texture2D();

    World() {
        // pixman takes rows in buffer order, while the renderer's quads come out with the rows the
        // other way up, so pixman gets flipped copies. tex needs none: quadWork() puts the flip
        // into its transform.
        brushFlipped = flip(brush, kBrush, kBrush);
        screenFlipped = flip(screen, kW, kH);
        std::mt19937 rng(5);
        // The ranges keep every dab whole: x is at most 575, and 575 + 64 = 639 still fits the 640
        // wide canvas. Neither side has to clip.
        for (int i = 0; i < kDabs; ++i) dabs.push_back({int(rng() % (kW - kBrush)), int(rng() % (kH - kBrush))});
        brushTex->initWithData(brush.data(), kBrush, kBrush);
        screenTex->initWithData(screen.data(), kW, kH);
        quadTex->initWithData(tex.data(), kTex, kTex);
        // Pairs with the bilinear filter quadWork() sets on the pixman image; the brush and the
        // screen are drawn one to one.
        quadTex->setAntiAliasTexParameters();
    }
    static std::vector<uint32_t> flip(const std::vector<uint32_t>& v, int w, int h) {
        std::vector<uint32_t> out(v.size());
        for (int y = 0; y < h; ++y) std::copy_n(v.begin() + y * w, w, out.begin() + (h - 1 - y) * w);
        return out;
    }
};

// Built on the first call, then kept until the process exits, so the work lambdas can hold
// references and raw pixel pointers into it.
World& world() {
    static World w;
    return w;
}

// The image uses the vector's memory without copying it, so the vector must outlive the image and
// never be resized. The stride is in bytes. The format has red in the lowest byte of each 32-bit
// pixel, and packRGBA has to agree.
pixman_image_t* wrap(std::vector<uint32_t>& px, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, px.data(), w * 4);
}

// concat applies its right-hand side first: the quad is scaled to 640 x 640, exactly the canvas
// width, and then moved up to cover y from 100 to 740.
const AffineTransform kScaled = AffineTransform::translation(0, 100).concat(AffineTransform::scale(2.5, 2.5));
// Read from the last line up: the texture's centre goes to the origin, so scaling and rotation
// turn about it, and then to the canvas centre (320, 480).
const AffineTransform kRotated = AffineTransform::translation(320, 480)
                                     .concat(AffineTransform::rotation(30))
                                     .concat(AffineTransform::scale(2, 2))
                                     .concat(AffineTransform::translation(-kTex / 2.0, -kTex / 2.0));

// Each case is one piece of work done through our renderer and through
// pixman on the same buffers, side by side (SideBySide.h).
using side_by_side::Work;

Work dabsWork(uint8_t opacity) {
    World& w = world();
    // Shared because the returned lambda keeps the renderer, with its pushed target, alive after
    // this function returns.
    auto r = std::make_shared<Renderer>();
    r->pushRenderTarget(w.canvas.data(), kW, kH);
    const Color4B vc = Renderer::vertexColor(Color3B::WHITE, opacity, true);
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.brushFlipped, kBrush, kBrush);
    // 257 stretches 8 bits to 16 exactly: 255 becomes 65535 and 128 becomes 32896. At full opacity
    // the mask is left out, since it would change no pixel and only cost pixman time.
    pixman_color_t mc = {0, 0, 0, uint16_t(opacity * 257)};
    pixman_image_t* mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&mc);
    return {[r, vc, &w] {
                for (auto [x, y] : w.dabs)
                    r->drawTexturedQuad(w.brushTex, Rect(0, 0, kBrush, kBrush), Size(kBrush, kBrush),
                                        AffineTransform::translation(x, y), vc, BlendFunc::ALPHA_PREMULTIPLIED);
            },
            [dst, src, mask, &w] {
                for (auto [x, y] : w.dabs)
                    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, x, y, kBrush, kBrush);
            }};
}

// bf and op must name the same blend, or the two sides do different work: DISABLE goes with SRC,
// ALPHA_PREMULTIPLIED with OVER.
Work fullWork(BlendFunc bf, pixman_op_t op) {
    World& w = world();
    auto r = std::make_shared<Renderer>();
    r->pushRenderTarget(w.canvas.data(), kW, kH);
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.screenFlipped, kW, kH);
    return {[r, bf, &w] {
                r->drawTexturedQuad(w.screenTex, Rect(0, 0, kW, kH), Size(kW, kH), AffineTransform::IDENTITY,
                                    Color4B(255, 255, 255, 255), bf);
            },
            [dst, src, op] { pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); }};
}

Work quadWork(const AffineTransform& m) {
    World& w = world();
    auto r = std::make_shared<Renderer>();
    r->pushRenderTarget(w.canvas.data(), kW, kH);
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.tex, kTex, kTex);
    const AffineTransform flipV{1, 0, 0, -1, 0, double(kTex)};
    // pixman's transform runs from canvas to source, hence the inverse, followed by the flip. With
    // kScaled, canvas point (0, 100) goes to (0, 0) in the quad and to (0, 256) in the texture.
    const AffineTransform pt = flipV.concat(m.inverse());
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    // Row 0 computes x from a, c and tx, row 1 computes y from b, d and ty, so b and c cross over
    // here. Values are 16.16 fixed point: a scale of 0.4 is stored as about 26214. The last row
    // stays as the identity set it.
    t.matrix[0][0] = pixman_double_to_fixed(pt.a);
    t.matrix[0][1] = pixman_double_to_fixed(pt.c);
    t.matrix[0][2] = pixman_double_to_fixed(pt.tx);
    t.matrix[1][0] = pixman_double_to_fixed(pt.b);
    t.matrix[1][1] = pixman_double_to_fixed(pt.d);
    t.matrix[1][2] = pixman_double_to_fixed(pt.ty);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples beyond the texture read as transparent, so OVER leaves the canvas alone in the parts
    // of the box the quad does not cover.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    // pixman composites rectangles: the quad's bounding box in the canvas
    const Rect box = m.applyRect(Rect(0, 0, kTex, kTex));
    // The box is rounded outwards and cut to the canvas. For kScaled the right edge 640 becomes
    // 641 and is cut back to 640, and the top edge 740 becomes 741.
    const int x0 = std::max(0, int(box.getMinX())), y0 = std::max(0, int(box.getMinY()));
    const int x1 = std::min(kW, int(box.getMaxX()) + 1), y1 = std::min(kH, int(box.getMaxY()) + 1);
    return {[r, m, &w] {
                r->drawTexturedQuad(w.quadTex, Rect(0, 0, kTex, kTex), Size(kTex, kTex), m,
                                    Color4B(255, 255, 255, 255), BlendFunc::ALPHA_PREMULTIPLIED);
            },
            [dst, src, x0, y0, x1, y1] {
                // The source origin equals the destination origin because the transform expects
                // canvas coordinates; passing 0, 0 would shift the picture by the box's corner.
                pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
            }};
}

// Both sides do the same copy, so only its time matters, not its ratio; main() keeps it out of the
// table for that reason.
Work memcpyWork() {
    World& w = world();
    return {[&w] { std::memcpy(w.canvas.data(), w.canvasCopy.data(), w.canvas.size() * 4); },
            [&w] { std::memcpy(w.canvas.data(), w.canvasCopy.data(), w.canvas.size() * 4); }};
}

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    // Kernel against kernel: pixman draws on one thread, so do we here
    // (the scene benchmark measures the split draws).
    render_workers::setThreadCount(1);
    // The cases are factories, not finished work, so world() and the renderers are not created
    // before the thread count above is set.
    const std::vector<std::pair<std::string, std::function<Work()>>> cases = {
        {"dabs_over", [] { return dabsWork(255); }},
        {"dabs_over_opacity", [] { return dabsWork(128); }},
        {"fullscreen_copy", [] { return fullWork(BlendFunc::DISABLE, PIXMAN_OP_SRC); }},
        {"fullscreen_over", [] { return fullWork(BlendFunc::ALPHA_PREMULTIPLIED, PIXMAN_OP_OVER); }},
        {"scaled_quad_bilinear", [] { return quadWork(kScaled); }},
        {"rotated_quad_bilinear", [] { return quadWork(kRotated); }},
        {"canvas_memcpy", [] { return memcpyWork(); }},
    };
    std::vector<std::string> names;
    for (const auto& [name, make] : cases) {
        side_by_side::add(name, make);
        if (name != "canvas_memcpy") names.push_back(name);
    }
    // Takes the benchmark flags out of argv, so it has to come before the run; the cases must be
    // added by then too.
    benchmark::Initialize(&argc, argv);
    side_by_side::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.table(names);
    // Has no starting value and is read only when median() reports that it found the case, for
    // instance not when a filter left it out.
    double memcpyUs;
    if (reporter.median("canvas_memcpy", "best_us", memcpyUs))
        std::printf("%-28s %12.1f  (the bound for the full-screen cases)\n", "canvas_memcpy", memcpyUs);
    benchmark::Shutdown();
    return 0;
}
