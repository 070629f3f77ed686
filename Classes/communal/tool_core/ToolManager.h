// The owner of the running care scene's tools and of the press state
// machine: it decides which tool a press belongs to, tells a click from a
// use, raises the pressed tool above the others, runs the effect of each
// phase by class name, drives the tool's operate logic and reports the
// phases to the care layer through four callbacks.
//
// Press rules (main thread, the real dispatcher and scheduler):
// - A press is offered to the registered tools in registration order; the
//   first hit becomes the current tool, raised to the highest registered
//   z-order + 1 for the press and given its own back at release. A press on
//   no tool goes to the active (sticky) tool, if any, with the flag
//   m_bActiveTouch that every effect of the press receives.
// - The use starts once per press: 0.3 s after the press began (logic
//   touchDown, using effect, then m_fnToolBegin) or on the move that takes
//   the summed path length past 10 points (logic touchDown, m_fnToolBegin,
//   then the using effect - unless the callback refused the tool). Moves
//   beyond the threshold drag the use picture, give the logic touchMove and
//   call m_fnToolMove. Release ends a use (logic touchEnd, after effect,
//   m_fnToolEnd) or, when none started, is a click (logic touchClick,
//   m_fnToolClick, click effect). Exactly 10 points is still a click.
// - The begin hook is always followed by the end hook, and no hook is
//   called for a tool the press no longer holds: when a sticky tool pressed
//   again ends its active state in its using effect, a use started by the
//   timer reports nothing, and one started by movement (whose begin hook
//   came first) reports its end right after the using effect.
// - While a tool bar is busy (m_bBusy, its opening scroll), a press that
//   hits one of its tools is not claimed here either.
// - A cancelled touch ends a use like a release, without callback.
// - toolExitUse hands the press over (the tool bar's paging, a care scene
//   refusing a locked tool): the tool gets its z-order back, its after
//   effect runs, and when its use had begun its logic gets touchEnd as on a
//   cancel (loop sound, particle and timers stop). Later moves and the
//   release do not reach it unless toolEnterUse gives the press back.
// - One press at a time: while a press holds a tool, other fingers' presses
//   are not claimed.
// - clear() ends a press still in progress before it forgets the tools: its
//   logic gets touchEnd when its use had begun (no effect is run), so
//   nothing keeps running for a scene that is going. A care layer that goes
//   calls clear(true) and clearCallbacks(). Leaving the stage ends a press
//   the same way (the paused listener would miss its release).
// - Name lists only grow and survive clear(), so indexes kept in tools stay
//   valid for the whole run.
// One instance for the run (getInstance); it is a node attached to the care
// scene's content layer by registerManager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
class Event;
}  // namespace engine
class Tool;
class OperateLogic;

class ToolManager : public engine::Node {
public:
    static constexpr float CLICK_THRESHOLD_MANAGER = 10.0f;
    static constexpr float kStartDelay = 0.3f;

    static ToolManager* getInstance();
    ~ToolManager() override;
    std::string getDescription() const override { return "ToolManager"; }
    void onExit() override;

    void registerManager(engine::Node* parent, int zOrder);
    void clear(bool removeTools);
    // Empties the four callbacks (a care layer that goes).
    void clearCallbacks();
    void releaseManager();
    void unregisterManager();

    void registerTool(Tool* tool);
    int addDefaultEffect(const std::string& name);
    int addBeforeEffect(const std::string& name);
    int addUsingEffect(const std::string& name);
    int addAfterEffect(const std::string& name);
    int addClickEffect(const std::string& name);
    int addLogic(const std::string& name);
    OperateLogic* getLogic(int index);
    void executeEffect(Tool* tool, int index, const std::vector<std::string>& list, bool flag);

    void enterActive(Tool* tool);
    bool isActive(Tool* tool) const;
    void exitActive();
    void toolEnterUse();
    void toolExitUse();

    void delayToExecuteMoveEffect();
    void executeMoveEffect(float dt);
    void stopExecuteMoveEffect();

    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    void toolTouchCancel(engine::Touch* touch, engine::Event* event);

    std::function<void(Tool*)> m_fnToolBegin;
    std::function<void(Tool*)> m_fnToolMove;
    std::function<void(Tool*)> m_fnToolEnd;
    std::function<void(Tool*)> m_fnToolClick;
    float m_fMove = 0;
    bool m_bActiveTouch = false;
    bool m_bExecuteMove = false;
    bool m_bInUse = true;
    engine::Vector<Tool*> m_vTools;
    Tool* m_pActiveTool = nullptr;
    Tool* m_pCurrentTool = nullptr;
    std::vector<std::string> m_vDefaultEffects;
    std::vector<std::string> m_vBeforeEffects;
    std::vector<std::string> m_vAfterEffects;
    std::vector<std::string> m_vUsingEffects;
    std::vector<std::string> m_vClickEffects;
    std::vector<std::string> m_vLogics;
    int m_nMaxZOrder = 0;
    int m_nSavedZOrder = 0;
    // Whether the current press's logic got touchDown (its use began).
    bool m_bUseStarted = false;

private:
    ToolManager() = default;
    static int indexOf(std::vector<std::string>& list, const std::string& name);
    void startUse(bool byTimer);
    // Whether the tool stands on a tool bar that is busy (m_bBusy).
    static bool isOnBusyBar(const Tool* tool);
    void endPressAsCancel();
    static ToolManager* s_instance;
};
