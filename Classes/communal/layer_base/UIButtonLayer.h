// The collapsible row of common buttons every module scene and the street
// hub lay over their content: the collapse toggle, home, more games, the
// music switch, rate and, in some layouts, map. The buttons come from an
// editor layout (their widget names fixed below); the bar animates them in
// and out, plays one sound per button, carries out each button's action and
// lets the owning scene see every touch first and veto the bar's action.
//
// Rules:
// - Buttons the bar acts on are the direct widget children of the layout's
//   root; "pubic_btn_close", "pubic_btn_home", "pubic_btn_more",
//   "pubic_btn_music" and "pubic_btn_rate" are recorded (centre and layout
//   margin) at creation. A recorded button missing from the layout is
//   skipped everywhere (logged once at creation); a missing margin counts
//   as zero.
// - Collapsed (the toggle selected, the state at creation): home, music and
//   rate hidden and disabled at the toggle's place; more stands in the
//   music button's place and stays usable; map is never collapsed. The
//   toggle ignores taps for 0.4 s after each change. Animations asked for
//   before the bar is on the stage play when it enters.
// - Delegate: sees every phase of every bar button first; only when it
//   answers true for an ended touch does the bar play the sound and act.
//   Without a delegate the bar acts on every ended touch.
// - Map and home's yes are ways out of the scene: each starts only when
//   SceneController::startLeaving() lets it (the scene is not leaving
//   already).
// - Banner room: asked for and the network up at creation, the bar starts
//   100 points down and follows the banner reports (down while a banner
//   shows, back when it goes, putting an open dialog or reward pop-up in
//   the bar back at its origin). The banner listener is the bar's only
//   while it is on the stage.
// - Back key: while the bar is open it is offered the key before its scene
//   (it enters the stage after the scene layer) and folds itself, as its
//   toggle does; a folded bar passes the key on. Pop-ups opened later are
//   asked before the bar.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "communal/layer_base/studio_extends/KeypadDelegate.h"
#include "communal/scene_controller/LoadingLayerBase.h"
#include "engine/base/Math.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
}

class UIButtonLayer : public engine::LayerColor, public KeypadDelegate {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;
    // The scene's filter: (touched widget, phase) -> let the bar act.
    using ButtonDelegate = std::function<bool(engine::Ref*, TouchEventType)>;

    static constexpr float kBannerOffset = 100.0f;

    static UIButtonLayer* create(const std::string& layout, bool bannerRoom);
    ~UIButtonLayer() override;

    using engine::LayerColor::init;
    virtual bool init(const std::string& layout, bool bannerRoom);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void setDelegate(const ButtonDelegate& delegate) { m_fnDelegate = delegate; }
    void setFlurryKey(const std::string& key) { m_sFlurryKey = key; }
    void setAdsType(SHOW_ADS_TYPE type) { m_eMapAdsType = type; }
    void setCurrentAdsState(bool show) { m_bShowAds = show; }

    void bannerState(bool shown);
    void shrinkButton(bool expand, bool animated);
    void resetChildren();

    // For tests and scenes that need a button of the bar.
    engine::ui::Widget* getRootWidget() const { return m_pRoot; }
    engine::ui::Widget* getButton(const std::string& name) const;
    const std::string& getFlurryKey() const { return m_sFlurryKey; }
    SHOW_ADS_TYPE getAdsType() const { return m_eMapAdsType; }
    bool getCurrentAdsState() const { return m_bShowAds; }
    float getBannerOffset() const { return m_fBannerOffset; }
    engine::Vec2 getRecordedPosition(const std::string& name) const;

protected:
    UIButtonLayer() = default;
    void initWidget(const std::string& layout);
    void initSoundPath();
    void initPosition(bool unused);
    void toDoEvent(engine::ui::Widget* widget);
    void playBtnEffect(const std::string& name);
    void onButtonTouch(engine::Ref* sender, TouchEventType type);
    void onToggleChanged(engine::Ref* sender, int selectedEvent);
    void switchTo(std::function<engine::Scene*()> target, SHOW_ADS_TYPE ad);
    engine::Vec2 raisedByDesignOffset(const engine::Vec2& point) const;
    void setMarginOf(engine::ui::Widget* widget, const engine::ui::Margin& margin);

    engine::ui::Widget* m_pRoot = nullptr;
    engine::Size m_visibleSize;
    engine::Vec2 m_visibleOrigin;
    std::map<std::string, engine::Vec2> m_mPositions;
    std::map<std::string, engine::ui::Margin> m_mMargins;
    std::map<std::string, engine::ui::Widget*> m_mButtons;
    ButtonDelegate m_fnDelegate;
    std::map<std::string, std::string> m_mSoundPath;
    std::string m_sFlurryKey;
    SHOW_ADS_TYPE m_eMapAdsType = kShowAdsNone;
    bool m_bShowAds = false;
    float m_fBannerOffset = 0;
};
