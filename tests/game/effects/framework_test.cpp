// The framework's tool effects, each run by name through the tool manager's
// real phases (registration, presses and releases through the dispatcher,
// the start timer) on the virtual clock: where the pictures end up, what is
// shown, opacities, turns, the lock windows at their exact frames, the
// sticky tool's cycle, phases interrupting each other, and bad input.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "communal/tool_effect/FrameworkEffects.h"

using namespace engine;

namespace effects_test {
namespace {

// The tool sits at (200, 300): its space starts at (150, 260) and its
// pictures rest at (50, 40). Presses land at P, (70, 50) in the tool.
const Vec2 kAt(200, 300);
// Less the space's origin, P is (220 - 150, 310 - 260) = (70, 50), the point kFinger names. It
// also lies on the resting default picture, which spans 150 to 250 by 260 to 340 in the window, so
// a press there reaches a tool at rest.
const Vec2 P(220, 310);
const Vec2 kHome(50, 40);
const Vec2 kFinger(70, 50);

class FrameworkEffectTest : public EffectTest {};

// Filled by position as {default, select, use} in the tables and calls below, so the order of the
// members matters.
struct Visible {
    bool d, s, u;
};
// Compares the visible flags alone: a dimmed picture still counts as shown, so opacity is checked
// apart from this. A mismatch does not end the test, and the leading letter tells which picture
// was wrong.
void expectVisible(Tool* tool, Visible v, const std::string& when) {
    EXPECT_EQ(tool->m_pDefaultImg->isVisible(), v.d) << "D " << when;
    EXPECT_EQ(tool->m_pSelectImg->isVisible(), v.s) << "S " << when;
    EXPECT_EQ(tool->m_pUseImg->isVisible(), v.u) << "U " << when;
}

// ---------------------------------------------------------------- default

TEST_F(FrameworkEffectTest, DefaultEffectsPlaceTheUsePictureAndSaveTheRestPose) {
    // `use` is where the anchor of the 40 x 30 use picture lands. Default_2 puts the anchor on x
    // 100 with the picture's bottom at 0, so y is 0.5 * 30 = 15. Default_3 puts the left edge at
    // 105, so x is 105 + 0.5 * 40 = 125. Default_4 centres the picture: an anchor at its lower
    // left corner lands on (50 - 20, 40 - 15) = (30, 25).
    struct Case {
        const char* name;
        Vec2 drag;
        Vec2 use;
        Visible visible;
    } cases[] = {
        {"Default_1", Vec2(0.5, 0.5), kHome, {true, false, false}},
        {"Default_2", Vec2(0.5, 0.5), Vec2(100, 15), {true, false, true}},  // anchor on the right edge
        {"Default_2", Vec2(0.5, 0), Vec2(100, 0), {true, false, true}},
        {"Default_3", Vec2(0.5, 0), Vec2(125, 0), {true, false, true}},  // left edge 5 right of the tool
        {"Default_3", Vec2(0, 1), Vec2(105, 30), {true, false, true}},
        {"Default_4", Vec2(0.5, 0), Vec2(50, 25), {true, false, true}},  // centred whatever the anchor
        {"Default_4", Vec2(0, 0), Vec2(30, 25), {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " anchor " + std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        Row row;
        row.defaultEffect = c.name;
        Tool* tool = makeTool(row, kAt, c.drag);
        ASSERT_NE(tool, nullptr);
        expectNear(tool->m_pUseImg->getPosition(), c.use, "U");
        // Later click and after effects send pictures back to these saved points, so they have to
        // match the rest pose exactly.
        expectNear(tool->m_useOriginPos, c.use, "saved U");
        expectNear(tool->m_defaultOriginPos, kHome, "saved D");
        expectNear(tool->m_selectOriginPos, kHome, "saved S");
        expectVisible(tool, c.visible, "at rest");
        // The default effect places the picture outright; no action is left to move it later.
        EXPECT_EQ(tool->m_pUseImg->getNumberOfRunningActions(), 0);
        // The next case stands at the same point, so this tool first leaves the scene and the
        // manager. After the clear the manager is attached to the content layer again, ready for
        // the next makeTool to register with it.
        content->removeChild(tool);
        manager->clear(true);
        manager->registerManager(content, 50);
    }
}

// ---------------------------------------------------------------- before

class PickUpTest : public FrameworkEffectTest, public ::testing::WithParamInterface<const char*> {};

// One press is held throughout and the row has no using effect, so the start timer brings in
// nothing that changes the pose. From the press, U needs 0.3 s to the finger and S 0.5 s for its
// lift, after which S wobbles for as long as it is held.
TEST_P(PickUpTest, SelectRisesThenWobblesWhileUseGoesToTheFinger) {
    Row row;
    row.beforeEffect = GetParam();
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    expectVisible(tool, {false, true, true}, "pressed");
    // The press itself ran the first frame, so 0.3 s (18 frames) is reached 17 frames later. This
    // stops one frame short, where U must still be on its way.
    h->step(frames(0.3) - 2);
    EXPECT_LT(tool->m_pUseImg->getPosition().x, kFinger.x - 0.1);
    h->step(1);  // 0.3 s
    expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger after 0.3 s");
    // The two moves have different lengths: U has arrived while S, bound for y 60, is still
    // rising.
    EXPECT_LT(tool->m_pSelectImg->getPosition().y, 60 - 0.1);
    h->step(frames(0.2));  // 0.5 s: the lift is over, the wobble starts upright
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 60), "S lifted 20");
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 0, 1e-9);
    // The wobble's turns, to within the frame clock's float rounding.
    h->step(frames(1.0));
    // A full round of the wobble takes 4 s: 1 s to 15, 2 s across to -15 and 1 s back to 0. The
    // 0.5 s after that is half of the first turn again, hence 7.5.
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 15, 1e-4);
    h->step(frames(2.0));
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), -15, 1e-4);
    h->step(frames(1.0));
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 0, 1e-4);
    h->step(frames(0.5));
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 7.5, 1e-4);  // and round again
    h->touchUp(P.x, P.y);
}

