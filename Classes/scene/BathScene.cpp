/*
 * Runs a bath in which tools from a paged bar colour the water, show candles, release fish, wash
 * and rinse the model and dry her hair. A tool is recognised by its page and index on the bar, and
 * the tool hooks and logic events choose an effect from that place. Effects are bones shown or
 * faded on the model's armature, or sprites and particles layered around it by z-order. Closing
 * her eyes stops the blink timer and opening them starts it again, so begin and end hooks must
 * cover the same tools. Both ways out first claim the leave, then lock the screen and pass through
 * a loading scene.
 */
#include "scene/BathScene.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/BubbleLogics.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scheduler/Scheduler.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

using namespace engine;

namespace {

const char* const kModuleName = "Bath";
const char* const kLayoutFile = "studio/ui/bath.json";
// An armature is loaded by file path and then created by name, so a path and its name must be
// changed together. The destructor drops the data by the same paths.
const char* const kModelFile = "studio/animation/bath/model/VORN7314_Bath.ExportJson";
const char* const kModelName = "VORN7314_Bath";
const char* const kFishFile = "studio/animation/bath/fish/VORN7314_Bath_Fish.ExportJson";
const char* const kFishName = "VORN7314_Bath_Fish";
const char* const kCandleFile = "studio/animation/bath/VORN7314_bath_candle.ExportJson";
const char* const kCandleName = "VORN7314_bath_candle";
const char* const kToolTable = "content/bath/BathConfig.csv";
const char* const kBlinkKey = "EyeAnimation";
const char* const kWaterAnimation = "HairWater";

// The pattern must hold exactly one int conversion; text beyond 255 characters is cut off. For
// example, format("candle_%d_in", 2) gives "candle_2_in".
std::string format(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Here m counts from 1: modelPicture(4, "eye") gives "studio/animation/bath/model/model4/eye.png".
std::string modelPicture(int m, const char* name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "studio/animation/bath/model/model%d/%s.png", m, name);
    return buffer;
}

// Gives null for a missing armature, a missing bone or a bone with nothing on display, so callers
// must test the result before using it.
Node* displayOf(Armature* armature, const char* bone) {
    Bone* b = armature ? armature->getBone(bone) : nullptr;
    return b ? b->getDisplayRenderNode() : nullptr;
}

// The cast is unchecked: the events routed to logicMove and logicDone must carry a LogicData as
// their user data.
LogicData* payload(EventCustom* event) { return event ? static_cast<LogicData*>(event->getUserData()) : nullptr; }

}  // namespace

// These flags are static, so the animation callbacks that clear them need not capture the scene.
bool BathScene::s_bCandleBusy = false;
bool BathScene::s_bWaterBusy = false;

// ---------------------------------------------------------------- making

Scene* BathScene::scene() { return layerScene<BathScene>(); }

BathScene::BathScene() {
    // A bath left in the middle of a candle movement or a water change never
    // ran the step that clears its flag.
    s_bCandleBusy = false;
    s_bWaterBusy = false;
    setName(kModuleName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kModuleName);
}

BathScene::~BathScene() {
    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    data->removeArmatureFileInfo(kCandleFile);
    data->removeArmatureFileInfo(kModelFile);
    data->removeArmatureFileInfo(kFishFile);
    // The children go before the texture clean-up, because textures still held by living sprites
    // would count as used and stay in memory.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModuleName);
}

