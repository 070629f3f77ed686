// Building blocks the tool effects share: where the finger is in the tool's
// own space, the wobble and the blink, and completion steps that act on the
// tool once an animation of one of its pictures has finished.
//
// Rules:
// - The touch point is the location of the tool's current touch converted
//   to the tool's space (the space its pictures are placed in); steps that
//   need it are left out when the tool has no current touch.
// - Completion steps run on a picture and find their tool as the picture's
//   parent at the moment they run, so a step never reaches a tool that has
//   gone; they hold no pointer of their own.
// - Angles are the engine's degrees, clockwise positive.
// - An effect handed no tool, or a tool without its three pictures, does
//   nothing and says so in one log line.
// Main thread only.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Math.h"

class Tool;

namespace effect_steps {

// Whether the tool can be animated; otherwise one log line naming the effect.
bool usable(Tool* tool, const char* effectName);

bool hasTouch(const Tool* tool);
// The current touch in the tool's space; (0, 0) without a touch.
engine::Vec2 touchPoint(const Tool* tool);

// Repeated forever: to `angle` in t, to -angle in 2t, back to 0 in t.
engine::RepeatForever* wobble(double angle, float t);
// Repeated forever on the default picture: wait 0.25 s, fade to 25 in
// 0.85 s, wait 0.25 s, fade back to full in 0.85 s.
engine::RepeatForever* blink();

// A completion step: fn(tool) when the picture running it still has its tool.
engine::CallFuncN* onTool(const std::function<void(Tool*)>& fn);
// The completion step that clears the tool's action lock.
engine::CallFuncN* unlockStep();
// A completion step that starts the wobble on the picture running it.
engine::CallFuncN* startWobbleStep(double angle, float t);

// On the use picture: to the touch point while turning to `angle`, both in
// `duration`; without a touch only the turn.
void moveUseWhileRotating(Tool* tool, double angle, float duration);

// The sticky pattern's first question. True when the tool was not the
// manager's active tool (the caller then stops, makes it active and
// animates). When it already is: a press on the tool itself (flag false)
// ends the active state; a press handed over from empty space (flag true)
// changes nothing. Both answer false.
bool stickyShouldEnter(Tool* tool, bool activeTouch);

// The sticky lift: when stickyShouldEnter says so, the tool's actions stop,
// it becomes the manager's active tool, the use picture goes to the touch
// with the select picture shown over it, and the select picture rises by
// `rise` in `riseTime` and then wobbles by 15 degrees in steps of
// `wobbleTime`. False when the tool did not enter.
bool stickyLift(Tool* tool, bool activeTouch, float riseTime, double rise, float wobbleTime);

}  // namespace effect_steps
