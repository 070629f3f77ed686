// Frame timing of composites: instant actions at their exact boundary, zero
// delays on the next update, long repeats counted without drift, and
// chains started from callbacks staying on the frame clock.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActionsFixture.h"

using namespace engine;

namespace actions_test {
namespace {

TEST_F(ActionsTest, SequenceCallFuncFiresInTheFrameThePreviousActionEnds) {
    // The flip: shrink to (0, 1) over d/2, swap the picture, grow back over
    // d/2, clear the flag, pause.
    Node* node = addNode();
    std::vector<std::string> events;
    int frameNo = 0;
    auto mark = [&](const std::string& what) {
        return CallFunc::create([&, what] {
            events.push_back(what + "@" + std::to_string(frameNo) + " sx=" + std::to_string(node->getScaleX()));
        });
    };
    node->runAction(Sequence::create(ScaleTo::create(0.3f, 0, 1), mark("swap"), ScaleTo::create(0.3f, 1, 1),
                                     mark("flag"), mark("after"), DelayTime::create(5.0f), nullptr));
    // 0.1 s frames: 0.3 s at frame 3, 0.6 s at frame 6.
    for (frameNo = 1; frameNo <= 8; ++frameNo) frame(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"swap@3 sx=0.000000", "flag@6 sx=1.000000",
                                                "after@6 sx=1.000000"}));
}

TEST_F(ActionsTest, LeftoverTimeOfAFrameGoesToTheNextActionInTheSequence) {
    Node* node = addNode();
    node->setPosition(0, 0);
    bool called = false;
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(5, 0)), CallFunc::create([&] {
                                         called = true;
                                         EXPECT_EQ(node->getPositionX(), 5);
                                     }),
                                     MoveBy::create(1.0f, Vec2(10, 0))));
    frames(3, 0.2f);  // 0.6 s
    EXPECT_TRUE(called);
    EXPECT_NEAR(node->getPositionX(), 5 + 1, 1e-6);  // 0.1 s into the MoveBy (float frame times)
}

TEST_F(ActionsTest, ZeroDelayCompletesInTheNextUpdateNotSynchronously) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    EXPECT_EQ(calls, 0);
    frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ChainStartedFromACallbackStaysOnTheFrameClock) {
    Node* node = addNode();
    node->setPosition(0, 0);
    int doneFrame = -1, frameNo = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(5, 0)), CallFunc::create([&] {
                                         node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                                          CallFunc::create([&] { doneFrame = frameNo; })));
                                     })));
    for (frameNo = 1; frameNo <= 12; ++frameNo) frame(0.1f);
    // The second move starts at 0.5 s exactly and ends at 1.0 s: frame 10.
    EXPECT_EQ(doneFrame, 10);
    EXPECT_EQ(node->getPositionX(), 15);
}

TEST_F(ActionsTest, ActionsAndTimersStartedTogetherKeepTheSameClock) {
    // A delay action and a one-shot timer of the same length, started
    // together between frames or from a timer callback, fire in the same
    // frame.
    Node* node = addNode();
    int frameNo = 0;
    int actionFrame = -1, timerFrame = -1, chainFrame = -1, chainTimerFrame = -1;
    node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { actionFrame = frameNo; })));
    node->scheduleOnce([&](float) { timerFrame = frameNo; }, 0.3f, "together");
    node->scheduleOnce(
        [&](float) {
            node->runAction(
                Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { chainFrame = frameNo; })));
        },
        0.25f, "chain");
    node->scheduleOnce([&](float) { chainTimerFrame = frameNo; }, 0.75f, "chainTimer");
    for (frameNo = 1; frameNo <= 60; ++frameNo) frame(1.0f / 60);
    EXPECT_EQ(actionFrame, 18);
    EXPECT_EQ(timerFrame, 18);
    EXPECT_EQ(chainFrame, 45);
    EXPECT_EQ(chainTimerFrame, 45);
}

