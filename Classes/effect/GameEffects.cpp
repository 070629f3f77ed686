/*
 * Animates a tool's pictures through its phases: resting, picked up, in use, released and clicked.
 * Each execute gives up when usable turns the tool down, then sets what must change at once and
 * starts actions that play on after it returns. The default effects place the pictures and save
 * their positions; several later effects move the pictures relative to those saved origins or back
 * to them, so a default effect has to come first. What passes between phases lives on the tool
 * (visibility, opacity, running actions, the lock), so an effect must allow for what the one
 * before it left behind.
 */
#include "effect/GameEffects.h"

#include <cstdio>
#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/EffectSteps.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using namespace engine;
using effect_steps::usable;

// Effects are created by class name, so renaming a class also changes the name it has to be asked
// for by.
RUNTIME_IMPLEMENT(DefaultShadow_1);
RUNTIME_IMPLEMENT(DefaultShadow_2);
RUNTIME_IMPLEMENT(DefaultShadow_3);
RUNTIME_IMPLEMENT(DefaultShadow_4);
RUNTIME_IMPLEMENT(DefaultShadow_5);
RUNTIME_IMPLEMENT(DefaultShadow_6);
RUNTIME_IMPLEMENT(DefaultShadow_7);
RUNTIME_IMPLEMENT(DefaultNext);
RUNTIME_IMPLEMENT(DefaultEyeMask);
RUNTIME_IMPLEMENT(BeforeNext);
RUNTIME_IMPLEMENT(UsingShadow_1);
RUNTIME_IMPLEMENT(UsingShadow_2);
RUNTIME_IMPLEMENT(UsingShadow_3);
RUNTIME_IMPLEMENT(UsingShadow_4);
RUNTIME_IMPLEMENT(UsingShadow_5);
RUNTIME_IMPLEMENT(UsingShadow_6);
RUNTIME_IMPLEMENT(UsingShadow_7);
RUNTIME_IMPLEMENT(UsingShadow_8);
RUNTIME_IMPLEMENT(UsingShadow_9);
RUNTIME_IMPLEMENT(UsingShadow_10);
RUNTIME_IMPLEMENT(UsingShadow_11);
RUNTIME_IMPLEMENT(UsingNext);
RUNTIME_IMPLEMENT(UsingEyeMask);
RUNTIME_IMPLEMENT(AfterShadow_1);
RUNTIME_IMPLEMENT(AfterShadow_2);
RUNTIME_IMPLEMENT(AfterShadow_3);
RUNTIME_IMPLEMENT(AfterShadow_4);
RUNTIME_IMPLEMENT(AfterNext);
RUNTIME_IMPLEMENT(AfterEyeMask);
RUNTIME_IMPLEMENT(ClickShadow_1);
RUNTIME_IMPLEMENT(ClickShadow_2);
RUNTIME_IMPLEMENT(ClickShadow_3);

// The class macro in the header declares these destructors, so an effect declared with it also
// needs a definition in one source file.
DefaultShadow_1::~DefaultShadow_1() = default;
DefaultShadow_2::~DefaultShadow_2() = default;
DefaultShadow_3::~DefaultShadow_3() = default;
DefaultShadow_4::~DefaultShadow_4() = default;
DefaultShadow_5::~DefaultShadow_5() = default;
DefaultShadow_6::~DefaultShadow_6() = default;
DefaultShadow_7::~DefaultShadow_7() = default;
DefaultNext::~DefaultNext() = default;
DefaultEyeMask::~DefaultEyeMask() = default;
BeforeNext::~BeforeNext() = default;
UsingShadow_1::~UsingShadow_1() = default;
UsingShadow_2::~UsingShadow_2() = default;
UsingShadow_3::~UsingShadow_3() = default;
UsingShadow_4::~UsingShadow_4() = default;
UsingShadow_5::~UsingShadow_5() = default;
UsingShadow_6::~UsingShadow_6() = default;
UsingShadow_7::~UsingShadow_7() = default;
UsingShadow_8::~UsingShadow_8() = default;
UsingShadow_9::~UsingShadow_9() = default;
UsingShadow_10::~UsingShadow_10() = default;
UsingShadow_11::~UsingShadow_11() = default;
UsingNext::~UsingNext() = default;
UsingEyeMask::~UsingEyeMask() = default;
AfterShadow_1::~AfterShadow_1() = default;
AfterShadow_2::~AfterShadow_2() = default;
AfterShadow_3::~AfterShadow_3() = default;
AfterShadow_4::~AfterShadow_4() = default;
AfterNext::~AfterNext() = default;
AfterEyeMask::~AfterEyeMask() = default;
ClickShadow_1::~ClickShadow_1() = default;
ClickShadow_2::~ClickShadow_2() = default;
ClickShadow_3::~ClickShadow_3() = default;

