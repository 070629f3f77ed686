// The game's own tool effects, beside the framework's set and under the
// same rules (see communal/tool_effect/FrameworkEffects.h): one new object
// per run, created by class name, animating the tool's default (D), select
// (S) and use (U) pictures; locking effects clear the lock in the
// completion step of their animation.
//
// Families:
// - DefaultShadow_*, UsingShadow_*, AfterShadow_*, ClickShadow_*: the
//   framework's motions with other offsets, timings, fades and angles.
//   UsingShadow_1 and UsingShadow_10 are sticky (the tool stays the
//   manager's active tool after release); AfterShadow_2 is their partner
//   and does nothing while the tool is active.
// - DefaultNext, BeforeNext, UsingNext, AfterNext: the tool to use next
//   blinks at rest; holding it stops the blink and shows S at opacity 160;
//   the blink starts again after the use.
// - DefaultEyeMask, UsingEyeMask, AfterEyeMask: a tool carrying two
//   eye-mask halves, children tagged 1 (left) and 2 (right) at local z 10 on
//   the tool's centre, not part of the hit test. A use picks up the half
//   under the finger (its opacity drops to 0); the spa scene hides a half
//   it has placed on the model and brings both back when the masks come
//   off; after a use a half that was picked up but not placed shows again.
//   Which picture set ("spa/eye_mask%d_s1.png", "..._s2.png") a tool gets
//   comes from one counter for the whole run, cycling 1, 2, 3; it is never
//   reset when a scene is built again. A missing picture leaves an empty,
//   still tagged half (the image's log line).
// - DefaultSpa_P1_T1: does nothing.
// The finger's half: its x in the tool's parent's space against the left
// edge of the tool's bounding box (in that same space): less than half the
// tool's width is the left half.
#pragma once

#include "communal/tool_effect/FrameworkEffects.h"

TOOL_EFFECT_CLASS(DefaultShadow_1);
TOOL_EFFECT_CLASS(DefaultShadow_2);
TOOL_EFFECT_CLASS(DefaultShadow_3);
TOOL_EFFECT_CLASS(DefaultShadow_4);
TOOL_EFFECT_CLASS(DefaultShadow_5);
TOOL_EFFECT_CLASS(DefaultShadow_6);
TOOL_EFFECT_CLASS(DefaultShadow_7);
TOOL_EFFECT_CLASS(DefaultNext);
TOOL_EFFECT_CLASS(DefaultEyeMask);
TOOL_EFFECT_CLASS(BeforeNext);
TOOL_EFFECT_CLASS(UsingShadow_1);
TOOL_EFFECT_CLASS(UsingShadow_2);
TOOL_EFFECT_CLASS(UsingShadow_3);
TOOL_EFFECT_CLASS(UsingShadow_4);
TOOL_EFFECT_CLASS(UsingShadow_5);
TOOL_EFFECT_CLASS(UsingShadow_6);
TOOL_EFFECT_CLASS(UsingShadow_7);
TOOL_EFFECT_CLASS(UsingShadow_8);
TOOL_EFFECT_CLASS(UsingShadow_9);
TOOL_EFFECT_CLASS(UsingShadow_10);
TOOL_EFFECT_CLASS(UsingShadow_11);
TOOL_EFFECT_CLASS(UsingNext);
TOOL_EFFECT_CLASS(UsingEyeMask);
TOOL_EFFECT_CLASS(AfterShadow_1);
TOOL_EFFECT_CLASS(AfterShadow_2);
TOOL_EFFECT_CLASS(AfterShadow_3);
TOOL_EFFECT_CLASS(AfterShadow_4);
TOOL_EFFECT_CLASS(AfterNext);
TOOL_EFFECT_CLASS(AfterEyeMask);
TOOL_EFFECT_CLASS(ClickShadow_1);
TOOL_EFFECT_CLASS(ClickShadow_2);
TOOL_EFFECT_CLASS(ClickShadow_3);
TOOL_EFFECT_CLASS(DefaultSpa_P1_T1);
