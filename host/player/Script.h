// Play scripts: the text a play test or the tour is written in.
//
// One command a line; '#' starts a comment (to the end of the line); blank
// lines are skipped; words are separated by spaces, and a word that holds
// spaces is written in double quotes ("sound/bg/map.mp3" needs none,
// "sound/bg/Summer Dance Pop Guitar2.mp3" does). Every line is checked when
// the script is read, before anything runs, so a broken line is reported
// with its number and nothing is played.
#pragma once

#include <string>
#include <vector>

namespace player {

struct Command {
    int line = 0;
    std::string text;               // the line as written (for messages)
    std::string verb;
    std::vector<std::string> args;  // words after the verb
    std::vector<double> numbers;    // the numeric arguments, parsed
};

struct Script {
    std::string fileName;
    std::vector<Command> commands;
    std::string error;  // "FILE:LINE: what is wrong" when the script is broken
};

// The player's frame, in seconds of game time.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A time as the player plays it without a window: the nearest whole number
// of frames (a hundredth of a second is one frame, 0.11 s seven).
long framesIn(double seconds);

Script parseScript(const std::string& text, const std::string& fileName);
Script readScript(const std::string& path);

// The commands and their arguments, for the usage text.
const char* scriptHelp();

}  // namespace player