namespace {

// The spa scene finds the halves by these same numbers, so they cannot be changed here alone.
constexpr int kLeftHalfTag = 1;
constexpr int kRightHalfTag = 2;
constexpr int kHalfZOrder = 10;

// The picture set the next eye-mask tool gets: 1, 2, 3, 1, ... for the run.
int s_eyeMaskNumber = 1;

// Sets only the visible flags. A picture that an earlier fade left at opacity 0 stays unseen until
// its opacity is raised too.
void showAll(Tool* tool) {
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
}

// D, S and U shown; U at `useAt`; S takes U's anchor and position.
void selectOverUse(Tool* tool, const Vec2& useAt) {
    // The anchor is copied along with the position, because equal positions line the two pictures
    // up only when their anchors match. Saving comes last, so the origins that later effects
    // return to are the placed ones.
    showAll(tool);
    tool->m_pUseImg->setPosition(useAt);
    tool->m_pSelectImg->setAnchorPoint(tool->m_pUseImg->getAnchorPoint());
    tool->m_pSelectImg->setPosition(tool->m_pUseImg->getPosition());
    tool->saveOriginPos();
}

// U's bottom on the tool's bottom: the y that U's anchor needs for it.
double useBottomY(const Tool* tool) {
    // A picture 100 high with anchor y 0.5 needs y = 50; with anchor y 0 it needs 0.
    return tool->m_pUseImg->getContentSize().height * tool->m_pUseImg->getAnchorPoint().y;
}

// The position that centres a picture on the tool, whatever its anchor.
Vec2 centredOnTool(const Tool* tool, const Sprite* picture) {
    // Half the tool's size is the target centre, and the second term makes up for an anchor that
    // is not central. Tool 200 wide, picture 100 wide, anchor x 0: 100 + (0 - 0.5) * 100 = 50, so
    // the picture spans 50 to 150. With anchor 0.5 the term is zero.
    const Size& t = tool->getContentSize();
    const Size& p = picture->getContentSize();
    const Vec2 anchor = picture->getAnchorPoint();
    return Vec2(t.width * 0.5 + (anchor.x - 0.5) * p.width, t.height * 0.5 + (anchor.y - 0.5) * p.height);
}

void centreSelectAndUse(Tool* tool) {
    tool->m_pSelectImg->setPosition(centredOnTool(tool, tool->m_pSelectImg));
    tool->m_pUseImg->setPosition(centredOnTool(tool, tool->m_pUseImg));
    tool->saveOriginPos();
    showAll(tool);
}

// Holding a "next" tool: the blink stops and S shows, a little see-through.
void holdNext(Tool* tool) {
    // Stopped before D is hidden, since a blink still running could go on changing D. Running this
    // twice, once for the hold and once for the use, ends in the same state.
    tool->stopToolAction();
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pSelectImg->setOpacity(160);
    tool->m_pSelectImg->setVisible(true);
}

// The using shadows that show D, fade one picture out and bring U in to
// the finger while it turns.
void fadeAndTurn(Tool* tool, Sprite* fading, float fade, bool hideSelect, double angle, float turn) {
    // Old actions must go before the new ones start, or both would drive the same pictures. The
    // fade ends at opacity 0 but leaves the visible flag set, so the effect that follows has to
    // bring the opacity back. Callers that fade D pass hideSelect, which takes S away at once;
    // callers that fade S pass false, as hiding it would cut its fade short.
    tool->stopToolAction();
    tool->m_pDefaultImg->setVisible(true);
    fading->runAction(FadeOut::create(fade));
    if (hideSelect) tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
    effect_steps::moveUseWhileRotating(tool, angle, turn);
}

// Null when the tool has no child with this tag or the child is not a sprite, so callers test the
// result before using it.
Sprite* eyeMaskHalf(Tool* tool, int tag) {
    return dynamic_cast<Sprite*>(tool->getChildByTag(tag));
}

}  // namespace

