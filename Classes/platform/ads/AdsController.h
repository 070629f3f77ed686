// Takes over the banner's events at launch and keeps whether the banner is
// shown, telling one listener (the common button bar while it is on the
// stage). After `setUpEnvoirment` banner events no longer reach AdsManager.
// The listener is cleared by whoever set it (an empty function clears it).
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "platform/ads/AdsTypes.h"

namespace engine {
class EventCustom;
}

class AdsController : public engine::Ref, public BannerAdsDelegate {
public:
    static AdsController* getInstance();
    ~AdsController() override;

    void onBannerLoaded() override {}
    void onBannerLoadFailed(std::string) override {}
    void onBannerClicked() override {}
    void onBannerExpanded() override {}
    void onBannerCollapsed() override {}

    void setUpEnvoirment();
    void setDelegate(std::function<void(bool)> callback);
    bool isBannerShown() const { return bannerShown; }

    void bannerLoadSuccessful(engine::EventCustom* event);
    void bannerLoadFailed(engine::EventCustom* event);
    void bannerDismissed(engine::EventCustom* event);

    bool bannerShown = false;
    std::function<void(bool)> bannerCallback;

private:
    AdsController() = default;
    void setShown(bool shown);
};
