// The player's desktop window (SDL2): shows the frame buffer the renderer
// draws, runs the frames on the real clock and turns the person's mouse and
// keys into what a phone would deliver.
//
// Rules it keeps:
//  - One frame a slot of 1/60 s, each frame drawn. The frame's dt is the wall
//    time since the previous frame began, so game time follows the wall
//    clock; a frame that overruns its slot is not made up by running faster
//    (the next frame starts at once, with the longer dt).
//  - The frame goes to the screen in one pass over its pixels, into the
//    window's own (a shared-memory X image), scaled there only when the
//    window is not the frame's size; a frame the director did not draw anew
//    (stopped, ended) is not put up again unless the window needs it.
//  - In the background no frame runs, as on a phone: nothing is drawn, the
//    window sleeps until an event comes and puts the last frame up again
//    only when it is exposed or resized. Back in the foreground the first
//    frame's dt is one slot (the time away is no frame's).
//  - The window opens at the frame's aspect, at the frame's size when the
//    screen has room (else scaled down), and shows the frame scaled to fit
//    with the aspect kept whatever size it is given later (black bars on
//    the other sides). A window point is a frame pixel by that scaling and
//    the bars' offset.
//  - The left mouse button is one finger (touch id 0): press, move, release
//    go through the event dispatcher in design points. Escape or Backspace
//    is the back key (a release only, as Android reports it). F9 sends the
//    app to the background and F10 brings it back; minimising and restoring
//    the window does the same. Letter keys are kept for the caller (the Java
//    side's answers). Closing the window is only noted: the caller ends the
//    game.
//  - An alert or toast the game asks the Java side for is shown over the
//    frame for a few seconds (Notice.h), as a phone shows it over the app.
//  - The title shows once a second the frame rate, the frame time (the time
//    a frame's work takes, without the wait for its slot) and its split:
//    update (input, timers, actions, visit), the scene's draw, the window's
//    scale/copy and the present; in the background the frames drawn and the
//    presents. With stats on, the same line is printed.
#pragma once

#include <memory>
#include <string>

namespace player {

struct WindowSettings {
    int frameWidth = 640;
    int frameHeight = 960;
    bool stats = false;
};

class Window {
public:
    virtual ~Window() = default;
    // Delivers the window's events, runs one director frame on the real
    // clock, shows it and waits for the next slot; in the background only
    // waits a short while for the window's events.
    virtual void frame() = 0;
    // True once the person closed the window.
    virtual bool closed() const = 0;
    // Letter keys (a-z) pressed since the last call, in order.
    virtual std::string takeLetters() = 0;
    // The app to the background or back, as F9 and F10 do (a script's
    // background and foreground); `why` is told with it.
    virtual void sendToBackground(bool on, const char* why) = 0;
    // Shows what the Java side put up (an entry "dialog: TEXT" or "toast:
    // TEXT") over the frame: a dialog until the person's next touch or back
    // key, a toast for a few seconds.
    virtual void notice(const std::string& entry) = 0;
};

// False when the player was built without SDL2.
bool windowBuilt();

// The window, or null with the reason (no display; no SDL2 in this build).
std::unique_ptr<Window> openWindow(const WindowSettings& settings, std::string& why);

}  // namespace player
