// The bag tests read the permission request, the storage path and the
// album alert through the desktop Java side, with the bridge tests' access.
#include "../bridge_jvm/JavaSide.cpp"
