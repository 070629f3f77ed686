/*
 * Builds the endless street hub from two identical copies of its scenery and leapfrogs whichever
 * copy scrolls out of reach, so the street has no visible end. init lays out the ground, the
 * scroll view, both copies, the model and the button bar; after that, scroll events drive
 * _scrollItems, which moves the ground at its own rate and wraps the copies. A piece of a copy
 * must be a child of the inner container and be listed in m_copyItems, or it stays behind when its
 * copy jumps. onExit stores the scroll offset in a static that the next onEnter restores. Stars
 * and the home dialog lead out, and both claim SceneController::startLeaving before a scene
 * change.
 */
#include "scene/StreetViewScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "communal/GameData.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/ExchangeSprite.h"
#include "other/UtilSet.h"
#include "other/XFillLayer.h"
#include "platform/ads/AdsManager.h"
#include "platform/moregames/MoreGames.h"
#include "scene/HomeScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

using namespace engine;

// Static, so it outlives the scene: onExit writes the last offset here and the next street starts
// from it. While x still equals kFirstVisitOffset, the street counts as not yet visited and gets
// the opening scroll.
Vec2 StreetViewScene::s_startPos(StreetViewScene::kFirstVisitOffset, 0);

namespace {

const char* const kLayerName = "Map";
const char* const kGroundFolder = "content/map/bottom";
const char* const kBarLayout = "studio/ui/btn_2.json";
const char* const kStarPicture = "map/star.png";
const char* const kStarSound = "sound/ui/magic.mp3";
const char* const kMusic = "sound/bg/map.mp3";
const char* const kStreetArmatureFile = "map/mappage.ExportJson";
const char* const kStreetArmature = "mappage";
const char* const kFirstDisplayKey = "bRewardingFirstDisplay";
const char* const kRewardButton = "pubic_btn_reward";
const char* const kBackQuestion = "Do you want to go back and choose other models? All change will be lost.";
const char* const kScreenName = "lumiere2.0_street";

// Repeat count the street's endless animations use (as good as for ever).
constexpr unsigned int kEndless = 4294967294u;

// zOrder places a piece among the other children of the inner container: 0 draws behind the front
// strips (1), while 3 draws in front of both the strips and the "more games" letters (2).
struct SceneryRecord {
    const char* movement;
    Vec2 offset;
    int zOrder;
};
// Relative to the scenery base point of a copy.
const Vec2 kSceneryBase(StreetViewScene::kStreetPeriod / 2 + 90, 568 - 47);
const SceneryRecord kScenery[] = {
    {"tree", {0, 0}, 0},     {"bg3", {0, 0}, 0},      {"light", {0, 0}, 3},   {"moregame", {8, -2}, 3},
    {"bg", {4, 0}, 3},       {"home", {0, 0}, 3},     {"bath", {0, 0}, 3},    {"spa", {0, 0}, 3},
    {"makeup", {5, 0}, 3},   {"dress", {6, 1}, 3},    {"photo", {5, 0}, 3},   {"design", {11, -2}, 3},
    {"hotel", {0, 0}, 3},
};

// Star positions in a copy, before the vertical offset; star 0 asks to go
// home, the others enter the modules in this order.
const Vec2 kStarPositions[8] = {{502, 344},  {972, 333},  {1548, 333}, {2137, 333},
                                {3222, 358}, {4011, 358}, {5353, 344}, {6105, 407}};

const char* const kGreetings[4] = {
    "sound/model/Home/home_Nadia.mp3",
    "sound/model/Home/home_Livia.mp3",
    "sound/model/Home/home_Odette.mp3",
    "sound/model/Home/home_Perrine.mp3",
};

// The car: side offset, driving height, distance and speed, relaunch margin.
constexpr double kCarSideOffset = 1000;
constexpr double kCarHeight = 500;
// At a speed of 200 this distance takes 50000 s, so in practice the drive does not end by itself;
// the timer in _addCar relaunches the car instead.
constexpr double kCarDistance = 10000000;
constexpr double kCarSpeed = 200;
// Must stay larger than kCarSideOffset. A car starts 1000 outside the screen, so a margin of 3000
// leaves it 2000 of slack before it would count as lost and be relaunched.
constexpr double kCarMargin = 3000;

// Indexes count from 0 but folders and files from 1: index 2 gives
// "studio/animation/home/model3/model3.ExportJson".
std::string modelFile(int index) {
    char path[128];
    std::snprintf(path, sizeof(path), "studio/animation/home/model%d/model%d.ExportJson", index + 1, index + 1);
    return path;
}

// Anything outside 0..3 falls back to model 0, for example 7 or -1. kGreetings is indexed with the
// result, so its size and this range must change together.
int clampedModel(int id) { return id < 0 || id > 3 ? 0 : id; }

}  // namespace

