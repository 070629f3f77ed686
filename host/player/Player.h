// The desktop player: boots the game the way the phone does and plays a
// script against it on the engine's virtual clock.
//
// Boot order (what the phone's Java side and engine glue do):
//   1. the asset folder becomes the resource root, the storage folder the
//      writable path; the engine clock runs virtually; a GL view of the
//      frame size is installed (the game sets its own design resolution);
//   2. unless --no-java: the embedded JVM starts with the built Java side,
//      which loads the game library and calls every bridge's nativeInit;
//   3. the game's start-up hook runs (it creates the application delegate);
//   4. launch: Application::getInstance()->applicationDidFinishLaunching().
// Frames are Director::mainLoop(1/60): 60 frames a second of virtual time.
//
// Input goes through EventDispatcher::queueTouch/queueKey in world points
// (the design space of the running scene) and is delivered at the start of
// the next frame, so every input command runs the frame that delivers it.
// A `shot` asks for a frame to be drawn and runs it (one frame of time).
//
// With --window the frames run in a desktop window on the real clock (see
// Window.h; `wait` then waits for that much game time); without --script
// the person plays until the window is closed, which ends the game as the
// exit dialog's "yes" does. The Java side's standing answers (--ads,
// --permissions; see JavaAnswers.h) default to shown and granted there.
// SIGINT and SIGTERM end the run after the frame that runs; the dump is
// still written.
// Random play (Monkey.h): `monkey SEED EVENTS` in a script or --monkey
// SEED:EVENTS after it; `watch` makes a recorded run's checks hold.
//
// Results: 0 when every command ran and every expect held; 1 when an
// expect or a random run's check failed (the line number, the command and what was found are
// printed) or the game could not be booted; 2 for usage errors (bad
// options, a missing asset folder, a script that does not parse, no
// window to be had); 128 + the signal's number when a signal ended it.
#pragma once

#include <string>

namespace player {

struct Options {
    int frameWidth = 640;
    int frameHeight = 960;
    std::string script;   // "" = the tour (tour.play in the asset folder)
    std::string shots;    // "" = out/tour (tour) or out/<script name>
    std::string storage;  // "" = a fresh temporary folder
    std::string assets;   // "" = the build's asset folder
    std::string dump;     // written at exit when given
    bool noJava = false;
    bool window = false;      // play in a desktop window on the real clock
    bool stats = false;       // print the frame time once a second (window)
    std::string ads;          // shown|failed|ask; "" = shown in the window, else ask
    std::string permissions;  // granted|refused|ask; "" = granted in the window, else ask
    std::string reward = "coins:5";  // ITEM:AMOUNT a rewarded ad gives
    // --monkey SEED:EVENTS: random play after the script (events < 0: none).
    unsigned long long monkeySeed = 0;
    long monkeyEvents = -1;
    std::string commandLine;  // as given, for replay hints
};

// Parses the command line; on a usage error prints why and the usage to
// stderr and answers false.
bool parseOptions(int argc, char** argv, Options& options);

int run(const Options& options);

}  // namespace player
