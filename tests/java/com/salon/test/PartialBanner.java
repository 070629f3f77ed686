package com.salon.test;

import com.common.android.desktop.Desktop;

/**
 * A banner bridge whose third method is missing, to show what the native
 * side does with an incomplete Java class: the first two calls reach Java,
 * every later one takes its fallback.
 */
public class PartialBanner {
    public void preload() {
        Desktop.enter("PartialBanner", "preload");
    }

    public void setAutoShow(boolean on) {
        Desktop.enter("PartialBanner", "setAutoShow", on);
    }
}
