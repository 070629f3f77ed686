// The player's play-script reader on arbitrary text: a script is read whole
// or refused with one error naming the line; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/player/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    player::Script script = player::parseScript(text, "fuzz.play");
    if (!script.error.empty() && !script.commands.empty()) std::abort();  // refused means nothing to play
    return 0;
}
