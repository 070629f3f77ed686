/*
 * Runs a hidden-object game in which the player drags the object shown in a bubble into a bag.
 * init picks the task list and builds the stage, and a first action then swaps layout placeholders
 * for draggable objects and shows the story. Dismissing the story brings in the bubble. From there
 * play goes round a loop: _newTaskIconIn arms the front task, _dropTest judges a drop, and
 * _itemGotoBagDone removes the task and calls for the next icon. Those steps share m_vTasks, whose
 * front is the object wanted, and m_nCurrentTask, which is -1 while no drop may count. An empty
 * list leads to the closing pop-up.
 */
#include "scene/HIDDScene.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <random>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "other/BorderPosition.h"
#include "other/StageHelper.h"
#include "other/TargetMoveItem.h"
#include "other/UtilSet.h"
#include "scene/AlbumScenes.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using namespace engine;
using namespace CombActionNS;
using TouchEventType = engine::ui::Widget::TouchEventType;

namespace {

// Serves both as the node's name and as the module name in the enter and exit events.
const char* const kModule = "Hidd";
const char* const kScreenName = "lumiere2.0_minigame_hidd";
const char* const kFirstKey = "hidd_first";

const char* const kBackground = "content/bg/hidd.png";
const char* const kLayout = "studio/ui/hidd_02.json";
const char* const kPopLayout = "studio/ui/hidd_pop.json";
const char* const kButtonBar = "studio/ui/btn_1.json";
const char* const kPanelName = "hidd_abs_02";
const char* const kBagName = "bag_2";
const char* const kBagOtherName = "bag_1";
const char* const kMapButton = "studio/ui/studio_ui/public/pubic_btn_map.png";
const char* const kMapButtonName = "btnMap";

const char* const kProgressBack = "studio/ui/studio_ui/hidd/progress_bar1.png";
const char* const kProgressFront = "studio/ui/studio_ui/hidd/progress_bar2.png";
const char* const kBubble = "studio/ui/studio_ui/hidd/bubble.png";
const char* const kStory = "studio/ui/studio_ui/hidd/stoty_2.png";
const char* const kPromptMask = "studio/ui/studio_ui/hidd/prompt_2.png";
const char* const kPromptFinger = "studio/ui/studio_ui/hidd/prompt_1.png";
// The number in these three patterns is the object's id, which is also its tag and its entry in
// m_vTasks. Object 7 lies in the room as 7_1.png, gets 7_3.png as its moving name and is asked for
// in the bubble with 7_2.png.
const char* const kItemStill = "studio/ui/studio_ui/hidd/stuff/%d_1.png";
const char* const kItemMoving = "studio/ui/studio_ui/hidd/stuff/%d_3.png";
const char* const kItemIcon = "studio/ui/studio_ui/hidd/stuff/%d_2.png";
// Name of the layout widget that marks where an object lies. It shares its form with the still
// pictures' file names but is looked up in the widget tree.
const char* const kPlaceholder = "%d_1";
const char* const kBling = "particle/hidd_bling.plist";

const char* const kMusic = "sound/bg/home-to-carolina.mp3";
const char* const kHintClock = "sound/model/Dress/dress_clock is ticking.mp3";
const char* const kHintHurry = "sound/model/HIDD/HIDD_would you hurry up.mp3";
const char* const kFoundVoices[] = {"sound/model/Make/make_wow.mp3", "sound/model/Make/make_fantastic.mp3",
                                    "sound/model/HIDD/HIDD_thank you.mp3"};
const char* const kDoneVoice = "sound/model/HIDD/HIDD_thank you, you are the best.mp3";
const char* const kStoryVoice = "sound/model/HIDD/HIDD_I am running so late.mp3";
const char* const kGot = "sound/ui/got.mp3";
const char* const kWrong = "sound/ui/tap_pointout.mp3";
const char* const kButton = "sound/ui/button2.mp3";
const char* const kButtonBack = "sound/ui/button_previous.mp3";
// Indexed by m_nModelId, so the order must follow the model ids and the clamp in init must match
// the number of entries.
const char* const kGreetings[] = {"sound/model/MAP/home_Nadia.mp3", "sound/model/MAP/home_Livia.mp3",
                                  "sound/model/MAP/home_Odette.mp3", "sound/model/MAP/home_Perrine.mp3"};

// The first two order the scene's own children, which puts the model in front of the story's
// dimming layer. The dragged and flying values order nodes among their siblings inside the layout,
// where a dragged object (1001) lies over a flying one (101).
constexpr int kLayerZ = 4;
constexpr int kModelZ = 5;
constexpr int kDraggedZ = 1001;
constexpr int kFlyingZ = 101;
// Seconds without picking up an object before a spoken hint, counted by _operationSchedule.
constexpr float kIdleHint = 8.0f;
// Endless in practice: the bubble's pulse and the finger's loop last as
// long as the scene does.
constexpr unsigned int kEndless = 4294967294u;

// The pattern must hold exactly one conversion, and it must take an int, since nothing checks it
// against the argument. Results longer than 255 characters are cut.
std::string formatted(const char* pattern, int n) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// Model ids count from 0 but the files count from 1, so id 0 gives
// "studio/animation/home/model1/model1.ExportJson". Loading and removal both build the path here,
// so that they name the same file.
std::string modelFile(int model) {
    char text[256];
    std::snprintf(text, sizeof text, "studio/animation/home/model%d/model%d.ExportJson", model + 1, model + 1);
    return text;
}

// Plays the sound once, without looping. The returned id is what stopEffect needs, and the story
// voice is the one effect whose id is kept.
unsigned int playEffect(const char* path) {
    return SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// The shuffle's generator: the standard one, never seeded by the game, so
// a run repeats its games just as the C library's lrand48 does.
std::default_random_engine& shuffleEngine() {
    // One engine serves the whole process, so a replay shuffles on from where the last game
    // stopped instead of repeating its order.
    static std::default_random_engine s_engine;
    return s_engine;
}

}  // namespace

// ---------------------------------------------------------------- creation

Scene* HIDDScene::scene() { return layerScene<HIDDScene>(); }

HIDDScene::HIDDScene() = default;

// The children go before removeUnusedTextures, because textures still held by sprites would count
// as used and stay in memory. The exit event comes from what is left in m_vTasks: with 4 tasks
// left of 10 it would report 6 found, and StopAt is the id being looked for, or -1 when the list
// is empty.
HIDDScene::~HIDDScene() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(modelFile(m_nModelId));
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    char found[32];
    std::snprintf(found, sizeof found, "%lu", static_cast<unsigned long>(kTaskCount - m_vTasks.size()));
    char stopAt[32];
    std::snprintf(stopAt, sizeof stopAt, "%d", m_vTasks.empty() ? -1 : m_vTasks.front());
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModule, {{"FindCount", found}, {"StopAt", stopAt}});
}

