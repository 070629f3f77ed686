#include "host/player/Window.h"

#ifdef SALON_WINDOW

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"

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

private:
    void handle(const SDL_Event& e);
    void touch(engine::EventDispatcher::TouchPhase phase, int x, int y);
    void background(bool on, const char* why);
    void show();
    void account(Clock::duration work);

    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_closed = false;
    bool m_fingerDown = false;
    bool m_background = false;
    std::string m_letters;

    bool m_started = false;
    Clock::time_point m_frameStart;  // when the current frame began
    Clock::time_point m_slotEnd;     // when the next frame may begin

    // Once a second: frames, summed and worst work time.
    Clock::time_point m_statsStart;
    int m_statsFrames = 0;
    Clock::duration m_statsWork{};
    Clock::duration m_statsWorst{};
};

SdlWindow::~SdlWindow() {
    PlatformAllocations platform;
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(std::string& why) {
    PlatformAllocations platform;
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no window can be opened: ") + SDL_GetError();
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
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        why = std::string("the window has no renderer: ") + SDL_GetError();
        return false;
    }
    // The frame scaled to fit, aspect kept; mouse positions come back in
    // frame pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(m_renderer, fw, fh);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    if (!m_texture) {
        why = std::string("the window has no texture for the frame: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
    return true;
}

void SdlWindow::touch(engine::EventDispatcher::TouchPhase phase, int x, int y) {
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = d->getOpenGLView();
    if (!view) return;
    // A finger cannot leave the screen: the letterbox bars and the outside
    // of a captured drag count as the frame's edge.
    double px = std::clamp(x, 0, m_settings.frameWidth - 1) + 0.5;
    double py = std::clamp(y, 0, m_settings.frameHeight - 1) + 0.5;
    engine::Vec2 p = view->convertFramePixelToPoint(px, py);
    d->getEventDispatcher()->queueTouch(phase, 0, p.x, p.y);
}

void SdlWindow::background(bool on, const char* why) {
    if (on == m_background) return;
    m_background = on;
    engine::Application* app = engine::Application::getInstance();
    std::printf("salon: %s (%s)\n", on ? "to the background" : "back to the foreground", why);
    std::fflush(stdout);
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
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            m_fingerDown = true;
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
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE)
                engine::Director::getInstance()->getEventDispatcher()->queueKey(kKeyBack, false);
            break;
        }
        default: break;
    }
}

void SdlWindow::show() {
    if (engine::Image* image = engine::utils::newFrameBufferImage()) {
        if (image->getWidth() == m_settings.frameWidth && image->getHeight() == m_settings.frameHeight)
            SDL_UpdateTexture(m_texture, nullptr, image->getData(), m_settings.frameWidth * 4);
        image->release();
    }
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlWindow::account(Clock::duration work) {
    ++m_statsFrames;
    m_statsWork += work;
    m_statsWorst = std::max(m_statsWorst, work);
    Clock::time_point now = Clock::now();
    double span = std::chrono::duration<double>(now - m_statsStart).count();
    if (span < 1.0) return;
    using Ms = std::chrono::duration<double, std::milli>;
    char line[160];
    std::snprintf(line, sizeof line, "salon - %.0f fps, frame %.1f ms (worst %.1f ms)", m_statsFrames / span,
                  Ms(m_statsWork).count() / m_statsFrames, Ms(m_statsWorst).count());
    SDL_SetWindowTitle(m_window, line);
    if (m_settings.stats) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    m_statsStart = now;
    m_statsFrames = 0;
    m_statsWork = {};
    m_statsWorst = {};
}

void SdlWindow::frame() {
    Clock::time_point start = Clock::now();
    double dt = 1.0 / 60.0;
    if (m_started) {
        dt = std::chrono::duration<double>(start - m_frameStart).count();
    } else {
        m_started = true;
        m_statsStart = start;
    }
    m_frameStart = start;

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

    engine::Director* d = engine::Director::getInstance();
    d->requestFrame();
    d->mainLoop(static_cast<float>(dt));
    {
        PlatformAllocations platform;
        show();
    }

    Clock::time_point done = Clock::now();
    account(done - start);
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
