// The tool manager's press state machine, driven through the real
// dispatcher and the virtual clock: clicks and uses, both ways a use
// starts, the order of effects, logic steps and the four callbacks, the
// raised tool, sticky tools, cancels, a tool refused after its use began,
// clearing mid-press, and what is logged when things are missing.
#include <gtest/gtest.h>

#include "ToolFixture.h"

using namespace engine;

namespace tools_test {
namespace {

using Steps = std::vector<std::string>;

// Plays touches and virtual time into the manager and compares the order of what happens with an
// expected list. The test effects, the test logic and the four hooks all append to one shared
// journal, which is what makes their relative order visible. An effect's entry reads phase, tag,
// flag, as in "before:1:0", where the flag is 1 when a sticky tool is driven from empty space.
// take() empties the journal, so an assertion covers just the steps since the previous take().
// Making a tool already writes a "default" entry, which most tests drop before the first press.
class ManagerTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        hookAll();
    }
    // Each hook writes the tag of the tool it is handed, so a call for the wrong tool shows up as
    // well as a missing one. A test that needs other behaviour replaces a single hook afterwards.
    void hookAll() {
        manager->m_fnToolBegin = [](Tool* t) { journal().push_back("hook begin:" + std::to_string(t->getTag())); };
        manager->m_fnToolMove = [](Tool* t) { journal().push_back("hook move:" + std::to_string(t->getTag())); };
        manager->m_fnToolEnd = [](Tool* t) { journal().push_back("hook end:" + std::to_string(t->getTag())); };
        manager->m_fnToolClick = [](Tool* t) { journal().push_back("hook click:" + std::to_string(t->getTag())); };
    }
    // Frames until 0.3 s after the press frame have passed.
    void holdUntilStart() { h->advance(ToolManager::kStartDelay); }
    // The entries are copied before clearing, because journal() refers to the shared list itself.
    Steps take() {
        Steps out = journal();
        journal().clear();
        return out;
    }
};

TEST_F(ManagerTest, AShortStillPressIsAClick) {
    makeTool(1, Vec2(100, 100));
    EXPECT_EQ(take(), Steps{"default:1:0"});
    h->touchDown(100, 100);
    // Five frames stay short of the start delay, so the release finds no use to end and takes the
    // click path.
    h->step(5);
    h->touchUp(100, 100);
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic click", "hook click:1", "click:1:0"}));
    EXPECT_EQ(belowTouches, 0);  // claimed and swallowed
    // The timer of the click does not start a use later.
    h->advance(1.0);
    EXPECT_TRUE(take().empty());
}

TEST_F(ManagerTest, APressHeldForTheStartDelayBeginsAUseOnTheTimer) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    take();
    h->touchDown(100, 100);
    // Rounded to the nearest whole frame, since the division may land just below it. At 60 frames
    // a second 0.3 s gives 18: after 16 steps only the before effect has run, and the 17th starts
    // the use.
    const int frames = static_cast<int>(ToolManager::kStartDelay / h->frameTime() + 0.5);
    h->step(frames - 2);
    EXPECT_EQ(take(), Steps{"before:1:0"});
    h->step(1);
    // On the timer the using effect runs before the begin hook; a use started by movement has them
    // the other way round. Tests that end the tool inside either step depend on this difference.
    EXPECT_EQ(take(), (Steps{"logic down", "using:1:0", "hook begin:1"}));
    ASSERT_EQ(logicCalls().size(), 1u);
    EXPECT_NEAR(logicCalls()[0].a.x, 100, 1e-9);
    EXPECT_NEAR(logicCalls()[0].a.y, 100, 1e-9);
    h->touchUp(100, 100);
    EXPECT_EQ(take(), (Steps{"logic end", "after:1:0", "hook end:1"}));
    (void)tool;
}

