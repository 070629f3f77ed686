// What the player sees: the running scene drawn now into the frame buffer
// and read back, looked up by world point (design points, mapped to frame
// pixels the way the view maps them, so tall frames and scaled ones work
// alike). Tests ask "what colour is on screen where this bone or widget is
// seen", not what the node tree says.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"

namespace salon_test {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
    // The largest difference of the colour channels.
    int distance(const Pixel& o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
};

class DrawnFrame {
public:
    DrawnFrame() : m_image(engine::utils::captureScreenImage()) {}
    ~DrawnFrame() {
        if (m_image) m_image->release();
    }
    DrawnFrame(const DrawnFrame&) = delete;
    DrawnFrame& operator=(const DrawnFrame&) = delete;

    bool valid() const { return m_image != nullptr; }
    int width() const { return m_image ? m_image->getWidth() : 0; }
    int height() const { return m_image ? m_image->getHeight() : 0; }

    // The pixel under a world point (premultiplied RGBA; all zero outside
    // the frame).
    Pixel at(const engine::Vec2& world) const {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        engine::Vec2 px = view ? view->convertPointToFramePixel(world) : engine::Vec2(world.x, height() - world.y);
        return pixel(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
    }
    // A frame pixel, top-left origin.
    Pixel pixel(int x, int y) const {
        if (!m_image || x < 0 || y < 0 || x >= width() || y >= height()) return {};
        const unsigned char* d = m_image->getData() + (static_cast<size_t>(y) * width() + x) * 4;
        return {d[0], d[1], d[2], d[3]};
    }

    // The runs of points along the world segment `from`-`to` (one sample a
    // point) whose pixel passes `inRun`: their lengths in points, in order.
    template <class Pred>
    std::vector<int> runsAlong(const engine::Vec2& from, const engine::Vec2& to, Pred inRun) const {
        std::vector<int> runs;
        const int n = static_cast<int>(std::lround(from.distance(to)));
        bool inside = false;
        for (int i = 0; i <= n; ++i) {
            const bool hit = inRun(at(from + (to - from) * (n ? static_cast<double>(i) / n : 0.0)));
            if (hit && !inside) runs.push_back(0);
            if (hit) ++runs.back();
            inside = hit;
        }
        return runs;
    }

    // The frame as a PNG, to look at when a test fails.
    bool save(const std::string& path) const { return m_image && m_image->saveToFile(path, true); }

private:
    engine::Image* m_image;
};

// The mean colour seen over a box of world points, sampled on a fine grid:
// two pictures alike show the same means even when their edges fall on
// other pixels (at another fraction of a point).
inline Pixel meanColour(const DrawnFrame& frame, const engine::Rect& box, int grid = 24) {
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
            const Pixel p = frame.at(engine::Vec2(box.getMinX() + box.size.width * (i + 0.5) / grid,
                                                  box.getMinY() + box.size.height * (j + 0.5) / grid));
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
        }
    const double n = static_cast<double>(grid) * grid;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n), 255};
}

// The rows of a frame that are not of one colour (within `tolerance`): none
// for a plain picture or a top-to-bottom gradient with nothing written on it.
inline int unevenRows(const DrawnFrame& frame, int tolerance) {
    int uneven = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 1; x < frame.width(); ++x)
            if (frame.pixel(x, y).distance(frame.pixel(0, y)) > tolerance) {
                ++uneven;
                break;
            }
    return uneven;
}

}  // namespace salon_test
