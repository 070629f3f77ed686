/*
 * Supplies an init that succeeds and an execute that only logs.
 */
#include "communal/tool_effect/Effect.h"

#include <new>

#include "engine/base/Log.h"

RUNTIME_IMPLEMENT(Effect);

bool Effect::init() { return true; }

void Effect::execute(Tool*, bool) { engine::log("Effect execute!"); }
