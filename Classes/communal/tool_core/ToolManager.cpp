#include "communal/tool_core/ToolManager.h"

#include <algorithm>
#include <new>

#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/Effect.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

using namespace engine;

ToolManager* ToolManager::s_instance = nullptr;

ToolManager* ToolManager::getInstance() {
    if (!s_instance) {
        auto* manager = new (std::nothrow) ToolManager();
        if (!manager || !manager->init()) {
            delete manager;
            return nullptr;
        }
        manager->setContentSize(Director::getInstance()->getWinSize());
        s_instance = manager;  // the creation reference is the run's
    }
    return s_instance;
}

ToolManager::~ToolManager() {
    if (s_instance == this) s_instance = nullptr;
}

void ToolManager::onExit() {
    // Off the stage the listener is paused and would miss the release.
    endPressAsCancel();
    Node::onExit();
}

void ToolManager::registerManager(Node* parent, int zOrder) {
    if (getParent()) {
        assertLog("ToolManager 已注册,要重新注册请先调用clear()", __FILE__, __LINE__);
        return;
    }
    if (!parent) return;
    parent->addChild(this, zOrder);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return toolTouchBegin(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { toolTouchMove(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { toolTouchEnd(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { toolTouchCancel(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ToolManager::clear(bool removeTools) {
    // A press still going would otherwise never hear its release: its
    // logic's loop sound and timers would run on for a scene that is gone.
    endPressAsCancel();
    unschedule(schedule_selector(ToolManager::executeMoveEffect));
    getEventDispatcher()->removeEventListenersForTarget(this);
    if (getParent()) removeFromParentAndCleanup(true);
    if (removeTools) m_vTools.clear();
    m_pActiveTool = nullptr;
    m_pCurrentTool = nullptr;
}

void ToolManager::clearCallbacks() {
    m_fnToolBegin = nullptr;
    m_fnToolMove = nullptr;
    m_fnToolEnd = nullptr;
    m_fnToolClick = nullptr;
}

void ToolManager::releaseManager() {
    if (getParent()) clear(true);
    if (s_instance == this) {
        s_instance = nullptr;
        release();
    }
}

void ToolManager::unregisterManager() {
    if (getParent()) removeFromParentAndCleanup(false);
}

void ToolManager::registerTool(Tool* tool) {
    if (!getParent()) {
        engine::log("ToolManager 未注册...");
        return;
    }
    if (!tool || m_vTools.contains(tool)) return;
    m_vTools.pushBack(tool);
    tool->refreshLogic(tool->m_nLogic);
    executeEffect(tool, tool->m_nDefaultEffect, m_vDefaultEffects, false);
    m_nMaxZOrder = std::max(m_nMaxZOrder, tool->getLocalZOrder());
}

int ToolManager::indexOf(std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    list.push_back(name);
    return static_cast<int>(list.size()) - 1;
}

int ToolManager::addDefaultEffect(const std::string& name) { return indexOf(m_vDefaultEffects, name); }
int ToolManager::addBeforeEffect(const std::string& name) { return indexOf(m_vBeforeEffects, name); }
int ToolManager::addUsingEffect(const std::string& name) { return indexOf(m_vUsingEffects, name); }
int ToolManager::addAfterEffect(const std::string& name) { return indexOf(m_vAfterEffects, name); }
int ToolManager::addClickEffect(const std::string& name) { return indexOf(m_vClickEffects, name); }
int ToolManager::addLogic(const std::string& name) { return indexOf(m_vLogics, name); }

OperateLogic* ToolManager::getLogic(int index) {
    if (index < 0 || index >= static_cast<int>(m_vLogics.size())) {
        engine::log("无效的逻辑处理下标:%d", index);
        return nullptr;
    }
    return RuntimeFactory::getInstance()->create<OperateLogic>(m_vLogics[static_cast<size_t>(index)]);
}

void ToolManager::executeEffect(Tool* tool, int index, const std::vector<std::string>& list, bool flag) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::log("无效的效果下标:%d", index);
        return;
    }
    const std::string& name = list[static_cast<size_t>(index)];
    if (name == "none") {
        engine::log("无效果");
        return;
    }
    if (!tool || tool->m_bActionLock) return;
    // The name of a logic (or anything not an effect) is not an effect.
    Effect* effect = RuntimeFactory::getInstance()->create<Effect>(name);
    if (!effect) {
        engine::log("没有找到名为%s的效果", name.c_str());
        return;
    }
    effect->execute(tool, flag);
}

void ToolManager::enterActive(Tool* tool) { m_pActiveTool = tool; }

bool ToolManager::isActive(Tool* tool) const { return tool && tool == m_pActiveTool; }

void ToolManager::exitActive() {
    Tool* former = m_pActiveTool;
    if (!former) return;
    if (m_pCurrentTool == former) m_pCurrentTool = nullptr;
    m_pActiveTool = nullptr;
    former->executeLogicUp();
    executeEffect(former, former->m_nAfterEffect, m_vAfterEffects, m_bActiveTouch);
}

void ToolManager::toolEnterUse() { m_bInUse = true; }

void ToolManager::toolExitUse() {
    Tool* tool = m_pCurrentTool;
    if (!tool) return;
    m_bInUse = false;
    tool->setLocalZOrder(m_nSavedZOrder);
    // A use that already began is ended as a cancel ends it, so a refused
    // tool does not leave its loop sound, particle and timers running.
    if (m_bUseStarted) {
        m_bUseStarted = false;
        tool->executeLogicUp();
    }
    executeEffect(tool, tool->m_nAfterEffect, m_vAfterEffects, m_bActiveTouch);
    tool->setActionLock(false);
}

void ToolManager::delayToExecuteMoveEffect() {
    m_bExecuteMove = false;
    // Unscheduling first restarts the wait of a timer a cancelled press left.
    unschedule(schedule_selector(ToolManager::executeMoveEffect));
    scheduleOnce(schedule_selector(ToolManager::executeMoveEffect), kStartDelay);
}

void ToolManager::executeMoveEffect(float) {
    if (!m_pCurrentTool || !m_bInUse || m_bUseStarted) return;
    m_bExecuteMove = true;
    engine::log("executeMoveEffect");
    startUse(true);
}

void ToolManager::stopExecuteMoveEffect() {
    unschedule(schedule_selector(ToolManager::executeMoveEffect));
    m_bExecuteMove = true;
    engine::log("stopExecuteMoveEffect");
}

void ToolManager::startUse(bool byTimer) {
    Tool* tool = m_pCurrentTool;
    m_bUseStarted = true;
    tool->executeLogicDown();
    if (byTimer) {
        executeEffect(tool, tool->m_nUsingEffect, m_vUsingEffects, m_bActiveTouch);
        // A sticky tool pressed again ends its active state in its using
        // effect (logic end and after effect already ran): the press has no
        // tool any more, and a begin with no end to follow is not reported.
        if (m_pCurrentTool != tool) {
            m_bUseStarted = false;
            return;
        }
        if (m_fnToolBegin) m_fnToolBegin(tool);
        return;
    }
    if (m_fnToolBegin) m_fnToolBegin(tool);
    // A scene that refused the tool in its begin hook has put it back; the
    // using effect must not pick it up again.
    if (m_bInUse && m_pCurrentTool == tool) {
        executeEffect(tool, tool->m_nUsingEffect, m_vUsingEffects, m_bActiveTouch);
        // The using effect ended a sticky tool's active state, so this use
        // is over before its release: close the begin the scene already had.
        if (m_pCurrentTool != tool) {
            m_bUseStarted = false;
            if (m_fnToolEnd) m_fnToolEnd(tool);
        }
    }
}

bool ToolManager::isOnBusyBar(const Tool* tool) {
    for (const Node* n = tool ? tool->getParent() : nullptr; n; n = n->getParent())
        if (const auto* bar = dynamic_cast<const ToolPageControl*>(n)) return bar->m_bBusy;
    return false;
}

bool ToolManager::toolTouchBegin(Touch* touch, Event* event) {
    if (m_vTools.empty() || !getParent()) {
        if (!getParent()) engine::log("ToolManager 未注册...");
        return false;
    }
    // One press at a time: a second finger must not take the tool from the
    // first, whose logic would then never hear its end.
    if (m_pCurrentTool && m_pCurrentTool->m_pTouch && m_pCurrentTool->m_pTouch != touch) return false;
    m_pCurrentTool = nullptr;
    m_bUseStarted = false;
    // The list may change under a tool's hit test; walk a copy.
    const std::vector<Tool*> tools = m_vTools.data();
    for (Tool* tool : tools) {
        if (tool->toolTouchBegin(touch, event)) {
            // A busy bar (its opening scroll) takes no press, and neither
            // do its tools through this listener: the press is not claimed.
            if (isOnBusyBar(tool)) return false;
            m_pCurrentTool = tool;
            break;
        }
    }
    m_bActiveTouch = false;
    m_bExecuteMove = false;
    if (m_pCurrentTool && m_pActiveTool && m_pCurrentTool != m_pActiveTool) {
        m_pActiveTool->setTouch(touch);
        exitActive();
    }
    if (!m_pCurrentTool && m_pActiveTool) {
        m_bActiveTouch = true;
        m_pCurrentTool = m_pActiveTool;
    }
    if (!m_pCurrentTool) return false;
    Tool* tool = m_pCurrentTool;
    m_fMove = 0;
    m_bInUse = true;
    m_nSavedZOrder = tool->getLocalZOrder();
    tool->setLocalZOrder(m_nMaxZOrder + 1);
    tool->setTouch(touch);
    executeEffect(tool, tool->m_nBeforeEffect, m_vBeforeEffects, m_bActiveTouch);
    delayToExecuteMoveEffect();
    return true;
}

void ToolManager::toolTouchMove(Touch* touch, Event* event) {
    if (!m_pCurrentTool || !m_bInUse) return;
    Tool* tool = m_pCurrentTool;
    if (m_fMove > CLICK_THRESHOLD_MANAGER) {
        tool->toolTouchMove(touch, event);
        tool->executeLogicMove(touch);
        if (m_fnToolMove) m_fnToolMove(tool);
        return;
    }
    engine::log("m_fMove = %f", static_cast<double>(m_fMove));
    m_fMove += static_cast<float>(touch->getDelta().length());
    if (m_fMove > CLICK_THRESHOLD_MANAGER && !m_bUseStarted) {
        stopExecuteMoveEffect();
        engine::log("m_fMove > CLICK_THRESHOLD_MANAGER");
        engine::log("toolTouchMove m_fnToolBegin");
        startUse(false);
    }
}

void ToolManager::toolTouchEnd(Touch* touch, Event* event) {
    m_fMove = 0;
    Tool* tool = m_pCurrentTool;
    if (tool && m_bInUse) {
        tool->setLocalZOrder(m_nSavedZOrder);
        tool->toolTouchEnd(touch, event);
        engine::log("m_bExecuteMove = %d", m_bExecuteMove ? 1 : 0);
        if (!m_bExecuteMove) {
            stopExecuteMoveEffect();
            tool->executeLogicClick();
            if (m_fnToolClick) m_fnToolClick(tool);
            if (m_pCurrentTool)
                executeEffect(m_pCurrentTool, m_pCurrentTool->m_nClickEffect, m_vClickEffects, m_bActiveTouch);
        } else if (m_bUseStarted) {
            m_bUseStarted = false;
            tool->executeLogicUp();
            executeEffect(tool, tool->m_nAfterEffect, m_vAfterEffects, m_bActiveTouch);
            if (m_fnToolEnd) m_fnToolEnd(tool);
        } else {
            // The tool bar cancelled the start timer and gave the press back,
            // but the use never began: the tool only goes back to the bar.
            executeEffect(tool, tool->m_nAfterEffect, m_vAfterEffects, m_bActiveTouch);
        }
    }
    m_pCurrentTool = nullptr;
    m_bUseStarted = false;
}

void ToolManager::toolTouchCancel(Touch* touch, Event* event) {
    m_fMove = 0;
    Tool* tool = m_pCurrentTool;
    if (tool && m_bInUse) {
        if (m_bUseStarted) tool->executeLogicUp();
        tool->setLocalZOrder(m_nSavedZOrder);
        tool->toolTouchEnd(touch, event);
        executeEffect(tool, tool->m_nAfterEffect, m_vAfterEffects, m_bActiveTouch);
    }
    m_pCurrentTool = nullptr;
    m_bUseStarted = false;
}

void ToolManager::endPressAsCancel() {
    Tool* tool = m_pCurrentTool;
    if (!tool) return;
    // The scene is going: the logic must stop, but no effect is started on
    // a tool that is about to leave the stage with its actions.
    if (m_bInUse && m_bUseStarted) tool->executeLogicUp();
    if (m_bInUse) tool->setLocalZOrder(m_nSavedZOrder);
    m_fMove = 0;
    m_pCurrentTool = nullptr;
    m_bUseStarted = false;
}