TEST_F(ManagerTest, AQuickDragBeginsOnTheMovePastTenPointsAndFollowsFromTheNext) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    take();
    h->touchDown(100, 100);
    // The path so far is 4 + 4 = 8 points, still within the threshold, so nothing starts.
    h->touchMove(104, 100);
    h->touchMove(108, 100);
    EXPECT_EQ(take(), Steps{"before:1:0"});
    h->touchMove(112, 100);  // 12 points in all: the callback comes before the using effect
    EXPECT_EQ(take(), (Steps{"logic down", "hook begin:1", "using:1:0"}));
    EXPECT_NEAR(tool->m_pUseImg->convertToWorldSpaceAR(Vec2()).x, 100, 1e-9);  // not moved yet
    h->touchMove(116, 103);
    EXPECT_EQ(take(), (Steps{"logic move", "hook move:1"}));
    ASSERT_EQ(logicCalls().size(), 2u);
    // The logic gets the finger's previous place and its new one: 112 is where the move that began
    // the use ended, not where the press was.
    EXPECT_NEAR(logicCalls()[1].a.x, 112, 1e-9);
    EXPECT_NEAR(logicCalls()[1].a.y, 100, 1e-9);
    EXPECT_NEAR(logicCalls()[1].b.x, 116, 1e-9);
    EXPECT_NEAR(logicCalls()[1].b.y, 103, 1e-9);
    // The use picture jumps to the finger instead of shifting by the last step: a shift of (4, 3)
    // from (100, 100) would give (104, 103), not (116, 103).
    const Vec2 use = tool->m_pUseImg->convertToWorldSpaceAR(Vec2());
    EXPECT_NEAR(use.x, 116, 1e-9);
    EXPECT_NEAR(use.y, 103, 1e-9);
    h->advance(1.0);  // the cancelled timer starts nothing
    EXPECT_TRUE(take().empty());
    h->touchUp(116, 103);
    EXPECT_EQ(take(), (Steps{"logic end", "after:1:0", "hook end:1"}));
}

// The lengths of the single moves are added up and must exceed ten. There and back counts 6 + 6 =
// 12 although the finger ends where it began, and two 3-4-5 diagonals make exactly 10, which is
// still a click. The last case adds 5 and about 5.08.
TEST_F(ManagerTest, TheThresholdIsOnThePathLengthAndExclusive) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;  // from (100, 100)
        bool use;
    };
    const Case cases[] = {
        {"exactly ten points", {{104, 100}, {110, 100}}, false},
        {"ten and a half", {{104, 100}, {110.5, 100}}, true},
        {"there and back", {{106, 100}, {100, 100}}, true},
        {"diagonal 3-4-5 twice", {{103, 104}, {106, 108}}, false},
        {"diagonal a bit more", {{103, 104}, {106, 108.1}}, true},
    };
    makeTool(1, Vec2(100, 100));
    for (const Case& c : cases) {
        take();
        h->touchDown(100, 100);
        for (const Vec2& m : c.moves) h->touchMove(m.x, m.y);
        const Vec2 last = c.moves.back();
        h->touchUp(last.x, last.y);
        const Steps steps = take();
        // A press ends in exactly one of the two hooks, so both are checked against the same flag.
        const bool clicked = std::find(steps.begin(), steps.end(), "hook click:1") != steps.end();
        const bool used = std::find(steps.begin(), steps.end(), "hook end:1") != steps.end();
        EXPECT_EQ(used, c.use) << c.name;
        EXPECT_EQ(clicked, !c.use) << c.name;
    }
}

TEST_F(ManagerTest, AUseStartedByTheTimerIsNotStartedAgainByMoving) {
    makeTool(1, Vec2(100, 100));
    take();
    h->touchDown(100, 100);
    holdUntilStart();
    // After a timer start the tool still waits for ten points of travel: 6 + 6 = 12 is used up
    // without a step, and only the move to 118 gives a "logic move".
    h->touchMove(106, 100);
    h->touchMove(112, 100);  // past ten points: starts nothing, tool not moved
    h->touchMove(118, 100);  // from here on it follows
    h->touchUp(118, 100);
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic down", "using:1:0", "hook begin:1", "logic move",
                             "hook move:1", "logic end", "after:1:0", "hook end:1"}));
}

