/*
 * Builds the reward pop-up from three layouts, fills it from the number of rewards already claimed
 * and turns taps into claims, detail views and scene switches. init() loads the layouts first,
 * because the later steps look widgets up in them. The gift runs as a chain: showRewadWidget()
 * closes it and sets its picture, the entry movement leads to the stand-by one, a tap starts the
 * opening, and its completion shows the claim button. The claim goes through RewardingService,
 * after which initData() redraws the board from the new count.
 */
#include "service/RewardingLayer.h"

#include <cstdio>
#include <cstdlib>

#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsManager.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/MakeUpScene.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"

using namespace engine;
using namespace engine::ui;

namespace {

const char* const kGiftFile = "studio/animation/rewarding/VORN_7314_reward.ExportJson";
const char* const kGiftArmature = "VORN_7314_reward";
const char* const kGiftLayout = "studio/ui/reward_pop1.json";
const char* const kBoardLayout = "studio/ui/reward_pop2.json";
const char* const kDetailLayout = "studio/ui/reward_pop3.json";
// The two question pictures hide every fourth reward until it is claimed: this one on its board
// icon, the next one in the large preview of the coming reward.
const char* const kQuestion = "content/rewarding/question.png";
const char* const kPreviewQuestion = "content/rewarding/question_2.png";
const char* const kBurst = "particle/reward_particle_bomb.plist";

// Half of the blink cycle: each frame shows for 0.45 s, so the pair repeats every 0.9 s.
constexpr float kBlinkInterval = 0.45f;
constexpr float kBurstDelay = 0.3f;
constexpr float kLightTurn = 2.8f;

std::string rewardPicture(int n) {
    char path[96];
    std::snprintf(path, sizeof path, "studio/ui/studio_ui/reward/reward/%d.png", n);
    return path;
}

std::string rewardIcon(int n) {
    char path[96];
    std::snprintf(path, sizeof path, "studio/ui/studio_ui/reward/reward_icon/%d.png", n);
    return path;
}

// A null root is not logged, so a layout that failed to load does not add one line for each widget
// sought in it.
Widget* find(Widget* root, const std::string& name) {
    Widget* w = UtilSet::getInstance()->findViewByName(root, name);
    if (!w && root) log("%s : %s", "RewardingLayer", ("no widget named " + name).c_str());
    return w;
}

void setShown(Widget* root, const std::string& name, bool shown) {
    if (Widget* w = find(root, name)) w->setVisible(shown);
}

void playSound(const char* path) { AudioUtil::getInstance()->playEffect(path); }

}  // namespace

RewardingLayer::RewardingLayer() {
    // The name must be set before the event is logged, since getName() supplies the event's module
    // name. The form with parameters keeps the pop-up out of the module list, so a scene entered
    // later does not report it as PreviousModule.
    setName("Reward");
    m_mParams["NextModule"] = "Map";
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(getName(), m_mParams);
}

RewardingLayer* RewardingLayer::showInNode(Node* parent, bool restoreBanner) {
    if (!parent || parent->getChildByTag(kRewardingLayerTag)) return nullptr;
    RewardingLayer* layer = create();
    if (!layer) return nullptr;
    layer->m_bRestoreBanner = restoreBanner;
    // If showRewadWidget() is called while the layer is hidden, it prepares the gift without
    // playing its entry; showReward() below then starts the entry.
    layer->setVisible(false);
    layer->setTag(kRewardingLayerTag);
    parent->addChild(layer, kRewardingLayerZOrder);
    layer->showReward();
    return layer;
}

RewardingLayer::~RewardingLayer() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kGiftFile);
    // The children go before the texture purge, because textures their sprites still hold count as
    // used and would stay in the cache.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    // Sends the parameters as they stand now, so a "NextModule" changed by intoScene() is the one
    // reported at the end.
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(getName(), m_mParams);
}

