// HomeScene: the home screen (model choice). For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class HomeScene : public engine::Layer {
public:
    // A new scene holding a new HomeScene layer; null when either fails.
    static engine::Scene* scene();
    static HomeScene* create();
    ~HomeScene() override;
    bool init() override;
    std::string getDescription() const override { return "HomeScene"; }

protected:
    HomeScene() = default;
};
