// PhotoScene: the selfie with a superstar. For now the screen is an empty layer; scene() and
// create() are what the module-entry controller and the other screens
// build it with.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class PhotoScene : public engine::Layer {
public:
    // A new scene holding a new PhotoScene layer; null when either fails.
    static engine::Scene* scene();
    static PhotoScene* create();
    ~PhotoScene() override;
    bool init() override;
    std::string getDescription() const override { return "PhotoScene"; }

protected:
    PhotoScene() = default;
};
