/*
 * Settles a tool after a press that came to nothing, and sets its pictures in motion when the
 * press becomes a use. Click effects stop running actions and restore D's opacity, then may hop a
 * picture to U's saved position. Using effects bring U to the finger, and some turn it on the way.
 * A lock set here is cleared by the last step of the hop it covers.
 */
#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/EffectSteps.h"
#include "communal/tool_effect/FrameworkEffects.h"
#include "engine/render/Sprite.h"

using namespace engine;
using effect_steps::usable;

RUNTIME_IMPLEMENT(Click_1);
RUNTIME_IMPLEMENT(Click_2);
RUNTIME_IMPLEMENT(Click_3);
RUNTIME_IMPLEMENT(Click_4);
RUNTIME_IMPLEMENT(Using_1);
RUNTIME_IMPLEMENT(Using_2);
RUNTIME_IMPLEMENT(Using_3);
RUNTIME_IMPLEMENT(Using_4);
RUNTIME_IMPLEMENT(Using_5);
RUNTIME_IMPLEMENT(Using_6);

Click_1::~Click_1() = default;
Click_2::~Click_2() = default;
Click_3::~Click_3() = default;
Click_4::~Click_4() = default;
Using_1::~Using_1() = default;
Using_2::~Using_2() = default;
Using_3::~Using_3() = default;
Using_4::~Using_4() = default;
Using_5::~Using_5() = default;
Using_6::~Using_6() = default;

namespace {
// A double hop of 30 points to the saved use position in 0.5 s.
JumpTo* hopHome(Tool* tool) { return JumpTo::create(0.5f, tool->m_useOriginPos, 30, 2); }

// Full opacity back on D after a press that dimmed it.
void undim(Tool* tool) { tool->m_pDefaultImg->setOpacity(255); }
}  // namespace

// ---------------------------------------------------------------- click

void Click_1::execute(Tool* tool, bool) {
    if (!usable(tool, "Click_1")) return;
    tool->stopToolAction();
    undim(tool);
    // A hidden U has nothing to hop, so the effect returns before the lock is set; a lock without
    // the sequence would not be cleared here.
    if (!tool->m_pUseImg->isVisible()) return;
    tool->setActionLock(true);
    tool->m_pUseImg->runAction(Sequence::create(hopHome(tool), effect_steps::unlockStep()));
}

void Click_2::execute(Tool* tool, bool) {
    if (!usable(tool, "Click_2")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    undim(tool);
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(true);
    // S borrows U's saved position for its landing. D returns and S goes in one closing step, and
    // only then does the lock open, so the two are not shown together during the hop.
    tool->m_pSelectImg->runAction(Sequence::create(hopHome(tool), effect_steps::onTool([](Tool* t) {
        t->m_pDefaultImg->setVisible(true);
        t->m_pSelectImg->setVisible(false);
        t->setActionLock(false);
    })));
}

void Click_3::execute(Tool* tool, bool) {
    if (!usable(tool, "Click_3")) return;
    tool->stopToolAction();
    undim(tool);
}

void Click_4::execute(Tool* tool, bool) {
    if (!usable(tool, "Click_4")) return;
    tool->stopToolAction();
    undim(tool);
    if (tool->m_pUseImg->isVisible()) tool->m_pUseImg->runAction(hopHome(tool));
}

// ---------------------------------------------------------------- using

void Using_1::execute(Tool* tool, bool) {
    if (!usable(tool, "Using_1")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
    tool->moveUseToTouchPos(true);
}

void Using_2::execute(Tool* tool, bool) {
    if (!usable(tool, "Using_2")) return;
    // D stays in view during this use, so a dimming from the press has to be lifted.
    undim(tool);
    tool->moveUseToTouchPos(true);
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
}

void Using_3::execute(Tool* tool, bool activeTouch) {
    if (!usable(tool, "Using_3")) return;
    // The result is ignored because the lift does its own work, and a repeated use of the active
    // tool needs no further animation.
    effect_steps::stickyLift(tool, activeTouch, 0.5f, 20, 1.0f);
}

void Using_4::execute(Tool* tool, bool) {
    if (!usable(tool, "Using_4")) return;
    tool->setRotateAndScale(-90, 1);
    undim(tool);
    // The stop has to precede the turn started below, or it could end that too.
    tool->stopToolAction();
    effect_steps::moveUseWhileRotating(tool, -90, 0.3f);
}

void Using_5::execute(Tool* tool, bool) {
    if (!usable(tool, "Using_5")) return;
    tool->setRotateAndScale(-45, 1);
    undim(tool);
    tool->stopToolAction();
    effect_steps::moveUseWhileRotating(tool, -45, 0.3f);
}

void Using_6::execute(Tool* tool, bool) {
    if (!usable(tool, "Using_6")) return;
    tool->setRotateAndScale(-45, 1);
    tool->stopToolAction();
    // Unlike Using_4 and Using_5, which set no visibility, this one shows U alone.
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
    effect_steps::moveUseWhileRotating(tool, -45, 0.3f);
}
