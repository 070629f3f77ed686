// The touch table sets the desktop Java side's network answer through the
// bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
