// Scheduler behaviour through the real director frame loop on the virtual
// clock: timer timing, repeat and delay rules, re-scheduling, keyed
// callbacks, catch-up, unscheduling from callbacks, update priorities,
// pausing, the main-thread queue, and stopAnimation.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/HarnessTest.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;
using salon_test::HarnessTest;

namespace {

// A plain Ref target, like the game's scene controller or its logics.
class Poller : public Ref {
public:
    Poller() = default;
    // The total counts the frames completed before this one, hence the + 1: a run in the sixth
    // frame reads 5 and records 6.
    void poll(float) { fires.push_back(Director::getInstance()->getTotalFrames() + 1); }
    void other(float) { ++otherFires; }
    std::vector<unsigned> fires;  // frame numbers (1-based) of each run
    int otherFires = 0;
};

// Owns the reference that new gives. The destructor drops the timers before the release, so no
// timer is left pointing at a freed target.
struct PollerHolder {
    Poller* p = new Poller();
    ~PollerHolder() {
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(p);
        p->release();
    }
};

class SchedulerTest : public HarnessTest {
protected:
    Scheduler* sched() const { return Director::getInstance()->getScheduler(); }
    unsigned frame() const { return Director::getInstance()->getTotalFrames() + 1; }
};

}  // namespace

TEST_F(SchedulerTest, PollOnPlainRefFiresEveryTenthOfASecondWithoutDrift) {
    PollerHolder h1;
    // 0.1 s is six frames at 60 fps. Neither 0.1f nor 1/60 is exact in binary, so a plain
    // comparison of summed times could slip to the seventh frame.
    sched()->schedule(schedule_selector(Poller::poll), h1.p, 0.1f, REPEAT_FOREVER, 0.0f, false);
    h->step(60);
    std::vector<unsigned> expected;
    for (unsigned f = 6; f <= 60; f += 6) expected.push_back(f);
    EXPECT_EQ(h1.p->fires, expected);

    // Ten minutes at 60 fps: still exactly one run per six frames.
    h->step(36000 - 60);
    // 36000 / 6 = 6000 runs. The loop below also checks the frame of each run, since a late run
    // followed by an early one would leave the total right.
    ASSERT_EQ(h1.p->fires.size(), 6000u);
    EXPECT_EQ(h1.p->fires.back(), 36000u);
    for (size_t i = 0; i < h1.p->fires.size(); ++i) ASSERT_EQ(h1.p->fires[i], 6 * (i + 1)) << "run " << i;
}

TEST_F(SchedulerTest, FirstRunAfterDelayOrIntervalAtCommonFrameTimes) {
    struct Case {
        float interval;
        float delay;
        unsigned firstFrame;
        unsigned secondFrame;
    };
    // A delay replaces the interval for the first run: 5 s with a 3 s delay runs at frame 180,
    // then 300 frames later at 480. Time left over is carried on: 0.02 s is 1.2 frames, so the
    // runs fall in frames 2 and 3 (2.4 rounded up), not 2 and 4.
    const Case cases[] = {
        {0.05f, 0.0f, 3, 6},     {0.3f, 0.0f, 18, 36},   {0.02f, 0.0f, 2, 3},   {1.0f, 0.0f, 60, 120},
        {5.0f, 3.0f, 180, 480},  {0.0f, 0.25f, 15, 16},  {0.2f, 0.15f, 9, 21},  {7.0f, 0.0f, 420, 840},
    };
    for (const Case& c : cases) {
        std::vector<unsigned> fires;
        int token = 0;
        // The rows share one director, so frames are counted from the moment of scheduling.
        unsigned start = Director::getInstance()->getTotalFrames();
        sched()->schedule([&](float) { fires.push_back(frame() - start); }, &token, c.interval, REPEAT_FOREVER,
                          c.delay, false, "k");
        while (fires.size() < 2 && Director::getInstance()->getTotalFrames() - start < 2000) h->step(1);
        // The callback holds references to this row's locals, so it has to go before they do.
        sched()->unscheduleAllForTarget(&token);
        // The wait above gives up after 2000 frames; this stops the test before it indexes runs
        // that never came.
        ASSERT_EQ(fires.size(), 2u) << "interval " << c.interval << " delay " << c.delay;
        EXPECT_EQ(fires[0], c.firstFrame) << "interval " << c.interval << " delay " << c.delay;
        EXPECT_EQ(fires[1], c.secondFrame) << "interval " << c.interval << " delay " << c.delay;
    }
}

