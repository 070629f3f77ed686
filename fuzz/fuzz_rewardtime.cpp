// The stored reward time ("key_rewarding_millis") and count on arbitrary
// text, as a restart finds them in the user-defaults store: read back and
// the reward service started over them, its countdown run for a while.
// Any text reads as some time (0 when it does not parse); none may crash
// or overflow the countdown.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzStage.h"
#include "communal/GameDataAccess.h"
#include "service/RewardingService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::stage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\n');
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("key_rewarding_millis", text.substr(0, cut));
    store->setStringForKey("key_rewarding_num", cut == std::string::npos ? "" : text.substr(cut + 1));
    volatile int64_t millis = GameDataAccess::getInstance()->getLastRewardMillis();
    (void)millis;
    RewardingService::destroyInstance();
    RewardingService* service = RewardingService::getInstance();
    volatile bool due = service->shouldRewading();
    (void)due;
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->mainLoop();
    RewardingService::destroyInstance();
    engine::UserDefault::destroyInstance();
    fuzz::drain();
    return 0;
}
