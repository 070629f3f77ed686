// The one place that knows how to enter each module: which scene it
// builds, how long the transition out of the loading scene lasts and which
// ad the switch shows. Every entry goes through the loading scene (see
// SceneController.h) without locking input; callers that need the lock
// take it themselves. Callers start leaving their scene first
// (SceneController::startLeaving); an entry that cannot be built gives that
// back. The target scene is built later, when the loading
// scene is left.
//
// s_bEnteredRewardableGames turns true with the first module entry of the
// run and never back; it is not stored, so every run starts with false (the
// street hub reads it to decide when to show the reward pop-up first).
#pragma once

#include <functional>

#include "communal/scene_controller/LoadingLayerBase.h"
#include "communal/scene_controller/SingleTon.h"

namespace engine {
class Scene;
}

class SceneEnterController : public SingleTon<SceneEnterController> {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    void transitionScene(const SceneFactory& factory, SHOW_ADS_TYPE type);

    void enterHomeScene();
    void enterMapScene(SHOW_ADS_TYPE type);
    void enterBathScene();
    void enterSpaScene();
    void enterMakeupScene();
    void enterDressScene();
    void enterBagDesignScene();
    void enterHiddScene();
    void enterPhotoScene();

    void _persistEnteredRewardable();

    static bool s_bEnteredRewardableGames;

private:
    friend class SingleTon<SceneEnterController>;
    SceneEnterController() = default;
};
