/*
 * Turns the banner's load, failure and collapse events into one shown flag and passes each result
 * to a single listener.
 */
#include "platform/ads/AdsController.h"

#include "platform/ads/Ads.h"

AdsController* AdsController::getInstance() {
    static AdsController* s_instance = new AdsController();
    return s_instance;
}

AdsController::~AdsController() = default;

void AdsController::setShown(bool shown) {
    bannerShown = shown;
    // The flag is stored first, so a listener that calls isBannerShown sees the new value.
    // Repeated events with an unchanged value are passed on too.
    if (bannerCallback) bannerCallback(shown);
}

void AdsController::setUpEnvoirment() {
    auto* banner = BannerAds::getInstance();
    // Capturing this is sound because the singleton is not deleted.
    banner->loadedCall = [this] { setShown(true); };
    banner->loadFailedCall = [this](std::string) { setShown(false); };
    banner->collapsedCall = [this] { setShown(false); };
    banner->clickedCall = [] {};
    banner->expandedCall = [] {};
    // The delegate methods are empty, so each event is handled once, by the callbacks above.
    banner->delegate = this;
}

void AdsController::setDelegate(std::function<void(bool)> callback) { bannerCallback = std::move(callback); }

void AdsController::bannerLoadSuccessful(engine::EventCustom*) { setShown(true); }
void AdsController::bannerLoadFailed(engine::EventCustom*) { setShown(false); }
void AdsController::bannerDismissed(engine::EventCustom*) { setShown(false); }