TEST_F(SchedulerTest, RepeatCountsExtraRuns) {
    // The repeat value counts the runs after the first, so 3 means four runs. Forever gives 100
    // here because interval 0 runs once in each of the 100 frames.
    const struct {
        unsigned repeat;
        int runs;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {REPEAT_FOREVER, 100}};
    for (const auto& c : cases) {
        int token = 0, runs = 0;
        sched()->schedule([&](float) { ++runs; }, &token, 0.0f, c.repeat, 0.0f, false, "r");
        h->step(100);
        EXPECT_EQ(runs, c.runs) << "repeat " << c.repeat;
        // A timer that has used up its repeats removes itself.
        EXPECT_EQ(sched()->isScheduled("r", &token), c.repeat == REPEAT_FOREVER);
        sched()->unscheduleAllForTarget(&token);
    }
}

TEST_F(SchedulerTest, OneShotWithDelayReceivesElapsedTimeAndEnds) {
    int token = 0;
    std::vector<float> args;
    sched()->schedule([&](float dt) { args.push_back(dt); }, &token, 0.0f, 0, 1.0f, false, "di_key0");
    // 59 frames are about 0.983 s, one frame short of the delay.
    h->step(59);
    EXPECT_TRUE(args.empty());
    h->step(1);
    ASSERT_EQ(args.size(), 1u);
    // The argument is the time waited since scheduling, about 1 s, not the length of the last
    // frame.
    EXPECT_NEAR(args[0], 1.0f, 1e-4);
    EXPECT_FALSE(sched()->isScheduled("di_key0", &token));
    h->step(120);
    EXPECT_EQ(args.size(), 1u);
}

// The second schedule call comes at frame 3, in the middle of an interval. With the phase kept,
// the runs stay at 6, 12 and so on up to 60, ten in all; a restarted timer would first run at 9
// and reach nine.
TEST_F(SchedulerTest, ReschedulingKeepsOneTimerAndOnlyUpdatesTheInterval) {
    PollerHolder h1;
    sched()->schedule(schedule_selector(Poller::poll), h1.p, 0.1f, REPEAT_FOREVER, 0.0f, false);
    h->step(3);
    // Again, while it runs: still one poll, its phase kept.
    sched()->schedule(schedule_selector(Poller::poll), h1.p, 0.1f, REPEAT_FOREVER, 0.0f, false);
    EXPECT_EQ(sched()->getTimerCount(), 1u);
    h->step(57);
    EXPECT_EQ(h1.p->fires.size(), 10u);
    EXPECT_EQ(h1.p->fires.front(), 6u);

    // A new interval applies from the next run on; still one timer.
    sched()->schedule(schedule_selector(Poller::poll), h1.p, 0.5f, REPEAT_FOREVER, 0.0f, false);
    EXPECT_EQ(sched()->getTimerCount(), 1u);
    h->step(60);
    // 0.5 s is 30 frames, so the next 60 frames add two runs to the ten.
    EXPECT_EQ(h1.p->fires.size(), 12u);

    // A second selector on the same target is a timer of its own.
    sched()->schedule(schedule_selector(Poller::other), h1.p, 0.1f, false);
    EXPECT_EQ(sched()->getTimerCount(), 2u);
    h->step(6);
    EXPECT_EQ(h1.p->otherFires, 1);
    sched()->unschedule(schedule_selector(Poller::poll), h1.p);
    EXPECT_FALSE(sched()->isScheduled(schedule_selector(Poller::poll), h1.p));
    EXPECT_TRUE(sched()->isScheduled(schedule_selector(Poller::other), h1.p));
}

