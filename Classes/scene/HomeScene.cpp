/*
 * Builds the home screen, where the player picks one of four models and starts a new game.
 * Building clears the old game data and locks the screen; the end of the entry transition starts
 * the logo and model animations and unlocks it. A first tap on a figure selects it and plays its
 * voice. A second tap in a row on the same figure stores the model id and leaves for the street
 * hub through a loading scene. The model's number, used as the button's name, ties together
 * button, selection, voice and table row.
 */
#include "scene/HomeScene.h"

#include <cstdio>
#include <cstdlib>

#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/module/MyUtils.h"
#include "communal/module/QPXInternalLibManager.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "other/ArmatureShapeButton.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsManager.h"
#include "platform/moregames/MoreGames.h"
#include "platform/moregames/QPXMoreGameButton.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using namespace engine;
using namespace engine::ui;

// Static, so it outlives the scene: the promo flash is asked for at the first entry in a run of
// the program and not again when the player returns home.
bool HomeScene::s_bFirstPromo = true;

namespace {

const char* const kModule = "Home";
const char* const kLayout = "studio/ui/home.json";
const char* const kBackground = "content/bg/home_bg.jpg";
const char* const kLight = "content/home/home_light.png";
const char* const kLogoFile = "studio/animation/home/logo/VORN_7314_home.ExportJson";
// Must match the armature name inside kLogoFile, since Armature::create looks it up by name.
const char* const kLogoArmature = "VORN_7314_home";
const char* const kBurstFile = "particle/home_particle_bomb.plist";
const char* const kMusic = "sound/bg/Summer Dance Pop Guitar2.mp3";
const char* const kPrivacyButton = "content/ui/btn_PrivacyPolicy.png";
const char* const kExitQuestion = "Are you sure you want to exit this game?";

// All four times are in seconds.
constexpr float kLightSwing = 1.95f;
constexpr float kLogoDelay = 0.45f;
constexpr float kBurstDelay = 0.5f;
constexpr float kSwitchTime = 1.0f;

// One model's place in design coordinates, the touch margins handed to its button, and its voice
// and analytics name. A negative y, as for models 3 and 4, sets the figure lower than the other
// two.
struct ModelRow {
    Vec2 position;
    float left, right, top, bottom;
    const char* voice;
    const char* analyticsName;
};

// Indexed by model number - 1.
const ModelRow kModels[kHomeModelCount] = {
    {{360, 140}, 200, 100, 0, 600, "sound/model/character introduction/model_Nadia.mp3", "Nadia"},
    {{160, 140}, 200, 100, 0, 600, "sound/model/character introduction/model_Livia.mp3", "Livia"},
    {{130, -140}, 10, 100, 0, 600, "sound/model/character introduction/model_Odette.mp3", "Odette"},
    {{460, -140}, 200, 100, 0, 600, "sound/model/character introduction/model_Perrine.mp3", "Perrine"},
};

// Later buttons take the touches where figures overlap.
const int kBuildOrder[kHomeModelCount] = {1, 2, 4, 3};

// Takes the model number from 1, not the table index: 2 gives
// "studio/animation/home/model2/model2.ExportJson". The name from modelName must fit the armature
// inside that file.
std::string modelFile(int n) {
    char path[96];
    std::snprintf(path, sizeof path, "studio/animation/home/model%d/model%d.ExportJson", n, n);
    return path;
}

std::string modelName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "model%d", n);
    return name;
}

}  // namespace

Scene* HomeScene::scene() { return layerScene<HomeScene>(); }

// The children go before removeUnusedTextures, because a texture still held by a sprite counts as
// used and would stay in the cache.
HomeScene::~HomeScene() {
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    armatures->removeArmatureFileInfo(kLogoFile);
    for (int n = 1; n <= kHomeModelCount; ++n) armatures->removeArmatureFileInfo(modelFile(n));
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(getName());
}

