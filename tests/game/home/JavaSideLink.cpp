// The home and reward tests read what reached the desktop Java side (ads,
// analytics, system functions) through the bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
