/*
 * Plays a seeded stream of random events against the game and reports the first one after which
 * something is wrong. For each event, play draws script lines with monkeyEvent, runs them through
 * runLine on the stage, restarts a game that ended, and asks checkState whether input has been
 * locked too long. After the last event, closingChecks presses the back key and expects each press
 * to be answered. A failure prints the seed and event and writes the lines played so far as a
 * script. The same state checks serve check and finish, which take no random events.
 */
#include "host/player/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"
#include "communal/scene_controller/LoadingScene.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/UtilSet.h"

#if defined(__SANITIZE_ADDRESS__)
#define SALON_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define SALON_MONKEY_SANITIZED 1
#endif
#endif
#ifdef SALON_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace player {

namespace {

constexpr double kLockLimit = 10.0;   // seconds of game time
constexpr double kSettleLimit = 30.0;  // waiting for input to come free at the end
constexpr double kAnswerLimit = 3.0;   // a back key's answer
constexpr int kBackPresses = 6;

// What a sanitizer report that ends the process should name: the run and
// the event it died in. Written before every event, read only when dying.
char g_dying[1024];

#ifdef SALON_MONKEY_SANITIZED
// An empty buffer means no random run is under way, so a death at another time prints no replay
// hint.
void onDeath() {
    if (g_dying[0]) std::fprintf(stderr, "\n%s\n", g_dying);
}
#endif

const char* const kAdKinds[] = {"interstitial", "crosspromo", "banner", "rect", "nativebanner", "rewarded"};
const char* const kAdEvents[] = {"loaded", "failed", "clicked", "expanded", "collapsed"};
const char* const kRewardItems[] = {"coins", "bath", "spa", "makeup", "dress", "tool", ""};
// Key codes other than back: menu, volume, enter, digits and letters, and
// codes no keyboard sends.
const int kOtherKeys[] = {82, 24, 25, 66, 4, 3, 7, 29, 62, 111, 0, 255, 1000};

std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 255 characters; callers join scene names and receiver lists on with + so
// that those stay whole.
std::string text(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

struct Point {
    double x, y;
};

// Mostly inside the frame; one in twenty up to 30 points outside it.
Point anywhere(MonkeyRandom& r, const MonkeyFrame& f) {
    double margin = r.below(20) == 0 ? 30 : 0;
    return {f.x - margin + r.unit() * (f.width + 2 * margin), f.y - margin + r.unit() * (f.height + 2 * margin)};
}

// Squaring the random number favours short moves: 0.5 gives a quarter of the frame's longer side,
// 0.1 a hundredth. The end point is not held inside the frame.
Point towards(MonkeyRandom& r, const MonkeyFrame& f, Point from) {
    double angle = r.unit() * 2 * M_PI;
    double u = r.unit();
    double length = u * u * std::max(f.width, f.height);
    return {from.x + std::cos(angle) * length, from.y + std::sin(angle) * length};
}

// Input counts as locked in two ways: the dispatcher is switched off, or the running scene carries
// the lock node as a direct child.
bool inputLocked() {
    engine::Director* d = engine::Director::getInstance();
    engine::Scene* s = d->getRunningScene();
    if (!d->getEventDispatcher()->isEnabled()) return true;
    return s && s->getChildByTag(kUtilSetLockTag) != nullptr;
}

// A lock is normal during a switch, so callers test this beside inputLocked. A loading scene
// counts as a switch even when no next scene is set.
bool switching() {
    engine::Director* d = engine::Director::getInstance();
    engine::Scene* s = d->getRunningScene();
    return d->getNextScene() || dynamic_cast<engine::TransitionScene*>(s) || dynamic_cast<LoadingScene*>(s);
}

// The yes/no dialog on the stage. Looked for in the tree: the player may
// hold its own copy of the game library's static data.
bool dialogOpen() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return false;
    bool found = false;
    // A hidden node ends the walk for its whole branch, so a dialog under a hidden parent does not
    // count as open.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (found || !n->isVisible()) return;
        if (n->getTag() == PopDialog::kTag && dynamic_cast<PopDialog*>(n)) {
            found = true;
            return;
        }
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(s);
    return found;
}

// How many nodes of the running scene are shown (they and every ancestor
// visible). A pop-up the back key puts away takes its nodes with it.
int shownNodes() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    int count = 0;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        ++count;
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    if (s) walk(s);
    return count;
}

