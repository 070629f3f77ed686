// The bone work and the tool-table step shared by the care layers
// (CareLayer, BathLayer, MakeUpLayer): free functions on a given armature,
// so layers of different bases do the same thing the same way.
//
// Rules:
// - A bone is shown or hidden through its display's opacity (255 / 0),
//   never through visibility; a display counts as shown when its opacity is
//   not 0. A bone the armature lacks counts as shown (so a fade-out of it is
//   asked for and does nothing).
// - A bone's display is not part of the running node tree, so actions run
//   on it would never advance. Every action run here is preceded by the
//   engine's entered-the-stage notice to the display and (except
//   runBoneAction, which stays entered until stopBoneAllAction) ends with
//   the left-the-stage notice. The canvas sprite of a paint display is not a
//   child of its render texture either, so it gets the same notices.
// - Nothing here retains the armature; a null armature makes every
//   operation a no-op (hide/show/changeSkin log "模特未初始化...").
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "communal/tool_core/ToolManager.h"

namespace engine {
class Armature;
class Action;
class Animate;
class Node;
}  // namespace engine
class ToolPageControl;

namespace care_bones {

bool isBoneShow(engine::Armature* armature, const std::string& name);
void hideBone(engine::Armature* armature, const std::string& name);
void showBone(engine::Armature* armature, const std::string& name);
void changeBoneSkin(engine::Armature* armature, const std::string& name, const std::string& file);
void fadeBoneSkinOut(engine::Armature* armature, const std::string& name, float duration);
void fadeBoneSkinIn(engine::Armature* armature, const std::string& name, float duration);
void runBoneAction(engine::Armature* armature, const std::string& name, engine::Action* action);
void stopBoneAllAction(engine::Armature* armature, const std::string& name);

void addAnimationToCache(const std::string& key, const std::vector<std::string>& frameFiles, float delayPerFrame,
                         int loops, bool restoreOriginalFrame);
// A new action playing the cached animation; null when the key is unknown.
engine::Animate* getAnimateByKey(const std::string& key);

// The page change of a care layer: when `page` differs from `current`, the
// logics of the tools on bar page `current` (1-based) clear their results
// and `current` becomes `page`.
void pageChange(ToolPageControl* bar, int& current, int page);

// When the tool manager is still the one this layer set up (attached to
// `contentLayer`, or attached nowhere), its tools, press and four
// callbacks are dropped, so nothing calls into a layer that is going.
void releaseToolManager(engine::Node* contentLayer);

// Binds the tool manager's begin, move and end callbacks to the layer's
// hooks of those names (the last care layer that entered owns them); the
// click callback is each layer's own to bind.
template <class L>
void bindToolHooks(L* layer) {
    ToolManager* manager = ToolManager::getInstance();
    if (!manager) return;
    manager->m_fnToolBegin = [layer](Tool* tool) { layer->toolBegin(tool); };
    manager->m_fnToolMove = [layer](Tool* tool) { layer->toolMove(tool); };
    manager->m_fnToolEnd = [layer](Tool* tool) { layer->toolEnd(tool); };
}

}  // namespace care_bones