// Both names must give the same pick-up; a change to one that alters its timing or pose fails
// here.
INSTANTIATE_TEST_SUITE_P(Before, PickUpTest, ::testing::Values("Before_1", "Before_2"));

// Two hops share 0.5 s, so each lasts 0.25 s, and the picture ends where it began.
TEST_F(FrameworkEffectTest, BeforeEffect_3HopsTheUsePictureTwiceInPlace) {
    Row row;
    row.beforeEffect = "BeforeEffect_3";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    expectVisible(tool, {false, true, true}, "pressed");
    h->step(frames(0.1) - 1);  // 0.1 s: 40 % of the first hop of 30
    // A hop is the parabola height * 4 * t * (1 - t). At 0.1 of 0.25 s t is 0.4, so the rise is 30
    // * 4 * 0.4 * 0.6 = 28.8 and y is 68.8.
    EXPECT_NEAR(tool->m_pUseImg->getPosition().y, 40 + 30 * 4 * 0.4 * 0.6, 1e-3);
    EXPECT_NEAR(tool->m_pUseImg->getPosition().x, 50, 1e-9);
    // With the 5 frames above this makes 28, one short of the end, where the second hop must not
    // have landed yet.
    h->step(frames(0.4) - 1);
    EXPECT_GT(tool->m_pUseImg->getPosition().y, 40.5);
    h->step(1);  // 0.5 s
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U back in place");
    EXPECT_EQ(tool->m_pUseImg->getNumberOfRunningActions(), 0);
    h->touchUp(P.x, P.y);
}

// Using_3 and After_4 keep the tool active after the release, which is what lets a press on empty
// space reach its before effect at all.
TEST_F(FrameworkEffectTest, Before_3DimsTheRestPictureUnlessThePressCameFromEmptySpace) {
    Row row;
    row.beforeEffect = "Before_3";
    row.usingEffect = "Using_3";
    row.afterEffect = "After_4";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 150);
    holdUntilUse();
    ASSERT_TRUE(manager->isActive(tool));
    h->touchUp(P.x, P.y);
    EXPECT_GT(tool->m_pSelectImg->getNumberOfRunningActions(), 0);  // the lift goes on
    // 200 is neither the dimmed 150 nor the full 255, so a press that touched the opacity would
    // show.
    tool->m_pDefaultImg->setOpacity(200);
    h->touchDown(500, 700);  // empty space: handed to the active tool
    // The press was taken for the active tool and did not fall through to what lies below.
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 200);
    EXPECT_EQ(tool->m_pSelectImg->getNumberOfRunningActions(), 0);  // stopped all the same
    h->touchUp(500, 700);
}

