// The hidden-object tests read the analytics and ad calls that reached the
// desktop Java side through the bridge tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
