#include "communal/layer_base/studio_extends/CareLayer.h"

#include "communal/layer_base/studio_extends/BathLayer.h"
#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/layer_base/studio_extends/SpaLayer.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "engine/armature/Armature.h"
#include "engine/events/EventDispatcher.h"

using namespace engine;

template <class Self>
CareLayer<Self>::~CareLayer() {
    EventDispatcher* dispatcher = getEventDispatcher();
    for (EventListenerCustom* listener : {m_pLogicDoneListener, m_pLogicBeginListener, m_pLogicMoveListener}) {
        if (dispatcher && listener) dispatcher->removeEventListener(listener);
    }
    care_bones::releaseToolManager(m_pContentLayer);
}

template <class Self>
bool CareLayer<Self>::onBackKeyDown() {
    return true;
}

template <class Self>
void CareLayer<Self>::onEnter() {
    HVLayer::onEnter();
    care_bones::bindToolHooks(self());
}

template <class Self>
void CareLayer<Self>::onExit() {
    HVLayer::onExit();
}

template <class Self>
void CareLayer<Self>::onEnterTransitionDidFinish() {}

template <class Self>
void CareLayer<Self>::onExitTransitionDidStart() {}

template <class Self>
bool CareLayer<Self>::initWithFile(const std::string& layoutFile) {
    if (!StudioLayer::initWithFile(layoutFile)) return false;
    Self* layer = self();
    layer->initModel();
    layer->replaceModel();
    layer->preHideModel();
    EventDispatcher* dispatcher = getEventDispatcher();
    m_pLogicDoneListener =
        dispatcher->addCustomEventListener("logic_done", [layer](EventCustom* e) { layer->logicDone(e); });
    m_pLogicBeginListener =
        dispatcher->addCustomEventListener("logic_begin", [layer](EventCustom* e) { layer->logicBegin(e); });
    m_pLogicMoveListener =
        dispatcher->addCustomEventListener("logic_move", [layer](EventCustom* e) { layer->logicMove(e); });
    return true;
}

template <class Self>
void CareLayer<Self>::clearPageLeft(int page) {
    care_bones::pageChange(m_pToolBar, m_nCurrentPage, page);
}

template <class Self>
ToolPageControl* CareLayer<Self>::loadTools(const std::string& csvFile, float barHeight, float bottomMargin) {
    Self* layer = self();
    ToolPageControl* bar =
        ToolTable::loadTools(csvFile, barHeight, bottomMargin, m_pModel, [layer](int page) { layer->pageChange(page); });
    if (bar) m_nCurrentPage = bar->getCurPageIndex() + 1;
    return bar;
}

template <class Self>
bool CareLayer<Self>::isBoneShow(const std::string& name) {
    return care_bones::isBoneShow(m_pModel, name);
}
template <class Self>
void CareLayer<Self>::hideBone(const std::string& name) {
    care_bones::hideBone(m_pModel, name);
}
template <class Self>
void CareLayer<Self>::showBone(const std::string& name) {
    care_bones::showBone(m_pModel, name);
}
template <class Self>
void CareLayer<Self>::changeBoneSkin(const std::string& name, const std::string& file) {
    care_bones::changeBoneSkin(m_pModel, name, file);
}
template <class Self>
void CareLayer<Self>::fadeBoneSkinOut(const std::string& name, float duration) {
    care_bones::fadeBoneSkinOut(m_pModel, name, duration);
}
template <class Self>
void CareLayer<Self>::fadeBoneSkinIn(const std::string& name, float duration) {
    care_bones::fadeBoneSkinIn(m_pModel, name, duration);
}

template class CareLayer<BathLayer>;
template class CareLayer<SpaLayer>;
