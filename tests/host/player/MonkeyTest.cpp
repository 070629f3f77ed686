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
    bool withJava() const override { return false; }

private:
    salon_test::Harness& m_h;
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

}  // namespace
}  // namespace player
