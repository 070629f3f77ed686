/*
 * Gives the bath scene its layer on top of CareLayer. Tool callbacks and logic events arrive
 * through the base and end in the virtual hooks here, which are empty except for the page change,
 * so a scene overrides only those it needs. The bone and animation calls hold no state and pass
 * straight on to care_bones.
 */
#include "communal/layer_base/studio_extends/BathLayer.h"

#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/armature/Armature.h"
#include "engine/render/Animate.h"

using namespace engine;

void BathLayer::onEnter() {
    CareLayer<BathLayer>::onEnter();
    // The base entry binds begin, move and end but not the click, so it is bound here on each
    // entry. The callback keeps a bare pointer to the layer; the base destructor drops it while
    // the manager is still this layer's.
    if (ToolManager* manager = ToolManager::getInstance())
        manager->m_fnToolClick = [this](Tool* tool) { toolClick(tool); };
}

void BathLayer::toolBegin(Tool*) {}
void BathLayer::toolMove(Tool*) {}
void BathLayer::toolEnd(Tool*) {}
void BathLayer::toolClick(Tool*) {}
void BathLayer::logicDone(EventCustom*) {}
void BathLayer::logicBegin(EventCustom*) {}
void BathLayer::logicMove(EventCustom*) {}
void BathLayer::pageChange(int page) { clearPageLeft(page); }

bool BathLayer::isBoneShow(Armature* armature, const std::string& name) {
    return care_bones::isBoneShow(armature, name);
}
void BathLayer::hideBone(Armature* armature, const std::string& name) { care_bones::hideBone(armature, name); }
void BathLayer::showBone(Armature* armature, const std::string& name) { care_bones::showBone(armature, name); }
void BathLayer::fadeBoneSkinOut(Armature* armature, const std::string& name, float duration) {
    care_bones::fadeBoneSkinOut(armature, name, duration);
}
void BathLayer::fadeBoneSkinIn(Armature* armature, const std::string& name, float duration) {
    care_bones::fadeBoneSkinIn(armature, name, duration);
}
void BathLayer::runBoneAction(const std::string& name, Action* action) {
    // Works on the layer's own model, unlike the overloads above that take an armature; with no
    // model yet, nothing runs.
    care_bones::runBoneAction(m_pModel, name, action);
}
void BathLayer::stopBoneAllAction(const std::string& name) { care_bones::stopBoneAllAction(m_pModel, name); }
void BathLayer::addAnimationToCache(const std::string& key, std::vector<std::string> frameFiles, float delayPerFrame,
                                    int loops, bool restoreOriginalFrame) {
    care_bones::addAnimationToCache(key, frameFiles, delayPerFrame, loops, restoreOriginalFrame);
}
Animate* BathLayer::getAnimateByKey(const std::string& key) { return care_bones::getAnimateByKey(key); }