TEST_F(SchedulerTest, KeyedCallbacksAreIndependentPerKeyAndTarget) {
    // Only the addresses of a and b matter: they serve as targets, and a timer is identified by
    // target and key together.
    int a = 0, b = 0;
    int runsA1 = 0, runsA2 = 0, runsB1 = 0;
    sched()->schedule([&](float) { ++runsA1; }, &a, 0.1f, false, "one");
    sched()->schedule([&](float) { ++runsA2; }, &a, 0.2f, false, "two");
    sched()->schedule([&](float) { ++runsB1; }, &b, 0.1f, false, "one");
    // Same key and target again: one timer, new interval.
    sched()->schedule([&](float) { runsA1 += 100; }, &a, 0.1f, false, "one");
    EXPECT_EQ(sched()->getTimerCount(), 3u);
    h->step(12);
    // Two runs in 12 frames, each adding 1. The second callback under "one" would have added 100,
    // so scheduling again keeps the first callback.
    EXPECT_EQ(runsA1, 2);
    EXPECT_EQ(runsA2, 1);
    EXPECT_EQ(runsB1, 2);
    sched()->unschedule("one", &a);
    EXPECT_FALSE(sched()->isScheduled("one", &a));
    EXPECT_TRUE(sched()->isScheduled("one", &b));
    h->step(12);
    EXPECT_EQ(runsA1, 2);
    // Removing "one" from a leaves the same key on b running: 24 frames make four runs.
    EXPECT_EQ(runsB1, 4);
    sched()->unscheduleAllForTarget(&a);
    sched()->unscheduleAllForTarget(&b);
    EXPECT_EQ(sched()->getTimerCount(), 0u);
}

// Calls mainLoop with chosen frame lengths instead of stepping at 60 fps. Multiples of 0.125 are
// exact in binary, so the run counts do not hang on rounding.
TEST_F(SchedulerTest, LongFrameCatchesUpAtMostTenRuns) {
    int token = 0, runs = 0;
    std::vector<float> args;
    sched()->schedule(
        [&](float dt) {
            ++runs;
            args.push_back(dt);
        },
        &token, 0.25f, false, "c");
    Director* d = Director::getInstance();
    d->mainLoop(0.75f);  // three whole intervals
    EXPECT_EQ(runs, 3);
    // Each caught-up run is given one interval, not the whole 0.75 s frame.
    for (float a : args) EXPECT_FLOAT_EQ(a, 0.25f);
    d->mainLoop(0.125f);
    EXPECT_EQ(runs, 3);
    d->mainLoop(0.125f);
    // The two short frames add up to 0.25 s, enough for one more run.
    EXPECT_EQ(runs, 4);
    runs = 0;
    // 5.125 / 0.25 = 20.5 intervals. The runs beyond the cap are lost, but the half interval of
    // 0.125 s carries over.
    d->mainLoop(5.125f);  // twenty and a half intervals: capped
    EXPECT_EQ(runs, Scheduler::MAX_CATCH_UP);
    runs = 0;
    // 0.125 + 0.1 = 0.225 s is still short of the interval; the 0.025 s after it makes up the 0.25
    // s.
    d->mainLoop(0.1f);  // the backlog was dropped, the half interval kept
    EXPECT_EQ(runs, 0);
    d->mainLoop(0.025f);
    EXPECT_EQ(runs, 1);
    // Interval 0 runs once per frame whatever the frame's length.
    int every = 0;
    sched()->schedule([&](float) { ++every; }, &token, 0.0f, false, "every");
    d->mainLoop(1.0f);
    EXPECT_EQ(every, 1);
    sched()->unscheduleAllForTarget(&token);
}