// ---------------------------------------------------------------- click

TEST_F(FrameworkEffectTest, Click_2HopsSelectToTheUseHomeAndRefusesPressesMeanwhile) {
    // Before_1 shows S and U at the press and starts U towards the finger, so the click effect
    // begins with a move half done.
    Row row;
    row.beforeEffect = "Before_1";
    row.clickEffect = "Click_2";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    // Released well before the start timer fires, so the manager runs the click effect and not the
    // using and after effects.
    h->step(5);
    h->touchUp(P.x, P.y);  // a tap
    EXPECT_TRUE(tool->isActionLock());
    expectVisible(tool, {false, true, true}, "hopping");
    // Click_2 stops the move but does not send U home, so this point is kept to compare with after
    // the hop.
    const Vec2 useLeft = tool->m_pUseImg->getPosition();  // where the pick-up's move stopped
    EXPECT_GT(useLeft.x, kHome.x);
    EXPECT_LT(useLeft.x, kFinger.x);
    h->step(10);
    h->touchDown(P.x, P.y);  // refused while hopping
    h->touchUp(P.x, P.y);
    // A locked tool does not claim the press, so it reaches the layer below, which counts it.
    EXPECT_EQ(belowTouches, 1);
    EXPECT_TRUE(tool->isActionLock());
    // The lock opens 29 frames after the release frame (30 for 0.5 s, less one). The 10 steps and
    // the two inputs of one frame each have used 12, so 16 more stop one frame before the end.
    h->step(frames(0.5) - 1 - 12 - 1);
    EXPECT_TRUE(tool->isActionLock());
    EXPECT_FALSE(tool->m_pDefaultImg->isVisible());
    h->step(1);  // 0.5 s after the release
    EXPECT_FALSE(tool->isActionLock());
    expectVisible(tool, {true, false, true}, "after the hop");
    // The goal is the place saved for U, not the one saved for S. With Default_1 the two are the
    // same point.
    expectNear(tool->m_pSelectImg->getPosition(), tool->m_useOriginPos, "S at U's home");
    expectNear(tool->m_pUseImg->getPosition(), useLeft, "U left as it was");
    h->touchDown(P.x, P.y);  // pressable again
    // The count stays at 1: this press was claimed by the tool.
    EXPECT_EQ(belowTouches, 1);
    h->touchUp(P.x, P.y);
}

