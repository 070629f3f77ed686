// The home tests' failing allocation, built into this program too, so a
// switch that cannot be built can be driven here as well.
#include "game/home/FailingAllocation.cpp"
