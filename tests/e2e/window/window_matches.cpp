// window_matches WINDOW_ID PNG: reads what an X window shows and compares it
// pixel by pixel with a screenshot the player wrote (a frame of the window's
// size). Exits 0 when every pixel's colour is the same, 1 otherwise (with
// the number of pixels that differ and the first of them).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_matches WINDOW_ID PNG\n");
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
    long differ = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned r = channel(p, image->red_mask), g = channel(p, image->green_mask),
                           b = channel(p, image->blue_mask);
            const unsigned char* s = data + (size_t(y) * size_t(w) + size_t(x)) * size_t(step);
            if (r == s[0] && g == s[1] && b == s[2]) continue;
            if (!differ++)
                std::fprintf(stderr, "window_matches: at (%d, %d) the window shows %u %u %u, the screenshot %u %u %u\n",
                             x, y, r, g, b, s[0], s[1], s[2]);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    shot->release();
    if (differ) {
        std::fprintf(stderr, "window_matches: %ld of %d pixels differ\n", differ, w * h);
        return 1;
    }
    return 0;
}
