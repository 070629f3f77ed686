/*
 * Connects a care scene to its tools: it sets up the layout and model, then routes tool callbacks,
 * logic events and page changes to the hooks of the concrete layer through self(). Setup comes
 * first, then entry into the stage binds the tool manager, and destruction undoes both. The model,
 * bar and current page are shared by the bone calls, page clearing and the check for a tool put
 * back on the bar.
 */
#include "communal/layer_base/studio_extends/CareLayer.h"

#include "communal/layer_base/studio_extends/BathLayer.h"
#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/layer_base/studio_extends/SpaLayer.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "communal/tool_core/Tool.h"
#include "engine/armature/Armature.h"
#include "engine/events/Touch.h"
#include "engine/events/EventDispatcher.h"

using namespace engine;

// The listeners capture the bare layer pointer, so they must go before the layer does. They are
// still null when initWithFile failed or never ran, hence the check on each.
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
    // Sets the plain callbacks afresh on every entry, before they are wrapped below. Without this,
    // each return to the stage would wrap the previous wrapper again.
    care_bones::bindToolHooks(self());
    // Where the finger carries the tool in use, so that one carried out of
    // the bar and back onto it can be told from one held in place there.
    ToolManager* manager = ToolManager::getInstance();
    if (!manager) return;
    auto begin = manager->m_fnToolBegin;
    auto move = manager->m_fnToolMove;
    // The flag is reset before the hook runs, so toolBegin never sees the result of the previous
    // use.
    manager->m_fnToolBegin = [this, begin](Tool* tool) {
        m_bCarriedOut = false;
        begin(tool);
    };
    manager->m_fnToolMove = [this, move](Tool* tool) {
        // Updated before the hook, so a toolMove that asks carriedBackOntoToolBar gets the answer
        // for the present finger position. Once set, the flag stays set until the next use begins.
        if (!overToolBar(tool)) m_bCarriedOut = true;
        move(tool);
    };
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
    // The order matters to scenes: the model is created, then replaced, then has its parts hidden.
    // The listeners come last, so logic events sent during these three steps do not reach this
    // layer's hooks.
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
    // The bar counts pages from 0 and the layer from 1, so a bar opened at index 0 gives page 1.
    // The bar is only returned, not stored in m_pToolBar; while that is null, clearPageLeft just
    // records the page.
    if (bar) m_nCurrentPage = bar->getCurPageIndex() + 1;
    return bar;
}

template <class Self>
bool CareLayer<Self>::carriedBackOntoToolBar(Tool* tool) const {
    return m_bCarriedOut && overToolBar(tool);
}

template <class Self>
bool CareLayer<Self>::overToolBar(Tool* tool) const {
    // Without a tool, a touch or a bar the answer is false, which onEnter's move callback takes as
    // carried out. carriedBackOntoToolBar still stays false then, since it needs this test to
    // succeed too.
    if (!tool || !tool->m_pTouch || !m_pToolBar) return false;
    // The touch is converted to the bar's own space, so the test holds wherever the bar stands.
    // Edges count as inside: on a bar 100 high, y = 100 is over it and y = 101 is not.
    const Vec2 at = m_pToolBar->convertToNodeSpace(tool->m_pTouch->getLocation());
    const Size& size = m_pToolBar->getContentSize();
    return at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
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

// The member bodies exist only in this source file, so each layer type built on the template needs
// its own line here, with its full class definition included above.
template class CareLayer<BathLayer>;
template class CareLayer<SpaLayer>;