bool HomeScene::init() {
    // Name and enter event come before the layout is loaded, so the exit event in the destructor
    // has its name and its counterpart even when loading fails.
    setName(kModule);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kModule);
    // A failed layout returns before the lock below, so no screen lock is left behind by a scene
    // that never enters.
    if (!StudioLayer::initWithFile(kLayout)) return false;
    setBackground(kBackground);
    // Lifted when the transition into the scene has finished.
    UtilSet::getInstance()->lockScreen();

    // A new game.
    GameData* data = GameData::getInstance();
    // The clearing belongs here, before any figure can be tapped; done later it could wipe the
    // model id that modelClick stores.
    data->clearAllData();
    data->clearGameArmature();
    data->clearMakeUpData();

    initLights();
    initArmatures();
    initMoreGame();

    // The home music always starts from its beginning.
    AudioUtil::getInstance()->m_sMusicPath = "";
    AudioUtil::getInstance()->playBackGroundMusic(kMusic);

    // These listeners just log. Swallowing is off, so claiming the touch with true does not keep
    // it from the buttons.
    auto* one = EventListenerTouchOneByOne::create();
    one->setSwallowTouches(false);
    one->onTouchBegan = [](Touch*, Event*) {
        log("%s : %s", "operator()", ":");
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(one, this);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [](const std::vector<Touch*>&, Event*) { log("%s : %s", "operator()", ":"); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, this);
    return true;
}

void HomeScene::initLights() {
    struct Light {
        float x, rotation, swing;
    };
    // Each light turns about the middle of its bottom edge and the two mirror each other: the left
    // one goes from -45 to 45 degrees and back, the right one from 45 to -45. A full swing takes
    // 3.9 seconds. The second turn must undo the first exactly, or the light would drift with
    // every repeat.
    for (const Light& l : {Light{200, -45, 90}, Light{500, 45, -90}}) {
        Sprite* light = Sprite::create(kLight);
        if (!light) continue;
        light->setAnchorPoint(Vec2(0.5, 0));
        _G_SetPositon(light, l.x, 400, kBorderDesign, kBorderDesign);
        light->setRotation(l.rotation);
        light->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(kLightSwing, l.swing), RotateBy::create(kLightSwing, -l.swing))));
        addToBgLayer(light, 100, 0);
    }
}

void HomeScene::initArmatures() {
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    armatures->addArmatureFileInfo(kLogoFile);
    m_pLogo = Armature::create(kLogoArmature);
    if (m_pLogo) {
        _G_SetPositon(m_pLogo, 320, 800, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pLogo, 0);
    }

    for (int n = 1; n <= kHomeModelCount; ++n) armatures->removeArmatureFileInfo(modelFile(n));

    for (int n : kBuildOrder) {
        const ModelRow& row = kModels[n - 1];
        // Each model's data is held only while her button is built.
        armatures->removeArmatureFileInfo(modelFile(n));
        armatures->addArmatureFileInfo(modelFile(n));
        ArmatureShapeButton* button = ArmatureShapeButton::create(modelName(n), false, false);
        armatures->removeArmatureFileInfo(modelFile(n));
        // A model that cannot be built is skipped and the others still appear. Its slot in
        // m_pModels is not filled, which is why users of that array test for null.
        if (!button) {
            log("%s : %s", "initArmatures", ("no model " + modelName(n) + "; she cannot be chosen").c_str());
            continue;
        }
        button->setPixelEnable(false);
        // modelClick reads the number back from this name and uses the name as the key of
        // m_mSelect.
        button->setName(std::to_string(n));
        button->setMargin(row.left, row.right, row.top, row.bottom);
        _G_SetPositon(button, static_cast<float>(row.position.x), static_cast<float>(row.position.y), kBorderDesign,
                      kBorderDesign);
        Armature* armature = button->getArmature();
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) {
                modelActionCallBack(a, static_cast<int>(type), id);
            });
        addToContentLayer(button, -1);
        UtilSet::getInstance()->setBonesBlendFuncAlpha(armature);
        button->setDelegate([this](Ref* sender, TouchEventType type) { modelClick(sender, type); });
        // m_pModels is indexed by model number, m_vModels by build order: with all four built,
        // m_pModels[2] is model 3 but m_vModels[2] is model 4.
        m_pModels[n - 1] = armature;
        m_vModels.push_back(armature);
    }

    // Filled for all rows, built or not, so that index n - 1 is the voice of model n even when a
    // figure was skipped.
    m_vVoices.clear();
    for (const ModelRow& row : kModels) {
        m_vVoices.emplace_back(row.voice);
        AudioUtil::getInstance()->preloadEffect(row.voice);
    }
}