// ---------------------------------------------------------------- default

void DefaultShadow_1::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_1")) return;
    // U's position and visibility are left as they were; they are still part of what gets saved.
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_2::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_2")) return;
    // U's anchor point lands on the tool's right edge, so with a central anchor half of U reaches
    // past it.
    selectOverUse(tool, Vec2(tool->getContentSize().width, useBottomY(tool)));
}

void DefaultShadow_3::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_3")) return;
    // S and U are each centred by their own size and anchor, so they share a centre even when
    // their sizes differ.
    centreSelectAndUse(tool);
}

void DefaultShadow_4::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_4")) return;
    // Copies the position only. U keeps its own anchor, and whether it is visible is not changed
    // here.
    tool->m_pUseImg->setPosition(tool->m_pSelectImg->getPosition());
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_5::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_5")) return;
    // 70 points right of the tool's middle: on a tool 200 wide, U's anchor is at x = 170.
    selectOverUse(tool, Vec2(tool->getContentSize().width / 2 + 70, useBottomY(tool)));
}

void DefaultShadow_6::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_6")) return;
    selectOverUse(tool, Vec2(tool->getContentSize().width / 2, useBottomY(tool)));
}

void DefaultShadow_7::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultShadow_7")) return;
    centreSelectAndUse(tool);
    // Has to follow centreSelectAndUse, which shows all three pictures. U is already centred when
    // a later effect reveals it.
    tool->m_pUseImg->setVisible(false);
}

void DefaultNext::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultNext")) return;
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(false);
    // The blink is not part of a sequence that ends it here; holdNext and AfterNext stop it
    // through stopToolAction.
    tool->m_pDefaultImg->runAction(effect_steps::blink());
    tool->saveOriginPos();
}

void DefaultEyeMask::execute(Tool* tool, bool) {
    if (!usable(tool, "DefaultEyeMask")) return;
    // Read once, so both halves come from the same picture set even though the counter moves on
    // below.
    const int n = s_eyeMaskNumber;
    const Vec2 centre(tool->getContentSize().width / 2, tool->getContentSize().height / 2);
    const char* patterns[] = {"spa/eye_mask%d_s1.png", "spa/eye_mask%d_s2.png"};
    const int tags[] = {kLeftHalfTag, kRightHalfTag};
    for (int i = 0; i < 2; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, patterns[i], n);
        // A picture that cannot load leaves an empty half; it is still the
        // tool's half, so the scene and the other phases find it by tag.
        Sprite* half = Sprite::create();
        // Without a sprite there is no child with this tag; the later phases then get null from
        // eyeMaskHalf and skip that half.
        if (!half) continue;
        half->setTexture(path);
        half->setLocalZOrder(kHalfZOrder);
        half->setTag(tags[i]);
        half->setPosition(centre);
        tool->addSlefChild(half, false);
    }
    // Moves on once per tool, not per half, and also when a half could not be made: 1 gives 2, 2
    // gives 3, and 3 would give 4, so it wraps to 1.
    s_eyeMaskNumber = n + 1 > 3 ? 1 : n + 1;
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    tool->saveOriginPos();
}

// ---------------------------------------------------------------- before

void BeforeNext::execute(Tool* tool, bool) {
    if (!usable(tool, "BeforeNext")) return;
    holdNext(tool);
}

// ---------------------------------------------------------------- using

