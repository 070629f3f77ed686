// The base layer of the spa scene: the care base (CareLayer.h holds the
// rules) with its hooks in this order. The spa layer has no click hook and
// binds no click callback: the spa scene declares and binds its own. Bone
// operations act on the model only.
#pragma once

#include "communal/layer_base/studio_extends/CareLayer.h"

class SpaLayer : public CareLayer<SpaLayer> {
public:
    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void preHideModel() = 0;
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool* tool);
    virtual void toolEnd(Tool* tool);
    virtual void logicDone(engine::EventCustom* event);
    virtual void logicBegin(engine::EventCustom* event);
    virtual void logicMove(engine::EventCustom* event);
    virtual void pageChange(int page);

protected:
    SpaLayer() = default;
};

extern template class CareLayer<SpaLayer>;