void HomeScene::initMoreGame() {
    if (QPXMoreGameButton* more = QPXMoreGameButton::create(false)) {
        more->showButton(this, false);
        more->setClickCall([this](QPXMoreGameButton*) { clickedMoreGameButton(); });
    } else {
        log("%s : %s", "initMoreGame", "no more-games button");
    }

    Button* privacy = Button::create(kPrivacyButton);
    if (!privacy) return;
    Size win = Director::getInstance()->getWinSize();
    privacy->setAnchorPoint(Vec2(0, 1));
    // With the anchor at the top left, this x puts the button's right edge on the window's right
    // edge: 640 wide with a button of 80 gives 560.
    privacy->setPosition(win.width - privacy->getContentSize().width, win.height - 10);
    privacy->addTouchEventListener([](Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) MyUtils::shareMyUtil()->go2PrivacyPage();
    });
    addToUILayer(privacy, 0);
}

void HomeScene::clickedMoreGameButton() { QPXMoreGameManager::getInstance()->show(2, nullptr); }

// Null for a number outside 1..4 and for a model whose button could not be made.
Armature* HomeScene::getModel(int n) const { return n >= 1 && n <= kHomeModelCount ? m_pModels[n - 1] : nullptr; }

// Relies on the armature being a direct child of its button; under another parent the cast gives
// null.
ArmatureShapeButton* HomeScene::getModelButton(int n) const {
    Armature* armature = getModel(n);
    return armature ? dynamic_cast<ArmatureShapeButton*>(armature->getParent()) : nullptr;
}

// modelClick clears the map before it inserts, so there is at most one entry. The result is the
// number as text, such as "3", not the model's name, and is empty before the first choice.
std::string HomeScene::getSelectedName() const {
    return m_mSelect.empty() ? std::string() : m_mSelect.begin()->first;
}

// Acts when the touch ends. Every tap first hides all marks and puts all figures back to movement
// "1"; then the tapped one is either selected or, if already selected, confirmed. Tapping 1, 2, 1
// therefore only moves the selection, while 1, 1 leaves the scene.
void HomeScene::modelClick(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;

    UtilSet* util = UtilSet::getInstance();
    for (int n = 1; n <= kHomeModelCount; ++n)
        if (Widget* mark = util->findViewByName(m_pRoot, std::to_string(n))) mark->setVisible(false);
    for (Armature* model : m_pModels)
        if (model) model->getAnimation()->play("1");

    const std::string name = button->getName();
    // atoi gives 0 for a name that is not a number, which the range test turns away.
    int n = std::atoi(name.c_str());
    if (n < 1 || n > kHomeModelCount || !m_pModels[n - 1]) return;

    if (m_mSelect.find(name) == m_mSelect.end()) {
        m_mSelect.clear();
        m_mSelect[name] = m_pModels[n - 1];
        m_pModels[n - 1]->getAnimation()->play("3");
        if (Widget* mark = util->findViewByName(m_pRoot, name)) mark->setVisible(true);
        AudioUtil::getInstance()->stopAllEffect();
        AudioUtil::getInstance()->playEffect(m_vVoices[static_cast<size_t>(n - 1)].c_str());
        return;
    }

    if (m_pLogo) {
        m_pLogo->getAnimation()->stop();
        m_pLogo->setLocalZOrder(0);
        m_pLogo->setVisible(false);
    }
    if (m_pBurst) {
        m_pBurst->setVisible(false);
        m_pBurst->setLocalZOrder(0);
        m_pBurst->removeFromParentAndCleanup(true);
        // The pointer holds no reference of its own, so it is cleared along with the removal.
        m_pBurst = nullptr;
    }
    FlurryEventManager::getInstance()->logEventWithParam("ChooseModel", "ModelName", kModels[n - 1].analyticsName);
    // The stored id counts from 0: model 3 is kept as 2.
    GameData::getInstance()->setModelId(n - 1);
    transactionScene();
}

