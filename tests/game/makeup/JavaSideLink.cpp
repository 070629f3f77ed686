// The make-up tests count the icon folders through the desktop Java side,
// reached with the bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
