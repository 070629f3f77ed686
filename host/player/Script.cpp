/*
 * Turns play-script text into a checked list of commands without running anything. readScript
 * loads the file and hands its text to parseScript, which goes line by line: splitWords cuts the
 * words, the verb is looked up in kCommandForms, that entry sets the number and kind of arguments,
 * and range checks for particular verbs follow. The first broken line ends the parse with error
 * set and commands emptied, so an empty command list alone does not tell a broken script from a
 * blank one.
 */
#include "host/player/Script.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace player {

namespace {

// In seconds: 86400, which at 60 frames a second is 5184000 frames.
constexpr double kLongestTime = 24 * 60 * 60;

// What each command takes: 'n' a number, 's' a word, '*' the rest (one or
// more words).
struct CommandForm {
    const char* verb;
    // One letter per argument, so the string's length is also the exact count: "snnn" means four.
    // '*' is recognised only when it stands alone.
    const char* args;
};
const CommandForm kCommandForms[] = {
    {"wait", "n"},          {"frames", "n"},        {"tap", "nn"},          {"tap-node", "s"},
    {"drag", "nnnnn"},      {"drag-node", "snnn"},  {"down", "nn"},         {"move", "nn"},
    {"up", "nn"},           {"key", "s"},           {"background", ""},     {"foreground", ""},
    {"java", "*"},          {"shot", "s"},          {"dump", "s"},          {"expect-scene", "s"},
    {"expect-node", "s"},   {"expect-no-node", "s"}, {"expect-text", "*"},  {"expect-log", "*"},
    {"expect-sound", "*"},  {"expect-java", "s"},   {"monkey", "nn"},       {"watch", ""},
    {"keep-counts", ""},    {"expect-counts", ""},
};

// Appends to out. For example, tap-node "a b" # x gives the two words tap-node and a b. The '\r'
// counts as a blank so that files with Windows line ends parse the same.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Reached only where a word would start, so a '#' inside a word or between quotes is kept
        // as text.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            // There is no escape for a quote: the next one closes the word. An empty pair still
            // yields a word, which counts as an argument.
            size_t e = line.find('"', i + 1);
            if (e == std::string::npos) {
                why = "unclosed quote";
                return false;
            }
            word = line.substr(i + 1, e - i - 1);
            i = e + 1;
        } else {
            size_t e = i;
            while (e < line.size() && line[e] != ' ' && line[e] != '\t' && line[e] != '\r') ++e;
            word = line.substr(i, e - i);
            i = e;
        }
        out.push_back(word);
    }
    return true;
}

bool toNumber(const std::string& s, double& v) {
    // strtod consumes nothing of an empty string and leaves end on its terminator, so without this
    // test it would pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so 12x fails; isfinite turns down inf, nan and values that
    // overflow a double.
    return end && *end == 0 && std::isfinite(v);
}

}  // namespace

// Less than half a frame rounds to none: 0.005 s is 0.3 of a frame and gives 0.
long framesIn(double seconds) { return std::lround(seconds / kFrameSeconds); }

