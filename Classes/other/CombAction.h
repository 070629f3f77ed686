// Combined actions: small scripted node animations that a scene hands to a
// manager and that start by themselves (at once, on a named custom event,
// or after a delay). Each builds its engine action when it starts, reports
// start and end through "<name>_begin"/"<name>_end" custom events (when it
// has a name), an optional delegate and an optional callback, and keeps its
// state (idle, running, done).
//
// Rules:
// - A run (_actionRealDo): state running; "<name>_begin"; the engine action
//   is built and run on the target; the delegate is told. The end
//   (_actionDone, called by the engine action's last step): state done;
//   "<name>_end"; the delegate; m_fnActionDone last.
// - An event-triggered action runs again on every dispatch of its event,
//   from the node's state at that moment.
// - Lifetime: the action keeps its target node alive (one reference) so a
//   late delayed or event start never touches a freed node. The engine
//   actions it started hold only a plain pointer back to it, so when the
//   combined action goes it stops every engine action of its own that is
//   still running, and removes only its own event listener and timer. A
//   scene may therefore drop its manager, or unregister an action, while
//   the animation runs.
// - The manager holds each registered action twice (the vector and one
//   extra reference) and drops both on unregister; it is held by value.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "other/ActionHelper.h"

namespace engine {
class Action;
class ActionInterval;
class FiniteTimeAction;
class EventListenerCustom;
class Node;
}  // namespace engine

namespace CombActionNS {

enum CombActionTriggerType {
    kCombTriggerNow = 0,
    kCombTriggerEvent = 1,
    kCombTriggerDelay = 2,
};

enum CombActionState {
    kCombActionIdle = 0,
    kCombActionRunning = 1,
    kCombActionDone = 2,
};

class CombActionBase;

class CombActionDelegate {
public:
    virtual ~CombActionDelegate() = default;
    // Called right after the action has become running, and right after it
    // has become done; the state tells which.
    virtual void onCombActionStateChanged(CombActionBase* action) = 0;
};

class CombActionBase : public engine::Ref {
public:
    std::function<void()> m_fnAfterSchedule;
    std::function<void()> m_fnActionDone;

    ~CombActionBase() override;

    virtual void start();
    virtual void stop();
    virtual void _scheduleCallback(float dt);
    virtual engine::Action* _getAction() = 0;
    virtual void _actionRealDo();
    virtual void _actionDone();

    virtual CombActionTriggerType getTriggerType() const { return m_eTriggerType; }
    virtual void setTriggerType(CombActionTriggerType type) { m_eTriggerType = type; }
    virtual const std::string& getActionName() const { return m_sActionName; }
    virtual void setActionName(const std::string& name) { m_sActionName = name; }
    virtual const std::string& getTriggerParam() const { return m_sTriggerParam; }
    virtual void setTriggerParam(const std::string& param) { m_sTriggerParam = param; }
    virtual engine::Node* getTargetNode() const { return m_pTargetNode; }
    virtual void setTargetNode(engine::Node* node);
    virtual CombActionDelegate* getCombActionDelegate() const { return m_pDelegate; }
    virtual void setCombActionDelegate(CombActionDelegate* d) { m_pDelegate = d; }
    virtual CombActionState getCombActionState() const { return m_eState; }
    virtual void setCombActionState(CombActionState state) { m_eState = state; }
    virtual float getActionDuration() const { return m_fActionDuration; }
    virtual void setActionDuration(float seconds) { m_fActionDuration = seconds; }

    // The engine action started last, while it runs (null otherwise).
    engine::Action* getRunningAction() const { return m_pRunningAction; }

protected:
    CombActionBase() = default;
    // A call of _actionDone on this action, for the end of _getAction's
    // sequence.
    engine::FiniteTimeAction* doneCall();
    float delaySeconds() const;
    void forgetRunning();

    CombActionTriggerType m_eTriggerType = kCombTriggerNow;
    std::string m_sActionName;
    std::string m_sTriggerParam;
    engine::Node* m_pTargetNode = nullptr;  // retained
    CombActionDelegate* m_pDelegate = nullptr;
    CombActionState m_eState = kCombActionIdle;
    float m_fActionDuration = 1.0f;
    engine::Action* m_pRunningAction = nullptr;  // retained while set

