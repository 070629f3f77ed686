// What the desktop Java side shows the person over the game, as a phone
// shows its alert dialogs and toasts above the app: the last text the Java
// side put up, white on a dark box. A dialog (an alert such as "Save
// Successfully!", or the Java side's word for a page the desktop has not
// got, the mail app or the store's rating page) stands in the middle of the
// frame and waits for the person, as the phone's dialog waits for its
// button: it goes at their next touch or back key (which the game gets as
// well). A toast stands low in the frame and goes after a few seconds. It
// is drawn into the window only, over the frame: the game's own frame (and
// so a script's screenshots) stays as the game drew it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace player {

enum class NoticeKind { Dialog, Toast };

// An entry the Java side keeps of what it showed ("dialog: Save
// Successfully!", "toast: Saved") into its kind and text; false for
// anything else.
bool readShown(const std::string& entry, NoticeKind& kind, std::string& text);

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
    void show(const std::string& text, NoticeKind kind, Clock::time_point now);
    // Whether a notice is up at `now`.
    bool up(Clock::time_point now) const {
        return !m_text.empty() && (m_kind == NoticeKind::Dialog || now < m_until);
    }
    // The person touched the window or pressed the back key: a dialog goes;
    // a toast keeps its time.
    void putAway() {
        if (m_kind == NoticeKind::Dialog) m_text.clear();
    }
    const std::string& text() const { return m_text; }
    // Draws the notice over an area of `frameW` x `frameH` canvas pixels at
    // (x0, y0) (the frame as the window shows it, maybe scaled): a dialog
    // in its middle, a toast low in it.
    void draw(const NoticeCanvas& canvas, int x0, int y0, int frameW, int frameH) const;

private:
    std::string m_text;
    NoticeKind m_kind = NoticeKind::Toast;
    Clock::time_point m_until;
    std::vector<uint8_t> m_cover;  // the text's coverage, m_coverW x m_coverH
    int m_coverW = 0, m_coverH = 0;
};

}  // namespace player