// Whether U is shown at the release decides the case. Default_1 with no before effect leaves it
// hidden, so there is nothing to hop and no lock; Default_2 shows it, so it hops home with the
// tool locked until it lands.
TEST_F(FrameworkEffectTest, Click_1HopsAShownUseHomeUnderLockAndLeavesAHiddenOneUnlocked) {
    Row hidden;
    hidden.clickEffect = "Click_1";
    Tool* plain = makeTool(hidden, kAt);
    // Set below full to see that the click restores it even when nothing hops.
    plain->m_pDefaultImg->setOpacity(90);
    h->tap(P.x, P.y);
    EXPECT_FALSE(plain->isActionLock());
    EXPECT_EQ(plain->m_pDefaultImg->getOpacity(), 255);
    h->touchDown(P.x, P.y);
    EXPECT_EQ(manager->m_pCurrentTool, plain);  // claimed at once
    EXPECT_EQ(belowTouches, 0);
    h->touchUp(P.x, P.y);
    h->step(frames(1.0));

    content->removeChild(plain);
    manager->clear(true);
    manager->registerManager(content, 50);
    // Default_2 gives U a home at (100, 15), away from the tool's centre, and Before_1 pulls it
    // off that home before the release.
    Row shown;
    shown.defaultEffect = "Default_2";
    shown.beforeEffect = "Before_1";
    shown.clickEffect = "Click_1";
    Tool* tool = makeTool(shown, kAt);
    h->touchDown(P.x, P.y);
    h->step(5);
    h->touchUp(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    // 14 frames after the release is 0.25 s, the end of the first of two hops; the lock must span
    // both. Another 14 make 28, one frame short of 0.5 s, and the last step opens it.
    h->step(frames(0.25) - 1);  // between the hops
    EXPECT_TRUE(tool->isActionLock());
    h->step(frames(0.25) - 1);
    EXPECT_TRUE(tool->isActionLock());
    h->step(1);
    EXPECT_FALSE(tool->isActionLock());
    expectNear(tool->m_pUseImg->getPosition(), Vec2(100, 15), "U home");
}

// Before_3 dims D to 150 at the press, which gives the click effect something to undo at the
// release.
TEST_F(FrameworkEffectTest, Click_3AndClick_4BringFullOpacityBackWithoutLocking) {
    Row three;
    three.beforeEffect = "Before_3";
    three.clickEffect = "Click_3";
    Tool* a = makeTool(three, kAt);
    h->touchDown(P.x, P.y);
    EXPECT_EQ(a->m_pDefaultImg->getOpacity(), 150);
    h->touchUp(P.x, P.y);
    EXPECT_EQ(a->m_pDefaultImg->getOpacity(), 255);
    EXPECT_FALSE(a->isActionLock());
    // No action is left on U, whereas Click_4 below sets it hopping.
    EXPECT_EQ(a->m_pUseImg->getNumberOfRunningActions(), 0);

    Row four;
    four.defaultEffect = "Default_2";
    four.beforeEffect = "Before_3";
    four.clickEffect = "Click_4";
    // Far enough from the first tool, which ends at x 250, for both to stay registered without
    // sharing a press. This one's space starts at (400, 260), so 440 is on its default picture.
    Tool* b = makeTool(four, Vec2(450, 300));
    h->touchDown(440, 300);
    EXPECT_EQ(b->m_pDefaultImg->getOpacity(), 150);
    h->touchUp(440, 300);
    EXPECT_EQ(b->m_pDefaultImg->getOpacity(), 255);
    EXPECT_FALSE(b->isActionLock());
    h->step(frames(0.1) - 1);
    // 0.1 s after the release U is well above its home at y 15. The 24 frames that follow make 29
    // in all, the end of the 0.5 s.
    EXPECT_GT(b->m_pUseImg->getPosition().y, 15 + 20);  // hopping in place
    h->step(frames(0.4));
    expectNear(b->m_pUseImg->getPosition(), Vec2(100, 15), "U home");
}

// ---------------------------------------------------------------- using

TEST_F(FrameworkEffectTest, Using_1ShowsOnlyTheUsePictureOnItsWayToTheFinger) {
    // With no before effect, what is shown and where U moves comes from the using effect alone.
    Row row;
    row.usingEffect = "Using_1";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    expectVisible(tool, {false, false, true}, "in use");
    // The move starts in the frame of the start timer, the last one holdUntilUse runs. So its end
    // is the full 18 frames on, without the frame taken off after an input, and 17 stop just
    // short.
    h->step(frames(0.3) - 1);
    EXPECT_LT(tool->m_pUseImg->getPosition().x, kFinger.x - 0.1);
    h->step(1);
    expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger");
    h->touchUp(P.x, P.y);
}

// The lift takes 0.5 s but the use begins 0.3 s after the press. If the using effect stopped S's
// actions, S would stay part way up.
TEST_F(FrameworkEffectTest, Using_2LeavesTheBeforeEffectRunning) {
    Row row;
    row.beforeEffect = "Before_1";
    row.usingEffect = "Using_2";
    Tool* tool = makeTool(row, kAt);
    tool->m_pDefaultImg->setOpacity(100);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    // S is hidden now, yet its actions keep running; its position below is read while it is out of
    // sight.
    expectVisible(tool, {true, false, true}, "in use");
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
    h->step(frames(0.2));  // 0.5 s after the press: the lift was not stopped
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 60), "S lifted");
    EXPECT_GT(tool->m_pSelectImg->getNumberOfRunningActions(), 0);  // wobbling
    expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger");
    h->touchUp(P.x, P.y);
}

