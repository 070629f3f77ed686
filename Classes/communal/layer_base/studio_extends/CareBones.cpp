/*
 * Carries out bone display changes, fades and actions on a given armature, and the tool and page
 * clean-up that care layers share. Bone calls look up the bone's current display and change its
 * opacity or run actions on it between enter and exit notices. Nothing is kept here between calls:
 * the state lives in the displays, the animation cache, the tool manager and the caller's page
 * number.
 */
#include "communal/layer_base/studio_extends/CareBones.h"

#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/OperateLogic.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace care_bones {

namespace {

const char* const kNoModel = "模特未初始化...";

// Turns a null armature, an unknown bone and a bone with no display into one null result, so
// callers need a single test.
Node* displayOf(Armature* armature, const std::string& name) {
    Bone* bone = armature ? armature->getBone(name) : nullptr;
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

// The left-the-stage notice as the last step of an action on a display.
CallFunc* leaveStage(Node* display) {
    return CallFunc::create([display] { display->onExit(); });
}

}  // namespace

// The three failures differ: no armature or no display gives false, while an unknown bone gives
// true. An opacity of 1 still counts as shown.
bool isBoneShow(Armature* armature, const std::string& name) {
    if (!armature) return false;
    Bone* bone = armature->getBone(name);
    if (!bone) return true;
    Node* display = bone->getDisplayRenderNode();
    if (!display) return false;
    return display->getOpacity() != 0;
}

void hideBone(Armature* armature, const std::string& name) {
    if (!armature) {
        log("%s", kNoModel);
        return;
    }
    if (Node* display = displayOf(armature, name)) display->setOpacity(0);
}

void showBone(Armature* armature, const std::string& name) {
    if (!armature) {
        log("%s", kNoModel);
        return;
    }
    if (Node* display = displayOf(armature, name)) display->setOpacity(255);
}

void changeBoneSkin(Armature* armature, const std::string& name, const std::string& file) {
    if (!armature) {
        log("%s", kNoModel);
        return;
    }
    Bone* bone = armature->getBone(name);
    if (!bone) return;
    // Display 0 is selected first so that the node fetched below is the one to be replaced,
    // whatever display the bone was showing. If the file gives no sprite, the bone stays on
    // display 0 with its old picture.
    bone->changeDisplayWithIndex(0, true);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return;
    Node* display = bone->getDisplayRenderNode();
    if (auto* skin = dynamic_cast<Skin*>(display)) {
        // The skin keeps its place in the bone, its transform and opacity.
        skin->setSpriteFrame(sprite->getSpriteFrame());
    } else {
        // A display that is not a Skin has no frame to swap, so the sprite is put in at index 0
        // and selected again to make the bone take it up.
        bone->addDisplay(sprite, 0);
        bone->changeDisplayWithIndex(0, true);
    }
}

void fadeBoneSkinOut(Armature* armature, const std::string& name, float duration) {
    // A bone already at opacity 0 is left alone, so a second fade-out after the first has finished
    // does nothing. An unknown bone passes this test and stops at the null display below.
    if (!isBoneShow(armature, name)) return;
    Node* display = displayOf(armature, name);
    if (!display) return;
    if (auto* painter = dynamic_cast<ScribbleArmatureNode*>(display)) {
        // The same fade as a painting logic's wipe: a second fade (or a
        // logic's wipe) replaces the one running instead of being cleared
        // and stopped by its end.
        painter_support::wipe(painter, duration);
        return;
    }
    // Stopping first also drops the exit step of an earlier fade, which would otherwise fire in
    // the middle of this one. With a duration of 0.5 the display is entered, fades to 0 over half
    // a second and is then exited.
    display->stopAllActions();
    display->onEnter();
    display->runAction(Sequence::create(FadeOut::create(duration), leaveStage(display)));
}

void fadeBoneSkinIn(Armature* armature, const std::string& name, float duration) {
    Node* display = displayOf(armature, name);
    // Paint displays are left out: they can be wiped by the fade-out but have no fade-in here.
    if (!display || dynamic_cast<ScribbleArmatureNode*>(display)) return;
    display->stopAllActions();
    display->onEnter();
    display->runAction(Sequence::create(FadeIn::create(duration), leaveStage(display)));
}

void runBoneAction(Armature* armature, const std::string& name, Action* action) {
    if (!armature) return;
    // The bone is set to full opacity before the action starts, so an action that changes opacity
    // begins from 255. This happens even when the action is null.
    showBone(armature, name);
    Node* display = displayOf(armature, name);
    if (!display || !action) return;
    display->onEnter();
    display->runAction(action);
}

// Ends what runBoneAction started: the exit notice closes the entered state it leaves open.
// Opacity stays wherever the stopped action had brought it.
void stopBoneAllAction(Armature* armature, const std::string& name) {
    Node* display = displayOf(armature, name);
    if (!display) return;
    display->onEnter();
    display->stopAllActions();
    display->onExit();
}

void addAnimationToCache(const std::string& key, const std::vector<std::string>& frameFiles, float delayPerFrame,
                         int loops, bool restoreOriginalFrame) {
    Animation* animation = Animation::create();
    if (!animation) return;
    // Each file adds one frame in list order, so 4 files at a delay of 0.1 make a pass of about
    // 0.4 seconds.
    for (const std::string& file : frameFiles) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delayPerFrame);
    // A negative count wraps to a huge unsigned one: practically endless.
    animation->setLoops(static_cast<unsigned int>(loops));
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    AnimationCache::getInstance()->addAnimation(animation, key);
}

Animate* getAnimateByKey(const std::string& key) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(key);
    return animation ? Animate::create(animation) : nullptr;
}

void pageChange(ToolPageControl* bar, int& current, int page) {
    if (page == current) return;
    if (bar) {
        auto& pages = bar->getPages();
        // Page numbers start at 1 and the bar's list at 0: going from page 2 to 3 clears the tools
        // at index 1. A current page of 0, before any bar is loaded, gives -1 and clears nothing.
        const int index = current - 1;
        if (index >= 0 && index < static_cast<int>(pages.size())) {
            // Copy: clearing may remove nodes.
            Vector<Node*> children = pages.at(static_cast<size_t>(index))->getChildren();
            for (Node* child : children) {
                auto* tool = dynamic_cast<Tool*>(child);
                if (tool && tool->m_pLogic) tool->m_pLogic->clearResults();
            }
        }
    }
    // Recorded even without a bar or with an index out of range, so the next change starts from
    // the right page.
    current = page;
}

void releaseToolManager(Node* contentLayer) {
    ToolManager* manager = ToolManager::getInstance();
    if (!manager) return;
    Node* parent = manager->getParent();
    // A manager with no parent passes this test and is cleared as well.
    if (parent && parent != contentLayer) return;  // another care layer owns it now
    manager->clear(true);
    manager->clearCallbacks();
}

}  // namespace care_bones