// The layer is shifted so that its y of 568 lies at mid-height of the visible area. With a visible
// height of 960 and an origin of 0 the shift is 480 - 568 = -88. Whatever is placed in this layer
// by screen position has to allow for that shift. Returns null when either object cannot be made.
Scene* StreetViewScene::scene() {
    Scene* scene = Scene::create();
    StreetViewScene* layer = StreetViewScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    Director* director = Director::getInstance();
    layer->setPosition(0, director->getVisibleOrigin().y + director->getVisibleSize().height / 2 - 568);
    return scene;
}

StreetViewScene::StreetViewScene() {
    setName(kLayerName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kLayerName);
}

// The children go before removeUnusedTextures, because textures still held by their sprites would
// not count as unused. m_nModelId is the model loaded by _addModelAnimation, so the right file is
// released even if GameData has changed its choice since.
StreetViewScene::~StreetViewScene() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(modelFile(m_nModelId));
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kStreetArmatureFile);
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(getName());
}

Node* StreetViewScene::innerContainer() const { return m_pScrollView->getInnerContainer(); }

// Counterpart of the shift made in scene(): for a window 960 high this gives 568 - 480 = 88, which
// cancels the layer's -88 when the whole window is visible. Every piece of a copy adds it to its
// y.
double StreetViewScene::verticalOffset() const { return 568 - Director::getInstance()->getWinSize().height / 2; }

bool StreetViewScene::init() {
    if (!HVLayer::init()) return false;
    Director* director = Director::getInstance();
    const Size visibleSize = director->getVisibleSize();
    const Vec2 visibleOrigin = director->getVisibleOrigin();

    m_pBottomLayer = XFillLayer::create(kGroundFolder);
    m_pBottomLayer->setItemAnchorPoint(Vec2(0, 1));
    m_pBottomLayer->setPosition(s_startPos.x, kInnerHeight);
    addChild(m_pBottomLayer, 0);

    m_pScrollView = ui::ScrollView::create();
    if (!m_pScrollView) return false;
    m_pScrollView->setContentSize(visibleSize);
    m_pScrollView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    m_pScrollView->setBounceEnabled(true);
    m_pScrollView->setInnerContainerSize(Size(kInnerWidth, kInnerHeight));
    // The layer is shifted vertically, so the view's rectangle does not match the screen. With a
    // visible height of 960 it would end 88 below the top edge, and clipping would cut the street
    // off there.
    m_pScrollView->setClippingEnabled(false);
    m_pScrollView->setPosition(visibleOrigin.x, 0);
    addChild(m_pScrollView, 1);
    // _scrollItems takes the movement since the previous event, not a position. m_lastInnerPos
    // therefore has to be refreshed after every call, or the same distance would be added to the
    // ground again.
    m_pScrollView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
        if (type != ui::ScrollView::EventType::SCROLLING) return;
        const Vec2 now = m_pScrollView->getInnerContainerPosition();
        _scrollItems(Vec2(now.x - m_lastInnerPos.x, 0));
        m_lastInnerPos = m_pScrollView->getInnerContainerPosition();
    });

    // The anchors draw nothing; they mark the origin of each copy so that _scrollItems can measure
    // where it is. Copy 1 starts one period to the left of copy 0, and every piece uses the same
    // formula for its x.
    for (int j = 0; j < 2; ++j) {
        Node* anchor = Node::create();
        anchor->setPosition(kStreetOrigin - kStreetPeriod * j, 0);
        m_copyAnchors.push_back(anchor);
        innerContainer()->addChild(anchor, 3);
    }

    _initElements();
    return true;
}