// Using_4 and Using_5 hide U but still turn and move it, so pose and visibility are checked apart.
// Using_6 shows U alone and leaves D's opacity as it was: 100 stays 100, where the other two bring
// it to 255.
TEST_F(FrameworkEffectTest, Using_4To_6TurnTheUsePictureOnItsWayToTheFinger) {
    struct Case {
        const char* name;
        double angle;
        Visible visible;
        int opacity;
    } cases[] = {
        {"Using_4", -90, {true, false, false}, 255},
        {"Using_5", -45, {true, false, false}, 255},
        {"Using_6", -45, {false, false, true}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        row.usingEffect = c.name;
        Tool* tool = makeTool(row, kAt);
        tool->m_pDefaultImg->setOpacity(100);
        h->touchDown(P.x, P.y);
        holdUntilUse();
        expectVisible(tool, c.visible, "in use");
        EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), c.opacity);
        h->step(frames(0.3) - 1);
        // One frame before the end the turn must be unfinished, which shows that it takes the
        // whole 0.3 s and does not jump.
        EXPECT_GT(std::abs(tool->m_pUseImg->getRotation() - c.angle), 0.1);
        h->step(1);
        EXPECT_NEAR(tool->m_pUseImg->getRotation(), c.angle, 1e-9);
        expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger");
        h->touchUp(P.x, P.y);
        content->removeChild(tool);
        manager->clear(true);
        manager->registerManager(content, 50);
    }
}

// Called directly between frames, with no press, so the tool holds no touch to move towards. The
// turn must still run and the position must stay.
TEST_F(FrameworkEffectTest, Using_4WithoutATouchOnlyTurns) {
    Tool* tool = makeTool(Row{}, kAt);
    ASSERT_EQ(tool->m_pTouch, nullptr);
    run("Using_4", tool);
    // A direct call counts from the frame just run, so the full 18 frames are needed.
    afterTimer(0.3);
    EXPECT_NEAR(tool->m_pUseImg->getRotation(), -90, 1e-9);
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U where it was");
}

// ---------------------------------------------------------------- after

TEST_F(FrameworkEffectTest, After_1TurnsSelectUprightSendsItHomeAndHoldsTheLockFor0_8s) {
    // The way back has two stages: 0.3 s in which S turns upright where it is, then 0.5 s in which
    // it moves home. The lock covers both.
    Row row;
    row.beforeEffect = "Before_1";
    row.usingEffect = "none";  // the pick-up pose lasts through the use
    row.afterEffect = "After_1";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    h->step(frames(1.0) - 1);  // lifted at 0.5 s, then half way into the wobble's first turn
    // The lift ends at 0.5 s and the first turn to 15 takes 1 s, so at 1.0 s it is half done. The
    // checks below need S to start out turned, so a wrong start ends the test here.
    ASSERT_NEAR(tool->m_pSelectImg->getRotation(), 7.5, 1e-6);
    h->touchUp(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
    afterInput(0.3);
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 0, 1e-9);
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 60), "S upright, not yet moving");
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
    h->step(10);
    h->touchDown(P.x, P.y);  // refused while locked
    h->touchUp(P.x, P.y);
    EXPECT_EQ(belowTouches, 1);
    // The second stage is 30 frames. The 10 steps and the two refused inputs made 12, so 17 more
    // leave one frame to go.
    h->step(frames(0.5) - 12 - 1);
    EXPECT_TRUE(tool->isActionLock());
    expectVisible(tool, {false, true, false}, "just before the end");
    h->step(1);  // 0.8 s after the release
    EXPECT_FALSE(tool->isActionLock());
    expectVisible(tool, {true, false, false}, "at rest");
    expectNear(tool->m_pSelectImg->getPosition(), kHome, "S home");
    h->touchDown(P.x, P.y);
    EXPECT_EQ(belowTouches, 1);  // the tool takes presses again
    h->touchUp(P.x, P.y);
}

