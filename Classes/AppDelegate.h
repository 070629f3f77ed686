// The application delegate: fixes the launch order the rest of the game
// relies on and carries it through going to the background and back.
//
// Launch, in this order: the ten tool sounds preloaded; the screen adapter
// set up (before any scene exists: every design placement depends on it);
// the statistics overlay off; "content/" appended to the search paths; 60
// frames a second; the splash as the first scene; a loading layer made the
// process-wide ad layer without a parent (so the foreground ad has a layer
// even before the first switch); all ads preloaded; the banner layout 161;
// the banner controller listening.
// Background: the frame loop stops and touch input is locked. Foreground:
// the frame loop restarts, the ad layer shows an interstitial (pushed over
// the running scene, or nothing when a switch is showing it), and the lock
// goes (it is still on the scene that was running when the app left, as the
// pushed scene only runs from the next frame). Music is left alone.
// One instance per process, made by the start-up hook and never deleted.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void preloadLoopEffects();
};
