/*
 * Offers native code a set of Java system services, and a promotion pop-up with a bridge of its
 * own. A call first checks with envFor that its method can be reached, then goes out by its index
 * in the method table; when that fails it logs a line and, where a result is due, gives a fixed
 * fallback. Java starts and ends both bridges through the native functions at the end, which keep
 * start and end in order. Instances are made on demand and may be replaced during a run.
 */
#include "platform/system/SystemFunctionJNI.h"

using bridge::logError;

namespace {
// Row numbers in kMethods. If the rows for kIsTablet and kDensityScale changed places, callBoolean
// would be used on a method that returns a float.
enum : size_t {
    kPopAlertDialog, kMakeToast, kRefreshDCIM, kListAssetFiles, kGetSdCardPath, kCheckNetworkAvailable, kIsTablet,
    kDensityScale, kRateUs, kSendMailByIntent, kSendEmailAndFilePic, kEndSession, kIsRate, kCount
};

const bridge::JavaMethodLookup kMethods[] = {
    {"popAlertDialog", "(Ljava/lang/String;)V", "get Method popAlertDialog id Failed!"},
    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!"},
    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!"},
    {"listAssetFiles", "(Ljava/lang/String;)I", "get MethodListAsset id Failed!"},
    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!"},
    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!"},
    {"isTablet", "()Z", "get MethodIsTableAvailable id Failed!"},
    {"densityScale", "()F", "get MethodDensityScale id Failed!"},
    {"rateUs", "()V", "get MethodRateUs id Failed!"},
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", "get MethodSendEmail id Failed!"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndFilePic id Failed!"},
    {"endSession", "()V", "get MethodEndSession id Failed!"},
    {"isRate", "()Z", "get MethodHasRated id Failed!"},
};
// Compares the number of rows with the enum; the order has to be kept by hand.
static_assert(std::size(kMethods) == kCount);

// A table of one, so PromoFlshJNI uses index 0.
const bridge::JavaMethodLookup kPromoMethods[] = {
    {"doPromoFlash_always", "()V", "get MethodDoPromoFlsh id Failed!"},
};

// Logs the source path and the operation name. The methods that use it do so after envFor has
// succeeded, so the line marks a call about to be made.
void trace(const char* operation) { logError("%s %s", __FILE__, operation); }
}  // namespace

SystemFunctionJNI* SystemFunctionJNI::s_instance = nullptr;

SystemFunctionJNI::SystemFunctionJNI() : JavaBridge(kMethods, kCount) {}

// Makes a new instance after destroy(), so callers should fetch the pointer each time and not keep
// it.
SystemFunctionJNI* SystemFunctionJNI::getInstance() {
    if (!s_instance) s_instance = new SystemFunctionJNI();
    return s_instance;
}

// Deleting null does nothing, so a second destroy() in a row is harmless. Clearing the pointer is
// what lets getInstance() start afresh.
void SystemFunctionJNI::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

bool SystemFunctionJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"get SystemFunction class Failed!", "Cache Java Obj Failed!"}, false);
}

void SystemFunctionJNI::popAlertDialog(const char* text) {
    // Separates two failures in the log: a Java object is present but lacks this method, or the
    // bridge cannot be used at all.
    if (hasObject() && !hasMethod(kPopAlertDialog)) {
        logError("pop error!MethodPopAlertDialog is null");
        return;
    }
    if (!envFor(kPopAlertDialog)) {
        logError("SystemFunctionJNI::popAlertDialog() failed!");
        return;
    }
    callVoid(kPopAlertDialog, text);
}

void SystemFunctionJNI::makeToast(const char* text) {
    if (!envFor(kMakeToast)) {
        logError("SystemFunctionJNI::makeToast() failed!");
        return;
    }
    callVoid(kMakeToast, text);
}

void SystemFunctionJNI::refreshDCIM(const std::string& path) {
    if (!envFor(kRefreshDCIM)) {
        logError("SystemFunctionJNI::%s() failed!", "refreshDCIM");
        return;
    }
    trace("refreshDCIM");
    callVoid(kRefreshDCIM, path);
}

// 0 is also the answer when the call fails, so a caller cannot tell that from a zero returned by
// Java.
int SystemFunctionJNI::listAssetFiles(const std::string& folder) {
    if (!envFor(kListAssetFiles)) {
        logError("SystemFunctionJNI::%s() failed!", "listAssetFiles");
        return 0;
    }
    trace("listAssetFiles");
    return callInt(kListAssetFiles, folder).value_or(0);
}

// Empty when the bridge or the call fails, so test for that before building a path from it.
std::string SystemFunctionJNI::getSdCardPath() {
    if (!envFor(kGetSdCardPath)) {
        logError("SystemFunctionJNI::getSdCardPath() failed!");
        return "";
    }
    return callString(kGetSdCardPath, nullptr).value_or("");
}

