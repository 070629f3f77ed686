// Application: the base of the game's application delegate. Constructing
// one makes it the current application (Application::getInstance()); the
// host calls the hooks: applicationDidFinishLaunching once, then any number
// of applicationDidEnterBackground / applicationWillEnterForeground pairs,
// always between frames on the main thread.
//
// The instance is not a Ref and is not owned by the engine: whoever creates
// it (the start-up hook) keeps it. Destroying the current application
// clears getInstance().
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    enum class Platform { OS_LINUX, OS_ANDROID };
    // The game is an Android app; the desktop host stands in for the phone.
    virtual Platform getTargetPlatform() const { return Platform::OS_ANDROID; }

    // Sets the director's frame interval (seconds per frame).
    virtual void setAnimationInterval(double interval);
};

}  // namespace engine
