// BathScene: the bath module (washing the model). For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class BathScene : public engine::Layer {
public:
    // A new scene holding a new BathScene layer; null when either fails.
    static engine::Scene* scene();
    static BathScene* create();
    ~BathScene() override;
    bool init() override;
    std::string getDescription() const override { return "BathScene"; }

protected:
    BathScene() = default;
};