// Using_6 leaves one known pose for the four effects to undo: U alone shown, at the finger and
// turned to -45, with D hidden and at opacity 100. What an effect leaves alone therefore shows in
// the end state, such as After_2's angle and opacity.
TEST_F(FrameworkEffectTest, After_2To_6BringTheUsePictureHome) {
    struct Case {
        const char* name;
        bool locks;
        Visible end;
        double rotation;  // of U at the end
        int opacity;      // of D at the end
    } cases[] = {
        {"After_2", true, {true, false, false}, -45, 100},
        {"After_3", false, {false, false, true}, -45, 255},
        {"After_5", true, {false, false, true}, 0, 255},
        {"After_6", true, {true, false, false}, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        row.usingEffect = "Using_6";  // only U shown, turned to -45
        row.afterEffect = c.name;
        Tool* tool = makeTool(row, kAt);
        tool->m_pDefaultImg->setOpacity(100);
        h->touchDown(P.x, P.y);
        holdUntilUse();
        // Lets the turn and the move finish, so that the return starts from the full -45.
        h->step(frames(0.3));
        ASSERT_NEAR(tool->m_pUseImg->getRotation(), -45, 1e-9);
        h->touchUp(P.x, P.y);
        EXPECT_EQ(tool->isActionLock(), c.locks);
        afterInput(0.3);
        if (c.rotation == 0) {
            EXPECT_NEAR(tool->m_pUseImg->getRotation(), 0, 1e-9);  // upright after 0.3 s
        }
        // 17 frames have run since the release, and these 11 make 28: one frame before the end,
        // with U not yet home and the lock as it was.
        h->step(frames(0.2) - 1);
        EXPECT_EQ(tool->isActionLock(), c.locks);
        EXPECT_GT(std::abs(tool->m_pUseImg->getPosition().x - kHome.x), 0.01);
        h->step(1);  // 0.5 s after the release
        EXPECT_FALSE(tool->isActionLock());
        expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
        EXPECT_NEAR(tool->m_pUseImg->getRotation(), c.rotation, 1e-9);
        expectVisible(tool, c.end, "at the end");
        EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), c.opacity);
        content->removeChild(tool);
        manager->clear(true);
        manager->registerManager(content, 50);
    }
}

// The after effect goes by the saved origin and not by where U first lay. With nothing saved that
// is (0, 0) in the tool's space, window point (150, 260).
TEST_F(FrameworkEffectTest, WithoutADefaultEffectHomeIsTheToolsLowerLeftCorner) {
    Row row;
    row.defaultEffect = "none";
    row.usingEffect = "Using_1";
    row.afterEffect = "After_3";
    Tool* tool = makeTool(row, kAt);
    expectNear(tool->m_useOriginPos, Vec2(0, 0), "nothing saved");
    h->touchDown(P.x, P.y);
    holdUntilUse();
    h->step(frames(0.3));
    h->touchUp(P.x, P.y);
    afterInput(0.5);
    expectNear(tool->m_pUseImg->getPosition(), Vec2(0, 0), "U at the corner");
    EXPECT_TRUE(tool->m_pUseImg->isVisible());  // After_3 leaves it shown
}

// ---------------------------------------------------------------- phases together

TEST_F(FrameworkEffectTest, Using_3KeepsTheToolAtWorkUntilItIsPressedAgain) {
    // Three presses in turn: the first starts the work, the second, on empty space, must change
    // nothing, and the third, on the tool, ends it. Releases are harmless meanwhile, since After_4
    // does nothing to an active tool.
    Row row;
    row.usingEffect = "Using_3";
    row.afterEffect = "After_4";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    EXPECT_TRUE(manager->isActive(tool));
    expectVisible(tool, {false, true, true}, "at work");
    h->step(frames(0.5));
    expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger");
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 60), "S lifted");
    h->touchUp(P.x, P.y);  // After_4 leaves an active tool alone
    EXPECT_TRUE(manager->isActive(tool));
    expectVisible(tool, {false, true, true}, "still at work");
    EXPECT_GT(tool->m_pSelectImg->getNumberOfRunningActions(), 0);

    // A use that starts on empty space keeps it working.
    h->touchDown(500, 700);
    // An active tool takes presses from empty space too, so nothing reaches the layer below.
    EXPECT_EQ(belowTouches, 0);
    holdUntilUse();
    h->touchUp(500, 700);
    EXPECT_TRUE(manager->isActive(tool));
    expectVisible(tool, {false, true, true}, "after the empty-space use");
    expectNear(tool->m_pUseImg->getPosition(), kFinger, "U not moved");

    // A use that starts on the tool itself (its raised select picture) ends it.
    h->touchDown(200, 320);
    // The point is (50, 60) in the tool, the centre of the raised select picture. D is hidden
    // while the tool works, so S is what the finger lands on.
    EXPECT_EQ(manager->m_pCurrentTool, tool);
    holdUntilUse();
    EXPECT_FALSE(manager->isActive(tool));
    // The work ends when the start timer fires, not at the release: U is gone while the finger is
    // still down.
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
    h->touchUp(200, 320);
    h->step(frames(0.8));
    expectVisible(tool, {true, false, false}, "home");
    expectNear(tool->m_pSelectImg->getPosition(), kHome, "S home");
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 0, 1e-9);
    EXPECT_FALSE(tool->isActionLock());
}