bool HIDDScene::init() {
    if (!HVLayer::init()) return false;
    setName(kModule);
    setBackground(kBackground);
    // The id indexes kGreetings and picks the model's file, so a value outside 0 to 3 is pulled to
    // the nearest end instead of reading past the array.
    m_nModelId = std::clamp(GameData::getInstance()->getModelId(), 0, 3);

    m_vHintVoices = {kHintClock, kHintHurry};
    // Must come before the enter event below, which reports the front task, and before the
    // deferred _generateHiddItems, after which the story can start the game.
    _chooseTasks();

    char found[32];
    std::snprintf(found, sizeof found, "%lu", static_cast<unsigned long>(kTaskCount - m_vTasks.size()));
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(
        kModule, {{"FindCount", found}, {"StopAt", formatted("%d", m_vTasks.empty() ? -1 : m_vTasks.front())}});

    // The room with its objects and the bag.
    ui::Widget* layout = UtilSet::getInstance()->loadWidgetFromJson(kLayout);
    if (layout) {
        addChild(layout, kLayerZ);
        m_pPanel = UtilSet::getInstance()->findViewByName(layout, kPanelName);
        // The bag is looked up inside the panel, and its world rectangle is taken once, here.
        // _dropTest compares against this stored copy, so moving the bag or the layout later does
        // not move the drop zone.
        m_pBag = UtilSet::getInstance()->findViewByName(m_pPanel, kBagName);
        // World positions need the transforms of a tree that is not on the
        // stage yet; they follow from the layer's own placement.
        m_bagRect = StageHelper::getNodeRectInWorld(m_pBag);
    }
    if (!m_pPanel) log("%s : %s", "HIDDScene::init", "the layout has no objects panel; nothing to find");

    // The progress bar, filling from the bottom upwards.
    const Vec2 barAnchor(0.5, 0);
    Sprite* barBack = Sprite::create(kProgressBack);
    if (barBack) {
        addChild(barBack, kLayerZ);
        AdapterScreen::getInstance()->setExactPosition(barBack, 50, 200, barAnchor, kBorderLeft, kBorderDesign);
    }
    Sprite* barFront = Sprite::create(kProgressFront);
    m_pProgress = barFront ? ProgressTimer::create(barFront) : nullptr;
    if (m_pProgress) {
        m_pProgress->setType(ProgressTimer::Type::BAR);
        // The midpoint at the bottom and a change rate of 0 across and 1 up make the bar keep its
        // full width and grow in height alone.
        m_pProgress->setMidpoint(Vec2(0, 0));
        m_pProgress->setBarChangeRate(Vec2(0, 1));
        // The front picture copies the place and anchor of the back one so that the two lie
        // exactly over each other. If the back is missing, the same margins are applied to the
        // front directly.
        if (barBack) {
            m_pProgress->setPosition(barBack->getPosition());
            m_pProgress->setAnchorPoint(barBack->getAnchorPoint());
        } else {
            AdapterScreen::getInstance()->setExactPosition(m_pProgress, 50, 200, barAnchor, kBorderLeft,
                                                           kBorderDesign);
        }
        m_pProgress->setPercentage(0);
        addChild(m_pProgress, kLayerZ);
    }

    UIButtonLayer* bar = UIButtonLayer::create(kButtonBar, true);
    if (bar) {
        bar->setDelegate([](Ref*, TouchEventType) { return true; });
        addChild(bar, kLayerZ);
    }

    ui::Button* map = ui::Button::create(kMapButton);
    if (map) {
        map->setName(kMapButtonName);
        map->addTouchEventListener([this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
        Director* director = Director::getInstance();
        const Vec2 origin = director->getVisibleOrigin();
        const Size visible = director->getVisibleSize();
        const Size size = map->getContentSize();
        // A widget is placed by its centre, so half its size is taken off besides the margins of
        // 11 from the right and 112 from the top. With a visible area of 640 by 960 at the origin
        // and a button of 80 by 80, the centre lands at (589, 808).
        map->setPosition(Vec2(origin.x + visible.width - 11 - size.width / 2,
                              origin.y + visible.height - 112 - size.height / 2));
        addChild(map, kLayerZ);
    }

    SimpleAudioEngine::getInstance()->playBackgroundMusic(kMusic, true);

    // The objects are made in the first action update on the stage.
    runAction(CallFunc::create([this] { _generateHiddItems(); }));
    return true;
}

// ---------------------------------------------------------------- stage

void HIDDScene::onEnter() { StudioLayer::onEnter(); }

void HIDDScene::onEnterTransitionDidFinish() {
    Analytics::getInstance()->sendScreenEvent(kScreenName);
    StudioLayer::onEnterTransitionDidFinish();
}

void HIDDScene::onExit() {
    StudioLayer::onExit();
    // The story voice can outlast a quick exit, so it is stopped by the id that _textIn stored.
    SimpleAudioEngine::getInstance()->stopEffect(m_nStoryVoiceId);
}

bool HIDDScene::onBackKeyDown() {
    // Over the story the key does what the end of a touch on it does (it
    // puts the story away once it has moved in) and the game stays.
    if (m_pTextNode) {
        // Passing null for touch and event works because both handlers that _textIn installs
        // ignore their arguments. Before the story has moved in, the handler is the empty one, so
        // the key is taken and nothing happens.
        if (m_pTextListener && m_pTextListener->onTouchEnded) m_pTextListener->onTouchEnded(nullptr, nullptr);
        return true;
    }
    return album_scenes::backToStreet("HIDDScene::onBackKeyDown", "no loading scene; staying in the game");
}

void HIDDScene::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button || button->getName() != kMapButtonName) return;
    // Claims the scene's single way out before anything else happens, so a second tap, or a tap
    // after another exit has begun, ends here.
    if (!SceneController::getInstance()->startLeaving()) return;
    SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsInterstitial);
    button->setEnabled(false);
}

