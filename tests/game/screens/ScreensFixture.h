// The game on the built asset folder at one frame size of the screen
// table, the screen adapter set up as at launch: what the player sees
// (drawn frames in frame pixels) and where a tap lands (world points).
// Skipped when the asset folder has not been built.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "communal/AdapterScreen.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "support/DrawnFrame.h"
#include "support/GameFixture.h"

namespace screens_test {

// The frame sizes the screen adapter is tested on: the phone shapes from
// 2:3 to 9:16 and a 3:4 tablet.
struct Frame {
    int w, h;
};
inline void PrintTo(const Frame& c, std::ostream* os) { *os << c.w << " x " << c.h; }
inline const Frame kFrames[] = {{640, 960}, {720, 1280}, {800, 1280}, {1080, 1920}, {1536, 2048}};

inline std::string frameName(const Frame& f) { return std::to_string(f.w) + "x" + std::to_string(f.h); }

using salon_test::DrawnFrame;

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

// Base is the game fixture underneath: GameTest, or JavaGameTest for a
// table that sets the desktop Java side's answers (the network, say).
template <class Param, class Base = salon_test::GameTest>
class ScreensTest : public Base, public ::testing::WithParamInterface<Param> {
protected:
    virtual Frame frame() const = 0;

    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = engine::Size(frame().w, frame().h);
        o.designSize = engine::Size(0, 0);  // the adapter sets its own
        return o;
    }
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/popup.json")) GTEST_SKIP() << "asset folder not built";
        Base::SetUp();
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        visible = engine::Director::getInstance()->getVisibleSize();
    }

    // The world point at the centre of pixel (x, row) of the drawn frame.
    engine::Vec2 pointOfPixel(int x, int row) const {
        const double sx = frame().w / visible.width, sy = frame().h / visible.height;
        return engine::Vec2((x + 0.5) / sx, (frame().h - row - 0.5) / sy);
    }

    // Where the player sees `node` in the drawn frame: the pixels that
    // change when it is hidden. Then the world point of the seen pixel
    // nearest their centroid (on the node even when what is seen is not
    // convex), or nothing when no pixel of it is seen. `seenPixels`, when
    // given, gets how many pixels are seen of it.
    std::optional<engine::Vec2> seenCentre(engine::Node* node, size_t* seenPixels = nullptr) {
        const DrawnFrame shown;
        return seenCentre(node, seenPixels, shown);
    }
    // The same against a frame drawn earlier with the node shown, while
    // nothing on the screen has moved since.
    std::optional<engine::Vec2> seenCentre(engine::Node* node, size_t* seenPixels, const DrawnFrame& shown) {
        const bool was = node->isVisible();
        node->setVisible(false);
        DrawnFrame hidden;
        node->setVisible(was);
        if (!shown.valid() || !hidden.valid()) return std::nullopt;
        std::vector<std::pair<int, int>> seen;
        double cx = 0, cy = 0;
        for (int row = 0; row < shown.height(); ++row)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, row) != hidden.pixel(x, row)) {
                    seen.emplace_back(x, row);
                    cx += x;
                    cy += row;
                }
        if (seenPixels) *seenPixels = seen.size();
        if (seen.empty()) return std::nullopt;
        cx /= seen.size();
        cy /= seen.size();
        auto nearest = std::min_element(seen.begin(), seen.end(), [&](const auto& a, const auto& b) {
            return std::hypot(a.first - cx, a.second - cy) < std::hypot(b.first - cx, b.second - cy);
        });
        return pointOfPixel(nearest->first, nearest->second);
    }

    // Centre of a widget's box in world points.
    static engine::Vec2 centreOf(engine::Node* w) {
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    engine::Size visible;
};

}  // namespace screens_test
