// The director: owns the scene stack, the scheduler, the action manager, the
// event dispatcher and the renderer, and runs the frame.
//
// Frame order (mainLoop(dt)):
//   1. input queued by the host is delivered through the event dispatcher
//   2. scheduler update: main-thread functions, timers, update selectors,
//      the action manager
//   3. the pending scene change (replace/push/pop) takes effect
//   4. visit: transforms, layout, armature displays (no pixels)
//   5. when a frame is wanted (screenshot, capture, window), draw pixels
//   6. the autorelease pool drains
//
// replaceScene/pushScene/popScene only record the request; it is applied at
// step 3 of the next mainLoop. getRunningScene() returns the transition
// scene itself while a transition runs. The last scene is never popped
// (logged and ignored).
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

    // Implemented by the scene module.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return m_runningScene; }

    void mainLoop(float dt);

    // Pixels (implemented by the render module). A frame is drawn at step 5
    // only when one was requested for this loop (screenshot, capture, a
    // window host); headless frames draw nothing.
    Renderer* getRenderer() const;
    void requestFrame() { m_frameWanted = true; }
    void drawFrame();  // draws the running scene into the frame buffer now

    struct Impl;

protected:
    Director();
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
    Scene* m_runningScene = nullptr;
    bool m_frameWanted = false;
};

}  // namespace engine
