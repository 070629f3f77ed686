// One headless frame (Director::mainLoop(1/60)) of a busy scene: 1,000
// nodes each running an endless sequence of moves, scales and a callback,
// and 100 repeating timers. The action manager and the scheduler are the
// per-frame cost every scene of the game pays; this keeps them honest.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kNodes = 1000;
constexpr int kTimers = 100;
constexpr float kFrame = 1.0f / 60;

// Builds the scene and runs it; returns it retained.
Scene* buildScene(long* fired, long* callbacks) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    scene->retain();
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    d->mainLoop(0);
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        n->setPosition((i % 40) * 16.0, (i / 40) * 16.0);
        scene->addChild(n);
        // Staggered lengths so the boundaries don't all fall in one frame.
        const float len = 0.3f + 0.01f * static_cast<float>(i % 17);
        n->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(len, Vec2(10, 0)), ScaleTo::create(len / 2, 1.2), MoveBy::create(len, Vec2(-10, 0)),
            ScaleTo::create(len / 2, 1.0), CallFunc::create([callbacks] { ++*callbacks; }), nullptr)));
    }
    for (int i = 0; i < kTimers; ++i) {
        Node* n = scene->getChildren().at(static_cast<size_t>(i));
        n->schedule([fired](float) { ++*fired; }, 0.05f * static_cast<float>(1 + i % 10), "bench_timer");
    }
    d->mainLoop(kFrame);
    return scene;
}

void tearDown(Scene* scene) {
    scene->removeAllChildrenWithCleanup(true);
    scene->release();
    Director::getInstance()->mainLoop(0);
}

void BM_Frame_1000ActionNodes_100Timers(benchmark::State& state) {
    long fired = 0, callbacks = 0;
    Scene* scene = buildScene(&fired, &callbacks);
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrame);
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    state.counters["timer_fires/frame"] =
        benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kAvgIterations);
    state.counters["callbacks/frame"] =
        benchmark::Counter(static_cast<double>(callbacks), benchmark::Counter::kAvgIterations);
    tearDown(scene);
}
BENCHMARK(BM_Frame_1000ActionNodes_100Timers)->Unit(benchmark::kMicrosecond);

// The action manager alone on the same load (no timers, visit or pool).
void BM_ActionManagerUpdate_1000Nodes(benchmark::State& state) {
    long fired = 0, callbacks = 0;
    Scene* scene = buildScene(&fired, &callbacks);
    ActionManager* am = Director::getInstance()->getActionManager();
    for (auto _ : state) am->update(kFrame);
    tearDown(scene);
}
BENCHMARK(BM_ActionManagerUpdate_1000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
