// The director: owns the scene stack, the scheduler, the action manager, the
// event dispatcher and the renderer, and runs the frame.
//
// Frame order (mainLoop(dt)):
//   1. input queued by the host is delivered through the event dispatcher
//   2. the engine clock advances by dt (so the game's wall-clock reads
//      follow the frames), then the scheduler update: main-thread
//      functions, update selectors (the action manager first, at system
//      priority), timers
//   3. the pending scene change (replace/push/pop) takes effect; a pending
//      end() purges the director here instead
//   4. visit: transforms, layout, armature displays (no pixels)
//   5. when a frame is wanted (screenshot, capture, window), draw pixels
//   6. the autorelease pool drains
//
// Scene stack: replaceScene/pushScene/popScene change the stack at once but
// the running scene only at step 3 of the next mainLoop (or of the current
// one when asked for from inside steps 1-2), so getRunningScene() still
// answers the old scene until then. getRunningScene() returns the transition
// scene itself while a transition runs. The last scene is never popped
// (logged and ignored). When several changes are asked for before step 3,
// the last one wins; scenes asked for in between are never entered.
//
// Lifecycle hooks: without a transition the outgoing scene gets
// onExitTransitionDidStart, onExit and (for replace and pop) cleanup, then
// the incoming scene onEnter and at once onEnterTransitionDidFinish. A
// pushed-over scene gets no cleanup; popping re-enters it. With a
// transition see TransitionScene.h.
//
// Stopped animation (stopAnimation until startAnimation, the app in the
// background): mainLoop delivers no input (it stays queued), runs no timer,
// action or scene change, visits and draws nothing; it still advances the
// engine clock (time passes in the background) and drains the pool.
// Paused (pause() until resume()): only the scheduler stands still
// (timers, updates, actions); input, scene changes and visits go on.
//
// end(): at step 3 of the next mainLoop the running scene gets onExit and
// cleanup, the stack is emptied, every timer, action and listener is
// removed, animation stops, isEnded() becomes true and the exit hook runs
// (the host's; by default it exits the process with status 0). The hook
// runs at most once until reset().
//
// reset() (tests, the host) returns the director to a pristine state:
// scenes gone (with onExit/cleanup), all timers, actions and listeners
// removed, queued input and main-thread functions dropped, animation
// running and unpaused, frame counters zero, no view, the pool drained.
#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;
class GLView;
class TextureCache;

class Director : public Ref {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    TextureCache* getTextureCache() const;  // the render module's TextureCache::getInstance()

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return m_runningScene; }
    // The scene waiting for step 3, or null.
    Scene* getNextScene() const { return m_nextScene; }
    long getSceneStackSize() const { return static_cast<long>(m_scenesStack.size()); }
    // True when the last change asked for cleans the outgoing scene up
    // (replace, pop) rather than covering it (push).
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }

    // One frame with the given dt (seconds) / with the animation interval.
    void mainLoop(float dt);
    void mainLoop();

    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }
    unsigned int getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }

    void end() { m_purgeRequested = true; }
    bool isEnded() const { return m_ended; }
    // What ending the director does to the process. The default exits with
    // status 0; the host and tests put their own.
    void setExitHook(const std::function<void()>& hook);
    // Runs the exit hook (once).
    void exitProcess();

    void reset();

    // ---- view and sizes (design points) ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_openGLView; }
    // The design resolution (640 x 960 when there is no view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // A point in the view (design points, y down) to the scene's space (y
    // up), and back.
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    float getContentScaleFactor() const { return 1.0f; }

    // Pixels (implemented by the render module). A frame is drawn at step 5
    // only when one was requested for this loop (screenshot, capture, a
    // window host); headless frames draw nothing.
    Renderer* getRenderer() const;
    void requestFrame() { m_frameWanted = true; }
    void drawFrame();  // draws the running scene into the frame buffer now

    struct Impl;

protected:
    Director();
    void applyPendingScene();
    void purgeDirector();
    void dropScenes();
    void setNextScene(Scene* scene);

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;  // retained
    Vector<Scene*> m_scenesStack;
    bool m_sendCleanupToScene = false;
    bool m_frameWanted = false;

    GLView* m_openGLView = nullptr;  // retained
    bool m_animating = true;
    bool m_paused = false;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    unsigned int m_totalFrames = 0;
    float m_deltaTime = 0;
    bool m_purgeRequested = false;
    bool m_ended = false;
    bool m_exitCalled = false;
    std::function<void()> m_exitHook;
};

}  // namespace engine
