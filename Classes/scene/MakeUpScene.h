// MakeUpScene: the make-up module. The player pages through a tool bar of
// ten pages (eye colour, eyeliner, eye shadow, eyelashes, blusher, lips,
// hair and headwear, earrings, necklace and the "next" tool) and, for the
// grid tools, picks a shade or an item in the item grid. Brushes paint onto
// the model's bones through their logics; item categories put pictures on
// her bones; a cotton pad off the bar wipes the painting of the current
// page.
//
// Rules:
// - Tools are addressed by (page, index) on the bar, both from 1; the rules
//   of each position are in MakeUpScene.cpp. A tool carrying a child with
//   tag kRewardBadgeTag is reward-locked: pressing or tapping it sends it
//   back to the bar and opens the reward pop-up.
// - Item picks are gated by the reward service on the grid tool's category;
//   free picks of the eye, hair, headwear, earring and necklace grids are
//   recorded in GameData.
// - What was painted leaves the scene as two 512 x 512 pictures in GameData
//   (the nine make-up bones, the two eye-shadow bones), saved on the "next"
//   tool, on the back key and on the release of any button of the common
//   button bar.
// - The first finished entry transition scrolls the bar from page 9 to page
//   1 in 1.0 s; the bar refuses touches meanwhile.
// - Ways out (next: dress-up; back key: the street hub) lock input, save and
//   go through the loading scene without an ad.
// Main thread only.
#pragma once

#include <map>
#include <new>
#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/MakeUpLayer.h"

namespace engine {
class Scene;
}
class UIButtonLayer;

class MakeUpScene : public MakeUpLayer {
public:
    static constexpr int kRewardBadgeTag = 46;
    // The tools that open an item grid, as (page, index).
    static constexpr int kGridTools[][2] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {9, 1}, {9, 2}, {10, 1}, {10, 2}};

    // A new scene holding a new MakeUpScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(MakeUpScene)
    ~MakeUpScene() override;
    bool init() override;
    std::string getDescription() const override { return "MakeUpScene"; }

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    bool onBackKeyDown() override;

    void initModel() override;
    void replaceModel() override;
    void initSaveBoneNames(std::vector<std::string>& names) override;
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void itemClick(int gridTag, engine::MenuItem* item, int index) override;
    void toolBegin(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    void pageChange(int page) override;
    IconList loadIconData(const std::string& category) override;
    bool changeClothes(const std::string& category, int item) override;

    void initUi();
    void lockTools();
    void changeEyeLashes(Tool* tool, int style);
    bool changeRougeIndex(Tool* tool);
    bool changeLipRougeIndex(Tool* tool);
    void itemClickGated(int gridTag, engine::MenuItem* item, int index);
    void rewardCallback(int claimed);

    engine::Sprite* saveEyeShadow(float x, float y);
    // Stores the eye-shadow and make-up pictures in GameData.
    void saveMakeUp();
    void transactionScene();

    // For tests and the player's dump.
    Tool* getRemover() const { return m_pRemover; }
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    engine::ui::Widget* getItemBg() const { return m_pItemBg; }
    bool isFirstEntry() const { return m_bFirstEntry; }
    const std::map<int, engine::Vec2>& getRewardLocks() const { return m_mRewardLocks; }

protected:
    MakeUpScene();

    bool toolAt(Tool* tool, int page, int index) const;
    bool isGridTool(Tool* tool) const;
    // The reward lock of a press or tap: true when the tool was refused.
    bool refusedByLock(Tool* tool);
    bool onBarTouched(engine::Ref* sender, TouchEventType type);
    // Locks input, saves and goes through the loading scene to the scene
    // `next` makes. Its callers start leaving first (once per scene: the
    // back key is not stopped by the lock, so a second request can come in
    // the same frame).
    void leave(engine::Scene* (*next)());

    std::map<int, engine::Vec2> m_mRewardLocks;
    engine::ui::Widget* m_pItemBg = nullptr;
    Tool* m_pRemover = nullptr;
    UIButtonLayer* m_pButtonLayer = nullptr;
    bool m_bFirstEntry = true;
};
