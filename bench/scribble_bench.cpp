// Brush painting speed: a stroke of 100 stamps of a 64 x 64 brush into a
// 512 x 512 canvas, for the solid brush (the care scenes' painting), the
// anti-aliased alpha brush (make-up) and the fading erase (the wipe timer
// repaints at 20 Hz), plus the pattern brush of the bag design. Every stamp
// runs the painting program per pixel and lands before the next one.
//
// For scale, the same 100 stamps done by pixman as a plain composite (the
// target's pixels under the brush, masked by the brush, OVER the canvas),
// which is what the anti-aliased premultiplied brush computes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <vector>

#include "communal/scribble/ScribbleNode.h"
#include "communal/scribble/ScribblePattern.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kCanvas = 512;
constexpr int kBrush = 64;
constexpr int kStamps = 100;

Texture2D* makeTexture(int w, int h, uint32_t (*fn)(int, int)) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = fn(x, y);
    auto* t = new Texture2D();
    t->initWithData(px.data(), w, h);
    return t;  // kept for the whole run
}

// A round soft brush, premultiplied white.
uint32_t brushTexel(int x, int y) {
    const double dx = x + 0.5 - kBrush / 2.0, dy = y + 0.5 - kBrush / 2.0;
    const double d = std::sqrt(dx * dx + dy * dy) / (kBrush / 2.0);
    const uint32_t a = d >= 1 ? 0 : uint32_t(std::lround(255 * (1 - d * d)));
    return packRGBA(a, a, a, a);
}
uint32_t targetTexel(int x, int y) { return packRGBA(uint32_t(x / 2), uint32_t(y / 2), 128, 255); }
uint32_t mapTexel(int x, int) { return x < kCanvas / 2 ? packRGBA(255, 0, 0, 255) : packRGBA(0, 0, 255, 255); }

// 100 stamp points on a zigzag that stays inside the canvas (world space:
// the node sits at the origin, so the canvas spans -256..256).
std::vector<Vec2> strokePoints() {
    std::vector<Vec2> pts;
    for (int i = 0; i < kStamps; ++i) pts.emplace_back(-200 + 4 * i, (i % 20 < 10 ? i % 10 : 10 - i % 10) * 16 - 80);
    return pts;
}

void runStroke(benchmark::State& state, ScribbleNode* node) {
    const std::vector<Vec2> pts = strokePoints();
    for (auto _ : state) {
        node->paint(pts);
        benchmark::DoNotOptimize(node->getCanvas()->getTexture()->getPixels()[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStamps);
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * kStamps * kBrush * kBrush, benchmark::Counter::kIsRate);
}

ScribbleNode* makeNode(Scribble::BrushType type, bool antiAlias) {
    static Texture2D* brush = makeTexture(kBrush, kBrush, brushTexel);
    static Texture2D* target = makeTexture(kCanvas, kCanvas, targetTexel);
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    node->retain();
    node->setAntiAliasingBrush(antiAlias);
    node->getScribble()->setBrush(brush);
    node->useBrush(type);
    node->useTarget(Sprite::createWithTexture(target), Vec2(kCanvas / 2, kCanvas / 2));
    return node;
}

void BM_StrokeSolid(benchmark::State& state) {
    setLogToStderr(false);
    ScribbleNode* node = makeNode(Scribble::kBrushSolid, false);
    runStroke(state, node);
    node->release();
}
BENCHMARK(BM_StrokeSolid)->Unit(benchmark::kMicrosecond);

void BM_StrokeAlphaAntiAliased(benchmark::State& state) {
    setLogToStderr(false);
    ScribbleNode* node = makeNode(Scribble::kBrushAlpha, true);
    runStroke(state, node);
    node->release();
}
BENCHMARK(BM_StrokeAlphaAntiAliased)->Unit(benchmark::kMicrosecond);

void BM_StrokeEraseFading(benchmark::State& state) {
    setLogToStderr(false);
    ScribbleNode* node = makeNode(Scribble::kBrushErase, false);
    node->setBrushSolid(false, 0.1f);
    node->setBrushAlphaTestValue(0.99f);
    runStroke(state, node);
    node->release();
}
BENCHMARK(BM_StrokeEraseFading)->Unit(benchmark::kMicrosecond);

void BM_StrokePattern(benchmark::State& state) {
    setLogToStderr(false);
    static Texture2D* brush = makeTexture(kBrush, kBrush, brushTexel);
    static Texture2D* target = makeTexture(kCanvas, kCanvas, targetTexel);
    static Texture2D* map = makeTexture(kCanvas, kCanvas, mapTexel);
    map->setAliasTexParameters();
    ScribblePatternNode* node = ScribblePatternNode::create(Size(kCanvas, kCanvas));
    node->retain();
    node->getScribble()->setBrush(brush);
    Sprite* pattern = Sprite::createWithTexture(map);
    pattern->setPosition(Vec2(kCanvas / 2, kCanvas / 2));
    node->getScribble()->setPattern(pattern);
    node->setTolerance(110);
    node->setPatternColor(Color4F(1, 0, 0, 1));
    node->useTarget(Sprite::createWithTexture(target));
    runStroke(state, node);
    node->release();
}
BENCHMARK(BM_StrokePattern)->Unit(benchmark::kMicrosecond);

void BM_StrokePixmanReference(benchmark::State& state) {
    std::vector<uint32_t> canvas(size_t(kCanvas) * kCanvas, 0), target(size_t(kCanvas) * kCanvas),
        brush(size_t(kBrush) * kBrush);
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) target[size_t(y) * kCanvas + size_t(x)] = targetTexel(x, y);
    for (int y = 0; y < kBrush; ++y)
        for (int x = 0; x < kBrush; ++x) brush[size_t(y) * kBrush + size_t(x)] = brushTexel(x, y);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, canvas.data(), kCanvas * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, target.data(), kCanvas * 4);
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8b8g8r8, kBrush, kBrush, brush.data(), kBrush * 4);
    const std::vector<Vec2> pts = strokePoints();
    for (auto _ : state) {
        for (const Vec2& p : pts) {
            const int x = int(p.x) + kCanvas / 2 - kBrush / 2, y = int(p.y) + kCanvas / 2 - kBrush / 2;
            pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, x, y, 0, 0, x, y, kBrush, kBrush);
        }
        benchmark::DoNotOptimize(canvas[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kStamps);
    pixman_image_unref(dst);
    pixman_image_unref(src);
    pixman_image_unref(mask);
}
BENCHMARK(BM_StrokePixmanReference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