// Two moves of U compete here: the one to the finger, cut off after 5 frames, and the one home. If
// the first were left running it would pull U away again.
TEST_F(FrameworkEffectTest, AReleaseDuringTheUsingMoveSendsTheToolHomeFromWhereItWas) {
    Row row;
    row.usingEffect = "Using_1";
    row.afterEffect = "After_1";
    Tool* tool = makeTool(row, kAt);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    h->step(5);
    const Vec2 partway = tool->m_pUseImg->getPosition();
    EXPECT_GT(partway.x, kHome.x);
    EXPECT_LT(partway.x, kFinger.x);
    h->touchUp(P.x, P.y);
    // Exactly one action proves that the old move was stopped before the new one was added.
    EXPECT_EQ(tool->m_pUseImg->getNumberOfRunningActions(), 1);  // only the way home
    afterInput(0.3);
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U home, not at the finger");
    h->step(frames(0.5));
    expectVisible(tool, {true, false, false}, "at rest");
    EXPECT_FALSE(tool->isActionLock());
    // Far longer than either move lasts, so a leftover action would have shown by now.
    h->step(frames(1.0));
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U stays home");
    EXPECT_EQ(audioCalls(), 0u);  // effects make no sound
}

// ---------------------------------------------------------------- bad input

TEST_F(FrameworkEffectTest, AnEffectWithoutAToolSaysSoAndDoesNothing) {
    // Each name is created on its own and run on null. A name the factory does not know fails in
    // run, so the list also checks that these effects are registered.
    const char* names[] = {"Default_1", "Default_2", "Default_3", "Default_4", "Before_1", "Before_2",
                           "BeforeEffect_3", "Before_3", "Using_1", "Using_2", "Using_3", "Using_4",
                           "Using_5", "Using_6", "After_1", "After_2", "After_3", "After_4",
                           "After_5", "After_6", "Click_1", "Click_2", "Click_3", "Click_4"};
    for (const char* name : names) {
        // Emptied for each name, because the comparison wants exactly one line in the log.
        h->log().clear();
        run(name, nullptr, false);
        EXPECT_EQ(h->log().texts(), std::vector<std::string>{std::string(name) + ": no tool with pictures to run on"});
    }
    h->log().clear();
    // This effect does nothing with a tool either, so it has no complaint to make.
    run("BeforeEffect_None", nullptr);
    EXPECT_TRUE(h->log().texts().empty());
}

// A picture that cannot be loaded still leaves a sprite, here of zero size, so the effects run on
// it and the lock must open on time. A lock that stayed shut would leave the tool dead to presses.
TEST_F(FrameworkEffectTest, AToolWithMissingPicturesGoesThroughEveryPhase) {
    Row row;
    row.beforeEffect = "Before_1";
    row.usingEffect = "Using_1";
    row.afterEffect = "After_1";
    row.clickEffect = "Click_2";
    h->log().clear();
    Tool* tool = makeTool(row, kAt, Vec2(0.5, 0.5), "tool/no_such_s.png", "");
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(h->log().texts().empty());  // the missing picture was reported
    EXPECT_EQ(tool->m_pSelectImg->getContentSize().width, 0);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    h->touchUp(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    // The after effect's 0.3 s and 0.5 s; without them the tap below would come while the tool is
    // still locked.
    h->step(frames(0.8));
    EXPECT_FALSE(tool->isActionLock());
    h->tap(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    h->step(frames(0.5));
    EXPECT_FALSE(tool->isActionLock());
    expectVisible(tool, {true, false, true}, "after the hop");  // U as the press left it
}

}  // namespace
}  // namespace effects_test
