// BagShowScene: the bag module's hub (showing the designed bag). For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class BagShowScene : public engine::Layer {
public:
    // A new scene holding a new BagShowScene layer; null when either fails.
    static engine::Scene* scene();
    static BagShowScene* create();
    ~BagShowScene() override;
    bool init() override;
    std::string getDescription() const override { return "BagShowScene"; }

protected:
    BagShowScene() = default;
};
