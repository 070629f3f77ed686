/*
 * Runs scripted node animations that start at once, on a named event or after a delay. The manager
 * stores the trigger and calls start(), which reaches _actionRealDo directly, through a listener
 * or through a timer. That asks the subclass's _getAction for a fresh engine action, which carries
 * a call to _actionDone as its completion step, and runs it on the target. Those completion calls
 * hold a bare pointer to the combined action, so the base class keeps a reference to what it
 * started and undoes it all in its destructor.
 */
#include "other/CombAction.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace CombActionNS {

namespace {
// new + init + autorelease, or null.
template <class T>
T* made(T* object, bool ok) {
    // Deleting is enough on failure: the destructor releases whatever target init had already
    // retained.
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}
}  // namespace

// ---------------------------------------------------------------- base

CombActionBase::~CombActionBase() {
    // Nothing may call back into this object once it is gone: its engine
    // actions, its own event listener and its timers all go with it.
    for (Action* a : m_startedActions) {
        // An action that has ended has no target, so only those still attached are stopped. The
        // reference taken at the start keeps the pointer valid even after the node has dropped the
        // action.
        if (Node* target = a->getTarget()) target->stopAction(a);
        a->release();
    }
    m_startedActions.clear();
    if (m_pRunningAction) m_pRunningAction->release();
    m_pRunningAction = nullptr;
    if (m_pEventListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_pEventListener);
        m_pEventListener->release();
        m_pEventListener = nullptr;
    }
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // Released last, because stopping the actions above goes through the node and this may be its
    // final reference.
    if (m_pTargetNode) m_pTargetNode->release();
    m_pTargetNode = nullptr;
}

void CombActionBase::setTargetNode(Node* node) {
    if (node == m_pTargetNode) return;
    // Retained before the old node is released, so a new node that only the old one keeps alive
    // survives the swap.
    if (node) node->retain();
    if (m_pTargetNode) m_pTargetNode->release();
    m_pTargetNode = node;
}

// strtof stops at the first character that does not fit: "0.5s" gives 0.5, and text without a
// leading number gives 0, for which start() schedules nothing.
float CombActionBase::delaySeconds() const { return std::strtof(m_sTriggerParam.c_str(), nullptr); }

void CombActionBase::start() {
    switch (m_eTriggerType) {
        case kCombTriggerEvent: {
            if (m_sTriggerParam.empty()) return;
            EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
            // A repeated start() replaces the earlier listener; with both in place one dispatch
            // would run the action twice.
            if (m_pEventListener) {
                dispatcher->removeEventListener(m_pEventListener);
                m_pEventListener->release();
            }
            m_pEventListener = dispatcher->addCustomEventListener(m_sTriggerParam, [this](EventCustom*) { _actionRealDo(); });
            if (m_pEventListener) m_pEventListener->retain();
            return;
        }
        case kCombTriggerDelay: {
            if (m_sTriggerParam.empty()) return;
            const float delay = delaySeconds();
            if (delay > 0) {
                // Interval 0 and repeat 0 make the timer fire once, after the delay.
                Director::getInstance()->getScheduler()->schedule(schedule_selector(CombActionBase::_scheduleCallback),
                                                                  this, 0, 0, delay, false);
            }
            return;
        }
        case kCombTriggerNow:
        default: _actionRealDo(); return;
    }
}

// Drops the reference only; the engine action itself goes on if it is still on the node.
void CombActionBase::forgetRunning() {
    if (m_pRunningAction) m_pRunningAction->release();
    m_pRunningAction = nullptr;
}

// Cuts the animation short without passing through _actionDone, so there is no end event or done
// callback and the state is left as it was. The listener and any pending timer stay in place.
void CombActionBase::stop() {
    if (m_pRunningAction && m_pTargetNode) m_pTargetNode->stopAction(m_pRunningAction);
    forgetRunning();
}

void CombActionBase::_scheduleCallback(float) {
    retain();
    _actionRealDo();
    // Runs as soon as the animation has been started, not when it ends; m_fnActionDone serves for
    // that.
    if (m_fnAfterSchedule) {
        // Called through a copy, so a callback that assigns a new function to the member does not
        // destroy the one being executed.
        auto callback = m_fnAfterSchedule;
        callback();
    }
    release();
}

// The lambda does not retain this action. A reference here would close a cycle, since the action
// retains the sequence holding the lambda, and the destructor would not be reached while that
// lasted.
FiniteTimeAction* CombActionBase::doneCall() {
    return CallFunc::create([this]() { _actionDone(); });
}

