// Opens web pages through the app's activity (a static Java method looked
// up at each call; nothing happens when it is missing). The privacy-policy
// address is a build setting (SALON_PRIVACY_URL).
#pragma once

#include <string>

class MyUtils {
public:
    static MyUtils* shareMyUtil();
    void openURL(const std::string& url);
    void go2PrivacyPage();

private:
    MyUtils() = default;
};
