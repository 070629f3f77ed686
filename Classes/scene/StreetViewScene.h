// StreetViewScene: the street hub. For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class StreetViewScene : public engine::Layer {
public:
    // A new scene holding a new StreetViewScene layer; null when either fails.
    static engine::Scene* scene();
    static StreetViewScene* create();
    ~StreetViewScene() override;
    bool init() override;
    std::string getDescription() const override { return "StreetViewScene"; }

protected:
    StreetViewScene() = default;
};