// Only a layout that fails to load makes init fail. A missing tool bar, particle effect or button
// layer is skipped, and later code tests those pointers.
bool BathScene::init() {
    if (!BathLayer::initWithFile(kLayoutFile)) return false;
    setBackground("content/bg/bath.jpg");
    initArmature();

    ToolManager* manager = ToolManager::getInstance();
    // The manager is a singleton, so what it holds is cleared before this scene's content layer is
    // registered and its tools are loaded.
    manager->clear(true);
    manager->registerManager(m_pContentLayer, 50);
    m_pToolBar = loadTools(kToolTable, 300, 0);
    if (m_pToolBar) {
        m_pToolBar->setAnchorPoint(Vec2(0.5, 0));
        _G_SetPositon(m_pToolBar, 320, 5, kBorderDesign, kBorderBottom);
        addToUILayer(m_pToolBar, 50);
        // The bar opens on page 7; onEnterTransitionDidFinish scrolls it to page 1 the first time
        // the scene is entered.
        m_pToolBar->setPage(7);
        m_pToolBar->setIndicate("content/spa/point_1.png", "content/spa/point_2.png");
    }
    // Must follow loadTools, since the badges are put on tools looked up in the bar.
    lockTools();

    // The tub and the head: invisible areas whose world rectangles the tool
    // rules test touches against.
    const AffineTransform toWorld = m_pContentLayer->getNodeToWorldTransform();
    // Width and height come first, then the centre. Before any border adjustment the tub spans x
    // 90 to 550 and y 200 to 360, and the head x 120 to 520 and y 350 to 610, so they overlap by
    // 10 units. A layer that can't be made gives an empty rectangle.
    auto area = [this, &toWorld](double w, double hgt, float x, float y) {
        LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 0), w, hgt);
        if (!layer) return Rect();
        // The anchor has to count for the position, or x and y would not be the centre of the
        // area.
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint(Vec2(0.5, 0.5));
        _G_SetPositon(layer, x, y, kBorderDesign, kBorderDesign);
        addToContentLayer(layer, 0);
        return toWorld.applyRect(layer->getBoundingBox());
    };
    m_tubRect = area(460, 160, 320, 280);
    m_headRect = area(400, 260, 320, 480);

    m_pHotAir = ParticleSystemQuad::create("particle/bath_hot_air.plist");
    if (m_pHotAir) {
        _G_SetPositon(m_pHotAir, 320, 150, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pHotAir, 0);
    }
    m_pBubbles = ParticleSystemQuad::create("particle/bath_bubble.plist");
    if (m_pBubbles) {
        _G_SetPositon(m_pBubbles, 320, 150, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pBubbles, 0);
    }

    m_pButtonLayer = UIButtonLayer::create("studio/ui/btn_1.json", true);
    if (m_pButtonLayer) {
        m_pButtonLayer->setCurrentAdsState(true);
        m_pButtonLayer->setFlurryKey(kModuleName);
        addToUILayer(m_pButtonLayer, 100);
    }

    m_bZoomed = false;
    m_nPreviousPage = 0;
    AudioUtil* audio = AudioUtil::getInstance();
    audio->playEffect("sound/model/Bath/bath_It is a lot pressure.mp3", false);
    audio->playEffect("sound/ui/Notification_blip.mp3", false);
    return true;
}

void BathScene::initModel() {
    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    // The file data must be registered before Armature::create can find the armature by its name.
    data->addArmatureFileInfo(kModelFile);
    m_pModel = Armature::create(kModelName);
    if (m_pModel) {
        _G_SetPositon(m_pModel, 320, 480, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pModel, -1);
    } else {
        // The armature reader has named the file and why it failed.
        log("BathScene: no model armature '%s'", kModelName);
    }
    data->addArmatureFileInfo(kFishFile);
    m_pFish = Armature::create(kFishName);
    if (m_pFish) {
        // The fish stay hidden until playFishAnimation, which also reads this visibility to tell
        // whether they are already swimming.
        m_pFish->setVisible(false);
        _G_SetPositon(m_pFish, 320, 480, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pFish, -1);
    }
    if (m_pModel) UtilSet::getInstance()->setBonesBlendFuncAlpha(m_pModel);
    // Cached under the key that closeEyesWithWater uses to fetch the running water.
    addAnimationToCache(kWaterAnimation,
                        {"bath/waterrun/water_run1.png", "bath/waterrun/water_run2.png", "bath/waterrun/water_run3.png"},
                        0.2f, -1, false);
}

void BathScene::initArmature() {
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kCandleFile);
    // The three candles are copies of one armature, and the animation played decides which candle
    // a copy shows. They are stored in creation order, the order changeCandle indexes: candle 1
    // lies at z -4, candle 3 at -3 and candle 2 at -2, all behind the model at -1.
    for (int z : {-4, -3, -2}) {
        Armature* candle = Armature::create(kCandleName);
        if (!candle) continue;
        candle->setVisible(false);
        _G_SetPositon(candle, 320, 480, kBorderDesign, kBorderDesign);
        addToContentLayer(candle, z);
        m_vCandles.push_back(candle);
    }
}

