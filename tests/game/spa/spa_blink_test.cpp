// The spa model's eyes as the player sees them, in drawn frames: the closed
// eyes (a magenta picture here) show during each blink and while a tool is
// at work, and not otherwise.
#include <gtest/gtest.h>

#include "SpaFixture.h"

using namespace engine;

namespace spa_test {
namespace {

TEST_F(SpaTest, TheClosedEyesAreSeenInEveryBlinkAndWhileAToolIsAtWork) {
    putPicture("studio/animation/spa/model1/h_close_eye.png", 230, 41, 255, 0, 255);
    ASSERT_NE(start(), nullptr);
    Node* closed = display("h_close_eye");
    expectFirstBlinkSeen(closed);
    // A washer pulled out aside of the face shuts them until let go.
    pull(tool(1, 2), Vec2(600, 800));
    h->advance(0.5);
    EXPECT_TRUE(magentaSeenOn(closed));
    release();
    h->step();
    EXPECT_FALSE(magentaSeenOn(closed));
    expectBlinkSeenAgain(closed);
}

}  // namespace
}  // namespace spa_test
