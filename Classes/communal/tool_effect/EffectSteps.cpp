/*
 * Builds the actions and checks that tool effects put together. Steps made by onTool reach the
 * tool through the picture's parent, so they work only on pictures placed directly under a Tool.
 * The sticky functions keep their state in the tool manager, not here: stickyShouldEnter decides
 * and may end the active state, and stickyLift makes the tool active and starts the animation.
 */
#include "communal/tool_effect/EffectSteps.h"

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace effect_steps {

bool usable(Tool* tool, const char* effectName) {
    if (tool && tool->m_pDefaultImg && tool->m_pSelectImg && tool->m_pUseImg) return true;
    engine::log("%s: no tool with pictures to run on", effectName);
    return false;
}

bool hasTouch(const Tool* tool) { return tool->m_pTouch != nullptr; }

Vec2 touchPoint(const Tool* tool) {
    if (!tool->m_pTouch) return Vec2(0, 0);
    return tool->convertToNodeSpace(tool->m_pTouch->getLocation());
}

// With angle 15 and t = 1 a cycle is 4 s: 1 s to 15, 2 s across to -15, 1 s back. The middle part
// covers twice the angle in twice the time, so the speed stays even.
RepeatForever* wobble(double angle, float t) {
    return RepeatForever::create(
        Sequence::create(RotateTo::create(t, angle), RotateTo::create(2 * t, -angle), RotateTo::create(t, 0)));
}

RepeatForever* blink() {
    return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.85f, 25),
                                                  DelayTime::create(0.25f), FadeIn::create(0.85f)));
}

CallFuncN* onTool(const std::function<void(Tool*)>& fn) {
    return CallFuncN::create([fn](Node* picture) {
        Tool* tool = picture ? dynamic_cast<Tool*>(picture->getParent()) : nullptr;
        if (tool) fn(tool);
    });
}

CallFuncN* unlockStep() {
    return onTool([](Tool* tool) { tool->setActionLock(false); });
}

CallFuncN* startWobbleStep(double angle, float t) {
    // The endless wobble is started as a separate action, since a sequence needs parts that end.
    return CallFuncN::create([angle, t](Node* picture) {
        if (picture) picture->runAction(wobble(angle, t));
    });
}

// The touch point is read once, when the move is made, so a finger that goes on moving doesn't
// pull U after it.
void moveUseWhileRotating(Tool* tool, double angle, float duration) {
    if (hasTouch(tool))
        tool->m_pUseImg->runAction(
            Spawn::create(MoveTo::create(duration, touchPoint(tool)), RotateTo::create(duration, angle)));
    else
        tool->m_pUseImg->runAction(RotateTo::create(duration, angle));
}

bool stickyShouldEnter(Tool* tool, bool activeTouch) {
    ToolManager* manager = ToolManager::getInstance();
    if (!manager) return false;
    if (!manager->isActive(tool)) return true;
    if (!activeTouch) manager->exitActive();
    return false;
}

bool stickyLift(Tool* tool, bool activeTouch, float riseTime, double rise, float wobbleTime) {
    if (!stickyShouldEnter(tool, activeTouch)) return false;
    tool->stopToolAction();
    // The manager needs no null check here, because stickyShouldEnter answers false without one.
    ToolManager::getInstance()->enterActive(tool);
    tool->moveUseToTouchPos(true);
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
    tool->m_pSelectImg->runAction(Sequence::create(MoveTo::create(riseTime, tool->m_selectOriginPos + Vec2(0, rise)),
                                                   startWobbleStep(15, wobbleTime)));
    return true;
}

}  // namespace effect_steps
