// Combined actions: their three triggers, the order of their reports, the
// exact timings and end states of the moves and scales on the virtual
// clock, and their lifetime (owners and nodes going away mid-action).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "other/CombAction.h"

using namespace engine;
using namespace CombActionNS;

namespace {

// Runs combined actions on a node under the virtual clock, where 60 frames make a second, and
// checks when they start, what they report and where the node ends up. A test creates an action,
// sets its duration and callbacks, and registers it with the manager under a trigger. Those
// settings must come first, because the immediate trigger starts the action inside
// registerAction(). Delegate calls, named events and, in the ordering test, the done callback go
// into one list, so their order can be compared. The manager holds the actions, and dropping it or
// unregistering an action ends what is running.
constexpr double kEps = 1e-3;

// Tells only running from everything else: a report made in any other state, idle included, is
// written down as done.
class Recorder : public CombActionDelegate {
public:
    void onCombActionStateChanged(CombActionBase* action) override {
        events.push_back(action->getCombActionState() == kCombActionRunning ? "delegate:running" : "delegate:done");
    }
    std::vector<std::string> events;
};

class CombActionTest : public widgets_test::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        node = Node::create();
        // Half of this size, 50 and 20, is the distance by which a centred node must clear a side,
        // and it returns in the expected positions below. The visible area is 640 x 960, so the
        // node starts in its middle.
        node->setContentSize(Size(100, 40));
        node->setAnchorPoint(Vec2(0.5, 0.5));
        node->setPosition(320, 480);
        stage->addChild(node);
        manager = std::make_unique<CombActionManager>();
    }
    void TearDown() override {
        // The manager goes first, so its actions end while the node and the scene they work on
        // still exist.
        manager.reset();
        WidgetsTest::TearDown();
    }
    // Records every dispatch of `name` into the recorder's list.
    void listen(const std::string& name) {
        // The name is captured by value because the parameter is gone by the time the event is
        // sent.
        Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, name](EventCustom*) { recorder.events.push_back(name); });
    }
    // Counts starts, not completed runs, so an action that starts and never ends counts too.
    int runs() const {
        int n = 0;
        for (const auto& e : recorder.events) n += e == "delegate:running";
        return n;
    }
    // Only prepares the action: nothing moves until the test registers it. The shared recorder is
    // its delegate, which is what makes runs() count it.
    CombActionScaleTo* scaleTo(float scale, float seconds) {
        auto* a = CombActionScaleTo::create(node, scale);
        a->setActionDuration(seconds);
        a->setCombActionDelegate(&recorder);
        return a;
    }

    Node* node = nullptr;
    std::unique_ptr<CombActionManager> manager;
    Recorder recorder;
};

TEST_F(CombActionTest, AtOnceRunsInsideRegistration) {
    auto* a = scaleTo(2, 0.5f);
    EXPECT_EQ(a->getCombActionState(), kCombActionIdle);
    manager->registerAction(a, kCombTriggerNow, "");
    // No frame has been stepped since the registration, so the start cannot have waited for the
    // clock.
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    EXPECT_NE(a->getRunningAction(), nullptr);
    EXPECT_EQ(runs(), 1);
}

TEST_F(CombActionTest, EveryDispatchOfTheEventRunsTheActionAgain) {
    auto* a = scaleTo(2, 0.1f);
    manager->registerAction(a, kCombTriggerEvent, "grow");
    EXPECT_EQ(a->getCombActionState(), kCombActionIdle);
    for (int i = 0; i < 3; ++i) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("grow");
        // 0.2 s is twice the action's length, so each run is over before the next dispatch and the
        // three starts do not overlap.
        h->advance(0.2);
    }
    EXPECT_EQ(runs(), 3);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
}

struct DelayCase {
    const char* name;
    CombActionTriggerType type;
    const char* param;
    // Whether the trigger and its parameter are expected to start the action.
    bool runs;
};
// GoogleTest calls this to show the parameter in its messages, which gives the case name instead
// of raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class CombDelayTest : public CombActionTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CombDelayTest, DelayedAndEventStartsNeedAUsableParameter) {
    const DelayCase& c = GetParam();
    auto* a = scaleTo(2, 0.1f);
    int after = 0;
    a->m_fnAfterSchedule = [&] { ++after; };
    manager->registerAction(a, c.type, c.param);
    // Two seconds leave room for the longest case, a delay of 0.5 s and a scale of 0.1 s, so an
    // action that started is also done.
    h->advance(2);
    EXPECT_EQ(runs(), c.runs ? 1 : 0);
    // The after-schedule callback belongs to the delay trigger and comes only when the delay led
    // to a start.
    EXPECT_EQ(after, c.runs && c.type == kCombTriggerDelay ? 1 : 0);
    EXPECT_EQ(a->getCombActionState(), c.runs ? kCombActionDone : kCombActionIdle);
}

