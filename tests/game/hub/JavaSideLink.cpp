// The shipped-asset hub tests play with the desktop Java side (analytics,
// ads) through the bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