TEST_F(ActionsTest, RepeatRunsEveryIterationALongFrameCovers) {
    Node* node = addNode();
    int count = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; })), 5));
    frame(0.35f);  // 0.35: three iterations
    EXPECT_EQ(count, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frame(0.2f);  // 0.55: all five
    EXPECT_EQ(count, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, NearlyEndlessRepeatNeitherStallsNorDriftsAfterDays) {
    // Stars and pulses repeat 4,294,967,294 times. Jump two days ahead
    // in one frame (345,600 iterations), then check that the
    // count still advances exactly every half second.
    Node* node = addNode();
    uint64_t count = 0;
    auto* repeat = Repeat::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++count; })), 4294967294u);
    EXPECT_EQ(repeat->getDuration(), 0.5 * 4294967294.0);
    node->runAction(repeat);
    frame(172800.0f);
    EXPECT_EQ(count, 345600u);
    EXPECT_EQ(repeat->getCompletedIterations(), 345600u);
    for (int i = 0; i < 29; ++i) frame(1.0f / 60);
    EXPECT_EQ(count, 345600u);
    frame(1.0f / 60);  // 30 frames of 1/60 s (slightly more than 0.5 s)
    EXPECT_EQ(count, 345601u);
    frames(300, 1.0f / 60);
    EXPECT_EQ(count, 345611u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionsTest, RepeatForeverKeepsPhaseOverManyIterations) {
    // Lights: RotateBy 90 over 1.95 s, for ever. After 1,000 iterations at
    // 1/60 s frames the rotation is still a whole multiple at each boundary.
    Node* node = addNode();
    node->setRotation(0);
    auto* forever = RepeatForever::create(RotateBy::create(1.95f, 90));
    node->runAction(forever);
    frames(1000, 1.95f);
    EXPECT_EQ(forever->getCompletedIterations(), 1000u);
    EXPECT_NEAR(node->getRotation(), 90.0 * 1000, 1e-6);
    frame(1.95f / 2);
    EXPECT_NEAR(node->getRotation(), 90.0 * 1000 + 45, 1e-3);
    EXPECT_FALSE(forever->isDone());
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    Node* node = addNode();
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++count; }), DelayTime::create(0))));
    frames(5, 1.0f / 60);
    EXPECT_EQ(count, 5);
}

TEST_F(ActionsTest, EasingsHitZeroAndOneExactly) {
    std::vector<std::pair<std::string, std::function<ActionEase*(ActionInterval*)>>> eases = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"EaseQuarticActionIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }},
        {"EaseQuarticActionOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }},
        {"EaseQuarticActionInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); }},
    };
    for (auto& [name, make] : eases) {
        SCOPED_TRACE(name);
        ActionEase* e = make(MoveTo::create(0.45f, Vec2(0.3, 0.7)));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->ease(0.0), 0.0);
        EXPECT_EQ(e->ease(1.0), 1.0);
        double lo = 0, hi = 1;
        bool monotoneInside = true;
        for (int i = 1; i < 100; ++i) {
            double v = e->ease(i / 100.0);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            monotoneInside = monotoneInside && v > -0.6 && v < 1.6;
        }
        EXPECT_TRUE(monotoneInside) << "curve runs away: [" << lo << ", " << hi << "]";
        Node* node = addNode();
        node->setPosition(0.9, 0.1);
        node->runAction(e);
        frames(40, 1.0f / 60);
        EXPECT_EQ(node->getPositionX(), 0.3);
        EXPECT_EQ(node->getPositionY(), 0.7);
    }
    // The overshooting curves do leave [0, 1] in between.
    auto* back = EaseBackOut::create(DelayTime::create(1));
    auto* elastic = EaseElasticOut::create(DelayTime::create(1));
    double backMax = 0, elasticMax = 0;
    for (int i = 1; i < 100; ++i) {
        backMax = std::max(backMax, back->ease(i / 100.0));
        elasticMax = std::max(elasticMax, elastic->ease(i / 100.0));
    }
    EXPECT_GT(backMax, 1.0);
    EXPECT_GT(elasticMax, 1.0);
}

