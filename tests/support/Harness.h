// The headless harness: the real director, frame loop, dispatcher and
// virtual clock, driven the way the host drives them. Tests, benchmarks and
// the headless player share it (no test framework in here; HarnessTest.h
// adds the GoogleTest fixture).
//
// Construction resets the director (no scenes, timers, actions, listeners;
// pool drained) and the engine clock (virtual, wall clock starting at the
// chosen instant including its fraction of a second), installs a GL view
// with the chosen frame size and design resolution, replaces the process
// exit hook with a counter, and starts capturing the engine log.
// Destruction resets the director again so objects of one test never reach
// the next.
//
// Time: step(n) runs n frames of the director's animation interval
// (1/60 s unless changed); advance(s) runs the whole number of such frames
// nearest to s. The clock moves with the frames.
//
// Input goes through EventDispatcher::queueTouch/queueKey, exactly as the
// host's does, and is delivered at the start of the next frame; every input
// helper below queues its event and then runs that one frame. Points are
// window points (design space, y up).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/platform/GLView.h"

namespace engine {
class Application;
class Director;
class Node;
class Scene;
}  // namespace engine

namespace salon_test {

// The Android back key as the engine reports it.
constexpr int kKeyBack = 6;

class Harness {
public:
    struct Options {
        engine::Size frameSize{640, 960};
        // Design resolution set on the view; a zero size leaves the view at
        // its frame size (the game's screen adapter sets its own).
        engine::Size designSize{640, 960};
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::NO_BORDER;
        int64_t wallStartSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
        int64_t wallStartMicros = 0;
        bool echoLog = false;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director* director() const;
    engine::GLView* view() const;
    engine::LogCapture& log() { return *m_log; }

    // Frames.
    void step(int frames = 1);
    void advance(double seconds);
    double frameTime() const;
    // Seconds on the engine clock since the harness started.
    double now() const;

    // Scenes: runWithScene (or replace when one runs) and one frame, so the
    // scene is running when this returns.
    void runScene(engine::Scene* scene);

    // Input (each queues, then runs one frame).
    void touchDown(double x, double y, int id = 0);
    void touchMove(double x, double y, int id = 0);
    void touchUp(double x, double y, int id = 0);
    void touchCancel(double x, double y, int id = 0);
    void tap(double x, double y, int id = 0);  // down, frame, up, frame
    // Down at `from`, `moves` evenly spaced moves ending at `to`, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 4, int id = 0);
    void key(int keyCode, bool pressed);
    // The Android back button: a release of key 6 only.
    void keyBack();
    // Two back keys in one frame.
    void keyBackTwice();
    // The back key in the frame in which a touch ends (keys are taken
    // before touches); a touch at (x, y) must be down.
    void touchUpWithBackKey(double x, double y, int id = 0);

    // The application's lifecycle, between frames.
    bool launch(engine::Application& app);
    void enterBackground();
    void enterForeground();

    // How many children of `node` carry `tag`.
    static int childrenTagged(engine::Node* node, int tag);

    // Times the director ran its exit hook (end(), exitProcess()).
    int exitCount() const { return *m_exitCount; }

private:
    Options m_options;
    std::unique_ptr<engine::LogCapture> m_log;
    std::shared_ptr<int> m_exitCount;
    double m_startTime = 0;
};

}  // namespace salon_test