TEST_F(ManagerTest, TheHitToolIsRaisedAboveAllOthersForThePress) {
    Tool* a = makeTool(1, Vec2(100, 100));
    Tool* b = makeTool(2, Vec2(300, 100));
    a->setLocalZOrder(3);
    b->setLocalZOrder(5);
    // The highest z-order seen at registration counts, so register again.
    manager->m_nMaxZOrder = 0;
    manager->clear(true);
    manager->registerManager(content, 50);
    manager->registerTool(a);
    manager->registerTool(b);
    EXPECT_EQ(manager->m_nMaxZOrder, 5);
    h->touchDown(100, 100);
    // The pressed tool goes to the maximum plus one, 5 + 1 = 6, and the release puts back its own
    // 3, so repeated presses do not push it ever higher.
    EXPECT_EQ(a->getLocalZOrder(), 6);
    EXPECT_EQ(b->getLocalZOrder(), 5);
    h->touchUp(100, 100);
    EXPECT_EQ(a->getLocalZOrder(), 3);
}

TEST_F(ManagerTest, ToolsAreOfferedThePressInRegistrationOrder) {
    makeTool(1, Vec2(100, 100));
    makeTool(2, Vec2(110, 100));  // overlaps the first
    take();
    // The point lies on both tools; the one registered first claims it and the second is not
    // asked.
    h->tap(105, 100);
    EXPECT_EQ(take()[0], "before:1:0");
}

TEST_F(ManagerTest, APressOnNoToolIsLeftToWhatLiesBelow) {
    makeTool(1, Vec2(100, 100));
    take();
    h->tap(400, 400);
    EXPECT_EQ(belowTouches, 1);
    EXPECT_TRUE(take().empty());
}

TEST_F(ManagerTest, ACancelledUseEndsWithoutCallback) {
    // The base logic writes nothing to the journal, so no "logic end" can be expected after the
    // cancel. The after effect still runs; only the end hook is left out.
    makeTool(1, Vec2(100, 100), "OperateLogic");
    take();
    h->touchDown(100, 100);
    holdUntilStart();
    take();
    h->touchCancel(100, 100);
    EXPECT_EQ(take(), Steps{"after:1:0"});
    EXPECT_EQ(manager->m_pCurrentTool, nullptr);
}

TEST_F(ManagerTest, AStickyToolTakesPressesOnEmptySpaceUntilAnotherToolIsPressed) {
    makeTool(1, Vec2(100, 100), "TestLogic", "TestUsingSticky");
    makeTool(2, Vec2(300, 100));
    take();
    h->touchDown(100, 100);
    holdUntilStart();
    h->touchUp(100, 100);
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic down", "using:1:0", "hook begin:1", "logic end", "after:1:0",
                             "hook end:1"}));
    // The release ended the use but not the active state, which is what lets the tool answer
    // presses elsewhere.
    ASSERT_TRUE(manager->isActive(manager->m_vTools.at(0)));
    // Empty space drives the sticky tool, with the flag set.
    h->touchDown(500, 500);
    holdUntilStart();
    h->touchUp(500, 500);
    EXPECT_EQ(take(), (Steps{"before:1:1", "logic down", "using:1:1", "hook begin:1", "logic end", "after:1:1",
                             "hook end:1"}));
    EXPECT_EQ(belowTouches, 0);
    // Another tool ends it first.
    h->touchDown(300, 100);
    // The sticky tool is finished before the new one starts, with the flag back at 0 and without
    // an end hook, since its last use already had one.
    EXPECT_EQ(take(), (Steps{"logic end", "after:1:0", "before:2:0"}));
    EXPECT_FALSE(manager->isActive(manager->m_vTools.at(0)));
    h->touchUp(300, 100);
}