void UsingShadow_1::execute(Tool* tool, bool activeTouch) {
    if (!usable(tool, "UsingShadow_1")) return;
    // activeTouch matters only to the sticky effects, this one and UsingShadow_10; the others
    // ignore it.
    effect_steps::stickyLift(tool, activeTouch, 0.05f, 40, 0.45f);
}

void UsingShadow_2::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_2")) return;
    // Running actions are not stopped here. Without a touch U stays where it is, but all three
    // pictures are still shown.
    tool->m_pDefaultImg->setOpacity(255);
    if (effect_steps::hasTouch(tool))
        tool->m_pUseImg->runAction(MoveTo::create(0.15f, effect_steps::touchPoint(tool)));
    showAll(tool);
}

void UsingShadow_3::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_3")) return;
    tool->setRotateAndScale(-45, 1);
    // S fades in the same 0.15 s that is passed for U's turn, so one picture replaces the other.
    fadeAndTurn(tool, tool->m_pSelectImg, 0.15f, false, -45, 0.15f);
}

void UsingShadow_4::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_4")) return;
    tool->stopToolAction();
    // An earlier effect may have left U faded or hidden, so both its opacity and its visible flag
    // are set. S goes at once, while D fades over the same 0.3 s that U takes to reach the finger.
    tool->m_pUseImg->setOpacity(255);
    tool->m_pUseImg->setVisible(true);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pDefaultImg->runAction(FadeOut::create(0.3f));
    if (effect_steps::hasTouch(tool))
        tool->m_pUseImg->runAction(MoveTo::create(0.3f, effect_steps::touchPoint(tool)));
}

void UsingShadow_5::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_5")) return;
    tool->stopToolAction();
    tool->m_pUseImg->setOpacity(255);
    tool->m_pUseImg->setVisible(true);
    tool->m_pSelectImg->runAction(FadeOut::create(0.15f));
    tool->m_pDefaultImg->setVisible(true);
    // U is put under the finger at once rather than moved there; only S's fade takes time.
    if (effect_steps::hasTouch(tool)) tool->m_pUseImg->setPosition(effect_steps::touchPoint(tool));
}

void UsingShadow_6::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_6")) return;
    tool->setRotateAndScale(-45, 1);
    // S's fade lasts 0.3 s, twice the time passed for the turn, so it is still fading when U has
    // finished turning.
    fadeAndTurn(tool, tool->m_pSelectImg, 0.3f, false, 45, 0.15f);
}

void UsingShadow_7::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_7")) return;
    tool->setRotateAndScale(-45, 1);
    // D is the picture that fades here, so S is hidden straight away and U is left alone in view
    // at the end.
    fadeAndTurn(tool, tool->m_pDefaultImg, 0.3f, true, -45, 0.3f);
}

void UsingShadow_8::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_8")) return;
    tool->setRotateAndScale(45, 1);
    fadeAndTurn(tool, tool->m_pDefaultImg, 0.15f, true, 45, 0.15f);
}

void UsingShadow_9::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_9")) return;
    fadeAndTurn(tool, tool->m_pDefaultImg, 0.3f, true, -120, 0.15f);
}

void UsingShadow_10::execute(Tool* tool, bool activeTouch) {
    if (!usable(tool, "UsingShadow_10")) return;
    // Tested before anything is touched, so a press that should not enter leaves the current pose
    // and its actions as they are.
    if (!effect_steps::stickyShouldEnter(tool, activeTouch)) return;
    tool->stopToolAction();
    // Makes this the manager's active tool. AfterShadow_2 checks for that and leaves the lifted
    // pose alone until the tool is no longer active.
    ToolManager::getInstance()->enterActive(tool);
    const Size win = Director::getInstance()->getWinSize();
    // U's position is in the tool's own space, so the window's centre, a world point, is converted
    // first: for a 960 x 640 window that is world (480, 320), wherever the tool sits.
    tool->m_pUseImg->setPosition(tool->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
    // The lift and the wobble are separate actions on S and run side by side. The target is
    // counted from the saved origin, not from the current position, so repeated lifts do not add
    // up.
    tool->m_pSelectImg->runAction(MoveTo::create(0.4f, tool->m_selectOriginPos + Vec2(0, 40)));
    tool->m_pSelectImg->runAction(effect_steps::wobble(20, 0.5f));
    // D sinks 5 points over 0.8 s but is fully transparent after 0.6 s, so the end of the move is
    // not seen.
    tool->m_pDefaultImg->runAction(
        Spawn::create(MoveTo::create(0.8f, tool->m_defaultOriginPos + Vec2(0, -5)), FadeOut::create(0.6f)));
}

void UsingShadow_11::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingShadow_11")) return;
    fadeAndTurn(tool, tool->m_pSelectImg, 0.15f, false, -90, 0.15f);
}

