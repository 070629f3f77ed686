// Screen names and custom events to the analytics centre (AnalyticsJNI);
// nothing happens while its Java object is not there.
#pragma once

#include <map>
#include <string>

class Analytics {
public:
    static Analytics* getInstance();

    void sendScreenEvent(std::string name);
    void sendEvent(std::string event, std::string value);
    void sendEvent(std::string event, std::map<std::string, std::string> params);
    void sendEvent(std::string event, std::string a, std::string b, long n);
    void setDebugMode(bool debug);
    bool getDebugMode();
    void endSession();

private:
    Analytics() = default;
};