// ---------------------------------------------------------------- tasks

bool HIDDScene::_isFirstPlay() { return UserDefault::getInstance()->getBoolForKey(kFirstKey, true); }

// Starts from the ids 1 to kObjectCount, strikes out random ones until kTaskCount remain, then
// shuffles the rest. Each id occurs once at most, which matters because a found object leaves the
// room and could not be asked for again.
void HIDDScene::_chooseTasks() {
    m_vTasks.clear();
    for (int id = 1; id <= kObjectCount; ++id) m_vTasks.push_back(id);
    for (int n = 0; n < kObjectCount - kTaskCount && !m_vTasks.empty(); ++n) {
        const int index = UtilSet::getInstance()->random(0, static_cast<int>(m_vTasks.size()) - 1);
        m_vTasks.erase(m_vTasks.begin() + index);
    }
    std::shuffle(m_vTasks.begin(), m_vTasks.end(), shuffleEngine());
    if (_isFirstPlay() && !m_vTasks.empty()) {
        // The first game must begin with kFirstPlayTask, since the prompt unlocks that object
        // alone. If it was drawn, it changes places with the front: with 2 as that task, {5, 2, 9}
        // becomes {2, 5, 9}. If it was not drawn, it replaces the front: with 7, {5, 2, 9} becomes
        // {7, 2, 9}. Neither way creates a duplicate or changes the length.
        auto it = std::find(m_vTasks.begin(), m_vTasks.end(), kFirstPlayTask);
        if (it != m_vTasks.end()) std::iter_swap(it, m_vTasks.begin());
        m_vTasks.front() = kFirstPlayTask;
    }
}

