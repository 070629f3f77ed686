package com.common.android.promoflash;

import com.common.android.desktop.Desktop;

/** The desktop's promotion pop-up: the request is recorded. */
public class PromoFlash {
    private static PromoFlash instance;

    public static synchronized PromoFlash start() {
        Desktop.loadLibrary();
        PromoFlash bridge = new PromoFlash();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized void stop() {
        if (instance != null) instance.nativeDestroy();
        instance = null;
    }

    public void doPromoFlash_always() {
        Desktop.enter("PromoFlash", "doPromoFlash_always");
    }

    private native void nativeInit();
    private native void nativeDestroy();
}
