#include "communal/module/QPXInternalLibManager.h"

#include <cstdio>
#include <regex>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "other/FileUtility.h"
#include "platform/jni/BridgeCall.h"
#include "platform/moregames/MoreGames.h"
#include "platform/system/SystemFunctionJNI.h"

QPXInternalLibManager* QPXInternalLibManager::getInstance() {
    static QPXInternalLibManager* s_instance = new QPXInternalLibManager();
    return s_instance;
}

void QPXInternalLibManager::popAlertDialog(const char* text) { SystemFunctionJNI::getInstance()->popAlertDialog(text); }
bool QPXInternalLibManager::checkNetworkAvailable() { return SystemFunctionJNI::getInstance()->checkNetworkAvailable(); }
bool QPXInternalLibManager::isTablet() { return SystemFunctionJNI::getInstance()->isTabletAvailable(); }
void QPXInternalLibManager::rateUs() { SystemFunctionJNI::getInstance()->rateUs(); }
void QPXInternalLibManager::sendEmail(const char* subject, const char* body) {
    SystemFunctionJNI::getInstance()->sendEmail(subject, body);
}
void QPXInternalLibManager::sendEmailAndFilePic(const char* subject, const char* body, const char* picturePath) {
    SystemFunctionJNI::getInstance()->sendEmailAndFilePic(subject, body, picturePath);
}
void QPXInternalLibManager::endSession() { SystemFunctionJNI::getInstance()->endSession(); }
bool QPXInternalLibManager::hasRated() { return SystemFunctionJNI::getInstance()->hasRated(); }
std::string QPXInternalLibManager::getSDCardPath() { return SystemFunctionJNI::getInstance()->getSdCardPath(); }
void QPXInternalLibManager::refreshDCIM(std::string path) { SystemFunctionJNI::getInstance()->refreshDCIM(path); }
int QPXInternalLibManager::listAssetFiles(std::string folder) {
    return SystemFunctionJNI::getInstance()->listAssetFiles(folder);
}
float QPXInternalLibManager::densityScale() { return SystemFunctionJNI::getInstance()->densityScale(); }
void QPXInternalLibManager::makeToast(const char* text) { SystemFunctionJNI::getInstance()->makeToast(text); }
void QPXInternalLibManager::doPromoFlash() { PromoFlshJNI::getInstance()->doPromoFlash(); }
void QPXInternalLibManager::showMoreGames() { QPXMoreGameManager::getInstance()->show(1, nullptr); }
bool QPXInternalLibManager::createDirectory(const char* path) { return FileUtility::createDirectory(path); }

std::string QPXInternalLibManager::albumFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[100] = {};
    std::snprintf(name, sizeof name, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

bool QPXInternalLibManager::isAlbumPictureName(const std::string& name) {
    static const std::regex picture(R"(-?[0-9]+-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(-[0-9]+)?\.jpg)");
    return std::regex_match(name, picture);
}

void QPXInternalLibManager::saveToAlbum(engine::Image* image, std::function<void(bool)> done, std::string album) {
    std::string storage = getSDCardPath();
    if (FileUtility::isRootOrEmpty(storage)) {
        // No storage (or only "/"): "/" + album would be a folder under the
        // filesystem root.
        if (done) done(false);
        return;
    }
    std::string dir = storage + "/" + album;
    createDirectory(dir.c_str());
    // The engine clock is the game's wall clock (virtual in tests and the
    // headless player).
    struct timeval now {};
    engine::Clock::getInstance()->wallClock(&now);
    // Several pictures in one second: the second is "<time>-2.jpg", and so
    // on; an earlier picture is never replaced.
    const std::string stamp = albumFileName(now.tv_sec);
    const std::string folder = getSDCardPath() + "/" + album;
    // No picture name comes again, so what a save killed halfway left (its
    // part file) is cleared here, by the next save.
    engine::FileUtils::removeStalePartFiles(folder, isAlbumPictureName);
    std::string name = FileUtility::firstFreeName(folder, [&stamp](int step) {
        std::string candidate = stamp;
        if (step) {
            // Appended a piece at a time: g++ 12 at -O3 warns (-Wrestrict) on
            // a string built from "-" + to_string(...).
            candidate += '-';
            candidate += std::to_string(step + 1);
        }
        return candidate + ".jpg";
    });
    bool ok = false;
    if (name.empty()) {
        engine::log("QPXInternalLibManager: no free picture name for %s in %s", stamp.c_str(), folder.c_str());
        name = stamp + ".jpg";
    } else {
        ok = image && image->saveToFile(folder + "/" + name, true);
    }
    const std::string path = folder + "/" + name;
    if (done) done(ok);
    refreshDCIM(path);
}