// Runs once, from init. The bar comes last, so when it cannot be made the street is already
// complete and works without it; m_pButtonLayer then stays null, which _checkRewarding allows for.
void StreetViewScene::_initElements() {
    const double voff = verticalOffset();
    // Front strips: seven pictures edge to edge from each copy's origin.
    double x = 0;
    for (int n = 1; n <= 7; ++n) {
        char path[64];
        std::snprintf(path, sizeof(path), "map/front/%d.png", n);
        for (int j = 0; j < 2; ++j) {
            Sprite* strip = Sprite::create(path);
            if (!strip) continue;  // the decoder has logged the path
            strip->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            innerContainer()->addChild(strip, 1, n);
            strip->setPosition(x + kStreetOrigin - kStreetPeriod * j, voff);
            // x advances only after the second copy has used it, so strip n gets the same offset
            // in both copies.
            if (j == 1) x += strip->getContentSize().width;
            m_copyItems[j].push_back(strip);
        }
    }

    _addArmatures();
    _addModelAnimation();

    Director* director = Director::getInstance();
    m_pButtonLayer = UIButtonLayer::create(kBarLayout, false);
    if (!m_pButtonLayer) {
        log("StreetViewScene: no button bar from %s", kBarLayout);
        return;
    }
    m_pButtonLayer->setAdsType(kShowAdsCrosspromo);
    m_pButtonLayer->setDelegate([this](Ref* sender, ui::Widget::TouchEventType type) {
        // Only the release of the widget named kRewardButton does something here; every event,
        // handled or not, is answered with true.
        auto* widget = dynamic_cast<ui::Widget*>(sender);
        if (type == ui::Widget::TouchEventType::ENDED && widget && widget->getName() == kRewardButton)
            _popRewardLayer();
        return true;
    });
    // Added to the layer's own shift this gives exactly the visible origin's y, so the bar sits at
    // the bottom of the visible area. It uses the visible height, unlike verticalOffset, which
    // uses the window height.
    m_pButtonLayer->setPosition(0, 568 - director->getVisibleSize().height / 2);
    addChild(m_pButtonLayer, 4);
}

void StreetViewScene::_addArmatures() {
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    armatures->removeArmatureFileInfo(kStreetArmatureFile);
    armatures->addArmatureFileInfo(kStreetArmatureFile);
    const double voff = verticalOffset();
    for (const SceneryRecord& record : kScenery) {
        for (int j = 0; j < 2; ++j) {
            Armature* piece = Armature::create(kStreetArmature);
            if (!piece) continue;  // logged by the armature
            innerContainer()->addChild(piece, record.zOrder);
            piece->setPosition(kSceneryBase + record.offset + Vec2(kStreetOrigin - kStreetPeriod * j, voff));
            piece->getAnimation()->play(record.movement, -1, -1);
            m_copyItems[j].push_back(piece);
        }
    }
    _addStars();
    _addMoreGameAnimation();
    _addCar();
}

// Each star carries its index as its tag, and the tag picks the entry in the actions list. The
// list and kStarPositions must therefore keep the same order and length.
void StreetViewScene::_addStars() {
    SceneEnterController* enter = SingleTon<SceneEnterController>::getInstance();
    const std::vector<std::function<void()>> actions = {
        [this] { _popDialog(); },
        [enter] { enter->enterBathScene(); },
        [enter] { enter->enterSpaScene(); },
        [enter] { enter->enterMakeupScene(); },
        [enter] { enter->enterDressScene(); },
        [enter] { enter->enterPhotoScene(); },
        [enter] { enter->enterBagDesignScene(); },
        [enter] { enter->enterHiddScene(); },
    };
    const double voff = verticalOffset();
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 2; ++j) {
            ui::Button* star = ui::Button::create(kStarPicture, kStarPicture, "");
            if (!star) continue;
            innerContainer()->addChild(star, 3, i);
            star->setPosition(kStarPositions[i] + Vec2(kStreetOrigin - kStreetPeriod * j, voff));
            // The list is captured by value because it is a local of this method, while the
            // listeners live as long as their stars. Star 0 does not claim the leaving flag: it
            // only opens the dialog, and goHome claims it once the player agrees. For the other
            // stars the claim comes before the sound, so a tap during a running hand-over is
            // silent too.
            star->addTouchEventListener([actions](Ref* sender, ui::Widget::TouchEventType type) {
                if (type != ui::Widget::TouchEventType::ENDED) return;
                const int tag = static_cast<Node*>(sender)->getTag();
                // Stars past the first enter a module: a way out of the hub.
                if (tag > 0 && !SceneController::getInstance()->startLeaving()) return;
                SimpleAudioEngine::getInstance()->playEffect(kStarSound, false, 1.0f, 0.0f, 1.0f);
                if (tag >= 0 && tag < static_cast<int>(actions.size())) actions[static_cast<size_t>(tag)]();
            });
            // The two actions run side by side: a turn takes 2 s and a shrink-and-grow cycle 4 s,
            // so a star turns twice per pulse.
            star->runAction(Repeat::create(RotateBy::create(2.0f, 360), kEndless));
            star->runAction(Repeat::create(
                Sequence::create(Spawn::create(ScaleTo::create(2.0f, 0.6), FadeTo::create(2.0f, 180)),
                                 Spawn::create(ScaleTo::create(2.0f, 1.0), FadeTo::create(2.0f, 255))),
                kEndless));
            m_copyItems[j].push_back(star);
        }
    }
}

