// The bag design studio played frame by frame on the shipped placeholder
// asset set, the way a player uses it: the game booted as on the phone, the
// studio built, the bag in the middle of the carousel picked, then
//   pattern  the second "animal" pattern chosen (the frames of the tap);
//   paint    a finger circling over the bag for a second, one move a frame,
//            painting it;
//   burst    the same circle with 30 moves in each frame, as a desktop
//            pointer sends them when it moves faster than the frames (every
//            move paints its own stretch of the stroke);
//   sticker  a "decorations" sticker put on the bag (the frames of the tap);
//   drag     the new sticker dragged around for a second;
// every frame a whole frame: input, update, visit and the pixels drawn. Per
// case and frame size the table gives the median and the worst frame (wall
// time) and the worst frame's process CPU time (all threads; steadier than
// wall time on a loaded machine).
// Goal: no frame of these over 16.7 ms at 1080 x 1920.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BootedGame.h"
#include "bench/Median.h"
#include "communal/GameData.h"
#include "communal/scribble/ScribblePattern.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "scene/Bag.h"
#include "scene/BagChooseLayer.h"
#include "scene/BagDesignScene.h"
#include "support/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

using bench::Size2;
const Size2 kSizes[] = {{640, 960}, {1080, 1920}};
const char* const kCases[] = {"pattern", "paint", "burst", "sticker", "drag"};

struct Frame {
    double wall, cpu;
};
struct Row {
    std::vector<Frame> frames;
};
std::map<std::string, Row>& rows() {
    static std::map<std::string, Row> r;
    return r;
}
std::string key(const std::string& c, Size2 s) { return c + "@" + std::to_string(s.w); }

using bench::Game;
using bench::game;
using bench::median;

Vec2 centreOf(Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// One whole frame with the touches given queued first; its times.
Frame frame(EventDispatcher::TouchPhase phase, const std::vector<Vec2>& points) {
    Director* d = Director::getInstance();
    const auto t0 = Clock::now();
    const double c0 = cpuMs();
    for (const Vec2& p : points) d->getEventDispatcher()->queueTouch(phase, 0, p.x, p.y);
    d->mainLoop(1.0f / 60);
    d->drawFrame();
    return {std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), cpuMs() - c0};
}
Frame frame(EventDispatcher::TouchPhase phase, Vec2 p) { return frame(phase, std::vector<Vec2>{p}); }
void idle(int frames) {
    for (int i = 0; i < frames; ++i) frame(EventDispatcher::TouchPhase::Began, std::vector<Vec2>{});
}
Frame tapFrame(Vec2 p) {
    Frame down = frame(EventDispatcher::TouchPhase::Began, p);
    Frame up = frame(EventDispatcher::TouchPhase::Ended, p);
    return {std::max(down.wall, up.wall), std::max(down.cpu, up.cpu)};
}

BagDesignScene* designScene() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (Node* c : running->getChildren())
        if (auto* d = dynamic_cast<BagDesignScene*>(c)) return d;
    return nullptr;
}

// A widget of the given name among the list's items.
Node* listItem(ui::ListView* list, const std::string& name, int tag = -1) {
    if (!list) return nullptr;
    for (Node* c : list->getInnerContainer()->getChildren())
        if (c->getName() == name && (tag < 0 || c->getTag() == tag)) return c;
    return nullptr;
}

// Canvas pixels the bag's paint has covered.
size_t painted(Bag* bag) {
    RenderTexture* canvas = bag->getPaintNode()->getCanvas();
    Texture2D* t = canvas ? canvas->getTexture() : nullptr;
    if (!t) return 0;
    const uint32_t* p = t->getPixels();
    return static_cast<size_t>(std::count_if(p, p + size_t(t->getPixelsWide()) * t->getPixelsHigh(),
                                             [](uint32_t texel) { return texelA(texel) != 0; }));
}

// Opens a category of the studio's bar and taps its item `n` (the frames of
// that tap kept in `out`); false when the category or the item is missing.
bool pick(BagDesignScene* d, const std::string& category, int n, std::vector<Frame>& out) {
    Node* tab = listItem(d->getCategoryList(), category);
    if (!tab) return false;
    tapFrame(centreOf(tab));
    idle(30);
    Node* item = listItem(d->getItemPanel(), category, n);
    if (!item) return false;
    out.push_back(tapFrame(centreOf(item)));
    idle(10);
    return true;
}

