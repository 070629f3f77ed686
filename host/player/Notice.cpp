/*
 * Makes a picture of a text once and blends it, white on a dark box, into a pixel canvas as often
 * as it is asked. show() has the engine render a label at the size for a 640-pixel-wide frame and
 * keeps just its alpha bytes; draw() scales those bytes to the frame it is given, so another frame
 * size needs no new label. draw() does not look at the clock: whether a toast has run out is
 * answered by up().
 */
#include "host/player/Notice.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"

namespace player {

namespace {

// The text is rendered at this size for a 640-pixel-wide frame and scaled
// with the frame.
constexpr float kTextSize = 30.0f;
// With 24 pixels of padding on both sides the widest box takes 608 of the 640 pixels.
constexpr int kTextWidth = 560;

// Mixes one colour over a pixel, channel by channel: 40 over 100 at 0.85 gives 34 + 15 = 49. Bits
// outside the three channels are dropped and c.opaque is put in.
uint32_t blend(uint32_t under, int r, int g, int b, float a, const NoticeCanvas& c) {
    auto ch = [&](int shift, int over) {
        const int u = static_cast<int>((under >> shift) & 0xff);
        return static_cast<uint32_t>(std::lround(over * a + u * (1 - a))) << shift;
    };
    return ch(c.redShift, r) | ch(c.greenShift, g) | ch(c.blueShift, b) | c.opaque;
}

}  // namespace

// A prefix with nothing after it is refused, so "toast: " gives false. kind and text are written
// only on true.
bool readShown(const std::string& entry, NoticeKind& kind, std::string& text) {
    const struct {
        const char* prefix;
        NoticeKind kind;
    } kinds[] = {{"dialog: ", NoticeKind::Dialog}, {"toast: ", NoticeKind::Toast}};
    for (const auto& k : kinds) {
        const size_t n = std::char_traits<char>::length(k.prefix);
        if (entry.size() > n && entry.compare(0, n, k.prefix) == 0) {
            kind = k.kind;
            text = entry.substr(n);
            return true;
        }
    }
    return false;
}

void Notice::show(const std::string& text, NoticeKind kind, Clock::time_point now) {
    m_text = text;
    m_kind = kind;
    m_until = now + kShown;
    // Dropped first, so a label that cannot be made leaves an empty box and not the previous
    // notice's text.
    m_cover.clear();
    m_coverW = m_coverH = 0;
    if (text.empty()) return;
    // On one line as long as it fits the frame, else wrapped.
    engine::Label* label = engine::Label::createWithSystemFont(text, "", kTextSize);
    if (label && label->getTexture() && label->getTexture()->getPixelsWide() > kTextWidth)
        label = engine::Label::createWithSystemFont(text, "", kTextSize, engine::Size(kTextWidth, 0),
                                                    engine::TextHAlignment::CENTER);
    engine::Texture2D* t = label ? label->getTexture() : nullptr;
    if (!t || !t->getPixels()) return;
    m_coverW = t->getPixelsWide();
    m_coverH = t->getPixelsHigh();
    m_cover.resize(static_cast<size_t>(m_coverW) * m_coverH);
    const uint32_t* texels = t->getPixels();
    for (size_t i = 0; i < m_cover.size(); ++i) m_cover[i] = static_cast<uint8_t>((texels[i] >> 24) & 0xff);
}

void Notice::draw(const NoticeCanvas& c, int x0, int y0, int frameW, int frameH) const {
    if (m_text.empty() || !c.pixels || frameW < 1 || frameH < 1) return;
    // The frame's pixels per pixel of a 640-wide frame.
    const double s = frameW / 640.0;
    const int padX = static_cast<int>(std::lround(24 * s)), padY = static_cast<int>(std::lround(16 * s));
    const int textW = static_cast<int>(std::lround(m_coverW * s)),
              textH = static_cast<int>(std::lround(m_coverH * s));
    // Frame 640x960, text 200x30: the box is 248x62, and a toast's top is at 960 - 62 - 115 = 783.
    const int boxW = std::min(frameW, textW + 2 * padX), boxH = std::min(frameH, textH + 2 * padY);
    const int bx = x0 + (frameW - boxW) / 2;
    const int by = m_kind == NoticeKind::Dialog ? y0 + (frameH - boxH) / 2
                                                : y0 + frameH - boxH - static_cast<int>(std::lround(frameH * 0.12));
    // The box may reach past the canvas, so rows and columns are clipped to it.
    for (int y = std::max(by, 0); y < std::min(by + boxH, c.height); ++y) {
        uint32_t* row = c.pixels + static_cast<size_t>(y) * c.pitch;
        for (int x = std::max(bx, 0); x < std::min(bx + boxW, c.width); ++x) {
            uint32_t p = blend(row[x], 40, 40, 48, 0.85f, c);
            // The text, scaled with the frame (nearest texel).
            const int tx = static_cast<int>((x - bx - padX) / s), ty = static_cast<int>((y - by - padY) / s);
            if (tx >= 0 && ty >= 0 && tx < m_coverW && ty < m_coverH) {
                const uint8_t cover = m_cover[static_cast<size_t>(ty) * m_coverW + tx];
                if (cover) p = blend(p, 255, 255, 255, cover / 255.0f, c);
            }
            row[x] = p;
        }
    }
}

}  // namespace player
