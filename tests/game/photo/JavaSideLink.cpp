// The photo tests read what reached the desktop Java side (storage folder,
// permission requests, alerts, mail, analytics, ads) through the bridge
// tests' Java access.
#include "../bridge_jvm/JavaSide.cpp"