std::string sceneName() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return "no scene";
    std::string name = s->getDescription();
    // The first child with a telling description names what is on the stage; plain "Node" and
    // "Layer" children are passed over, and without a better one the scene's name stands alone.
    for (engine::Node* child : s->getChildren()) {
        std::string d = child->getDescription();
        if (!d.empty() && d != "Node" && d != "Layer") return name + " [" + d + "]";
    }
    return name;
}

// The back key's receivers, newest first.
std::string receivers() {
    std::string out;
    const auto& list = KeypadDispatchCenter::getInstance()->getDelegates();
    // The index is signed so that the countdown can pass zero; an empty list starts at -1 and the
    // loop does not run.
    for (long i = static_cast<long>(list.size()) - 1; i >= 0; --i) {
        auto* node = dynamic_cast<engine::Node*>(list.at(i));
        out += (out.empty() ? "" : ", ") + (node ? node->getDescription() : std::string("?"));
        if (node && !node->isRunning()) out += " (off the stage)";
    }
    return out.empty() ? "none" : out;
}

}  // namespace

// ---------------------------------------------------------------- events

uint64_t MonkeyRandom::next() {
    // The state moves on by a fixed step and the mixing works on a copy, so the sequence depends
    // on the starting state alone and a seed gives the same numbers again.
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// `n` must be above 0, as it is the divisor; the result runs from 0 to n - 1.
int MonkeyRandom::below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

// The upper 53 bits are divided by 2 to the power 53, which a double holds exactly, so the result
// is at least 0 and stays below 1.
double MonkeyRandom::unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// The lines depend only on the random state and the frame. Adding, removing or reordering a draw
// changes the events that follow it, so an old seed would then play another run.
std::vector<std::string> monkeyEvent(MonkeyRandom& r, const MonkeyFrame& f) {
    std::vector<std::string> lines;
    // Weights out of 100, and the game time each costs, are set so that an
    // event costs about three frames on average: twenty thousand of them
    // are some twenty minutes of play.
    int kind = r.below(100);
    if (kind < 30) {
        Point p = anywhere(r, f);
        lines.push_back(text("tap %.1f %.1f", p.x, p.y));
    } else if (kind < 36) {
        // Mostly quick flicks, now and then a slow drag of a second.
        Point a = anywhere(r, f);
        Point b = towards(r, f, a);
        double u = r.unit();
        // The fourth power keeps most drags short: 0.5 gives 0.02 + 0.0625, printed as 0.08
        // seconds, and the longest are just over one second.
        lines.push_back(text("drag %.1f %.1f %.1f %.1f %.2f", a.x, a.y, b.x, b.y, 0.02 + u * u * u * u * 1.0));
    } else if (kind < 44) {
        // A raw touch: down, a few moves, up, with frames (or none) between.
        Point p = anywhere(r, f);
        lines.push_back(text("down %.1f %.1f", p.x, p.y));
        int moves = r.between(0, 3);
        for (int i = 0; i < moves; ++i) {
            int gap = r.between(0, 1);
            if (gap) lines.push_back(text("frames %d", gap));
            p = towards(r, f, p);
            lines.push_back(text("move %.1f %.1f", p.x, p.y));
        }
        int gap = r.between(0, 2);
        if (gap) lines.push_back(text("frames %d", gap));
        // The touch is lifted where the last move left it, or where it went down if there were no
        // moves.
        lines.push_back(text("up %.1f %.1f", p.x, p.y));
    } else if (kind < 50) {
        lines.push_back("key back");
    } else if (kind < 52) {
        lines.push_back(text("key %d", kOtherKeys[r.below(sizeof kOtherKeys / sizeof kOtherKeys[0])]));
    } else if (kind < 55) {
        lines.push_back("background");
        int gap = r.between(0, 3);
        if (gap) lines.push_back(text("frames %d", gap));
        lines.push_back("foreground");
    } else if (kind < 58) {
        double u = r.unit();
        // Between 0.1 and 0.9 seconds, leaning to the short end: a draw of 0.5 gives 0.1 + 0.25 *
        // 0.8 = 0.3.
        lines.push_back(text("wait %.2f", 0.1 + u * u * 0.8));
    } else if (kind < 80) {
        lines.push_back(text("frames %d", r.between(1, 3)));
    } else {
        // This branch holds 20 of the 100 weights, so each step of `which` is worth one: 15 for ad
        // reports, 2 for rewards, 2 for permission answers and 1 for the icons.
        int which = r.below(20);
        if (which < 15) {
            lines.push_back(text("java %s %s", kAdKinds[r.below(6)], kAdEvents[r.below(5)]));
        } else if (which < 17) {
            const char* item = kRewardItems[r.below(sizeof kRewardItems / sizeof kRewardItems[0])];
            lines.push_back(text("java rewarded reward \"%s\" %d", item, r.between(0, 3)));
        } else if (which < 19) {
            lines.push_back(text("java permission %d %s", r.between(0, 3), r.below(2) ? "granted" : "refused"));
        } else {
            lines.push_back("java moregames icons");
        }
    }
    return lines;
}

// ---------------------------------------------------------------- the run

Monkey::Monkey(MonkeyStage& stage, std::string replay, std::string recordPath, std::string options)
    : m_stage(stage), m_replay(std::move(replay)), m_recordPath(std::move(recordPath)), m_options(std::move(options)) {
#ifdef SALON_MONKEY_SANITIZED
    __sanitizer_set_death_callback(onDeath);
#endif
}

// Goes through the script reader, so an event runs just as its recorded line would. The text must
// hold exactly one command; `why` is set only on failure.
bool Monkey::runLine(const std::string& line, std::string& why) {
    Script s = parseScript(line, "monkey");
    if (!s.error.empty() || s.commands.size() != 1) {
        why = "the event line does not parse: " + line;
        return false;
    }
    if (m_stage.perform(s.commands[0]) != 0) {
        why = "'" + line + "' failed";
        return false;
    }
    return true;
}

bool Monkey::relaunchIfEnded(std::string& why) {
    if (!m_stage.ended()) return true;
    std::printf("monkey: the game ended at event %ld; starting it again\n", m_event);
    std::fflush(stdout);
    // A lock timed in the game that ended says nothing about the new one.
    m_lockedSince = -1;
    if (!m_stage.relaunch(why)) return false;
    // The first scene runs from the first frame.
    m_stage.frame();
    return true;
}

// Returns an empty text when all is well. It keeps the time a lock was first seen between calls,
// so it has to be called regularly; an ended game passes, as relaunchIfEnded deals with that.
std::string Monkey::checkState() {
    engine::Director* d = engine::Director::getInstance();
    if (m_stage.ended()) return "";
    if (!d->getRunningScene()) return "the director has no running scene";
    double now = engine::Clock::getInstance()->now();
    // In the background nobody can touch the game: the lock it puts on then
    // is not held against it.
    if (inputLocked() && !switching() && d->isAnimating()) {
        // The time runs from the first check that saw the lock: seen at 12.0 s, it is reported by
        // a check later than 22.0 s.
        if (m_lockedSince < 0) m_lockedSince = now;
        if (now - m_lockedSince > kLockLimit)
            return text("input locked for %.1f s without a switch in ", now - m_lockedSince) + sceneName();
    } else {
        // One check that finds input free, a switch under way or the game in the background starts
        // the count afresh.
        m_lockedSince = -1;
    }
    return "";
}

// The restart comes before the state check, which lets an ended game pass. The command is used for
// the message only: its line number and text.
int Monkey::check(const Command& c) {
    if (m_stage.stopped()) return 0;
    std::string why;
    if (!relaunchIfEnded(why)) {
        std::printf("monkey: line %d: the game could not be started again: %s\n", c.line, why.c_str());
        return 1;
    }
    why = checkState();
    if (why.empty()) return 0;
    std::printf("monkey: line %d (%s): %s\n", c.line, c.text.c_str(), why.c_str());
    std::fflush(stdout);
    return 1;
}

// Proves that the player can still get out: once input is free, each back key must have a visible
// effect. It ends well at the first press that opens the yes/no dialog, or after all the presses
// were answered without one. Returns the reason on failure, empty otherwise.
std::string Monkey::closingChecks() {
    std::string why;
    // Tests `done` before each frame and once after the last, so a condition that already holds
    // costs no frame. False means the time ran out or the game ended first.
    auto frames = [&](double seconds, const std::function<bool()>& done) {
        for (long i = 0; i < framesIn(seconds); ++i) {
            if (done()) return true;
            if (m_stage.ended()) return false;
            m_stage.frame();
        }
        return done();
    };
    // The user closes whatever ad is open before going on.
    if (m_stage.withJava())
        for (const char* kind : kAdKinds)
            if (!runLine(std::string("java ") + kind + " collapsed", why)) return why;
    engine::Director* d = engine::Director::getInstance();
    for (int press = 1; press <= kBackPresses; ++press) {
        // An earlier back key may have ended the game, and the next press needs a running one.
        if (!relaunchIfEnded(why)) return "the game could not be started again: " + why;
        if (!frames(kSettleLimit, [] { return !inputLocked() && !switching(); }))
            return m_stage.ended() ? "the game ended by itself"
                                   : text("input still locked %.0f s after the events in ", kSettleLimit) +
                                         sceneName();
        // A dialog left open is answered no first.
        if (dialogOpen()) {
            // An open dialog would take the back key itself and hide whether the scene beneath
            // answers, so it is closed first.
            if (!runLine("tap-node pubic_btn_no", why)) return "the dialog has no visible no button: " + why;
            if (!frames(1.0, [] { return !dialogOpen(); }))
                return "the dialog did not close on no in " + sceneName();
        }
        // Scene, node count and name are taken before the press, to compare with afterwards and to
        // name the place where the key was pressed even if the scene has changed.
        engine::Scene* before = d->getRunningScene();
        const int shownBefore = shownNodes();
        std::string where = sceneName();
        if (!runLine("key back", why)) return why;
        // Answered: a question, a scene switch, or a pop-up put away (the
        // next press then goes to what lay beneath).
        bool answered = frames(kAnswerLimit, [&] {
            return dialogOpen() || switching() || d->getRunningScene() != before || shownNodes() < shownBefore;
        });
        if (!answered)
            return text("back key %d after the events went unanswered in ", press) + where +
                   " (receivers: " + receivers() + ")";
        // The question was reached, so it is answered no to keep the game running, and the checks
        // end here.
        if (dialogOpen()) {
            if (!runLine("tap-node pubic_btn_no", why)) return "the dialog has no visible no button: " + why;
            if (!frames(1.0, [] { return !dialogOpen(); }))
                return "the dialog did not close on no in " + sceneName();
            return "";
        }
    }
    return "";
}

int Monkey::finish() {
    if (m_stage.stopped()) return 0;
    std::string why = closingChecks();
    if (why.empty()) return 0;
    std::printf("monkey: at the end: %s\n", why.c_str());
    std::fflush(stdout);
    return 1;
}

// Returns 1 so that play can hand it straight back as its result. The replay hint is printed even
// when the record file cannot be opened.
int Monkey::failure(const std::string& what) {
    std::printf("monkey: FAILED: seed %llu, event %ld of %ld: %s\n", static_cast<unsigned long long>(m_seed), m_event,
                m_events, what.c_str());
    // Only the first line of the last event is printed; the record holds all of its lines.
    if (!m_played.empty() && m_event > 0)
        std::printf("monkey: the event: %s\n", m_played.back().empty() ? "" : m_played.back()[0].c_str());
    std::ofstream out(m_recordPath);
    if (out) {
        out << "# The random run of seed " << m_seed << " up to event " << m_event << ":\n";
        out << "# " << what << "\n";
        out << "# salon: " << m_options << "\n";
        // The prefix holds what was run before the first event, so the script starts from the same
        // point.
        for (const std::string& line : m_prefix) out << line << "\n";
        out << "watch\n";
        long n = 0;
        for (const auto& event : m_played) {
            // Counted from 1 like m_event, so these headings match the event number in the failure
            // message.
            out << "# event " << ++n << "\n";
            for (const std::string& line : event) out << line << "\n";
        }
    }
    std::printf("monkey: replay with: %s\n", m_replay.c_str());
    if (out) std::printf("monkey: the run as a play script: %s\n", m_recordPath.c_str());
    std::fflush(stdout);
    // The run is over, and a later death of the process must not be blamed on it.
    g_dying[0] = 0;
    return 1;
}

// Returns 0 when the run passed or was stopped from outside, and 1 through failure.
int Monkey::play(uint64_t seed, long events) {
    m_seed = seed;
    m_events = events;
    m_played.clear();
    m_lockedSince = -1;
    engine::Director* d = engine::Director::getInstance();
    MonkeyRandom random(seed);
    std::printf("monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(seed), events);
    std::fflush(stdout);
    std::string why;
    // A run from the launch starts with the first frame.
    if (!d->getRunningScene() && !m_stage.ended()) {
        m_stage.frame();
        // Recorded so that the script of a failed run draws the same first frame before its
        // events.
        m_prefix.push_back("frames 1");
    }
    for (m_event = 1; m_event <= events; ++m_event) {
        // Filled before the event runs, because a sanitizer's death callback can only print what
        // is already there.
        std::snprintf(g_dying, sizeof g_dying, "monkey: died in seed %llu, event %ld of %ld; replay with: %s",
                      static_cast<unsigned long long>(seed), m_event, events, m_replay.c_str());
        // The frame is read for every event: a relaunch may set another
        // design size.
        MonkeyFrame frame;
        engine::Vec2 origin = d->getVisibleOrigin();
        engine::Size size = d->getVisibleSize();
        frame.x = origin.x;
        frame.y = origin.y;
        frame.width = size.width;
        frame.height = size.height;
        // Stored before it is played, so an event that fails halfway is in the record too.
        m_played.push_back(monkeyEvent(random, frame));
        for (const std::string& line : m_played.back()) {
            if (!runLine(line, why)) return failure(why);
            // The remaining lines have no game to go to; the restart follows below.
            if (m_stage.ended()) break;
        }
        // Tested before the restart and the state check, so stopping a run is neither a failure
        // nor a reason to launch the game again.
        if (m_stage.stopped()) {
            g_dying[0] = 0;
            std::printf("monkey: seed %llu: stopped at event %ld of %ld\n", static_cast<unsigned long long>(seed),
                        m_event, events);
            std::fflush(stdout);
            return 0;
        }
        if (!relaunchIfEnded(why)) return failure("the game could not be started again: " + why);
        why = checkState();
        if (!why.empty()) return failure(why);
        if (m_event % 1000 == 0) {
            std::printf("monkey: %ld events, %.0f s of game time, in %s\n", m_event,
                        engine::Clock::getInstance()->now(), sceneName().c_str());
            std::fflush(stdout);
        }
    }
    // The loop leaves the counter one too high; set back, a failure in the closing checks reads
    // "event 500 of 500" and not 501.
    m_event = events;
    why = closingChecks();
    if (!why.empty()) return failure("at the end: " + why);
    // Cleared only after the closing checks, so a death during them still names the seed and how
    // to replay it.
    g_dying[0] = 0;
    std::printf("monkey: seed %llu, %ld events: passed\n", static_cast<unsigned long long>(seed), events);
    std::fflush(stdout);
    return 0;
}

}  // namespace player
