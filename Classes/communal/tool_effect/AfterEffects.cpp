/*
 * Six ways of putting a tool back after use, all built on sending its use picture to
 * m_useOriginPos. They differ in whether the select picture is animated, whether the default
 * picture is shown again at the end, and whether the tool is locked meanwhile. Each returns
 * without touching a tool that usable() turns down, and each ignores its bool argument.
 */
#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/EffectSteps.h"
#include "communal/tool_effect/FrameworkEffects.h"
#include "engine/render/Sprite.h"

using namespace engine;
using effect_steps::usable;

RUNTIME_IMPLEMENT(After_4);
RUNTIME_IMPLEMENT(After_1);
RUNTIME_IMPLEMENT(After_2);
RUNTIME_IMPLEMENT(After_3);
RUNTIME_IMPLEMENT(After_5);
RUNTIME_IMPLEMENT(After_6);

After_1::~After_1() = default;
After_2::~After_2() = default;
After_3::~After_3() = default;
After_4::~After_4() = default;
After_5::~After_5() = default;
After_6::~After_6() = default;

namespace {
// U drops out of sight; S turns upright in 0.3 s and slides home in 0.5 s,
// and only then is S hidden and D shown again (plus `done`, run with it);
// the hidden U goes home in 0.3 s.
void putDown(Tool* tool, const std::function<void(Tool*)>& done) {
    tool->m_pUseImg->setVisible(false);
    // This sequence lasts 0.8 s in all, so the default picture and done wait for the slower
    // picture, not for the use picture's 0.3 s.
    tool->m_pSelectImg->runAction(Sequence::create(
        RotateTo::create(0.3f, 0), MoveTo::create(0.5f, tool->m_selectOriginPos), Hide::create(),
        effect_steps::onTool([done](Tool* t) {
            t->m_pDefaultImg->setVisible(true);
            if (done) done(t);
        })));
    tool->m_pUseImg->runAction(MoveTo::create(0.3f, tool->m_useOriginPos));
}

// U home in 0.5 s while turning upright in 0.3 s, then `done`.
void homeUpright(Tool* tool, const std::function<void(Tool*)>& done) {
    // A Spawn lasts as long as its longest part, so done runs after 0.5 s, when the move ends,
    // although the turn is over at 0.3 s.
    tool->m_pUseImg->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.5f, tool->m_useOriginPos), RotateTo::create(0.3f, 0)),
                         effect_steps::onTool(done)));
}
}  // namespace

void After_1::execute(Tool* tool, bool) {
    if (!usable(tool, "After_1")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    // The lock taken above is released only in this callback, about 0.8 s later, so any new way
    // out of the sequence must release it too.
    putDown(tool, [](Tool* t) { t->setActionLock(false); });
}

void After_2::execute(Tool* tool, bool) {
    if (!usable(tool, "After_2")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    // The use picture stays in sight while it slides and is swapped for the default one on
    // arrival. It is not turned upright.
    tool->m_pUseImg->runAction(
        Sequence::create(MoveTo::create(0.5f, tool->m_useOriginPos), effect_steps::onTool([](Tool* t) {
            t->m_pUseImg->setVisible(false);
            t->m_pDefaultImg->setVisible(true);
            t->setActionLock(false);
        })));
}

// Takes no lock and switches no visibility: the default picture is opaque at once while the use
// picture is still sliding home.
void After_3::execute(Tool* tool, bool) {
    if (!usable(tool, "After_3")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    tool->m_pUseImg->runAction(MoveTo::create(0.5f, tool->m_useOriginPos));
}

void After_4::execute(Tool* tool, bool) {
    if (!usable(tool, "After_4")) return;
    // A sticky tool keeps its pose between presses.
    if (ToolManager::getInstance()->isActive(tool)) return;
    tool->stopToolAction();
    // No lock is taken here, so there is nothing to release and putDown gets no callback.
    putDown(tool, nullptr);
}

void After_5::execute(Tool* tool, bool) {
    if (!usable(tool, "After_5")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    // The use picture is still visible when the lock is released; After_6 makes the same trip but
    // swaps the pictures at its end.
    homeUpright(tool, [](Tool* t) { t->setActionLock(false); });
}

void After_6::execute(Tool* tool, bool) {
    if (!usable(tool, "After_6")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    homeUpright(tool, [](Tool* t) {
        t->m_pUseImg->setVisible(false);
        t->m_pDefaultImg->setVisible(true);
        t->setActionLock(false);
    });
}