std::string HIDDScene::_taskIconPath(int id) const { return formatted(kItemIcon, id); }

// ---------------------------------------------------------------- objects

void HIDDScene::_generateHiddItems() {
    UtilSet* util = UtilSet::getInstance();
    // Placeholders are numbered from 1 without gaps, and the first missing number ends the loop.
    // Without a panel the loop does not run at all, yet the story and the model still appear.
    for (int n = 1; m_pPanel; ++n) {
        ui::Widget* placeholder = util->findViewByName(m_pPanel, formatted(kPlaceholder, n));
        if (!placeholder) break;
        // Parent and position are read before the removal, which may free the placeholder.
        Node* parent = placeholder->getParent();
        const Vec2 position = placeholder->getPosition();
        placeholder->removeFromParentAndCleanup(true);
        TargetRectMoveItem* item = TargetRectMoveItem::create(formatted(kItemStill, n).c_str());
        if (!item || !parent) {
            log("%s : %s", "_generateHiddItems", formatted("object %d could not be made", n).c_str());
            continue;
        }
        item->setMovingName(formatted(kItemMoving, n));
        // The tag n is the object's identity from here on: _dropTest compares it with
        // m_nCurrentTask, and _addMask with kFirstPlayTask.
        parent->addChild(item, 0, n);
        item->setPosition(position);
        item->setTouchable(true);
        item->setStartLocation(position);
        item->setTouchEndHandleType(2);
        // Read before any drag raises the order to kDraggedZ, and captured by value, so that each
        // object returns to its own depth once it is back at its start.
        const int restZ = item->getLocalZOrder();
        item->m_fnTouchBegan = [this](ItemBase* touched, Touch*) {
            log("%s : %s", "operator()", formatted("item.z:%d", touched->getLocalZOrder()).c_str());
            touched->setLocalZOrder(kDraggedZ);
            m_fIdleTime = 0;
        };
        // A cancelled touch is judged like a finished one, so an object that is over the bag when
        // the system interrupts the drag still counts.
        auto drop = [this](ItemBase* touched, Touch*) { _dropTest(static_cast<TargetRectMoveItem*>(touched)); };
        item->m_fnTouchEnded = drop;
        item->m_fnTouchCancelled = drop;
        item->m_fnBackToStartEnd = [restZ](MovableItem* back) { back->setLocalZOrder(restZ); };
        m_vItems.pushBack(item);
    }
    _textIn();
    _addModelAnimation();
}

// Any overlap with the bag's rectangle is enough, and a drop elsewhere is not judged. Between a
// find and the next icon m_nCurrentTask is -1, which matches no tag because tags start at 1, so an
// object dropped on the bag in that gap is treated as wrong.
void HIDDScene::_dropTest(TargetRectMoveItem* item) {
    if (!item) return;
    if (!StageHelper::getNodeRectInWorld(item).intersectsRect(m_bagRect)) return;
    if (item->getTag() == m_nCurrentTask) {
        // Locked before the flight starts, so that the player cannot grab the object again while
        // its actions move it and count it twice.
        item->setTouchable(false);
        item->setMovable(false);
        _itemGotoBag(item);
        playEffect(kGot);
    } else {
        _bagShake();
        playEffect(kWrong);
    }
}

