// The analytics event facade every scene uses: plain events, events with
// parameters, and the timed "module" events (module + "_Play") a scene
// starts when it is built and ends when it goes, each carrying
// "PreviousModule", the module most recently entered.
//
// The module stack only grows (plain-form entries push, nothing in the game
// pops), so "PreviousModule" is the last module entered through the plain
// form, even the one being left. A key or value that is empty drops the
// parameter.
#pragma once

#include <map>
#include <string>
#include <vector>

class FlurryEventManager {
public:
    using Params = std::map<std::string, std::string>;

    static FlurryEventManager* getInstance();

    void logEvent(std::string event);
    void logEventWithParam(std::string event, std::string key, std::string value);
    void logEventWithParam(std::string event, Params params);
    void logEventTimed(std::string event);
    void logEventTimedWithParam(std::string event, std::string key, std::string value);
    void logEventTimedWithParam(std::string event, Params params);
    void logEventTimedEnd(std::string event);
    void logEventTimedEndWithParam(std::string event, std::string key, std::string value);
    void logEventTimedEndWithParam(std::string event, Params params);

    void logCurrentModuleEnterEvent(std::string module);
    void logCurrentModuleEnterEvent(std::string module, Params params);
    void logCurrentModuleExitEvent(std::string module);
    void logCurrentModuleExitEvent(std::string module, Params params);

    void pushModule(std::string module);
    void clearModules();
    const std::vector<std::string>& getModules() const { return modules; }

private:
    FlurryEventManager() = default;
    std::vector<std::string> modules;
};
