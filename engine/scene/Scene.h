// Scene: the root of a running tree. Ignores its anchor for positioning and
// takes the window's size (the director's win size when it is initialised).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
    std::string getDescription() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace engine