void HIDDScene::_bagShake() {
    Node* bag1 = m_pPanel ? UtilSet::getInstance()->findViewByName(m_pPanel, kBagOtherName) : nullptr;
    // The running actions of bag_1 stand for both parts: while it still shakes, further wrong
    // drops add no new shake.
    if (!bag1 || bag1->getNumberOfRunningActions() > 0) return;
    // The moves of -20, 40 and -20 add up to 0, so the bag ends where it began. The second part
    // gets a clone because one action object can drive only one node.
    auto* shake = Sequence::create(MoveBy::create(0.15f, Vec2(-20, 0)), MoveBy::create(0.15f, Vec2(40, 0)),
                                   MoveBy::create(0.15f, Vec2(-20, 0)), nullptr);
    bag1->runAction(shake);
    if (m_pBag) m_pBag->runAction(shake->clone());
}

void HIDDScene::_itemGotoBag(TargetRectMoveItem* item) {
    const Vec2 target = Director::getInstance()->getVisibleOrigin() + Vec2(320, 70);
    const Vec2 from = item->getPosition();
    const double dx = target.x - from.x;
    // The control points lie at one and two thirds of the horizontal way, 200 above the start,
    // which gives an arc. From (80, 400) to a target at x 320, dx is 240 and the points are (160,
    // 600) and (240, 600).
    ccBezierConfig flight;
    flight.controlPoint_1 = from + Vec2(dx / 3, 200);
    flight.controlPoint_2 = from + Vec2(2 * dx / 3, 200);
    flight.endPosition = target;
    const Size size = item->getContentSize();
    // Fits the picture into a square of 150 with its proportions kept. A size of 300 by 200 gives
    // min(0.5, 0.75) = 0.5, while 75 by 50 grows by 2. An empty size keeps scale 1 and avoids a
    // division by zero.
    const double scale = (size.width > 0 && size.height > 0) ? std::min(150 / size.width, 150 / size.height) : 1.0;
    item->runAction(Sequence::create(
        Spawn::create(BezierTo::create(0.5f, flight), ScaleTo::create(0.5f, scale), nullptr),
        MoveBy::create(0.5f, Vec2(0, -100)), CallFunc::create([this, item] { _itemGotoBagDone(item); }), nullptr));
    // Runs beside the flight and lowers the object from its dragged depth halfway along the arc.
    item->runAction(Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create([item] { item->setLocalZOrder(kFlyingZ); }), nullptr));
    // The counter walks through the three voices in turn, so the same praise is not heard twice
    // running.
    playEffect(kFoundVoices[m_nFoundVoice % 3]);
    ++m_nFoundVoice;
}

void HIDDScene::_itemGotoBagDone(TargetRectMoveItem* item) {
    // The object goes from inside its own action: keep it for this frame.
    item->retain();
    item->autorelease();
    // Taken out of the list first, because _taskDone and _removeMask walk m_vItems to switch
    // touches and must not meet an object that has gone.
    m_vItems.eraseObject(item);
    Node* parent = item->getParent();
    ParticleSystemQuad* bling = ParticleSystemQuad::create(kBling);
    if (bling && parent) {
        bling->setPosition(320, 100);
        parent->addChild(bling, 100);
    }
    item->removeFromParentAndCleanup(true);

    // The front is the task just found, since m_nCurrentTask was copied from it. Setting -1
    // afterwards closes the bag to finds until _newTaskIconIn arms the next task.
    if (!m_vTasks.empty()) m_vTasks.erase(m_vTasks.begin());
    m_nCurrentTask = -1;
    if (m_pProgress) {
        // Derived from the tasks left rather than from a separate counter: with 10 tasks and 7
        // left it gives 3 / 10 * 100 = 30.
        const float percent = static_cast<float>(kTaskCount - m_vTasks.size()) / kTaskCount * 100.0f;
        m_pProgress->runAction(ProgressTo::create(0.5f, percent));
    }
    if (m_vTasks.empty()) {
        log("%s : %s", "_itemGotoBagDone", "task done");
        _taskDone();
    } else {
        _switchTaskIcon();
    }
    // Has an effect after the first find of a prompted game and returns at once otherwise.
    _removeMask();
}

// ---------------------------------------------------------------- the task bubble

