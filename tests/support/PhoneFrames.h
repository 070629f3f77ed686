// Screen tests over phone frames: a short one (the design box itself) and
// two tall ones, the harness options that give the screen adapter a frame
// of that size to fit the design to, and a test name per frame ("640x960").
// kScreenFrames is the whole table the screen adapter meets: those three, a
// 10:16 phone and a 3:4 tablet.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "support/Harness.h"

namespace salon_test {

struct PhoneFrame {
    double w, h;
};

inline Harness::Options optionsFor(const PhoneFrame& frame) {
    Harness::Options o;
    o.frameSize = engine::Size(frame.w, frame.h);
    o.designSize = engine::Size(0, 0);  // the screen adapter sets its own
    return o;
}

inline std::string frameText(const PhoneFrame& frame) {
    return std::to_string(static_cast<int>(frame.w)) + "x" + std::to_string(static_cast<int>(frame.h));
}
inline std::string frameName(const testing::TestParamInfo<PhoneFrame>& info) { return frameText(info.param); }
inline void PrintTo(const PhoneFrame& frame, std::ostream* os) { *os << frameText(frame); }

inline auto phoneFrames() {
    return testing::Values(PhoneFrame{640, 960}, PhoneFrame{720, 1280}, PhoneFrame{1080, 1920});
}

// The phone frames with each of the four models (model index 0 to 3), and a
// test name per case ("720x1280_model2").
using FrameAndModel = std::tuple<PhoneFrame, int>;
inline auto framesAndModels() { return testing::Combine(phoneFrames(), testing::Values(0, 1, 2, 3)); }
inline std::string frameAndModelName(const testing::TestParamInfo<FrameAndModel>& info) {
    return frameText(std::get<0>(info.param)) + "_model" + std::to_string(std::get<1>(info.param) + 1);
}

inline constexpr PhoneFrame kScreenFrames[] = {{640, 960}, {720, 1280}, {800, 1280}, {1080, 1920}, {1536, 2048}};

}  // namespace salon_test