// Without an answer from Java the network counts as available, so a missing bridge does not block
// online features.
bool SystemFunctionJNI::checkNetworkAvailable() {
    if (!envFor(kCheckNetworkAvailable)) {
        logError("SystemFunctionJNI::checkNetworkAvailable() failed!");
        return true;
    }
    return callBoolean(kCheckNetworkAvailable).value_or(true);
}

// Falls back to true, so a device counts as a tablet until Java says otherwise.
bool SystemFunctionJNI::isTabletAvailable() {
    if (!envFor(kIsTablet)) {
        logError("SystemFunctionJNI::isTabletAvailable() failed!");
        return true;
    }
    return callBoolean(kIsTablet).value_or(true);
}

// 0 means that no density is known; code that divides by this value has to allow for it.
float SystemFunctionJNI::densityScale() {
    if (!envFor(kDensityScale)) {
        logError("SystemFunctionJNI::densityScale() failed!");
        return 0.0f;
    }
    return callFloat(kDensityScale).value_or(0.0f);
}

void SystemFunctionJNI::rateUs() {
    if (!envFor(kRateUs)) {
        logError("SystemFunctionJNI::%s() failed!", "rateUs");
        return;
    }
    trace("rateUs");
    callVoid(kRateUs);
}

void SystemFunctionJNI::sendEmail(const char* subject, const char* body) {
    if (!envFor(kSendMailByIntent)) {
        logError("SystemFunctionJNI::%s() failed!", "sendEmail");
        return;
    }
    // Java takes two strings here, so the signature would not reveal a swapped subject and body.
    callVoid(kSendMailByIntent, subject, body);
}

void SystemFunctionJNI::sendEmailAndFilePic(const char* subject, const char* body, const char* picturePath) {
    if (!envFor(kSendEmailAndFilePic)) {
        logError("SystemFunctionJNI::%s() failed!", "sendEmailAndFilePic");
        return;
    }
    callVoid(kSendEmailAndFilePic, subject, body, picturePath);
}

void SystemFunctionJNI::endSession() {
    if (!envFor(kEndSession)) {
        logError("SystemFunctionJNI::%s() failed!", "endSession");
        return;
    }
    trace("endSession");
    callVoid(kEndSession);
}

// Falls back to true: when Java cannot be asked, the user counts as having rated.
bool SystemFunctionJNI::hasRated() {
    if (!envFor(kIsRate)) {
        logError("SystemFunctionJNI::hasRated() failed!");
        return true;
    }
    return callBoolean(kIsRate).value_or(true);
}

// ---- promotion pop-up ----

PromoFlshJNI* PromoFlshJNI::s_instance = nullptr;

PromoFlshJNI::PromoFlshJNI() : JavaBridge(kPromoMethods, 1) {}

// Has its own instance, so ending the system bridge leaves this one in place, and the reverse.
PromoFlshJNI* PromoFlshJNI::getInstance() {
    if (!s_instance) s_instance = new PromoFlshJNI();
    return s_instance;
}

void PromoFlshJNI::destroy() {
    delete s_instance;
    s_instance = nullptr;
}

bool PromoFlshJNI::init(JNIEnv* env, jobject object) {
    return initBridge(env, object, {"get PromoFlash class Failed!", "Cache Java Obj Failed!"}, false);
}

// Index 0 is doPromoFlash_always, the single row of kPromoMethods.
void PromoFlshJNI::doPromoFlash() {
    if (!envFor(0)) {
        logError("PromoFlshJNI::doPromoFlash() failed!");
        return;
    }
    callVoid(0);
}

// ---- natives ----

namespace {
// Both ends of these bridges are main-thread state like any other, and they
// must keep the order the Java side gave them: a restart from another thread
// (destroy, then init) must not leave the fresh bridge destroyed.
template <class B>
void startInOrder(JNIEnv* env, jobject object) {
    // The lambda captures nothing and uses the e and o it is given. A JNIEnv belongs to one thread
    // and a local reference to one native call, so the outer env and object must not be carried
    // into work that may run later.
    bridge::startBridgeInOrder(env, object, [](JNIEnv* e, jobject o) { B::getInstance()->init(e, o); });
}

template <class B>
void destroyInOrder() {
    // Goes through the ordered path as well, so that a destroy followed by an init is carried out
    // in that sequence.
    bridge::endBridgeInOrder([] { B::destroy(); });
}
}  // namespace

// Hands the Java object to the bridge; calls made before this has taken effect get the fallbacks
// above.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env, jobject thiz) {
    startInOrder<SystemFunctionJNI>(env, thiz);
}

// Deletes the native instance. A later getInstance() makes one that has no Java object until
// nativeInit is called again.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv*, jobject) {
    destroyInOrder<SystemFunctionJNI>();
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_promoflash_PromoFlash_nativeInit(JNIEnv* env, jobject thiz) {
    startInOrder<PromoFlshJNI>(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_promoflash_PromoFlash_nativeDestroy(JNIEnv*, jobject) {
    destroyInOrder<PromoFlshJNI>();
}
