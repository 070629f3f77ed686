// The reward service: the sixteen-step table, one reward every 300,000 ms of
// wall clock, claims kept in a real user-defaults file across restarts, the
// countdown driven by the director's frames, and the isFree rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "communal/GameDataAccess.h"
#include "engine/platform/UserDefault.h"
#include "other/UtilSet.h"
#include "service/RewardingService.h"

namespace {

class RewardServiceTest : public home_test::HomeTest {
protected:
    static RewardingService* service() { return RewardingService::getInstance(); }
    static GameDataAccess* store() { return GameDataAccess::getInstance(); }
    static int64_t now() { return UtilSet::getInstance()->currentTimeMillis(); }
    // Progress as a previous run left it; the service starts on next use.
    void stored(int count, int64_t millis) {
        store()->setRewardNumber(count);
        store()->setRewardMillis(millis);
        restart();
    }
};

TEST_F(RewardServiceTest, TheTableNamesSixteenRewardsInOrder) {
    const std::vector<std::string> expected = {
        "fishbox", "top",   "blusher_bling4", "hair",      "earrings", "h_eye", "bling_eye_shadow", "bag",
        "dress",   "suits", "shoes",          "lip_gross", "headwear", "glove", "necklace",         "dress"};
    EXPECT_EQ(service()->getRewardNames(), expected);
    EXPECT_EQ(service()->getItemIndexByName("dress"), 8);  // the first of its two rows
    // The earring category under the bones' spelling is the table's row.
    EXPECT_EQ(service()->getItemIndexByName("earings"), 4);
    EXPECT_EQ(service()->getItemIndexByName("earrings"), 4);
    EXPECT_TRUE(service()->isRewardingItem("earings", 5));
    EXPECT_EQ(service()->getItemIndexByName("earing"), -1);
    EXPECT_TRUE(service()->isRewardingItem("dress", 16));  // item 17, 0-based index
    EXPECT_TRUE(service()->isRewardingItem("dress", 8));
    EXPECT_FALSE(service()->isRewardingItem("dress", 9));
    EXPECT_FALSE(service()->isRewardingItem("fishbox", 0));  // its item 0 matches no real item
}

TEST_F(RewardServiceTest, AFirstRunHasARewardDueAtOnce) {
    EXPECT_TRUE(service()->shouldRewading());
    EXPECT_EQ(service()->getLockedNum(), 0);
    EXPECT_FALSE(service()->isCounting());
    EXPECT_FALSE(engine::UserDefault::isXMLFileExist());  // asking writes nothing
}

// Wall-clock time since the last claim when the game starts again.
struct RestartCase {
    const char* name;
    int64_t sinceClaimMillis;
    bool due;
    int64_t secondsLeft;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class RewardRestartTest : public RewardServiceTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RewardRestartTest, TheCountdownStartsFromTheStoredClaimTime) {
    const RestartCase& c = GetParam();
    stored(3, now() - c.sinceClaimMillis);
    EXPECT_EQ(service()->shouldRewading(), c.due);
    EXPECT_EQ(service()->isCounting(), !c.due && c.secondsLeft > 0);
    if (!c.due && c.secondsLeft > 0) {
        EXPECT_EQ(service()->getTimeLeft(), c.secondsLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Restarts, RewardRestartTest,
    ::testing::Values(RestartCase{"just_claimed", 0, false, 300}, RestartCase{"after_120s", 120000, false, 180},
                      RestartCase{"after_120_5s", 120500, false, 179}, RestartCase{"after_299s", 299000, false, 1},
                      RestartCase{"after_299_5s", 299500, true, 0}, RestartCase{"after_300s", 300000, true, 0},
                      RestartCase{"a_day_later", 86400000, true, 0},
                      // The device clock was set back: neither due nor counting.
                      RestartCase{"claim_in_the_future", -3600000, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Times no claim can have left, down to the least the store's text can
// hold: long past, so a reward is due.
TEST_F(RewardServiceTest, AStoredTimeFarBeforeTheEpochMakesARewardDue) {
    for (int64_t millis : {int64_t(-1), INT64_MIN + 1, INT64_MIN}) {
        SCOPED_TRACE(millis);
        stored(3, millis);
        EXPECT_EQ(store()->getLastRewardMillis(), millis);
        EXPECT_TRUE(service()->shouldRewading());
        EXPECT_FALSE(service()->isCounting());
    }
}

TEST_F(RewardServiceTest, TheCountdownFollowsTheFramesAndMakesTheNextRewardDue) {
    stored(2, now() - 297000);  // 3 s left
    EXPECT_EQ(service()->getTimeLeft(), 3);
    h->advance(1.0);
    EXPECT_EQ(service()->getTimeLeft(), 2);
    EXPECT_FALSE(service()->shouldRewading());
    h->advance(2.0);
    EXPECT_EQ(service()->getTimeLeft(), 0);
    EXPECT_TRUE(service()->shouldRewading());
    EXPECT_FALSE(service()->isCounting());
    h->advance(5.0);
    EXPECT_EQ(service()->getTimeLeft(), 0);  // the timer ended itself
}

TEST_F(RewardServiceTest, StartingTheCountdownTwiceKeepsTheRunningOne) {
    stored(2, now() - 100000);
    ASSERT_TRUE(service()->isCounting());
    int64_t left = service()->getTimeLeft();
    service()->startCountDown(5);
    h->advance(1.0);
    EXPECT_EQ(service()->getTimeLeft(), left - 1);
}

TEST_F(RewardServiceTest, AClaimIsStoredCallsTheSceneBackAndStartsTheNextCountdown) {
    ASSERT_TRUE(service()->shouldRewading());
    std::vector<int> unlocked;
    service()->setUnLockedDelegate([&](int n) { unlocked.push_back(n); });
    int64_t claimedAt = now();
    service()->getRewardClick();
    EXPECT_EQ(unlocked, std::vector<int>{1});
    EXPECT_FALSE(service()->shouldRewading());
    EXPECT_EQ(store()->getRewardNumber(), 1);
    EXPECT_EQ(store()->getLastRewardMillis(), claimedAt);
    EXPECT_TRUE(service()->isCounting());
    EXPECT_EQ(service()->getTimeLeft(), 300);

    // Five minutes of play make the second reward due; its claim reports 2.
    h->advance(300.5);
    EXPECT_TRUE(service()->shouldRewading());
    service()->getRewardClick();
    EXPECT_EQ(unlocked, (std::vector<int>{1, 2}));
    EXPECT_EQ(service()->getLockedNum(), 2);
}

TEST_F(RewardServiceTest, ClaimsSurviveARestartThroughTheStoreFile) {
    int64_t claimedAt = now();
    service()->getRewardClick();
    h->advance(60.0);
    restart();  // the store is read back from its file
    EXPECT_EQ(service()->getLockedNum(), 1);
    EXPECT_FALSE(service()->shouldRewading());
    EXPECT_EQ(service()->getTimeLeft(), (claimedAt + 300000 - now()) / 1000);
    EXPECT_NEAR(static_cast<double>(service()->getTimeLeft()), 240, 1);
    EXPECT_TRUE(engine::UserDefault::isXMLFileExist());
}

TEST_F(RewardServiceTest, SixteenClaimedMeansNothingMoreAndEverythingFree) {
    stored(16, now() - 1000);
    EXPECT_FALSE(service()->shouldRewading());
    EXPECT_FALSE(service()->isCounting());
    for (const std::string& name : service()->getRewardNames()) {
        EXPECT_TRUE(service()->isFree(name, -1)) << name;
        EXPECT_TRUE(service()->isFree(name, 8)) << name;
    }
}

TEST_F(RewardServiceTest, AStoredCountOutOfRangeIsReadIntoRange) {
    stored(-3, 0);
    EXPECT_EQ(service()->getLockedNum(), 0);
    EXPECT_TRUE(service()->shouldRewading());
    stored(40, now());
    EXPECT_EQ(service()->getLockedNum(), 16);
    EXPECT_FALSE(service()->shouldRewading());
}

struct FreeCase {
    int claimed;
    const char* category;
    int index;
    bool free;
};
void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.claimed << " claimed, " << c.category << " " << c.index; }

class RewardFreeTest : public RewardServiceTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(RewardFreeTest, IsFreeFollowsTheClaimCount) {
    const FreeCase& c = GetParam();
    stored(c.claimed, now());
    EXPECT_EQ(service()->isFree(c.category, c.index), c.free)
        << c.claimed << " claimed, " << c.category << " " << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RewardFreeTest,
    ::testing::Values(
        // Dress: reward 9 names item 9, reward 16 item 17; claiming 9 frees both.
        FreeCase{8, "dress", 8, false}, FreeCase{8, "dress", 16, false}, FreeCase{8, "dress", 3, true},
        FreeCase{8, "dress", -1, false}, FreeCase{9, "dress", 8, true}, FreeCase{9, "dress", 16, true},
        FreeCase{9, "dress", 3, true}, FreeCase{9, "dress", -1, true},
        // Top: reward 2, item 8.
        FreeCase{1, "top", 7, false}, FreeCase{1, "top", 6, true}, FreeCase{1, "top", -1, false},
        FreeCase{2, "top", -1, true}, FreeCase{2, "top", 7, true},
        // The fish box is asked about as a whole.
        FreeCase{0, "fishbox", -1, false}, FreeCase{1, "fishbox", -1, true},
        // Earrings, reward 5, item 6, under both spellings; a name outside
        // the table is free.
        FreeCase{0, "earings", -1, false}, FreeCase{0, "earings", 5, false}, FreeCase{4, "earings", 5, false},
        FreeCase{0, "earings", 4, true}, FreeCase{5, "earings", 5, true}, FreeCase{5, "earings", -1, true},
        FreeCase{0, "earrings", 5, false}, FreeCase{0, "earrings", 4, true}, FreeCase{5, "earrings", 5, true},
        FreeCase{0, "earing", 5, true}, FreeCase{0, "Earings", 5, true},
        // The last make-up rewards.
        FreeCase{11, "lip_gross", 2, false}, FreeCase{12, "lip_gross", 2, true}, FreeCase{15, "necklace", 6, true},
        FreeCase{13, "necklace", 6, false}, FreeCase{13, "necklace", 5, true}));

TEST_F(RewardServiceTest, ThePositionFormAsksAboutTheCategoryAtThatRow) {
    stored(8, now());
    EXPECT_EQ(service()->isFree(15, -1), service()->isFree(8, -1));  // both "dress"
    EXPECT_FALSE(service()->isFree(15, -1));
    EXPECT_TRUE(service()->isFree(0, -1));   // the fish box, claimed
    EXPECT_TRUE(service()->isFree(2, -1));   // blusher, claimed
    EXPECT_FALSE(service()->isFree(9, -1));  // suits, not yet
    stored(9, now());
    EXPECT_TRUE(service()->isFree(15, -1));
}

}  // namespace