TEST_F(ManagerTest, PressingAStickyToolAgainPairsItsHooksWhicheverWayTheUseStarts) {
    // The sticky using effect ends the active state when its own tool is
    // pressed again: the logic ends and the after effect runs inside the
    // using phase. The scene must see a begin only with its end, and no
    // hook for a tool the press no longer holds.
    struct Case {
        const char* name;
        bool byTimer;
        Steps expected;
    };
    // On the timer the using effect ends the tool before the begin hook's turn comes, so neither
    // hook is called. On movement the begin hook has already run, so the end hook must follow.
    const Case cases[] = {
        {"timer", true, {"before:1:0", "logic down", "logic end", "after:1:0"}},
        {"movement", false, {"before:2:0", "logic down", "hook begin:2", "logic end", "after:2:0", "hook end:2"}},
    };
    int tag = 0;
    for (const Case& c : cases) {
        ++tag;
        const std::string t = std::to_string(tag);
        // Each case gets a fresh tool at its own place, x 100 and then x 350, so the first case
        // cannot influence the second.
        const Vec2 home(100 + 250 * (tag - 1), 100);
        Tool* tool = makeTool(tag, home, "TestLogic", "Using_3");
        take();
        h->touchDown(home.x, home.y);
        holdUntilStart();
        h->touchUp(home.x, home.y);
        // Using_3 writes no entry of its own, hence no "using" line between the begin hook and the
        // logic's end.
        ASSERT_EQ(take(), (Steps{"before:" + t + ":0", "logic down", "hook begin:" + t, "logic end",
                                 "after:" + t + ":0", "hook end:" + t}))
            << c.name;
        ASSERT_TRUE(manager->isActive(tool)) << c.name;
        h->advance(0.6);  // the select picture has risen
        const Size s = tool->m_pSelectImg->getContentSize();
        // The active tool is pressed on its select picture, which has moved away from home, so the
        // point is taken from where the picture now stands.
        const Vec2 at = tool->m_pSelectImg->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        h->touchDown(at.x, at.y);
        if (c.byTimer) {
            holdUntilStart();
        } else {
            h->touchMove(at.x + 6, at.y);
            h->touchMove(at.x + 12, at.y);
        }
        EXPECT_EQ(take(), c.expected) << c.name;
        EXPECT_FALSE(manager->isActive(tool)) << c.name;
        EXPECT_EQ(manager->m_pCurrentTool, nullptr) << c.name;
        // The rest of the press reaches nothing.
        h->advance(0.5);
        h->touchMove(at.x + 40, at.y);
        h->touchUp(at.x + 40, at.y);
        EXPECT_TRUE(take().empty()) << c.name;
        // The press stays claimed after the tool is gone; its remaining moves and release must not
        // leak to the layer below.
        EXPECT_EQ(belowTouches, 0) << c.name;
    }
}

TEST_F(ManagerTest, AToolRefusedInTheBeginHookIsEndedAsACancelEndsIt) {
    struct Case {
        const char* name;
        bool byTimer;
        Steps expected;
    };
    const Case cases[] = {
        {"timer", true, {"logic down", "using:1:0", "hook begin:1", "logic end", "after:1:0"}},
        // On the movement way the using effect must not pick the tool up again.
        {"movement", false, {"logic down", "hook begin:1", "logic end", "after:1:0"}},
    };
    makeTool(1, Vec2(100, 100));
    // A loop sound is added so that the test can see whether the logic really ended. Its name is
    // set after setData and still plays, so it is read when the use begins.
    manager->m_vTools.at(0)->m_pLogic->setData(ToolBean::create());
    manager->m_vTools.at(0)->m_pLogic->m_pData->soundLoop = "sound/loop.mp3";
    // toolExitUse is called from inside the hook, while the manager is still in the middle of
    // starting the use. The code that follows the hook must therefore notice that the current tool
    // is gone.
    manager->m_fnToolBegin = [this](Tool* t) {
        journal().push_back("hook begin:" + std::to_string(t->getTag()));
        manager->toolExitUse();
    };
    for (const Case& c : cases) {
        h->touchDown(100, 100);
        take();
        SimpleAudioEngine::getInstance()->clearRecord();
        if (c.byTimer) {
            holdUntilStart();
        } else {
            h->touchMove(106, 100);
            h->touchMove(112, 100);
        }
        // The logic ends and the after effect runs, but there is no end hook, just as after a
        // cancel. On the timer the using effect is listed because it ran before the hook.
        EXPECT_EQ(take(), c.expected) << c.name;
        const auto plays = sounds("playEffect");
        const auto stops = sounds("stopEffect");
        // One play and one stop with the same id: the loop is neither left running nor stopped
        // twice.
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_TRUE(plays[0].loop);
        ASSERT_EQ(stops.size(), 1u) << c.name;
        EXPECT_EQ(stops[0].id, plays[0].id) << c.name;
        // The rest of the press no longer reaches the tool.
        h->touchMove(130, 100);
        h->touchUp(130, 100);
        EXPECT_TRUE(take().empty()) << c.name;
    }
}

