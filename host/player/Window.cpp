#include "host/player/Window.h"

#ifdef SALON_WINDOW

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "host/player/Notice.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALON_WINDOW_LSAN 1
#include <sanitizer/lsan_interface.h>
#endif
#endif

namespace player {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSlot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
// In the background the window waits for its events at most this long, so
// that the caller's own checks (signals, the Java side) go on.
constexpr int kBackgroundWaitMs = 100;
constexpr int kKeyBack = 6;

// The window system's libraries (X, the GL driver SDL loads and unloads at
// run time) keep allocations of their own for the life of the display
// connection, out of the leak checker's sight once unloaded: what they
// allocate inside SDL calls is not counted as the game's.
struct PlatformAllocations {
    PlatformAllocations() {
#ifdef SALON_WINDOW_LSAN
        __lsan_disable();
#endif
    }
    ~PlatformAllocations() {
#ifdef SALON_WINDOW_LSAN
        __lsan_enable();
#endif
    }
};

// Where the frame goes in an area of w x h: the largest rectangle of the
// frame's aspect, centred; the rest is black bars.
SDL_Rect fitFrame(int w, int h, int fw, int fh) {
    SDL_Rect r;
    if (int64_t(w) * fh <= int64_t(h) * fw) {
        r.w = w;
        r.h = std::max(1, int(int64_t(w) * fh / fw));
    } else {
        r.h = h;
        r.w = std::max(1, int(int64_t(h) * fw / fh));
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// The frame buffer (rows bottom to top, RGBA bytes) into a 32-bit surface of
// the frame's size, rows top to bottom, in the surface's own format: the one
// pass over the pixels the window needs.
void convertFrame(const engine::utils::FrameBufferView& view, SDL_Surface* to, int x0, int y0) {
    const SDL_PixelFormat* f = to->format;
    const uint32_t rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, a = f->Amask;
    const int w = view.width, h = view.height;
    for (int y = 0; y < h; ++y) {
        const uint32_t* __restrict src = view.pixels + size_t(h - 1 - y) * size_t(w);
        uint32_t* __restrict dst =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(to->pixels) + size_t(y0 + y) * size_t(to->pitch)) +
            x0;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[x];
            dst[x] = ((p & 0xff) << rs) | (((p >> 8) & 0xff) << gs) | (((p >> 16) & 0xff) << bs) | a;
        }
    }
}

class SdlWindow : public Window {
public:
    explicit SdlWindow(const WindowSettings& s) : m_settings(s) {}
    ~SdlWindow() override;
    bool open(std::string& why);
    void frame() override;
    bool closed() const override { return m_closed; }
    std::string takeLetters() override {
        std::string out;
        out.swap(m_letters);
        return out;
    }
    void sendToBackground(bool on, const char* why) override { background(on, why); }
    void notice(const std::string& entry) override {
        NoticeKind kind;
        std::string text;
        if (!readShown(entry, kind, text)) return;
        m_notice.show(text, kind, Clock::now());
        m_needsShow = true;
    }

private:
    struct FrameTimes {
        Clock::duration work{}, draw{}, copy{}, present{};
    };
    void events();
    void handle(const SDL_Event& e);
    void touch(engine::EventDispatcher::TouchPhase phase, int x, int y);
    void background(bool on, const char* why);
    bool backgroundFrame();
    bool show(FrameTimes& t);
    void account(const FrameTimes& times);
    void accountBackground();
    void restartStats(Clock::time_point now);
    void tell(const char* line, Clock::time_point now);

    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_stage = nullptr;  // the frame in the window's format, when it is scaled
    int m_windowWidth = 1, m_windowHeight = 1;  // in window points, as the events last told
    bool m_closed = false;
    bool m_fingerDown = false;
    bool m_background = false;
    bool m_needsShow = true;                 // exposed or resized since the last present
    unsigned long long m_framesShown = ~0ull;  // the frame buffer's count at the last present
    std::string m_letters;
    Notice m_notice;
    bool m_noticeShown = false;  // the last present showed the notice

