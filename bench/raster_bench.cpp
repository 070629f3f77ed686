// Our rasteriser against pixman on the painting and full-screen work of the
// game, in one run. Every case runs once through engine::Renderer and once
// through pixman on identical buffers; the table at the end prints our
// time over pixman's (<= 1.0 means we are at least as fast). The memcpy of
// the canvas is the bound for the full-screen cases.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 960, kBrush = 64, kDabs = 200, kTex = 256;

std::vector<uint32_t> pixels(int w, int h, uint32_t seed, bool brushLike) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a;
            if (brushLike) {  // a round soft brush: clear corners, opaque middle, soft rim
                const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
                const double d = std::sqrt(dx * dx + dy * dy);
                a = d >= 1 ? 0 : d < 0.6 ? 255 : uint32_t(255 * (1 - d) / 0.4);
            } else {
                a = 128 + rng() % 128;
            }
            const uint32_t r = a * (rng() % 256) / 255, g = a * (rng() % 256) / 255, b = a * (rng() % 256) / 255;
            out[size_t(y) * size_t(w) + size_t(x)] = packRGBA(r, g, b, a);
        }
    }
    return out;
}

struct World {
    std::vector<uint32_t> canvas = pixels(kW, kH, 1, false);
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
        brushFlipped = flip(brush, kBrush, kBrush);
        screenFlipped = flip(screen, kW, kH);
        std::mt19937 rng(5);
        for (int i = 0; i < kDabs; ++i) dabs.push_back({int(rng() % (kW - kBrush)), int(rng() % (kH - kBrush))});
        brushTex->initWithData(brush.data(), kBrush, kBrush);
        screenTex->initWithData(screen.data(), kW, kH);
        quadTex->initWithData(tex.data(), kTex, kTex);
        quadTex->setAntiAliasTexParameters();
    }
    static std::vector<uint32_t> flip(const std::vector<uint32_t>& v, int w, int h) {
        std::vector<uint32_t> out(v.size());
        for (int y = 0; y < h; ++y) std::copy_n(v.begin() + y * w, w, out.begin() + (h - 1 - y) * w);
        return out;
    }
};

World& world() {
    static World w;
    return w;
}

pixman_image_t* wrap(std::vector<uint32_t>& px, int w, int h) {
    return pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, px.data(), w * 4);
}

const AffineTransform kScaled = AffineTransform::translation(0, 100).concat(AffineTransform::scale(2.5, 2.5));
const AffineTransform kRotated = AffineTransform::translation(320, 480)
                                     .concat(AffineTransform::rotation(30))
                                     .concat(AffineTransform::scale(2, 2))
                                     .concat(AffineTransform::translation(-kTex / 2.0, -kTex / 2.0));

// ---- ours ----

void oursDabs(benchmark::State& state, uint8_t opacity) {
    World& w = world();
    Renderer r;
    r.pushRenderTarget(w.canvas.data(), kW, kH);
    const Color4B vc = Renderer::vertexColor(Color3B::WHITE, opacity, true);
    for (auto _ : state) {
        for (auto [x, y] : w.dabs)
            r.drawTexturedQuad(w.brushTex, Rect(0, 0, kBrush, kBrush), Size(kBrush, kBrush),
                               AffineTransform::translation(x, y), vc, BlendFunc::ALPHA_PREMULTIPLIED);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDabs);
}

void oursFull(benchmark::State& state, BlendFunc bf) {
    World& w = world();
    Renderer r;
    r.pushRenderTarget(w.canvas.data(), kW, kH);
    for (auto _ : state) {
        r.drawTexturedQuad(w.screenTex, Rect(0, 0, kW, kH), Size(kW, kH), AffineTransform::IDENTITY,
                           Color4B(255, 255, 255, 255), bf);
        benchmark::ClobberMemory();
    }
}

void oursQuad(benchmark::State& state, const AffineTransform& m) {
    World& w = world();
    Renderer r;
    r.pushRenderTarget(w.canvas.data(), kW, kH);
    for (auto _ : state) {
        r.drawTexturedQuad(w.quadTex, Rect(0, 0, kTex, kTex), Size(kTex, kTex), m, Color4B(255, 255, 255, 255),
                           BlendFunc::ALPHA_PREMULTIPLIED);
        benchmark::ClobberMemory();
    }
}

