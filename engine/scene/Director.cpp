/*
 * Runs the game frame by frame and turns scene requests into lifecycle calls. The request methods
 * edit the stack at once and leave the new top in m_nextScene; mainLoop later calls
 * applyPendingScene, which does the exits and enters. m_sendCleanupToScene travels with the
 * request and tells that step whether the outgoing scene is cleaned up. purgeDirector and reset
 * both tear down through dropScenes: the first ends in the exit hook, the second puts the fields
 * back for another run. Size queries fall back to a fixed box while there is no view.
 */
#include "engine/scene/Director.h"

#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// Without a view the game's own design box stands in for the window.
const Size kDefaultWinSize(640, 960);
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes in static storage may outlive main's return.
    static Director* s_director = new Director();
    return s_director;
}

Director::Director() {
    m_scheduler = new Scheduler();
    m_actionManager = new ActionManager();
    m_eventDispatcher = new EventDispatcher();
    // Actions are driven by the scheduler, not by mainLoop directly, so they stand still whenever
    // a paused director skips the scheduler update.
    m_scheduler->scheduleUpdate(m_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

// ---------------------------------------------------------------- scenes

void Director::setNextScene(Scene* scene) {
    // The last request before step 3 wins; an earlier one is dropped unseen.
    retainAssign(m_nextScene, scene);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        assertLog("This command can only be used to start the Director. There is already a scene present.",
                  __FILE__, __LINE__);
        return;
    }
    // Both are checked because a scene pushed during this frame is on the stack before it becomes
    // the running one.
    if (m_runningScene || !m_scenesStack.empty()) {
        assertLog("runWithScene: a scene is already running; use replaceScene", __FILE__, __LINE__);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        assertLog("the scene should not be null", __FILE__, __LINE__);
        return;
    }
    // With nothing to replace this acts as a first push, which also leaves the cleanup flag false.
    if (m_scenesStack.empty()) {
        pushScene(scene);
        return;
    }
    m_sendCleanupToScene = true;
    m_scenesStack.replace(m_scenesStack.size() - 1, scene);
    setNextScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        assertLog("the scene should not be null", __FILE__, __LINE__);
        return;
    }
    m_sendCleanupToScene = false;
    m_scenesStack.pushBack(scene);
    setNextScene(scene);
}

void Director::popScene() {
    if (m_scenesStack.size() <= 1) {
        log("Director::popScene: the last scene is never popped; request ignored");
        return;
    }
    // The popped scene may still be running; m_runningScene has its own reference, which keeps it
    // alive until applyPendingScene lets it go.
    m_scenesStack.popBack();
    m_sendCleanupToScene = true;
    setNextScene(m_scenesStack.back());
}

// Goes straight to the bottom of the stack: with A, B, C stacked and C running, only A is
// requested, so B is not entered on the way.
void Director::popToRootScene() {
    if (m_scenesStack.size() <= 1) {
        log("Director::popToRootScene: only the root scene is on the stack; request ignored");
        return;
    }
    while (m_scenesStack.size() > 1) m_scenesStack.popBack();
    m_sendCleanupToScene = true;
    setNextScene(m_scenesStack.back());
}

void Director::applyPendingScene() {
    if (!m_nextScene) return;
    Scene* next = m_nextScene;  // our reference moves to m_runningScene
    // Cleared before any hook runs, so a scene change asked for inside onExit or onEnter is kept
    // as a new request for the next frame.
    m_nextScene = nullptr;
    // Happens when requests cancel out: push B over A, then pop before step 3, and A is both
    // running and next. No hook is called; only the request's extra reference is dropped.
    if (next == m_runningScene) {
        next->release();
        return;
    }
    Scene* old = m_runningScene;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    bool nextAlreadyOnStage = false;

    if (oldTransition) {
        // The transition ends: outgoing scene off, incoming scene finished.
        oldTransition->onExit();
        oldTransition->cleanup();
        Scene* in = oldTransition->getInScene();
        // The usual end of a transition: its incoming scene was entered while the transition ran,
        // so entering it again below would run onEnter twice.
        if (next == in) {
            nextAlreadyOnStage = true;
        } else if (in->isRunning()) {
            // Interrupted by another change: the incoming scene leaves too.
            in->retain();
            in->onExitTransitionDidStart();
            in->onExit();
            if (m_sendCleanupToScene) in->cleanup();
            in->release();
        }
    } else if (old && !nextTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (m_sendCleanupToScene) old->cleanup();
    }
    // With a transition coming, the outgoing scene stays on the stage: the
    // transition holds it and exits it when it finishes.

    m_runningScene = next;
    // Released only after m_runningScene points to the new scene, so the member does not refer to
    // a destroyed one, and before onEnter, which already sees the new scene as running.
    if (old) old->release();
    if (!nextAlreadyOnStage) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// Takes everything off the stage without entering anything. Unlike applyPendingScene it cleans the
// running scene up whatever m_sendCleanupToScene says, and a waiting scene is released without
// having been entered.
void Director::dropScenes() {
    safeRelease(m_nextScene);
    if (m_runningScene) {
        Scene* s = m_runningScene;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        // A transition ends its outgoing scene itself; its incoming scene is
        // on the stage too and leaves with it.
        if (auto* t = dynamic_cast<TransitionScene*>(s)) {
            Scene* in = t->getInScene();
            if (in->isRunning()) {
                in->onExitTransitionDidStart();
                in->onExit();
            }
            in->cleanup();
        }
        // The member is cleared before the release, so code run by the scene's destructor gets
        // null from getRunningScene.
        m_runningScene = nullptr;
        s->release();
    }
    m_scenesStack.clear();
}

// ---------------------------------------------------------------- frame

void Director::mainLoop() { mainLoop(static_cast<float>(m_animationInterval)); }

void Director::mainLoop(float dt) {
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    // Comes before the animation check because the clock has to move on even while the loop is
    // stopped.
    Clock::getInstance()->advance(dt);
    if (!m_animating) {
        pool->clear();
        return;
    }
    m_deltaTime = dt;

    // 1. input
    m_eventDispatcher->setInputViewHeight(getWinSize().height);
    m_eventDispatcher->flushQueuedInput();

    // 2. timers, updates, actions
    if (!m_paused) m_scheduler->update(dt);

    // 3. scene change or the end
    if (m_purgeRequested) {
        // Ending takes precedence over a waiting scene change: dropScenes discards m_nextScene.
        // With the default exit the call does not return; with a hook that returns, the rest of
        // the frame is skipped.
        purgeDirector();
        pool->clear();
        return;
    }
    applyPendingScene();

    // 4. visit (headless: no renderer)
    if (m_runningScene) m_runningScene->visit(nullptr, AffineTransform::IDENTITY, 0);

    // 5. pixels, when someone asked for a frame
    if (m_frameWanted) {
        // Lowered before drawing, so each request yields one frame and a request made while
        // drawing counts for the next loop.
        m_frameWanted = false;
        drawFrame();
    }

    // Counts completed frames only; a stopped loop and the ending frame return earlier.
    ++m_totalFrames;
    // 6. pool
    pool->clear();
}

void Director::setAnimationInterval(double interval) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(interval > 0)) {
        log("Director::setAnimationInterval(%g): must be positive, ignored", interval);
        return;
    }
    m_animationInterval = interval;
}

