/*
 * Animates a tool's three pictures at the moment of a press. Before_1 and Before_2 both run
 * pickUp, so an edit there changes both. Where an effect acts, usable comes first because the rest
 * dereferences the tool and its pictures unchecked, and stopToolAction precedes any new action.
 */
#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_effect/EffectSteps.h"
#include "communal/tool_effect/FrameworkEffects.h"
#include "engine/render/Sprite.h"

using namespace engine;
using effect_steps::usable;

RUNTIME_IMPLEMENT(BeforeEffect_None);
RUNTIME_IMPLEMENT(Before_1);
RUNTIME_IMPLEMENT(Before_2);
RUNTIME_IMPLEMENT(BeforeEffect_3);
RUNTIME_IMPLEMENT(Before_3);

BeforeEffect_None::~BeforeEffect_None() = default;
Before_1::~Before_1() = default;
Before_2::~Before_2() = default;
BeforeEffect_3::~BeforeEffect_3() = default;
Before_3::~Before_3() = default;

namespace {
// The tool is picked up: S rises 20 points and then wobbles, U goes to the
// finger.
void pickUp(Tool* tool) {
    tool->stopToolAction();
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
    // The goal is counted from the saved position, so a second press during a rise still ends 20
    // points above home instead of climbing further. The wobble waits for the 0.5 s move to end.
    tool->m_pSelectImg->runAction(Sequence::create(MoveTo::create(0.5f, tool->m_selectOriginPos + Vec2(0, 20)),
                                                   effect_steps::startWobbleStep(15, 1.0f)));
    tool->moveUseToTouchPos(true);
}
}  // namespace

void BeforeEffect_None::execute(Tool*, bool) {}

void Before_1::execute(Tool* tool, bool) {
    if (!usable(tool, "Before_1")) return;
    pickUp(tool);
}

void Before_2::execute(Tool* tool, bool) {
    if (!usable(tool, "Before_2")) return;
    pickUp(tool);
}

void BeforeEffect_3::execute(Tool* tool, bool) {
    if (!usable(tool, "BeforeEffect_3")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
    // A zero offset brings U down where it started, after two hops of 0.25 s.
    tool->m_pUseImg->runAction(JumpBy::create(0.5f, Vec2(0, 0), 30, 2));
}

void Before_3::execute(Tool* tool, bool activeTouch) {
    if (!usable(tool, "Before_3")) return;
    tool->stopToolAction();
    if (!activeTouch) tool->m_pDefaultImg->setOpacity(150);
}
