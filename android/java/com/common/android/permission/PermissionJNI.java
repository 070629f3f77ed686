package com.common.android.permission;

import com.common.android.desktop.Desktop;

/**
 * The desktop's runtime permissions. A request is recorded and waits until
 * {@link #answer(boolean)} grants or refuses it, as the system dialog would.
 * With "salon.permissions" set to "grant" or "refuse" the answer comes at
 * once, inside the request.
 */
public class PermissionJNI {
    private static PermissionJNI instance;
    private Integer pendingCode;

    public static synchronized PermissionJNI start() {
        Desktop.loadLibrary();
        PermissionJNI bridge = new PermissionJNI();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized PermissionJNI get() {
        return instance;
    }

    public void requestRuntimePermissions(int requestCode, long flags) {
        Desktop.enter("PermissionJNI", "requestRuntimePermissions", requestCode, flags);
        String mode = Desktop.property("salon.permissions");
        if ("grant".equals(mode) || "refuse".equals(mode)) {
            nativeNotifyGranted(requestCode, "grant".equals(mode));
            return;
        }
        pendingCode = requestCode;
    }

    /** Answers the waiting request, if one waits. */
    public static void answer(boolean granted) {
        PermissionJNI bridge = get();
        if (bridge == null || bridge.pendingCode == null) return;
        int code = bridge.pendingCode;
        bridge.pendingCode = null;
        Desktop.deliver(() -> bridge.nativeNotifyGranted(code, granted));
    }

    private native void nativeInit();
    private native void nativeNotifyGranted(int requestCode, boolean granted);
}
