// The harness's clock: the game's wall-clock reads follow the frames from a
// chosen start, fraction of a second included, and advance() counts whole
// frames.
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "support/HarnessTest.h"

using namespace engine;

namespace {
class LateInTheSecond : public salon_test::HarnessTest {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.wallStartSeconds = 1767225600;
        o.wallStartMicros = 950000;  // x.95 s
        return o;
    }
    long wallSeconds() const {
        struct timeval tv;
        engine::gettimeofday(&tv, nullptr);
        return static_cast<long>(tv.tv_sec);
    }
};
}  // namespace

TEST_F(LateInTheSecond, WallClockCrossesTheSecondAfterThreeFrames) {
    EXPECT_EQ(wallSeconds(), 1767225600);
    h->step(2);
    EXPECT_EQ(wallSeconds(), 1767225600);
    h->step(1);  // 0.95 + 3/60 = 1.0
    EXPECT_EQ(wallSeconds(), 1767225601);
    h->advance(0.1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 9u);
    h->advance(600.0);  // ten minutes of frames, no drift beyond float frame times
    EXPECT_NEAR(h->now(), 600.15, 1e-3);
    EXPECT_EQ(wallSeconds(), 1767225600 + 601);
}
