package com.common.android.moregame;

import com.common.android.desktop.Desktop;
import java.util.ArrayList;
import java.util.HashMap;

/**
 * The desktop's more-games service. Nothing is downloaded: the icon list is
 * "salon.moregames.icons" (paths separated by '|'), the pictures are
 * "salon.moregames.button", ".small", ".default" and ".first" (unset: no
 * picture). {@link #driveIconsDownloaded()} reports a finished download.
 * The page itself is not there: the desktop says it would open.
 */
public class MoreGamesJni {
    private static MoreGamesJni instance;

    public static synchronized MoreGamesJni start() {
        Desktop.loadLibrary();
        MoreGamesJni bridge = new MoreGamesJni();
        instance = bridge;
        bridge.nativeInit();
        return bridge;
    }

    public static synchronized MoreGamesJni get() {
        return instance;
    }

    public void init() {
        Desktop.enter("MoreGamesJni", "init");
    }

    public void refreshIcons() {
        Desktop.enter("MoreGamesJni", "refreshIcons");
    }

    public void show(int type, HashMap<String, String> params) {
        Desktop.enter("MoreGamesJni", "show", type, params);
        Desktop.show("The publisher's more-games page would open here");
    }

    public ArrayList<String> getIconsPath() {
        Desktop.enter("MoreGamesJni", "getIconsPath");
        ArrayList<String> icons = new ArrayList<>();
        String list = Desktop.property("salon.moregames.icons");
        if (list != null)
            for (String p : list.split("\\|"))
                if (!p.isEmpty()) icons.add(p);
        return icons;
    }

    public String getButtonImagePath() {
        Desktop.enter("MoreGamesJni", "getButtonImagePath");
        return Desktop.property("salon.moregames.button");
    }

    public String getDefaultAppIconPath() {
        Desktop.enter("MoreGamesJni", "getDefaultAppIconPath");
        return Desktop.property("salon.moregames.default");
    }

    public String getFirstAppIconPath() {
        Desktop.enter("MoreGamesJni", "getFirstAppIconPath");
        return Desktop.property("salon.moregames.first");
    }

    public String getSmallButtonImagePath() {
        Desktop.enter("MoreGamesJni", "getSmallButtonImagePath");
        return Desktop.property("salon.moregames.small");
    }

    public static void driveIconsDownloaded() {
        Desktop.deliver(() -> get().nativeMoreGamesIconDownloaded());
    }

    private native void nativeInit();
    private native void nativeMoreGamesIconDownloaded();
}
