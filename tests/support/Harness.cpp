/*
 * Drives the engine's singletons from test code: the constructor puts the director and clock into
 * a known state, and the helpers then move the game on by calling the director's main loop. Input
 * helpers queue events on the dispatcher and run a frame through step(), so a gesture such as
 * drag() is a chain of single-frame helpers. The director and clock are process-wide, so two
 * harnesses alive at once would share and reset the same state.
 */
#include "Harness.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace salon_test {

using engine::Director;
using engine::EventDispatcher;

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : m_options(options), m_exitCount(std::make_shared<int>(0)) {
    // Capture starts before the director's reset, so what that reset logs is captured too.
    m_log = std::make_unique<engine::LogCapture>(options.echoLog);
    Director* d = Director::getInstance();
    d->reset();
    engine::Clock* clock = engine::Clock::getInstance();
    clock->setMode(engine::Clock::Mode::Virtual);
    clock->reset(options.wallStartSeconds, options.wallStartMicros);
    // Read after the clock's reset, so now() counts from zero.
    m_startTime = clock->now();

    engine::GLView* view = engine::GLView::createWithFrameSize("salon", options.frameSize);
    if (view) {
        if (options.designSize.width > 0 && options.designSize.height > 0)
            view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
        d->setOpenGLView(view);
    }
    // The hook holds its own share of the counter rather than this harness, so it stays valid if
    // it runs after the harness is gone.
    std::shared_ptr<int> count = m_exitCount;
    d->setExitHook([count] { ++*count; });
}

Harness::~Harness() {
    Director::getInstance()->reset();
    m_log.reset();
}

Director* Harness::director() const { return Director::getInstance(); }

engine::GLView* Harness::view() const { return Director::getInstance()->getOpenGLView(); }

void Harness::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) d->mainLoop();
}

double Harness::frameTime() const { return Director::getInstance()->getAnimationInterval(); }

void Harness::advance(double seconds) {
    // Written as a negated test so that NaN returns here as well as zero and negative times.
    if (!(seconds > 0)) return;
    // At 1/60 s a frame, 0.02 s is 1.2 frames and runs one; less than half a frame runs none.
    step(static_cast<int>(std::llround(seconds / frameTime())));
}

double Harness::now() const { return engine::Clock::getInstance()->now() - m_startTime; }

void Harness::runScene(engine::Scene* scene) {
    Director* d = Director::getInstance();
    // A scene that is set but not yet running counts too.
    if (d->getRunningScene() || d->getNextScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    step(1);
}

namespace {
void queue(EventDispatcher::TouchPhase phase, int id, double x, double y) {
    Director::getInstance()->getEventDispatcher()->queueTouch(phase, id, x, y);
}
}  // namespace

void Harness::touchDown(double x, double y, int id) {
    queue(EventDispatcher::TouchPhase::Began, id, x, y);
    step(1);
}

void Harness::touchMove(double x, double y, int id) {
    queue(EventDispatcher::TouchPhase::Moved, id, x, y);
    step(1);
}

void Harness::touchUp(double x, double y, int id) {
    queue(EventDispatcher::TouchPhase::Ended, id, x, y);
    step(1);
}

void Harness::touchCancel(double x, double y, int id) {
    queue(EventDispatcher::TouchPhase::Cancelled, id, x, y);
    step(1);
}

void Harness::tap(double x, double y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void Harness::drag(const engine::Vec2& from, const engine::Vec2& to, int moves, int id) {
    touchDown(from.x, from.y, id);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves from x 0 to 100 the touch passes 25, 50, 75 and 100. With no moves the
        // loop, and so this division, is skipped.
        double t = static_cast<double>(i) / moves;
        touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, id);
    }
    touchUp(to.x, to.y, id);
}

void Harness::key(int keyCode, bool pressed) {
    Director::getInstance()->getEventDispatcher()->queueKey(keyCode, pressed);
    step(1);
}

void Harness::keyBack() { key(kKeyBack, false); }

int Harness::childrenTagged(engine::Node* node, int tag) {
    int n = 0;
    // Direct children only; a null node counts as none.
    if (node)
        for (engine::Node* child : node->getChildren()) n += child->getTag() == tag;
    return n;
}

void Harness::keyBackTwice() {
    // Queued without a frame, so it waits for the one keyBack() runs and both releases arrive
    // together.
    Director::getInstance()->getEventDispatcher()->queueKey(kKeyBack, false);
    keyBack();
}

void Harness::touchUpWithBackKey(double x, double y, int id) {
    Director::getInstance()->getEventDispatcher()->queueKey(kKeyBack, false);
    touchUp(x, y, id);
}

bool Harness::launch(engine::Application& app) { return app.applicationDidFinishLaunching(); }

void Harness::enterBackground() {
    // Does nothing when no application exists.
    if (engine::Application* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

void Harness::enterForeground() {
    if (engine::Application* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace salon_test
