// The reward pop-up: a dimmed full-screen layer with three editor layouts -
// the board of the sixteen rewards with the countdown, the gift screen on
// which a due reward is unwrapped and claimed, and the detail view of one
// reward whose try button takes the player to the module holding the item.
// Every rule lives in RewardingService; the pop-up shows what it is told
// and claims through it.
//
// Rules:
// - showInNode(parent, restoreBanner) opens one pop-up per parent (tag 62,
//   z 65535); a second call while one is open answers null.
// - Layout widgets are looked up by name anywhere below each layout root;
//   a widget that is missing is skipped with a log line.
// - Buttons act only on a touch that ends on them. The gift reacts to a
//   tap only until it has been opened; "btn_get" shows once the opening
//   movement ("reward_down") has completed and claims the due reward.
// - The burst after the gift tap is an action on the pop-up itself, so
//   closing the pop-up within its 0.3 s delay drops it instead of adding a
//   particle to a layer that is gone.
// - The try button switches scenes through the loading scene with the
//   cross-promotion ad; the pop-up stays registered with the service until
//   the next pop-up registers.
// - The banner is hidden while the pop-up is on the stage and shown again
//   on close only when restoreBanner was given.
// - The back key belongs to the pop-up while it is on the stage (it entered
//   after the scene beneath, so it is asked first) and goes no further.
//   Over the gift screen (it covers everything, and its one way out is the
//   claim) it opens a closed gift as a tap does, so the reward is seen,
//   then claims it as "btn_get" does once that is shown; else it closes
//   the detail view as "btn_later" does, else the pop-up as "btn_reward1"
//   does.
// - Analytics: the timed module event "Reward" from construction to
//   destruction, with "NextModule" ("Map", or the module chosen by try).
// Main thread only.
#pragma once

#include <map>
#include <new>
#include <string>

#include "communal/layer_base/studio_extends/KeypadDelegate.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
namespace ui {
class Text;
}
}  // namespace engine

constexpr int kRewardingLayerTag = 62;
constexpr int kRewardingLayerZOrder = 65535;

class RewardingLayer : public engine::LayerColor, public KeypadDelegate {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static RewardingLayer* showInNode(engine::Node* parent, bool restoreBanner);
    ENGINE_CREATE_FUNC(RewardingLayer)
    ~RewardingLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void showReward();
    void hideReward();
    void showRewadWidget(int reward);
    void updateTimeLbl(int seconds);
    void showDetailWidget(int reward);
    void intoScene();

    void initWidget();
    void initData();
    void initAnimation();

    void buttonClick(engine::Ref* sender, TouchEventType type);
    void itemClick(engine::Ref* sender, TouchEventType type);

    void setParentNode(engine::Node* parent, int zOrder);
    engine::ui::Widget* getRewardingWidget() const { return m_pRewardWidget; }

    // For tests and the player's dump.
    engine::ui::Widget* getBoardWidget() const { return m_pRewardBoard; }
    engine::ui::Widget* getDetailWidget() const { return m_pDetailWidget; }
    engine::Armature* getGift() const { return m_pGift; }
    bool isGiftOpened() const { return m_bGiftOpened; }
    int getDetailReward() const { return m_nDetailReward; }
    engine::ui::Text* getTimeLabel() const { return m_pTimeLbl; }
    const std::map<std::string, std::string>& getAnalyticsParams() const { return m_mParams; }

protected:
    RewardingLayer();
    void giftTouched(engine::Node* node, TouchEventType type);
    void giftEntered(engine::Armature* armature, int type, const std::string& movement);
    void giftOpened(engine::Armature* armature, int type, const std::string& movement);
    void playGiftEntry();
    // What a tap on the button of that name does.
    void pressButton(const std::string& name);

    engine::Size m_visibleSize;
    engine::ui::Widget* m_pRewardBoard = nullptr;
    engine::ui::Widget* m_pRewardWidget = nullptr;
    engine::ui::Widget* m_pDetailWidget = nullptr;
    engine::Armature* m_pGift = nullptr;
    bool m_bGiftOpened = false;
    int m_nDetailReward = 0;
    engine::ui::Text* m_pTimeLbl = nullptr;
    bool m_bRestoreBanner = false;
    std::map<std::string, std::string> m_mParams;
};