void UsingNext::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingNext")) return;
    holdNext(tool);
}

void UsingEyeMask::execute(Tool* tool, bool) {
    if (!usable(tool, "UsingEyeMask")) return;
    tool->m_pDefaultImg->setOpacity(255);
    // Without a touch there is no finger to choose a half by, so only D's opacity is restored.
    if (!effect_steps::hasTouch(tool)) return;
    tool->m_pUseImg->runAction(MoveTo::create(0.15f, effect_steps::touchPoint(tool)));
    // The finger and the tool's box compared in one space (the parent's),
    // so the halves split where they are drawn wherever the bar sits.
    Vec2 finger = tool->m_pTouch->getLocation();
    if (Node* parent = tool->getParent()) finger = parent->convertToNodeSpace(finger);
    // With the box's left edge at 300 and the finger at 380, x is 80; on a tool 200 wide that is
    // below 100, the left half. Exactly 100 counts as the right half.
    const double x = finger.x - tool->getBoundingBox().getMinX();
    const int tag = x < tool->getContentSize().width / 2 ? kLeftHalfTag : kRightHalfTag;
    Sprite* half = eyeMaskHalf(tool, tag);
    // A hidden half has been placed on the model already.
    if (!half || !half->isVisible()) return;
    // Opacity marks a half as picked up, and the visible flag marks it as placed. Keeping the two
    // apart lets AfterEyeMask bring back the first kind without showing the second.
    half->setOpacity(0);
    showAll(tool);
    tool->m_pUseImg->setOpacity(255);
}

// ---------------------------------------------------------------- after

void AfterShadow_1::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterShadow_1")) return;
    // The lock is cleared only by the last step of U's sequence, so that sequence has to be
    // started after stopToolAction and must keep its final step.
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pDefaultImg->runAction(FadeIn::create(0.3f));
    tool->m_pUseImg->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, tool->m_useOriginPos), RotateTo::create(0.3f, 0)),
        effect_steps::onTool([](Tool* t) {
            // Runs after U is back, 0.3 s later. S gets full opacity as well as its flag, because
            // a using effect may have faded it out.
            t->m_pUseImg->setVisible(false);
            t->m_pDefaultImg->setVisible(true);
            t->m_pSelectImg->setOpacity(255);
            t->m_pSelectImg->setVisible(true);
            t->setActionLock(false);
        })));
}

void AfterShadow_2::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterShadow_2")) return;
    // A sticky tool keeps its pose between presses.
    if (ToolManager::getInstance()->isActive(tool)) return;
    tool->stopToolAction();
    // U is hidden first, so its way back to its origin is not seen.
    tool->m_pUseImg->setVisible(false);
    // S turns upright and then moves, 0.4 s in all. D rises over 0.5 s and fades in over 0.9 s,
    // which undoes the sinking and fading of UsingShadow_10.
    tool->m_pSelectImg->runAction(
        Sequence::create(RotateTo::create(0.2f, 0), MoveTo::create(0.2f, tool->m_selectOriginPos)));
    tool->m_pUseImg->runAction(MoveTo::create(0.2f, tool->m_useOriginPos));
    tool->m_pDefaultImg->runAction(
        Spawn::create(MoveTo::create(0.5f, tool->m_defaultOriginPos), FadeIn::create(0.9f)));
}

