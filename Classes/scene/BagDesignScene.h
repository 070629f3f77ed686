// BagDesignScene: the studio in which the player designs a bag. It opens
// on the bag carousel; the picked bag slides to the middle and drops with a
// bounce, and a bar of five categories comes up: three of patterns
// ("animal", "pure", "pope"), painted into the bag's colour regions with
// the finger, and two of stickers ("decorations", "nameplate"), put on the
// bag as edit controls to be moved, scaled, turned and deleted.
//
// Rules:
// - z-orders among the layer's own children: bag 1, category bar, category
//   list and item panel 3, done button, carousel and back button 4 (in that
//   order, so the carousel covers the done button but not the back
//   button). The done button is hidden while the carousel is up (there
//   is no bag to hand over yet, and a button seen through the dimmed
//   carousel must not be one that cannot be pressed). Stickers are children of the bag at z 3, above its outline.
// - A category has as many items as there are consecutive icon files
//   "bagDesign/design/icon/<category>/<n>.png" from n = 1.
// - With a pattern category open the stickers are fixed (their touches
//   reach the bag beneath and paint it); with a sticker category open they
//   are editable. Opening a pattern category chooses its first pattern.
// - A model voice praises the work after a stroke or a new sticker, at
//   most once every 3.0 s on the stage; the three voices take turns across
//   visits within a run.
// - The done button hands the bag to the bag show scene through its shared
//   bag node; done and back replace the scene directly by a new bag show
//   scene; the back key goes to the street hub through the loading scene.
#pragma once

#include <new>
#include <string>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Math.h"
#include "engine/base/Vector.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
namespace ui {
class ListView;
}
}  // namespace engine

class Bag;
class EditControl;
class BagChooseLayer;

class BagDesignScene : public StudioLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;
    using CheckBoxEventType = engine::ui::CheckBox::EventType;

    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(BagDesignScene)
    ~BagDesignScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onBackKeyDown() override;
    std::string getDescription() const override { return "BagDesignScene"; }

    void touchEvent(engine::Ref* sender, TouchEventType type);

    static constexpr float kModelEffectQuiet = 3.0f;
    static constexpr const char* kScreenName = "lumiere2.0_minigame_bagdesign";
    // The voice to play next (0..2), for the whole run.
    static int s_nVoiceIndex;

    // What tests look at.
    Bag* getBag() const { return m_pBag; }
    engine::ui::CheckBox* getCurrentCategory() const { return m_pCurrentCategory; }
    engine::ui::CheckBox* getCurrentItem() const { return m_pCurrentItem; }
    engine::ui::ListView* getItemPanel() const { return m_pItemPanel; }
    engine::ui::ListView* getCategoryList() const { return m_pCategoryList; }
    BagChooseLayer* getCarousel() const { return m_pCarousel; }
    const engine::Vector<EditControl*>& getStickers() const { return m_vStickers; }
    float getSecondsSinceVoice() const { return m_fSecondsSinceVoice; }

protected:
    BagDesignScene();  // out of line: the item lists hold classes only declared here

    void _showBagChoose();
    void _bagPicked(int model, engine::Vec2 centre, float scale);
    void _showCategorySelectUI();
    void _categoryChecked(engine::Ref* sender, CheckBoxEventType type);
    void _showCategoryDetailSelectUI(std::string category);
    bool _isCategoryMovable(std::string category);
    void _categoryDetailChecked(engine::Ref* sender, CheckBoxEventType type);
    void _decorationsClicked(engine::Ref* sender, TouchEventType type);
    void _setEditItemsEnable(bool enable);
    void _playModelEffect();
    void _modelEffectDuration(float dt);

    engine::ui::CheckBox* m_pCurrentCategory = nullptr;
    engine::ui::CheckBox* m_pCurrentItem = nullptr;
    engine::ui::ListView* m_pItemPanel = nullptr;
    Bag* m_pBag = nullptr;
    engine::Vector<EditControl*> m_vStickers;
    float m_fSecondsSinceVoice = 0;
    // Plain pointers into the node tree, for tests.
    engine::ui::ListView* m_pCategoryList = nullptr;
    BagChooseLayer* m_pCarousel = nullptr;
    engine::ui::Widget* m_pDone = nullptr;
};
