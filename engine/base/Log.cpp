/*
 * Sends log lines to stderr, to the current capture, or to both. The printf-style calls and
 * assertLog end in logLine, which picks the sinks under one lock. A capture remembers the one it
 * replaced, so captures can be nested, and its stored lines have a lock of their own.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Guards g_capture and g_toStderr. Where both locks are needed, this one is taken before a
// capture's m_mutex; the reverse order could deadlock.
std::mutex g_sinkMutex;
LogCapture* g_capture = nullptr;
bool g_toStderr = true;

const char* priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return "V";
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
        case LogPriority::Fatal: return "F";
    }
    return "?";
}
}  // namespace

void logLine(LogPriority priority, const std::string& tag, const std::string& text) {
    // Held through the whole write, so a capture's destructor waits until the line has been
    // stored.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    bool echo = g_toStderr;
    if (g_capture) {
        std::lock_guard<std::mutex> l2(g_capture->m_mutex);
        g_capture->m_lines.push_back({priority, tag, text});
        // The current capture's echo setting overrides g_toStderr.
        echo = g_capture->m_echo;
    }
    if (echo) {
        if (tag.empty())
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
    }
}

void logv(LogPriority priority, const char* tag, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures. It uses up its va_list, hence the copy, which leaves args
    // fresh for the second pass.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty or failed format leaves text empty, and a line is still logged.
    if (n > 0) {
        // The extra char is room for the terminating NUL, cut off again below.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    logLine(priority, tag ? tag : "", text);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(LogPriority::Debug, "", format, args);
    va_end(args);
}

// The build maps __FILE__ to the source's place in the tree, so the path is
// printed as it comes: it tells engine/ui/Widget.cpp from engine/extension's.
void assertLog(const char* message, const char* file, int line) {
    // Null arguments are replaced because building a std::string from a null pointer is undefined.
    logLine(LogPriority::Error, "",
            std::string("Assert failed: ") + (message ? message : "") + " (" + (file ? file : "?") + ":" +
                std::to_string(line) + ")");
}

LogCapture::LogCapture(bool echo) : m_echo(echo) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    m_previous = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_capture == this) g_capture = m_previous;
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (auto& l : m_lines) out.push_back(l.text);
    return out;
}

// Counts lines, not occurrences: a line holding needle twice adds one.
int LogCapture::count(const std::string& needle) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (auto& l : m_lines)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_toStderr = on;
}

}  // namespace engine
