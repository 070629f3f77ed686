package com.common.android.desktop;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;

/**
 * What the app's activity does for the bridges on a phone, done for the
 * desktop: loads the game library, builds every bridge object and hands it
 * to the native side. Every bridge method the native side calls is written
 * into one record ("Class.method(arg, arg)") that the native tests read back
 * with {@link #drainRecord()}, together with the name of the calling thread.
 * What a phone would put in front of the person (an alert, a toast, or, for
 * a page the desktop cannot open, a line saying what would open there) is
 * kept apart, for {@link #drainShown()}: the player shows it over the frame.
 *
 * Settings are system properties, read at each call so that a test can change
 * them while the program runs:
 *   salon.library   absolute path of libsalon.so (required to start)
 *   salon.storage   the external storage folder (unset: no storage)
 *   salon.assets    the asset folder whose files listAssetFiles counts
 */
public final class Desktop {
    private static final List<String> record = new ArrayList<>();
    private static final List<String> threads = new ArrayList<>();
    private static final Set<String> failNext = new HashSet<>();
    private static final List<String> shown = new ArrayList<>();
    private static boolean loaded;
    private static boolean offThread;

    private Desktop() {}

    public static synchronized void loadLibrary() {
        if (loaded) return;
        String path = System.getProperty("salon.library");
        if (path == null || path.isEmpty()) throw new IllegalStateException("salon.library is not set");
        System.load(path);
        loaded = true;
    }

    /** Starts every bridge in the order the app does: ads and analytics first. */
    public static void startAll() {
        loadLibrary();
        com.common.android.ads.jni.BannerAdsJni.start();
        com.common.android.ads.jni.RectAdsJni.start();
        com.common.android.ads.jni.NativeBannerAdsJni.start();
        com.common.android.ads.jni.InterstitialAdsJni.start();
        com.common.android.ads.jni.CrosspromoAdsJni.start();
        com.common.android.ads.jni.RewardedAdsJni.start();
        com.common.android.analyticscenter.AnalyticsCenterJni.start();
        com.common.android.system.SystemFunction.start();
        com.common.android.promoflash.PromoFlash.start();
        com.common.android.moregame.MoreGamesJni.start();
        com.common.android.permission.PermissionJNI.start();
        com.common.android.jni.QZSystemFunction.start();
    }

    public static synchronized String[] drainRecord() {
        String[] out = record.toArray(new String[0]);
        record.clear();
        threads.clear();
        return out;
    }

    /**
     * What the desktop puts in front of the person in place of the phone's
     * alert dialog or of a page it has not got: it waits for the person, as
     * the dialog does. Kept as "dialog: TEXT".
     */
    public static void show(String text) {
        keepShown("dialog", text);
    }

    /** A toast: it goes by itself after a few seconds. Kept as "toast: TEXT". */
    public static void toast(String text) {
        keepShown("toast", text);
    }

    private static synchronized void keepShown(String kind, String text) {
        if (text != null && !text.isEmpty()) shown.add(kind + ": " + text);
    }

    /** What was shown since the last drain, in order. */
    public static synchronized String[] drainShown() {
        String[] out = shown.toArray(new String[0]);
        shown.clear();
        return out;
    }

    /** Thread names of the calls recorded since the last drain, in order. */
    public static synchronized String[] callThreads() {
        return threads.toArray(new String[0]);
    }

    public static void setProperty(String key, String value) {
        if (value == null) System.clearProperty(key);
        else System.setProperty(key, value);
    }

    /** The next call of "Class.method" throws, as a misbehaving service would. */
    public static synchronized void failNextCall(String classAndMethod) {
        failNext.add(classAndMethod);
    }

    /** While set, the event drivers report from a Java thread of their own. */
    public static synchronized void setDeliverOffThread(boolean on) {
        offThread = on;
    }

    /** Runs an event report on the caller's thread, or on a new thread when asked to. */
    public static void deliver(Runnable report) {
        boolean other;
        synchronized (Desktop.class) {
            other = offThread;
        }
        if (!other) {
            report.run();
            return;
        }
        Thread t = new Thread(report, "JavaBridgeThread");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Records one call; throws when that call was told to fail. */
    public static void enter(String cls, String method, Object... args) {
        StringBuilder b = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(", ");
            b.append(text(args[i]));
        }
        b.append(')');
        boolean fail;
        synchronized (Desktop.class) {
            record.add(b.toString());
            threads.add(Thread.currentThread().getName());
            fail = failNext.remove(cls + "." + method);
        }
        if (fail) throw new IllegalStateException("desktop failure in " + cls + "." + method);
    }

    public static String text(Object o) {
        if (o == null) return "null";
        if (o instanceof String[]) {
            String[] a = (String[]) o;
            StringBuilder b = new StringBuilder("[");
            for (int i = 0; i < a.length; ++i) {
                if (i > 0) b.append(", ");
                b.append(a[i]);
            }
            return b.append(']').toString();
        }
        if (o instanceof HashMap) {
            Map<String, String> sorted = new TreeMap<>();
            for (Map.Entry<?, ?> e : ((HashMap<?, ?>) o).entrySet())
                sorted.put(String.valueOf(e.getKey()), String.valueOf(e.getValue()));
            return sorted.toString();
        }
        return o.toString();
    }

    public static String property(String key) {
        String v = System.getProperty(key);
        return v == null || v.isEmpty() ? null : v;
    }

    public static boolean flag(String key, boolean fallback) {
        String v = property(key);
        return v == null ? fallback : Boolean.parseBoolean(v);
    }
}
