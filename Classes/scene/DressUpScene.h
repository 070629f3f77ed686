// DressUpScene: the dress-up module. For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class DressUpScene : public engine::Layer {
public:
    // A new scene holding a new DressUpScene layer; null when either fails.
    static engine::Scene* scene();
    static DressUpScene* create();
    ~DressUpScene() override;
    bool init() override;
    std::string getDescription() const override { return "DressUpScene"; }

protected:
    DressUpScene() = default;
};

// The dress-up panels' categories, in the order of GameData's `names`.
extern const std::string btnName[11];
