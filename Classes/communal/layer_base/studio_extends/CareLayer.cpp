#include "communal/layer_base/studio_extends/CareLayer.h"

#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "engine/armature/Armature.h"
#include "engine/events/EventDispatcher.h"

using namespace engine;

CareLayer::~CareLayer() {
    EventDispatcher* dispatcher = getEventDispatcher();
    for (EventListenerCustom* listener : {m_pLogicDoneListener, m_pLogicBeginListener, m_pLogicMoveListener}) {
        if (dispatcher && listener) dispatcher->removeEventListener(listener);
    }
    care_bones::releaseToolManager(m_pContentLayer);
}

bool CareLayer::onBackKeyDown() { return true; }

void CareLayer::onEnter() {
    HVLayer::onEnter();
    care_bones::bindToolHooks(this);
}

void CareLayer::onExit() { HVLayer::onExit(); }

void CareLayer::onEnterTransitionDidFinish() {}

void CareLayer::onExitTransitionDidStart() {}

bool CareLayer::initWithFile(const std::string& layoutFile) {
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

void CareLayer::toolBegin(Tool*) {}
void CareLayer::toolMove(Tool*) {}
void CareLayer::toolEnd(Tool*) {}
void CareLayer::logicDone(EventCustom*) {}
void CareLayer::logicBegin(EventCustom*) {}
void CareLayer::logicMove(EventCustom*) {}

void CareLayer::pageChange(int page) { care_bones::pageChange(m_pToolBar, m_nCurrentPage, page); }

ToolPageControl* CareLayer::loadTools(const std::string& csvFile, float barHeight, float bottomMargin) {
    ToolPageControl* bar =
        ToolTable::loadTools(csvFile, barHeight, bottomMargin, m_pModel, [this](int page) { pageChange(page); });
    if (bar) m_nCurrentPage = bar->getCurPageIndex() + 1;
    return bar;
}

bool CareLayer::isBoneShow(const std::string& name) { return care_bones::isBoneShow(m_pModel, name); }
void CareLayer::hideBone(const std::string& name) { care_bones::hideBone(m_pModel, name); }
void CareLayer::showBone(const std::string& name) { care_bones::showBone(m_pModel, name); }
void CareLayer::changeBoneSkin(const std::string& name, const std::string& file) {
    care_bones::changeBoneSkin(m_pModel, name, file);
}
void CareLayer::fadeBoneSkinOut(const std::string& name, float duration) {
    care_bones::fadeBoneSkinOut(m_pModel, name, duration);
}
void CareLayer::fadeBoneSkinIn(const std::string& name, float duration) {
    care_bones::fadeBoneSkinIn(m_pModel, name, duration);
}