void BathScene::replaceModel() {
    // Model ids count from 0 but the picture folders from 1, so id 0 uses "model1". The "replace"
    // pictures are shared by all models, while those from modelPicture differ for each.
    const int m = GameData::getInstance()->getModelId() + 1;
    const char* const replace = "studio/animation/bath/model/replace/";
    changeBoneSkin("bathrobe", std::string(replace) + "bathrobe_bath.png");
    changeBoneSkin("facial_dullness", std::string(replace) + "facial_dullness.png");
    changeBoneSkin("dead_skin", std::string(replace) + "dead_skin.png");
    changeBoneSkin("h_white_eye", std::string(replace) + "h_white_eye.png");
    changeBoneSkin("h_eyelash", std::string(replace) + "h_eyelash.png");
    changeBoneSkin("h_eye_1", modelPicture(m, "eye"));
    changeBoneSkin("h_eye_2", modelPicture(m, "eye"));
    changeBoneSkin("towel_on_hair1", modelPicture(m, "towel_on_hair"));
    changeBoneSkin("wet_hair", modelPicture(m, "wet_hair"));
    changeBoneSkin("mess_hair", modelPicture(m, "dry_hair"));
    changeBoneSkin("model_0", modelPicture(m, "h_model"));
    changeBoneSkin("h_close_eye", modelPicture(m, "h_close_eye"));
    changeBoneSkin("brow", modelPicture(m, "brow"));
    changeBoneSkin("h_model1", modelPicture(m, "h_model1"));
    changeBoneSkin("brow_1", modelPicture(m, "brow_1"));
    changeBoneSkin("brow_2", modelPicture(m, "brow_2"));
    // Only the model with id 3 (folder number 4) gets its own dark circles; the others keep the
    // skin from the armature.
    if (m == 4) changeBoneSkin("dark_circles", "content/bath/dark_circles1.png");
}

void BathScene::preHideModel() {
    // The starting look: eyes open, no running water, and robe, towel and dry hair put away.
    // pageChange, logicMove and the eye methods bring most of these bones back when they are
    // needed.
    for (const char* bone : {"h_eye", "lush_bath_bomb_water", "model_0", "mess_hair", "conditioner_on_hair",
                             "h_close_eye", "water_run", "bathrobe", "towel_on_hair1"}) {
        hideBone(bone);
    }
    showBone("cream");
}

// ---------------------------------------------------------------- stage

void BathScene::onEnter() {
    BathLayer::onEnter();
    AudioUtil* audio = AudioUtil::getInstance();
    audio->m_sMusicPath = "";
    audio->playBackGroundMusic("sound/bg/home-to-carolina.mp3");
    // The delegate captures this scene, so onExit has to clear it; it is set again at each entry.
    RewardingService::getInstance()->setUnLockedDelegate([this](int claimed) { rewardCallback(claimed); });
    armBlink();
}

void BathScene::onEnterTransitionDidFinish() {
    BathLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->sendScreenEvent("lumiere2.0_core_bath");
    // Later entries leave the bar on the page the player had reached.
    if (!m_bFirstEntry) return;
    m_bFirstEntry = false;
    if (!m_pToolBar) return;
    // The bar is marked busy until the scroll reports its end. The callback captures the bar and
    // not the scene, as the bar is all it touches.
    m_pToolBar->m_bBusy = true;
    ToolPageControl* bar = m_pToolBar;
    bar->scrollToPage(1, 1.0f, [bar](int) { bar->m_bBusy = false; });
}

void BathScene::onExit() {
    AudioUtil::getInstance()->stopBackGroundMusic();
    // Cleared because the service is a singleton and would otherwise keep a callback into a scene
    // that has left the stage.
    RewardingService::getInstance()->setUnLockedDelegate(nullptr);
    disarmBlink();
    BathLayer::onExit();
}

void BathScene::armBlink() {
    // The interval is drawn once per arming, between 5 and 8 seconds, and holds until the timer is
    // armed again. The first blink comes after the 3 second delay, and the key lets disarmBlink
    // stop just this timer.
    const float interval = UtilSet::getInstance()->randomF(5, 8, 2);
    schedule([this](float dt) { blink(dt); }, interval, REPEAT_FOREVER, 3.0f, kBlinkKey);
}

void BathScene::disarmBlink() { unschedule(kBlinkKey); }

void BathScene::blink(float) {
    if (m_pModel) m_pModel->getAnimation()->play("Animation1");
}

// ---------------------------------------------------------------- pages

void BathScene::pageChange(int page) {
    BathLayer::pageChange(page);
    // Dryer progress does not survive a page change: 20 moves made before leaving the page count
    // for nothing on return.
    m_nDryerMoves = 0;
    // Page 5 is the drying page. Going 4, 5, 6, 7 zooms in at 5, zooms out at 6 and does neither
    // at 7. The tests on the previous page and m_bZoomed keep the two branches alternating, which
    // the relative moves depend on.
    if (page == 5 && m_nPreviousPage != 5) {
        m_bZoomed = true;
        if (m_pHotAir && m_pBubbles) {
            // The model is at z -1, so -2 puts steam and bubbles behind her while she is zoomed,
            // and 0 brings them back in front.
            m_pHotAir->setLocalZOrder(-2);
            m_pBubbles->setLocalZOrder(-2);
        }
        fadeBoneSkinIn("bathrobe", 0.3f);
        fadeBoneSkinIn("model_0", 0.3f);
        // ScaleTo is absolute but MoveBy is relative, so this offset and the one for zooming out
        // must stay exact opposites: a model at (320, 480) goes to (335, 435) and back. If they
        // differed, she would drift with every visit to the page.
        if (m_pModel)
            m_pModel->runAction(Spawn::create(ScaleTo::create(0.5f, 1.5f), MoveBy::create(0.5f, Vec2(15, -45))));
    } else if (m_bZoomed && m_nPreviousPage != page) {
        m_bZoomed = false;
        fadeBoneSkinOut("model_0", 0.5f);
        fadeBoneSkinOut("bathrobe", 0.5f);
        // Wet hair returns while towel and dry hair fade, so each visit to the drying page starts
        // with wet hair.
        fadeBoneSkinIn("wet_hair", 0.3f);
        fadeBoneSkinOut("towel_on_hair1", 0.5f);
        fadeBoneSkinOut("mess_hair", 0.5f);
        if (m_pModel)
            m_pModel->runAction(Spawn::create(ScaleTo::create(0.5f, 1.0f), MoveBy::create(0.5f, Vec2(-15, 45))));
        if (m_pHotAir && m_pBubbles) {
            m_pHotAir->setLocalZOrder(0);
            m_pBubbles->setLocalZOrder(0);
        }
    }
    m_nPreviousPage = page;
}

