#include "android/log.h"

#include <cstdarg>
#include <cstring>

#include "engine/base/Log.h"

namespace {
// Android's priorities 2..7 are the engine's; anything outside that range
// (unknown, default, silent) is written as Debug, as the system log shows
// an unknown priority rather than dropping the line.
engine::LogPriority toEngine(int prio) {
    if (prio >= ANDROID_LOG_VERBOSE && prio <= ANDROID_LOG_FATAL) return static_cast<engine::LogPriority>(prio);
    return engine::LogPriority::Debug;
}
}  // namespace

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    if (!fmt) return 0;
    va_list args;
    va_start(args, fmt);
    engine::logv(toEngine(prio), tag ? tag : "", fmt, args);
    va_end(args);
    return 1;
}

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    if (!text) return 0;
    engine::logLine(toEngine(prio), tag ? tag : "", text);
    return static_cast<int>(std::strlen(text));
}
