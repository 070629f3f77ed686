/*
 * Forwards system requests such as mails, toasts, the storage path and device checks to a Java
 * object, and turns its answers into plain C++ values. The table of Java methods and the index
 * enum drive it: a wrapper passes its index to envFor first, and only then to the call helper that
 * fits the return type. If envFor fails, the wrapper logs its own name and returns a fallback;
 * value_or gives the same fallback when the call itself yields no value. The Java side sets the
 * lifetime: nativeInit creates the single instance and hands it the object, nativeDestroy deletes
 * it.
 */
#include "platform/system/SystemFunctionJNI.h"

using bridge::logError;

namespace {
// These values are positions in kMethods, so both lists must keep the same order: kMakeToast is 2
// and the third row is makeToast. "rating" has two rows, kRating at 5 and kRating2 at 13; dropping
// one of them from a single list would shift the indices after it onto the wrong Java methods.
enum : size_t {
    kSendMailByIntent, kPopAlertDialog, kMakeToast, kShowMoreGame, kGo2MarketDetail, kRating, kContactUs,
    kSendEmailAndAssetPic, kSendEmailAndFilePic, kGetSdCardPath, kCheckNetworkAvailable, kIsTabletAvailable,
    kDensityScale, kRating2, kPromoFlash, kEndSession, kRefreshDCIM, kListAssetFiles, kOnFlurryEvent, kCount
};

// Adjacent literals join, so "(" S S ")V" becomes "(Ljava/lang/String;Ljava/lang/String;)V": two
// strings in, nothing back.
#define S "Ljava/lang/String;"
const bridge::JavaMethodLookup kMethods[] = {
    {"sendMailByIntent", "(" S S ")V", "get Method sendMailByIntent id Failed!"},
    {"popAlertDialog", "(" S ")V", "get Method popAlertDialog id Failed!"},
    {"makeToast", "(" S ")V", "get Method makeToast id Failed!"},
    {"showMoreGame", "()V", "get Method showMoreGame id Failed!"},
    {"go2MarketDetail", "(" S ")V", "get Method go2MarketDetail id Failed!"},
    {"rating", "()V", "get Method rating id Failed!"},
    {"contactUs", "()V", "get Method contactUs id Failed!"},
    {"sendEmailAndAssetPic", "(" S S S ")V", "get Method sendEmailAndAssetPic id Failed!"},
    {"sendEmailAndFilePic", "(" S S S ")V", "get Method sendEmailAndFilePic id Failed!"},
    {"getSdCardPath", "()" S, "get Method getSdCardPath id Failed!"},
    {"checkNetworkAvailable", "()Z", "get Method checkNetworkAvailable id Failed!"},
    {"isTabletAvailable", "()Z", "get Method isTabletAvailable id Failed!"},
    {"densityScale", "()F", "get Method densityScale id Failed!"},
    {"rating", "()V", "get Method rating id Failed!"},
    {"promoFlash", "()V", "get Method promoFlash id Failed!"},
    {"endSession", "()V", "get Method endSession id Failed!"},
    {"refreshDCIM", "(" S ")V", "get Method refreshDCIM id Failed!"},
    {"listAssetFiles", "(" S ")I", "get Method listAssetFiles id Failed!"},
    {"onFlurryEvent", "(" S ")V", "get Method onFlurryEvent id Failed!"},
};
#undef S
// Catches a row added to one list only (19 rows against kCount 19). It can't notice two rows that
// were swapped.
static_assert(std::size(kMethods) == kCount);
}  // namespace

SystemFunctionManager* SystemFunctionManager::s_instance = nullptr;

SystemFunctionManager::SystemFunctionManager() : JavaBridge(kMethods, kCount) {}

SystemFunctionManager* SystemFunctionManager::getInstance() {
    if (!s_instance) s_instance = new SystemFunctionManager();
    return s_instance;
}

// Clearing the pointer lets getInstance build a fresh bridge later. A pointer that a caller kept
// from before is dangling after this, so fetch the instance anew for a call.
void SystemFunctionManager::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

bool SystemFunctionManager::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"get QZSystemFunction class Failed!", "Cache Java Obj Failed!"}, false);
}

// Expands to several statements with a bare return, so it fits only as the body of a void method,
// not under an unbraced if. __VA_OPT__ drops the comma when there are no arguments: showMoreGame
// gives callVoid(kShowMoreGame), makeToast gives callVoid(kMakeToast, text).
#define SALON_QZ_VOID(NAME, INDEX, ...)                                \
    if (!envFor(INDEX)) {                                              \
        logError("SystemFunctionManager::%s() failed!", NAME);         \
        return;                                                        \
    }                                                                  \
    callVoid(INDEX __VA_OPT__(, ) __VA_ARGS__)

