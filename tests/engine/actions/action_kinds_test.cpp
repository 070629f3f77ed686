// End values of every action kind are exact at their duration, whatever the
// frame time (fine steps, coarse steps, one step that overshoots), and the
// action is done in the frame in which its time is reached, not before.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionsFixture.h"

using namespace engine;

namespace actions_test {
namespace {

// Each kind of action is checked by one table row: a start state, a factory for the action and a
// check of the end state. The parameterised test walks the table once per frame time, putting a
// new node into the running scene for each row, stepping frames until the duration is reached and
// then comparing exactly. The factory is called only when its row runs, because an action made
// earlier and not yet run would be released by the frames in between. The later tests drive single
// actions by hand and look at values on the way, stopping, reversing and cloning.
struct KindCase {
    std::string name;
    std::function<void(Node*)> init;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> expectEnd;
};

// Expected sums are spelled as the arithmetic the action has to do, since EXPECT_EQ compares
// doubles bit for bit: 0.1 + 0.2 is not the double 0.3. Simplifying such an expression can break a
// row.
std::vector<KindCase> kindCases() {
    auto at = [](double x, double y) { return [=](Node* n) { n->setPosition(x, y); }; };
    auto pos = [](double x, double y) {
        return [=](Node* n) {
            EXPECT_EQ(n->getPositionX(), x);
            EXPECT_EQ(n->getPositionY(), y);
        };
    };
    auto scale = [](double sx, double sy) {
        return [=](Node* n) {
            EXPECT_EQ(n->getScaleX(), sx);
            EXPECT_EQ(n->getScaleY(), sy);
        };
    };
    // The angle is compared as stored, not modulo 360: turning from 350 to 10 the short way must
    // end at 370, while from 720 to 0 it must end at 0.
    auto rot = [](double r) { return [=](Node* n) { EXPECT_EQ(n->getRotation(), r); }; };
    auto opacity = [](int o) { return [=](Node* n) { EXPECT_EQ(n->getOpacity(), o); }; };
    // MoveByFarOut ends at 4999999.75. A float steps by 0.5 at that size and would lose the
    // quarter, so the row fails if positions pass through float.
    return {
        {"MoveTo", at(0.7, 0.2), [] { return MoveTo::create(0.3f, Vec2(0.1, 0.3)); }, pos(0.1, 0.3)},
        {"MoveToZeroTime", at(5, 5), [] { return MoveTo::create(0, Vec2(-3, 4)); }, pos(-3, 4)},
        {"MoveBy", at(0.1, 0.2), [] { return MoveBy::create(0.5f, Vec2(0.2, -0.7)); }, pos(0.1 + 0.2, 0.2 + -0.7)},
        {"MoveByFarOut", at(-5000000.25, 500),
         [] { return MoveBy::create(0.5f, Vec2(10000000, 0)); }, pos(-5000000.25 + 10000000, 500)},
        {"ScaleToUniform", [](Node* n) { n->setScale(0.1); }, [] { return ScaleTo::create(0.3f, 1.1); },
         scale(1.1, 1.1)},
        {"ScaleToXY", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(0.3f, 0.0, 1.0); },
         scale(0.0, 1.0)},
        {"ScaleBy", [](Node* n) { n->setScale(0.3, 0.7); }, [] { return ScaleBy::create(0.2f, 3.0, 0.1); },
         scale(0.3 * 3.0, 0.7 * 0.1)},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1.95f, -90); }, rot(-80)},
        {"RotateToFromTurns", [](Node* n) { n->setRotation(720); }, [] { return RotateTo::create(0.3f, 0); },
         rot(0)},
        {"RotateToShortWay", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.3f, 10); },
         rot(370)},
        {"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.25f, 25); }, opacity(25)},
        {"FadeIn", [](Node* n) { n->setOpacity(40); }, [] { return FadeIn::create(1.0f); }, opacity(255)},
        {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1.0f); }, opacity(0)},
        {"JumpTo", at(0.3, 0.6), [] { return JumpTo::create(0.5f, Vec2(0.1, 0.7), -30, 2); }, pos(0.1, 0.7)},
        {"JumpBy", at(0.3, 0.6), [] { return JumpBy::create(0.5f, Vec2(0, 0), 30, 2); }, pos(0.3, 0.6)},
        {"BezierTo", at(0.3, 0.1),
         [] {
             // The first point is where the curve ends; the other two only bend the path, so they
             // don't appear in the expected value.
             return BezierTo::create(0.5f, ccBezierConfig{Vec2(0.7, 0.9), Vec2(100, 300), Vec2(-40, 20)});
         },
         pos(0.7, 0.9)},
        {"BezierBy", at(0.3, 0.1),
         [] {
             // Here the first point is an offset from the start, hence the sums in the check.
             return BezierBy::create(0.5f, ccBezierConfig{Vec2(0.4, 0.2), Vec2(100, 300), Vec2(-40, 20)});
         },
         pos(0.3 + 0.4, 0.1 + 0.2)},
        {"BlinkRestoresVisibility", [](Node* n) { n->setVisible(true); }, [] { return Blink::create(0.5f, 3); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"SequenceOfMoves", at(0, 0),
         [] {
             // With 0.1 s frames the third one crosses the 0.27 s boundary, so the first move has
             // to be put exactly on its end before the second takes its start from there.
             return Sequence::create(MoveTo::create(0.27f, Vec2(0.3, 0.3)), MoveBy::create(0.36f, Vec2(0.1, 0)),
                                     nullptr);
         },
         pos(0.3 + 0.1, 0.3)},
        {"SpawnEndsWithLongest", [](Node* n) { n->setScale(0.6);
             n->setOpacity(180); },
         [] { return Spawn::create(ScaleTo::create(2.0f, 1.0), FadeTo::create(0.5f, 255)); },
         [](Node* n) {
             // The fade is over at 0.5 s of the 2 s, and its 255 has to hold until the scaling
             // ends.
             EXPECT_EQ(n->getScale(), 1.0);
             EXPECT_EQ(n->getOpacity(), 255);
         }},
        {"RepeatMoveBy", at(0.1, 0), [] { return Repeat::create(MoveBy::create(0.1f, Vec2(0.1, 0)), 3); },
         pos(((0.1 + 0.1) + 0.1) + 0.1, 0)},
        {"EasedMoveTo", at(0, 0), [] { return EaseElasticOut::create(MoveTo::create(0.45f, Vec2(0.3, 0.7))); },
         pos(0.3, 0.7)},
        {"EasedSequence", at(0, 0),
         [] {
             // The ease bends the progress of the whole 0.4 s sequence. A single overshooting
             // frame jumps past the move, which must still reach its end value.
             return EaseSineOut::create(
                 Sequence::create(MoveTo::create(0.2f, Vec2(0.1, 0.1)), ScaleTo::create(0.2f, 0.3)));
         },
         [](Node* n) {
             EXPECT_EQ(n->getPositionX(), 0.1);
             EXPECT_EQ(n->getScale(), 0.3);
         }},
    };
}

