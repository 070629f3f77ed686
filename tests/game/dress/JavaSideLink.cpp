// The dress-up tests read the ad and analytics calls that reached the
// desktop Java side through the bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