// Inside the ends every curve follows its formula (the ends are tested
// above). The expected values are the formulas worked out at 0.25, 0.5 and
// 0.75: rate curves t^r, t^(1/r) and the halves of t^r; sine 1 - cos(t pi/2),
// sin(t pi/2), (1 - cos(pi t)) / 2; exponential 2^(10 (t - 1)) - 0.001,
// 1 - 2^(-10 t) and its halves; elastic with period p (s = p / 4)
// -2^(10 (t - 1)) sin((t - 1 - s) 2 pi / p), 2^(-10 t) sin((t - s) 2 pi / p) + 1
// and their halves; bounce the four parabolas of 7.5625 t^2 at 1, 2, 2.5 and
// 2.625 over 2.75; back with overshoot 1.70158 t^2 ((s + 1) t - s), mirrored,
// and in-out with 1.70158 * 1.525 on each half; quartic t^4, mirrored, halves.
TEST_F(ActionsTest, EveryCurveFollowsItsFormulaBetweenTheEnds) {
    // Made when its row runs: the frames drain the pool of what was made
    // before and not yet run.
    using Make = std::function<ActionEase*(ActionInterval*)>;
    struct Case {
        const char* name;
        Make ease;
        double at25, at50, at75;
    };
    const Case cases[] = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.0625, 0.25, 0.5625},
        {"EaseIn 3", [](ActionInterval* a) { return EaseIn::create(a, 3.0f); }, 0.015625, 0.125, 0.421875},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.5, 0.707106781187,
         0.866025403784},
        {"EaseInOut 3", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }, 0.0625, 0.5, 0.9375},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.0761204674887, 0.292893218813,
         0.617316567635},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.382683432365, 0.707106781187,
         0.923879532511},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.146446609407, 0.5,
         0.853553390593},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.00452427172802,
         0.03025, 0.175776695297},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.823223304703,
         0.96875, 0.994475728272},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.015625, 0.5,
         0.984375},
        {"EaseElasticIn 0.3", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.00552427172802,
         -0.015625, 0.0883883476483},
        {"EaseElasticOut 0.3", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.911611652352, 1.015625,
         1.00552427173},
        {"EaseElasticInOut 0.45", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); },
         0.0119694444237, 0.5, 0.988030555576},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.02734375, 0.234375, 0.52734375},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.47265625, 0.765625,
         0.97265625},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.1171875, 0.5, 0.8828125},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641365625, -0.0876975,
         0.1825903125},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174096875, 1.0876975,
         1.0641365625},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.09968184375, 0.5,
         1.09968184375},
        {"EaseQuarticActionIn", [](ActionInterval* a) { return EaseQuarticActionIn::create(a); }, 0.00390625, 0.0625,
         0.31640625},
        {"EaseQuarticActionOut", [](ActionInterval* a) { return EaseQuarticActionOut::create(a); }, 0.68359375,
         0.9375, 0.99609375},
        {"EaseQuarticActionInOut", [](ActionInterval* a) { return EaseQuarticActionInOut::create(a); }, 0.03125, 0.5,
         0.96875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionEase* ease = c.ease(MoveBy::create(1, Vec2(1, 0)));
        ASSERT_NE(ease, nullptr);
        // Through a running action: a quarter, a half and three quarters of
        // the way the node moves by the curve's value.
        Node* node = addNode();
        node->runAction(ease);
        const double expected[] = {c.at25, c.at50, c.at75};
        for (double want : expected) {
            frames(15, 1.0f / 60);
            EXPECT_NEAR(node->getPositionX(), want, 1e-6);
        }
    }
}

// A clone runs the same curve; a reverse runs the mirrored curve with the
// same rate or period; an ease around no action is no ease at all.
TEST_F(ActionsTest, EasingClonesAndReversesKeepTheirCurveAndParameter) {
    auto move = [] { return MoveBy::create(1, Vec2(1, 0)); };
    struct Case {
        std::string name;
        ActionEase* ease;
        ActionEase* mirrored;  // what the reverse must match
    };
    std::vector<Case> cases = {
        {"EaseIn", EaseIn::create(move(), 2.5f), EaseOut::create(move(), 2.5f)},
        {"EaseOut", EaseOut::create(move(), 3.0f), EaseIn::create(move(), 3.0f)},
        {"EaseInOut", EaseInOut::create(move(), 1.5f), EaseInOut::create(move(), 1.5f)},
        {"EaseElasticIn", EaseElasticIn::create(move(), 0.45f), EaseElasticOut::create(move(), 0.45f)},
        {"EaseElasticOut", EaseElasticOut::create(move()), EaseElasticIn::create(move(), 0.3f)},
        {"EaseElasticInOut", EaseElasticInOut::create(move(), 0.6f), EaseElasticInOut::create(move(), 0.6f)},
        {"EaseSineIn", EaseSineIn::create(move()), EaseSineOut::create(move())},
        {"EaseBounceOut", EaseBounceOut::create(move()), EaseBounceIn::create(move())},
        {"EaseBackInOut", EaseBackInOut::create(move()), EaseBackInOut::create(move())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.ease, nullptr);
        auto* clone = dynamic_cast<ActionEase*>(c.ease->clone());
        auto* reverse = dynamic_cast<ActionEase*>(c.ease->reverse());
        ASSERT_NE(clone, nullptr);
        ASSERT_NE(reverse, nullptr);
        EXPECT_EQ(typeid(*clone), typeid(*c.ease));
        EXPECT_EQ(typeid(*reverse), typeid(*c.mirrored));
        for (double t : {0.1, 0.25, 0.5, 0.8}) {
            EXPECT_EQ(clone->ease(t), c.ease->ease(t)) << t;
            EXPECT_EQ(reverse->ease(t), c.mirrored->ease(t)) << t;
        }
    }
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

}  // namespace
}  // namespace actions_test