void CombActionBase::_actionRealDo() {
    // Listeners of the begin event and the delegate may drop the last
    // reference to this action.
    retain();
    m_eState = kCombActionRunning;
    // Sent before the engine action is built, so a listener can still change the node or the
    // settings that _getAction reads. It is sent even when there is no target node and nothing
    // will run.
    if (!m_sActionName.empty())
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(m_sActionName + "_begin");
    if (m_pTargetNode) {
        // Forget the engine actions that have finished or were stopped.
        m_startedActions.erase(std::remove_if(m_startedActions.begin(), m_startedActions.end(),
                                              [](Action* a) {
                                                  if (a->getTarget()) return false;
                                                  a->release();
                                                  return true;
                                              }),
                               m_startedActions.end());
        if (Action* action = _getAction()) {
            // An earlier run still in progress is not stopped here; m_pRunningAction just moves on
            // to the new one, and m_startedActions keeps track of both.
            forgetRunning();
            // Two references are taken because two holders give them up separately: forgetRunning
            // drops the one for m_pRunningAction, the sweep above or the destructor the one for
            // m_startedActions.
            action->retain();
            m_pRunningAction = action;
            action->retain();
            m_startedActions.push_back(action);
            m_pTargetNode->runAction(action);
        }
    }
    if (m_pDelegate) m_pDelegate->onCombActionStateChanged(this);
    release();
}

void CombActionBase::_actionDone() {
    retain();
    m_eState = kCombActionDone;
    // This call comes from inside the sequence being forgotten; the reference in m_startedActions
    // still keeps it alive.
    forgetRunning();
    if (!m_sActionName.empty())
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(m_sActionName + "_end");
    if (m_pDelegate) m_pDelegate->onCombActionStateChanged(this);
    if (m_fnActionDone) {
        auto callback = m_fnActionDone;
        callback();
    }
    release();
}

// ---------------------------------------------------------------- moves

bool CombActionMoveBase::init(Node* node, const Vec2& destination, ActionDirection direction) {
    m_destination = destination;
    m_eDirection = direction;
    setTargetNode(node);
    return true;
}

ActionInterval* CombActionMoveBase::_getMoveAction() { return MoveTo::create(m_fActionDuration, m_destination); }

CombActionMoveInEaseExponential* CombActionMoveInEaseExponential::create(Node* node, const Vec2& destination,
                                                                         ActionDirection direction) {
    auto* a = new CombActionMoveInEaseExponential();
    bool ok = a->init(node, destination, direction);
    // Applied once at creation, not per run. A second run therefore moves from wherever the node
    // stands by then, which after a finished first run is the destination itself.
    if (ok) ActionHelper::setStartPostion(node, destination, direction);
    return made(a, ok);
}

Action* CombActionMoveInEaseExponential::_getAction() {
    return Sequence::create(EaseExponentialOut::create(_getMoveAction()), doneCall(), nullptr);
}

CombActionMoveInBounce* CombActionMoveInBounce::create(Node* node, const Vec2& destination, ActionDirection direction) {
    auto* a = new CombActionMoveInBounce();
    bool ok = a->init(node, destination, direction);
    if (ok) ActionHelper::setStartPostion(node, destination, direction);
    return made(a, ok);
}

Action* CombActionMoveInBounce::_getAction() {
    return Sequence::create(EaseBounceOut::create(_getMoveAction()), doneCall(), nullptr);
}

CombActionThrowBackIn* CombActionThrowBackIn::create(Node* node, const Vec2& destination, ActionDirection direction) {
    auto* a = new CombActionThrowBackIn();
    bool ok = a->init(node, destination, direction);
    if (ok) {
        a->m_fBackDistance = 40;
        a->m_fBackDuration = 0.15f;
        ActionHelper::setStartPostion(node, destination, direction);
    }
    return made(a, ok);
}

Action* CombActionThrowBackIn::_getAction() {
    // The back-ease overshoot is the whole throw; the back settings are kept
    // for callers that read them.
    return Sequence::create(EaseBackOut::create(MoveTo::create(m_fActionDuration, m_destination)), doneCall(),
                            nullptr);
}

CombActionMoveOutEaseExponential* CombActionMoveOutEaseExponential::create(Node* node, ActionDirection direction) {
    auto* a = new CombActionMoveOutEaseExponential();
    // Checked here because the node's position is read to work out the destination. That point is
    // fixed now, so moving the node before the trigger fires does not shift it.
    bool ok = node != nullptr;
    if (ok) ok = a->init(node, ActionHelper::outOfSight(node, node->getPosition(), direction), direction);
    return made(a, ok);
}

Action* CombActionMoveOutEaseExponential::_getAction() {
    // The move is not wrapped in an ease, so the node leaves at constant speed.
    return Sequence::create(_getMoveAction(), doneCall(), nullptr);
}

