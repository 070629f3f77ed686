/*
 * Runs a scene switch as a set of flags watched by a scheduler poll. replaceScene and pushScene
 * clear flags, hand the scene to the director and start the poll; the loading scene and the ad
 * layer then report through loadingComplete, setAdClose and setAdsShow. timeCheckSchedule adds the
 * two time limits, checkGotoNext tests the flags and gotoNextScene makes the change. The factory
 * from setNextScene is read only at that last step. The leaving functions stand apart: their state
 * is a mark on the running scene.
 */
#include "communal/scene_controller/SceneController.h"

#include <new>

#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scheduler/Scheduler.h"
#include "scene/HomeScene.h"

using namespace engine;

namespace {
constexpr float kPollInterval = 0.1f;
constexpr float kHomeFade = 0.6f;  // as every entry of the home scene
}

SceneController* SceneController::getInstance() {
    static SceneController* s_instance = [] {
        auto* controller = new (std::nothrow) SceneController();
        if (controller) {
            // autorelease gives the creation reference to the pool and retain takes one that is
            // not given back, so the instance outlives the pool's next drain.
            controller->autorelease();
            controller->retain();
        }
        return controller;
    }();
    return s_instance;
}

SceneController::~SceneController() {
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(SceneController::timeCheckSchedule), this);
}

void SceneController::setNextScene(const SceneFactory& factory) { m_fnNextScene = factory; }

Scene* SceneController::getNextScene() {
    if (!m_fnNextScene) return nullptr;
    return m_fnNextScene();
}

void SceneController::startPoll() {
    engine::gettimeofday(&m_tvStart, nullptr);
    // Scheduling again while the poll runs only updates its interval.
    Director::getInstance()->getScheduler()->schedule(schedule_selector(SceneController::timeCheckSchedule), this,
                                                      kPollInterval, REPEAT_FOREVER, 0.0f, false);
}

void SceneController::replaceScene(Scene* scene) {
    m_bLoadingDone = false;
    m_bMinTimeReached = false;
    // m_bAdClosed is not reset with the others: an ad still marked open keeps holding the loading
    // scene.
    m_bAdsShowing = false;
    Director::getInstance()->replaceScene(scene);
    startPoll();
}

void SceneController::pushScene(Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    // A refused push touches neither flags nor clock, so the switch already under way goes on
    // undisturbed.
    if (dynamic_cast<TransitionScene*>(running) || dynamic_cast<LoadingScene*>(running)) return;
    m_bLoadingDone = false;
    m_bMinTimeReached = false;
    m_bAdsShowing = false;
    Director::getInstance()->pushScene(scene);
    startPoll();
}

bool SceneController::isPolling() const {
    return Director::getInstance()->getScheduler()->isScheduled(schedule_selector(SceneController::timeCheckSchedule),
                                                                const_cast<SceneController*>(this));
}

void SceneController::timeCheckSchedule(float) {
    struct timeval now = {0, 0};
    engine::gettimeofday(&now, nullptr);
    if (now.tv_sec < m_tvStart.tv_sec) {
        // The wall clock was set back: count from now instead of waiting
        // for it to catch up with the old start.
        m_tvStart = now;
    }
    // With a start at 10.9 s and a poll at 12.0 s this gives 12 - 10 = 2, so a minimum of 2 is met
    // after 1.1 s.
    const float elapsed = static_cast<float>(now.tv_sec - m_tvStart.tv_sec);
    if (elapsed >= m_fLoadingMinTime) m_bMinTimeReached = true;
    // Gives up on an ad that was asked for but has not opened. Both flags are raised, because a
    // request without an answer would otherwise leave m_bAdClosed false and hold the loading
    // scene.
    if (elapsed >= m_fLoadingMaxTime && !m_bAdsShowing) {
        m_bLoadingDone = true;
        m_bAdClosed = true;
    }
    checkGotoNext();
}

void SceneController::checkGotoNext() {
    char detail[256];
    snprintf(detail, sizeof detail, "%s %d %d %d %pd", __FILE__, m_bMinTimeReached ? 1 : 0, m_bLoadingDone ? 1 : 0,
             m_bAdClosed ? 1 : 0, static_cast<void*>(this));
    log("%s : %s", "checkGotoNext", detail);
    if (m_bMinTimeReached && m_bLoadingDone && m_bAdClosed) {
        // The poll stops only on true. During the fade into the loading scene the answer is false,
        // and the next poll tries again.
        if (gotoNextScene())
            Director::getInstance()->getScheduler()->unschedule(schedule_selector(SceneController::timeCheckSchedule),
                                                                this);
    }
}

bool SceneController::gotoNextScene() {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    // The fade into the loading scene is still running.
    if (dynamic_cast<TransitionScene*>(running)) return false;

    // Popping the only scene would end the game: pop only what covers
    // another scene.
    const bool sceneBeneath = director->getSceneStackSize() > 1;
    if (!dynamic_cast<LoadingScene*>(running)) {
        log("当前场景不是LoadingScene类,直接调用popScene弹出");
        if (sceneBeneath)
            director->popScene();
        else
            m_fnNextScene = nullptr;
        return true;
    }
    Scene* next = getNextScene();
    // A null target means no factory or a failed build. With two scenes on the stack the loading
    // scene is then popped; with one, home takes its place.
    if (next)
        director->replaceScene(next);
    else if (sceneBeneath)
        director->popScene();
    else
        goHomeInstead();
    // Dropped whatever the outcome: pushScene sets no factory, so one left here would be built
    // again instead of the pushed loading scene being popped.
    m_fnNextScene = nullptr;
    return true;
}

void SceneController::goHomeInstead() {
    // The target could not be built and nothing lies beneath the loading
    // scene: staying would leave the player on it for good.
    log("%s : %s", "gotoNextScene", "no next scene and nothing beneath the loading scene; going home");
    Scene* home = HomeScene::scene();
    if (!home) {
        log("%s : %s", "gotoNextScene", "the home scene could not be built either");
        return;
    }
    Scene* fade = MyTransitionFadeOut::create(kHomeFade, home);
    Director::getInstance()->replaceScene(fade ? fade : home);
}

bool SceneController::startLeaving() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return true;
    if (running->getChildByTag(kLeavingMarkTag)) return false;
    // Without memory for the mark the way out still goes; only the guard
    // against a second one is lost.
    if (Node* mark = Node::create()) running->addChild(mark, 0, kLeavingMarkTag);
    return true;
}

// Acts on the scene running now, so it has to be called before the switch takes effect; afterwards
// the marked scene is no longer the running one.
void SceneController::cancelLeaving() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (Node* mark = running ? running->getChildByTag(kLeavingMarkTag) : nullptr) mark->removeFromParentAndCleanup(true);
}

bool SceneController::isLeaving() const {
    Scene* running = Director::getInstance()->getRunningScene();
    return running && running->getChildByTag(kLeavingMarkTag);
}

// Only raises the flag. The change itself waits for the next poll, so a timer or texture callback
// does not replace the scene it was called from.
void SceneController::loadingComplete() { m_bLoadingDone = true; }

void SceneController::setAdClose(bool closed) {
    m_bAdClosed = closed;
    char detail[256];
    snprintf(detail, sizeof detail, "%s %d %pd", __FILE__, closed ? 1 : 0, static_cast<void*>(this));
    log("%s : %s", "setAdClose", detail);
}

// Stays set until the next replaceScene or pushScene, even after the ad has closed, so the maximum
// time is off for the rest of this switch.
void SceneController::setAdsShow() { m_bAdsShowing = true; }
