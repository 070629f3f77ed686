// The timed rewards: sixteen items handed out one at a time in a fixed
// order, the next one due 300,000 ms (five minutes) after the last claim.
// Scenes ask here whether an item is free; the reward pop-up registers here
// to be told when a reward is due and what the countdown shows, and claims
// through here.
//
// Rules:
// - Progress lives in the user-defaults store through GameDataAccess: the
//   claimed count ("key_rewarding_num") and the wall-clock time of the last
//   claim in ms ("key_rewarding_millis", 0 = never). A stored count outside
//   0..16 is read as clamped into that range.
// - The wall clock is read when the service starts (its first use in a run)
//   and at each claim; in between the countdown is a scheduler timer
//   ("timeSchedule", 1 s, the service as target) that advances only while
//   the game runs frames. A stored claim time later than the clock (the
//   device clock set back) leaves nothing due and nothing counting for the
//   rest of the run.
// - With c claimed, reward c + 1 is next; after 16 nothing is offered and
//   every item is free.
// - Lookups by name read "earings" (the spelling of the bones, the game
//   data and the tool tables) as the table's "earrings"; names are stored
//   as they are.
// - isFree(category, i): categories outside the table are free; a category
//   is free as a whole once the first reward naming it is claimed; before
//   that, index -1 (the whole category) is locked and an item (0-based i)
//   is locked exactly when i + 1 is one of the category's reward items.
// - The registered pop-up is retained; a new one replaces (and releases)
//   the old one. The unlock callback hears the claimed count after every
//   claim (1..16).
// One instance (getInstance), made on first use and never destroyed. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class RewardingLayer;

constexpr int kRewardCount = 16;
constexpr int64_t kRewardIntervalMillis = 300000;

class RewardingService : public engine::Ref {
public:
    static RewardingService* getInstance();
    // Tests and the player's restart: drops the instance (its timer and
    // pop-up with it), so the next getInstance starts a new run.
    static void destroyInstance();
    ~RewardingService() override;

    bool init();
    void initRewardItemInfo();

    bool shouldRewading();
    int getLockedNum();
    void setLockedNum(int n);
    int getItemIndexByName(const std::string& name);
    bool isRewardingItem(const std::string& name, int index);
    bool isFree(const std::string& name, int index);
    bool isFree(int position, int index);

    void getRewardClick();

    void setRewardLayer(RewardingLayer* layer);
    void removeRewardLayer();
    RewardingLayer* getRewardLayer() const { return m_pRewardLayer; }

    void setUnLockedDelegate(const std::function<void(int)>& callback) { m_fnUnlocked = callback; }
    void setDelegate(const std::function<void()>& callback) { m_fnRewarding = callback; }

    void calculateAndStartTime();
    void startCountDown(int seconds);
    void updateTime(float dt);

    // State, for tests and the player's dump.
    int64_t getTimeLeft() const { return m_lTimeLeft; }
    bool isRewardDue() const { return m_bRewarding; }
    bool isCounting() const;
    const std::vector<std::string>& getRewardNames() const { return m_vRewardNames; }

private:
    RewardingService() = default;
    void rewardDue();
    int storedCount();

    static RewardingService* s_pInstance;

    RewardingLayer* m_pRewardLayer = nullptr;
    int32_t m_nLockedNum = 0;
    int64_t m_lTimeLeft = 0;
    bool m_bRewarding = false;
    std::function<void()> m_fnRewarding;
    std::function<void(int)> m_fnUnlocked;
    std::vector<std::string> m_vRewardNames;
    std::map<std::string, std::vector<int>> m_mRewardItems;
};