// ---------------------------------------------------------------- places

Tool* BathScene::toolAt(int page, int index) const { return m_pToolBar ? m_pToolBar->getTool(page, index) : nullptr; }

bool BathScene::isTool(Tool* tool, int page, int index) const {
    // The test for null matters: toolAt gives null for a missing place, and a null tool would
    // otherwise match it.
    return tool && tool == toolAt(page, index);
}

// Indexes count from 1 and 0 means no match, so the result serves both as a condition and as a
// number. The third tool on page 2 gives 3 for indexAmong(tool, 2, 4).
int BathScene::indexAmong(Tool* tool, int page, int count) const {
    for (int i = 1; i <= count; ++i)
        if (isTool(tool, page, i)) return i;
    return 0;
}

bool BathScene::isLocked(Tool* tool) const {
    // The badge itself is the locked state; no separate flag exists. lockTools locks a tool by
    // adding the badge and rewardCallback unlocks it by removing it.
    return tool && dynamic_cast<Sprite*>(tool->getChildByTag(kRewardBadgeTag)) != nullptr;
}

bool BathScene::touchInside(Tool* tool, const Rect& rect) const {
    // The rectangle must be in world coordinates like the touch location. A tool without a current
    // touch is inside nothing.
    return tool && tool->m_pTouch && rect.containsPoint(tool->m_pTouch->getLocation());
}

bool BathScene::isColorBallInRect(Tool* tool) { return touchInside(tool, m_tubRect); }

Rect BathScene::headSeen() const {
    // Zoomed on for drying, her hair stands well above and beside the head
    // rectangle: the dryer and the towel worked over it count too.
    Node* hair = displayOf(m_pModel, "wet_hair");
    // Without a hair picture the plain head rectangle has to do.
    if (!hair) return m_headRect;
    // Worked out at each call, because the model's zoom changes the size and place of the hair on
    // screen.
    const Rect box = hair->getNodeToWorldTransform().applyRect(Rect(Vec2(0, 0), hair->getContentSize()));
    // The result covers both boxes to the left, right and top but keeps the head's lower edge, so
    // hair hanging below it adds nothing. A head of x 120 to 520, y 350 to 610 with hair of x 20
    // to 620, y 300 to 820 gives x 20 to 620, y 350 to 820.
    const double left = std::min(m_headRect.getMinX(), box.getMinX());
    const double right = std::max(m_headRect.getMaxX(), box.getMaxX());
    const double top = std::max(m_headRect.getMaxY(), box.getMaxY());
    return Rect(left, m_headRect.getMinY(), right - left, top - m_headRect.getMinY());
}

// ---------------------------------------------------------------- rewards

void BathScene::lockTools() {
    m_mRewardTools.clear();
    // Maps a reward id to the page and index of its tool: reward 0 unlocks tool 6 on page 1, the
    // one that starts the fish. lockTools and rewardCallback both walk this map, so a further
    // reward needs only an entry here.
    m_mRewardTools[0] = {1, 6};
    RewardingService* rewards = RewardingService::getInstance();
    for (const auto& [reward, place] : m_mRewardTools) {
        // A reward that is already free gets no badge, and its tool works at once.
        if (rewards->isFree(reward, -1)) continue;
        Tool* tool = toolAt(place.first, place.second);
        Sprite* badge = Sprite::create("content/lock_reward.png");
        if (!tool || !badge) continue;
        badge->setTag(kRewardBadgeTag);
        badge->setLocalZOrder(65535);
        badge->setPosition(tool->getContentSize().width / 2, tool->getContentSize().height / 2);
        tool->addSlefChild(badge, false);
    }
}

