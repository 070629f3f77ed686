#include "communal/layer_base/studio_extends/BathLayer.h"

#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "engine/armature/Armature.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Animate.h"

using namespace engine;

BathLayer::~BathLayer() {
    EventDispatcher* dispatcher = getEventDispatcher();
    for (EventListenerCustom* listener : {m_pLogicDoneListener, m_pLogicBeginListener, m_pLogicMoveListener}) {
        if (dispatcher && listener) dispatcher->removeEventListener(listener);
    }
    care_bones::releaseToolManager(m_pContentLayer);
}

bool BathLayer::onBackKeyDown() { return true; }

void BathLayer::onEnter() {
    HVLayer::onEnter();
    ToolManager* manager = ToolManager::getInstance();
    if (!manager) return;
    manager->m_fnToolBegin = [this](Tool* tool) { toolBegin(tool); };
    manager->m_fnToolMove = [this](Tool* tool) { toolMove(tool); };
    manager->m_fnToolEnd = [this](Tool* tool) { toolEnd(tool); };
    manager->m_fnToolClick = [this](Tool* tool) { toolClick(tool); };
}

void BathLayer::onExit() { HVLayer::onExit(); }

void BathLayer::onEnterTransitionDidFinish() {}

void BathLayer::onExitTransitionDidStart() {}

bool BathLayer::initWithFile(const std::string& layoutFile) {
    if (!StudioLayer::initWithFile(layoutFile)) return false;
    initModel();
    replaceModel();
    preHideModel();
    EventDispatcher* dispatcher = getEventDispatcher();
    m_pLogicDoneListener = dispatcher->addCustomEventListener("logic_done", [this](EventCustom* e) { logicDone(e); });
    m_pLogicBeginListener =
        dispatcher->addCustomEventListener("logic_begin", [this](EventCustom* e) { logicBegin(e); });
    m_pLogicMoveListener = dispatcher->addCustomEventListener("logic_move", [this](EventCustom* e) { logicMove(e); });
    return true;
}

void BathLayer::toolBegin(Tool*) {}
void BathLayer::toolMove(Tool*) {}
void BathLayer::toolEnd(Tool*) {}
void BathLayer::toolClick(Tool*) {}
void BathLayer::logicDone(EventCustom*) {}
void BathLayer::logicBegin(EventCustom*) {}
void BathLayer::logicMove(EventCustom*) {}

void BathLayer::pageChange(int page) { care_bones::pageChange(m_pToolBar, m_nCurrentPage, page); }

ToolPageControl* BathLayer::loadTools(const std::string& csvFile, float barHeight, float bottomMargin) {
    ToolPageControl* bar =
        ToolTable::loadTools(csvFile, barHeight, bottomMargin, m_pModel, [this](int page) { pageChange(page); });
    if (bar) m_nCurrentPage = bar->getCurPageIndex() + 1;
    return bar;
}

bool BathLayer::isBoneShow(const std::string& name) { return care_bones::isBoneShow(m_pModel, name); }
bool BathLayer::isBoneShow(Armature* armature, const std::string& name) {
    return care_bones::isBoneShow(armature, name);
}
void BathLayer::hideBone(const std::string& name) { care_bones::hideBone(m_pModel, name); }
void BathLayer::hideBone(Armature* armature, const std::string& name) { care_bones::hideBone(armature, name); }
void BathLayer::showBone(const std::string& name) { care_bones::showBone(m_pModel, name); }
void BathLayer::showBone(Armature* armature, const std::string& name) { care_bones::showBone(armature, name); }
void BathLayer::changeBoneSkin(const std::string& name, const std::string& file) {
    care_bones::changeBoneSkin(m_pModel, name, file);
}
void BathLayer::fadeBoneSkinOut(const std::string& name, float duration) {
    care_bones::fadeBoneSkinOut(m_pModel, name, duration);
}
void BathLayer::fadeBoneSkinOut(Armature* armature, const std::string& name, float duration) {
    care_bones::fadeBoneSkinOut(armature, name, duration);
}
void BathLayer::fadeBoneSkinIn(const std::string& name, float duration) {
    care_bones::fadeBoneSkinIn(m_pModel, name, duration);
}
void BathLayer::fadeBoneSkinIn(Armature* armature, const std::string& name, float duration) {
    care_bones::fadeBoneSkinIn(armature, name, duration);
}
void BathLayer::runBoneAction(const std::string& name, Action* action) {
    care_bones::runBoneAction(m_pModel, name, action);
}
void BathLayer::stopBoneAllAction(const std::string& name) { care_bones::stopBoneAllAction(m_pModel, name); }
void BathLayer::addAnimationToCache(const std::string& key, std::vector<std::string> frameFiles, float delayPerFrame,
                                    int loops, bool restoreOriginalFrame) {
    care_bones::addAnimationToCache(key, frameFiles, delayPerFrame, loops, restoreOriginalFrame);
}
Animate* BathLayer::getAnimateByKey(const std::string& key) { return care_bones::getAnimateByKey(key); }
