// HIDDScene: the hidden-object game. The player is shown one object at a
// time in a speech bubble and drags it from a room of fifteen objects into
// a bag; nine are asked for in one game. A short story with the chosen
// model opens every game, the very first game on a device shows a finger
// prompt and lets only object 11 be picked up, a progress bar fills with
// every object found, idle players hear a hint, and at the end the bag
// closes and a pop-up offers a replay or the way back to the street hub.
//
// Rules:
// - Everything is added to the layer itself: layout, progress bar, button
//   bar, map button and story overlay at z 4, the model at z 5.
// - Object ids are 1..15; the object of id n is made at the placeholder
//   widget "n_1" of the objects panel and carries n as its tag. The task
//   list holds the ids still asked for, the first one being asked (or about
//   to be); the current task is -1 while an icon is being switched, and a
//   drop on the bag then counts as wrong.
// - The only thing kept between games is the stored flag "hidd_first"
//   (true until the story of the first game is dismissed); it is flushed
//   when it changes, so a restart sees it.
// - The module's analytics event starts when the scene is built and ends in
//   its destructor with the objects found and the id being asked for.
// - The back key over the story answers as a touch on it does and stays;
//   otherwise it leaves for the street.
// - Main thread only; all callbacks are actions, touch listeners and one
//   0.2 s schedule of this layer, so none outlives it.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Vector.h"
#include "engine/ui/Widget.h"
#include "other/CombAction.h"

namespace engine {
class Scene;
class Sprite;
class Node;
class Armature;
class ProgressTimer;
class EventListenerTouchOneByOne;
}  // namespace engine

class TargetRectMoveItem;

class HIDDScene : public StudioLayer {
public:
    static constexpr int kObjectCount = 15;  // objects in the room
    static constexpr int kTaskCount = 9;     // objects asked for in one game
    static constexpr int kFirstPlayTask = 11;

    // A new scene holding a new HIDDScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(HIDDScene)
    ~HIDDScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    bool onBackKeyDown() override;
    std::string getDescription() const override { return "HIDDScene"; }

    void touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // ---- state, for the screens' tests ----
    int getCurrentTask() const { return m_nCurrentTask; }
    const std::vector<int>& getRemainingTasks() const { return m_vTasks; }
    const engine::Vector<TargetRectMoveItem*>& getItems() const { return m_vItems; }
    engine::ui::Widget* getPanel() const { return m_pPanel; }
    const engine::Rect& getBagRect() const { return m_bagRect; }
    engine::Sprite* getTaskBubble() const { return m_pTaskBubble; }
    engine::Sprite* getTaskIcon() const { return m_pTaskIcon; }
    engine::Sprite* getPromptMask() const { return m_pPromptMask; }
    engine::Sprite* getPromptFinger() const { return m_pPromptFinger; }
    engine::Node* getStoryOverlay() const { return m_pTextNode; }
    engine::Armature* getModel() const { return m_pModel; }
    engine::ProgressTimer* getProgressBar() const { return m_pProgress; }
    float getIdleTime() const { return m_fIdleTime; }

protected:
    HIDDScene();  // out of line: the item lists hold classes only declared here

    bool _isFirstPlay();
    void _chooseTasks();
    void _generateHiddItems();
    void _dropTest(TargetRectMoveItem* item);
    void _textIn();
    void _addModelAnimation();
    void _removeText();
    void _cloudTipInAction();
    void _cloudTipInDone();
    void _switchTaskIcon();
    void _oldTaskIconOut();
    void _newTaskIconIn();
    void _itemGotoBag(TargetRectMoveItem* item);
    void _itemGotoBagDone(TargetRectMoveItem* item);
    void _taskDone();
    void _bagFlyToCenter();
    void _bagClose();
    void _bagShake();
    void _addMask();
    void _removeMask();
    void _operationSchedule(float dt);
    void _popDoneDialog();
    void _popButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    std::string _taskIconPath(int id) const;

    CombActionNS::CombActionManager m_combManager;
    engine::ui::Widget* m_pPanel = nullptr;   // "hidd_abs_02", in the layout
    engine::ui::Widget* m_pBag = nullptr;     // "bag_2", the drop target
    engine::Rect m_bagRect;                   // the bag in world space, taken once
    int m_nCurrentTask = -1;
    engine::Sprite* m_pTaskBubble = nullptr;
    engine::Sprite* m_pTaskIcon = nullptr;
    engine::Sprite* m_pPromptMask = nullptr;
    engine::Sprite* m_pPromptFinger = nullptr;
    bool m_bPrompting = false;  // the first-game prompt is up
    engine::Vector<TargetRectMoveItem*> m_vItems;
    engine::Node* m_pTextNode = nullptr;      // the story overlay
    engine::EventListenerTouchOneByOne* m_pTextListener = nullptr;
    engine::Armature* m_pModel = nullptr;
    std::vector<int> m_vTasks;
    std::vector<std::string> m_vHintVoices;
    int m_nFoundVoice = 0;
    float m_fIdleTime = 0;
    unsigned int m_nStoryVoiceId = 0;
    engine::ProgressTimer* m_pProgress = nullptr;
    int m_nModelId = 0;
};
