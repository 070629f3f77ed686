/*
 * Links the more-games button and manager to a Java object, in both directions. Requests go from
 * QPXMoreGameManager to the MoreGamesJNI singleton, which checks with envFor that the method can
 * be reached and then calls it by its index in kMethods. Notices come back through the native
 * functions at the end, which post to the main thread and reach the manager's callback and
 * delegate. nativeInit has to hand over the Java object before requests can succeed.
 */
#include "platform/moregames/MoreGames.h"

#include "platform/jni/JavaCollections.h"

using bridge::logError;

namespace {
// These values are row numbers in kMethods, so both lists must keep the same order.
enum : size_t {
    kInit, kRefreshIcons, kShow, kGetIconsPath, kGetButtonImagePath, kGetDefaultAppIconPath, kGetFirstAppIconPath,
    kGetSmallButtonImagePath, kCount
};

// A row holds the Java name, the JNI signature and the line for a failed lookup. The signature
// must agree with the call used: show takes an int and a HashMap, getIconsPath answers an object.
const bridge::JavaMethodLookup kMethods[] = {
    {"init", "()V", "get Method init Failed!"},
    {"refreshIcons", "()V", "get Method refreshIcons Failed!"},
    {"show", "(ILjava/util/HashMap;)V", "get Method show Failed!"},
    {"getIconsPath", "()Ljava/util/ArrayList;", "get Method getIconsPath Failed!"},
    {"getButtonImagePath", "()Ljava/lang/String;", "get Method getButtonImagePath Failed!"},
    {"getDefaultAppIconPath", "()Ljava/lang/String;", "get Method getDefaultAppIconPath Failed!"},
    {"getFirstAppIconPath", "()Ljava/lang/String;", "get Method getFirstAppIconPath Failed!"},
    {"getSmallButtonImagePath", "()Ljava/lang/String;", "get Method getSmallButtonImagePath Failed!"},
};
// Catches a row or enum value added on one side alone, but not two rows that have changed places.
static_assert(std::size(kMethods) == kCount);
}  // namespace

MoreGamesJNI::MoreGamesJNI() : JavaBridge(kMethods, kCount) {}

MoreGamesJNI* MoreGamesJNI::getInstance() {
    // Made on first use and kept until the process ends, so the pointer may be held.
    static MoreGamesJNI* s_instance = new MoreGamesJNI();
    return s_instance;
}

bool MoreGamesJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"get MoreGamesJni class Failed!", "Cache Java Obj Failed!"}, false);
}

void MoreGamesJNI::show(int type, const std::map<std::string, std::string>* params) {
    JNIEnv* env = envFor(kShow);
    if (!env) {
        logError("MoreGamesJNI::show() failed!");
        return;
    }
    // Null params become an empty map, so Java normally receives a HashMap with no entries instead
    // of null.
    jobject map = bridge::newHashMap(env, params ? *params : std::map<std::string, std::string>{});
    callVoid(kShow, type, map);
    if (map) env->DeleteLocalRef(map);
}

void MoreGamesJNI::initMoreGames() {
    if (!envFor(kInit)) {
        logError("MoreGamesJNI::init failed!");
        return;
    }
    callVoid(kInit);
}

void MoreGamesJNI::refresh() {
    if (!envFor(kRefreshIcons)) {
        logError("MoreGamesJNI::refresh() failed!");
        return;
    }
    callVoid(kRefreshIcons);
}

std::vector<std::string> MoreGamesJNI::getIconsPath() {
    if (!envFor(kGetIconsPath)) {
        logError("MoreGamesJNI::getIconsPath() failed!");
        return {};
    }
    JNIEnv* env = nullptr;
    // callObject supplies the env that belongs to the returned reference. If it fails,
    // readStringList accepts a null env or list and answers an empty vector.
    jobject list = callObject(kGetIconsPath, &env);
    std::vector<std::string> icons = bridge::readStringList(env, list);
    if (list) env->DeleteLocalRef(list);
    for (const auto& p : icons) logError("----+++---%s", p.c_str());
    return icons;
}

