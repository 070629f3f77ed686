// The cotton pad wipes the painted make-up whatever the pace of the finger:
// a quick stroke delivers a move every frame, a slow one leaves frames
// without a move in between, and a slow finger on a dense screen reports
// moves of a fraction of a point. Every such stroke, pressed on the pad and
// dragged all the way to the lips and across them, clears what it passes.
#include <gtest/gtest.h>

#include <vector>

#include "MakeUpFixture.h"

using namespace engine;

namespace makeup_test {
namespace {

class RemoverTest : public MakeUpTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(RemoverTest, AWipeAtAnyPaceClearsThePaintedLips) {
    const Pace pace = GetParam();
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(7);
    tapTool(tool(7, 3));
    paint(tool(7, 3), Vec2(kLipX, kLipY));
    s->saveMakeUp();
    ASSERT_GT(redInLips(GameData::getInstance()->getMakeUpSprite()), 20);

    const Vec2 from = centreOf(s->getRemover());
    const Vec2 start(kLipX - 30, kLipY - 6);
    std::vector<Vec2> path;
    for (int i = 1; i <= 60; ++i) path.push_back(from + (start - from) * (i / 60.0f));
    for (float y : {kLipY - 6, kLipY + 6})
        for (float x = -30; x <= 30; x += pace.pointsPerMove) path.push_back(Vec2(kLipX + x, y));
    h->touchDown(from.x, from.y);
    for (const Vec2& p : path) {
        h->step(pace.framesBetweenMoves - 1);
        h->touchMove(p.x, p.y);  // one frame
    }
    finger = path.back();
    release();
    h->advance(0.5);
    s->saveMakeUp();
    EXPECT_EQ(redInLips(GameData::getInstance()->getMakeUpSprite()), 0);
}

INSTANTIATE_TEST_SUITE_P(Paces, RemoverTest,
                         ::testing::Values(Pace{1, 5}, Pace{2, 5}, Pace{3, 3}, Pace{10, 3}, Pace{1, 0.5f},
                                           Pace{2, 0.5f}, Pace{1, 0.25f}), paceName);

}  // namespace
}  // namespace makeup_test
