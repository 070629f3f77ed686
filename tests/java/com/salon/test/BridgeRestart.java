package com.salon.test;

import com.common.android.jni.QZSystemFunction;
import com.common.android.promoflash.PromoFlash;
import com.common.android.system.SystemFunction;

/**
 * Restarts the system, promotion and older system bridges the way an
 * activity being recreated does: each bridge is stopped and started again,
 * from a Java thread of its own that is not the game's main thread.
 */
public class BridgeRestart {
    public static void restartOffThread() throws InterruptedException {
        Thread t = new Thread(() -> {
            SystemFunction.stop();
            SystemFunction.start();
            PromoFlash.stop();
            PromoFlash.start();
            QZSystemFunction.stop();
            QZSystemFunction.start();
        }, "ActivityRestart");
        t.start();
        t.join();
    }

    /** The system bridge stopped from a Java thread, then started on the caller's. */
    public static void stopOffThreadStartHere() throws InterruptedException {
        Thread t = new Thread(SystemFunction::stop, "ActivityStop");
        t.start();
        t.join();
        SystemFunction.start();
    }
}
