// The base of every tool effect: the animation one phase of a tool's use
// runs on the tool's own pictures (default, before, using, after, click).
//
// Rules:
// - Effects are stateless: the tool manager creates a new object by class
//   name for every run, calls execute once and keeps nothing; the
//   autorelease pool frees it at the end of the frame.
// - execute(tool, flag): flag is true when the phase runs for the manager's
//   active tool and the press that started it hit no tool (see
//   ToolManager); false otherwise, and always for the default phase.
// - The base only logs "Effect execute!".
#pragma once

#include "communal/tool_core/RuntimeFactory.h"
#include "engine/base/Ref.h"

class Tool;

class Effect : public engine::Ref {
public:
    RUNTIME_DECLARE(Effect);

    ~Effect() override = default;
    virtual bool init();
    virtual void execute(Tool* tool, bool activeTouch);
};
