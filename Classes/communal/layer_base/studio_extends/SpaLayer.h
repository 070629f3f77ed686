// The base layer of the spa scene: the care base (CareLayer.h holds the
// rules) as it stands. The spa layer binds no click hook: the spa scene
// declares and binds its own. Bone operations act on the model only.
#pragma once

#include "communal/layer_base/studio_extends/CareLayer.h"

class SpaLayer : public CareLayer {
protected:
    SpaLayer() = default;
};
