// What the player sees on the dressed model's face (the dress-up and photo
// model): where a picture's drawn pixels lie against her eyes.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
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
inline void expectOnBothEars(engine::Node* earring, engine::Node* eyes, double reach) {
    const engine::Vec2 middle = faceMiddle(eyes);
    const ScreenChange seen({earring});
    const engine::Rect box = seen.bounds();
    ASSERT_GT(seen.count(), 0) << "no earring seen";
    const double y = box.getMinY(), h = box.size.height;
    EXPECT_GT(seen.countInside(engine::Rect(middle.x - reach - 25, y, 50, h)), 0) << "none on her right ear";
    EXPECT_GT(seen.countInside(engine::Rect(middle.x + reach - 25, y, 50, h)), 0) << "none on her left ear";
    EXPECT_EQ(seen.countInside(engine::Rect(middle.x - 20, y, 40, h)), 0) << "an earring on her face";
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

}  // namespace salon_test