// A finger going round a circle of 60 points about `c` from its right-hand
// point, 12 radians in all, in `frames` frames of `perFrame` moves each, and
// lifted where it stopped; the times of every frame, the touch's first and
// last included.
void circle(std::vector<Frame>& out, Vec2 c, int frames, int perFrame) {
    const int steps = frames * perFrame;
    auto at = [&](int step) {
        const double a = step * 12.0 / steps;
        return c + Vec2(std::cos(a) * 60, std::sin(a) * 60);
    };
    out.push_back(frame(EventDispatcher::TouchPhase::Began, at(0)));
    for (int i = 0; i < frames; ++i) {
        std::vector<Vec2> moves;
        for (int k = 1; k <= perFrame; ++k) moves.push_back(at(i * perFrame + k));
        out.push_back(frame(EventDispatcher::TouchPhase::Moved, moves));
    }
    out.push_back(frame(EventDispatcher::TouchPhase::Ended, at(steps)));
}

// One repetition: a fresh studio played through the five cases.
void play(benchmark::State& state, Size2 size) {
    Game& g = game(size);
    for (auto _ : state) {
        GameData::getInstance()->setModelId(0);
        g.h().runScene(BagDesignScene::scene());
        g.h().advance(2.5);  // the carousel's spin
        BagDesignScene* d = designScene();
        BagChooseLayer* carousel = d ? d->getCarousel() : nullptr;
        if (!carousel) {
            state.SkipWithError("no carousel");
            return;
        }
        const double middle = Director::getInstance()->getVisibleSize().width / 2;
        Node* nearest = nullptr;
        for (int i = 1; i <= 4; ++i) {
            Node* it = carousel->getItem(i);
            if (it && (!nearest || std::abs(centreOf(it).x - middle) < std::abs(centreOf(nearest).x - middle)))
                nearest = it;
        }
        tapFrame(centreOf(nearest));
        idle(100);  // the bag's drop and the category bar sliding in
        if (!d->getBag()) {
            state.SkipWithError("no bag picked");
            return;
        }
        // Choosing the second pattern is the tap a player makes.
        if (!pick(d, "animal", 2, rows()[key("pattern", size)].frames)) {
            state.SkipWithError("no pattern item");
            return;
        }

        Bag* bag = d->getBag();
        const Vec2 c = centreOf(bag->getBaseSprite());
        circle(rows()[key("paint", size)].frames, c, 60, 1);
        idle(10);
        if (painted(bag) == 0) {
            state.SkipWithError("the stroke painted nothing");
            return;
        }
        circle(rows()[key("burst", size)].frames, c, 20, 30);
        idle(10);

        if (!pick(d, "decorations", 1, rows()[key("sticker", size)].frames)) {
            state.SkipWithError("no sticker item");
            return;
        }
        // The sticker stands at the bag's centre: drag it around.
        const Vec2 s = centreOf(bag) + Vec2(20, 20);
        std::vector<Frame>& drag = rows()[key("drag", size)].frames;
        drag.push_back(frame(EventDispatcher::TouchPhase::Began, s));
        for (int i = 1; i <= 60; ++i) {
            const double a = i * 0.2;
            drag.push_back(frame(EventDispatcher::TouchPhase::Moved, s + Vec2(std::sin(a) * 50, (1 - std::cos(a)) * 30)));
        }
        drag.push_back(frame(EventDispatcher::TouchPhase::Ended, s));
        idle(10);
        g.h().runScene(Scene::create());
        g.h().step(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setLogToStderr(false);
    if (!fs::exists(std::string(SALON_ASSET_DIR) + "/bagDesign")) {
        std::fprintf(stderr, "bag_design_bench: no asset folder at %s (build the salon_assets target)\n",
                     SALON_ASSET_DIR);
        return 1;
    }
    for (Size2 size : kSizes) {
        const std::string name = "bag_design/" + std::to_string(size.w) + "x" + std::to_string(size.h);
        benchmark::RegisterBenchmark(name.c_str(), [size](benchmark::State& s) { play(s, size); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nframes, ms: median and worst wall time, worst process CPU time\n");
    std::printf("%-9s |%-26s|%-26s\n", "", " 640x960", " 1080x1920");
    std::printf("%-9s", "case");
    for (int k = 0; k < 2; ++k) std::printf(" | %7s %7s %7s", "median", "worst", "cpu");
    std::printf("\n");
    for (const char* c : kCases) {
        std::printf("%-9s", c);
        for (Size2 size : kSizes) {
            auto it = rows().find(key(c, size));
            if (it == rows().end() || it->second.frames.empty()) {
                std::printf(" | %7s %7s %7s", "-", "-", "-");
                continue;
            }
            std::vector<double> wall, cpu;
            for (const Frame& f : it->second.frames) wall.push_back(f.wall), cpu.push_back(f.cpu);
            std::printf(" | %7.2f %7.2f %7.2f", median(wall), *std::max_element(wall.begin(), wall.end()),
                        *std::max_element(cpu.begin(), cpu.end()));
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