bool RewardingLayer::init() {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 160))) return false;
    m_visibleSize = Director::getInstance()->getVisibleSize();
    setContentSize(m_visibleSize);
    // The centre anchor lets the bounce in showReward() grow from the middle of the layer instead
    // of a corner.
    setAnchorPoint(Vec2(0.5, 0.5));
    setPosition(0, 0);

    initWidget();
    initData();
    initAnimation();
    updateTimeLbl(0);
    // Registered last, so whatever the service does with the layer from here on finds the widgets,
    // the board state and the time label set up.
    RewardingService::getInstance()->setRewardLayer(this);
    return true;
}

void RewardingLayer::initWidget() {
    UtilSet* util = UtilSet::getInstance();
    m_pRewardWidget = util->loadWidgetFromJson(kGiftLayout);
    m_pRewardBoard = util->loadWidgetFromJson(kBoardLayout);
    m_pDetailWidget = util->loadWidgetFromJson(kDetailLayout);
    // One handler serves the buttons of all three layouts; pressButton() tells them apart by
    // widget name, so those names must stay distinct across the layouts.
    auto click = [this](Ref* sender, TouchEventType type) { buttonClick(sender, type); };
    for (Widget* root : {m_pRewardWidget, m_pRewardBoard, m_pDetailWidget})
        if (root) util->setButtonsEvent(root, click);

    // The armature can be created by name once its file is registered, so this comes first. The
    // destructor removes the registration again.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kGiftFile);
    m_pGift = Armature::create(kGiftArmature);
    if (m_pGift && m_pRewardWidget) {
        _G_SetPositon(m_pGift, 320, 480, kBorderDesign, kBorderDesign);
        // The gift is a child of the gift screen, so hiding that screen hides the gift too,
        // whatever the gift's own visible flag says.
        m_pRewardWidget->addChild(m_pGift);
        m_pGift->setVisible(false);
        util->addNodeEvent(m_pGift, getEventDispatcher(),
                           [this](Node* node, TouchEventType type) { giftTouched(node, type); });
    } else if (!m_pGift) {
        log("%s : %s", "initWidget", "no gift armature; the gift screen stays empty");
    }
    if (m_pRewardWidget) m_pRewardWidget->setVisible(false);
    if (m_pDetailWidget) m_pDetailWidget->setVisible(false);
    // The order of adding is the stacking order: board at the bottom, detail view above it, gift
    // screen on top. onBackKeyDown() checks them from the top down, so the two orders must agree.
    if (m_pRewardBoard) addChild(m_pRewardBoard);
    if (m_pDetailWidget) addChild(m_pDetailWidget);
    if (m_pRewardWidget) addChild(m_pRewardWidget);
    m_pTimeLbl = dynamic_cast<Text*>(find(m_pRewardBoard, "time_text"));
}

// Runs at start and again after each claim, so it sets both the claimed and the unclaimed look
// explicitly instead of relying on what the layout or an earlier run left.
void RewardingLayer::initData() {
    int claimed = RewardingService::getInstance()->getLockedNum();
    UtilSet* util = UtilSet::getInstance();

    if (auto* preview = dynamic_cast<ImageView*>(find(m_pRewardBoard, "reward"))) {
        if (claimed < kRewardCount) {
            int next = claimed + 1;
            // Every fourth reward stays a surprise: after 3 claims next is 4 and the question
            // picture shows, after 4 claims next is 5 and its own picture shows. Once all are
            // claimed there is no next one, and the last reward's picture stays.
            preview->loadTexture(next % 4 == 0 ? std::string(kPreviewQuestion) : rewardPicture(next));
        } else {
            preview->loadTexture(rewardPicture(kRewardCount));
        }
    }

    for (int n = 1; n <= kRewardCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", n);
        auto* box = dynamic_cast<CheckBox*>(find(m_pRewardBoard, name));
        std::snprintf(name, sizeof name, "icon_%d", n);
        // Looked up without find(), so a missing icon is not logged. Its entry is skipped below,
        // with the light already off and the check box left as it was.
        auto* icon = dynamic_cast<Button*>(util->findViewByName(m_pRewardBoard, name));
        std::snprintf(name, sizeof name, "light_%d", n);
        Widget* light = find(m_pRewardBoard, name);
        if (light) light->setVisible(false);
        if (!icon) continue;

        // With 5 claimed, icon 4 shows its real picture while 8, 12 and 16 still show the question
        // mark.
        bool surprise = n % 4 == 0 && n > claimed;
        icon->loadTextureNormal(surprise ? std::string(kQuestion) : rewardIcon(n));
        // Lights the latest claim alone. With nothing claimed no light is on, since n starts at 1.
        if (light) light->setVisible(n == claimed);
        bool got = n <= claimed;
        if (box) {
            box->setEnabled(got);
            box->setSelected(got);
        }
        // Disabling the unclaimed icons keeps taps on them from opening the detail view, so its
        // try button is offered for claimed rewards.
        icon->setEnabled(got);
        icon->setColor(got ? Color3B(255, 255, 255) : Color3B(125, 125, 125));
        icon->addTouchEventListener([this](Ref* sender, TouchEventType type) { itemClick(sender, type); });
    }
}