class ActionKindTest : public ActionsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ActionKindTest, EndValuesAreExactInTheFrameTheDurationIsReached) {
    const float dtParam = GetParam();
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.init(node);
        FiniteTimeAction* action = c.make();
        ASSERT_NE(action, nullptr);
        // For a zero duration a negative parameter gives a dt of 0, so that row also proves that a
        // frame without any time finishes the action.
        const double duration = action->getDuration();
        // A negative parameter means "this fraction of the duration".
        const float dt = dtParam > 0 ? dtParam : static_cast<float>(-dtParam * duration);
        node->runAction(action);
        double elapsed = 0;
        int guard = 0;
        do {  // at least one update, even for a zero duration
            // Checked before every frame, this catches an action that ends too soon; with the zero
            // count after the loop it pins the finish to one exact frame.
            EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "finished early at " << elapsed;
            frame(dt);
            // Three frames of 0.1f sum to about 0.3000000045, just below 0.3f at about
            // 0.3000000119. The loop's 1e-6 margin counts that as reached, and the action has to
            // agree. The guard ends the loop should time not advance.
            elapsed += dt;
        } while (elapsed + 1e-6 < duration && guard++ < 10000);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "not finished at " << elapsed;
        c.expectEnd(node);
        node->removeFromParentAndCleanup(true);
    }
}

// 1/60 s frames, coarse 0.1 s frames, a frame of 0.7 of the duration (the
// last one overshoots) and one frame three times the duration.
INSTANTIATE_TEST_SUITE_P(FrameTimes, ActionKindTest, ::testing::Values(1.0f / 60, 0.1f, -0.7f, -3.0f));

TEST_F(ActionsTest, ValuesInBetweenFollowTheAction) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    EXPECT_EQ(node->getPositionX(), 0);  // nothing before the next update
    frame(0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 25);
    frame(0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 50);

    Node* fading = addNode();
    fading->setOpacity(255);
    fading->runAction(FadeOut::create(1.0f));
    frame(0.5f);
    EXPECT_EQ(fading->getOpacity(), 127);  // 127.5 truncates
}

