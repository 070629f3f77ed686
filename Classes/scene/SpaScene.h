// SpaScene: the spa module (the facial). For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class SpaScene : public engine::Layer {
public:
    // A new scene holding a new SpaScene layer; null when either fails.
    static engine::Scene* scene();
    static SpaScene* create();
    ~SpaScene() override;
    bool init() override;
    std::string getDescription() const override { return "SpaScene"; }

protected:
    SpaScene() = default;
};