void HIDDScene::_cloudTipInAction() {
    if (!m_pTaskBubble) {
        m_pTaskBubble = Sprite::create(kBubble);
        if (!m_pTaskBubble || !m_pPanel) {
            // Without the bubble the game still asks for its objects.
            log("%s : %s", "_cloudTipInAction", "no task bubble");
            m_pTaskBubble = nullptr;
            _cloudTipInDone();
            return;
        }
        m_pPanel->addChild(m_pTaskBubble, 101);
        m_pTaskBubble->setPosition(700, 80);
        // Anchored at its bottom right corner, the bubble grows out of that point when it scales
        // up from 0.
        m_pTaskBubble->setAnchorPoint(Vec2(1, 0));
    }
    m_pTaskBubble->setScale(0);
    m_pTaskBubble->runAction(
        Sequence::create(ScaleTo::create(0.5f, 1.0), CallFunc::create([this] { _cloudTipInDone(); }), nullptr));
}

void HIDDScene::_cloudTipInDone() {
    _switchTaskIcon();
    if (m_pTaskBubble) {
        CombActionScaleBounce* pulse = CombActionScaleBounce::create(m_pTaskBubble, kEndless);
        if (pulse) {
            pulse->setActionDuration(2.0f);
            pulse->setBigFactor(1.02f);
            pulse->setsmallFactor(0.98f);
            m_combManager.registerAction(pulse, kCombTriggerNow, "");
        }
    }
    // The idle clock starts here, not in init, so the time spent on the story brings no hint.
    schedule(schedule_selector(HIDDScene::_operationSchedule), 0.2f);
}

// The first call makes the icon at scale 0 and lets it grow. Later calls find an icon and shrink
// it first, and the picture changes on the way. Both paths end in _newTaskIconIn, which arms the
// task.
void HIDDScene::_switchTaskIcon() {
    if (m_pTaskIcon) {
        _oldTaskIconOut();
        return;
    }
    if (m_pTaskBubble && !m_vTasks.empty()) {
        m_pTaskIcon = Sprite::create(_taskIconPath(m_vTasks.front()));
        if (m_pTaskIcon) {
            m_pTaskBubble->addChild(m_pTaskIcon);
            m_pTaskIcon->setPosition(130, 147);
            m_pTaskIcon->setScale(0);
        }
    }
    _newTaskIconIn();
}

void HIDDScene::_oldTaskIconOut() {
    CombActionScaleTo* out = CombActionScaleTo::create(m_pTaskIcon, 0);
    if (!out) {
        _newTaskIconIn();
        return;
    }
    out->setActionDuration(0.5f);
    // The picture is swapped while the icon is at scale 0, so the change is not seen. The
    // temporary sprite serves just to supply the new frame, and if it cannot be made the old
    // picture stays and the game goes on.
    out->m_fnActionDone = [this] {
        if (m_pTaskIcon && !m_vTasks.empty()) {
            Sprite* next = Sprite::create(_taskIconPath(m_vTasks.front()));
            if (next) m_pTaskIcon->setSpriteFrame(next->getSpriteFrame());
        }
        _newTaskIconIn();
    };
    m_combManager.registerAction(out, kCombTriggerNow, "");
}

void HIDDScene::_newTaskIconIn() {
    if (m_vTasks.empty()) {
        log("%s : %s", "_newTaskIconIn", "task done");
        return;
    }
    // From this line a drop of the wanted object counts, even while the icon is still growing. It
    // does not depend on the icon, so a missing picture does not stop the game.
    m_nCurrentTask = m_vTasks.front();
    if (m_pTaskIcon) {
        CombActionScaleTo* in = CombActionScaleTo::create(m_pTaskIcon, 1.0f);
        if (in) {
            in->setActionDuration(0.5f);
            m_combManager.registerAction(in, kCombTriggerNow, "");
        }
    }
    playEffect(kButton);
}

// Runs every 0.2 seconds. Picking up an object or playing a hint sets the clock back to 0, so an
// idle player hears one of the two voices about every 8 seconds.
void HIDDScene::_operationSchedule(float dt) {
    m_fIdleTime += dt;
    if (m_fIdleTime > kIdleHint) {
        m_fIdleTime = 0;
        const int pick = UtilSet::getInstance()->random(0, 1);
        playEffect(m_vHintVoices[static_cast<size_t>(pick)].c_str());
    }
}

// ---------------------------------------------------------------- the end

void HIDDScene::_taskDone() {
    for (TargetRectMoveItem* item : m_vItems) item->setTouchable(false);
    // The icon is a child of the bubble and goes with it, so both pointers are cleared together.
    if (m_pTaskBubble) m_pTaskBubble->removeFromParentAndCleanup(true);
    m_pTaskBubble = nullptr;
    m_pTaskIcon = nullptr;
    _bagFlyToCenter();
    unschedule(schedule_selector(HIDDScene::_operationSchedule));
    playEffect(kDoneVoice);
}

