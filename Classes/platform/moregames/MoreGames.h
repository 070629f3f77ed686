// The more-games service: the Java side downloads the publisher's other apps
// and their icons and shows the more-games page; the native side asks for
// the page, reads the picture paths, and hears when icons have arrived.
//
// `QPXMoreGameManager::delegate` is not owned: it is the most recently
// created more-games button, and a button clears it when it goes only if it
// is still the one set. Every path read is logged as "----+++---%s".
#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/jni/BridgeCall.h"

using MoreGameAnimationType = int;

class QPXMoreGameDelegate {
public:
    virtual void downloadImagesFinished() {}
    virtual void moreGameDidAppear() {}
    virtual void moreGameDidDisappear() {}
};

class MoreGamesJNI : public bridge::JavaBridge {
public:
    static MoreGamesJNI* getInstance();
    bool init(JNIEnv* env, jobject object);

    void show(int type, const std::map<std::string, std::string>* params);
    void initMoreGames();  // Java init()
    void refresh();        // Java refreshIcons()
    std::vector<std::string> getIconsPath();
    std::string getButtonImagePath();
    std::string getDefaultAppIconPath();
    std::string getFirstAppIconPath();
    std::string getSmallButtonImagePath();

    void onDownloadImagesFinished();

private:
    MoreGamesJNI();
    std::string path(size_t method, const char* missingLine, const char* nullLine);
};

class QPXMoreGameManager {
public:
    static QPXMoreGameManager* getInstance();

    void show(MoreGameAnimationType type, const std::map<std::string, std::string>* params);
    void refresh();
    std::vector<std::string> getIconsPath();
    std::string getDefaultAppIconPath();
    std::string getFirstAppIconPath();
    std::string getButtonImagePath();
    std::string getSmallButtonImagePath();

    QPXMoreGameDelegate* delegate = nullptr;
    std::function<void()> imagesDownloadedCall;
    std::function<void()> appearCall;
    std::function<void()> disappearCall;

private:
    QPXMoreGameManager() = default;
};
