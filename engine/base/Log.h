// The engine log. Every line goes to the current sinks: stderr by default
// (the player), or an in-memory capture that tests read. Lines carry a
// priority and a tag so that the Android log (`__android_log_print`) and
// the engine's own printf-style log share one record.
//
// `assertLog` is the engine's assertion: it logs the message with its
// source file and line and returns, so the program carries on.
#pragma once

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Fatal = 7 };

struct LogLine {
    LogPriority priority = LogPriority::Debug;
    std::string tag;  // "" for the engine's own log
    std::string text;
};

// printf-style, priority Debug, no tag.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(LogPriority priority, const char* tag, const char* format, va_list args);
void logLine(LogPriority priority, const std::string& tag, const std::string& text);
void assertLog(const char* message, const char* file, int line);

// Sink control. While a capture is active lines are recorded (and echoed to
// stderr only if echo is on). Thread-safe: the texture loader and the JVM
// may log from their own threads.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // Count of lines whose text contains `needle`.
    int count(const std::string& needle) const;
    bool contains(const std::string& needle) const { return count(needle) > 0; }
    void clear();

private:
    friend void logLine(LogPriority, const std::string&, const std::string&);
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    bool m_echo;
    LogCapture* m_previous;
};

// Quiet the stderr echo when no capture is active (benchmarks).
void setLogToStderr(bool on);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                  \
    do {                                                          \
        if (!(cond)) ::engine::assertLog((msg), __FILE__, __LINE__); \
    } while (0)
