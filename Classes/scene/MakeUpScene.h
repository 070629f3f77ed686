// MakeUpScene: the make-up module. For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class MakeUpScene : public engine::Layer {
public:
    // A new scene holding a new MakeUpScene layer; null when either fails.
    static engine::Scene* scene();
    static MakeUpScene* create();
    ~MakeUpScene() override;
    bool init() override;
    std::string getDescription() const override { return "MakeUpScene"; }

protected:
    MakeUpScene() = default;
};
