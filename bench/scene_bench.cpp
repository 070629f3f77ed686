// The game's own scenes, built from the shipped placeholder asset set the
// way the game builds them: the application delegate launched as on the
// phone (no Java side), then each module's scene() run by the director, at
// the two frame sizes the game meets most (640 x 960, the design size, and
// 1080 x 1920, where the design-to-frame scale makes every sprite a scaled
// quad). Per scene and size:
//   build   scene() to its first frame drawn (what the loading screen
//           hides), with the textures of earlier scenes dropped first so
//           the scene loads its pictures as on its first entry;
//   idle    one frame of update + visit (Director::mainLoop, no pixels);
//   stroke  the same with a finger dragging: in the care scenes a tool that
//           leaves something on the model (the make-up's eyeliner and the
//           spa's concealer paint its canvases, the bath's washer lathers
//           bubbles) pulled up out of its page of the tool bar and moved in
//           circles over the face, as a player does; a case whose drag
//           left nothing is refused rather than reported; elsewhere a drag
//           over the middle;
//   draw    one full frame drawn into the frame buffer;
//   MB      texture bytes the texture cache holds after the build.
// Goals: draw under 8 ms at 1080 x 1920, update + visit under 1 ms, build
// under 100 ms. The table at the end gives medians over the repetitions
// (--benchmark_repetitions); the machine's load moves single runs.
//
// A last case encodes the bath's 640 x 960 frame as the screenshot PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BootedGame.h"
#include "bench/Median.h"
#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "support/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The tool a stroke uses, by its place in the tool bar (from 1), and the
// point on the model it circles over (in the 640 x 960 design box); page
// 0: no tool, a drag over the middle of the screen. A painting tool must
// paint canvas quads; the others must leave their logic's results
// (bubbles).
struct StrokeTool {
    int page = 0, index = 0;
    Vec2 over;
    bool paints = true;
};

struct SceneDef {
    const char* name;
    std::function<Scene*()> make;
    StrokeTool tool;
};

const std::vector<SceneDef>& scenes() {
    static const std::vector<SceneDef> defs = {
        {"home", [] { return HomeScene::scene(); }, {}},
        {"hub", [] { return StreetViewScene::scene(); }, {}},
        {"bath", [] { return BathScene::scene(); }, {3, 1, Vec2(320, 600), false}},  // a washer: bubbles
        {"spa", [] { return SpaScene::scene(); }, {6, 1, Vec2(320, 600)}},       // the concealer
        {"make-up", [] { return MakeUpScene::scene(); }, {2, 1, Vec2(320, 580)}},  // an eyeliner
        {"dress-up", [] { return DressUpScene::scene(); }, {}},
        {"photo", [] { return PhotoScene::scene(); }, {}},
        {"bag design", [] { return BagDesignScene::scene(); }, {}},
        {"bag show", [] { return BagShowScene::scene(); }, {}},
        {"hidden objects", [] { return HIDDScene::scene(); }, {}},
    };
    return defs;
}

using bench::Size2;
const Size2 kSizes[] = {{640, 960}, {1080, 1920}};

using bench::Game;
using bench::game;

// Builds the scene and draws its first frame; milliseconds.
double build(Game& g, const SceneDef& def) {
    g.emptyStage();
    Game::newGame();
    const auto t0 = Clock::now();
    Scene* scene = def.make();
    if (scene) g.h().runScene(scene);
    Director::getInstance()->drawFrame();
    return msSince(t0);
}

ToolPageControl* findToolBar(Node* n) {
    if (!n) return nullptr;
    if (auto* bar = dynamic_cast<ToolPageControl*>(n)) return bar;
    for (Node* c : n->getChildren())
        if (ToolPageControl* bar = findToolBar(c)) return bar;
    return nullptr;
}

struct Row {
    std::vector<double> build, idle, stroke, strokeMean, draw, draw1;
    double mb = 0;
    double strokeDraws = 0;  // quads painted into canvases per stroke frame
    double strokeResults = 0;  // what the tool's logic left (bubbles, strokes)
};
std::map<std::string, Row>& rows() {
    static std::map<std::string, Row> r;
    return r;
}
std::string key(const SceneDef& def, Size2 s) { return std::string(def.name) + "@" + std::to_string(s.w); }

