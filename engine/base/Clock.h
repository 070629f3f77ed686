// The one engine clock. Frame time and the wall-clock reads the game makes
// (its `gettimeofday`) come from here, so a test or the headless player can
// run the whole game on virtual time.
//
// Virtual mode (default): time moves only when the host calls `advance(dt)`
// (the director does it once per frame with the frame's dt). The wall clock
// is `wallStart + elapsed`; tests pick wallStart, including its fraction of
// a second. System mode: reads the real clocks (the window host).
#pragma once

#include <cstdint>
#include <sys/time.h>

namespace engine {

class Clock {
public:
    static Clock* getInstance();

    enum class Mode { Virtual, System };
    void setMode(Mode m);
    Mode getMode() const { return m_mode; }

    // Seconds since the clock was reset (monotonic).
    double now() const;
    void advance(double seconds);
    // Back to zero elapsed, wall clock starting at the given instant.
    void reset(int64_t wallStartSeconds = 1767225600, int64_t wallStartMicros = 0);

    // Wall clock as seconds + microseconds since the epoch.
    void wallClock(struct timeval* tv) const;
    int64_t wallMillis() const;

private:
    Clock();
    Mode m_mode = Mode::Virtual;
    int64_t m_elapsedMicros = 0;  // integer so long runs never drift
    double m_fractionCarry = 0;   // sub-microsecond remainder of advance()
    int64_t m_wallStartMicros = 0;
    double m_systemStart = 0;
};

// The game's wall-clock read (same shape as the C library's).
int gettimeofday(struct timeval* tv, void* tz);

}  // namespace engine
