// The home screen, where the player chooses one of the four models. Building
// it starts a new game (the shared game state is cleared). The first tap on
// a model selects her (pose "3" and her voice); a second tap on the same
// model confirms her: her index goes to GameData, "ChooseModel" is logged
// and the street hub follows through the loading scene. The back key asks
// whether to leave the game; yes ends it through the director's exit hook.
//
// Rules:
// - Input is locked from construction until the transition into the scene
//   has finished (also when run without a transition), and again from the
//   confirmation until the hub replaces the scene.
// - The models are armature buttons built in the order 1, 2, 4, 3 at the
//   same z: where their touch areas overlap the one built later wins.
// - The title intro (logo "in" then "stand by", the particle burst) runs on
//   the first entry of each home scene; the promotion pop-up is asked for
//   on the first home entry of the process only.
// - Each model's armature file is loaded only while her button is built.
// - A model, mark, more-games button or picture that is missing is skipped
//   with a log line; the screen goes on without it.
#pragma once

#include <map>
#include <new>
#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class ParticleSystem;
class Scene;
}  // namespace engine

class ArmatureShapeButton;

constexpr int kHomeBurstTag = 1121;
constexpr int kHomeModelCount = 4;

class HomeScene : public StudioLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(HomeScene)
    ~HomeScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;

    // For tests and the player: model n (1..4).
    engine::Armature* getModel(int n) const;
    ArmatureShapeButton* getModelButton(int n) const;
    engine::Armature* getLogo() const { return m_pLogo; }
    engine::ParticleSystem* getBurst() const { return m_pBurst; }
    // The selected model's name ("1".."4"), empty when none.
    std::string getSelectedName() const;

    // Whether the promotion pop-up is still to be asked for in this process.
    static bool s_bFirstPromo;

protected:
    HomeScene() = default;
    void initLights();
    void initArmatures();
    void initMoreGame();
    void clickedMoreGameButton();
    void modelClick(engine::Ref* sender, TouchEventType type);
    void transactionScene();
    void addBurst();
    void modelActionCallBack(engine::Armature* armature, int type, const std::string& movement);

    engine::Armature* m_pLogo = nullptr;
    std::map<std::string, engine::Armature*> m_mSelect;
    engine::Armature* m_pModels[kHomeModelCount] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<engine::Armature*> m_vModels;
    std::vector<std::string> m_vVoices;
    engine::ParticleSystem* m_pBurst = nullptr;
    bool m_bFirstEnter = true;
};