TEST_F(ActionsTest, StackedMoveBysAddUpAndFollowOtherMoves) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 20)));
    frame(0.5f);
    // A MoveBy must add its progress to wherever the node is now: (5, 10) at half time, pushed to
    // (105, 10), then (110, 20). Working from the remembered start alone would wipe out the push.
    node->setPosition(node->getPositionX() + 100, node->getPositionY());  // someone else moves it
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 110);
    EXPECT_EQ(node->getPositionY(), 20);
}

TEST_F(ActionsTest, LongMoveByKeepsSubPointPrecisionLate) {
    // The car: ten million points over 50,000 s.
    Node* car = addNode();
    car->setPosition(-1000, 500);
    car->runAction(MoveBy::create(50000.0f, Vec2(10000000, 0)));
    frame(40000.0f);
    EXPECT_NEAR(car->getPositionX(), -1000 + 8000000.0, 1e-3);
    // The speed is 200 points a second. At 40,000 s a float clock steps by 1/256 s, so each 1/60 s
    // frame would round to 4/256 and the second would give 187.5 points.
    frames(60, 1.0f / 60);
    // 60 frames of 1/60 s: 200 points, to well under a point.
    EXPECT_NEAR(car->getPositionX(), -1000 + 8000000.0 + 200, 1e-2);
}

TEST_F(ActionsTest, BlinkTogglesVisibilityAndRestoresOnStop) {
    Node* node = addNode();
    // Two blinks in 1 s make slices of 0.5 s, each hidden for its first 0.25 s and visible for the
    // rest.
    node->runAction(Blink::create(1.0f, 2))->setTag(7);
    frame(0.1f);  // 0.1: first half of the first slice
    EXPECT_FALSE(node->isVisible());
    frame(0.2f);  // 0.3: second half
    EXPECT_TRUE(node->isVisible());
    frame(0.3f);  // 0.6: hidden again
    EXPECT_FALSE(node->isVisible());
    // Stopped while hidden, so the visibility can only come from the restore.
    node->stopActionByTag(7);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, SpeedScalesTime) {
    Node* node = addNode();
    node->setPosition(0, 0);
    // At double speed 0.25 s of frames is 0.5 s of the move, which is therefore done after 0.5 s.
    node->runAction(Speed::create(MoveBy::create(1.0f, Vec2(10, 0)), 2.0f));
    frame(0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 5);
    frame(0.25f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, InstantKindsActInTheNextUpdate) {
    Node* node = addNode();
    node->setPosition(1, 1);
    node->runAction(Hide::create());
    node->runAction(Place::create(Vec2(240, 200)));
    EXPECT_TRUE(node->isVisible());  // not synchronously
    EXPECT_EQ(node->getPositionX(), 1);
    frame(1.0f / 60);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPositionX(), 240);
    // All three run in one update: shown, hidden, shown again. The count of 0 below tells this
    // from a sequence stuck after Show.
    node->runAction(Sequence::create(Show::create(), ToggleVisibility::create(), ToggleVisibility::create()));
    frame(1.0f / 60);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ReversesUndoTheByKinds) {
    Node* node = addNode();
    node->setPosition(3, 4);
    node->setScale(2);
    node->setRotation(30);
    auto* forward = Spawn::create(MoveBy::create(0.5f, Vec2(10, -5)), ScaleBy::create(0.5f, 4.0),
                                  RotateBy::create(0.25f, 90), JumpBy::create(0.5f, Vec2(1, 1), 10, 2));
    // Halfway the node is at (14, 0) with scale 8 and rotation 120; the reverse takes it back.
    // Both halves last 0.5 s, the longest member's time, so the 2 s of frames leave room to spare.
    node->runAction(Sequence::create(forward, forward->reverse()));
    frames(20, 0.1f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 3);
    EXPECT_DOUBLE_EQ(node->getPositionY(), 4);
    EXPECT_DOUBLE_EQ(node->getScale(), 2);
    EXPECT_DOUBLE_EQ(node->getRotation(), 30);
    // A MoveTo holds no offset to negate, so it has no reverse and gives null.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
}

TEST_F(ActionsTest, CloneStartsFresh) {
    Node* a = addNode();
    Node* b = addNode();
    auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.5f));
    seq->retain();  // it finishes (and would be freed) before it is cloned
    a->runAction(seq);
    frames(4, 0.25f);
    // The original has used up its full 1 s by now; the clone must start at time zero and move
    // from its own node's position.
    b->runAction(seq->clone());
    seq->release();
    // 0.75 s covers the clone's move and half of its delay.
    frames(3, 0.25f);
    EXPECT_EQ(a->getPositionX(), 10);
    EXPECT_EQ(b->getPositionX(), 10);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1);  // its delay still runs
}

}  // namespace
}  // namespace actions_test