// Without a bag or a panel the flight is skipped and the closing step runs at once, so the pop-up
// still follows.
void HIDDScene::_bagFlyToCenter() {
    if (!m_pBag || !m_pPanel) {
        _bagClose();
        return;
    }
    const Vec2 centre = StageHelper::getNodeCenterLocal(m_pPanel);
    const Vec2 start = m_pBag->getPosition();
    const Vec2 d = centre - start;
    ccBezierConfig flight;
    flight.controlPoint_1 = start + Vec2(300, 2 * d.y / 3);
    // The second control point lies beyond the centre, so the bag rises past it and settles back.
    // For d.y = 300 the points are 200 and 500 above the start, and the path ends at 300.
    flight.controlPoint_2 = start + Vec2(300, 5 * d.y / 3);
    flight.endPosition = centre;
    m_pBag->runAction(Sequence::create(BezierTo::create(0.5f, flight), CallFunc::create([this] { _bagClose(); }),
                                       nullptr));
    m_pBag->setLocalZOrder(kFlyingZ);
    Node* bag1 = UtilSet::getInstance()->findViewByName(m_pPanel, kBagOtherName);
    if (bag1) {
        ccBezierConfig other = flight;
        // bag_1 shares the control points but ends at its own place shifted by d, so both parts
        // stand in the same relation at the centre as before.
        other.endPosition = bag1->getPosition() + d;
        bag1->runAction(BezierTo::create(0.5f, other));
    }
}

void HIDDScene::_bagClose() {
    Node* bag1 = m_pPanel ? UtilSet::getInstance()->findViewByName(m_pPanel, kBagOtherName) : nullptr;
    auto* pop = CallFunc::create([this] { _popDoneDialog(); });
    if (bag1) {
        // The pop-up comes 2.5 seconds after the flight: half a second for the move and two
        // seconds of rest.
        bag1->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, 55)), DelayTime::create(2.0f), pop, nullptr));
    } else {
        // No closing part: the pop-up still comes at the same time.
        runAction(Sequence::create(DelayTime::create(2.5f), pop, nullptr));
    }
}

void HIDDScene::_popDoneDialog() {
    ui::Widget* pop = UtilSet::getInstance()->loadWidgetFromJson(kPopLayout);
    // Without the layout no pop-up appears, and the map button and the back key remain as ways
    // out.
    if (!pop) return;
    addChild(pop, kLayerZ, 0);
    Node* light = UtilSet::getInstance()->findViewByName(pop, "hidd_pop2");
    if (light) light->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
    StageHelper::addTouchEventToChildButtons(
        pop, [this](Ref* sender, TouchEventType type) { _popButtonTouched(sender, type); }, true);
}

void HIDDScene::_popButtonTouched(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    // Names are checked before the way out is claimed, because a claim made for some other button
    // would block the real exits.
    if (name != "btn_reset" && name != "btn_map") return;
    if (!SceneController::getInstance()->startLeaving()) return;
    if (name == "btn_reset") {
        Scene* next = HIDDScene::scene();
        if (next)
            Director::getInstance()->replaceScene(next);
        else
            SceneController::getInstance()->cancelLeaving();
        playEffect(kButton);
    } else {
        SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsNone);
        playEffect(kButtonBack);
    }
}

// ---------------------------------------------------------------- the story

void HIDDScene::_textIn() {
    m_pTextNode = Node::create();
    addChild(m_pTextNode, kLayerZ);
    AdapterScreen::getInstance()->setExactPosition(m_pTextNode, 0, 0, Vec2(0, 0), kBorderDesign, kBorderBottom);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 180), 1500, 1500);
    if (dim) {
        // A square of 1500 that starts at -200 reaches to 1300 both ways, which leaves a margin
        // around the design area on screens of other shapes.
        dim->setPosition(-200, -200);
        m_pTextNode->addChild(dim);
    }

    m_pTextListener = EventListenerTouchOneByOne::create();
    // The listener takes every touch that reaches it and passes none on, so the room beneath
    // cannot be played during the story. It is tied to m_pTextNode and goes when that node is
    // removed. Its end handler stays empty until the story has arrived.
    m_pTextListener->setSwallowTouches(true);
    m_pTextListener->onTouchBegan = [](Touch*, Event*) { return true; };
    m_pTextListener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTextListener,
                                                                                          m_pTextNode);
    // Once the story has moved in, the end of any touch dismisses it.
    auto dismissible = [this] {
        if (!m_pTextListener) return;
        m_pTextListener->onTouchEnded = [this](Touch*, Event*) {
            if (m_pModel) {
                m_pModel->removeFromParentAndCleanup(true);
                m_pModel = nullptr;
            }
            _removeText();
        };
    };

    Sprite* story = Sprite::create(kStory);
    CombActionMoveInEaseExponential* moveIn = nullptr;
    if (story) {
        m_pTextNode->addChild(story);
        moveIn = CombActionMoveInEaseExponential::create(story, Vec2(320, 145), kActionDirectionBottom);
    }
    if (moveIn) {
        moveIn->m_fnActionDone = dismissible;
        m_combManager.registerAction(moveIn, kCombTriggerNow, "");
    } else {
        log("%s : %s", "_textIn", "no story picture; the story can be dismissed at once");
        dismissible();
    }
    m_nStoryVoiceId = playEffect(kStoryVoice);
}

