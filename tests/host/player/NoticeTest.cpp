// What the Java side puts up (its alerts and toasts, its word for a page the
// desktop has not got) as the window shows it to the person: which entries
// of the Java side's are shown and how; drawn over the frame whole, white on
// dark, at the frame's size and scaled with black bars beside it, on one
// line or wrapped; a dialog in the middle of the frame until the person
// puts it away, a toast low in the frame for a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/player/Notice.h"

namespace player {
namespace {

using Clock = Notice::Clock;

TEST(Notice, TheJavaSidesEntriesAreReadByTheirKind) {
    struct Case {
        std::string entry;
        bool read;
        NoticeKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"dialog: Save Successfully!", true, NoticeKind::Dialog, "Save Successfully!"},
        {"toast: Hello, world: again", true, NoticeKind::Toast, "Hello, world: again"},
        {"dialog: ", false, NoticeKind::Toast, ""},
        {"Save Successfully!", false, NoticeKind::Toast, ""},
        {"banner: hi", false, NoticeKind::Toast, ""},
        {"", false, NoticeKind::Toast, ""},
    };
    for (const Case& c : cases) {
        NoticeKind kind = NoticeKind::Toast;
        std::string text;
        EXPECT_EQ(readShown(c.entry, kind, text), c.read) << c.entry;
        if (!c.read) continue;
        EXPECT_EQ(kind, c.kind) << c.entry;
        EXPECT_EQ(text, c.text) << c.entry;
    }
}

// A window surface: `frame` (the frame's place in it) filled with one
// colour, black bars around it.
struct Surface {
    int w, h;
    std::vector<uint32_t> px;
    Surface(int w_, int h_, int fx, int fy, int fw, int fh, uint32_t colour)
        : w(w_), h(h_), px(size_t(w_) * h_, 0xff000000u) {
        for (int y = fy; y < fy + fh; ++y)
            for (int x = fx; x < fx + fw; ++x) px[size_t(y) * w + x] = colour;
    }
    NoticeCanvas canvas() { return NoticeCanvas{px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};
int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }
bool whiteish(uint32_t p) { return channel(p, 16) > 200 && channel(p, 8) > 200 && channel(p, 0) > 200; }
bool darkish(uint32_t p) { return channel(p, 16) < 90 && channel(p, 8) < 90 && channel(p, 0) < 90; }

TEST(Notice, ADialogWaitsInTheMiddleAToastStandsLowForAFewSeconds) {
    const uint32_t pink = 0xffffc0e0u;
    struct Case {
        int w, h, fx, fy, fw, fh;  // the window and the frame in it
    };
    // At the frame's size, scaled down between bars, scaled up.
    const Case cases[] = {{640, 960, 0, 0, 640, 960}, {800, 600, 200, 0, 400, 600}, {1080, 1920, 0, 0, 1080, 1920}};
    const char* const texts[] = {
        "Save Successfully!",
        "The mail app would open here with \"I took a #Selfie with superstar!\", with the picture Velvet Lantern.png."};
    for (const NoticeKind kind : {NoticeKind::Dialog, NoticeKind::Toast})
    for (const char* text : texts)
    for (const Case& c : cases) {
        const bool dialog = kind == NoticeKind::Dialog;
        SCOPED_TRACE(testing::Message() << (dialog ? "dialog " : "toast ") << text << ": " << c.w << "x" << c.h
                                        << ", frame " << c.fw << "x" << c.fh);
        Surface s(c.w, c.h, c.fx, c.fy, c.fw, c.fh, pink);
        const Surface before = s;
        Notice notice;
        const Clock::time_point now = Clock::now();
        notice.show(text, kind, now);
        ASSERT_TRUE(notice.up(now));
        notice.draw(s.canvas(), c.fx, c.fy, c.fw, c.fh);
        // What changed: a box of dark pixels with white text in it.
        int minX = c.w, maxX = -1, minY = c.h, maxY = -1, white = 0, dark = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (s.at(x, y) == before.at(x, y)) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
                white += whiteish(s.at(x, y));
                dark += darkish(s.at(x, y));
            }
        ASSERT_GE(maxX, 0) << "nothing shown";
        EXPECT_GT(white, 0) << "no text";
        EXPECT_GT(dark, white) << "the text is not on a dark box";
        // Inside the frame, clear of its edges, centred across it; a dialog
        // in its middle, a toast in its lower half.
        EXPECT_GT(minX, c.fx);
        EXPECT_LT(maxX, c.fx + c.fw - 1);
        EXPECT_GT(minY, c.fy);
        EXPECT_LT(maxY, c.fy + c.fh - 1);
        EXPECT_NEAR((minX + maxX) / 2.0, c.fx + c.fw / 2.0, 2.0);
        if (dialog)
            EXPECT_NEAR((minY + maxY) / 2.0, c.fy + c.fh / 2.0, 2.0);
        else
            EXPECT_GT(minY, c.fy + c.fh / 2);
        // Wide enough for the text at the frame's scale.
        EXPECT_GT(maxX - minX, c.fw / 3);
        // A dialog waits for the person however long it takes, and goes when
        // they touch the window; a toast goes after a few seconds whatever
        // they do.
        EXPECT_TRUE(notice.up(now + std::chrono::seconds(2)));
        EXPECT_EQ(notice.up(now + std::chrono::seconds(4)), dialog);
        EXPECT_EQ(notice.up(now + std::chrono::hours(1)), dialog);
        notice.putAway();
        EXPECT_EQ(notice.up(now + std::chrono::seconds(1)), !dialog);
        EXPECT_FALSE(notice.up(now + std::chrono::seconds(4)));
    }
}

}  // namespace
}  // namespace player
