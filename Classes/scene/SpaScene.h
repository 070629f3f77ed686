// SpaScene: the spa module, a facial on the chosen model. The player washes
// and rinses her face, squeezes pimples, puts on a face mask and eye masks,
// covers dark circles, plucks brows, then goes on to the make-up scene; the
// back key leads to the street hub.
//
// Rules:
// - Tools are addressed only by their place on the bar, (page, index) from
//   1; a place the table leaves empty matches nothing, so its rules never
//   run (the dark-circle tool, the rinse and the eye-mask tools included).
//   What a tool does beyond the rules below comes from its row of
//   "content/spa/SpaConfig.csv".
// - The spa layer binds the tool manager's begin, move and end callbacks;
//   this scene binds the click callback itself, once, at initialisation.
// - Eyes: every use of a tool closes them (the blink timer stopped, the
//   current movement stopped, "h_close_eye" shown); its end opens them
//   again and restarts the blink, except for the eye-mask tools while a
//   mask is on an eye. A page change takes both masks off and opens the
//   eyes.
// - The blink timer ("EyeAnimation" on this layer): each start draws a new
//   interval randomF(5, 8, 2) and fires first after 3 s, then forever.
// - Eye masks: a mask display's tag is the tool piece (1 left, 2 right)
//   that went onto it; a pimple bone tagged 128 has popped its pus already.
//   The tap areas over the two mask bones swallow touches that begin on the
//   eyes, mask or no mask.
// - Water drops and other delayed steps are actions on this layer, so they
//   stop when it leaves the stage.
// - "next" leads on when tapped, or when pulled out of the bar and let go
//   over the scene; carried back down and let go on the bar it is only put
//   back.
// - Hand-overs go through the loading scene; once one has started
//   (SceneController::startLeaving, shared with the bar's map and home) a
//   second one is not started. The back key answers false (not consumed).
// Main thread only.
#pragma once

#include <functional>
#include <new>
#include <string>

#include "communal/layer_base/studio_extends/SpaLayer.h"

namespace engine {
class Bone;
class EventCustom;
class Scene;
}  // namespace engine
class Tool;
class UIButtonLayer;

class SpaScene : public SpaLayer {
public:
    static constexpr int kPusTag = 128;

    // A new scene holding a new SpaScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(SpaScene)
    ~SpaScene() override;
    bool init() override;
    std::string getDescription() const override { return "SpaScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void initModel() override;
    void replaceModel() override;
    void preHideModel() override;
    void toolBegin(Tool* tool) override;
    void toolMove(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void logicDone(engine::EventCustom* event) override;
    void logicBegin(engine::EventCustom* event) override;
    void logicMove(engine::EventCustom* event) override;
    void pageChange(int page) override;
    virtual void toolClick(Tool* tool);

    void transactionScene();
    void setEyeMask(Tool* tool, const std::string& bone, const std::string& picture, int mask);
    void resetEyeMask();
    void addBoneListener(const std::string& bone, const std::function<void(engine::Bone*, const std::string&)>& callback);

    // State, for tests and the player's dump.
    int getEyeMaskTool(int eye) const { return eye == 1 ? m_nEyeMask1 : (eye == 2 ? m_nEyeMask2 : 0); }
    UIButtonLayer* getButtonLayer() const { return m_pButtonLayer; }
    bool isFirstEntry() const { return m_bFirstEntry; }

protected:
    SpaScene();

private:
    Tool* toolAt(int page, int index) const;
    bool isTool(Tool* tool, int page, int index) const;
    // The index (1..count) of `tool` among places (page, 1..count); 0 when
    // it is none of them.
    int indexAmong(Tool* tool, int page, int count) const;
    void startBlink();
    void stopBlink();
    void openEyes();
    void waterDrops();
    void squeezePimple(const std::string& bone);
    void pluck(Tool* tool);
    void takeEyeMaskOff(engine::Bone* bone, const std::string& name);
    void next();
    void leaveTo(bool toMakeUp);

    int m_nEyeMask1 = 0;
    int m_nEyeMask2 = 0;
    UIButtonLayer* m_pButtonLayer = nullptr;
    bool m_bFirstEntry = true;
};