    bool m_started = false;
    Clock::time_point m_frameStart;  // when the current frame began
    Clock::time_point m_slotEnd;     // when the next frame may begin

    // Once a second: frames, the summed times and the worst work time; in the
    // background the frames drawn and the presents.
    Clock::time_point m_statsStart;
    int m_statsFrames = 0;
    FrameTimes m_statsSum;
    Clock::duration m_statsWorst{};
    unsigned long long m_statsDrawnAtStart = 0;
    int m_statsPresents = 0;
};

SdlWindow::~SdlWindow() {
    PlatformAllocations platform;
    if (m_stage) SDL_FreeSurface(m_stage);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(std::string& why) {
    PlatformAllocations platform;
    SDL_SetMainReady();
    // The frame is drawn by our renderer; the window only needs its pixels
    // put on the screen (X: a shared-memory image), not a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no window can be opened: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing (the
    // game would play unseen): that is no window either.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        why = std::string("no window can be opened: no display to show it on (SDL has only its '") +
              (driver ? driver : "none") + "' video driver; is DISPLAY set?)";
        return false;
    }
    const int fw = m_settings.frameWidth, fh = m_settings.frameHeight;
    // The frame's own size where the screen has room, else the largest size
    // of the frame's aspect that fits.
    double scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0, double(usable.w) / fw, double(usable.h) / fh});
    const int ww = std::max(1, int(std::floor(fw * scale))), wh = std::max(1, int(std::floor(fh * scale)));
    m_window = SDL_CreateWindow("salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        why = std::string("no window can be opened: ") + SDL_GetError();
        return false;
    }
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        why = std::string("the window has no pixels to show the frame in: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(m_window);
    return true;
}

void SdlWindow::touch(engine::EventDispatcher::TouchPhase phase, int x, int y) {
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = d->getOpenGLView();
    if (!view) return;
    // A window point is a frame pixel by scaling alone. A finger cannot
    // leave the screen: the letterbox bars and the outside of a captured
    // drag count as the frame's edge.
    const int fw = m_settings.frameWidth, fh = m_settings.frameHeight;
    const SDL_Rect r = fitFrame(m_windowWidth, m_windowHeight, fw, fh);
    double px = std::clamp((x + 0.5 - r.x) * fw / r.w, 0.5, fw - 0.5);
    double py = std::clamp((y + 0.5 - r.y) * fh / r.h, 0.5, fh - 0.5);
    engine::Vec2 p = view->convertFramePixelToPoint(px, py);
    d->getEventDispatcher()->queueTouch(phase, 0, p.x, p.y);
}

void SdlWindow::background(bool on, const char* why) {
    if (on == m_background) return;
    m_background = on;
    engine::Application* app = engine::Application::getInstance();
    std::printf("salon: %s (%s)\n", on ? "to the background" : "back to the foreground", why);
    std::fflush(stdout);
    // Each side keeps its own figures; back in the foreground the frames
    // start afresh (the time away is no frame's dt).
    restartStats(Clock::now());
    if (!on) {
        m_started = false;
        m_slotEnd = {};
    }
    if (!app) return;
    if (on)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

void SdlWindow::handle(const SDL_Event& e) {
    using P = engine::EventDispatcher::TouchPhase;
    switch (e.type) {
        case SDL_QUIT: m_closed = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_closed = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) background(true, "the window was minimised");
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) background(false, "the window was restored");
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_needsShow = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Taken in the events' order: a click queued before the
                // resize is where it was on the window as it was.
                m_windowWidth = std::max(1, int(e.window.data1));
                m_windowHeight = std::max(1, int(e.window.data2));
                m_needsShow = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            m_fingerDown = true;
            m_notice.putAway();
            touch(P::Began, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (m_fingerDown && e.motion.which != SDL_TOUCH_MOUSEID) touch(P::Moved, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !m_fingerDown) break;
            m_fingerDown = false;
            touch(P::Ended, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F9) background(true, "F9");
            if (k == SDLK_F10) background(false, "F10");
            if (k >= SDLK_a && k <= SDLK_z) m_letters += static_cast<char>('a' + (k - SDLK_a));
            break;
        }
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE) {
                m_notice.putAway();
                engine::Director::getInstance()->getEventDispatcher()->queueKey(kKeyBack, false);
            }
            break;
        }
        default: break;
    }
}