void RewardingLayer::initAnimation() {
    Widget* frame1 = find(m_pRewardBoard, "frame_1");
    Widget* frame2 = find(m_pRewardBoard, "frame_2");
    if (frame1) frame1->setVisible(false);
    if (frame2) frame2->setVisible(false);
    if (!m_pRewardBoard) return;
    // The raw frame pointers are held by an action on the board, and the frames lie below that
    // board, so the action does not outlive them. Either frame may be missing.
    auto swap = [frame1, frame2](bool first) {
        if (frame1) frame1->setVisible(first);
        if (frame2) frame2->setVisible(!first);
    };
    m_pRewardBoard->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([swap] { swap(true); }), DelayTime::create(kBlinkInterval),
                         CallFunc::create([swap] { swap(false); }), DelayTime::create(kBlinkInterval))));
}

// Hours are not wrapped at a day: 3725 seconds gives 01, 02 and 05, and 90000 gives 25, 00 and 00.
// Without a label the call does nothing.
void RewardingLayer::updateTimeLbl(int seconds) {
    if (!m_pTimeLbl) return;
    char text[64];
    std::snprintf(text, sizeof text, "%02d   :   %02d    :   %02d", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    m_pTimeLbl->setString(text);
}

// Called by whichever comes last, the pop-up being shown or the gift being prepared. The callback
// is set before the movement starts so that its completion is not missed.
void RewardingLayer::playGiftEntry() {
    if (!m_pGift) return;
    m_pGift->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) {
            giftEntered(a, static_cast<int>(type), id);
        });
    m_pGift->getAnimation()->play("reward_in");
    playSound("sound/ui/button1.mp3");
}

void RewardingLayer::showReward() {
    setVisible(true);
    runAction(Sequence::create(ScaleTo::create(0.2f, 1.1), ScaleTo::create(0.2f, 1.0)));
    if (RewardingService::getInstance()->getLockedNum() < kRewardCount) {
        // Covers a gift prepared while the layer was hidden, whose entry has not played yet. When
        // every reward is claimed, the branch below hides the gift screen so the board is
        // reachable.
        if (m_pRewardWidget && m_pRewardWidget->isVisible() && m_pGift && m_pGift->isVisible()) playGiftEntry();
    } else if (m_pRewardWidget) {
        m_pRewardWidget->setVisible(false);
    }
}

// Puts the gift back to its closed state with the given reward's picture inside. The claim button
// is hidden and m_bGiftOpened cleared, so a gift opened for an earlier reward can be tapped again.
void RewardingLayer::showRewadWidget(int reward) {
    setShown(m_pRewardWidget, "reward_0", false);
    if (m_pGift) {
        Bone* bone = m_pGift->getBone("reward");
        // The picture is swapped inside the armature: the "reward" bone must currently display a
        // Skin, which takes over the sprite frame. The sprite is created just to obtain that
        // frame.
        auto* skin = bone ? dynamic_cast<Skin*>(bone->getDisplayRenderNode()) : nullptr;
        Sprite* picture = skin ? Sprite::create(rewardPicture(reward)) : nullptr;
        if (picture)
            skin->setSpriteFrame(picture->getSpriteFrame());
        else
            log("%s : %s", "showRewadWidget", "the gift keeps its picture (no bone, skin or reward picture)");
    }
    setShown(m_pRewardWidget, "light_1_0", false);
    setShown(m_pRewardWidget, "btn_get", false);
    m_bGiftOpened = false;
    if (m_pGift) m_pGift->setVisible(true);
    if (m_pRewardWidget) m_pRewardWidget->setVisible(true);
    if (isVisible()) playGiftEntry();
}

