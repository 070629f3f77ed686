// Transition scenes: a scene that shows the outgoing and the incoming scene
// together for a while and then hands over to the incoming one.
//
// Lifecycle (the director applies the transition like any scene change, at
// step 3 of a frame):
//   start   the transition's own onEnter: the event dispatcher is disabled
//           (no touch, key or custom event reaches anyone), the incoming
//           scene's onEnter, then the outgoing scene's
//           onExitTransitionDidStart. Both scenes keep running (their
//           actions and timers advance) while the transition lasts.
//   finish  finish() (called by the subclass's timing: an action or a
//           timer) shows the incoming and hides the outgoing scene, resets
//           their positions, scales and rotations, and asks the director to
//           replace the transition by the incoming scene. At step 3 of that
//           frame the transition's onExit runs: the dispatcher is enabled
//           again, the outgoing scene's onExit and (when the transition
//           replaced it rather than covering it with a push) cleanup, then
//           the incoming scene's onEnterTransitionDidFinish. The incoming
//           scene is the running scene from then on; the transition and,
//           with it, the outgoing scene are released. getRunningScene()
//           answers the transition itself until then.
//   A second finish() is ignored. A scene change asked for while a
//   transition runs ends it as above and then leaves the incoming scene too.
//
// The scene order hook (sceneOrder, called from initWithDuration) decides
// which scene is drawn on top: the incoming one by default; subclasses that
// uncover the incoming scene set m_isInSceneOnTop = false.
//
// The base class does no timing of its own: subclasses run an action or a
// timer that ends in finish().
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class ActionInterval;

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* scene);
    std::string getDescription() const override { return "TransitionScene"; }

    // Ends the transition (see above).
    void finish();
    // The incoming scene visible, the outgoing one hidden.
    void hideOutShowIn();

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isInSceneOnTop() const { return m_isInSceneOnTop; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    TransitionScene() = default;
    virtual void sceneOrder() { m_isInSceneOnTop = true; }

    Scene* m_inScene = nullptr;   // retained
    Scene* m_outScene = nullptr;  // retained
    float m_duration = 0;
    bool m_isInSceneOnTop = true;
    bool m_isSendCleanupToScene = true;
    bool m_finished = false;
};

// Transitions whose movement can be eased implement this.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// The leaving scene disappears tile by tile from the top row down, over the
// incoming scene. Timed by a one-shot timer of the transition's duration.
// When a frame is drawn the tiles go a whole row at a time: the rows of the
// leaving scene that have gone (twelve rows over the visible height) are cut
// off with a scissor; headless frames only keep the time.
class TransitionFadeDown : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    std::string getDescription() const override { return "TransitionFadeDown"; }
    ActionInterval* easeActionWithAction(ActionInterval* action) override { return action; }
    void onEnter() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    // Fraction of the duration gone, 0..1.
    float getProgress() const;
    static constexpr int kTileRows = 12;

protected:
    TransitionFadeDown() = default;
    void sceneOrder() override { m_isInSceneOnTop = false; }
    double m_elapsed = 0;
};

}  // namespace engine