TEST_F(SchedulerTest, UnschedulingFromCallbacksIsSafe) {
    int t1 = 0, t2 = 0;
    int selfRuns = 0, victimRuns = 0, killerRuns = 0;
    sched()->schedule(
        [&](float) {
            // The timer removes itself while its own callback is on the stack.
            if (++selfRuns == 3) sched()->unschedule("self", &t1);
        },
        &t1, 0.0f, false, "self");
    // The killer runs before the victim in the same frame and removes it.
    sched()->schedule(
        [&](float) {
            ++killerRuns;
            // The delay of 0.1 s puts this in frame 6, while the scheduler is still going through
            // that frame's timers.
            sched()->unscheduleAllForTarget(&t2);
        },
        &t1, 0.0f, 0, 0.1f, false, "killer");
    sched()->schedule([&](float) { ++victimRuns; }, &t2, 0.0f, false, "victim");
    h->step(10);
    EXPECT_EQ(selfRuns, 3);
    EXPECT_EQ(killerRuns, 1);
    EXPECT_EQ(victimRuns, 5);  // frames 1-5; removed before its frame-6 run
    // Nothing lingers: "self" and "victim" were unscheduled and "killer" ended after its single
    // run.
    EXPECT_EQ(sched()->getTimerCount(), 0u);

    // Everything, from inside a callback, including the caller.
    int a = 0, b = 0;
    sched()->schedule(
        [&](float) {
            ++a;
            sched()->unscheduleAll();
        },
        &t1, 0.0f, false, "all");
    sched()->schedule([&](float) { ++b; }, &t2, 0.0f, false, "after");
    h->step(3);
    EXPECT_EQ(a, 1);
    // The timer behind the caller is dropped within the same frame, before it has run even once.
    EXPECT_EQ(b, 0);
    // The action manager (a system update) survives unscheduleAll.
    Node* n = Node::create();
    Scene* s = Scene::create();
    s->addChild(n);
    h->runScene(s);
    n->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    h->step(10);
    EXPECT_DOUBLE_EQ(n->getPositionX(), 60.0);
}

TEST_F(SchedulerTest, TimerAddedDuringUpdateStartsNextFrame) {
    int token = 0;
    std::vector<unsigned> innerFrames;
    sched()->schedule(
        [&](float) {
            sched()->schedule([&](float) { innerFrames.push_back(frame()); }, &token, 0.0f, 0, 0.0f, false,
                              "inner");
        },
        &token, 0.0f, 0, 0.0f, false, "outer");
    h->step(3);
    // The outer timer runs in frame 1. The inner one has no interval and no delay, but it must
    // wait for frame 2; otherwise a callback that schedules again could keep one frame going
    // without end.
    EXPECT_EQ(innerFrames, std::vector<unsigned>{2});
}

// Lower priorities run first, equal ones in the order they were added, and timers after all the
// updates. The calls are mixed on purpose: "timer" is added before "-3" and still comes last.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0, t = 0;
    sched()->scheduleUpdateFunc(&a, 5, false, [&](float) { order.push_back("+5"); });
    sched()->scheduleUpdateFunc(&b, 0, false, [&](float) { order.push_back("0a"); });
    sched()->schedule([&](float) { order.push_back("timer"); }, &t, 0.0f, false, "t");
    sched()->scheduleUpdateFunc(&c, -3, false, [&](float) { order.push_back("-3"); });
    sched()->scheduleUpdateFunc(&d, 0, false, [&](float) { order.push_back("0b"); });
    h->step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"-3", "0a", "0b", "+5", "timer"}));
    sched()->unscheduleUpdate(&b);
    order.clear();
    h->step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"-3", "0b", "+5", "timer"}));
    // The callbacks refer to the local list, so they are dropped before it goes out of scope.
    sched()->unscheduleAll();
}

