// The game's loading screen: the loading picture centred on the design box
// and the star armature "vorn_star2" playing "stand by" near its bottom.
// The banner is paused while the layer is on the stage (nested with other
// pauses by the ad manager); leaving the stage resumes it and unloads the
// star's armature file (the star itself keeps its data). A missing picture
// or armature leaves the layer without it.
#pragma once

#include <new>

#include "communal/scene_controller/LoadingLayerBase.h"

class LoadingLayer : public LoadingLayerBase {
public:
    ENGINE_CREATE_FUNC(LoadingLayer)
    ~LoadingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    LoadingLayer() = default;
};