Script parseScript(const std::string& text, const std::string& fileName) {
    Script script;
    script.fileName = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++lineNo;
        std::vector<std::string> words;
        std::string why;
        // Only records the failure; each call has to be followed by a return, or parsing would go
        // on and add commands to a broken script.
        auto fail = [&](const std::string& what) {
            script.error = fileName + ":" + std::to_string(lineNo) + ": " + what + ": " + raw;
            script.commands.clear();
        };
        if (!splitWords(raw, words, why)) {
            fail(why);
            return script;
        }
        if (words.empty()) continue;
        const CommandForm* form = nullptr;
        for (const CommandForm& s : kCommandForms)
            if (words[0] == s.verb) form = &s;
        if (!form) {
            fail("unknown command '" + words[0] + "'");
            return script;
        }
        Command c;
        c.line = lineNo;
        size_t hash = raw.find(" #");
        // Without a comment hash is npos and substr takes the whole line.
        c.text = raw.substr(0, hash);
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\r')) c.text.pop_back();
        while (!c.text.empty() && (c.text.front() == ' ' || c.text.front() == '\t')) c.text.erase(0, 1);
        c.verb = words[0];
        c.args.assign(words.begin() + 1, words.end());
        std::string pattern = form->args;
        if (pattern == "*") {
            if (c.args.empty()) {
                fail("'" + c.verb + "' needs an argument");
                return script;
            }
        } else if (c.args.size() != pattern.size()) {
            fail("'" + c.verb + "' takes " + std::to_string(pattern.size()) + " argument(s), got " +
                 std::to_string(c.args.size()));
            return script;
        } else {
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] != 'n') continue;
                double v = 0;
                if (!toNumber(c.args[i], v)) {
                    fail("'" + c.args[i] + "' is not a number");
                    return script;
                }
                // Holds the 'n' arguments only, so its indexes can differ from those of args: the
                // seconds of drag-node are args[3] but numbers[2].
                c.numbers.push_back(v);
            }
        }
        // The argument count was checked above, so the indexes into numbers used from here on
        // exist for the verbs they are paired with.
        if ((c.verb == "wait" || c.verb == "frames") && c.numbers[0] < 0) {
            fail("a negative time");
            return script;
        }
        // The player turns times into frame counts; a day of game time is
        // more than any play needs and keeps every count well inside a long.
        const double seconds = c.verb == "frames" ? c.numbers[0] * kFrameSeconds
                               : c.verb == "wait" ? c.numbers[0]
                               : c.verb == "drag" ? c.numbers[4]
                               : c.verb == "drag-node" ? c.numbers[2]
                                                       : 0;
        if (seconds > kLongestTime) {
            fail("a time longer than a day");
            return script;
        }
        // Compares values, not spelling: 2.5 fails, while 1e2 passes as 100.
        if (c.verb == "frames" && c.numbers[0] != std::floor(c.numbers[0])) {
            fail("frames takes a whole number");
            return script;
        }
        if ((c.verb == "drag" && c.numbers[4] < 0) || (c.verb == "drag-node" && c.numbers[2] < 0)) {
            fail("a negative time");
            return script;
        }
        // Both are cast to integers: a seed is exact up to 2^53, a run stops
        // at a billion events.
        if (c.verb == "monkey" && (c.numbers[0] < 0 || c.numbers[1] < 0 || c.numbers[0] != std::floor(c.numbers[0]) ||
                                   c.numbers[1] != std::floor(c.numbers[1]) || c.numbers[0] > 9007199254740991.0 ||
                                   c.numbers[1] > 1e9)) {
            fail("monkey takes a seed (up to 2^53) and a number of events (up to a billion), both whole");
            return script;
        }
        // The code is only validated here; it stays a word in args and is not added to numbers.
        if (c.verb == "key" && c.args[0] != "back") {
            char* end = nullptr;
            long code = std::strtol(c.args[0].c_str(), &end, 10);
            if (!end || *end || code < 0 || code > std::numeric_limits<int>::max()) {
                fail("unknown key '" + c.args[0] + "' (back, or a key code)");
                return script;
            }
        }
        // A shot lands in the screenshot folder: it takes a name, not a path.
        if (c.verb == "shot" && (c.args[0].find('/') != std::string::npos || c.args[0].find("..") != std::string::npos)) {
            // Two dots anywhere in the name are enough to fail, as in a..b.
            fail("a shot is named, not a path");
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// An unreadable file comes back as a Script whose error has no line number. Binary mode leaves
// line ends as they are in the file.
Script readScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Script s;
        s.fileName = path;
        s.error = path + ": cannot be read";
        return s;
    }
    std::stringstream ss;
    // For an empty file this inserts nothing and sets ss's fail bit, but str() still gives an
    // empty text, which parses to a script with no commands and no error.
    ss << in.rdbuf();
    return parseScript(ss.str(), path);
}

// Written by hand beside kCommandForms, so a new command has to be added to both. The word choices
// listed for java are not checked by the parser, which only asks for at least one argument there.
const char* scriptHelp() {
    return "play-script commands (one a line, # comments, coordinates in world points):\n"
           "  wait SECONDS | frames N\n"
           "  tap X Y | tap-node NAME | drag X1 Y1 X2 Y2 SECONDS | drag-node NAME X2 Y2 SECONDS\n"
           "  down X Y | move X Y | up X Y | key back | key CODE | background | foreground\n"
           "  java interstitial|crosspromo|banner|rect|nativebanner|rewarded "
           "loaded|failed|clicked|expanded|collapsed\n"
           "  java rewarded reward ITEM AMOUNT | java moregames icons | java permission CODE granted|refused\n"
           "  shot NAME | dump FILE\n"
           "  expect-scene NAME | expect-node NAME | expect-no-node NAME | expect-text TEXT\n"
           "  expect-log TEXT | expect-sound PATH | expect-java METHOD\n"
           "  keep-counts | expect-counts (cached textures, armature files and live objects as kept)\n"
           "  monkey SEED EVENTS (random play, then its checks) | watch (the random play's checks from here on)\n";
}

}  // namespace player