void HIDDScene::_addModelAnimation() {
    const std::string file = modelFile(m_nModelId);
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    // Removing the entry first makes the following add load the file afresh.
    armatures->removeArmatureFileInfo(file);
    armatures->addArmatureFileInfo(file);
    m_pModel = Armature::create(formatted("model%d", m_nModelId + 1));
    if (m_pModel) {
        addChild(m_pModel, kModelZ);
        _G_SetPositon(m_pModel, 150, 0, kBorderLeft, kBorderBottom);
        m_pModel->getAnimation()->play("2", -1, -1);
        // The handler captures nothing from the scene and works on the armature it is given: when
        // movement "2" completes, "map_1" takes over.
        m_pModel->getAnimation()->setMovementEventCallFunc(
            [](Armature* armature, MovementEventType type, const std::string& movement) {
                if (type == MovementEventType::COMPLETE && movement == "2")
                    armature->getAnimation()->play("map_1", -1, -1);
            });
    }
    playEffect(kGreetings[m_nModelId]);
}

// Ends the story and starts the game. The first-play flag is cleared here and not in init, so a
// player who leaves during the story gets the prompt next time. Clearing m_pTextNode also tells
// onBackKeyDown that the key may now leave the scene.
void HIDDScene::_removeText() {
    _cloudTipInAction();
    if (_isFirstPlay()) {
        _addMask();
        UserDefault::getInstance()->setBoolForKey(kFirstKey, false);
        UserDefault::getInstance()->flush();
    }
    if (m_pTextNode) m_pTextNode->removeFromParentAndCleanup(true);
    m_pTextNode = nullptr;
    m_pTextListener = nullptr;
}

// ---------------------------------------------------------------- the first-game prompt

void HIDDScene::_addMask() {
    if (!m_pPanel) return;
    m_bPrompting = true;
    m_pPromptMask = Sprite::create(kPromptMask);
    if (m_pPromptMask) {
        m_pPanel->addChild(m_pPromptMask, 102);
        m_pPromptMask->setPosition(StageHelper::getNodeCenterLocal(m_pPanel));
    }
    // Locks all objects but the first task, which _chooseTasks has put at the front in a first
    // game. _removeMask must undo this.
    for (TargetRectMoveItem* item : m_vItems) item->setTouchable(item->getTag() == kFirstPlayTask);
    m_pPromptFinger = Sprite::create(kPromptFinger);
    if (m_pPromptFinger) {
        m_pPanel->addChild(m_pPromptFinger, 103);
        m_pPromptFinger->setPosition(240, 200);
        // The finger glides for one second and then jumps back to its start, so it points in one
        // direction on each round.
        m_pPromptFinger->runAction(Repeat::create(
            Sequence::create(MoveTo::create(1.0f, Vec2(212, 30)), Place::create(Vec2(240, 200)), nullptr), kEndless));
    }
}

void HIDDScene::_removeMask() {
    // Keyed on the prompt rather than on its picture, so that a missing
    // picture cannot leave the other objects locked for the whole game.
    if (!m_bPrompting) return;
    m_bPrompting = false;
    if (m_pPromptFinger) m_pPromptFinger->removeFromParentAndCleanup(true);
    if (m_pPromptMask) m_pPromptMask->removeFromParentAndCleanup(true);
    m_pPromptFinger = nullptr;
    m_pPromptMask = nullptr;
    // The object just found has already left m_vItems, so this unlocks the remaining ones without
    // making the found one touchable again.
    for (TargetRectMoveItem* item : m_vItems) item->setTouchable(true);
}
