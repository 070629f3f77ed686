#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"

namespace assetgen {

namespace {

// Premultiplied working canvas; converted to straight alpha at the end.
struct Work {
    int w, h;
    std::vector<float> px;  // r g b a, premultiplied, 0..1
    Work(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}
    void over(int x, int y, Rgba c, float cover = 1.0f) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        float a = c.a / 255.0f * cover;
        float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c.r / 255.0f * a + p[0] * (1 - a);
        p[1] = c.g / 255.0f * a + p[1] * (1 - a);
        p[2] = c.b / 255.0f * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
};

Rgba darker(Rgba c, float f = 0.6f) {
    return Rgba{static_cast<uint8_t>(c.r * f), static_cast<uint8_t>(c.g * f), static_cast<uint8_t>(c.b * f), c.a};
}

float luminance(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Fills every pixel whose centre passes `inside(x, y)` (centre coordinates).
template <class F>
void fill(Work& wk, Rgba c, F inside) {
    for (int y = 0; y < wk.h; ++y)
        for (int x = 0; x < wk.w; ++x)
            if (inside(x + 0.5, y + 0.5)) wk.over(x, y, c);
}

void ellipse(Work& wk, Rgba c, double cx, double cy, double rx, double ry) {
    fill(wk, c, [&](double x, double y) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

void box(Work& wk, Rgba c, double x0, double y0, double x1, double y1) {
    fill(wk, c, [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

bool inPolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        auto [xi, yi] = poly[i];
        auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

void roundRect(Work& wk, Rgba c, double x0, double y0, double x1, double y1, double r) {
    fill(wk, c, [&](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    });
}

// Text through the engine's own label (FreeType, the bundled font), centred
// on (cx, cy) in a box of maxWidth x maxHeight. The size shrinks until the
// text fits the box: lines wrap between words only (a word too wide for the
// box never breaks across two lines), and all the lines fit its height.
// The writing is at most `largest` pixels high, less when it must shrink to
// fit the box.
engine::Label* fittedLabel(const std::string& s, double maxWidth, double maxHeight, double largest = 48) {
    std::vector<std::string> words;
    for (size_t at = 0; at < s.size();) {
        size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        if (end > at) words.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    double size = std::min(maxHeight * 0.8, 1.7 * maxWidth / std::max<size_t>(s.size(), 1));
    size = std::clamp(size, 7.0, std::max(7.0, largest));
    for (;; size = std::max(7.0, size - std::max(0.5, size * 0.06))) {
        bool fits = true;
        for (const std::string& w : words) {
            engine::Label* one = engine::Label::createWithSystemFont(w, "", static_cast<float>(size));
            fits = fits && one && one->getTexture() && one->getTexture()->getPixelsWide() <= maxWidth;
        }
        engine::Label* label = engine::Label::createWithSystemFont(s, "", static_cast<float>(size),
                                                                   engine::Size(maxWidth, 0),
                                                                   engine::TextHAlignment::CENTER);
        if (!label || !label->getTexture()) return nullptr;
        fits = fits && label->getTexture()->getPixelsHigh() <= maxHeight;
        if (fits || size <= 7.0) return label;
    }
}

void text(Work& wk, const std::string& s, double cx, double cy, double maxWidth, double maxHeight, Rgba colour,
          double largest = 48) {
    if (s.empty() || maxWidth < 6 || maxHeight < 6) return;
    engine::Label* label = fittedLabel(s, maxWidth, maxHeight, largest);
    if (!label) return;
    engine::Texture2D* t = label->getTexture();
    int tw = t->getPixelsWide(), th = t->getPixelsHigh();
    int ox = static_cast<int>(std::lround(cx - tw / 2.0)), oy = static_cast<int>(std::lround(cy - th / 2.0));
    const uint32_t* texels = t->getPixels();
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint32_t v = texels[static_cast<size_t>(y) * tw + x];
            float cover = static_cast<float>((v >> 24) & 0xff) / 255.0f;  // white text: alpha is the coverage
            if (cover > 0) wk.over(ox + x, oy + y, colour, cover);
        }
}

Rgba ink(Rgba fillColour) {
    return luminance(fillColour) > 140 ? Rgba{30, 30, 40, 255} : Rgba{255, 255, 255, 255};
}

// What a figure wears: a pink dress from her shoulders to her hem and red
// lips, unless she is given her own top (shoulders to waist), bottom (waist
// to hem), shoes and lips; then she stands as the dress-up dresses her.
struct Outfit {
    Rgba top{220, 80, 140, 255}, bottom{220, 80, 140, 255}, lips{210, 40, 60, 255};
    bool shoes = false;
    Rgba shoe{};
};

void figure(Work& wk, Rgba skin, Rgba hair, Rgba eye, Rgba legs, const Outfit& wear) {
    double W = wk.w, H = wk.h;
    double headR = std::min(W * 0.15, H * 0.08);
    double hx = W / 2, hy = H * 0.18;
    ellipse(wk, hair, hx, hy - headR * 0.1, headR * 1.25, headR * 1.3);                     // hair behind
    box(wk, hair, hx - headR * 1.25, hy, hx + headR * 1.25, hy + headR * 1.6);             // long hair
    std::vector<std::pair<double, double>> body = {{hx - W * 0.09, hy + headR * 1.1}, {hx + W * 0.09, hy + headR * 1.1},
                                                   {hx + W * 0.24, H * 0.72}, {hx - W * 0.24, H * 0.72}};
    const double waist = H * 0.45;  // where the dress-up's top meets its bottom
    fill(wk, wear.top, [&](double x, double y) { return y < waist && inPolygon(body, x, y); });      // top
    fill(wk, wear.bottom, [&](double x, double y) { return y >= waist && inPolygon(body, x, y); });  // bottom
    box(wk, legs, hx - W * 0.08, H * 0.72, hx - W * 0.03, H * 0.97);                         // legs
    box(wk, legs, hx + W * 0.03, H * 0.72, hx + W * 0.08, H * 0.97);
    if (wear.shoes)                                                                          // shoes
        for (double sx : {W * 0.4, W * 0.6})
            roundRect(wk, wear.shoe, sx - W * 0.0875, H * 0.922, sx + W * 0.0875, H * 0.989, W * 0.03);
    ellipse(wk, skin, hx, hy, headR, headR * 1.1);                                          // head
    ellipse(wk, eye, hx - headR * 0.38, hy - headR * 0.1, headR * 0.14, headR * 0.2);       // eyes
    ellipse(wk, eye, hx + headR * 0.38, hy - headR * 0.1, headR * 0.14, headR * 0.2);
    ellipse(wk, wear.lips, hx, hy + headR * 0.5, headR * 0.3, headR * 0.12);                // lips
    box(wk, hair, hx - headR * 0.9, hy - headR * 1.15, hx + headR * 0.9, hy - headR * 0.6); // fringe
}

// Fills the band of half-width `half` around the segment (x0, y0)-(x1, y1).
void stroke(Work& wk, Rgba c, double x0, double y0, double x1, double y1, double half) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-9);
    fill(wk, c, [&](double x, double y) {
        double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
        double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= half * half;
    });
}

// A hint's pointing hand: the palm below, the index finger up from its left
// part (mirrored, from its right), all with a dark outline so it reads as a
// pointer over any picture rather than as somebody's hand.
void hand(Work& wk, Rgba c) {
    double W = wk.w, H = wk.h;
    double b = std::max(1.5, std::min(W, H) / 16);
    auto shape = [&](Rgba col, double in) {
        roundRect(wk, col, W * 0.16 + in, in, W * 0.44 - in, H * 0.62, W * 0.14 - in);           // finger
        roundRect(wk, col, W * 0.08 + in, H * 0.42 + in, W * 0.92 - in, H - in, W * 0.22 - in);  // palm
    };
    shape(darker(c, 0.45f), 0);
    shape(c, b);
}

// Symmetric about the vertical middle, so a mirrored car reads the same.
// Band i of n side by side inside a clear margin of an eighth of the
// smaller side: where "regions" fills and "panels" outlines.
struct Band {
    double x0, y0, x1, y1;
};
Band band(double W, double H, int n, int i) {
    const double m = std::max(2.0, std::min(W, H) / 8);
    return {m + (W - 2 * m) * i / n, m, m + (W - 2 * m) * (i + 1) / n, H - m};
}

// A handbag seen from the front, the parts its paint keeps to: 0 outside,
// 1 the body (most of the bag), 2 the clasp tab over the middle of the
// body's top, 3 the handle arching above. Centre coordinates, rows from the
// top. "bag" fills the parts and "bagline" outlines them, so the lines of
// one lie on the edges of the other at any size.
int bagPart(double W, double H, double x, double y) {
    auto inRound = [](double x, double y, double x0, double y0, double x1, double y1, double r) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
        const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const double top = H * 0.36;
    if (y >= top) {
        // The tab's top corners stay square against the body's top edge.
        if (x >= W * 0.36 && x < W * 0.64 && (y < H * 0.44 || inRound(x, y, W * 0.36, H * 0.36, W * 0.64, H * 0.54,
                                                                        W * 0.08)))
            return 2;
        return inRound(x, y, W * 0.06, top, W * 0.94, H * 0.94, W * 0.1) ? 1 : 0;
    }
    auto inEllipse = [&](double rx, double ry) {
        const double dx = (x - W / 2) / rx, dy = (y - H * 0.38) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    return inEllipse(W * 0.3, H * 0.3) && !inEllipse(W * 0.21, H * 0.21) ? 3 : 0;
}

// The distance from a point to the outline of a polygon.
double edgeDistance(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    double best = 1e18;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [x0, y0] = poly[j];
        const auto [x1, y1] = poly[i];
        const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-9);
        const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(x0 + t * dx - x, y0 + t * dy - y));
    }
    return best;
}

// A shoe seen from the side, its heel under the leg and its toe out: a low
// collar round the ankle, the instep sloping to a rounded toe, a darker rim,
// two laces and a dark sole the whole length. `toeRight` points the toe to
// the right (the right-hand shoe); otherwise it is the mirror image.
void shoe(Work& wk, Rgba c, bool toeRight) {
    const double W = wk.w, H = wk.h;
    auto mx = [&](double x) { return toeRight ? x : W - x; };
    // Outline toe right, in fractions of the picture, rows from the top.
    const double outline[][2] = {{0.06, 0.88}, {0.06, 0.26}, {0.1, 0.1},   {0.2, 0.06},  {0.5, 0.06},
                                 {0.56, 0.18}, {0.62, 0.34}, {0.74, 0.42}, {0.86, 0.48}, {0.94, 0.56},
                                 {0.98, 0.68}, {0.97, 0.8},  {0.94, 0.88}};
    std::vector<std::pair<double, double>> poly;
    for (const auto& p : outline) poly.emplace_back(mx(W * p[0]), H * p[1]);
    const Rgba rim = darker(c, luminance(c) > 200 ? 0.82f : 0.6f);
    const double b = std::max(1.0, std::min(W, H) / 24);
    fill(wk, rim, [&](double x, double y) { return inPolygon(poly, x, y); });
    fill(wk, c, [&](double x, double y) { return inPolygon(poly, x, y) && edgeDistance(poly, x, y) >= b; });
    for (double at : {0.0, 0.12})  // laces across the instep
        stroke(wk, rim, mx(W * (0.5 + at)), H * (0.3 + at * 0.6), mx(W * (0.62 + at)), H * (0.44 + at * 0.6),
               b * 0.6);
    const double heel = mx(W * 0.03), toe = mx(W * 0.99);  // sole
    roundRect(wk, darker(c, 0.4f), std::min(heel, toe), H * 0.84, std::max(heel, toe), H, H * 0.07);
}

// A hat from the front: a crown with rounded top corners over a wide brim,
// a darker band round the crown and a darker rim.
void hat(Work& wk, Rgba c) {
    const double W = wk.w, H = wk.h;
    const Rgba rim = darker(c, luminance(c) > 200 ? 0.82f : 0.6f);
    const double b = std::max(1.0, std::min(W, H) / 24), r = W * 0.16;
    roundRect(wk, rim, W * 0.2, H * 0.04, W * 0.8, H * 0.9, r);
    ellipse(wk, rim, W / 2, H * 0.82, W / 2, H * 0.18);
    ellipse(wk, c, W / 2, H * 0.82, W / 2 - b, H * 0.18 - b);
    roundRect(wk, c, W * 0.2 + b, H * 0.04 + b, W * 0.8 - b, H * 0.9 - b, r - b);
    box(wk, rim, W * 0.2 + b, H * 0.56, W * 0.8 - b, H * 0.68);  // band
}

// A mitten hanging from the wrist: the cuff above, the hand rounding to the
// fingertips below, the thumb out towards her body, a darker rim and a line
// between cuff and hand. `thumbLeft` puts the thumb on the left (the
// right-hand mitten); otherwise it is on the right.
void mitten(Work& wk, Rgba c, bool thumbLeft) {
    const double W = wk.w, H = wk.h;
    auto mx = [&](double x) { return thumbLeft ? W - x : x; };
    const Rgba rim = darker(c, luminance(c) > 200 ? 0.82f : 0.6f);
    const double b = std::max(1.0, std::min(W, H) / 20);
    auto shape = [&](Rgba col, double in) {
        roundRect(wk, col, std::min(mx(W * 0.14), mx(W * 0.84)) + in, in, std::max(mx(W * 0.14), mx(W * 0.84)) - in,
                  H * 0.34, W * 0.1);  // cuff
        roundRect(wk, col, std::min(mx(W * 0.1), mx(W * 0.8)) + in, H * 0.3, std::max(mx(W * 0.1), mx(W * 0.8)) - in,
                  H - in, W * 0.3 - in);  // hand
        ellipse(wk, col, mx(W * 0.8), H * 0.52, W * 0.17 - in, H * 0.16 - in);  // thumb
    };
    shape(rim, 0);
    shape(c, b);
    box(wk, rim, std::min(mx(W * 0.14), mx(W * 0.84)) + b, H * 0.3, std::max(mx(W * 0.14), mx(W * 0.84)) - b,
        H * 0.3 + b);
}

// A handbag: a body with rounded corners below a handle arching over it, a
// flap with a clasp, a darker rim.
void tote(Work& wk, Rgba c) {
    const double W = wk.w, H = wk.h;
    const Rgba rim = darker(c, luminance(c) > 200 ? 0.82f : 0.6f);
    const double b = std::max(1.0, std::min(W, H) / 30);
    auto handle = [&](Rgba col, double in) {
        fill(wk, col, [&](double x, double y) {
            if (y > H * 0.5) return false;
            const double ox = (x - W / 2) / (W * 0.38 - in), oy = (y - H * 0.4) / (H * 0.38 - in);
            const double ix = (x - W / 2) / (W * 0.29 + in), iy = (y - H * 0.4) / (H * 0.14 + in);
            return ox * ox + oy * oy <= 1.0 && ix * ix + iy * iy > 1.0;
        });
    };
    handle(rim, 0);
    handle(c, b);
    roundRect(wk, rim, W * 0.06, H * 0.4, W * 0.94, H * 0.97, W * 0.1);
    roundRect(wk, c, W * 0.06 + b, H * 0.4 + b, W * 0.94 - b, H * 0.97 - b, W * 0.1 - b);
    box(wk, rim, W * 0.06 + b, H * 0.56, W * 0.94 - b, H * 0.56 + b);  // the flap's edge
    ellipse(wk, rim, W / 2, H * 0.64, W * 0.06, W * 0.06);              // its clasp
}

// Fabric for a bag: marks on a grid of five by five cells, each nudged a
// little off its cell's middle by a fixed pattern, all laid out in
// fractions of the picture, so a small swatch (an item's icon) shows the
// same cloth as the picture the bag is painted with.
template <class Mark>
void cloth(Work& wk, Rgba ground, Mark mark) {
    const double W = wk.w, H = wk.h;
    box(wk, ground, 0, 0, W, H);
    constexpr int kCells = 5;
    for (int row = 0; row < kCells; ++row)
        for (int col = 0; col < kCells; ++col) {
            const unsigned h = (row * 7 + col * 13 + 5) % 11;
            const double jx = (static_cast<int>(h % 5) - 2) * 0.05, jy = (static_cast<int>(h / 5) - 1) * 0.06;
            const double shift = row % 2 ? 0.5 : 0.0;  // every other row half a cell on
            mark((col + 0.5 + shift + jx) * W / kCells, (row + 0.5 + jy) * H / kCells, W / kCells, H / kCells,
                 static_cast<int>(h));
        }
}

// A heart standing on its point: two round lobes over a point at the bottom.
void heart(Work& wk, Rgba c, double cx, double cy, double size) {
    const double r = size * 0.27;
    ellipse(wk, c, cx - r * 0.9, cy - size * 0.2, r, r);
    ellipse(wk, c, cx + r * 0.9, cy - size * 0.2, r, r);
    const std::vector<std::pair<double, double>> point = {
        {cx - r * 1.85, cy - size * 0.13}, {cx + r * 1.85, cy - size * 0.13}, {cx, cy + size * 0.5}};
    fill(wk, c, [&](double x, double y) { return inPolygon(point, x, y); });
}

void car(Work& wk, Rgba body) {
    double W = wk.w, H = wk.h;
    double r = H * 0.16;
    roundRect(wk, body, 0, H * 0.28, W, H * 0.78, H * 0.12);                       // body
    roundRect(wk, body, W * 0.2, H * 0.02, W * 0.8, H * 0.4, H * 0.12);            // cabin
    Rgba glass{200, 230, 250, 255}, tyre{40, 40, 45, 255}, hub{190, 190, 200, 255};
    roundRect(wk, glass, W * 0.26, H * 0.08, W * 0.47, H * 0.34, H * 0.05);        // windows
    roundRect(wk, glass, W * 0.53, H * 0.08, W * 0.74, H * 0.34, H * 0.05);
    for (double cx : {W * 0.24, W * 0.76}) {                                         // wheels
        ellipse(wk, tyre, cx, H - r * 1.05, r, r);
        ellipse(wk, hub, cx, H - r * 1.05, r * 0.45, r * 0.45);
    }
}

}  // namespace

Canvas paint(const Entry& e) {
    if (e.marginX > 0 || e.marginY > 0) {
        Entry inner = e;
        inner.marginX = inner.marginY = 0;
        inner.width -= 2 * e.marginX;
        inner.height -= 2 * e.marginY;
        const Canvas face = paint(inner);
        Canvas out;
        out.width = e.width;
        out.height = e.height;
        out.rgba.assign(static_cast<size_t>(e.width) * e.height * 4, 0);
        for (int y = 0; y < face.height; ++y)
            std::memcpy(&out.rgba[(static_cast<size_t>(y + e.marginY) * e.width + e.marginX) * 4],
                        &face.rgba[static_cast<size_t>(y) * face.width * 4], static_cast<size_t>(face.width) * 4);
        return out;
    }
    Work wk(e.width, e.height);
    const double W = e.width, H = e.height;
    Rgba c0 = e.colours.empty() ? Rgba{255, 255, 255, 255} : e.colours[0];
    Rgba labelInk = ink(c0);
    bool labelled = !e.label.empty();
    double labelCy = H / 2, labelW = W - 6, labelH = H * 0.4, labelLargest = 48;

    if (e.look == "rect") {
        box(wk, c0, 0, 0, W, H);
    } else if (e.look == "gradient" || e.look == "tub") {
        // Each band runs from one colour to the next over its share of the rows.
        const std::vector<Rgba> wall(e.colours.begin(), e.look == "tub" ? e.colours.begin() + 2 : e.colours.end());
        const size_t bands = wall.size() - 1;
        const int bandRows = e.height / static_cast<int>(bands);
        for (int y = 0; y < e.height; ++y) {
            size_t k = std::min(bands - 1, static_cast<size_t>(y / std::max(1, bandRows)));
            int y0 = static_cast<int>(k) * bandRows, rows = k + 1 == bands ? e.height - y0 : bandRows;
            Rgba a = wall[k], b = wall[k + 1];
            float t = rows > 1 ? static_cast<float>(y - y0) / (rows - 1) : 0;
            Rgba c{static_cast<uint8_t>(a.r + (b.r - a.r) * t), static_cast<uint8_t>(a.g + (b.g - a.g) * t),
                   static_cast<uint8_t>(a.b + (b.b - a.b) * t), static_cast<uint8_t>(a.a + (b.a - a.a) * t)};
            for (int x = 0; x < e.width; ++x) wk.over(x, y, c);
        }
        if (e.look == "tub") {
            // Design points (y up) in a picture that stands 64 points beyond
            // the design box on either side and 96 above and below it.
            const double sx = W / 768, sy = H / 1152;
            const double cx = (320 + 64) * sx, cy = (1056 - 150) * sy;
            const Rgba tub = e.colours[2], water = e.colours[3];
            ellipse(wk, darker(tub, 0.8f), cx, cy, 292 * sx, 177 * sy);  // the rim's edge
            ellipse(wk, tub, cx, cy, 290 * sx, 175 * sy);                 // the rim
            ellipse(wk, water, cx, cy, 272 * sx, 160 * sy);               // the water
            // The front wall stands up to design y 200, over the near part of
            // the rim and the water: the water is seen above it, where a
            // bath bomb dropped into the tub lands, and a lip tops it.
            const double front = (1056 - 200) * sy;
            box(wk, darker(tub, 0.9f), (30 + 64) * sx, front, (610 + 64) * sx, H);
            box(wk, darker(tub, 0.8f), (30 + 64) * sx, front - 6 * sy, (610 + 64) * sx, front);
        }
        // Backgrounds are larger than the design box: keep the name inside it.
        labelH = std::min(H * 0.06, 32.0);
        labelCy = H * 0.13 + labelH / 2;
    } else if (e.look == "frame") {
        double b = std::max(1.0, std::min(4.0, std::min(W, H) / 8));
        fill(wk, c0, [&](double x, double y) { return x < b || y < b || x >= W - b || y >= H - b; });
        labelInk = darker(c0, 0.7f);
    } else if (e.look == "arrow") {
        // A round button's face with a bold arrow on it instead of writing.
        double r = std::min(W, H) * 0.25, b = std::max(1.0, std::min(W, H) / 14);
        roundRect(wk, darker(c0, luminance(c0) > 200 ? 0.82f : 0.6f), 0, 0, W, H, r);
        roundRect(wk, c0, b, b, W - b, H - b, std::max(0.0, r - b));
        const bool up = e.numbers[0] == 1;
        auto my = [&](double y) { return up ? y : H - y; };  // laid out pointing up
        const std::vector<std::pair<double, double>> head = {
            {W / 2, my(H * 0.16)}, {W * 0.8, my(H * 0.5)}, {W * 0.2, my(H * 0.5)}};
        fill(wk, ink(c0), [&](double x, double y) { return inPolygon(head, x, y); });
        box(wk, ink(c0), W * 0.4, std::min(my(H * 0.48), my(H * 0.84)), W * 0.6, std::max(my(H * 0.48), my(H * 0.84)));
        labelled = false;
    } else if (e.look == "round" || e.look == "locked") {
        double r = std::min(W, H) * 0.25;
        // A light button gets a softer rim: grey rims read as shadows.
        roundRect(wk, darker(c0, luminance(c0) > 200 ? 0.82f : 0.6f), 0, 0, W, H, r);
        double b = std::max(1.0, std::min(W, H) / 14);
        roundRect(wk, c0, b, b, W - b, H - b, std::max(0.0, r - b));
        // The writing keeps off the rim, with a little of the face around it;
        // on a locked tool it stands in the lower part, below the reward
        // badge over the middle.
        labelW = W - 2 * (b + std::max(2.0, std::min(W, H) / 24));
        if (e.look == "locked") {
            labelH = H * 0.2;
            labelCy = H - b - labelH / 2 - 1;
        }
    } else if (e.look == "ellipse") {
        ellipse(wk, c0, W / 2, H / 2, W / 2, H / 2);
        labelW = W * 0.7;
    } else if (e.look == "disc") {
        ellipse(wk, c0, W / 2, H / 2, W * 0.375, H * 0.375);
        labelW = W * 0.75 * 0.7;
        labelH = H * 0.75 * 0.4;
    } else if (e.look == "left" || e.look == "right") {
        // One half of a pair laid over each other: the ellipse fills its own
        // half and leaves the other clear, so the two read side by side.
        double cx = e.look == "left" ? W / 4 : W * 3 / 4;
        ellipse(wk, c0, cx, H / 2, W / 4, H / 2);
        if (labelled) text(wk, e.label, cx, labelCy, W / 2 * 0.7, labelH, labelInk);
        labelled = false;
    } else if (e.look == "pair") {
        // The first ellipse stands in the middle, where the picture's bone
        // is; the second one as far to the right as the picture reaches.
        for (double cx : {W / 2, W - H}) ellipse(wk, c0, cx, H / 2, H, H / 2);
    } else if (e.look == "two" || e.look == "twin") {
        // Two of a kind from one picture: one at each end, or the first on
        // the middle (where its bone holds it) and its twin at the right end.
        const double rx = W * e.numbers[0] / 200.0;
        ellipse(wk, c0, e.look == "two" ? rx : W / 2, H / 2, rx, H / 2);
        ellipse(wk, c0, W - rx, H / 2, rx, H / 2);
        labelled = false;
    } else if (e.look == "cap") {
        // The ellipse's rows down to the cut; below it the picture is clear.
        const double cut = H * e.numbers[0] / 100.0;
        fill(wk, c0, [&](double x, double y) {
            const double dx = (x - W / 2) / (W / 2), dy = (y - H / 2) / (H / 2);
            return y < cut && dx * dx + dy * dy <= 1.0;
        });
        labelled = false;
    } else if (e.look == "eyes") {
        // Two open eyes at the two ends, each P per cent of the width and
        // the picture's full height: the white, the iris of colour C in its
        // middle (a little over half the white's width, all of its height)
        // and a dark pupil, the eyes the make-up's close-up face has.
        const double rx = W * e.numbers[0] / 200.0;
        for (double cx : {rx, W - rx}) {
            ellipse(wk, Rgba{250, 250, 250, 255}, cx, H / 2, rx, H / 2);
            ellipse(wk, c0, cx, H / 2, rx * 0.55, H / 2);
            ellipse(wk, darker(c0, 0.45f), cx, H / 2, rx * 0.22, H * 0.22);
        }
        labelled = false;
    } else if (e.look == "arch") {
        const double ry = std::min(H, W * e.numbers[0] / 100.0);
        ellipse(wk, c0, W / 2, ry, W / 2, ry);
        box(wk, c0, 0, ry, W, H);
        labelCy = (ry + H) / 2;
    } else if (e.look == "trapezoid") {
        // The rim is the outline drawn darker, the face the same shape
        // shrunk by the rim's width on every side.
        const double top = W * e.numbers[0] / 100.0, b = std::max(1.0, std::min(W, H) / 24);
        auto shape = [&](Rgba col, double in) {
            const double slope = (W - top) / 2 / H;  // inwards per row going up
            fill(wk, col, [&](double x, double y) {
                if (y < in || y > H - in) return false;
                const double half = top / 2 + slope * y - in;
                return std::abs(x - W / 2) <= half;
            });
        };
        shape(darker(c0, luminance(c0) > 200 ? 0.82f : 0.6f), 0);
        shape(c0, b);
    } else if (e.look == "peek") {
        ellipse(wk, c0, W / 2, H / 4, W / 4, H / 4);
        labelCy = H / 4;
        labelW = W / 2 * 0.7;
        labelH = H / 2 * 0.4;
    } else if (e.look == "star") {
        std::vector<std::pair<double, double>> poly;
        for (int i = 0; i < 10; ++i) {
            double r = (i % 2 ? 0.4 : 1.0) * std::min(W, H) / 2;
            double a = -M_PI / 2 + i * M_PI / 5;
            poly.emplace_back(W / 2 + r * std::cos(a), H / 2 + r * std::sin(a));
        }
        fill(wk, c0, [&](double x, double y) { return inPolygon(poly, x, y); });
        labelW = W * 0.5;
        labelInk = Rgba{60, 40, 0, 255};
    } else if (e.look == "figure") {
        Outfit wear;
        if (e.colours.size() > 7) {
            wear.top = e.colours[4];
            wear.bottom = e.colours[5];
            wear.shoes = true;
            wear.shoe = e.colours[6];
            wear.lips = e.colours[7];
        }
        figure(wk, c0, e.colours.size() > 1 ? e.colours[1] : Rgba{110, 60, 30, 255},
               e.colours.size() > 2 ? e.colours[2] : Rgba{40, 40, 90, 255}, e.colours.size() > 3 ? e.colours[3] : c0,
               wear);
        labelCy = H * 0.3;
        labelInk = Rgba{255, 255, 255, 255};
        labelH = std::min(H * 0.06, 40.0);
        labelW = W * 0.45;
    } else if (e.look == "plate") {
        // A name plate: a light face with a darker rim, and writing as big
        // as the plate holds, so it reads from afar.
        const double r = std::min(W, H) * 0.3, b = std::max(1.0, std::min(W, H) / 14);
        roundRect(wk, darker(c0, 0.7f), 0, 0, W, H, r);
        roundRect(wk, c0, b, b, W - b, H - b, r - b);
        labelW = W - 2 * (b + H * 0.06);
        labelH = H - 2 * (b + H * 0.06);
        labelLargest = labelH;
        labelInk = e.colours.size() > 1 ? e.colours[1] : ink(c0);
    } else if (e.look == "regions") {
        const int n = static_cast<int>(e.colours.size());
        for (int i = 0; i < n; ++i) {
            const Band b = band(W, H, n, i);
            box(wk, e.colours[i], b.x0, b.y0, b.x1, b.y1);
        }
        labelInk = Rgba{255, 255, 255, 255};
    } else if (e.look == "panels") {
        // A line along every edge of every band, astride it, so the edge of
        // what is painted inside a band lies under the line.
        const double half = std::max(1.0, std::min(W, H) / 120);
        for (int i = 0; i < e.numbers[0]; ++i) {
            const Band b = band(W, H, e.numbers[0], i);
            box(wk, c0, b.x0 - half, b.y0 - half, b.x1 + half, b.y0 + half);
            box(wk, c0, b.x0 - half, b.y1 - half, b.x1 + half, b.y1 + half);
            box(wk, c0, b.x0 - half, b.y0 - half, b.x0 + half, b.y1 + half);
            box(wk, c0, b.x1 - half, b.y0 - half, b.x1 + half, b.y1 + half);
        }
        // The name small across the middle, over what is painted there.
        labelH = H * 0.14;
        labelW = W * 0.6;
        labelInk = c0;
    } else if (e.look == "bag") {
        // One colour: the bag's body picture; one a part: its region map.
        fill(wk, c0, [&](double x, double y) { return bagPart(W, H, x, y) == 1; });
        for (int part = 2; part <= 3; ++part) {
            const Rgba c = e.colours.size() >= static_cast<size_t>(part) ? e.colours[part - 1] : c0;
            fill(wk, c, [&](double x, double y) { return bagPart(W, H, x, y) == part; });
        }
        labelled = false;
    } else if (e.look == "bagline") {
        // A line astride every edge between two parts or a part and the
        // clear, so the edge of what is painted in a part lies under it.
        const double half = std::max(1.0, std::min(W, H) / 120);
        const double d = half * std::sqrt(0.5);
        const double around[8][2] = {{half, 0}, {-half, 0}, {0, half}, {0, -half}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
        fill(wk, c0, [&](double x, double y) {
            const int part = bagPart(W, H, x, y);
            for (const auto& o : around)
                if (bagPart(W, H, x + o[0], y + o[1]) != part) return true;
            return false;
        });
        // The name in the body below the tab, clear of every line.
        labelCy = H * 0.77;
        labelW = W * 0.56;
        labelH = H * 0.14;
        labelInk = c0;
    } else if (e.look == "spots") {
        // An animal's coat: dark blotches, each a tilted oval of its own
        // size, on the ground colour.
        const Rgba spot = darker(c0, 0.42f);
        cloth(wk, c0, [&](double cx, double cy, double cw, double ch, int h) {
            const double rx = cw * (0.24 + 0.02 * (h % 3)), ry = ch * (0.17 + 0.02 * (h % 2));
            const double tilt = (h % 4) * 0.4;
            fill(wk, spot, [&](double x, double y) {
                const double u = (x - cx) * std::cos(tilt) + (y - cy) * std::sin(tilt);
                const double v = -(x - cx) * std::sin(tilt) + (y - cy) * std::cos(tilt);
                return (u / rx) * (u / rx) + (v / ry) * (v / ry) <= 1.0;
            });
        });
        labelled = false;
    } else if (e.look == "dots") {
        // Polka dots: light round dots in rows on the ground colour.
        const Rgba dot{static_cast<uint8_t>(c0.r + (255 - c0.r) * 0.7), static_cast<uint8_t>(c0.g + (255 - c0.g) * 0.7),
                       static_cast<uint8_t>(c0.b + (255 - c0.b) * 0.7), 255};
        box(wk, c0, 0, 0, W, H);
        const double cw = W / 5, ch = H / 5, r = std::min(cw, ch) * 0.24;
        for (int row = 0; row < 5; ++row)
            for (int col = -1; col <= 5; ++col)
                ellipse(wk, dot, (col + (row % 2 ? 1.0 : 0.5)) * cw, (row + 0.5) * ch, r, r);
        labelled = false;
    } else if (e.look == "badge") {
        // A plate to pin on a bag, with a heart in its middle.
        const double r = std::min(W, H) * 0.14;
        roundRect(wk, c0, W * 0.04, H * 0.2, W * 0.96, H * 0.8, r);
        heart(wk, darker(c0, 0.55f), W / 2, H / 2, H * 0.4);
        labelled = false;
    } else if (e.look == "sheet") {
        int rows = e.numbers[0], cols = e.numbers[1];
        double fw = W / cols, fh = H / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                int idx = r * cols + c;
                Rgba fc{static_cast<uint8_t>(40 + (idx * 53) % 200), static_cast<uint8_t>(60 + (idx * 97) % 180),
                        static_cast<uint8_t>(80 + (idx * 31) % 160), 255};
                roundRect(wk, fc, c * fw + 1, r * fh + 1, (c + 1) * fw - 1, (r + 1) * fh - 1, std::min(fw, fh) * 0.3);
                // The sheet's own label (if any) above the frame number tells the sheets apart.
                if (!e.label.empty()) {
                    text(wk, e.label, c * fw + fw / 2, r * fh + fh * 0.28, fw - 4, fh * 0.3, ink(fc));
                    text(wk, std::to_string(idx + 1), c * fw + fw / 2, r * fh + fh * 0.66, fw - 2, fh * 0.45, ink(fc));
                } else {
                    text(wk, std::to_string(idx + 1), c * fw + fw / 2, r * fh + fh / 2, fw - 2, fh * 0.6, ink(fc));
                }
            }
        labelled = false;
    } else if (e.look == "mask") {
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                double dx = (x + 0.5 - W / 2) / (W / 2), dy = (y + 0.5 - H / 2) / (H / 2);
                double d = std::sqrt(dx * dx + dy * dy);
                if (d < 1) wk.over(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(std::lround(255 * (1 - d * d)))});
            }
        labelInk = Rgba{80, 80, 80, 255};
    } else if (e.look == "hand") {
        hand(wk, c0);
        labelled = false;  // a hint hand is shown mirrored too
    } else if (e.look == "hat") {
        hat(wk, c0);
        labelled = false;
    } else if (e.look == "mitten") {
        mitten(wk, c0, e.numbers[0] == 2);
        labelled = false;
    } else if (e.look == "tote") {
        tote(wk, c0);
        labelled = false;
    } else if (e.look == "shoe") {
        shoe(wk, c0, e.numbers[0] == 2);
        labelled = false;
    } else if (e.look == "car") {
        car(wk, c0);
        labelled = false;  // writing would read mirrored when the car drives the other way
    } else if (e.look == "shower") {
        // Rows count from the top here: the head at (0.85 W, 0.15 H), the
        // water a band along the segment from it to (0, H).
        const double hx = W * 0.85, hy = H * 0.15, half = std::min(W, H) * 0.06;
        stroke(wk, c0, hx, hy, 0, H, half);
        const double r = std::min(W, H) * 0.13;
        Rgba metal{150, 160, 175, 255};
        ellipse(wk, darker(metal), hx, hy, r, r);
        ellipse(wk, metal, hx, hy, r * 0.8, r * 0.8);
        labelInk = Rgba{20, 60, 110, 255};
        labelW = W * 0.5;
        labelH = H * 0.12;
    } else if (e.look == "lashes") {
        // Rows count from the top. Two eyes, a quarter and three quarters
        // across, each a quarter wide: a thin lid line along the bottom and
        // seven lashes fanning up and out from it; nothing over the nose.
        const double half = std::max(0.9, W / 300), lid = std::max(1.5, H * 0.14);
        for (double cx : {W / 4, W * 3 / 4}) {
            const double hw = W / 8;
            box(wk, c0, cx - hw, H - lid, cx + hw, H);
            for (int i = 0; i < 7; ++i) {
                const double t = -0.85 + 1.7 * i / 6;
                stroke(wk, c0, cx + t * hw, H - lid, cx + t * hw * 1.25, H * 0.08, half);
            }
        }
        labelled = false;
    } else if (e.look == "hairs") {
        // Three thin strands standing up from the bottom, slightly fanned.
        const double half = std::max(0.9, W / 14);
        for (int i = 0; i < 3; ++i) {
            const double x = W * (0.25 + 0.25 * i);
            stroke(wk, c0, x, H - half, x + (i - 1) * W * 0.12, half, half);
        }
        labelled = false;
    } else if (e.look == "drops") {
        // Water drops scattered over an ellipse touching the edges: round
        // drops with a pointed top and a light glint, on a fixed pattern.
        const double r = std::min(W, H) * 0.045;
        unsigned seed = 12345u;
        auto next = [&]() { return (seed = seed * 1103515245u + 12345u) / 4294967296.0; };
        Rgba glint{255, 255, 255, 220};
        for (int i = 0; i < 24; ++i) {
            double a = next() * 2 * M_PI, d = std::sqrt(next()) * 0.82;
            double cx = W / 2 + std::cos(a) * d * (W / 2 - r), cy = H / 2 + std::sin(a) * d * (H / 2 - r);
            ellipse(wk, c0, cx, cy, r, r);
            std::vector<std::pair<double, double>> tip = {{cx - r * 0.9, cy - r * 0.4}, {cx + r * 0.9, cy - r * 0.4},
                                                          {cx, cy - r * 2.1}};
            fill(wk, c0, [&](double x, double y) { return inPolygon(tip, x, y); });
            ellipse(wk, glint, cx - r * 0.35, cy - r * 0.3, r * 0.28, r * 0.28);
        }
        labelled = false;
    } else if (e.look == "lids") {
        // Closed eyes: a lid of colour C over each eye and a dark closed lash
        // line curving down under it, the eyes 18% and 82% across (the care
        // faces' eyes, 75 points either side of a 230-point picture's
        // middle); nothing over the nose between them.
        for (double cx : {W * 0.18, W * 0.82}) ellipse(wk, c0, cx, H / 2, W * 0.18, H / 2);
        const Rgba lash{42, 32, 32, 255};
        const double hw = W * 0.15, half = std::max(1.0, H / 20);
        for (double cx : {W * 0.18, W * 0.82}) {
            auto at = [&](double u) { return std::make_pair(cx + u * hw, H * 0.45 + (1 - u * u) * H * 0.18); };
            for (int i = 0; i < 12; ++i) {
                auto [x0, y0] = at(-1 + i / 6.0);
                auto [x1, y1] = at(-1 + (i + 1) / 6.0);
                stroke(wk, lash, x0, y0, x1, y1, half);
            }
        }
        labelled = false;
    } else if (e.look == "whites") {
        // The whites of two eyes, 18% and 82% across as the lids', each an
        // ellipse a third of the width; skin shows between them.
        for (double cx : {W * 0.18, W * 0.82}) ellipse(wk, c0, cx, H / 2, W * 0.17, H / 2);
        labelled = false;
    } else if (e.look == "brows") {
        // A brow over each eye, 18% and 82% across as the lids' and the
        // whites': an arch a third of the width, thickest in its middle and
        // thinning to its ends; bare skin over the nose between them.
        for (double cx : {W * 0.18, W * 0.82}) {
            const double hw = W * 0.15;
            auto at = [&](double u) { return std::make_pair(cx + u * hw, H * 0.8 - (1 - u * u) * H * 0.5); };
            for (int i = 0; i < 16; ++i) {
                const double u0 = -1 + i / 8.0, u1 = -1 + (i + 1) / 8.0;
                auto [x0, y0] = at(u0);
                auto [x1, y1] = at(u1);
                const double half = std::max(1.0, H * (0.1 + 0.12 * (1 - std::abs((u0 + u1) / 2))));
                stroke(wk, c0, x0, y0, x1, y1, half);
            }
        }
        labelled = false;
    } else if (e.look == "necklace") {
        // A chain hanging from the two top corners down to the middle of the
        // bottom, beads along it and a drop-shaped pendant at its lowest
        // point; clear inside, so what she wears shows through.
        const double half = std::max(1.0, std::min(W, H) / 30), bead = half * 2.2;
        const double pendant = std::min(W, H) * 0.16;
        auto at = [&](double u) {  // u from -1 (left corner) to 1 (right corner)
            return std::make_pair(W / 2 + u * (W / 2 - bead), bead + (1 - u * u) * (H - 2 * pendant - 2 * bead));
        };
        for (int i = 0; i < 24; ++i) {
            auto [x0, y0] = at(-1 + i / 12.0);
            auto [x1, y1] = at(-1 + (i + 1) / 12.0);
            stroke(wk, darker(c0, 0.8f), x0, y0, x1, y1, half);
        }
        for (int i = 1; i < 12; ++i) {
            auto [x, y] = at(-1 + i / 6.0);
            ellipse(wk, c0, x, y, bead, bead);
        }
        auto [px, py] = at(0);
        ellipse(wk, c0, px, py + pendant, pendant * 0.75, pendant);
        labelled = false;
    } else if (e.look == "cloud") {
        // A flat-bottomed cloud: a long low puff with three round ones on
        // it, the tallest just right of the middle reaching the top edge.
        ellipse(wk, c0, W / 2, H * 0.7, W / 2, H * 0.3);
        for (auto [cx, cy, r] : {std::tuple{W * 0.3, H * 0.56, H * 0.32}, std::tuple{W * 0.55, H * 0.42, H * 0.42},
                                 std::tuple{W * 0.76, H * 0.6, H * 0.28}})
            ellipse(wk, c0, cx, cy, r, r);
        labelled = false;
    } else if (e.look == "sign") {
        // A board across the top T per cent of the rows, two wooden posts
        // down the two sides to the bottom edge and a rail between them R per
        // cent down; between board, posts and rail it is clear, so what
        // stands behind (a row of letters) is seen framed by the sign.
        const double boardH = H * e.numbers[0] / 100.0, post = std::max(2.0, W / 20);
        const double railY = H * e.numbers[1] / 100.0, railH = std::max(2.0, H / 20);
        const Rgba wood{130, 88, 52, 255};
        box(wk, wood, 0, 0, post, H);
        box(wk, wood, W - post, 0, W, H);
        box(wk, wood, post, railY, W - post, railY + railH);
        const double r = std::min(W, boardH) * 0.25, b = std::max(1.0, std::min(W, boardH) / 14);
        roundRect(wk, darker(c0), 0, 0, W, boardH, r);
        roundRect(wk, c0, b, b, W - b, boardH - b, std::max(0.0, r - b));
        labelCy = boardH / 2;
        labelH = boardH * 0.6;
        labelW = W - 2 * (b + post);
    } else if (e.look == "bust") {
        // Her face in the top rows, and below it, in the given percentage
        // of the height, her neck going down to her shoulders, which slope
        // out to the picture's sides at its bottom: one colour, one figure.
        // Each pixel is filled once, so a see-through colour lies evenly.
        const double faceH = H * (100 - e.numbers[0]) / 100.0, faceW = std::min(W, faceH * 6 / 7);
        const double shoulders = std::min(H - faceH, faceH * 0.25);
        auto within = [](double dx, double dy) { return dx * dx + dy * dy <= 1.0; };
        fill(wk, c0, [&](double x, double y) {
            return within((x - W / 2) / (faceW / 2), (y - faceH / 2) / (faceH / 2)) ||
                   (std::abs(x - W / 2) < faceW * 0.2 && y >= faceH * 0.7) ||
                   within((x - W / 2) / (W / 2), (y - H - shoulders * 0.4) / shoulders);
        });
        labelled = false;
    } else if (e.look == "clear") {
        labelled = false;
    }
    if (labelled) text(wk, e.label, W / 2, labelCy, labelW, labelH, labelInk, labelLargest);

