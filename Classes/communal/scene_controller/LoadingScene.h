// The scene shown between two scenes while the scene controller waits (see
// SceneController.h). It reports loading complete one second after it
// enters the stage: its one-shot timer is made at initialisation but, like
// every node timer, only advances while the scene is running, so the second
// counts from the start of the fade into it.
//
// When the transition into it has finished it drops the textures nothing
// uses any more (the leaving scene's pictures).
// loadRes queues pictures to load in the background instead; then loading
// is complete when the last of them has arrived (the game queues none).
#pragma once

#include <new>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Texture2D;
}

class LoadingScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(LoadingScene)
    ~LoadingScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    std::string getDescription() const override { return "LoadingScene"; }

    virtual void addLoadingLayer(engine::Node* node);
    virtual void loadRes(const std::string& file);
    virtual void loadCallback(engine::Texture2D* texture);
    virtual void loadComplete(float dt);

protected:
    LoadingScene() = default;

    int m_nResTotal = 0;
    int m_nResLoaded = 0;
    bool m_bResLoadStarted = false;
};
