// The random run's check that input is not held locked: a lock counts from
// when it came while no switch is under way, so two short locks with a free
// frame between are two short locks, and one lock held past ten seconds of
// game time is a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/player/Monkey.h"
#include "other/UtilSet.h"
#include "support/HarnessTest.h"

namespace player {
namespace {

// A stage whose frames are the harness's and whose commands do nothing.
class StillStage : public MonkeyStage {
public:
    explicit StillStage(salon_test::Harness& h) : m_h(h) {}
    int perform(const Command&) override { return 0; }
    void frame() override { m_h.step(); }
    bool ended() const override { return false; }
    bool relaunch(std::string& why) override {
        why = "no game here";
        return false;
    }
    bool stopped() const override { return false; }
    bool withJava() const override { return false; }

private:
    salon_test::Harness& m_h;
};

// A stage that a signal stops after a few frames: from then on the game has
// ended, as the player's own stage reports it. Each command plays a frame.
class SignalledStage : public MonkeyStage {
public:
    SignalledStage(salon_test::Harness& h, int framesBeforeSignal) : m_h(h), m_left(framesBeforeSignal) {}
    int perform(const Command&) override {
        frame();
        return 0;
    }
    void frame() override {
        m_h.step();
        ++frames;
        if (--m_left == 0) m_signalled = true;
    }
    bool ended() const override { return m_signalled; }
    bool relaunch(std::string&) override {
        ++relaunches;
        m_signalled = false;
        return true;
    }
    bool stopped() const override { return m_signalled; }
    bool withJava() const override { return false; }
    int frames = 0;
    int relaunches = 0;

private:
    salon_test::Harness& m_h;
    int m_left;
    bool m_signalled = false;
};

using MonkeyCheckTest = salon_test::HarnessTest;

TEST_F(MonkeyCheckTest, TwoShortLocksPassOneLockPastTenSecondsFails) {
    h->runScene(engine::Scene::create());
    StillStage stage(*h);
    const std::string record = (std::filesystem::temp_directory_path() / "salon-monkey-check.play").string();
    Monkey monkey(stage, "salon --script t.play", record, "");
    monkey.watch();
    Command c;
    c.line = 1;
    c.text = "wait 6";
    UtilSet* util = UtilSet::getInstance();

    // Six seconds locked, one free frame, six more: twelve in all, but no
    // lock of more than six.
    util->lockScreen();
    EXPECT_EQ(monkey.check(c), 0);
    h->advance(6.0);
    EXPECT_EQ(monkey.check(c), 0);
    util->unlockScreen();
    h->step();
    EXPECT_EQ(monkey.check(c), 0);
    util->lockScreen();
    EXPECT_EQ(monkey.check(c), 0);
    h->advance(6.0);
    EXPECT_EQ(monkey.check(c), 0);

    // The same lock held on past ten seconds.
    h->advance(4.5);
    EXPECT_EQ(monkey.check(c), 1);
    util->unlockScreen();
    std::error_code ec;
    std::filesystem::remove(record, ec);
}

// A signal must end a random run: the game it ended is not started again,
// and the run does not go on to its closing checks.
TEST_F(MonkeyCheckTest, ASignalEndsTheRandomRunInsteadOfStartingTheGameAgain) {
    h->runScene(engine::Scene::create());
    SignalledStage stage(*h, 3);
    const std::string record = (std::filesystem::temp_directory_path() / "salon-monkey-signal.play").string();
    std::error_code ec;
    std::filesystem::remove(record, ec);
    Monkey monkey(stage, "salon --monkey 7:100000", record, "");
    EXPECT_EQ(monkey.play(7, 100000), 0);
    EXPECT_EQ(stage.relaunches, 0);
    EXPECT_LT(stage.frames, 1000);
    EXPECT_FALSE(std::filesystem::exists(record));

    // A watched script stopped the same way is neither restarted nor checked.
    Command c;
    c.line = 1;
    c.text = "wait 1";
    monkey.watch();
    EXPECT_EQ(monkey.check(c), 0);
    EXPECT_EQ(monkey.finish(), 0);
    EXPECT_EQ(stage.relaunches, 0);
}

}  // namespace
}  // namespace player