void RewardingLayer::giftEntered(Armature* armature, int type, const std::string& movement) {
    // The callback also reports other stages of a movement, such as its start, so both the type
    // and the name are checked.
    if (type != static_cast<int>(MovementEventType::COMPLETE) || movement != "reward_in") return;
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->getAnimation()->play("reward_stand by");
}

void RewardingLayer::giftTouched(Node*, TouchEventType type) {
    if (type != TouchEventType::ENDED || m_bGiftOpened || !m_pGift) return;
    // Set before anything plays, so a second tap during the opening cannot restart it or add
    // another burst. It stays set until showRewadWidget() prepares the next gift.
    m_bGiftOpened = true;
    playSound("sound/ui/got.mp3");
    // Replaces the entry callback. A tap while "reward_in" is still running therefore goes
    // straight to the opening, and giftEntered() no longer switches to the stand-by movement.
    m_pGift->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType t, const std::string& id) { giftOpened(a, static_cast<int>(t), id); });
    m_pGift->getAnimation()->play("reward_down");
    playSound("sound/ui/magic.mp3");
    // The burst belongs to the pop-up: closing it first drops the burst.
    Widget* giftScreen = m_pRewardWidget;
    runAction(Sequence::create(DelayTime::create(kBurstDelay), CallFunc::create([giftScreen] {
                                   ParticleSystemQuad* burst = ParticleSystemQuad::create(kBurst);
                                   if (!burst || !giftScreen) return;
                                   _G_SetPositon(burst, 320, 450, kBorderDesign, kBorderDesign);
                                   // The burst removes itself when it has finished, so opened
                                   // gifts do not leave particle nodes piling up under the gift
                                   // screen.
                                   burst->setAutoRemoveOnFinish(true);
                                   giftScreen->addChild(burst);
                               })));
}

void RewardingLayer::giftOpened(Armature* armature, int type, const std::string& movement) {
    if (type != static_cast<int>(MovementEventType::COMPLETE) || movement != "reward_down") return;
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    // From here the claim is possible by tap or by back key, both of which end in
    // pressButton("btn_get").
    setShown(m_pRewardWidget, "btn_get", true);
}

void RewardingLayer::buttonClick(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    if (auto* widget = dynamic_cast<Widget*>(sender)) pressButton(widget->getName());
}

// Shared by real taps and the back key, so both have the same sounds and effects. A name not
// listed here does nothing.
void RewardingLayer::pressButton(const std::string& name) {
    if (name == "btn_reward1") {
        playSound("sound/ui/Popping.mp3");
        hideReward();
    } else if (name == "btn_try") {
        playSound("sound/ui/Popping.mp3");
        if (m_pDetailWidget) m_pDetailWidget->setVisible(false);
        intoScene();
    } else if (name == "btn_later") {
        playSound("sound/ui/button2.mp3");
        if (m_pDetailWidget) m_pDetailWidget->setVisible(false);
    } else if (name == "btn_get") {
        playSound("sound/ui/tap_pointout.mp3");
        RewardingService::getInstance()->getRewardClick();
        // Must follow the claim, because it reads the count again: claiming reward 4 raises the
        // count from 3 to 4, and the board then reveals, enables and lights icon 4.
        initData();
        if (m_pRewardWidget) m_pRewardWidget->setVisible(false);
    }
}

void RewardingLayer::itemClick(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    playSound("sound/ui/Popping.mp3");
    const std::string& name = widget->getName();
    size_t cut = name.find('_');
    // The reward number follows the first underscore: "icon_12" has it at index 4, so "12" is
    // parsed and gives 12. A name without an underscore gives 0.
    int reward = cut == std::string::npos ? 0 : std::atoi(name.c_str() + cut + 1);
    showDetailWidget(reward);
}

