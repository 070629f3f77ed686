#include <new>

#include "effect/GameEffects.h"

RUNTIME_IMPLEMENT(DefaultSpa_P1_T1);

DefaultSpa_P1_T1::~DefaultSpa_P1_T1() = default;

// The first spa tool keeps the pose its table gives it.
void DefaultSpa_P1_T1::execute(Tool*, bool) {}