    engine::EventListenerCustom* m_pEventListener = nullptr;
    // Every engine action this one started, retained, so that the
    // destructor can stop those still running.
    std::vector<engine::Action*> m_startedActions;
};

class CombActionMoveBase : public CombActionBase {
public:
    virtual bool init(engine::Node* node, const engine::Vec2& destination, ActionDirection direction);
    virtual engine::ActionInterval* _getMoveAction();

protected:
    engine::Vec2 m_destination;
    ActionDirection m_eDirection = kActionDirectionBottom;
};

class CombActionMoveInEaseExponential : public CombActionMoveBase {
public:
    static CombActionMoveInEaseExponential* create(engine::Node* node, const engine::Vec2& destination,
                                                   ActionDirection direction);
    engine::Action* _getAction() override;
};

class CombActionMoveInBounce : public CombActionMoveBase {
public:
    static CombActionMoveInBounce* create(engine::Node* node, const engine::Vec2& destination,
                                          ActionDirection direction);
    engine::Action* _getAction() override;
};

class CombActionThrowBackIn : public CombActionMoveBase {
public:
    static CombActionThrowBackIn* create(engine::Node* node, const engine::Vec2& destination,
                                         ActionDirection direction);
    engine::Action* _getAction() override;
    virtual float getBackDuration() const { return m_fBackDuration; }
    virtual void setBackDuration(float d) { m_fBackDuration = d; }
    virtual float getBackDistance() const { return m_fBackDistance; }
    virtual void setBackDistance(float d) { m_fBackDistance = d; }

protected:
    float m_fBackDuration = 0.15f;
    float m_fBackDistance = 40.0f;
};

class CombActionMoveOutEaseExponential : public CombActionMoveBase {
public:
    static CombActionMoveOutEaseExponential* create(engine::Node* node, ActionDirection direction);
    engine::Action* _getAction() override;
};

class CombActionMoveIn : public CombActionBase {
public:
    static CombActionMoveIn* create(engine::Node* node, const engine::Vec2& destination, ActionDirection direction);
    virtual bool init(const engine::Vec2& destination, ActionDirection direction);
    engine::Action* _getAction() override;

protected:
    engine::Vec2 m_destination;
    ActionDirection m_eDirection = kActionDirectionBottom;
};

class CombActionJumpBy : public CombActionBase {
public:
    static CombActionJumpBy* create(engine::Node* node, float duration, const engine::Vec2& delta, float height,
                                    int jumps);
    virtual bool init(engine::Node* node, float duration, const engine::Vec2& delta, float height, int jumps);
    engine::Action* _getAction() override;
    virtual float getDuration() const { return m_fDuration; }
    virtual void setDuration(float d) { m_fDuration = d; }
    virtual int getJumpTimes() const { return m_nJumps; }
    virtual void setJumpTimes(int n) { m_nJumps = n; }
    virtual float getHeight() const { return m_fHeight; }
    virtual void setHeight(float h) { m_fHeight = h; }

protected:
    engine::Vec2 m_delta;
    float m_fDuration = 0;
    int m_nJumps = 0;
    float m_fHeight = 0;
};

class CombActionScaleBounce : public CombActionBase {
public:
    static CombActionScaleBounce* create(engine::Node* node, unsigned int times);
    virtual bool init(engine::Node* node, unsigned int times);
    engine::Action* _getAction() override;
    virtual float getBigFactor() const { return m_fBigFactor; }
    virtual void setBigFactor(float f) { m_fBigFactor = f; }
    virtual float getsmallFactor() const { return m_fSmallFactor; }
    virtual void setsmallFactor(float f) { m_fSmallFactor = f; }

protected:
    float m_fBigFactor = 1.05f;
    float m_fSmallFactor = 0.95f;
    unsigned int m_nTimes = 0;
};

class CombActionScaleTo : public CombActionBase {
public:
    static CombActionScaleTo* create(engine::Node* node, float scale);
    virtual bool init(engine::Node* node, float scale);
    engine::Action* _getAction() override;
    virtual float getScaleFactor() const { return m_fScale; }
    virtual void setScaleFactor(float s) { m_fScale = s; }

protected:
    float m_fScale = 1.0f;
};

class CombActionManager : public engine::Ref {
public:
    CombActionManager() = default;
    ~CombActionManager() override;
    CombActionManager(const CombActionManager&) = delete;
    CombActionManager& operator=(const CombActionManager&) = delete;

    void registerAction(CombActionBase* action, CombActionTriggerType type, std::string param);
    void unregisterAction(CombActionBase* action);
    void unregisterAllAction();
    const engine::Vector<CombActionBase*>& getActions() const { return m_actions; }

private:
    engine::Vector<CombActionBase*> m_actions;
};

}  // namespace CombActionNS