void StreetViewScene::_addMoreGameAnimation() {
    const double voff = verticalOffset();
    for (int k = 0; k < 2; ++k) {
        // The panel has no picture of its own; it is the touch area above the letters, at order 4
        // over their 2.
        ui::Layout* panel = ui::Layout::create();
        panel->setTouchEnabled(true);
        panel->setContentSize(Size(380, 190));
        panel->setPosition(Vec2(4536, 420) + Vec2(kStreetOrigin - kStreetPeriod * k, voff));
        innerContainer()->addChild(panel, 4);
        m_copyItems[k].push_back(panel);
        panel->addTouchEventListener([](Ref*, ui::Widget::TouchEventType type) {
            if (type != ui::Widget::TouchEventType::ENDED) return;
            log("more game");
            QPXMoreGameManager::getInstance()->show(2, nullptr);
        });

        // x is a running edge: half a letter's width is added before placing it and half after.
        // Two letters 40 wide would land at 20 and 60 from the start. The third argument of
        // doExchangeAction grows by 0.2 per letter, from 0 to 1.8.
        double x = kStreetOrigin + 4540 - kStreetPeriod * k;
        for (int n = 0; n < 10; ++n) {
            char first[64];
            char second[64];
            std::snprintf(first, sizeof(first), "map/more/1_%02d.png", n + 1);
            std::snprintf(second, sizeof(second), "map/more/2_%02d.png", n + 1);
            ExchangeSprite* letter = ExchangeSprite::create(first, second);
            innerContainer()->addChild(letter, 2);
            letter->doExchangeAction(0.6f, -2, n * 0.2f, 5.0f);
            x += letter->getContentSize().width / 2;
            letter->setPosition(x, 513 + voff);
            x += letter->getContentSize().width / 2;
            m_copyItems[k].push_back(letter);
        }
    }
}

// The car belongs to neither copy and is not in m_copyItems, so wrapping does not move it. The
// timer is set up only when the car exists, which is why its callback uses m_pCar unchecked.
void StreetViewScene::_addCar() {
    m_pCar = Armature::create(kStreetArmature);
    if (!m_pCar) return;  // logged by the armature; the street drives without it
    innerContainer()->addChild(m_pCar, 3);
    m_pCar->getAnimation()->play("car", -1, -1);
    _carMove();
    schedule(
        [this](float) {
            // Measured on screen rather than in the street, because scrolling carries the car
            // along as well: a long swipe can push it past the margin just as driving can.
            const double x = m_pCar->getParent()->convertToWorldSpace(m_pCar->getPosition()).x;
            if (x < -kCarMargin || x > Director::getInstance()->getVisibleSize().width + kCarMargin) _carMove();
        },
        0.1f, REPEAT_FOREVER, 0.0f, "carSchedule");
}

// Picks a side at random: 0 starts beyond the right edge and drives left, 1 starts beyond the left
// edge and drives right, with the x scale mirrored to match. The start is a screen point converted
// into the container's space, so the car appears near the player wherever the street is scrolled
// to.
void StreetViewScene::_carMove() {
    const long side = lrand48() % 2;
    const double width = Director::getInstance()->getVisibleSize().width;
    const Vec2 start = side == 0 ? Vec2(width + kCarSideOffset, kCarHeight) : Vec2(-kCarSideOffset, kCarHeight);
    const double direction = side == 0 ? -1 : 1;
    // The old drive has to stop first; otherwise both moves would act on the car together,
    // doubling its speed or cancelling each other out.
    m_pCar->stopActionByTag(kCarActionTag);
    m_pCar->setPosition(m_pCar->getParent()->convertToNodeSpace(start));
    Action* drive = MoveBy::create(static_cast<float>(kCarDistance / kCarSpeed), Vec2(kCarDistance * direction, 0));
    drive->setTag(kCarActionTag);
    m_pCar->runAction(drive);
    m_pCar->setScaleX(direction);
}

