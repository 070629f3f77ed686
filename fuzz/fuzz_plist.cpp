// Property-list reader on arbitrary bytes: both the dictionary and the
// array entry points must answer (possibly empty) without crashing,
// leaking or reading out of bounds. Results are walked so every Value
// reader runs too.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

size_t walk(const engine::Value& v, int depth) {
    size_t n = v.asString().size() + static_cast<size_t>(v.asInt() & 1) + (v.asBool() ? 1 : 0);
    (void)v.asDouble();
    for (const auto& e : v.asValueVector()) n += walk(e, depth + 1);
    for (const auto& [k, e] : v.asValueMap()) n += k.size() + walk(e, depth + 1);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    const char* bytes = reinterpret_cast<const char*>(data);
    engine::ValueMap map = engine::FileUtils::getValueMapFromData(bytes, size, "fuzz");
    engine::ValueVector vec = engine::FileUtils::getValueVectorFromData(bytes, size, "fuzz");
    volatile size_t sink = walk(engine::Value(map), 0) + walk(engine::Value(vec), 0);
    (void)sink;
    return 0;
}