// startLeaving lets one departure through at a time. If the loading scene or its layer cannot be
// made, both the lock and the leaving state are undone; the selection remains, so another tap on
// the same figure tries again.
void HomeScene::transactionScene() {
    if (!SceneController::getInstance()->startLeaving()) return;
    UtilSet::getInstance()->lockScreen();
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("%s : %s", "transactionScene", "no loading scene; the switch is not made");
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // The hub is handed over as a function and is not built here. The function captures nothing,
    // so it does not depend on this layer still existing when it is called. It is set before
    // replaceScene starts the switch to the loading scene.
    controller->setNextScene([]() -> Scene* {
        Scene* hub = StreetViewScene::scene();
        return hub ? MyTransitionFadeOut::create(kSwitchTime, hub) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(kSwitchTime, loading));
    layer->showAd(kShowAdsNone, false);
}

void HomeScene::modelActionCallBack(Armature*, int, const std::string&) {}

void HomeScene::onEnter() {
    StudioLayer::onEnter();
    if (s_bFirstPromo) {
        s_bFirstPromo = false;
        QPXInternalLibManager::getInstance()->doPromoFlash();
    }
}

void HomeScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->sendScreenEvent("lumiere2.0_character");
    AdsManager::getInstance()->removeAds(kAdsTypeBanner);

    // Guards the opening animations so that a later entry of the same scene object does not replay
    // them.
    if (m_bFirstEnter) {
        if (m_pLogo) {
            // Set before "in" is started below. When "in" completes, the handler removes itself
            // and goes over to "stand by"; other movements and events are ignored.
            m_pLogo->getAnimation()->setMovementEventCallFunc(
                [](Armature* logo, MovementEventType type, const std::string& id) {
                    if (type != MovementEventType::COMPLETE || id != "in") return;
                    logo->getAnimation()->setMovementEventCallFunc(nullptr);
                    logo->getAnimation()->play("stand by");
                });
        }
        // The logo starts after 0.45 s and the burst 0.5 s later, 0.95 s after the transition.
        // Both waits are actions of this layer and end with it. The burst comes even if there is
        // no logo.
        runAction(Sequence::create(DelayTime::create(kLogoDelay), CallFunc::create([this] {
                                       if (m_pLogo) m_pLogo->getAnimation()->play("in");
                                       runAction(Sequence::create(DelayTime::create(kBurstDelay),
                                                                  CallFunc::create([this] { addBurst(); })));
                                   })));
        for (Armature* model : m_pModels)
            if (model) model->getAnimation()->play("1");
        m_bFirstEnter = false;
    }
    // Releases the lock taken in init; without it the figures could not be tapped.
    UtilSet::getInstance()->unlockScreen();
}

// Keeps the burst in m_pBurst so that modelClick can take it away when the choice is confirmed.
void HomeScene::addBurst() {
    ParticleSystemQuad* burst = ParticleSystemQuad::create(kBurstFile);
    if (!burst) return;
    _G_SetPositon(burst, 320, 640, kBorderDesign, kBorderDesign);
    addToUILayer(burst, 0, kHomeBurstTag);
    m_pBurst = burst;
}

void HomeScene::onExit() { StudioLayer::onExit(); }

// The exit steps are passed to the dialog, not run here. The session is ended first, while the
// program is still running, then the director, and the process last.
bool HomeScene::onBackKeyDown() {
    PopDialog::showInNode(this, kExitQuestion, false, [] {
        QPXInternalLibManager::getInstance()->endSession();
        Director::getInstance()->end();
        Director::getInstance()->exitProcess();
    });
    return true;
}