using bench::median;

constexpr int kFrames = 60;

// One repetition: a fresh build, a second of idle frames, a second of
// stroke frames, then frames drawn. The benchmark's own time is the build.
void runScene(benchmark::State& state, const SceneDef& def, Size2 size) {
    Game& g = game(size);
    Row& row = rows()[key(def, size)];
    for (auto _ : state) {
        const double b = build(g, def);
        state.SetIterationTime(b / 1000.0);
        state.PauseTiming();
        row.build.push_back(b);
        row.mb = double(TextureCache::getInstance()->getTextureBytes()) / (1024.0 * 1024.0);
        Director* d = Director::getInstance();
        // The intro (tool bars scrolling in, the model walking on) first.
        g.h().advance(2.0);
        std::vector<double> idle, stroke, draw;
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = Clock::now();
            d->mainLoop(1.0f / 60);
            idle.push_back(msSince(t0));
        }
        // A second of a finger pulling the tool up out of its page of the
        // bar onto the model and circling there: the press and the pull go
        // as in the scene tests (15 points up twice, then over in steps).
        const Size win = d->getWinSize();
        Vec2 from(win.width / 2, win.height / 2 - 120), over(win.width / 2, win.height / 2);
        float radius = 120;
        Tool* tool = nullptr;
        if (def.tool.page > 0) {
            ToolPageControl* bar = findToolBar(d->getRunningScene());
            tool = bar ? bar->getTool(def.tool.page, def.tool.index) : nullptr;
            if (!tool) {
                state.SkipWithError("the stroke's tool is not in the tool bar");
                break;
            }
            bar->scrollToPage(def.tool.page - 1, true);  // as a swipe turns the bar
            g.h().advance(0.5);
            from = tool->convertToWorldSpace(
                Vec2(tool->getContentSize().width / 2, tool->getContentSize().height / 2));
            over = def.tool.over + AdapterScreen::getInstance()->m_offset;  // the design box in the window
            radius = 40;
        }
        EventDispatcher* events = d->getEventDispatcher();
        const uint64_t drawsBefore = d->getRenderer()->getDrawCount();
        events->queueTouch(EventDispatcher::TouchPhase::Began, 0, from.x, from.y);
        d->mainLoop(1.0f / 60);
        const Vec2 pulled = tool ? from + Vec2(0, 30) : from;
        Vec2 p = from;
        for (int i = 1; i <= kFrames; ++i) {
            if (tool && i <= 2) {  // up out of the bar
                p = from + Vec2(0, 15.0f * i);
            } else if (i <= 12) {  // onto the model
                p = pulled + (over - pulled) * ((i - 2) / 10.0f);
            } else {
                const double a = (i - 12) * 0.25;
                p = over + Vec2(std::sin(a) * radius, (1 - std::cos(a)) * radius * 0.5);
            }
            events->queueTouch(EventDispatcher::TouchPhase::Moved, 0, p.x, p.y);
            const auto t0 = Clock::now();
            d->mainLoop(1.0f / 60);
            stroke.push_back(msSince(t0));
        }
        // Quads the stroke painted (into canvases: these frames draw no
        // pixels of their own) and what the logic left before the release.
        row.strokeDraws = double(d->getRenderer()->getDrawCount() - drawsBefore) / kFrames;
        row.strokeResults = tool && tool->m_pLogic ? double(tool->m_pLogic->m_vResults.size()) : 0;
        if (tool && (def.tool.paints ? row.strokeDraws == 0 : row.strokeResults == 0)) {
            events->queueTouch(EventDispatcher::TouchPhase::Ended, 0, p.x, p.y);
            g.h().advance(1.0);
            state.SkipWithError(def.tool.paints ? "the tool's stroke painted nothing"
                                                : "the tool's stroke left nothing on the model");
            break;
        }
        // The frames below are drawn with what the stroke left standing
        // (the finger still down), so the draw carries its cost.
        std::vector<double> draw1;
        const int threads = render_workers::threadCount();
        render_workers::setThreadCount(1);
        for (int i = 0; i < kFrames / 2; ++i) {
            const auto t0 = Clock::now();
            d->drawFrame();
            draw1.push_back(msSince(t0));
        }
        render_workers::setThreadCount(threads);
        for (int i = 0; i < kFrames / 2; ++i) {
            const auto t0 = Clock::now();
            d->drawFrame();
            draw.push_back(msSince(t0));
        }
        row.draw1.push_back(median(draw1));
        row.idle.push_back(median(idle));
        row.stroke.push_back(median(stroke));
        double sum = 0;  // the painting frames are not all: the mean shows them
        for (double ms : stroke) sum += ms;
        row.strokeMean.push_back(sum / stroke.size());
        row.draw.push_back(median(draw));
        events->queueTouch(EventDispatcher::TouchPhase::Ended, 0, p.x, p.y);
        g.h().advance(1.0);
        state.ResumeTiming();
    }
    if (state.error_occurred()) {  // a refused case gives no row
        rows().erase(key(def, size));
        return;
    }
    state.counters["idle_ms"] = row.idle.back();
    state.counters["stroke_ms"] = row.stroke.back();
    state.counters["stroke_mean_ms"] = row.strokeMean.back();
    state.counters["draw_ms"] = row.draw.back();
    state.counters["draw1_ms"] = row.draw1.back();
    state.counters["textures_MB"] = row.mb;
    state.counters["stroke_quads/frame"] = row.strokeDraws;
    state.counters["stroke_results"] = row.strokeResults;
}