// Of the delays only 0.5 is usable. Zero, a negative number and an empty text must leave the
// action idle, not start it at once, and an event trigger without a name never fires.
INSTANTIATE_TEST_SUITE_P(Params, CombDelayTest,
                         ::testing::Values(DelayCase{"delayZero", kCombTriggerDelay, "0", false},
                                           DelayCase{"delayNegative", kCombTriggerDelay, "-1", false},
                                           DelayCase{"delayEmpty", kCombTriggerDelay, "", false},
                                           DelayCase{"delayHalf", kCombTriggerDelay, "0.5", true},
                                           DelayCase{"eventEmpty", kCombTriggerEvent, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombActionTest, AHalfSecondDelayStartsOnceAtHalfASecond) {
    auto* a = scaleTo(2, 0.1f);
    int after = 0;
    a->m_fnAfterSchedule = [&] {
        EXPECT_EQ(a->getCombActionState(), kCombActionRunning) << "called after the start";
        ++after;
    };
    manager->registerAction(a, kCombTriggerDelay, "0.5");
    // 29 frames are about 0.483 s, the last frame before the delay is up.
    h->step(29);
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(after, 0);
    h->step(1);  // the 30th frame: 0.5 s
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(after, 1);
    // Three more seconds would show a repeat: the delay must fire once and not every half second.
    h->advance(3);
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(after, 1);
}

TEST_F(CombActionTest, ANamedActionReportsInOrder) {
    listen("pulse_begin");
    listen("pulse_end");
    auto* a = scaleTo(2, 0.25f);
    // The two events are this name with "_begin" and "_end" added. The name must be set before
    // registration, since the first event is sent from inside it.
    a->setActionName("pulse");
    a->m_fnActionDone = [this] { recorder.events.push_back("done"); };
    manager->registerAction(a, kCombTriggerNow, "");
    h->advance(1);
    // At both ends the event comes before the delegate call, and the done callback is last. Code
    // in that callback can therefore count on the listeners and the delegate having been told.
    const std::vector<std::string> expected = {"pulse_begin", "delegate:running", "pulse_end", "delegate:done",
                                               "done"};
    EXPECT_EQ(recorder.events, expected);
}

TEST_F(CombActionTest, AnUnnamedActionSendsNoEvents) {
    int heard = 0;
    // These are the names that would result from adding the endings to no name at all, so hearing
    // nothing shows that the dispatch is skipped.
    Director::getInstance()->getEventDispatcher()->addCustomEventListener("_begin", [&](EventCustom*) { ++heard; });
    Director::getInstance()->getEventDispatcher()->addCustomEventListener("_end", [&](EventCustom*) { ++heard; });
    manager->registerAction(scaleTo(2, 0.1f), kCombTriggerNow, "");
    h->advance(1);
    EXPECT_EQ(heard, 0);
}

TEST_F(CombActionTest, ScaleToZeroInHalfASecondThenTheDoneCallback) {
    auto* a = scaleTo(0, 0.5f);
    int done = 0;
    a->m_fnActionDone = [&] { ++done; };
    manager->registerAction(a, kCombTriggerNow, "");
    // The scale is linear from 1 to 0 over 30 frames, so 15 frames leave 0.5. After 29 frames
    // about 0.033 is left and the callback must not have come yet.
    h->step(15);
    EXPECT_NEAR(node->getScale(), 0.5, kEps);
    h->step(14);
    EXPECT_EQ(done, 0);
    EXPECT_GT(node->getScale(), 0);
    h->step(1);
    EXPECT_EQ(done, 1);
    // Compared without the usual tolerance: the last frame must set the target itself, not a value
    // close to it.
    EXPECT_DOUBLE_EQ(node->getScale(), 0);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
    // The running action is let go on completion, so this pointer is usable only between start and
    // end.
    EXPECT_EQ(a->getRunningAction(), nullptr);
}

TEST_F(CombActionTest, MoveInFromTheBottomRisesWithAnExponentialEaseOut) {
    auto* a = CombActionMoveInEaseExponential::create(node, Vec2(320, 145), kActionDirectionBottom);
    ASSERT_NE(a, nullptr);
    // At once just below the visible area: the centre half the height below.
    EXPECT_NEAR(node->getPositionX(), 320, kEps);
    EXPECT_NEAR(node->getPositionY(), -20, kEps);
    // No duration is set, so the default of one second applies: 60 frames in two halves.
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(30);
    // At half time the ease gives 1 - 2^-5 = 0.96875. The way is 145 + 20 = 165 points, so the
    // node should be at about 139.8, nearly there.
    const double eased = 1 - std::pow(2.0, -5.0);  // expo ease-out at t = 0.5
    EXPECT_NEAR(node->getPositionY(), -20 + 165 * eased, 0.05);
    h->step(30);
    EXPECT_NEAR(node->getPositionX(), 320, kEps);
    EXPECT_NEAR(node->getPositionY(), 145, kEps);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
}

// Each move-in, for an action duration of half a second.
struct MoveInCase {
    const char* name;
    // The move-ins have separate create functions with different return types. A plain function
    // pointer to the common base lets one test body run them all, and lambdas without captures
    // convert to it.
    CombActionBase* (*make)(Node*, const Vec2&, ActionDirection);
};
void PrintTo(const MoveInCase& c, std::ostream* os) { *os << c.name; }

class MoveInTest : public CombActionTest, public ::testing::WithParamInterface<MoveInCase> {};

TEST_P(MoveInTest, EndsOnItsDestinationAfterTheActionDuration) {
    CombActionBase* a = GetParam().make(node, Vec2(100, 200), kActionDirectionLeft);
    ASSERT_NE(a, nullptr);
    // The centre waits at -50, half the width of 100 to the left of the edge. This is done by
    // create(), before any registration.
    EXPECT_NEAR(node->getPositionX(), -50, kEps) << "placed at once, left of the visible area";
    EXPECT_NEAR(node->getPositionY(), 200, kEps);
    a->setActionDuration(0.5f);
    manager->registerAction(a, kCombTriggerNow, "");
    // One frame short of the 30 that make half a second. The pair of checks pins the end to a
    // single frame.
    h->step(29);
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    h->step(1);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
    EXPECT_NEAR(node->getPositionX(), 100, kEps);
    EXPECT_NEAR(node->getPositionY(), 200, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MoveInTest,
    ::testing::Values(
        MoveInCase{"exponential",
                   [](Node* n, const Vec2& d, ActionDirection dir) -> CombActionBase* {
                       return CombActionMoveInEaseExponential::create(n, d, dir);
                   }},
        MoveInCase{"bounce",
                   [](Node* n, const Vec2& d, ActionDirection dir) -> CombActionBase* {
                       return CombActionMoveInBounce::create(n, d, dir);
                   }},
        MoveInCase{"throwBack",
                   [](Node* n, const Vec2& d, ActionDirection dir) -> CombActionBase* {
                       // Going back takes 0.15 s by default. The shared checks still expect the
                       // end at 0.5 s, so that time is part of the action's duration and not added
                       // to it.
                       auto* a = CombActionThrowBackIn::create(n, d, dir);
                       EXPECT_FLOAT_EQ(a->getBackDistance(), 40);
                       EXPECT_FLOAT_EQ(a->getBackDuration(), 0.15f);
                       return a;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a 100 x 40 node anchored at its centre waits before moving in to
// (200, 300) of a parent whose origin is (10, 20) in the world.
struct StartCase {
    const char* name;
    ActionDirection direction;
    Vec2 start;  // in the parent's space
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartPositionTest : public CombActionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPositionTest, TheNodeWaitsJustOutOfSight) {
    const StartCase& c = GetParam();
    // An offset parent tells the two spaces apart: the sides are those of the visible area in the
    // world, but the node's position is set in its parent's space.
    auto* parent = Node::create();
    parent->setPosition(10, 20);
    stage->addChild(parent);
    node->removeFromParent();
    parent->addChild(node);
    ActionHelper::setStartPostion(node, Vec2(200, 300), c.direction);
    EXPECT_NEAR(node->getPositionX(), c.start.x, kEps);
    EXPECT_NEAR(node->getPositionY(), c.start.y, kEps);
}

// Across the side, the position is half the node beyond the edge, less the parent's origin: right
// gives 640 + 50 - 10 = 680, and top gives 960 + 20 - 20 = 960. The other coordinate is taken from
// the destination unchanged, as that is already in the parent's space.
INSTANTIATE_TEST_SUITE_P(Sides, StartPositionTest,
                         ::testing::Values(StartCase{"top", kActionDirectionTop, Vec2(200, 960 + 20 - 20)},
                                           StartCase{"bottom", kActionDirectionBottom, Vec2(200, -20 - 20)},
                                           StartCase{"left", kActionDirectionLeft, Vec2(-50 - 10, 300)},
                                           StartCase{"right", kActionDirectionRight, Vec2(640 + 50 - 10, 300)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombActionTest, ANodeWithoutParentStaysWhereItIs) {
    auto* lone = Node::create();
    lone->setPosition(5, 6);
    // Without a parent there is no space to convert the waiting place into, so the call must leave
    // the position alone.
    ActionHelper::setStartPostion(lone, Vec2(100, 100), kActionDirectionTop);
    EXPECT_EQ(lone->getPosition(), Vec2(5, 6));
}

TEST_F(CombActionTest, MoveOutIsLinearToJustPastTheSide) {
    auto* a = CombActionMoveOutEaseExponential::create(node, kActionDirectionRight);
    EXPECT_EQ(node->getPosition(), Vec2(320, 480)) << "not moved at creation";
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(30);
    // The end is 640 + 50 = 690, and half the time covers half of the 370 points, which gives 505.
    // An eased move would be elsewhere at this moment.
    EXPECT_NEAR(node->getPositionX(), 320 + (690 - 320) * 0.5, 0.05);
    h->step(30);
    EXPECT_NEAR(node->getPositionX(), 690, kEps);
    EXPECT_NEAR(node->getPositionY(), 480, kEps);
}

TEST_F(CombActionTest, MoveInAlwaysTakesOneSecond) {
    auto* a = CombActionMoveIn::create(node, Vec2(320, 500), kActionDirectionTop);
    // Has no effect on this action: it is done after 60 frames, not 180.
    a->setActionDuration(3);
    EXPECT_EQ(node->getPosition(), Vec2(320, 480)) << "placed only when it starts";
    manager->registerAction(a, kCombTriggerNow, "");
    // 980 is the top edge at 960 plus half the height. The node jumps there inside the
    // registration, before a frame has passed.
    EXPECT_NEAR(node->getPositionY(), 980, kEps);
    h->step(59);
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    h->step(1);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
    EXPECT_NEAR(node->getPositionY(), 500, kEps);
}

TEST_F(CombActionTest, JumpByUsesItsOwnDuration) {
    // The 0.5 s given here is the length that counts. The 5 s set next are ignored, or the action
    // would still run after 30 frames.
    auto* a = CombActionJumpBy::create(node, 0.5f, Vec2(60, 0), 30, 2);
    a->setActionDuration(5);
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(30);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
    EXPECT_NEAR(node->getPositionX(), 380, kEps);
    // The jumps add height only on the way, so y is back at its start while x has gained 60.
    EXPECT_NEAR(node->getPositionY(), 480, kEps);
}

TEST_F(CombActionTest, ScaleBounceAFewTimesEndsAtTheStartingScale) {
    node->setScale(2);
    // The factors apply to the scale found at the start: 2.1 after half a second and 1.9 after a
    // full one. Two such pulses take 120 frames, and the way back to 2 takes another 15, which is
    // why the action still runs at frame 120.
    auto* a = CombActionScaleBounce::create(node, 2);
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(30);
    EXPECT_NEAR(node->getScale(), 2 * 1.05, kEps);
    h->step(30);
    EXPECT_NEAR(node->getScale(), 2 * 0.95, kEps);
    h->step(60);
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    h->step(15);
    EXPECT_EQ(a->getCombActionState(), kCombActionDone);
    EXPECT_NEAR(node->getScale(), 2, kEps);
}

TEST_F(CombActionTest, ScaleBounceMinusTwoTimesPulsesForGood) {
    // The parameter is unsigned, so -2 arrives as a huge number, and the action takes it as
    // endless.
    auto* a = CombActionScaleBounce::create(node, static_cast<unsigned int>(-2));
    manager->registerAction(a, kCombTriggerNow, "");
    h->advance(60);
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    // 60 seconds are 60 whole pulses, so half a second more must reach the peak of 1.05 again. The
    // pulses neither stop nor drift.
    h->step(30);
    EXPECT_NEAR(node->getScale(), 1.05, kEps);
}

TEST_F(CombActionTest, WithoutATargetItRunsButNeverEnds) {
    auto* a = CombActionScaleTo::create(nullptr, 2);
    a->setCombActionDelegate(&recorder);
    // The start is reported as usual, but there is no node to play the animation, so nothing ever
    // brings the action to its end.
    manager->registerAction(a, kCombTriggerNow, "");
    h->advance(2);
    EXPECT_EQ(a->getCombActionState(), kCombActionRunning);
    EXPECT_EQ(runs(), 1);
}

TEST_F(CombActionTest, RegisteringNullDoesNothing) {
    manager->registerAction(nullptr, kCombTriggerNow, "");
    EXPECT_TRUE(manager->getActions().empty());
}

// ---------------------------------------------------------------- lifetime

TEST_F(CombActionTest, TheManagerMayGoWhileAnActionRuns) {
    int done = 0;
    auto* a = scaleTo(3, 1.0f);
    a->m_fnActionDone = [&] { ++done; };
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(30);
    const double halfway = node->getScale();
    // Ends the action at half time. The done callback must stay silent, because an action that was
    // stopped has not finished.
    manager.reset();  // the scene's manager goes with the scene
    h->advance(2);
    EXPECT_EQ(done, 0);
    EXPECT_DOUBLE_EQ(node->getScale(), halfway) << "the animation stopped with its action";
}

TEST_F(CombActionTest, UnregisteringARunningActionIsSafe) {
    auto* a = CombActionScaleBounce::create(node, 3);
    manager->registerAction(a, kCombTriggerNow, "");
    h->step(10);
    manager->unregisterAction(a);
    EXPECT_TRUE(manager->getActions().empty());
    // Three pulses and the way back would take 195 frames, 3.25 s. Five seconds therefore pass the
    // moment at which a leftover callback would reach for the action.
    h->advance(5);
    SUCCEED();
}

TEST_F(CombActionTest, AnActionMayUnregisterItselfWhenDone) {
    auto* a = scaleTo(2, 0.2f);
    int done = 0;
    a->m_fnActionDone = [&, a] {
        ++done;
        // Takes the action out of the manager while its own callback is running. The action, and
        // the callback stored in it, must last until this call returns.
        manager->unregisterAction(a);
    };
    manager->registerAction(a, kCombTriggerNow, "");
    h->advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(manager->getActions().empty());
    EXPECT_NEAR(node->getScale(), 2, kEps);
}

TEST_F(CombActionTest, ADelayedStartOnANodeThatLeftTheStageIsSafe) {
    auto* a = scaleTo(2, 0.1f);
    manager->registerAction(a, kCombTriggerDelay, "0.5");
    node->removeFromParent();  // nothing else holds it
    // Clears the fixture's pointer, so nothing further down can use a node that may be gone.
    node = nullptr;
    h->advance(1);
    // The delay runs on the manager's side of things and not in the scene, so the start is still
    // reported once although the node has no parent.
    EXPECT_EQ(runs(), 1);
}

TEST_F(CombActionTest, AGoneEventActionLeavesOtherListenersOfItsEvent) {
    int others = 0;
    // A second listener for the same event, independent of the action. The action must take away
    // its own listener only, and not clear the event's name for everyone.
    Director::getInstance()->getEventDispatcher()->addCustomEventListener("grow", [&](EventCustom*) { ++others; });
    auto* a = scaleTo(2, 0.1f);
    manager->registerAction(a, kCombTriggerEvent, "grow");
    manager->unregisterAllAction();
    h->step();  // the frame's pool lets the action go
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("grow");
    EXPECT_EQ(others, 1);
    EXPECT_EQ(runs(), 0);
}

}  // namespace
