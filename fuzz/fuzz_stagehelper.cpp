// The stage helper's number lists on arbitrary text: the first byte picks
// the delimiters, the rest is cut into tokens and read as a point, a
// rectangle and a colour, then written back as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "other/StageHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const char* const kDelimiters[] = {",", "{}, ", ";", " \t", "", "x"};
    const char* delimiters = kDelimiters[data[0] % (sizeof kDelimiters / sizeof *kDelimiters)];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> tokens;
    StageHelper::splitString(text, tokens, delimiters);
    const engine::Vec2 point = StageHelper::stringToPoint(text, delimiters);
    const engine::Rect rect = StageHelper::stringToRect(text, delimiters);
    const engine::Color3B colour = StageHelper::stringToColor3B(text, delimiters);
    volatile size_t sink = tokens.size() + StageHelper::pointToString(point).size() +
                           StageHelper::rectToString(rect).size() + colour.r;
    (void)sink;
    return 0;
}
