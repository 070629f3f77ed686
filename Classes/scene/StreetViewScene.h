// StreetViewScene: the street hub. An endless street scrolls sideways in a
// scroll view; the chosen model stands in front of it, a slow ground strip
// moves behind it, and eight stars along it lead back to the model choice
// and into the seven modules. The hub also opens the reward pop-up by itself
// or pulses its reward button, and remembers where the street stood.
//
// Rules:
// - The street is two identical copies of one period (6979 points) inside a
//   10,000,000 x 1136 inner container, copy 0 from the street origin
//   (x = 5,000,000), copy 1 one period to its left. After every scroll a
//   copy whose centre lies more than 1.4 periods from the window's left
//   edge jumps two periods to the other side, with everything in its list;
//   the jumps repeat until the copy is back in range, so also a restored
//   position many periods away gets its street. The car and the ground
//   strip follow their own rules.
// - The ground strip moves by 15 % of each scroll step, in the same
//   direction; a position set directly (the entry's restore) does not move it.
// - s_startPos.x is the street offset remembered for the run: saved when the
//   hub leaves the stage as the truncated offset modulo the period (sign of
//   the dividend), restored when it enters. -400 exactly means a first
//   visit, which scrolls by itself for 15 s once the entry has finished.
// - Reward check, once per visit when the entry has finished: the first
//   return after any module was entered opens the pop-up while the stored
//   "bRewardingFirstDisplay" is false; once it is true the pop-up opens when
//   a reward is due; otherwise a due reward pulses the bar's reward button.
//   The flag is set (and flushed) only when a pop-up actually opens.
// - The back key and star 0 open the same yes/no dialog; yes goes home
//   through the loading scene with a cross-promotion ad.
// - The hub's music, star sound and greeting voice go to the audio engine
//   directly. The audio utility is told which track now plays, so the next
//   scene's own track request starts its music.
// - Everything is placed in the layer's own space, which scene() shifts so
//   that the 1136-point band is centred in the visible area; pop-ups are
//   moved to the visible origin in that space.
// - Missing pictures, armatures or the bar leave their part out (one log
//   line); the rest of the hub works.
// Main thread only.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Math.h"

namespace engine {
class Armature;
class Node;
class Scene;
namespace ui {
class ScrollView;
}
}  // namespace engine
class UIButtonLayer;
class XFillLayer;

class StreetViewScene : public StudioLayer {
public:
    static constexpr double kStreetPeriod = 6979.0;
    static constexpr double kInnerWidth = 10000000.0;
    static constexpr double kInnerHeight = 1136.0;
    static constexpr double kStreetOrigin = kInnerWidth / 2;
    static constexpr double kWrapDistance = 1.4 * kStreetPeriod;
    static constexpr double kParallax = 0.15;
    static constexpr int kCarActionTag = 10086;
    static constexpr float kFirstVisitOffset = -400.0f;

    // A new scene holding a new hub, shifted to centre the street band;
    // null when the hub cannot be made.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(StreetViewScene)
    ~StreetViewScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;
    std::string getDescription() const override { return "StreetViewScene"; }

    static engine::Vec2 s_startPos;

    // For tests and the player's dump.
    engine::ui::ScrollView* getScrollView() const { return m_pScrollView; }
    XFillLayer* getBottomLayer() const { return m_pBottomLayer; }
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    const std::vector<engine::Node*>& getCopyAnchors() const { return m_copyAnchors; }
    const std::vector<engine::Node*>& getCopyItems(int copy) const { return m_copyItems[copy]; }
    engine::Armature* getCar() const { return m_pCar; }
    engine::Armature* getModel() const { return m_pModel; }
    unsigned int getVoiceId() const { return m_uVoiceId; }

protected:
    StreetViewScene();

private:
    void _initElements();
    void _addArmatures();
    void _addModelAnimation();
    void _addMoreGameAnimation();
    void _addCar();
    void _carMove();
    void _addStars();
    void _scrollItems(const engine::Vec2& delta);
    void _checkRewarding();
    void _popRewardLayer();
    void _popDialog();
    // The back-to-home dialog; the back key's version logs its steps.
    void showHomeDialog(bool fromBackKey);
    void goHome(bool fromBackKey);
    engine::Node* innerContainer() const;
    double verticalOffset() const;

    UIButtonLayer* m_pButtonLayer = nullptr;
    engine::ui::ScrollView* m_pScrollView = nullptr;
    engine::Vec2 m_lastInnerPos;
    XFillLayer* m_pBottomLayer = nullptr;
    std::vector<engine::Node*> m_copyAnchors;
    std::vector<engine::Node*> m_copyItems[2];
    engine::Armature* m_pCar = nullptr;
    unsigned int m_uVoiceId = 0;
    engine::Armature* m_pModel = nullptr;
    int m_nModelId = 0;  // the model whose armature file this hub loaded
};
