// The base layer of the bath scene: the care base (CareLayer.h holds the
// rules) with its hooks in this order, the click hook between the end of a
// use and the logic events and bound to the tool manager on every entry
// into the stage; bone operations on any armature beside the model's, bone
// actions and the animation cache.
#pragma once

#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/CareLayer.h"

namespace engine {
class Action;
class Animate;
}  // namespace engine

class BathLayer : public CareLayer<BathLayer> {
public:
    void onEnter() override;

    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void preHideModel() = 0;
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool* tool);
    virtual void toolEnd(Tool* tool);
    virtual void toolClick(Tool* tool);
    virtual void logicDone(engine::EventCustom* event);
    virtual void logicBegin(engine::EventCustom* event);
    virtual void logicMove(engine::EventCustom* event);
    virtual void pageChange(int page);

    using CareLayer::fadeBoneSkinIn;
    using CareLayer::fadeBoneSkinOut;
    using CareLayer::hideBone;
    using CareLayer::isBoneShow;
    using CareLayer::showBone;
    bool isBoneShow(engine::Armature* armature, const std::string& name);
    void hideBone(engine::Armature* armature, const std::string& name);
    void showBone(engine::Armature* armature, const std::string& name);
    void fadeBoneSkinOut(engine::Armature* armature, const std::string& name, float duration);
    void fadeBoneSkinIn(engine::Armature* armature, const std::string& name, float duration);
    void runBoneAction(const std::string& name, engine::Action* action);
    void stopBoneAllAction(const std::string& name);
    void addAnimationToCache(const std::string& key, std::vector<std::string> frameFiles, float delayPerFrame,
                             int loops, bool restoreOriginalFrame);
    engine::Animate* getAnimateByKey(const std::string& key);

protected:
    BathLayer() = default;
};

extern template class CareLayer<BathLayer>;
