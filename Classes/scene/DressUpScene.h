// DressUpScene: the dress-up module. The model (her default outfit, or the
// clothes of an earlier visit, with the painted make-up) stands in the
// middle; the player picks one of eleven categories from check boxes and
// then an item from a vertical grid, and the item goes on the model at
// once. Items still locked as rewards open the reward pop-up instead.
//
// Rules:
// - Categories (`btnName`) are at once check-box names, folders under
//   "content/makeup", bone prefixes and GameData keys.
// - Tops and bottoms exclude a dress: putting on a top or bottom empties
//   "dress_1" and shows "top_1" and "bottom_1" again; a dress empties both.
// - Changes made while the model is being built are silent; afterwards each
//   change sparkles, plays a sound and may be followed (one check per
//   second at most) by a voice comment.
// - Every way out first hands the dressed armature to GameData, which keeps
//   it for the photo module; the armature leaves this scene without parent.
// - One way out per scene (SceneController::startLeaving): once one has
//   started, the others do nothing.
// - Timers that outlive the scene (the shared delayed calls) reach it only
//   through a liveness token, so a late one after the scene went is dropped.
// Main thread only.
#pragma once

#include <memory>
#include <new>
#include <string>

#include "communal/layer_base/studio_extends/DressLayer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class ScrollView;
}
}  // namespace engine

class UIButtonLayer;

class DressUpScene : public DressLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // A new scene holding a new DressUpScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(DressUpScene)
    ~DressUpScene() override;
    bool init() override;
    std::string getDescription() const override { return "DressUpScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void initModel() override;
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void itemClick(int gridTag, engine::MenuItem* item, int index) override;
    std::string getDressRootPath() override;
    IconList loadIconData(const std::string& category) override;
    void changeClothes(const std::string& category, int item, bool hideMissing) override;

    void initNeedHiddenPanel();
    void initUi();
    void addIconCheckBoxEvent();
    void blinkEye();

    void clickCallback(engine::Ref* sender, TouchEventType type);
    void dressCallback(engine::Ref* sender, TouchEventType type);
    void playParticleSystem(const std::string& category);
    void delayToPlayMusic(float dt);
    void rewardCallback(int claimed);
    void transactionScene();
    void recordBothPart(int item);

    // For tests and the player's dump.
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    engine::ui::Widget* getDesk() const { return m_pDesk; }
    engine::ui::CheckBox* getUpBox() const { return m_pUpBox; }
    bool isLeaving() const;
    bool isModelReady() const { return m_bModelReady; }
    bool isFirstEntry() const { return m_bFirstEntry; }
    float getBlinkDelay() const { return m_fBlinkDelay; }
    static constexpr const char* kVoiceKey = "delayToPlayMusic";

protected:
    DressUpScene();

    void onCategorySelected(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void onDeskSlide(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void onNextTouched(engine::Ref* sender, TouchEventType type);
    bool onBarTouched(engine::Ref* sender, TouchEventType type);
    void lowerDesk(bool enableUpBox);
    void setDeskMargin(const engine::ui::Margin& margin);
    void hideLeavingWidgets();
    void leaveTo(int target);
    void eyesClosed(bool closed);
    void showSkinOn(const std::string& boneName, engine::Node* skin);

    engine::ui::ScrollView* m_pStripScroll = nullptr;
    engine::ui::Widget* m_pItemBg = nullptr;
    bool m_bGridScrollPending = false;
    bool m_bModelReady = false;
    UIButtonLayer* m_pButtonLayer = nullptr;
    bool m_bFirstEntry = true;
    engine::ui::Margin m_raisedMargin;
    engine::ui::Margin m_layoutMargin;

    engine::ui::Widget* m_pDesk = nullptr;
    engine::ui::CheckBox* m_pUpBox = nullptr;
    float m_fBlinkDelay = 0;
    std::shared_ptr<bool> m_alive;
};

// The dress-up panels' categories, in the order of GameData's `names`.
extern const std::string btnName[11];
