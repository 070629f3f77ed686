/*
 * Supplies elapsed and wall-clock time from one shared instance, either counted in whole
 * microseconds by advance() or read from the system, with reset() restarting the elapsed time.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock() { reset(); }

Clock* Clock::getInstance() {
    static Clock* s_clock = new Clock();
    return s_clock;
}

void Clock::setMode(Mode m) {
    m_mode = m;
    m_systemStart = systemSeconds();
}

double Clock::now() const {
    if (m_mode == Mode::System) return systemSeconds() - m_systemStart;
    return static_cast<double>(m_elapsedMicros) / 1e6;
}

void Clock::advance(double seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (m_mode == Mode::System || !(seconds > 0)) return;
    // The fraction left over goes into the next call: two steps of 1/60 s add 16666 and then 16667
    // microseconds.
    double micros = seconds * 1e6 + m_fractionCarry;
    double whole = std::floor(micros);
    m_fractionCarry = micros - whole;
    m_elapsedMicros += static_cast<int64_t>(whole);
}

void Clock::reset(int64_t wallStartSeconds, int64_t wallStartMicros) {
    m_elapsedMicros = 0;
    m_fractionCarry = 0;
    m_wallStartMicros = wallStartSeconds * 1000000 + wallStartMicros;
    m_systemStart = systemSeconds();
}

void Clock::wallClock(struct timeval* tv) const {
    if (!tv) return;
    // The :: below picks the C library's function; unqualified, the name would find
    // engine::gettimeofday, which calls back here without end.
    if (m_mode == Mode::System) {
        ::gettimeofday(tv, nullptr);
        return;
    }
    int64_t us = m_wallStartMicros + m_elapsedMicros;
    tv->tv_sec = static_cast<time_t>(us / 1000000);
    tv->tv_usec = static_cast<suseconds_t>(us % 1000000);
}

int64_t Clock::wallMillis() const {
    struct timeval tv;
    wallClock(&tv);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

int gettimeofday(struct timeval* tv, void*) {
    Clock::getInstance()->wallClock(tv);
    return 0;
}

}  // namespace engine