void AfterShadow_3::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterShadow_3")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    // S appears only once U has arrived after 0.5 s. No lock is taken, so the tool is not held
    // during the move.
    tool->m_pUseImg->runAction(Sequence::create(MoveTo::create(0.5f, tool->m_useOriginPos),
                                                effect_steps::onTool([](Tool* t) { t->m_pSelectImg->setVisible(true); })));
}

void AfterShadow_4::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterShadow_4")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pSelectImg->runAction(FadeIn::create(0.3f));
    tool->m_pDefaultImg->setOpacity(255);
    // The spawn lasts as long as its longest part, so the unlock comes after the 0.5 s move, not
    // after the 0.3 s turn.
    tool->m_pUseImg->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.5f, tool->m_useOriginPos), RotateTo::create(0.3f, 0)),
                         effect_steps::unlockStep()));
}

void AfterNext::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterNext")) return;
    tool->stopToolAction();
    // D goes back to full opacity before it blinks again, and S loses the 160 that holdNext gave
    // it, although it is hidden now.
    tool->m_pDefaultImg->setOpacity(255);
    tool->m_pSelectImg->setOpacity(255);
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pDefaultImg->runAction(effect_steps::blink());
}

void AfterEyeMask::execute(Tool* tool, bool) {
    if (!usable(tool, "AfterEyeMask")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    tool->m_pUseImg->setPosition(tool->m_useOriginPos);
    // U is put back directly, with no action and no lock, so the tool is at rest as soon as this
    // returns.
    tool->m_pUseImg->setVisible(false);
    // The stop froze the lift and wobble of the press half way: the frame
    // goes back upright to where it rests in the bar.
    tool->m_pSelectImg->setRotation(0);
    tool->m_pSelectImg->setPosition(tool->m_selectOriginPos);
    // A half picked up but not placed comes back; a placed (hidden) one
    // stays hidden.
    for (int tag : {kLeftHalfTag, kRightHalfTag})
        if (Sprite* half = eyeMaskHalf(tool, tag)) half->setOpacity(255);
}

// ---------------------------------------------------------------- click

void ClickShadow_1::execute(Tool* tool, bool) {
    if (!usable(tool, "ClickShadow_1")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    // Heights of 30 and -30 send S up and D down, twice each, and both land on U's saved origin.
    // Both last 0.5 s, so the unlock at the end of D's sequence also comes when S has finished.
    tool->m_pSelectImg->runAction(JumpTo::create(0.5f, tool->m_useOriginPos, 30, 2));
    tool->m_pDefaultImg->runAction(
        Sequence::create(JumpTo::create(0.5f, tool->m_useOriginPos, -30, 2), effect_steps::onTool([](Tool* t) {
                             t->m_pDefaultImg->setVisible(true);
                             t->m_pSelectImg->setVisible(true);
                             t->setActionLock(false);
                         })));
}

void ClickShadow_2::execute(Tool* tool, bool) {
    if (!usable(tool, "ClickShadow_2")) return;
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    // Has to return before the lock is taken: with U hidden no animation starts, so nothing would
    // clear the lock again.
    if (!tool->m_pUseImg->isVisible()) return;
    tool->setActionLock(true);
    tool->m_pUseImg->runAction(Sequence::create(JumpTo::create(0.5f, tool->m_useOriginPos, 30, 2),
                                                effect_steps::onTool([](Tool* t) { t->m_pDefaultImg->setOpacity(255); })));
    // S carries the unlock. U's jump takes the same 0.5 s, so both pictures have reached their own
    // origins by then.
    tool->m_pSelectImg->runAction(
        Sequence::create(JumpTo::create(0.5f, tool->m_selectOriginPos, -30, 2), effect_steps::unlockStep()));
}

void ClickShadow_3::execute(Tool* tool, bool) {
    if (!usable(tool, "ClickShadow_3")) return;
    tool->setActionLock(true);
    tool->stopToolAction();
    tool->m_pDefaultImg->setOpacity(255);
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(true);
    // Only S jumps, landing on U's saved origin; D stays still at full opacity beneath the motion.
    tool->m_pSelectImg->runAction(
        Sequence::create(JumpTo::create(0.5f, tool->m_useOriginPos, 30, 2), effect_steps::unlockStep()));
}
