package com.common.android.jni;

import com.common.android.desktop.Desktop;

/** The older system-functions bridge: still started and answering, every call recorded. */
public class QZSystemFunction {
    private static QZSystemFunction instance;

    public static synchronized QZSystemFunction start() {
        Desktop.loadLibrary();
        QZSystemFunction bridge = new QZSystemFunction();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized void stop() {
        if (instance != null) instance.nativeDestroy();
        instance = null;
    }

    public void sendMailByIntent(String subject, String body) { Desktop.enter("QZSystemFunction", "sendMailByIntent", subject, body); }
    public void popAlertDialog(String text) { Desktop.enter("QZSystemFunction", "popAlertDialog", text); }
    public void makeToast(String text) { Desktop.enter("QZSystemFunction", "makeToast", text); }
    public void showMoreGame() { Desktop.enter("QZSystemFunction", "showMoreGame"); }
    public void go2MarketDetail(String id) { Desktop.enter("QZSystemFunction", "go2MarketDetail", id); }
    public void rating() { Desktop.enter("QZSystemFunction", "rating"); }
    public void contactUs() { Desktop.enter("QZSystemFunction", "contactUs"); }
    public void sendEmailAndAssetPic(String subject, String body, String picture) { Desktop.enter("QZSystemFunction", "sendEmailAndAssetPic", subject, body, picture); }
    public void sendEmailAndFilePic(String subject, String body, String picture) { Desktop.enter("QZSystemFunction", "sendEmailAndFilePic", subject, body, picture); }
    public String getSdCardPath() { Desktop.enter("QZSystemFunction", "getSdCardPath"); return Desktop.property("salon.storage"); }
    public boolean checkNetworkAvailable() { Desktop.enter("QZSystemFunction", "checkNetworkAvailable"); return Desktop.flag("salon.network", true); }
    public boolean isTabletAvailable() { Desktop.enter("QZSystemFunction", "isTabletAvailable"); return Desktop.flag("salon.tablet", false); }
    public float densityScale() { Desktop.enter("QZSystemFunction", "densityScale"); return 1.0f; }
    public void promoFlash() { Desktop.enter("QZSystemFunction", "promoFlash"); }
    public void endSession() { Desktop.enter("QZSystemFunction", "endSession"); }
    public void refreshDCIM(String path) { Desktop.enter("QZSystemFunction", "refreshDCIM", path); }
    public int listAssetFiles(String folder) { Desktop.enter("QZSystemFunction", "listAssetFiles", folder); return 0; }
    public void onFlurryEvent(String event) { Desktop.enter("QZSystemFunction", "onFlurryEvent", event); }

    private native void nativeInit();
    private native void nativeDestroy();
}
