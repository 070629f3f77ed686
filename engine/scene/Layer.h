// Layer: a full-window node for grouping a screen's content. Like a scene it
// ignores its anchor for positioning (its position is its lower-left
// corner), has anchor (0.5, 0.5) for scaling and rotation, and takes the
// director's win size when initialised. Input is not a layer matter: add
// listeners to the event dispatcher.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

protected:
    Layer();
};

}  // namespace engine