void SdlWindow::events() {
    SDL_Event e;
    for (;;) {
        bool got;
        {
            PlatformAllocations platform;
            got = SDL_PollEvent(&e);
        }
        if (!got) break;
        handle(e);
    }
}

// The last frame drawn, into the window: one pass over its pixels into the
// window's own (scaled to fit when the window is not the frame's size), the
// bars black, then the present. False when there is nothing to show.
bool SdlWindow::show(FrameTimes& t) {
    PlatformAllocations platform;
    const engine::utils::FrameBufferView view = engine::utils::frameBufferView();
    const int fw = m_settings.frameWidth, fh = m_settings.frameHeight;
    if (!view.pixels || view.width != fw || view.height != fh) return false;
    const Clock::time_point t0 = Clock::now();
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || surface->w < 1 || surface->h < 1) return false;
    const SDL_Rect to = fitFrame(surface->w, surface->h, fw, fh);
    const bool direct = surface->format->BytesPerPixel == 4 && to.w == fw && to.h == fh;
    if (direct) {
        convertFrame(view, surface, to.x, to.y);
    } else {
        const uint32_t format =
            surface->format->BytesPerPixel == 4 ? surface->format->format : uint32_t(SDL_PIXELFORMAT_RGB888);
        if (m_stage && m_stage->format->format != format) {
            SDL_FreeSurface(m_stage);
            m_stage = nullptr;
        }
        if (!m_stage) m_stage = SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, format);
        if (!m_stage) return false;
        convertFrame(view, m_stage, 0, 0);
        SDL_Rect dst = to;
        if (m_stage->format->format == surface->format->format)
            SDL_SoftStretchLinear(m_stage, nullptr, surface, &dst);
        else
            SDL_BlitScaled(m_stage, nullptr, surface, &dst);
    }
    // The bars, above and below or left and right of the frame.
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {{0, 0, surface->w, to.y},
                             {0, to.y + to.h, surface->w, surface->h - to.y - to.h},
                             {0, to.y, to.x, to.h},
                             {to.x + to.w, to.y, surface->w - to.x - to.w, to.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    // The Java side's alert or toast, over the frame as the window shows it.
    m_noticeShown = m_notice.up(t0) && surface->format->BytesPerPixel == 4;
    if (m_noticeShown) {
        const SDL_PixelFormat* f = surface->format;
        NoticeCanvas canvas{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                            f->Rshift, f->Gshift, f->Bshift, f->Amask};
        m_notice.draw(canvas, to.x, to.y, to.w, to.h);
    }
    const Clock::time_point t1 = Clock::now();
    SDL_UpdateWindowSurface(m_window);
    t.copy = t1 - t0;
    t.present = Clock::now() - t1;
    m_needsShow = false;
    m_framesShown = view.frames;
    return true;
}

void SdlWindow::restartStats(Clock::time_point now) {
    m_statsStart = now;
    m_statsFrames = 0;
    m_statsSum = {};
    m_statsWorst = {};
    m_statsDrawnAtStart = engine::utils::frameBufferView().frames;
    m_statsPresents = 0;
}

// A second's line: to the title, and out with stats on; the figures start
// again.
void SdlWindow::tell(const char* line, Clock::time_point now) {
    SDL_SetWindowTitle(m_window, line);
    if (m_settings.stats) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    restartStats(now);
}

void SdlWindow::account(const FrameTimes& t) {
    ++m_statsFrames;
    m_statsSum.work += t.work;
    m_statsSum.draw += t.draw;
    m_statsSum.copy += t.copy;
    m_statsSum.present += t.present;
    m_statsWorst = std::max(m_statsWorst, t.work);
    Clock::time_point now = Clock::now();
    double span = std::chrono::duration<double>(now - m_statsStart).count();
    if (span < 1.0) return;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const FrameTimes& sum = m_statsSum;
    const double n = m_statsFrames;
    char line[240];
    std::snprintf(line, sizeof line,
                  "salon - %.0f fps, frame %.1f ms (worst %.1f ms): update %.1f, draw %.1f, scale/copy %.1f, "
                  "present %.1f ms",
                  n / span, ms(sum.work) / n, ms(m_statsWorst), ms(sum.work - sum.draw - sum.copy - sum.present) / n,
                  ms(sum.draw) / n, ms(sum.copy) / n, ms(sum.present) / n);
    tell(line, now);
}

void SdlWindow::accountBackground() {
    Clock::time_point now = Clock::now();
    double span = std::chrono::duration<double>(now - m_statsStart).count();
    if (span < 1.0) return;
    char line[160];
    std::snprintf(line, sizeof line, "salon - in the background: %llu frames drawn, %d presents in %.1f s",
                  engine::utils::frameBufferView().frames - m_statsDrawnAtStart, m_statsPresents, span);
    tell(line, now);
}

// As a phone's app in the background: no frame runs and nothing new is
// drawn. The window sleeps until an event comes (or a short while passes)
// and puts the last frame up again only when it needs it (exposed,
// resized). False when the events brought the app back: its first frame
// runs at once, as the one that delivers the return.
bool SdlWindow::backgroundFrame() {
    SDL_Event e;
    bool got;
    {
        PlatformAllocations platform;
        got = SDL_WaitEventTimeout(&e, kBackgroundWaitMs);
    }
    if (got) handle(e);
    events();
    if (!m_background) return false;
    FrameTimes t;
    if (m_needsShow && show(t)) ++m_statsPresents;
    accountBackground();
    return true;
}

void SdlWindow::frame() {
    if (m_background && backgroundFrame()) return;
    Clock::time_point start = Clock::now();
    double dt = 1.0 / 60.0;
    if (m_started) {
        dt = std::chrono::duration<double>(start - m_frameStart).count();
    } else {
        m_started = true;
        restartStats(start);
    }
    m_frameStart = start;

    events();

    engine::Director* d = engine::Director::getInstance();
    const unsigned long long drawn = engine::utils::frameBufferView().frames;
    d->requestFrame();
    d->mainLoop(static_cast<float>(dt));
    FrameTimes t;
    const engine::utils::FrameBufferView view = engine::utils::frameBufferView();
    if (view.frames != drawn)
        t.draw = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(view.drawSeconds));
    // A stopped director (the game ended, or sent to the background by a
    // script) draws nothing new: the window keeps what it shows, until a
    // notice it shows has had its time.
    if (m_noticeShown && !m_notice.up(Clock::now())) m_needsShow = true;
    if (view.frames != m_framesShown || m_needsShow) show(t);

    Clock::time_point done = Clock::now();
    t.work = done - start;
    account(t);
    // Slots follow each other; past its slot's end the next frame begins
    // now and the lost time is not made up.
    m_slotEnd = (m_slotEnd == Clock::time_point{} ? start : m_slotEnd) + kSlot;
    if (done < m_slotEnd)
        std::this_thread::sleep_until(m_slotEnd);
    else
        m_slotEnd = done;
}

}  // namespace

bool windowBuilt() { return true; }

std::unique_ptr<Window> openWindow(const WindowSettings& settings, std::string& why) {
    auto w = std::make_unique<SdlWindow>(settings);
    if (!w->open(why)) return nullptr;
    return w;
}

}  // namespace player

#else  // built without SDL2

namespace player {

bool windowBuilt() { return false; }

std::unique_ptr<Window> openWindow(const WindowSettings&, std::string& why) {
    why = "this player was built without SDL2, so it has no window (install libsdl2-dev, e.g. with scripts/setup, and "
          "configure again)";
    return nullptr;
}

}  // namespace player

#endif
