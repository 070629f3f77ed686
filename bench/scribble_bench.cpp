// Brush painting speed: a stroke of 100 stamps of a 64 x 64 brush into a
// 512 x 512 canvas, for the solid brush (the care scenes' painting), the
// anti-aliased alpha brush (make-up) and the fading erase (the wipe timer
// repaints at 20 Hz), plus the pattern brush of the bag design. Every stamp
// runs the painting program per pixel and lands before the next one.
//
// For scale, every iteration also does the same 100 stamps by pixman as a
// plain composite (the target's pixels under the brush, masked by the
// brush, OVER the canvas), which is what the anti-aliased premultiplied
// brush computes: each program and the reference side by side, so their
// ratio (the table at the end, medians with --benchmark_repetitions) holds
// on a loaded machine.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/SideBySide.h"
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

Texture2D* brushTexture() {
    static Texture2D* t = makeTexture(kBrush, kBrush, brushTexel);
    return t;
}
Texture2D* targetTexture() {
    static Texture2D* t = makeTexture(kCanvas, kCanvas, targetTexel);
    return t;
}

// 100 stamp points on a zigzag that stays inside the canvas (world space:
// the node sits at the origin, so the canvas spans -256..256).
const std::vector<Vec2>& strokePoints() {
    static const std::vector<Vec2> pts = [] {
        std::vector<Vec2> v;
        for (int i = 0; i < kStamps; ++i) v.emplace_back(-200 + 4 * i, (i % 20 < 10 ? i % 10 : 10 - i % 10) * 16 - 80);
        return v;
    }();
    return pts;
}

// pixman's stroke: the 100 stamps composited into a canvas of its own.
std::function<void()> pixmanStroke() {
    struct Buffers {
        std::vector<uint32_t> canvas = std::vector<uint32_t>(size_t(kCanvas) * kCanvas, 0);
        std::vector<uint32_t> target = std::vector<uint32_t>(size_t(kCanvas) * kCanvas);
        std::vector<uint32_t> brush = std::vector<uint32_t>(size_t(kBrush) * kBrush);
        pixman_image_t *dst = nullptr, *src = nullptr, *mask = nullptr;
        ~Buffers() {
            pixman_image_unref(dst);
            pixman_image_unref(src);
            pixman_image_unref(mask);
        }
    };
    auto b = std::make_shared<Buffers>();
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) b->target[size_t(y) * kCanvas + size_t(x)] = targetTexel(x, y);
    for (int y = 0; y < kBrush; ++y)
        for (int x = 0; x < kBrush; ++x) b->brush[size_t(y) * kBrush + size_t(x)] = brushTexel(x, y);
    b->dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, b->canvas.data(), kCanvas * 4);
    b->src = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCanvas, kCanvas, b->target.data(), kCanvas * 4);
    b->mask = pixman_image_create_bits(PIXMAN_a8b8g8r8, kBrush, kBrush, b->brush.data(), kBrush * 4);
    return [b] {
        for (const Vec2& p : strokePoints()) {
            const int x = int(p.x) + kCanvas / 2 - kBrush / 2, y = int(p.y) + kCanvas / 2 - kBrush / 2;
            pixman_image_composite32(PIXMAN_OP_OVER, b->src, b->mask, b->dst, x, y, 0, 0, x, y, kBrush, kBrush);
        }
        benchmark::DoNotOptimize(b->canvas[0]);
    };
}

// Our stroke on a node (held for as long as the work lives) beside pixman's.
side_by_side::Work strokeWork(ScribbleNode* node) {
    node->retain();
    std::shared_ptr<ScribbleNode> held(node, [](ScribbleNode* n) { n->release(); });
    return {[held] {
                held->paint(strokePoints());
                benchmark::DoNotOptimize(held->getCanvas()->getTexture()->getPixels()[0]);
            },
            pixmanStroke()};
}

ScribbleNode* brushNode(Scribble::BrushType type, bool antiAlias) {
    ScribbleNode* node = ScribbleNode::create(Size(kCanvas, kCanvas));
    node->setAntiAliasingBrush(antiAlias);
    node->getScribble()->setBrush(brushTexture());
    node->useBrush(type);
    node->useTarget(Sprite::createWithTexture(targetTexture()), Vec2(kCanvas / 2, kCanvas / 2));
    return node;
}

ScribbleNode* erasingNode() {
    ScribbleNode* node = brushNode(Scribble::kBrushErase, false);
    node->setBrushSolid(false, 0.1f);
    node->setBrushAlphaTestValue(0.99f);
    return node;
}

ScribbleNode* patternNode() {
    static Texture2D* map = [] {
        Texture2D* t = makeTexture(kCanvas, kCanvas, mapTexel);
        t->setAliasTexParameters();
        return t;
    }();
    ScribblePatternNode* node = ScribblePatternNode::create(Size(kCanvas, kCanvas));
    node->getScribble()->setBrush(brushTexture());
    Sprite* pattern = Sprite::createWithTexture(map);
    pattern->setPosition(Vec2(kCanvas / 2, kCanvas / 2));
    node->getScribble()->setPattern(pattern);
    node->setTolerance(110);
    node->setPatternColor(Color4F(1, 0, 0, 1));
    node->useTarget(Sprite::createWithTexture(targetTexture()));
    return node;
}

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    const std::vector<std::pair<std::string, std::function<ScribbleNode*()>>> cases = {
        {"stroke_solid", [] { return brushNode(Scribble::kBrushSolid, false); }},
        {"stroke_alpha_anti_aliased", [] { return brushNode(Scribble::kBrushAlpha, true); }},
        {"stroke_erase_fading", [] { return erasingNode(); }},
        {"stroke_pattern", [] { return patternNode(); }},
    };
    std::vector<std::string> names;
    for (const auto& [name, make] : cases) {
        side_by_side::add(name, [make = make] { return strokeWork(make()); });
        names.push_back(name);
    }
    benchmark::Initialize(&argc, argv);
    side_by_side::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.table(names);
    benchmark::Shutdown();
    return 0;
}
