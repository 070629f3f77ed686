// What the desktop Java side shows the person over the game, as a phone
// shows its alert dialogs and toasts above the app: the last text the Java
// side put up (an alert or toast such as "Save Successfully!", or its word
// for a page the desktop cannot open, the mail app or the store's rating
// page), for a few seconds, white on a dark box low in the frame. It is drawn into
// the window only, over the frame: the game's own frame (and so a script's
// screenshots) stays as the game drew it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace player {

// 32-bit pixels, rows top to bottom, `pitch` pixels apart; a channel's byte
// at its shift, `opaque` or'ed into every pixel written.
struct NoticeCanvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    int redShift = 16, greenShift = 8, blueShift = 0;
    uint32_t opaque = 0xff000000u;
};

class Notice {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kShown{3000};

    // Shows `text` from `now` on (the text's picture is made once, here).
    void show(const std::string& text, Clock::time_point now);
    // Whether a notice is up at `now`.
    bool up(Clock::time_point now) const { return !m_text.empty() && now < m_until; }
    const std::string& text() const { return m_text; }
    // Draws the notice over an area of `frameW` x `frameH` canvas pixels at
    // (x0, y0) (the frame as the window shows it, maybe scaled).
    void draw(const NoticeCanvas& canvas, int x0, int y0, int frameW, int frameH) const;

private:
    std::string m_text;
    Clock::time_point m_until;
    std::vector<uint8_t> m_cover;  // the text's coverage, m_coverW x m_coverH
    int m_coverW = 0, m_coverH = 0;
};

}  // namespace player
