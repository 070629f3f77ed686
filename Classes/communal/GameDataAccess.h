// The reward progress that must survive a restart: how many rewards the
// player has claimed ("key_rewarding_num", integer, default 0) and when the
// last one was claimed ("key_rewarding_millis", wall-clock milliseconds as
// decimal text, default "0").
//
// Rules:
// - Nothing is cached: every read goes to the engine's user-defaults store.
// - Every write is flushed at once, so a claim is not lost when the app is
//   killed right after it. A claim's count and time are one write
//   (setRewardClaim, one flush): a kill can never keep the new count with
//   the old time, which would make the next reward due at once.
// - A stored time that does not parse reads as 0 (the last claim is then
//   long past).
// One instance per process (getInstance), never destroyed. Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

class GameDataAccess : public engine::Ref {
public:
    static GameDataAccess* getInstance();

    virtual bool getBannerLoaded() const { return m_bBannerLoaded; }
    virtual void setBannerLoaded(bool loaded) { m_bBannerLoaded = loaded; }

    int getRewardNumber();
    void setRewardNumber(int number);
    int64_t getLastRewardMillis();
    void setRewardMillis(int64_t millis);
    void setRewardClaim(int number, int64_t millis);

private:
    GameDataAccess() = default;
    bool m_bBannerLoaded = false;
};