void BathScene::rewardCallback(int) {
    RewardingService* rewards = RewardingService::getInstance();
    // The claimed number is ignored and every reward is asked about again. Repeated calls do no
    // harm, since a tool whose badge is gone is passed over.
    for (const auto& [reward, place] : m_mRewardTools) {
        if (!rewards->isFree(reward, -1)) continue;
        Tool* tool = toolAt(place.first, place.second);
        if (!tool) continue;
        if (auto* badge = dynamic_cast<Sprite*>(tool->getChildByTag(kRewardBadgeTag)))
            badge->removeFromParentAndCleanup(true);
    }
}

void BathScene::refuse(Tool* tool) {
    ToolManager* manager = ToolManager::getInstance();
    // The tool is taken out of use before its after effect runs and the reward layer opens over
    // the scene.
    manager->toolExitUse();
    manager->executeEffect(tool, tool->m_nAfterEffect, manager->m_vAfterEffects, true);
    RewardingLayer::showInNode(this, true);
}

// ---------------------------------------------------------------- eyes

void BathScene::closeEyes() {
    // The timer stops first, as a later blink would start the armature's animation again while the
    // closed eye is showing.
    disarmBlink();
    if (m_pModel) m_pModel->getAnimation()->stop();
    showBone("h_close_eye");
}

void BathScene::closeEyesWithWater() {
    disarmBlink();
    if (m_pModel) m_pModel->getAnimation()->stop();
    // Like closeEyes, but with the cached water animation running over her. It must be undone by
    // waterOffOpenEyes, because openEyes leaves the water on.
    runBoneAction("water_run", getAnimateByKey(kWaterAnimation));
    showBone("h_close_eye");
}

void BathScene::openEyes() {
    hideBone("h_close_eye");
    armBlink();
}

void BathScene::waterOffOpenEyes() {
    // The animation is stopped as well as hidden, so that it does not go on running unseen.
    stopBoneAllAction("water_run");
    hideBone("water_run");
    hideBone("h_close_eye");
    armBlink();
}

// ---------------------------------------------------------------- tool hooks

void BathScene::toolBegin(Tool* tool) {
    if (!tool) return;
    // Locked tools are turned away before any effect begins; toolMove and logicMove ignore them
    // for the rest of the touch.
    if (isLocked(tool)) {
        refuse(tool);
        return;
    }
    AudioUtil* audio = AudioUtil::getInstance();
    UtilSet* util = UtilSet::getInstance();
    if (isTool(tool, 1, 6)) {
        if (tool->m_pUseImg) tool->m_pUseImg->setVisible(true);
        tool->moveUseToTouchPos(true);
        // A hint for the fish tool: a hand glides in one second from the finger to (350, 300), a
        // point within the tub area, then removes itself. The touch is converted to content layer
        // coordinates because the hand is a child of that layer.
        if (Sprite* hand = Sprite::create("content/bath/tips_hand.png")) {
            const Vec2 start = tool->m_pTouch ? m_pContentLayer->convertToNodeSpace(tool->m_pTouch->getLocation())
                                              : Vec2(0, 0);
            hand->setPosition(start);
            addToContentLayer(hand, 100);
            hand->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(350, 300)), Place::create(start),
                                             RemoveSelf::create()));
        }
        audio->playEffect("sound/tool/pick_box7.mp3", false);
    } else if (indexAmong(tool, 3, 3)) {
        closeEyes();
        audio->randSay(util->randomF(10, 20, 2), std::vector<std::string>{
                                                     "sound/model/Spa/spa_hmm,your hands feel so soft.mp3",
                                                     "sound/model/Bath/bath_be careful with my eyes.mp3"});
    } else if (isTool(tool, 3, 5) || isTool(tool, 4, 2)) {
        closeEyesWithWater();
    } else if (isTool(tool, 4, 1)) {
        closeEyes();
        audio->randSay(util->randomF(10, 18, 2), "sound/model/Bath/bath_My hair's gonna shine.mp3");
    } else if (isTool(tool, 5, 1)) {
        closeEyes();
    } else if (isTool(tool, 5, 2)) {
        // The towel faded away the last time it went onto her hair; the
        // one now in her hand is seen again under the finger.
        if (Sprite* use = tool->m_pUseImg) use->setOpacity(255);
        closeEyes();
        audio->randSay(util->randomF(10, 18, 2),
                       std::vector<std::string>{"sound/model/Bath/bath_you are doing a great job.mp3",
                                                "sound/model/Bath/bath_i feel so much better.mp3"});
    }
}

