// The bridge tests' access to the desktop Java side, built into this
// program too (one copy of the helpers for every program that runs the JVM).
#include "game/bridge_jvm/JavaSide.cpp"