// ---------------------------------------------------------------- end, reset

void Director::purgeDirector() {
    m_purgeRequested = false;
    // Scenes leave first, while the scheduler and dispatcher still work; whatever their exit hooks
    // register is then swept away by the removals below.
    dropScenes();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_animating = false;
    // Set before the hook runs, so the hook already sees isEnded() as true.
    m_ended = true;
    exitProcess();
}

void Director::setExitHook(const std::function<void()>& hook) { m_exitHook = hook; }

void Director::exitProcess() {
    if (m_exitCalled) return;
    // Marked before the hook is called, so a hook that calls exitProcess again does not recurse.
    m_exitCalled = true;
    if (m_exitHook)
        m_exitHook();
    else
        std::exit(0);
}

void Director::reset() {
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    pool->clear();
    dropScenes();
    m_scheduler->unscheduleAll();
    m_scheduler->discardFunctionsToBePerformed();
    m_scheduler->setTimeScale(1.0f);
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_eventDispatcher->setEnabled(false);
    m_eventDispatcher->flushQueuedInput();  // disabled: the queue is dropped
    m_eventDispatcher->setEnabled(true);
    m_eventDispatcher->setSceneGraphRoot(nullptr);
    // Objects released by the clean-ups above may sit in the pool.
    pool->clear();
    safeRelease(m_openGLView);
    // The flags are restored after the scenes have gone, because exit hooks may call pause(),
    // end() or requestFrame() on the way out.
    m_sendCleanupToScene = false;
    m_frameWanted = false;
    m_animating = true;
    m_paused = false;
    m_animationInterval = 1.0 / 60.0;
    m_displayStats = false;
    m_totalFrames = 0;
    m_deltaTime = 0;
    m_purgeRequested = false;
    m_ended = false;
    m_exitCalled = false;
    m_exitHook = nullptr;
}

// ---------------------------------------------------------------- view

void Director::setOpenGLView(GLView* view) {
    retainAssign(m_openGLView, view);
    // A new view's height reaches the dispatcher at once; after the view is removed, the next
    // running frame supplies the fallback height.
    if (m_openGLView) m_eventDispatcher->setInputViewHeight(getWinSize().height);
}

Size Director::getWinSize() const {
    return m_openGLView ? m_openGLView->getDesignResolutionSize() : kDefaultWinSize;
}

Size Director::getWinSizeInPixels() const {
    Size s = getWinSize();
    // A 640 x 960 design at scale 0.5 gives 320 x 480 pixels; without a view, points and pixels
    // are the same.
    if (m_openGLView) return Size(s.width * m_openGLView->getScaleX(), s.height * m_openGLView->getScaleY());
    return s;
}

Size Director::getVisibleSize() const {
    return m_openGLView ? m_openGLView->getVisibleSize() : kDefaultWinSize;
}

Vec2 Director::getVisibleOrigin() const { return m_openGLView ? m_openGLView->getVisibleOrigin() : Vec2(0, 0); }

// Flipping y is its own inverse, which is why convertToUI has the same formula: at height 960, y
// 100 becomes 860, and 860 becomes 100 again.
Vec2 Director::convertToGL(const Vec2& p) const { return Vec2(p.x, getWinSize().height - p.y); }

Vec2 Director::convertToUI(const Vec2& p) const { return Vec2(p.x, getWinSize().height - p.y); }

}  // namespace engine