void BathScene::putBackDroppedPicture(Tool* tool) {
    Sprite* use = tool->m_pUseImg;
    if (!use) return;
    // The tool is locked against actions during the 0.2 second fade, and the callback unlocks it
    // once the picture is ready for its next use.
    tool->setActionLock(true);
    use->runAction(Sequence::create(FadeOut::create(0.2f), CallFunc::create([tool, use] {
                                        // Hidden before it is moved home and made opaque again, so
                                        // the picture is not seen jumping back to its place.
                                        use->setVisible(false);
                                        use->setPosition(tool->m_useOriginPos);
                                        use->setOpacity(255);
                                        tool->setActionLock(false);
                                    })));
    if (tool->m_pSelectImg) tool->m_pSelectImg->runAction(FadeIn::create(1.0f));
}

void BathScene::toolMove(Tool* tool) {
    if (!tool || isLocked(tool)) return;
    // The picture must still be showing: once it has been dropped and hidden, further moves of the
    // same finger start nothing.
    const bool useShown = tool->m_pUseImg && tool->m_pUseImg->isVisible();
    // The index of the bath bomb is also the number of the water picture, so the second tool on
    // page 2 brings water 2.
    if (const int bomb = indexAmong(tool, 2, 4)) {
        if (isColorBallInRect(tool) && useShown) {
            changeWaterColor(bomb);
            // The picture goes back even if changeWaterColor ignored the drop because an earlier
            // change was still running.
            putBackDroppedPicture(tool);
        }
    } else if (isTool(tool, 1, 6)) {
        if (isColorBallInRect(tool) && useShown) {
            playFishAnimation();
            putBackDroppedPicture(tool);
        }
    }
}

void BathScene::toolEnd(Tool* tool) {
    if (!tool) return;
    // This list must match the tools whose eyes toolBegin closes without water, and the next
    // branch those closed with water. A tool missing here would leave her eyes shut and the blink
    // timer off.
    if (indexAmong(tool, 3, 3) || isTool(tool, 4, 1) || isTool(tool, 5, 1) || isTool(tool, 5, 2)) {
        openEyes();
    } else if (isTool(tool, 3, 5) || isTool(tool, 4, 2)) {
        waterOffOpenEyes();
    } else if (isTool(tool, 5, 3)) {
        // Carried back down onto the bar, "next" has only been put back.
        if (!carriedBackOntoToolBar(tool)) transactionScene();
    }
}

void BathScene::toolClick(Tool* tool) {
    if (!tool) return;
    if (isLocked(tool)) {
        refuse(tool);
        return;
    }
    // Tools 2 to 4 on page 1 switch candles 1 to 3; tool 1 on that page is no candle and does
    // nothing here.
    if (const int index = indexAmong(tool, 1, 4); index >= 2) {
        changeCandle(index - 1);
    } else if (isTool(tool, 5, 3)) {
        transactionScene();
    }
}

// ---------------------------------------------------------------- logic events

void BathScene::logicBegin(EventCustom*) {}

void BathScene::logicMove(EventCustom* event) {
    LogicData* data = payload(event);
    Tool* tool = data ? data->tool : nullptr;
    if (!tool || isLocked(tool)) return;
    if (isTool(tool, 5, 1)) {
        Node* mess = displayOf(m_pModel, "mess_hair");
        // With dry hair already showing, the dryer has nothing to do and its moves are not
        // counted.
        if (isBoneShow("mess_hair") && mess && mess->isVisible()) return;
        if (!touchInside(tool, headSeen())) return;
        // Drying takes 30 moves over the head: the first 29 return here and the 30th changes the
        // hair. They need not follow one another, as a move outside neither counts nor resets the
        // count.
        if (++m_nDryerMoves < 30) return;
        m_nDryerMoves = 0;
        // Made transparent first so that the fade in starts from nothing. Wet hair, towel and dry
        // hair replace one another, so showing one fades the other two.
        if (mess) mess->setOpacity(0);
        fadeBoneSkinOut("wet_hair", 0.5f);
        fadeBoneSkinOut("towel_on_hair1", 0.5f);
        fadeBoneSkinIn("mess_hair", 0.3f);
    } else if (isTool(tool, 5, 2)) {
        Node* towel = displayOf(m_pModel, "towel_on_hair1");
        if (isBoneShow("towel_on_hair1") && towel && towel->isVisible()) return;
        // Unlike the dryer, the towel needs just one move over the head.
        if (!touchInside(tool, headSeen())) return;
        if (towel) towel->setOpacity(0);
        fadeBoneSkinOut("wet_hair", 0.5f);
        fadeBoneSkinOut("mess_hair", 0.5f);
        fadeBoneSkinIn("towel_on_hair1", 0.3f);
        // The towel now lies on her hair, so the one under the finger fades; toolBegin makes it
        // opaque again for the next use.
        if (tool->m_pUseImg) tool->m_pUseImg->runAction(FadeOut::create(0.15f));
    }
}

