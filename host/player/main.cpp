// salon: the desktop player (see Player.h for what it does and its exits).
#include <unistd.h>

#include <cstdio>

#include "host/player/Player.h"

int main(int argc, char** argv) {
    player::Options options;
    if (!player::parseOptions(argc, argv, options)) return 2;
    int code = player::run(options);
    std::fflush(stdout);
    std::fflush(stderr);
    // The embedded JVM is never destroyed and its threads stay attached:
    // leave without running static destructors under it.
    _exit(code);
}
