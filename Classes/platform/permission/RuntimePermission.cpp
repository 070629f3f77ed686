/*
 * Carries permission requests to Java and brings the answers back. A request passes from
 * RuntimePermissionManager through RuntimePermission to RuntimePermissionJNI, which calls the one
 * Java method in its table. The answer enters at nativeNotifyGranted, is posted to the main thread
 * and ends in the manager's callback. The callback should be set before asking, because an answer
 * that finds none is dropped.
 */
#include "platform/permission/RuntimePermission.h"

using bridge::logError;

namespace {
// With a single row, the calls below use index 0 directly.
const bridge::JavaMethodLookup kMethods[] = {
    {"requestRuntimePermissions", "(IJ)V", "get MethodRequestPermissons id Failed!"},
};
}  // namespace

RuntimePermissionJNI::RuntimePermissionJNI() : JavaBridge(kMethods, 1) {}

RuntimePermissionJNI* RuntimePermissionJNI::getInstance() {
    static RuntimePermissionJNI* s_instance = new RuntimePermissionJNI();
    return s_instance;
}

bool RuntimePermissionJNI::init(JNIEnv* env, jobject object) {
    logError("%s", "bool RuntimePermissionJNI::init(JNIEnv *, jobject)");
    return initBridge(env, object, {"get PermissionJNI class Failed!", "Cache qzSFJava Failed!"}, false, true);
}

void RuntimePermissionJNI::requestRuntimePermissions(int requestCode, long flags) {
    if (!envFor(0)) {
        logError("RuntimePermissionJNI::%s() failed!", "requestRuntimePermissions");
        return;
    }
    logError("%s %s", __FILE__, "requestRuntimePermissions");
    callVoid(0, requestCode, flags);
}

RuntimePermission* RuntimePermission::getInstance() {
    static RuntimePermission* s_instance = new RuntimePermission();
    return s_instance;
}

void RuntimePermission::requestRuntimePermissions(int requestCode, long flags) {
    RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, flags);
}

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
    static RuntimePermissionManager* s_instance = new RuntimePermissionManager();
    return s_instance;
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, long flags) {
    RuntimePermission::getInstance()->requestRuntimePermissions(requestCode, flags);
}

// Replaces whatever callback was set, whoever owned it. With a null owner the callback cannot be
// removed through clearResultCallback.
void RuntimePermissionManager::setResultCallback(const void* owner, std::function<void(int, bool)> callback) {
    resultCallback = std::move(callback);
    m_owner = owner;
}

void RuntimePermissionManager::clearResultCallback(const void* owner) {
    // m_owner is null while no owner is recorded, so without the first test a null argument would
    // match and clear a callback assigned directly.
    if (!owner || owner != m_owner) return;
    resultCallback = nullptr;
    m_owner = nullptr;
}

// The callback stays set after an answer and hears the results of other requests too, so it has to
// check requestCode itself.
void RuntimePermissionManager::onRuntimePermissionResult(int requestCode, bool granted) {
    if (!resultCallback) return;
    logError("%s", "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback");
    // A copy: the callback may replace or clear itself.
    auto callback = resultCallback;
    callback(requestCode, granted);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env,
                                                                                            jobject thiz) {
    logError("%s", __func__);
    RuntimePermissionJNI::getInstance()->init(env, thiz);
}

extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(
    JNIEnv*, jobject, jint requestCode, jboolean granted) {
    logError("%s", (std::string("----->") + __func__).c_str());
    // Any non-zero boolean counts as granted.
    bool yes = granted != 0;
    logError("%s", (std::string("----->") + __func__ + ",requestCode = " + std::to_string(requestCode) +
                    ",granted = " + (yes ? "1" : "0"))
                       .c_str());
    // Plain values are captured because the work may run after this native call has returned.
    int code = requestCode;
    bridge::runOnMainThread([code, yes] { RuntimePermissionManager::getInstance()->onRuntimePermissionResult(code, yes); });
}
