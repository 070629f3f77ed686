/*
 * Reads and writes two reward values in the user-defaults store, with small helpers that set a
 * value and public setters that add the flush.
 */
#include "communal/GameDataAccess.h"

#include <new>

#include "engine/platform/UserDefault.h"
#include "other/UtilSet.h"

using namespace engine;

namespace {

constexpr const char* kRewardNumberKey = "key_rewarding_num";
constexpr const char* kRewardMillisKey = "key_rewarding_millis";

// Neither helper flushes, so setRewardClaim can set both values before its single flush. A new
// caller has to flush for itself.
void storeNumber(int number) { UserDefault::getInstance()->setIntegerForKey(kRewardNumberKey, number); }

// Stored as text because current wall-clock milliseconds, around 1,700,000,000,000, don't fit a
// 32-bit integer, whose maximum is 2,147,483,647.
void storeMillis(int64_t millis) {
    const std::string text = UtilSet::getInstance()->atos<long long>(static_cast<long long>(millis));
    UserDefault::getInstance()->setStringForKey(kRewardMillisKey, text);
}

}  // namespace

GameDataAccess* GameDataAccess::getInstance() {
    static GameDataAccess* s_instance = [] {
        auto* access = new (std::nothrow) GameDataAccess();
        // If the allocation fails, null is kept in the static and returned by later calls too.
        if (access) {
            access->autorelease();
            access->retain();
        }
        return access;
    }();
    return s_instance;
}

int GameDataAccess::getRewardNumber() { return UserDefault::getInstance()->getIntegerForKey(kRewardNumberKey, 0); }

void GameDataAccess::setRewardNumber(int number) {
    storeNumber(number);
    UserDefault::getInstance()->flush();
}

int64_t GameDataAccess::getLastRewardMillis() {
    const std::string text = UserDefault::getInstance()->getStringForKey(kRewardMillisKey, "0");
    return UtilSet::getInstance()->stoa<long long>(text);
}

void GameDataAccess::setRewardMillis(int64_t millis) {
    storeMillis(millis);
    UserDefault::getInstance()->flush();
}

void GameDataAccess::setRewardClaim(int number, int64_t millis) {
    storeNumber(number);
    storeMillis(millis);
    UserDefault::getInstance()->flush();
}
