// HIDDScene: the hidden-object game. For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class HIDDScene : public engine::Layer {
public:
    // A new scene holding a new HIDDScene layer; null when either fails.
    static engine::Scene* scene();
    static HIDDScene* create();
    ~HIDDScene() override;
    bool init() override;
    std::string getDescription() const override { return "HIDDScene"; }

protected:
    HIDDScene() = default;
};