// Shared by the four picture getters. An empty string stands for three cases: the method cannot be
// reached (missingLine is logged), the call gives no value (nothing is logged here), or Java
// answered null (nullLine is logged). Callers therefore need to test only for empty.
std::string MoreGamesJNI::path(size_t method, const char* missingLine, const char* nullLine) {
    if (!envFor(method)) {
        logError("%s", missingLine);
        return "";
    }
    bool wasNull = false;
    auto text = callString(method, &wasNull);
    if (!text) return "";
    if (wasNull) {
        logError("%s", nullLine);
        return "";
    }
    logError("----+++---%s", text->c_str());
    return *text;
}

std::string MoreGamesJNI::getButtonImagePath() {
    return path(kGetButtonImagePath, "get Method getButtonImagePath Failed!", "Method getButtonImagePath return NULL!");
}

std::string MoreGamesJNI::getDefaultAppIconPath() {
    return path(kGetDefaultAppIconPath, "get Method getDefaultAppIconPath Failed!",
                "Method getDefaultAppIconPath return NULL!");
}

std::string MoreGamesJNI::getFirstAppIconPath() {
    return path(kGetFirstAppIconPath, "get getFirstAppIconPath Failed!", "Method getFirstAppIconPath return NULL!");
}

std::string MoreGamesJNI::getSmallButtonImagePath() {
    return path(kGetSmallButtonImagePath, "get Method getSmallButtonImagePath Failed!",
                "Method getSmallButtonImagePath return NULL!");
}

// Tells the callback first and the delegate second. The delegate is read after the callback has
// run, so a callback that replaces or clears it decides who is told next.
void MoreGamesJNI::onDownloadImagesFinished() {
    logError("----------->MoreGamesJNI::onDownloadImagesFinished()");
    auto* manager = QPXMoreGameManager::getInstance();
    // Calling an empty std::function throws, hence the test.
    if (manager->imagesDownloadedCall) {
        logError("----------->MoreGamesJNI::downloadImagesFinished is not null");
        manager->imagesDownloadedCall();
    }
    if (manager->delegate) {
        logError("----------->MoreGamesJNI:delegate is not null");
        manager->delegate->downloadImagesFinished();
    }
}

// ---- manager ----

QPXMoreGameManager* QPXMoreGameManager::getInstance() {
    static QPXMoreGameManager* s_instance = new QPXMoreGameManager();
    return s_instance;
}

void QPXMoreGameManager::show(MoreGameAnimationType type, const std::map<std::string, std::string>* params) {
    MoreGamesJNI::getInstance()->show(type, params);
}
// Reaches Java's init(), not refreshIcons(); a button calls this from updateButtonInfo when it is
// created.
void QPXMoreGameManager::refresh() { MoreGamesJNI::getInstance()->initMoreGames(); }
std::vector<std::string> QPXMoreGameManager::getIconsPath() { return MoreGamesJNI::getInstance()->getIconsPath(); }
std::string QPXMoreGameManager::getDefaultAppIconPath() { return MoreGamesJNI::getInstance()->getDefaultAppIconPath(); }
std::string QPXMoreGameManager::getFirstAppIconPath() { return MoreGamesJNI::getInstance()->getFirstAppIconPath(); }
std::string QPXMoreGameManager::getButtonImagePath() { return MoreGamesJNI::getInstance()->getButtonImagePath(); }
std::string QPXMoreGameManager::getSmallButtonImagePath() {
    return MoreGamesJNI::getInstance()->getSmallButtonImagePath();
}

// ---- natives ----

extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv* env, jobject thiz) {
    // Runs directly on the calling thread, unlike the icon notice below.
    MoreGamesJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*,
                                                                                                            jobject) {
    // The handler ends in scene nodes and manager fields, which belong to the main thread, so the
    // work is posted there instead of being done on Java's thread.
    bridge::runOnMainThread([] { MoreGamesJNI::getInstance()->onDownloadImagesFinished(); });
}
