// Runtime permissions: a scene sets the answer callback, asks, and hears the
// Java side's answer later through nativeNotifyGranted (on the main thread;
// an answer from another thread is queued to it).
//
// Ownership: the callback captures its scene, so a scene that goes must not
// leave it behind. `setResultCallback(owner, fn)` remembers who set it and
// `clearResultCallback(owner)` clears it only when that owner's callback is
// still the one set (a newer scene's callback stays). Assigning
// `resultCallback` directly also works and is never cleared for you.
#pragma once

#include <jni.h>

#include <functional>

#include "platform/jni/BridgeCall.h"

class RuntimePermissionJNI : public bridge::JavaBridge {
public:
    static RuntimePermissionJNI* getInstance();
    bool init(JNIEnv* env, jobject object);
    void requestRuntimePermissions(int requestCode, long flags);

private:
    RuntimePermissionJNI();
};

class RuntimePermission {
public:
    static RuntimePermission* getInstance();
    void requestRuntimePermissions(int requestCode, long flags);

private:
    RuntimePermission() = default;
};

class RuntimePermissionManager {
public:
    static RuntimePermissionManager* getInstance();

    void requestRuntimePermissions(int requestCode, long flags);

    void setResultCallback(const void* owner, std::function<void(int, bool)> callback);
    void clearResultCallback(const void* owner);

    // The answer from the Java side.
    void onRuntimePermissionResult(int requestCode, bool granted);

    std::function<void(int, bool)> resultCallback;

private:
    RuntimePermissionManager() = default;
    const void* m_owner = nullptr;
};