// ---- pixman ----

void pixmanDabs(benchmark::State& state, uint8_t opacity) {
    World& w = world();
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.brushFlipped, kBrush, kBrush);
    pixman_color_t mc = {0, 0, 0, uint16_t(opacity * 257)};
    pixman_image_t* mask = opacity == 255 ? nullptr : pixman_image_create_solid_fill(&mc);
    for (auto _ : state) {
        for (auto [x, y] : w.dabs)
            pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, x, y, kBrush, kBrush);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDabs);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void pixmanFull(benchmark::State& state, pixman_op_t op) {
    World& w = world();
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.screenFlipped, kW, kH);
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void pixmanQuad(benchmark::State& state, const AffineTransform& m) {
    World& w = world();
    pixman_image_t* dst = wrap(w.canvas, kW, kH);
    pixman_image_t* src = wrap(w.tex, kTex, kTex);
    const AffineTransform flipV{1, 0, 0, -1, 0, double(kTex)};
    const AffineTransform pt = flipV.concat(m.inverse());
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(pt.a);
    t.matrix[0][1] = pixman_double_to_fixed(pt.c);
    t.matrix[0][2] = pixman_double_to_fixed(pt.tx);
    t.matrix[1][0] = pixman_double_to_fixed(pt.b);
    t.matrix[1][1] = pixman_double_to_fixed(pt.d);
    t.matrix[1][2] = pixman_double_to_fixed(pt.ty);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    // the quad's bounding box in the canvas, as pixman composites rectangles
    const Rect box = m.applyRect(Rect(0, 0, kTex, kTex));
    const int x0 = std::max(0, int(box.getMinX())), y0 = std::max(0, int(box.getMinY()));
    const int x1 = std::min(kW, int(box.getMaxX()) + 1), y1 = std::min(kH, int(box.getMaxY()) + 1);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void memcpyCanvas(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::memcpy(w.canvas.data(), w.canvasCopy.data(), w.canvas.size() * 4);
        benchmark::ClobberMemory();
    }
}

// Records each run's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    struct Case {
        const char* name;
        std::function<void(benchmark::State&)> ours, theirs;
    };
    const std::vector<Case> cases = {
        {"dabs_over", [](auto& s) { oursDabs(s, 255); }, [](auto& s) { pixmanDabs(s, 255); }},
        {"dabs_over_opacity", [](auto& s) { oursDabs(s, 128); }, [](auto& s) { pixmanDabs(s, 128); }},
        {"fullscreen_copy", [](auto& s) { oursFull(s, BlendFunc::DISABLE); },
         [](auto& s) { pixmanFull(s, PIXMAN_OP_SRC); }},
        {"fullscreen_over", [](auto& s) { oursFull(s, BlendFunc::ALPHA_PREMULTIPLIED); },
         [](auto& s) { pixmanFull(s, PIXMAN_OP_OVER); }},
        {"scaled_quad_bilinear", [](auto& s) { oursQuad(s, kScaled); }, [](auto& s) { pixmanQuad(s, kScaled); }},
        {"rotated_quad_bilinear", [](auto& s) { oursQuad(s, kRotated); }, [](auto& s) { pixmanQuad(s, kRotated); }},
    };
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), c.ours);
        benchmark::RegisterBenchmark((std::string(c.name) + "/pixman").c_str(), c.theirs);
    }
    benchmark::RegisterBenchmark("canvas_memcpy", memcpyCanvas);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-24s %12s %12s %8s\n", "case", "ours", "pixman", "ratio");
    for (const auto& c : cases) {
        const auto o = reporter.times.find(std::string(c.name) + "/ours");
        const auto p = reporter.times.find(std::string(c.name) + "/pixman");
        if (o == reporter.times.end() || p == reporter.times.end()) continue;
        std::printf("%-24s %12.1f %12.1f %8.2f\n", c.name, o->second, p->second, o->second / p->second);
    }
    const auto m = reporter.times.find("canvas_memcpy");
    if (m != reporter.times.end()) std::printf("%-24s %12.1f  (the bound for full-screen cases)\n", "canvas_memcpy", m->second);
    benchmark::Shutdown();
    return 0;
}