void StreetViewScene::_addModelAnimation() {
    m_nModelId = clampedModel(GameData::getInstance()->getModelId());
    const std::string file = modelFile(m_nModelId);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    char name[32];
    std::snprintf(name, sizeof(name), "model%d", m_nModelId + 1);
    m_pModel = Armature::create(name);
    if (m_pModel) {
        addChild(m_pModel, 3);
        m_pModel->setScale(0.75);
        // Models 0 and 1 stand at the right border, 2 and 3 at the left. The model is a child of
        // the layer, not of the scroll view, so it stays in place while the street moves.
        _G_SetPositon(m_pModel, 150, -30, m_nModelId < 2 ? kBorderRight : kBorderLeft, kBorderBottom);
        m_pModel->getAnimation()->play("2", -1, -1);
        // Movement "2" plays first and hands over to "map_1" on completion. The name check keeps
        // the completion of "map_1" itself from starting it again.
        m_pModel->getAnimation()->setMovementEventCallFunc(
            [](Armature* armature, MovementEventType type, const std::string& movement) {
                if (type == MovementEventType::COMPLETE && movement == "2")
                    armature->getAnimation()->play("map_1", -1, -1);
            });
    }
    // The greeting plays even when the model's armature could not be made. The id is kept so that
    // onExit can stop the sound.
    m_uVoiceId = SimpleAudioEngine::getInstance()->playEffect(kGreetings[m_nModelId], false, 1.0f, 0.0f, 1.0f);
}

void StreetViewScene::onEnter() {
    StudioLayer::onEnter();
    // Exact reverse of the sum in onExit, which adds half the inner width before storing.
    const Vec2 start(s_startPos.x - kInnerWidth / 2, Director::getInstance()->getVisibleOrigin().y);
    m_pScrollView->setInnerContainerPosition(start);
    m_lastInnerPos = m_pScrollView->getInnerContainerPosition();
    // A zero movement leaves the ground where it is and only wraps the copies around the restored
    // position.
    _scrollItems(Vec2::ZERO);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
    // The next scene asks the audio utility for its own track; the utility
    // must know that the street's track is what plays now, or a scene whose
    // track it still remembers as current would keep the street's music.
    AudioUtil::getInstance()->m_sMusicPath = kMusic;
}

void StreetViewScene::onEnterTransitionDidFinish() {
    AdsManager::getInstance()->removeAds(kAdsTypeBanner);
    Analytics::getInstance()->sendScreenEvent(kScreenName);
    StudioLayer::onEnterTransitionDidFinish();
    // The opening scroll takes 15 s and runs only until a first onExit has replaced the initial
    // offset.
    if (s_startPos.x == kFirstVisitOffset) m_pScrollView->scrollToPercentHorizontal(50.015f, 15.0f, false);
    _checkRewarding();
}

void StreetViewScene::onExit() {
    StudioLayer::onExit();
    const long long offset =
        static_cast<long long>(std::trunc(m_pScrollView->getInnerContainerPosition().x + kInnerWidth / 2));
    // The street repeats every period, so whole periods can be dropped. If the period were 7000,
    // an offset of 15000 would be stored as 1000; % keeps the sign, so -15000 would become -1000.
    s_startPos.x = static_cast<float>(offset % static_cast<long long>(kStreetPeriod));
    // Without this a greeting still playing would be heard on into the next scene.
    SimpleAudioEngine::getInstance()->stopEffect(m_uVoiceId);
}

// Takes the horizontal movement since the last call; delta.y is ignored. The ground gets its share
// first, then each copy is checked on its own and moved as a whole, anchor and pieces by the same
// amount.
void StreetViewScene::_scrollItems(const Vec2& delta) {
    m_pBottomLayer->setPositionX(m_pBottomLayer->getPositionX() + delta.x * kParallax);
    for (int i = 0; i < 2; ++i) {
        Node* anchor = m_copyAnchors[static_cast<size_t>(i)];
        // A restored position may lie many periods away: jump until the
        // copy is back within reach of the window.
        for (;;) {
            // Distance is taken from the middle of the copy. A jump covers two periods because the
            // other copy fills the one in between. kWrapDistance must be at least one period: with
            // a smaller value a jump could land beyond the opposite limit, and the loop would
            // throw the copy back and forth without end.
            const double w = anchor->convertToWorldSpace(Vec2(kStreetPeriod / 2, 0)).x;
            double shift = 0;
            if (w > kWrapDistance)
                shift = -2 * kStreetPeriod;
            else if (w < -kWrapDistance)
                shift = 2 * kStreetPeriod;
            else
                break;
            anchor->setPositionX(anchor->getPositionX() + shift);
            for (Node* node : m_copyItems[i]) {
                node->setPositionX(node->getPositionX() + shift);
                char text[64];
                std::snprintf(text, sizeof(text), "node:(%.2f)", node->getPositionX());
                log("%s : %s", "_scrollItems", text);
            }
        }
    }
}