TEST_F(SchedulerTest, PausedTargetsDoNotAccumulateTime) {
    int token = 0, runs = 0;
    // The true argument schedules the timer already paused.
    sched()->schedule([&](float) { ++runs; }, &token, 0.1f, REPEAT_FOREVER, 0.0f, true, "p");
    EXPECT_TRUE(sched()->isTargetPaused(&token));
    h->step(60);
    EXPECT_EQ(runs, 0);
    sched()->resumeTarget(&token);
    h->step(5);
    // The 60 paused frames count for nothing: after the resume a full interval of six frames has
    // to pass, so five are not enough.
    EXPECT_EQ(runs, 0);
    h->step(1);
    EXPECT_EQ(runs, 1);
    sched()->pauseTarget(&token);
    // A second timer on a paused target joins its state.
    sched()->schedule([&](float) { ++runs; }, &token, 0.0f, REPEAT_FOREVER, 0.0f, false, "q");
    h->step(30);
    // The second timer was scheduled with paused set to false and interval 0. Had it not taken
    // over the target's pause, it would have added 30 runs.
    EXPECT_EQ(runs, 1);
    sched()->unscheduleAllForTarget(&token);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunInOrderAtTheNextUpdate) {
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            sched()->performFunctionInMainThread([&, i] {
                seen.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means that all 200 functions are queued before the step, so the expected order
    // is fixed. The vectors need no lock, since the queued functions touch them on the main
    // thread.
    worker.join();
    // Queueing alone runs nothing; the functions wait for the scheduler's update.
    EXPECT_TRUE(seen.empty());
    h->step(1);
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(SchedulerTest, NodeTimersAndActionsWaitUntilTheNodeRuns) {
    Scene* s = Scene::create();
    h->runScene(s);
    Node* n = Node::create();
    // The node has no parent yet, so this reference keeps it alive through the frames before
    // addChild.
    n->retain();
    int once = 0;
    n->scheduleOnce([&](float) { ++once; }, 1.0f, "loadComplete");
    n->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    // Twice the length of both the timer and the action, yet neither may start off the stage.
    h->advance(2.0);
    EXPECT_EQ(once, 0);
    EXPECT_DOUBLE_EQ(n->getPositionX(), 0.0);
    s->addChild(n);
    EXPECT_TRUE(n->isRunning());
    h->step(59);
    EXPECT_EQ(once, 0);
    h->step(1);
    EXPECT_EQ(once, 1);
    // The action may trail the timer by a frame: after 60 frames it need only be past 90, and the
    // next frame must bring it to exactly 100.
    EXPECT_GT(n->getPositionX(), 90.0);
    h->step(1);
    EXPECT_DOUBLE_EQ(n->getPositionX(), 100.0);
    // Off the stage (no cleanup) it pauses again; back on it resumes.
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    // Without cleanup the timer is kept, merely paused; the call with true further down drops it
    // for good.
    n->removeFromParentAndCleanup(false);
    h->step(10);
    EXPECT_EQ(ticks, 0);
    s->addChild(n);
    h->step(10);
    EXPECT_EQ(ticks, 10);
    n->removeFromParentAndCleanup(true);
    n->release();
}

TEST_F(SchedulerTest, StopAnimationFreezesTimersAndActions) {
    Scene* s = Scene::create();
    Node* n = Node::create();
    s->addChild(n);
    h->runScene(s);
    int runs = 0, plain = 0;
    n->schedule([&](float) { ++runs; }, 0.1f, "t");
    // This target is no node, so it shows that the whole frame loop stops, not just the nodes on
    // the stage.
    sched()->schedule([&](float) { ++plain; }, &plain, 0.1f, false, "plain");
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    h->step(30);
    EXPECT_EQ(runs, 5);
    double x = n->getPositionX();
    EXPECT_GT(x, 25.0);
    unsigned frames = Director::getInstance()->getTotalFrames();
    double clockBefore = h->now();

    Director::getInstance()->stopAnimation();
    // 600 steps are ten seconds of wall clock, in which the director must not count a single
    // frame.
    h->step(600);
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(plain, 5);
    EXPECT_DOUBLE_EQ(n->getPositionX(), x);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    EXPECT_NEAR(h->now() - clockBefore, 10.0, 1e-3);  // the wall clock goes on

    Director::getInstance()->startAnimation();
    h->step(30);
    EXPECT_EQ(runs, 10);
    // Half a second at 60 points per second is 30 points. The ten stopped seconds must not come
    // back as one long frame, which would finish the move at once.
    EXPECT_NEAR(n->getPositionX(), x + 30.0, 1e-4);
    sched()->unscheduleAllForTarget(&plain);
}

TEST_F(SchedulerTest, DirectorPauseHoldsDelayedCalls) {
    int token = 0, runs = 0;
    sched()->schedule([&](float) { ++runs; }, &token, 0.0f, 0, 0.5f, false, "di_key0");
    Director::getInstance()->pause();
    // Four times the delay passes while paused and uses up none of it; the full 0.5 s is still to
    // run after the resume.
    h->advance(2.0);
    EXPECT_EQ(runs, 0);
    Director::getInstance()->resume();
    h->advance(0.5);
    EXPECT_EQ(runs, 1);
}
