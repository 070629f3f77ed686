// Random play: a seeded stream of what a phone's user and the phone itself
// do to the game (taps anywhere, drags, raw touch sequences, keys, trips to
// the background, every report the Java side can make), with the checks
// that say the game survived it.
//
// Rules:
// - The same seed gives the same events on every machine: the generator is
//   our own splitmix64 and every number is drawn from it by fixed
//   arithmetic (no library distributions). The events depend only on the
//   seed and the frame, never on what the game does, so the first N events
//   of a seed are the same whatever follows, and any event can be dropped
//   from a recorded run without changing the others.
// - Every event is written as play-script lines and run through the
//   player's own commands, so a recorded run is a play script.
// - Checks after every event (and after every command of a watched
//   script): the director has a running scene; input is not held locked
//   (the lock layer on the running scene, or the dispatcher disabled) for
//   more than 10 s of game time while no switch is under way (a scene
//   waiting, a transition, the loading scene) and the app is in the
//   foreground. At the end: any open ad is
//   closed, then the back key, pressed up to six times once input is free,
//   must be answered each time (a dialog opens or the scene changes) until
//   a dialog opens, which is answered no and must close.
// - A game that ends (the exit dialog's yes) is started again and the run
//   goes on.
// - A failure prints the seed, the event number, what was found and how to
//   replay it, and writes the run up to that event as a play script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/player/Script.h"

namespace player {

class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    int below(int n);  // 0 .. n-1, n > 0
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit();  // [0, 1)

private:
    uint64_t m_state;
};

// The frame the touches fall in, in world points.
struct MonkeyFrame {
    double x = 0, y = 0, width = 640, height = 960;
};

// One event: one or more play-script lines.
std::vector<std::string> monkeyEvent(MonkeyRandom& random, const MonkeyFrame& frame);

// What the random run needs of the player.
class MonkeyStage {
public:
    virtual ~MonkeyStage() = default;
    // Runs one command quietly; 0 when it ran.
    virtual int perform(const Command& c) = 0;
    virtual void frame() = 0;
    // True once the game has ended the director.
    virtual bool ended() const = 0;
    // Starts the game again after it ended; false (with why) when it cannot.
    virtual bool relaunch(std::string& why) = 0;
    // True once the person running it asked the run to stop (a signal): the
    // game is not started again and the run ends without the closing checks.
    virtual bool stopped() const = 0;
    virtual bool withJava() const = 0;
};

class Monkey {
public:
    // `replay` is the player's command line (for the failure message),
    // `recordPath` where a failing run is written, `prefix` the script lines
    // played before the random events.
    // `options` the player's options a replay needs (frame size, no Java).
    Monkey(MonkeyStage& stage, std::string replay, std::string recordPath, std::string options);
    void setPrefix(std::vector<std::string> lines) { m_prefix = std::move(lines); }

    // Plays `events` events of `seed`, then the closing checks. 0, or 1 on a
    // failure (printed, the run recorded).
    int play(uint64_t seed, long events);

    // A watched script: the checks after each command, the closing checks
    // at its end.
    void watch() { m_watching = true; }
    bool watching() const { return m_watching; }
    int check(const Command& c);
    int finish();

private:
    std::string checkState();
    std::string closingChecks();
    bool relaunchIfEnded(std::string& why);
    int failure(const std::string& what);
    bool runLine(const std::string& line, std::string& why);

    MonkeyStage& m_stage;
    std::string m_replay;
    std::string m_recordPath;
    std::string m_options;
    std::vector<std::string> m_prefix;
    std::vector<std::vector<std::string>> m_played;  // the events so far
    bool m_watching = false;
    uint64_t m_seed = 0;
    long m_event = 0;  // 1-based number of the event being played, 0 outside a run
    long m_events = 0;
    double m_lockedSince = -1;
};

}  // namespace player