// Before the pop-up has ever been shown, having entered a rewardable game opens it; afterwards the
// rewarding service decides. The button pulses only in the remaining case: never shown, no such
// game entered, yet a reward is due.
void StreetViewScene::_checkRewarding() {
    const bool shown = UserDefault::getInstance()->getBoolForKey(kFirstDisplayKey, false);
    const bool entered = SceneEnterController::s_bEnteredRewardableGames;
    RewardingService* rewards = RewardingService::getInstance();
    if (!shown && entered) {
        _popRewardLayer();
        return;
    }
    if (shown && rewards->shouldRewading()) {
        _popRewardLayer();
        return;
    }
    if (rewards->shouldRewading() && m_pButtonLayer && !m_pButtonLayer->getChildren().empty()) {
        ui::Widget* button = ui::Helper::seekWidgetByName(m_pButtonLayer->getChildren().at(0), kRewardButton);
        if (!button) return;
        // Clears an earlier pulse, so that repeated calls do not stack scale actions on the
        // button.
        button->stopAllActions();
        button->runAction(Sequence::create(
            Repeat::create(Sequence::create(ScaleTo::create(0.5f, 1.05), ScaleTo::create(0.5f, 0.95)), kEndless),
            ScaleTo::create(0.25f, 1.0)));
    }
}

// The first-display flag is written only once a pop-up really exists, so a failed attempt does not
// use up the first showing. The flush saves it at once.
void StreetViewScene::_popRewardLayer() {
    RewardingLayer* popup = RewardingLayer::showInNode(this, false);
    if (!popup) return;
    // This layer is shifted by scene(), so the screen corner has to be converted into its space
    // for the pop-up to line up with the visible area.
    popup->setPosition(convertToNodeSpace(Director::getInstance()->getVisibleOrigin()));
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey(kFirstDisplayKey, false)) {
        store->setBoolForKey(kFirstDisplayKey, true);
        store->flush();
    }
}

void StreetViewScene::_popDialog() { showHomeDialog(false); }

bool StreetViewScene::onBackKeyDown() {
    showHomeDialog(true);
    return true;
}

// Shared by star 0 and the back key. Nothing is left until the dialog's callback runs goHome;
// fromBackKey changes only what gets logged.
void StreetViewScene::showHomeDialog(bool fromBackKey) {
    PopDialog* dialog = PopDialog::showInNode(this, kBackQuestion, false, [this, fromBackKey] { goHome(fromBackKey); });
    if (dialog) dialog->setPosition(convertToNodeSpace(Director::getInstance()->getVisibleOrigin()));
}

void StreetViewScene::goHome(bool fromBackKey) {
    // The claim comes first, so a second confirmation, or one after a star has started a
    // hand-over, ends here before the screen is locked.
    if (!SceneController::getInstance()->startLeaving()) return;
    UtilSet::getInstance()->lockScreen();
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("StreetViewScene: no loading scene; staying in the street");
        // Both the lock and the claim are undone, or the player would be stuck in a street that
        // takes no input and whose exits refuse to start.
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    if (fromBackKey) log("onBackKeyDown");
    // The callback builds the home scene later, at the controller's request. It captures just the
    // flag and not this, since the street may already be gone by then.
    controller->setNextScene([fromBackKey]() -> Scene* {
        if (fromBackKey) log("onBackKeyDown Request Next Scene!");
        Scene* home = HomeScene::scene();
        return home ? MyTransitionFadeOut::create(1.0f, home) : nullptr;
    });
    if (fromBackKey) log("onBackKeyDown replace Scene!");
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsCrosspromo, false);
    if (fromBackKey) log("onBackKeyDown replace Scene Finish!");
}
