// The work the bath and spa layers share: a layout screen holding the model
// armature and a paged tool bar loaded from a tool table, that turns the
// tool manager's callbacks and the operate logics' progress events into the
// layer's hooks for the scene, and offers the bone operations on the model
// (CareBones.h).
//
// The hooks themselves (initModel ... pageChange) are declared by each layer
// in its own order: the bath layer has a click hook between toolEnd and
// logicDone, the spa layer has none. This template, instantiated for the two
// layers, adds no hook of its own and calls the layer's.
//
// Rules:
// - initWithFile(layout): the StudioLayer set-up (false only when that
//   fails), then the scene's initModel, replaceModel, preHideModel, then
//   three custom-event listeners ("logic_done", "logic_begin",
//   "logic_move") that stay until the layer is destroyed, also while it is
//   off the stage. Their payload is a LogicData valid only during the
//   dispatch: hooks read it and keep nothing.
// - Every entry into the stage binds the tool manager's m_fnToolBegin,
//   m_fnToolMove and m_fnToolEnd to the hooks (the last care layer that
//   entered owns them); the click callback is the derived layer's to bind.
//   The entry-transition-finished and exit-transition-started notices stop
//   here (the children hear neither).
// - loadTools: the bar from the table (never null; empty without a table),
//   every tool's record aimed at the model, the bar's page change bound to
//   pageChange; the current page becomes the bar's page + 1. The model must
//   exist and the tool manager be attached before the call.
// - pageChange(page), the layers' base body (clearPageLeft): when the page
//   differs from the current one, the logics of the tools on the page left
//   clear their results. The other hooks' base bodies do nothing.
// - carriedBackOntoToolBar(tool): during the tool's use the finger left
//   the tool bar's strip (where a press would be the bar's) and is now
//   inside it again: the tool has been put back rather than used. A tool
//   held in place on the bar until its use began was never carried out.
// - When the layer goes it removes its listeners and, if the tool manager
//   is still the one it set up, drops the manager's tools, press in
//   progress and callbacks, so nothing calls into a layer that is gone.
// The model is not retained here (the content layer holds it); the bar is
// held by the layer it is added to. Main thread only.
#pragma once

#include <string>

#include "communal/layer_base/studio_extends/StudioLayer.h"

namespace engine {
class Armature;
class EventCustom;
class EventListenerCustom;
}  // namespace engine
class Tool;
class ToolPageControl;

template <class Self>
class CareLayer : public StudioLayer {
public:
    ~CareLayer() override;

    bool onBackKeyDown() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    bool initWithFile(const std::string& layoutFile) override;

    ToolPageControl* loadTools(const std::string& csvFile, float barHeight, float bottomMargin);

    bool isBoneShow(const std::string& name);
    void hideBone(const std::string& name);
    void showBone(const std::string& name);
    void changeBoneSkin(const std::string& name, const std::string& file);
    void fadeBoneSkinOut(const std::string& name, float duration);
    void fadeBoneSkinIn(const std::string& name, float duration);

    engine::Armature* getModel() const { return m_pModel; }
    ToolPageControl* getToolBar() const { return m_pToolBar; }
    int getCurrentPage() const { return m_nCurrentPage; }
    bool carriedBackOntoToolBar(Tool* tool) const;

protected:
    CareLayer() = default;

    // The base body of the layers' pageChange hook.
    void clearPageLeft(int page);

    engine::EventListenerCustom* m_pLogicDoneListener = nullptr;
    engine::EventListenerCustom* m_pLogicBeginListener = nullptr;
    engine::EventListenerCustom* m_pLogicMoveListener = nullptr;
    engine::Armature* m_pModel = nullptr;
    ToolPageControl* m_pToolBar = nullptr;
    int m_nCurrentPage = 0;

private:
    bool overToolBar(Tool* tool) const;
    bool m_bCarriedOut = false;  // the finger has left the bar since the use began

    Self* self() { return static_cast<Self*>(this); }
};
