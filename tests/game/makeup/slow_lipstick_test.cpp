// A lip tool paints the lips whatever the pace of the finger: a quick
// stroke delivers a move every frame, a slow one leaves frames without a
// move in between, and a slow finger on a dense screen reports moves of a
// fraction of a point, each too short to stamp alone. Every such stroke,
// pulled out of the bar to the lips and across them, shows in the saved
// picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MakeUpFixture.h"

using namespace engine;

namespace makeup_test {
namespace {

class SlowLipstickTest : public MakeUpTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(SlowLipstickTest, AStrokeAtAnyPacePaintsTheLips) {
    const Pace pace = GetParam();
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(7);
    tapTool(tool(7, 3));
    s->saveMakeUp();
    ASSERT_EQ(redInLips(GameData::getInstance()->getMakeUpSprite()), 0);

    // Pulled to the left of the lips, then across them at the pace.
    pull(tool(7, 3), Vec2(kLipX - 30, kLipY));
    s->saveMakeUp();
    ASSERT_EQ(redInLips(GameData::getInstance()->getMakeUpSprite()), 0);  // not there yet
    for (float x = -30 + pace.pointsPerMove; x <= 30; x += pace.pointsPerMove) {
        h->step(pace.framesBetweenMoves - 1);
        h->touchMove(kLipX + x, kLipY);  // one frame
        finger = Vec2(kLipX + x, kLipY);
    }
    release();
    h->advance(0.5);
    s->saveMakeUp();
    EXPECT_GT(redInLips(GameData::getInstance()->getMakeUpSprite()), 20);
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowLipstickTest,
                         ::testing::Values(Pace{1, 5}, Pace{3, 3}, Pace{1, 0.5f}, Pace{2, 0.5f}, Pace{1, 0.25f}), paceName);

}  // namespace
}  // namespace makeup_test
