// window_matches WINDOW_ID PNG [--notice]: reads what an X window shows and
// compares it pixel by pixel with a screenshot the player wrote (a frame of
// the window's size). Exits 0 when every pixel's colour is the same, 1
// otherwise (with the number of pixels that differ and the first of them).
// With --notice the window must show the screenshot with the Java side's
// dialog over it: every pixel the same but for one solid box in the middle
// of the frame, dark with light writing in it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace {

// A channel of an X pixel by its mask, as 8 bits.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long max = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

int main(int argc, char** argv) {
    const bool notice = argc == 4 && std::string(argv[3]) == "--notice";
    if (argc != 3 && !notice) {
        std::fprintf(stderr, "usage: window_matches WINDOW_ID PNG [--notice]\n");
        return 2;
    }
    engine::setLogToStderr(true);
    auto* shot = new engine::Image();
    if (!shot->initWithImageFile(argv[2])) {
        std::fprintf(stderr, "window_matches: cannot read %s\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_matches: no X display\n");
        return 2;
    }
    Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "window_matches: no window %s\n", argv[1]);
        return 2;
    }
    const int w = shot->getWidth(), h = shot->getHeight();
    if (attributes.width != w || attributes.height != h) {
        std::fprintf(stderr, "window_matches: the window is %dx%d, the screenshot %dx%d\n", attributes.width,
                     attributes.height, w, h);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "window_matches: the window's pixels cannot be read\n");
        return 2;
    }
    const int step = shot->hasAlpha() ? 4 : 3;
    const unsigned char* data = shot->getData();
    long differ = 0, dark = 0, light = 0;
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned r = channel(p, image->red_mask), g = channel(p, image->green_mask),
                           b = channel(p, image->blue_mask);
            const unsigned char* s = data + (size_t(y) * size_t(w) + size_t(x)) * size_t(step);
            if (r == s[0] && g == s[1] && b == s[2]) continue;
            if (!differ++ && !notice)
                std::fprintf(stderr, "window_matches: at (%d, %d) the window shows %u %u %u, the screenshot %u %u %u\n",
                             x, y, r, g, b, s[0], s[1], s[2]);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            dark += r < 90 && g < 90 && b < 90;
            light += r > 200 && g > 200 && b > 200;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    shot->release();
    if (notice) {
        if (!differ) {
            std::fprintf(stderr, "window_matches: the window shows the screenshot and no notice over it\n");
            return 1;
        }
        const long box = long(maxX - minX + 1) * long(maxY - minY + 1);
        std::fprintf(stderr, "window_matches: the window differs in (%d, %d) - (%d, %d): %ld of its %ld pixels, %ld dark, "
                     "%ld light\n", minX, minY, maxX, maxY, differ, box, dark, light);
        const bool solid = differ >= box * 9 / 10,
                   centred = minX > 0 && maxX < w - 1 && minY > 0 && maxY < h - 1 &&
                             std::abs((minX + maxX) - (w - 1)) <= 4 && std::abs((minY + maxY) - (h - 1)) <= 4,
                   written = light > 0 && dark > light;
        if (solid && centred && written) return 0;
        std::fprintf(stderr, "window_matches: that is not a dialog:%s%s%s\n", solid ? "" : " not one solid box;",
                     centred ? "" : " not in the middle of the frame;", written ? "" : " no light writing on dark");
        return 1;
    }
    if (differ) {
        std::fprintf(stderr, "window_matches: %ld of %d pixels differ\n", differ, w * h);
        return 1;
    }
    return 0;
}