TEST_F(ManagerTest, ClearingMidPressEndsThePressAndForgetsToolsAndCallbacks) {
    makeTool(1, Vec2(100, 100));
    manager->m_vTools.at(0)->m_pLogic->setData(ToolBean::create());
    manager->m_vTools.at(0)->m_pLogic->m_pData->soundLoop = "sound/loop.mp3";
    h->touchDown(100, 100);
    holdUntilStart();
    take();
    SimpleAudioEngine::getInstance()->clearRecord();
    // clear() runs while the hooks are still set, so the missing end hook is its own doing and not
    // the result of clearCallbacks(). The after effect is skipped too; only the logic is ended,
    // which stops its loop sound.
    manager->clear(true);
    manager->clearCallbacks();
    EXPECT_EQ(take(), Steps{"logic end"});
    EXPECT_EQ(sounds("stopEffect").size(), 1u);
    EXPECT_TRUE(manager->m_vTools.empty());
    EXPECT_EQ(manager->getParent(), nullptr);
    EXPECT_FALSE(manager->m_fnToolBegin || manager->m_fnToolMove || manager->m_fnToolEnd || manager->m_fnToolClick);
    // The finger is still down from the player's side, so its later moves and release must find
    // nothing to act on.
    h->touchMove(130, 100);
    h->touchUp(130, 100);
    h->advance(0.5);
    EXPECT_TRUE(take().empty());
    // The names stay, so indexes kept elsewhere stay valid.
    EXPECT_EQ(manager->addBeforeEffect("TestBefore"), 0);
}

TEST_F(ManagerTest, ClearingBeforeTheTimerFiresStartsNoUse) {
    makeTool(1, Vec2(100, 100));
    h->touchDown(100, 100);
    take();
    manager->clear(true);
    // Half a second goes well past the start delay; a timer that outlived clear() would begin a
    // use on a forgotten tool.
    h->advance(0.5);
    EXPECT_TRUE(take().empty());  // its logic never began
}

TEST_F(ManagerTest, AUseEndsWhenTheSceneLeavesTheStage) {
    makeTool(1, Vec2(100, 100));
    h->touchDown(100, 100);
    holdUntilStart();
    take();
    // Nobody calls clear() here: leaving the stage must itself end the logic, or its loop sound
    // would play on into the next scene. As with clear(), neither the after effect nor the end
    // hook runs.
    h->runScene(Scene::create());
    EXPECT_EQ(take(), Steps{"logic end"});
    EXPECT_EQ(manager->m_pCurrentTool, nullptr);
}

TEST_F(ManagerTest, ASecondFingerDoesNotTakeOverThePress) {
    makeTool(1, Vec2(100, 100));
    makeTool(2, Vec2(300, 100));
    take();
    h->touchDown(100, 100, 0);
    h->touchDown(300, 100, 1);
    // The second touch lies on a tool but is not claimed while the first press lasts, so it falls
    // through to the layer below.
    EXPECT_EQ(belowTouches, 1);
    h->touchUp(300, 100, 1);
    holdUntilStart();
    h->touchUp(100, 100, 0);
    // The other finger's release neither ends the first press nor stops its timer.
    EXPECT_EQ(take(), (Steps{"before:1:0", "logic down", "using:1:0", "hook begin:1", "logic end", "after:1:0",
                             "hook end:1"}));
    h->tap(300, 100, 1);  // free again
    EXPECT_EQ(take()[0], "before:2:0");
}

