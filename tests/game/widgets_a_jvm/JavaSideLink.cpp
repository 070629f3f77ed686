// The favourites tests' access to the desktop Java side (the storage path
// comes from it), built into this program.
#include "game/bridge_jvm/JavaSide.cpp"
