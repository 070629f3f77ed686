// The painting programs' fragment routines (internal to the scribble
// folder): the C++ that stands for ScribbleShader_frag,
// ScribblePatternShader_frag and ScribbleShapeShader_frag in the engine's
// software renderer. ensureScribbleRoutines() registers all three once,
// before the first painting program is built.
#pragma once

void ensureScribbleRoutines();
