package com.plumwick.android_velvetlanternstudio;

import com.common.android.desktop.Desktop;

/**
 * The app's activity, as far as the game calls it: opening a web page is
 * recorded, and the desktop says which page the browser would open.
 */
public final class AppActivity {
    private AppActivity() {}

    public static void openURL(String url) {
        Desktop.enter("AppActivity", "openURL", url);
        Desktop.show("The browser would open " + url + " here");
    }
}