    Canvas out;
    out.width = e.width;
    out.height = e.height;
    out.rgba.resize(wk.px.size());
    for (size_t i = 0; i < wk.px.size(); i += 4) {
        float a = wk.px[i + 3];
        for (int k = 0; k < 3; ++k) {
            float v = a > 0 ? wk.px[i + k] / a : 0.0f;
            out.rgba[i + k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
        out.rgba[i + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
    return out;
}

std::vector<unsigned char> soundBytes(const std::string& path) {
    auto ends = [&](const char* ext) {
        size_t n = std::strlen(ext);
        if (path.size() < n) return false;
        std::string tail = path.substr(path.size() - n);
        std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
        return tail == ext;
    };
    // Byte by byte: the bulk inserts of small arrays trip a false overflow
    // warning of the optimiser.
    std::vector<unsigned char> out;
    auto put = [&](unsigned v, int count) {
        for (int i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
    };
    if (ends(".mp3")) {
        // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo, no CRC: 417-byte
        // frames whose side information is all zero (silence).
        out.reserve(8 * 417);
        for (int f = 0; f < 8; ++f) {
            put(0x0490FBFFu, 4);  // FF FB 90 04
            for (int i = 4; i < 417; ++i) out.push_back(0);
        }
    } else if (ends(".wav")) {
        const unsigned rate = 22050, samples = 2205;  // 0.1 s, 16-bit mono
        tag("RIFF");
        put(36 + samples * 2, 4);
        tag("WAVE");
        tag("fmt ");
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(rate, 4);
        put(rate * 2, 4);
        put(2, 2);
        put(16, 2);
        tag("data");
        put(samples * 2, 4);
        for (unsigned i = 0; i < samples * 2; ++i) out.push_back(0);
    }
    return out;
}

}  // namespace assetgen
