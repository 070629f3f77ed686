// The loading layer's base: requests the full-screen ad a scene switch asks
// for and passes that ad's state on to the scene controller's flags.
//
// Rules:
// - The layer initialised last is the process-wide ad layer s_pAdInstance,
//   which holds one reference on it (the one before is released). From
//   launch on there is always one; after its loading scene has gone it
//   lives on without a parent and is used for the ad shown when the app
//   returns to the foreground.
// - showAd(type): nothing while the layer is on the stage (a switch is
//   showing it), nor while its loading scene, asked once already, is still
//   on its way to the stage (a switch is starting). A parentless layer first goes into a new loading scene
//   that the scene controller pushes over the running scene; when the
//   controller refuses the push (a transition or a loading scene is
//   running) no ad is requested. Type 1 asks for an interstitial, 2 for a
//   cross-promotion ad, each marked open-or-awaited before the request (so
//   a failure reported during the request is not overwritten); any other
//   type tells the controller that no ad is open.
// - Only interstitial and cross-promotion reports change the controller:
//   failed = closed + loading complete, expanded = open + showing,
//   collapsed = closed.
// - The layer is the ad manager's listener from its request until it
//   leaves the stage or is destroyed, whichever comes first; it clears the
//   listener only when the listener is itself.
#pragma once

#include <new>
#include <string>

#include "engine/scene/Layer.h"
#include "platform/ads/AdsManager.h"

enum SHOW_ADS_TYPE {
    kShowAdsNone = 0,
    kShowAdsInterstitial = 1,
    kShowAdsCrosspromo = 2,
};

class LoadingLayerBase : public engine::Layer, public AdsManagerDelegate {
public:
    ENGINE_CREATE_FUNC(LoadingLayerBase)
    ~LoadingLayerBase() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onAdsLoaded(ADS_TYPE type) override;
    void onAdsLoadFailed(std::string message, ADS_TYPE type) override;
    void onAdsExpanded(ADS_TYPE type) override;
    void onAdsCollapsed(ADS_TYPE type) override;

    void showAd(SHOW_ADS_TYPE type, bool flag);
    SHOW_ADS_TYPE getShowAdsType() const { return m_showAdsType; }

    static LoadingLayerBase* s_pAdInstance;

protected:
    LoadingLayerBase() = default;
    void releaseAdsDelegate();

    SHOW_ADS_TYPE m_showAdsType = kShowAdsNone;
    // showAd has answered for the loading scene this layer is in; cleared
    // when the layer leaves the stage.
    bool m_bAdAsked = false;
};