void BathScene::logicDone(EventCustom* event) {
    LogicData* data = payload(event);
    Tool* tool = data ? data->tool : nullptr;
    if (!tool) return;
    if (indexAmong(tool, 3, 3)) {
        // What any of the three washers leaves behind goes to tool 5 on the same page, the shower
        // that can rinse it.
        handOverToShower(tool, 3, 5);
    } else if (isTool(tool, 4, 1)) {
        // The hair product's foam is the second shower's to rinse, as the
        // washers' bubbles are the first one's.
        handOverToShower(tool, 4, 2);
    } else if (isTool(tool, 7, 1)) {
        fadeBoneSkinIn("cream", 0.3f);
    }
}

void BathScene::handOverToShower(Tool* tool, int page, int index) {
    Tool* shower = toolAt(page, index);
    auto* rinse = shower ? dynamic_cast<Logic_4*>(shower->m_pLogic) : nullptr;
    // Works only if the shower's logic is a Logic_4; with another logic, a missing shower or a
    // tool without logic, nothing is handed over.
    if (rinse && tool->m_pLogic) rinse->addNode(tool->m_pLogic->m_vResults);
}

// ---------------------------------------------------------------- candles

void BathScene::changeCandle(int n) {
    // A click during another candle's movement is dropped, not queued, because one flag serves all
    // three candles.
    if (s_bCandleBusy || n < 1 || n > 3) return;
    // Candle 1 is the first armature, candle 2 the third, candle 3 the second.
    const size_t slot = n == 1 ? 0 : (n == 2 ? 2 : 1);
    if (slot >= m_vCandles.size()) return;
    Armature* candle = m_vCandles[slot];
    s_bCandleBusy = true;
    AudioUtil* audio = AudioUtil::getInstance();
    ArmatureAnimation* animation = candle->getAnimation();
    // Visibility decides the direction: a hidden candle comes in and a visible one goes out.
    // Clicking tool 3 asks for candle 2, which plays "candle_2_in" and then "candle_2_standby";
    // the next click plays "candle_2_out".
    if (!candle->isVisible()) {
        if (n == 1) audio->playEffect("sound/model/Bath/bath_hmm,lavender is my favourite.mp3", false);
        if (n == 2) audio->playEffect("sound/model/Bath/bath_ah,i am so relaxed.mp3", false);
        candle->setVisible(true);
        animation->play(format("candle_%d_in", n));
        animation->setMovementEventCallFunc([n](Armature* armature, MovementEventType type, const std::string&) {
            // Start and loop events are ignored; only the end of the entrance moves on to standby
            // and frees the flag.
            if (type != MovementEventType::COMPLETE) return;
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->getAnimation()->play(format("candle_%d_standby", n));
            s_bCandleBusy = false;
        });
    } else {
        audio->playEffect("sound/tool/Popping.mp3", false);
        animation->play(format("candle_%d_out", n));
        animation->setMovementEventCallFunc([](Armature* armature, MovementEventType type, const std::string&) {
            if (type != MovementEventType::COMPLETE) return;
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            // Hidden only after the leaving animation has ended, so that it can be seen and the
            // next click finds the candle hidden.
            armature->setVisible(false);
            s_bCandleBusy = false;
        });
    }
}

// ---------------------------------------------------------------- water

void BathScene::changeWaterColor(int n) {
    if (s_bWaterBusy) return;
    // Held until the flowers are in. The first change takes 1.15 + 0.5 = 1.65 seconds; later ones
    // first fade the old water for 1.15 seconds, 2.8 in all. Bombs dropped meanwhile change
    // nothing.
    s_bWaterBusy = true;
    AudioUtil* audio = AudioUtil::getInstance();
    // A whole number from 40 to 80 divided by 10 gives 4.0 to 8.0 in steps of a tenth: 57 becomes
    // 5.7.
    audio->randSay(static_cast<float>(UtilSet::getInstance()->random(40, 80)) / 10.0f,
                   std::vector<std::string>{"sound/model/Bath/bath_wow,just like a movie.mp3",
                                            "sound/model/Make/make_wow.mp3"});
    audio->playEffect("sound/tool/water_splash.mp3", false);
    if (!m_pWaterSprite) {
        m_pWaterSprite = Sprite::create(format("content/bath/flower&water/lush_bath_bomb_water%d_2.png", n));
        if (!m_pWaterSprite) {
            // Each early way out must clear the flag, or no later bomb could change the water.
            s_bWaterBusy = false;
            return;
        }
        // Starts transparent because showWater fades it in. At z -2 the water lies behind the
        // model.
        m_pWaterSprite->setOpacity(0);
        _G_SetPositon(m_pWaterSprite, 320, 150, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pWaterSprite, -2);
        showWater(n);
    } else {
        // The old water fades out completely before showWater swaps the picture, so the change of
        // colour is not seen as a jump.
        m_pWaterSprite->runAction(
            Sequence::create(FadeOut::create(1.15f), CallFunc::create([this, n] { showWater(n); })));
    }
}

