package com.common.android.system;

import com.common.android.desktop.Desktop;
import java.io.File;

/**
 * The desktop's system functions. Dialogs, toasts, mail, rating and the
 * gallery refresh are recorded. Dialogs and toasts are shown as they are;
 * for the mail composer and the store's rating page, which the desktop
 * does not have, it shows what would open there. The storage path is the folder set in
 * "salon.storage"; asset folders are counted under "salon.assets". The
 * checks answer "salon.network" (default true), "salon.tablet" (false),
 * "salon.rated" (false) and the density "salon.density" (1.0).
 */
public class SystemFunction {
    private static SystemFunction instance;

    public static synchronized SystemFunction start() {
        Desktop.loadLibrary();
        SystemFunction bridge = new SystemFunction();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized SystemFunction get() {
        return instance;
    }

    /** What the activity does when it goes away. */
    public static synchronized void stop() {
        if (instance != null) instance.nativeDestroy();
        instance = null;
    }

    public void popAlertDialog(String text) {
        Desktop.enter("SystemFunction", "popAlertDialog", text);
        Desktop.show(text);
    }

    public void makeToast(String text) {
        Desktop.enter("SystemFunction", "makeToast", text);
        Desktop.toast(text);
    }

    public void refreshDCIM(String path) {
        Desktop.enter("SystemFunction", "refreshDCIM", path);
    }

    public int listAssetFiles(String folder) {
        Desktop.enter("SystemFunction", "listAssetFiles", folder);
        String root = Desktop.property("salon.assets");
        if (root == null || folder == null) return 0;
        File[] files = new File(root, folder).listFiles();
        if (files == null) return 0;
        int count = 0;
        for (File f : files)
            if (f.isFile()) ++count;
        return count;
    }

    public String getSdCardPath() {
        Desktop.enter("SystemFunction", "getSdCardPath");
        return Desktop.property("salon.storage");
    }

    public boolean checkNetworkAvailable() {
        Desktop.enter("SystemFunction", "checkNetworkAvailable");
        return Desktop.flag("salon.network", true);
    }

    public boolean isTablet() {
        Desktop.enter("SystemFunction", "isTablet");
        return Desktop.flag("salon.tablet", false);
    }

    public float densityScale() {
        Desktop.enter("SystemFunction", "densityScale");
        String v = Desktop.property("salon.density");
        return v == null ? 1.0f : Float.parseFloat(v);
    }

    public void rateUs() {
        Desktop.enter("SystemFunction", "rateUs");
        Desktop.show("The store would open the game's page here, to rate it");
    }

    public void sendMailByIntent(String subject, String body) {
        Desktop.enter("SystemFunction", "sendMailByIntent", subject, body);
        Desktop.show(mailLine(subject) + ".");
    }

    public void sendEmailAndFilePic(String subject, String body, String picture) {
        Desktop.enter("SystemFunction", "sendEmailAndFilePic", subject, body, picture);
        File file = picture == null ? null : new File(picture);
        if (file != null && file.isFile())
            Desktop.show(mailLine(subject) + ", with the picture " + file.getName() + ".");
        else
            Desktop.show(mailLine(subject) + ", but its picture is missing (" + picture + ").");
    }

    private static String mailLine(String subject) {
        return "The mail app would open here with \"" + subject + "\"";
    }

    public void endSession() {
        Desktop.enter("SystemFunction", "endSession");
    }

    public boolean isRate() {
        Desktop.enter("SystemFunction", "isRate");
        return Desktop.flag("salon.rated", false);
    }

    private native void nativeInit();
    private native void nativeDestroy();
}
