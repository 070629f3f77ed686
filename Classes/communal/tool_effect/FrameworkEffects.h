// The framework's tool effects: the scripted animations of a tool's default
// (D), select (S) and use (U) pictures that the tool manager runs, one new
// object per run, at each phase of the tool's use. A tool table names one
// class per phase; each class is registered under its own name.
//
// Rules every effect keeps:
// - execute does its work at once and returns; the actions it starts run
//   on the pictures afterwards, on the frame loop.
// - An effect that locks the tool sets the lock before it starts the
//   animation and clears it in that animation's completion step, so the
//   tool takes no press and runs no other effect until it has finished.
// - Saved positions (saveOriginPos) are read when the actions are made; a
//   later save does not retarget moves already running.
// - Effects touch only the tool and, for the sticky ones, the manager's
//   active tool; they never call the tool's logic or the scene.
// - Default effects end with saveOriginPos, so the other phases can bring
//   the pictures home.
//
// Phases: Default_* at registration (flag always false); Before* at a
// press; Using_* when the press becomes a use; After_* when a use ends;
// Click_* when a press ends without a use.
#pragma once

#include "communal/tool_effect/Effect.h"

#define TOOL_EFFECT_CLASS(Name)                            \
    class Name : public Effect {                           \
    public:                                                \
        RUNTIME_DECLARE(Name);                             \
        ~Name() override;                                  \
        void execute(Tool* tool, bool activeTouch) override; \
    }

// Default phase.
TOOL_EFFECT_CLASS(Default_1);  // save
TOOL_EFFECT_CLASS(Default_2);  // U on the tool's right edge, bottom on the bottom
TOOL_EFFECT_CLASS(Default_3);  // U 5 points right of the tool, bottom on the bottom
TOOL_EFFECT_CLASS(Default_4);  // U centred on the tool

// Before phase.
TOOL_EFFECT_CLASS(BeforeEffect_None);
TOOL_EFFECT_CLASS(Before_1);  // S lifts 20 and wobbles, U to the finger
TOOL_EFFECT_CLASS(Before_2);  // as Before_1
TOOL_EFFECT_CLASS(BeforeEffect_3);  // U hops twice in place
TOOL_EFFECT_CLASS(Before_3);  // D dims to 150 unless handed over from empty space

// Using phase.
TOOL_EFFECT_CLASS(Using_1);
TOOL_EFFECT_CLASS(Using_2);
TOOL_EFFECT_CLASS(Using_3);  // sticky: the tool stays at work after release
TOOL_EFFECT_CLASS(Using_4);  // U turns to -90
TOOL_EFFECT_CLASS(Using_5);  // U turns to -45
TOOL_EFFECT_CLASS(Using_6);  // only U shown, turned to -45

// After phase.
TOOL_EFFECT_CLASS(After_1);  // locks 0.8 s: S upright, then home, then D again
TOOL_EFFECT_CLASS(After_2);  // locks 0.5 s: U home, then D again
TOOL_EFFECT_CLASS(After_3);  // U home, still shown
TOOL_EFFECT_CLASS(After_4);  // After_1's motion without lock, not while active
TOOL_EFFECT_CLASS(After_5);  // locks 0.5 s: U home and upright, still shown
TOOL_EFFECT_CLASS(After_6);  // as After_5, then U hidden and D shown

// Click phase.
TOOL_EFFECT_CLASS(Click_1);  // U (when shown) hops home, locked meanwhile
TOOL_EFFECT_CLASS(Click_2);  // S hops to U's home in D's place, locked meanwhile
TOOL_EFFECT_CLASS(Click_3);
TOOL_EFFECT_CLASS(Click_4);  // U (when shown) hops home, no lock
