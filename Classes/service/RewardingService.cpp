#include "service/RewardingService.h"

#include <algorithm>
#include <cstdio>

#include "communal/GameDataAccess.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "other/UtilSet.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"

using namespace engine;

namespace {

const char* const kTimerKey = "timeSchedule";

struct RewardRow {
    const char* category;
    int item;
};

// Handed out in this order; reward n is row n - 1.
const RewardRow kRewardTable[kRewardCount] = {
    {"fishbox", 0},          {"top", 8},   {"blusher_bling4", 4}, {"hair", 9},   {"earrings", 6}, {"h_eye", 5},
    {"bling_eye_shadow", 4}, {"bag", 7},   {"dress", 9},          {"suits", 7},  {"shoes", 10},   {"lip_gross", 3},
    {"headwear", 8},         {"glove", 7}, {"necklace", 7},       {"dress", 17},
};

// The bones, the game data and the tool tables spell the earring category
// "earings", the reward table "earrings"; both name the same items, so a
// lookup by name reads the one as the other.
const std::string& rewardCategory(const std::string& name) {
    static const std::string kEarrings = "earrings";
    return name == "earings" ? kEarrings : name;
}

}  // namespace

RewardingService* RewardingService::s_pInstance = nullptr;

RewardingService* RewardingService::getInstance() {
    if (!s_pInstance) {
        // Stored before init: init may reach code that asks for the service.
        s_pInstance = new RewardingService();
        s_pInstance->init();
    }
    return s_pInstance;
}

void RewardingService::destroyInstance() {
    if (!s_pInstance) return;
    Director::getInstance()->getScheduler()->unschedule(kTimerKey, s_pInstance);
    s_pInstance->release();
    s_pInstance = nullptr;
}

RewardingService::~RewardingService() {
    if (m_pRewardLayer) m_pRewardLayer->release();
    m_pRewardLayer = nullptr;
}

bool RewardingService::init() {
    m_nLockedNum = storedCount();
    initRewardItemInfo();
    calculateAndStartTime();
    return true;
}

void RewardingService::initRewardItemInfo() {
    m_vRewardNames.clear();
    m_mRewardItems.clear();
    for (const RewardRow& row : kRewardTable) {
        m_vRewardNames.emplace_back(row.category);
        m_mRewardItems[row.category].push_back(row.item);
    }
}

int RewardingService::storedCount() {
    // A count written by something else than a claim must not offer reward
    // 0 or reward 17.
    int n = GameDataAccess::getInstance()->getRewardNumber();
    return std::clamp(n, 0, kRewardCount);
}

bool RewardingService::shouldRewading() { return storedCount() < kRewardCount && m_bRewarding; }

int RewardingService::getLockedNum() {
    m_nLockedNum = storedCount();
    return m_nLockedNum;
}

void RewardingService::setLockedNum(int n) {
    GameDataAccess::getInstance()->setRewardNumber(n);
    m_nLockedNum = n;
}

int RewardingService::getItemIndexByName(const std::string& name) {
    const std::string& category = rewardCategory(name);
    for (size_t i = 0; i < m_vRewardNames.size(); ++i)
        if (m_vRewardNames[i] == category) return static_cast<int>(i);
    return -1;
}

bool RewardingService::isRewardingItem(const std::string& name, int index) {
    auto it = m_mRewardItems.find(rewardCategory(name));
    if (it == m_mRewardItems.end()) return false;
    return std::find(it->second.begin(), it->second.end(), index + 1) != it->second.end();
}

bool RewardingService::isFree(const std::string& name, int index) {
    int claimed = storedCount();
    int k = getItemIndexByName(name);
    if (k == -1) return true;
    if (k < claimed) return true;
    if (index == -1) return false;
    return !isRewardingItem(name, index);
}

bool RewardingService::isFree(int position, int index) {
    if (position < 0 || position >= static_cast<int>(m_vRewardNames.size())) return true;
    return isFree(m_vRewardNames[static_cast<size_t>(position)], index);
}

void RewardingService::getRewardClick() {
    m_bRewarding = false;
    m_nLockedNum += 1;
    char item[16];
    std::snprintf(item, sizeof item, "%d", m_nLockedNum);
    FlurryEventManager::getInstance()->logEventWithParam("RewardGet", "Item", item);
    // Count and time in one flush: a kill between two would keep the new
    // count with the old time and offer the next reward at once.
    GameDataAccess::getInstance()->setRewardClaim(m_nLockedNum, UtilSet::getInstance()->currentTimeMillis());
    if (m_fnUnlocked) {
        auto callback = m_fnUnlocked;
        callback(getLockedNum());
    }
    calculateAndStartTime();
}

void RewardingService::setRewardLayer(RewardingLayer* layer) {
    if (layer != m_pRewardLayer) {
        if (layer) layer->retain();
        if (m_pRewardLayer) m_pRewardLayer->release();
        m_pRewardLayer = layer;
    }
    if (m_bRewarding && m_pRewardLayer) {
        m_pRewardLayer->showRewadWidget(m_nLockedNum + 1);
        if (m_fnRewarding) m_fnRewarding();
    }
}

void RewardingService::removeRewardLayer() {
    if (!m_pRewardLayer) return;
    RewardingLayer* layer = m_pRewardLayer;
    m_pRewardLayer = nullptr;
    layer->release();
}

void RewardingService::rewardDue() {
    m_bRewarding = true;
    if (m_pRewardLayer) {
        m_pRewardLayer->showRewadWidget(m_nLockedNum + 1);
        if (m_fnRewarding) m_fnRewarding();
    }
}

void RewardingService::calculateAndStartTime() {
    m_nLockedNum = storedCount();
    if (m_nLockedNum >= kRewardCount) {
        if (m_pRewardLayer) m_pRewardLayer->updateTimeLbl(0);
        return;
    }
    int64_t last = GameDataAccess::getInstance()->getLastRewardMillis();
    int64_t now = UtilSet::getInstance()->currentTimeMillis();
    if (last == 0) {
        rewardDue();
    } else if (last <= now) {
        // Compared with the clock before anything is subtracted: a stored
        // time far in the past (any text that reads as a huge negative
        // number) must not overflow.
        m_lTimeLeft = last < now - kRewardIntervalMillis ? 0 : (last + kRewardIntervalMillis - now) / 1000;
        if (m_lTimeLeft > 0)
            startCountDown(static_cast<int>(m_lTimeLeft));
        else
            rewardDue();
    }
    // A claim time in the future (the clock was set back): nothing is due
    // and nothing counts until the next run.
}

bool RewardingService::isCounting() const {
    return Director::getInstance()->getScheduler()->isScheduled(kTimerKey, const_cast<RewardingService*>(this));
}

void RewardingService::startCountDown(int seconds) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kTimerKey, this)) return;
    if (m_pRewardLayer) m_pRewardLayer->updateTimeLbl(seconds);
    scheduler->schedule([this](float dt) { updateTime(dt); }, this, 1.0f, static_cast<unsigned>(seconds), 0.0f, false,
                        kTimerKey);
}

void RewardingService::updateTime(float) {
    m_lTimeLeft -= 1;
    if (m_pRewardLayer) m_pRewardLayer->updateTimeLbl(static_cast<int>(m_lTimeLeft));
    if (m_lTimeLeft <= 0) {
        Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
        rewardDue();
    }
}