CombActionMoveIn* CombActionMoveIn::create(Node* node, const Vec2& destination, ActionDirection direction) {
    auto* a = new CombActionMoveIn();
    bool ok = a->init(destination, direction);
    if (ok) a->setTargetNode(node);
    return made(a, ok);
}

bool CombActionMoveIn::init(const Vec2& destination, ActionDirection direction) {
    m_destination = destination;
    m_eDirection = direction;
    return true;
}

Action* CombActionMoveIn::_getAction() {
    // The duration is not handed to createBounce, so setActionDuration does not affect this move.
    // The end is reported through the lambda instead of doneCall.
    return ActionHelper::createBounce(m_pTargetNode, m_destination, m_eDirection, [this]() { _actionDone(); });
}

// ---------------------------------------------------------------- jump and scales

CombActionJumpBy* CombActionJumpBy::create(Node* node, float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new CombActionJumpBy();
    return made(a, a->init(node, duration, delta, height, jumps));
}

bool CombActionJumpBy::init(Node* node, float duration, const Vec2& delta, float height, int jumps) {
    m_fDuration = duration;
    m_delta = delta;
    m_fHeight = height;
    m_nJumps = jumps;
    setTargetNode(node);
    return true;
}

Action* CombActionJumpBy::_getAction() {
    // The length comes from m_fDuration, not from the base class's action duration. The jump is
    // relative: two completed runs with a delta of (50, 0) carry the node 100 to the right.
    return Sequence::create(JumpBy::create(m_fDuration, m_delta, m_fHeight, m_nJumps), doneCall(), nullptr);
}

CombActionScaleBounce* CombActionScaleBounce::create(Node* node, unsigned int times) {
    auto* a = new CombActionScaleBounce();
    return made(a, a->init(node, times));
}

bool CombActionScaleBounce::init(Node* node, unsigned int times) {
    setTargetNode(node);
    m_nTimes = times;
    m_fBigFactor = 1.05f;
    m_fSmallFactor = 0.95f;
    return true;
}

Action* CombActionScaleBounce::_getAction() {
    // Read at each run, so the factors are relative to the node's size at that moment and the last
    // step returns to it. With scale 2, duration 1 and 3 times, each pulse goes to 2.1 and then
    // 1.9 in half a second each, and the return takes 0.25, which makes 3.25 seconds in all.
    const double s = m_pTargetNode->getScale();
    const float d = m_fActionDuration;
    auto* pulse = Sequence::create(ScaleTo::create(d * 0.5f, m_fBigFactor * s), ScaleTo::create(d * 0.5f, m_fSmallFactor * s),
                                   nullptr);
    return Sequence::create(Repeat::create(pulse, m_nTimes), ScaleTo::create(d * 0.25f, s), doneCall(), nullptr);
}

CombActionScaleTo* CombActionScaleTo::create(Node* node, float scale) {
    auto* a = new CombActionScaleTo();
    return made(a, a->init(node, scale));
}

bool CombActionScaleTo::init(Node* node, float scale) {
    setTargetNode(node);
    m_fScale = scale;
    return true;
}

Action* CombActionScaleTo::_getAction() {
    // The factor is an absolute scale, not a multiple of the node's present one.
    return Sequence::create(ScaleTo::create(m_fActionDuration, m_fScale), doneCall(), nullptr);
}

// ---------------------------------------------------------------- manager

CombActionManager::~CombActionManager() { unregisterAllAction(); }

void CombActionManager::registerAction(CombActionBase* action, CombActionTriggerType type, std::string param) {
    if (!action) return;
    // Type and parameter must be set before start(), which picks its branch from them.
    action->setTriggerType(type);
    action->setTriggerParam(param);
    // Kept alive across start(): a run at once may reach code that drops
    // other references to it.
    action->retain();
    action->start();
    m_actions.pushBack(action);
}

void CombActionManager::unregisterAction(CombActionBase* action) {
    if (!action) return;
    // Guards the extra release below: for an action that is not registered it would take away a
    // reference the manager does not own. An action registered twice needs two calls.
    if (!m_actions.contains(action)) return;
    action->release();  // the extra reference; the vector still holds one
    // This may delete the action, and its destructor then stops an animation still running.
    m_actions.eraseObject(action);
}

void CombActionManager::unregisterAllAction() {
    // The vector's own references keep the actions alive during the loop; clear() then drops
    // those, so no destructor runs while the vector is being walked.
    for (CombActionBase* action : m_actions) action->release();
    m_actions.clear();
}

}  // namespace CombActionNS
