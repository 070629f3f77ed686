// Decides when the loading scene between two scenes is left, and leaves it.
//
// A switch starts with replaceScene (or pushScene for the ad shown on the
// return to the foreground). From then a 0.1 s poll runs until the loading
// scene is left, which happens at the first poll where all three hold:
//  - the minimum time has passed: elapsed = whole seconds of the wall clock
//    (engine::gettimeofday) between the start and now, microseconds
//    ignored, so 2 s are reached between 1 s and 2 s after the start
//    depending on where in its second the switch began;
//  - loading is done: the loading scene reports it 1 s after it enters the
//    stage, or the maximum (5 whole seconds) has passed while no switch ad
//    has opened;
//  - no switch ad is open (the loading layer keeps this flag).
// Once an ad has opened the maximum no longer applies: the loading scene
// waits for the ad to close.
// Leaving builds the target scene with the factory the caller set (inside
// the poll, while the loading scene is on screen) and replaces the loading
// scene by it; with no factory the loading scene is popped, uncovering the
// scene it was pushed over.
//
// Rules kept beyond the plain road:
//  - A scene is popped only when one lies beneath it; with a lone scene the
//    switch just ends (the director never pops its last scene). A loading
//    scene whose target could not be built and that covers nothing is left
//    for the home scene, so the player is never stuck on it.
//  - A wall clock that went backwards restarts the count from now, so a
//    clock change cannot hold the loading scene for good.
//  - Scheduling the poll while it runs keeps a single poll (a second
//    replaceScene restarts the clock and clears the flags).
//
// One way out per scene: every way out of a scene (its back key, its next
// step, the bar's map and home, a dialog's yes, a module's star) calls
// startLeaving() before it does anything else and goes on only when that
// answers true. The first call marks the running scene (an empty child
// node, tag kLeavingMarkTag) and answers true; every later call while that
// scene runs answers false, so a second way out asked for before the
// switch takes effect starts nothing: no second lock, switch, ad, sound or
// save (the input lock stops touches, not the back key, and two fingers
// can end their touches in one frame). The mark goes with its scene;
// cancelLeaving() takes it off when the switch could not be built, so the
// scene can be left later. Without a running scene nothing is marked and
// the answer is true.
// One instance per process (getInstance), never destroyed. Main thread
// only; the ad flags are set from the loading layer's ad callbacks, which
// reach the main thread first.
#pragma once

#include <sys/time.h>

#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

// Tag of the running scene's leaving mark (see startLeaving).
constexpr int kLeavingMarkTag = 0x8802;

class SceneController : public engine::Ref {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    static SceneController* getInstance();
    ~SceneController() override;

    virtual void pushScene(engine::Scene* scene);
    virtual void replaceScene(engine::Scene* scene);
    virtual engine::Scene* getNextScene();
    virtual void setNextScene(const SceneFactory& factory);
    virtual bool gotoNextScene();
    virtual void timeCheckSchedule(float dt);
    virtual void checkGotoNext();
    virtual float getLoadingMaxTime() const { return m_fLoadingMaxTime; }
    virtual void setLoadingMaxTime(float seconds) { m_fLoadingMaxTime = seconds; }
    virtual float getLoadingMinTime() const { return m_fLoadingMinTime; }
    virtual void setLoadingMinTime(float seconds) { m_fLoadingMinTime = seconds; }

    bool startLeaving();
    void cancelLeaving();
    bool isLeaving() const;

    void loadingComplete();
    void setAdClose(bool closed);
    void setAdsShow();

    // State, for diagnostics and tests.
    bool isPolling() const;
    bool hasNextScene() const { return static_cast<bool>(m_fnNextScene); }
    bool isLoadingDone() const { return m_bLoadingDone; }
    bool isMinTimeReached() const { return m_bMinTimeReached; }
    bool isAdClosed() const { return m_bAdClosed; }
    bool isAdsShowing() const { return m_bAdsShowing; }

private:
    SceneController() = default;
    void startPoll();
    void goHomeInstead();

    SceneFactory m_fnNextScene;
    float m_fLoadingMaxTime = 5.0f;
    float m_fLoadingMinTime = 2.0f;
    bool m_bLoadingDone = false;
    bool m_bMinTimeReached = false;
    bool m_bAdClosed = true;
    bool m_bAdsShowing = false;
    struct timeval m_tvStart = {0, 0};
};