// The screenshot: the bath's frame read back and encoded as the PNG the
// tour and the e2e runs write.
std::vector<double>& encodeTimes() {
    static std::vector<double> v;
    return v;
}
void BM_ScreenshotEncode(benchmark::State& state) {
    Game& g = game(kSizes[0]);
    build(g, scenes()[2]);
    g.h().advance(1.0);
    Director::getInstance()->drawFrame();
    Image* image = utils::newFrameBufferImage();
    std::vector<unsigned char> png;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        image->encodePNG(png, true);
        const double ms = msSince(t0);
        encodeTimes().push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["bytes"] = double(png.size());
    image->release();
}

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    if (!fs::exists(std::string(SALON_ASSET_DIR) + "/studio")) {
        std::fprintf(stderr, "scene_bench: no asset folder at %s (build the salon_assets target)\n", SALON_ASSET_DIR);
        return 1;
    }
    for (Size2 size : kSizes)
        for (const SceneDef& def : scenes()) {
            const std::string name = std::string("scene/") + def.name + "/" + std::to_string(size.w) + "x" +
                                     std::to_string(size.h);
            benchmark::RegisterBenchmark(name.c_str(), [&def, size](benchmark::State& s) { runScene(s, def, size); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("screenshot_encode/640x960", BM_ScreenshotEncode)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nmedians, ms (draw1: one thread; MB: textures held after the build)\n");
    std::printf("%-15s |%-42s|%-42s\n", "", " 640x960", " 1080x1920");
    for (int i = 0; i < 1; ++i) {
        std::printf("%-15s", "scene");
        for (int k = 0; k < 2; ++k)
            std::printf(" | %6s %5s %6s %6s %6s %5s", "build", "idle", "stroke", "draw1", "draw", "MB");
        std::printf("\n");
    }
    for (const SceneDef& def : scenes()) {
        std::printf("%-15s", def.name);
        for (Size2 size : kSizes) {
            auto it = rows().find(key(def, size));
            if (it == rows().end()) {
                std::printf(" | %6s %5s %6s %6s %6s %5s", "-", "-", "-", "-", "-", "-");
                continue;
            }
            const Row& r = it->second;
            std::printf(" | %6.1f %5.2f %5.2f%s %6.2f %6.2f %5.1f", median(r.build), median(r.idle), median(r.stroke),
                        r.strokeDraws > 0 ? "p" : (r.strokeResults > 0 ? "b" : " "), median(r.draw1), median(r.draw), r.mb);
        }
        std::printf("\n");
    }
    std::printf("(stroke: p = a tool painting canvases through the tool manager, b = a tool lathering bubbles (sprites: their cost lands in draw), otherwise a drag over the middle)\n");
    if (!encodeTimes().empty())
        std::printf("screenshot PNG encode, 640x960: %.2f ms\n", median(encodeTimes()));
    benchmark::Shutdown();
    return 0;
}
