// What the player sees on the dressed model's face (the dress-up and photo
// model): where a picture's drawn pixels lie against her eyes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"

namespace salon_test {

// The world point of the middle of her eye bone's picture: the middle of
// her face.
inline engine::Vec2 faceMiddle(engine::Node* eyes) {
    const engine::Size s = eyes->getContentSize();
    return eyes->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// An earring as the player sees it: a drop on each ear, beside her face
// (`reach` points out from its middle), none over the face itself.
// The earring pictures may be one (a pair from one picture) or one an ear;
// either way the two ears show drops of about the same size.
inline void expectOnBothEars(const std::vector<engine::Node*>& earrings, engine::Node* eyes, double reach) {
    const engine::Vec2 middle = faceMiddle(eyes);
    const ScreenChange seen(earrings);
    const engine::Rect box = seen.bounds();
    ASSERT_GT(seen.count(), 0) << "no earring seen";
    const double y = box.getMinY(), h = box.size.height;
    const int right = seen.countInside(engine::Rect(middle.x - reach - 25, y, 50, h));
    const int left = seen.countInside(engine::Rect(middle.x + reach - 25, y, 50, h));
    EXPECT_GT(right, 0) << "none on her right ear";
    EXPECT_GT(left, 0) << "none on her left ear";
    EXPECT_LT(std::max(left, right), 1.3 * std::min(left, right))
        << "one ear's earring bigger than the other's: " << right << " and " << left << " pixels";
    EXPECT_EQ(seen.countInside(engine::Rect(middle.x - 20, y, 40, h)), 0) << "an earring on her face";
    // A drop, not an oval as big as her cheek: shorter than half the span
    // of her two eyes.
    EXPECT_LT(h, 0.5 * worldBox(eyes).size.width) << "the earrings are as big as her cheeks";
}
inline void expectOnBothEars(engine::Node* earring, engine::Node* eyes, double reach) {
    expectOnBothEars(std::vector<engine::Node*>{earring}, eyes, reach);
}

// Her blink as the player sees it: frames are stepped (stepFrame, once a
// frame) until her closed eyes show whole; then nothing of her open eyes may
// show around them.
template <class StepFrame>
inline void expectBlinkCoversHerEyes(engine::Node* closed, engine::Node* eyes, StepFrame stepFrame) {
    ASSERT_TRUE(closed && eyes);
    // She blinks every 5 to 10 s.
    for (int i = 0; i < 12 * 60 && closed->getOpacity() < 255; ++i) stepFrame();
    ASSERT_EQ(closed->getOpacity(), 255) << "no blink";
    EXPECT_EQ(ScreenChange({eyes}).count(), 0) << "her open eyes show around her closed eyes";
}

// The colour of a picture file at a point (fractions of its size from the
// top-left corner), as drawn opaque: what a card or an item promises.
inline Pixel pictureColour(const std::string& path, double fx, double fy) {
    engine::Image* image = engine::Image::create();
    if (!image || !image->initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(path))) return {};
    const int x = static_cast<int>(image->getWidth() * fx), y = static_cast<int>(image->getHeight() * fy);
    const unsigned char* d = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {d[0], d[1], d[2], d[3]};
}

// Her hair as the player sees it on the dress-up and photo figure (points in
// the armature's own space: her eyes at (0, 339), her head 120 across and
// 132 high around (0, 333)): the fringe over her forehead, the hair above it
// and the hair beside her face all show `hair`, one colour, and nothing of
// it reaches out beyond her hair (no oval behind her head).
inline void expectWearsHair(const DrawnFrame& frame, engine::Node* model, const Pixel& hair) {
    auto seen = [&](double x, double y) { return frame.at(model->convertToWorldSpace(engine::Vec2(x, y))); };
    auto text = [](const Pixel& p) {
        return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
    };
    constexpr int kSame = 24;
    const std::pair<double, double> inHair[] = {{0, 392},   {-30, 390}, {30, 390},  {0, 410},
                                                {-68, 280}, {68, 280},  {-68, 320}, {68, 320}};
    for (const auto& [x, y] : inHair) {
        const Pixel p = seen(x, y);
        EXPECT_LE(p.distance(hair), kSame)
            << "her hair at (" << x << ", " << y << ") shows " << text(p) << " instead of " << text(hair);
    }
    int beyond = 0;
    for (double x = 82; x <= 140; x += 2)
        for (double side : {-1.0, 1.0}) beyond += seen(side * x, 300).distance(hair) <= kSame;
    EXPECT_EQ(beyond, 0) << "her hair's colour reaches out beside her head";
}

// Worn clothes as the player sees them keep to her figure: row by row, what
// `item` adds to the frame lies within her body's outline (her figure drawn
// with `worn`, the clothes she has on, taken off), `slack` points beside it
// at most; a row or two of rounding at the ends may differ.
inline void expectWithinHerFigure(engine::Node* body, const std::vector<engine::Node*>& worn, engine::Node* item,
                                  double slack) {
    ASSERT_TRUE(body && item);
    std::vector<std::pair<engine::Node*, bool>> kept;
    for (engine::Node* n : worn)
        if (n) kept.emplace_back(n, n->isVisible());
    for (auto& [n, visible] : kept) n->setVisible(false);
    const ScreenChange her({body});
    for (auto& [n, visible] : kept) n->setVisible(visible);
    const ScreenChange seen({item});
    ASSERT_GT(seen.count(), 0) << "the item is not seen";
    // The extent of each row (whole points from the bottom) of a change.
    auto rows = [](const ScreenChange& change) {
        std::map<int, std::pair<double, double>> extent;
        for (const engine::Vec2& p : change.points()) {
            auto [it, fresh] = extent.try_emplace(static_cast<int>(std::floor(p.y)), p.x, p.x);
            it->second.first = std::min(it->second.first, p.x);
            it->second.second = std::max(it->second.second, p.x);
        }
        return extent;
    };
    const auto figure = rows(her), cloth = rows(seen);
    int outside = 0;
    std::string first;
    for (const auto& [y, span] : cloth) {
        auto at = figure.find(y);
        const bool fits =
            at != figure.end() && span.first >= at->second.first - slack && span.second <= at->second.second + slack;
        if (fits) continue;
        if (++outside == 1)
            first = "row " + std::to_string(y) + ": " + std::to_string(span.first) + " to " +
                    std::to_string(span.second) +
                    (at == figure.end() ? std::string(", no figure there")
                                        : ", her figure " + std::to_string(at->second.first) + " to " +
                                              std::to_string(at->second.second));
    }
    EXPECT_LE(outside, 2) << outside << " of its " << cloth.size() << " rows reach out beyond her figure, first "
                          << first;
}

}  // namespace salon_test
