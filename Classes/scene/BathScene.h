// BathScene: the bath module. The player washes the chosen model in a tub
// (candles, a fish, bath bombs, washers, showers, a hair product, a dryer,
// a towel and a cream), then goes on to the spa; the back key leads to the
// street hub.
//
// Rules:
// - Tools are addressed only by their place on the bar, (page, index) from
//   1; a place with no tool (a short table) matches nothing and its rules
//   never run. What a tool does beyond the rules below comes from its row of
//   "content/bath/BathConfig.csv".
// - The tub and head rectangles are world rectangles computed once at
//   initialisation (they do not follow the zoom on the drying page).
// - The dryer and the towel act over her head as it is seen: inside the
//   head rectangle, or above its lower edge over her hair as drawn at that
//   moment (the wet hair's box, zoomed on the drying page).
// - A tool carrying a sprite child with tag 46 (the reward badge) is
//   locked: its press is handed back (the tool manager ends its logic as a
//   cancel would), the tool put back by its after effect and the reward
//   pop-up opened; its moves and logic moves are ignored.
// - Candle busy and water busy are shared by all bath scenes of the run
//   while a candle movement or a water change runs; a new bath scene starts
//   with both clear, so a scene left in the middle of one cannot leave the
//   next scene's candles or water stuck.
// - The blink timer ("EyeAnimation" on this layer): armed on entering the
//   stage and when the eyes reopen (first blink after 3 s, then a fixed
//   interval from randomF(5, 8, 2)), disarmed while the eyes are closed
//   and on leaving the stage.
// - The unlock callback of the reward service belongs to this scene while
//   it is on the stage.
// - A washer's bubbles (page 3) pass to the shower of page 3 and the hair
//   product's foam (page 4) to the shower of page 4 when their logics are
//   done, so that each shower rinses what its page's washing left.
// - "next" leads on when tapped, or when pulled out of the bar and let go
//   over the scene; carried back down and let go on the bar it is only put
//   back.
// - Hand-overs go through the loading scene (scene controller); once one
//   has started (SceneController::startLeaving, shared with the bar's map
//   and home), a second one is not started.
// Main thread only.
#pragma once

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "communal/layer_base/studio_extends/BathLayer.h"
#include "engine/base/Math.h"

namespace engine {
class Armature;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace engine
class UIButtonLayer;

class BathScene : public BathLayer {
public:
    static constexpr int kRewardBadgeTag = 46;

    // A new scene holding a new BathScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(BathScene)
    ~BathScene() override;
    bool init() override;
    std::string getDescription() const override { return "BathScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void initModel() override;
    void replaceModel() override;
    void preHideModel() override;
    void initArmature();
    void pageChange(int page) override;

    void toolBegin(Tool* tool) override;
    void toolMove(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    void logicBegin(engine::EventCustom* event) override;
    void logicMove(engine::EventCustom* event) override;
    void logicDone(engine::EventCustom* event) override;

    void lockTools();
    void rewardCallback(int claimed);
    void changeCandle(int n);
    bool isColorBallInRect(Tool* tool);
    // Where the dryer and the towel count a touch: the head rectangle
    // raised and widened to her hair as drawn now (world coordinates).
    engine::Rect headSeen() const;
    void changeWaterColor(int n);
    void playFishAnimation();
    void transactionScene();

    // The class-wide busy flags.
    static bool isCandleBusy() { return s_bCandleBusy; }
    static bool isWaterBusy() { return s_bWaterBusy; }

    // State, for tests and the player's dump.
    const std::vector<engine::Armature*>& getCandles() const { return m_vCandles; }
    engine::Armature* getFish() const { return m_pFish; }
    const engine::Rect& getTubRect() const { return m_tubRect; }
    const engine::Rect& getHeadRect() const { return m_headRect; }
    engine::Sprite* getWaterSprite() const { return m_pWaterSprite; }
    bool isZoomed() const { return m_bZoomed; }
    int getPreviousPage() const { return m_nPreviousPage; }
    int getDryerMoves() const { return m_nDryerMoves; }
    engine::ParticleSystemQuad* getHotAir() const { return m_pHotAir; }
    engine::ParticleSystemQuad* getBubbles() const { return m_pBubbles; }
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    const std::map<int, std::pair<int, int>>& getRewardTools() const { return m_mRewardTools; }
    bool isLocked(Tool* tool) const;

protected:
    BathScene();

private:
    Tool* toolAt(int page, int index) const;
    bool isTool(Tool* tool, int page, int index) const;
    // The index (1..count) of `tool` among places (page, 1..count); 0 when
    // it is none of them.
    int indexAmong(Tool* tool, int page, int count) const;
    void refuse(Tool* tool);
    void armBlink();
    void disarmBlink();
    void blink(float dt);
    void closeEyes();
    void closeEyesWithWater();
    void openEyes();
    void waterOffOpenEyes();
    void putBackDroppedPicture(Tool* tool);
    // The results of `tool`'s logic go to the rinse logic of the shower at
    // (page, index), when there is one.
    void handOverToShower(Tool* tool, int page, int index);
    void showWater(int n);
    void leaveTo(bool toSpa);
    bool touchInside(Tool* tool, const engine::Rect& rect) const;

    static bool s_bCandleBusy;
    static bool s_bWaterBusy;

    std::map<int, std::pair<int, int>> m_mRewardTools;
    std::vector<engine::Armature*> m_vCandles;
    engine::Armature* m_pFish = nullptr;
    engine::Rect m_tubRect;
    engine::Sprite* m_pWaterSprite = nullptr;
    engine::Rect m_headRect;
    bool m_bZoomed = false;
    int m_nPreviousPage = 0;
    int m_nDryerMoves = 0;
    engine::ParticleSystemQuad* m_pHotAir = nullptr;
    engine::ParticleSystemQuad* m_pBubbles = nullptr;
    UIButtonLayer* m_pButtonLayer = nullptr;
    bool m_bFirstEntry = true;
};