TEST_F(ManagerTest, MissingThingsAreLoggedAndRunNothing) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    take();
    h->log().clear();
    // Any name can be added, and it is looked up only when the effect is executed, so a wrong one
    // shows up first in the log. "none" has its own message. TestLogic exists, but as a logic and
    // not an effect, so it is reported just like an unknown name.
    const int none = manager->addClickEffect("none");
    const int missing = manager->addClickEffect("NoSuchEffect");
    const int logic = manager->addClickEffect("TestLogic");
    manager->executeEffect(tool, none, manager->m_vClickEffects, false);
    manager->executeEffect(tool, missing, manager->m_vClickEffects, false);
    manager->executeEffect(tool, logic, manager->m_vClickEffects, false);
    // Both ends of the index range are checked, as a negative index must not reach the list
    // either.
    manager->executeEffect(tool, 99, manager->m_vClickEffects, false);
    manager->executeEffect(tool, -1, manager->m_vClickEffects, false);
    EXPECT_EQ(h->log().texts(), (Steps{"无效果", "没有找到名为NoSuchEffect的效果", "没有找到名为TestLogic的效果",
                                       "无效的效果下标:99", "无效的效果下标:-1"}));
    EXPECT_EQ(manager->getLogic(7), nullptr);
    EXPECT_TRUE(h->log().contains("无效的逻辑处理下标:7"));
    // A locked tool runs no effect and refuses presses.
    tool->setActionLock(true);
    h->log().clear();
    manager->executeEffect(tool, tool->m_nClickEffect, manager->m_vClickEffects, false);
    h->tap(100, 100);
    EXPECT_TRUE(take().empty());
    // The press on the locked tool is not swallowed but goes on to the layer below.
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(ManagerTest, TheManagerMustBeAttachedOnceBeforeToolsAreRegistered) {
    manager->clear(true);
    h->log().clear();
    // A picture that does not exist still yields a tool. It may add log lines of its own, which is
    // why the next check counts one message instead of comparing the whole log.
    Tool* tool = Tool::create("tool/none.png", "", "");
    ASSERT_NE(tool, nullptr);
    manager->registerTool(tool);
    EXPECT_EQ(h->log().count("ToolManager 未注册..."), 1);
    EXPECT_TRUE(manager->m_vTools.empty());
    manager->registerManager(content, 50);
    Layer* other = Layer::create();
    scene->addChild(other);
    h->log().clear();
    // A second attach is refused and changes nothing: the manager stays under its first parent,
    // and clear() has to come first. The message is searched for by parts because the logged line
    // also names the source file.
    manager->registerManager(other, 1);
    EXPECT_EQ(manager->getParent(), content);
    ASSERT_EQ(h->log().texts().size(), 1u);
    EXPECT_NE(h->log().texts()[0].find("ToolManager 已注册,要重新注册请先调用clear()"), std::string::npos);
    EXPECT_NE(h->log().texts()[0].find("ToolManager.cpp"), std::string::npos);
}

TEST_F(ManagerTest, EachToolGetsItsOwnLogicBoundToTheManagersParent) {
    Tool* a = makeTool(1, Vec2(100, 100));
    Tool* b = makeTool(2, Vec2(300, 100));
    ASSERT_NE(a->m_pLogic, nullptr);
    EXPECT_NE(a->m_pLogic, b->m_pLogic);
    // The index names the kind of logic and is shared, while the instance is separate, so state
    // kept in one tool's logic cannot reach another tool.
    EXPECT_EQ(a->m_nLogic, b->m_nLogic);
    EXPECT_EQ(a->m_pLogic->m_pTool, a);
    EXPECT_EQ(a->m_pLogic->m_pNode, content);
    Tool* plain = makeTool(3, Vec2(500, 100), "none");
    EXPECT_EQ(plain->m_pLogic, nullptr);
    take();
    h->tap(500, 100);  // no logic: the press still runs
    // Without a logic the click keeps its order and merely lacks the "logic click" step, so the
    // manager has to check for null before each logic call.
    EXPECT_EQ(take(), (Steps{"before:3:0", "hook click:3", "click:3:0"}));
}

}  // namespace
}  // namespace tools_test