// The arguments must agree in number and order with the signature in the table, here two strings.
void SystemFunctionManager::sendMailByIntent(const char* subject, const char* body) {
    SALON_QZ_VOID("sendMailByIntent", kSendMailByIntent, subject, body);
}
void SystemFunctionManager::popAlertDialog(const char* text) { SALON_QZ_VOID("popAlertDialog", kPopAlertDialog, text); }
void SystemFunctionManager::makeToast(const char* text) { SALON_QZ_VOID("makeToast", kMakeToast, text); }
void SystemFunctionManager::showMoreGame() { SALON_QZ_VOID("showMoreGame", kShowMoreGame); }
void SystemFunctionManager::go2MarketDetail(const char* id) { SALON_QZ_VOID("go2MarketDetail", kGo2MarketDetail, id); }
void SystemFunctionManager::rating() { SALON_QZ_VOID("rating", kRating); }
void SystemFunctionManager::contactUs() { SALON_QZ_VOID("contactUs", kContactUs); }
void SystemFunctionManager::sendEmailAndAssetPic(const char* subject, const char* body, const char* picture) {
    SALON_QZ_VOID("sendEmailAndAssetPic", kSendEmailAndAssetPic, subject, body, picture);
}
void SystemFunctionManager::sendEmailAndFilePic(const char* subject, const char* body, const char* picture) {
    SALON_QZ_VOID("sendEmailAndFilePic", kSendEmailAndFilePic, subject, body, picture);
}
void SystemFunctionManager::promoFlash() { SALON_QZ_VOID("promoFlash", kPromoFlash); }
void SystemFunctionManager::endSession() { SALON_QZ_VOID("endSession", kEndSession); }
void SystemFunctionManager::refreshDCIM(const char* path) { SALON_QZ_VOID("refreshDCIM", kRefreshDCIM, path); }
void SystemFunctionManager::onFlurryEvent(const char* event) { SALON_QZ_VOID("onFlurryEvent", kOnFlurryEvent, event); }
#undef SALON_QZ_VOID

std::string SystemFunctionManager::getSdCardPath() {
    if (!envFor(kGetSdCardPath)) {
        logError("SystemFunctionManager::%s() failed!", "getSdCardPath");
        return "";
    }
    return callString(kGetSdCardPath, nullptr).value_or("");
}

// Answers true when Java can't be asked, so true means "not known to be offline" rather than a
// proven connection.
bool SystemFunctionManager::checkNetworkAvailable() {
    if (!envFor(kCheckNetworkAvailable)) {
        logError("SystemFunctionManager::%s() failed!", "checkNetworkAvailable");
        return true;
    }
    return callBoolean(kCheckNetworkAvailable).value_or(true);
}

bool SystemFunctionManager::isTabletAvailable() {
    if (!envFor(kIsTabletAvailable)) {
        logError("SystemFunctionManager::%s() failed!", "isTabletAvailable");
        return true;
    }
    return callBoolean(kIsTabletAvailable).value_or(true);
}

// 0 stands for "unknown" here; a caller that divides by the scale has to test for it first.
float SystemFunctionManager::densityScale() {
    if (!envFor(kDensityScale)) {
        logError("SystemFunctionManager::%s() failed!", "densityScale");
        return 0.0f;
    }
    return callFloat(kDensityScale).value_or(0.0f);
}

// 0 can mean an empty folder as well as a failed call; the two differ only in the log.
int SystemFunctionManager::listAssetFiles(const char* folder) {
    if (!envFor(kListAssetFiles)) {
        logError("SystemFunctionManager::%s() failed!", "listAssetFiles");
        return 0;
    }
    return callInt(kListAssetFiles, folder).value_or(0);
}

// JNI finds this function by its name, which spells the package, class and method
// (com.common.android.jni, QZSystemFunction, nativeInit). Renaming either side alone breaks the
// link.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_QZSystemFunction_nativeInit(JNIEnv* env, jobject thiz) {
    // Traces the entry through the error log; this line doesn't signal a failure.
    bridge::logError("%s", __func__);
    bridge::startBridgeInOrder(env, thiz,
                               [](JNIEnv* e, jobject o) { SystemFunctionManager::getInstance()->init(e, o); });
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_jni_QZSystemFunction_nativeDestroy(JNIEnv*, jobject) {
    bridge::logError("%s", __func__);
    bridge::endBridgeInOrder([] { SystemFunctionManager::destroy(); });
}