void BathScene::showWater(int n) {
    Sprite* water = m_pWaterSprite;
    // Removes the flowers of the previous colour, which are children of the water sprite.
    water->removeAllChildren();
    // A temporary sprite loads the picture and lends its frame, so the water sprite keeps its
    // place and z-order. If the picture is missing, the old one stays.
    if (Sprite* picture = Sprite::create(format("content/bath/flower&water/lush_bath_bomb_water%d_2.png", n)))
        water->setSpriteFrame(picture->getSpriteFrame());
    water->runAction(Sequence::create(FadeIn::create(1.15f), CallFunc::create([water, n] {
                                          Sprite* flowers = Sprite::create(
                                              format("content/bath/flower&water/lush_bath_bomb_water%d_1.png", n));
                                          if (!flowers) {
                                              s_bWaterBusy = false;
                                              return;
                                          }
                                          flowers->setOpacity(0);
                                          // Children are placed in the water's own coordinates, so
                                          // half its size is its centre.
                                          flowers->setPosition(water->getContentSize().width / 2,
                                                               water->getContentSize().height / 2);
                                          water->addChild(flowers);
                                          flowers->runAction(Sequence::create(
                                              FadeIn::create(0.5f), CallFunc::create([] { s_bWaterBusy = false; })));
                                      })));
}

// ---------------------------------------------------------------- fish

void BathScene::playFishAnimation() {
    // Visible fish are still swimming, so a second drop does not restart them.
    if (!m_pFish || m_pFish->isVisible()) return;
    m_pFish->setVisible(true);
    m_pFish->getAnimation()->play("fish");
    fadeBoneSkinOut("dead_skin", 5.0f);
    AudioUtil::getInstance()->playEffect("sound/tool/bath_fish.mp3", false);
    Armature* model = m_pModel;
    m_pFish->getAnimation()->setMovementEventCallFunc(
        [model](Armature* fish, MovementEventType type, const std::string&) {
            if (type != MovementEventType::COMPLETE) return;
            fish->setVisible(false);
            // Hides the dead skin for good once the fish have finished, after the 5 second fade
            // begun above.
            if (Node* skin = displayOf(model, "dead_skin")) skin->setVisible(false);
        });
    // Flakes appear 4 seconds in, while the skin is still fading, at 130 units to each side of the
    // middle (320). The action runs on the scene and stops with it.
    runAction(Sequence::create(DelayTime::create(4.0f), CallFunc::create([this] {
                                   for (float x : {190.0f, 450.0f}) {
                                       auto* dust = ParticleSystemQuad::create("particle/bath_fish_deadskin.plist");
                                       if (!dust) continue;
                                       // Lets each effect remove itself when it has finished, as
                                       // no pointer to it is kept.
                                       dust->setAutoRemoveOnFinish(true);
                                       _G_SetPositon(dust, x, 310, kBorderDesign, kBorderDesign);
                                       addToContentLayer(dust, 0);
                                   }
                               })));
}

// ---------------------------------------------------------------- ways out

void BathScene::leaveTo(bool toSpa) {
    // The caller must already have won startLeaving and locked the screen. If the loading scene
    // can't be made, both are undone here, so the bath stays usable and the player can try again.
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("BathScene: no loading scene; staying in the bath");
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // The next scene is built when the controller calls this function, not now. It captures only
    // the choice of destination, so it does not depend on this bath still existing.
    controller->setNextScene([toSpa]() -> Scene* {
        Scene* next = toSpa ? SpaScene::scene() : StreetViewScene::scene();
        return next ? MyTransitionFadeOut::create(1.0f, next) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsNone, false);
}

void BathScene::transactionScene() {
    // The tool's end and its click can both lead here, and the back key can compete with them; the
    // first to claim the leave wins and the rest do nothing.
    if (!SceneController::getInstance()->startLeaving()) return;
    AudioUtil::getInstance()->playEffect("sound/ui/button_next.mp3", false);
    UtilSet::getInstance()->lockScreen();
    leaveTo(true);
}

bool BathScene::onBackKeyDown() {
    // Back leads to the street instead of the spa, under the same claim and lock as
    // transactionScene. The result is false whether or not the leave was won.
    if (SceneController::getInstance()->startLeaving()) {
        UtilSet::getInstance()->lockScreen();
        leaveTo(false);
    }
    return false;
}