void RewardingLayer::showDetailWidget(int reward) {
    // Remembered for intoScene(), which picks the module from it when the try button is pressed.
    m_nDetailReward = reward;
    if (!m_pDetailWidget) return;
    m_pDetailWidget->setVisible(true);
    if (Widget* light = find(m_pDetailWidget, "light_1"))
        light->runAction(RepeatForever::create(RotateBy::create(kLightTurn, 360)));
    if (auto* image = dynamic_cast<ImageView*>(find(m_pDetailWidget, "reward")))
        image->loadTexture(rewardPicture(reward));
}

void RewardingLayer::intoScene() {
    if (!SceneController::getInstance()->startLeaving()) return;
    std::function<Scene*()> target;
    // Rewards not listed, including the initial 0, lead to the dress-up scene, so a new reward
    // that belongs elsewhere needs its own case. The chosen name also replaces "Map" in the
    // closing analytics event.
    switch (m_nDetailReward) {
        case 1:
            m_mParams["NextModule"] = "Bath";
            target = [] { return BathScene::scene(); };
            break;
        case 3:
        case 6:
        case 7:
        case 12:
            m_mParams["NextModule"] = "Makeup";
            target = [] { return MakeUpScene::scene(); };
            break;
        default:
            m_mParams["NextModule"] = "Dressup";
            target = [] { return DressUpScene::scene(); };
            break;
    }
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("%s : %s", "intoScene", "no loading scene; the switch is not made");
        // Takes back the startLeaving() made above, since the player stays on this scene after
        // all.
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // A factory is handed over, not a scene, so the module is not built here. It captures target
    // by value and not this layer, which may be gone by the time it runs. A module that cannot be
    // made gives null instead of a transition around nothing.
    controller->setNextScene([target]() -> Scene* {
        Scene* scene = target();
        return scene ? MyTransitionFadeOut::create(1.0f, scene) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsCrosspromo, false);
}

void RewardingLayer::hideReward() {
    // Leaving the parent may be the pop-up's last reference.
    bool restore = m_bRestoreBanner;
    retain();
    RewardingService::getInstance()->removeRewardLayer();
    setVisible(false);
    removeFromParentAndCleanup(true);
    // onEnter() hid the banner and onExit() does not bring it back, so this is where it returns.
    // It comes after the removal, when the pop-up no longer covers the scene.
    if (restore) AdsManager::getInstance()->setVisiable(kAdsTypeBanner, true);
    release();
}

void RewardingLayer::setParentNode(Node* parent, int zOrder) {
    if (!parent || parent == getParent()) return;
    // Holds the layer between the two parents, since the old one may have the last reference. When
    // the parent is already the right one the call returns earlier and the z order stays
    // unchanged.
    retain();
    removeFromParentAndCleanup(true);
    parent->addChild(this, zOrder);
    release();
}

void RewardingLayer::onEnter() {
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    LayerColor::onEnter();
    AdsManager::getInstance()->setVisiable(kAdsTypeBanner, false);
}

void RewardingLayer::onExit() {
    LayerColor::onExit();
    // Pairs with the registration in onEnter(), so a layer moved to another parent while on the
    // stage leaves the key list and joins it again instead of being listed twice.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

bool RewardingLayer::onBackKeyDown() {
    // The topmost of the three layouts answers. The gift screen lies over
    // the others while a reward waits, and the claim is its only way out:
    // the key opens a closed gift first, so the player sees what she got,
    // and claims it once "get it" is shown; while the gift opens it waits.
    if (m_pRewardWidget && m_pRewardWidget->isVisible()) {
        // While "reward_down" plays, m_bGiftOpened is already true and "btn_get" still hidden, so
        // neither branch acts and the key press is used up without effect.
        if (!m_bGiftOpened && m_pGift && m_pGift->isVisible())
            giftTouched(m_pGift, TouchEventType::ENDED);
        else if (Widget* get = find(m_pRewardWidget, "btn_get"); get && get->isVisible())
            pressButton("btn_get");
    } else if (m_pDetailWidget && m_pDetailWidget->isVisible())
        pressButton("btn_later");
    else
        pressButton("btn_reward1");
    return true;
}
