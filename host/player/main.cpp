// salon: the desktop player (see Player.h for what it does and its exits).
#include <cstdio>

#include "host/jvm/JavaVM.h"
#include "host/player/Player.h"

int main(int argc, char** argv) {
    player::Options options;
    if (!player::parseOptions(argc, argv, options)) return 2;
    int code = player::run(options);
    std::fflush(stdout);
    std::fflush(stderr);
    // The play has torn itself down; with the VM gone too, the process ends
    // the ordinary way, so the leak checker looks at the whole play.
    host::stopJavaVM();
    return code;
}
