/*
 * Puts the finished bag on show: init places it among the buttons, a tap on it opens a full-screen
 * view, and the camera button there asks for permission, draws background, bag and frame into one
 * picture and sends it to the album. The static bag pointer owns one reference, which this scene
 * gives up in its destructor. A save passes through saveImage, a flight animation and _saveDone,
 * and a static flag keeps a second one out until the album has answered. Overlays are held by
 * plain pointers that are cleared on removal, and the back key reads them to find out what is on
 * top.
 */
#include "scene/BagShowScene.h"

#include <cstdio>
#include <new>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/module/QPXInternalLibManager.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/AlbumScenes.h"
#include "scene/Bag.h"
#include "scene/BagDesignScene.h"
#include "scene/StreetViewScene.h"
#include "service/FlurryEventManager.h"

using namespace engine;
using namespace CombActionNS;

// Owns one reference while it is not null. The design scene sets it before it builds this scene,
// and code that replaces the bag must release the old one first.
Bag* BagShowScene::s_Bag = nullptr;
// True while the story is still due. _textIn clears it on showing the story, so later visits open
// without it until resetBagDesignState sets it again.
bool BagShowScene::s_BagDesignReseted = true;
// Static, because the album may answer after the scene that started the save is gone. A new scene
// then still sees that a save is under way.
bool BagShowScene::s_bSaving = false;

namespace {

const char* const kBackground = "bg/bag1.jpg";
const char* const kDesignOff = "bagDesign/design_off.png";
const char* const kDesignOn = "bagDesign/design_on.png";
const char* const kDesignName = "btnDesign";
const char* const kMapPicture = "studio/ui/studio_ui/public/pubic_btn_map.png";
const char* const kMapName = "btnMap";
const char* const kNextPicture = "studio/ui/studio_ui/public/public_btn_next.png";
const char* const kNextName = "btnNext";
const char* const kButtonBar = "studio/ui/btn_1.json";
const char* const kHomeButton = "pubic_btn_home";
const char* const kGolden = "particle/design_golden_particle.plist";
const char* const kStars = "particle/stars_click.plist";
const char* const kStory = "bagDesign/story_1.png";
const char* const kDisplayBg = "bagDesign/design_bg.jpg";
const char* const kClose = "bagDesign/btn_close.png";
const char* const kCamera = "bagDesign/btn_canmra.png";
const char* const kPhotoFrame = "bagDesign/photo_bg.png";

const char* const kStoryVoice = "sound/model/design/design_a bag is girls' other best friend.mp3";
const char* const kGreetings[] = {"sound/model/MAP/home_Nadia.mp3", "sound/model/MAP/home_Livia.mp3",
                                  "sound/model/MAP/home_Odette.mp3", "sound/model/MAP/home_Perrine.mp3"};
const char* const kGot = "sound/ui/got.mp3";
const char* const kSelect = "sound/ui/select4.mp3";
const char* const kCloseSound = "sound/ui/button_common2.mp3";
const char* const kCameraSound = "sound/ui/button_camera.mp3";
const char* const kMusic = "sound/bg/home-to-carolina.mp3";

constexpr int kButtonZ = 1;
constexpr int kBagZ = 1;
constexpr int kParticleZ = 2;
// The story node uses this value too. It is added after the buttons, so it lies above those with
// the same z, and the model at kTopZ stands in front of it.
constexpr int kBarZ = 4;
constexpr int kTopZ = 5;
// Endless in practice: the design button pulses as long as the scene lives.
constexpr unsigned int kEndless = 4294967294u;

unsigned int playEffect(const char* path) {
    return SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Model ids count from 0 and the files from 1: id 0 gives
// studio/animation/home/model1/model1.ExportJson.
std::string modelFile(int model) {
    char text[256];
    std::snprintf(text, sizeof text, "studio/animation/home/model%d/model%d.ExportJson", model + 1, model + 1);
    return text;
}

// The design box's offset plus (x, y).
Vec2 designPoint(float x, float y) {
    // The call changes x and y in place. They are this function's own copies, so the caller's
    // values stay as they are.
    _G_ComputeBorderPosition(x, y, kBorderDesign, kBorderDesign);
    return Vec2(x, y);
}

// The origin counts as well as the size: an origin of (0, 60) and a visible area of 640 x 840 give
// (320, 480).
Vec2 visibleCentre() {
    Director* d = Director::getInstance();
    const Vec2 o = d->getVisibleOrigin();
    const Size s = d->getVisibleSize();
    return Vec2(o.x + s.width / 2, o.y + s.height / 2);
}

}  // namespace

// ---------------------------------------------------------------- creation

Scene* BagShowScene::scene() { return layerScene<BagShowScene>(); }

BagShowScene::~BagShowScene() {
    // A permission answer that comes late would otherwise call into a deleted scene.
    RuntimePermissionManager::getInstance()->clearResultCallback(this);
    // Not null means that _saveDone has not run. Once it has, the image belongs to the album
    // callback, which also clears the flag, and neither may be touched here.
    if (m_pSavingImage) {
        // Left while the picture was flying: the save never ran.
        m_pSavingImage->release();
        m_pSavingImage = nullptr;
        s_bSaving = false;
    }
    // Only the static pointer's reference is given up here; if the bag is still a child, the
    // scene's own hold on it ends with removeAllChildren. The pointer is cleared at once because
    // callbacks of this scene test it before they use the bag.
    if (s_Bag) {
        s_Bag->release();
        s_Bag = nullptr;
    }
    if (m_pBagListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_pBagListener);
        m_pBagListener = nullptr;
    }
    // The file name must match the one that _addModelAnimation loaded, so it is built from the
    // stored id and not from a fresh question to GameData, whose answer may have changed.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(modelFile(m_nModelId));
    // Sprites hold their textures, so they have to go before unused textures are purged.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
}

bool BagShowScene::init() {
    setName(kModule);
    if (!HVLayer::init()) return false;
    m_nModelId = GameData::getInstance()->getModelId();
    // The id picks one of four greetings and the number in the model's file name, so anything
    // outside 0..3 falls back to 0: an id of 5 shows model1.
    if (m_nModelId < 0 || m_nModelId > 3) m_nModelId = 0;

    m_pBackground = Sprite::create(kBackground);
    if (m_pBackground) {
        m_pBackground->setPosition(visibleCentre());
        addChild(m_pBackground, 0);
    }
    // The buttons come before the story, because the story must be the later child to cover those
    // that share its z value.
    _addButtons();
    _textIn();
    return true;
}

// The point for the bag's centre. Half the scaled height is added to 270, so a bag anchored at its
// centre stands with its bottom at 270 whatever its height. If the rest scale were 0.5, a bag 400
// high would get 400 * 0.5 * 0.5 + 270 = 370. Without a bag the height counts as 0.
Vec2 BagShowScene::bagRestPosition() const {
    const float h = s_Bag ? float(s_Bag->getContentSize().height) : 0.0f;
    return designPoint(200, h * 0.5f * kBagRestScale + 270);
}

// ---------------------------------------------------------------- stage

void BagShowScene::onEnter() { StudioLayer::onEnter(); }

void BagShowScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    SimpleAudioEngine::getInstance()->playBackgroundMusic(kMusic, true);
}

void BagShowScene::onExit() { StudioLayer::onExit(); }

// ---------------------------------------------------------------- building

void BagShowScene::_addButtons() {
    m_pDesignButton = ui::Button::create(kDesignOff, kDesignOn);
    if (m_pDesignButton) {
        m_pDesignButton->setName(kDesignName);
        m_pDesignButton->addTouchEventListener([this](Ref* s, TouchEventType t) { touchEvent(s, t); });
        addChild(m_pDesignButton, kButtonZ);
        m_pDesignParticle = ParticleSystemQuad::create(kGolden);
        if (m_pDesignParticle) {
            m_pDesignParticle->setPosition(Vec2(150, 0));
            m_pDesignButton->addChild(m_pDesignParticle, kParticleZ);
        }
    }

    // Must follow the design button, whose place and size depend on whether there is a bag to
    // show.
    _addBag();

    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const Vec2 topRight(origin.x + visible.width, origin.y + visible.height);
    ui::Button* map = ui::Button::create(kMapPicture);
    // Declared outside the branch because the next button is placed with it too, 100 points below
    // the map button. With a visible area of 640 x 960 at the origin and a map button of 80 x 80
    // the centres are (589, 807) and (589, 707).
    Size mapSize;
    if (map) {
        mapSize = map->getContentSize();
        map->setName(kMapName);
        map->addTouchEventListener([this](Ref* s, TouchEventType t) { touchEvent(s, t); });
        map->setPosition(topRight - Vec2(11, 113) - Vec2(mapSize.width / 2, mapSize.height / 2));
        addChild(map, kBarZ);
    }
    ui::Button* next = ui::Button::create(kNextPicture);
    if (next) {
        next->setName(kNextName);
        next->addTouchEventListener([this](Ref* s, TouchEventType t) { touchEvent(s, t); });
        next->setPosition(topRight - Vec2(11, 213) - Vec2(mapSize.width / 2, mapSize.height / 2));
        addChild(next, kBarZ);
    }

    UIButtonLayer* bar = UIButtonLayer::create(kButtonBar, true);
    if (bar) {
        // This callback only logs the exit when the home button is released; it does not change
        // the scene itself. Other buttons on the bar pass through without a log entry.
        bar->setDelegate([](Ref* sender, TouchEventType type) {
            auto* button = dynamic_cast<ui::Widget*>(sender);
            if (type == TouchEventType::ENDED && button && button->getName() == kHomeButton)
                FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModule);
            return true;
        });
        addChild(bar, kBarZ);
    }
}

void BagShowScene::_addBag() {
    if (!s_Bag) {
        // Nothing was handed over, so an empty bag takes the place. The code below then has a node
        // to add and to tie the listener to in both cases.
        s_Bag = Bag::create(1);
        // create leaves the object to the autorelease pool, so the static pointer needs a
        // reference of its own, like the one a bag from the studio brings along.
        s_Bag->retain();
        // The empty bag is invisible and cannot be tapped.
        s_Bag->setScale(0);
        s_Bag->setAnchorPoint(Vec2(0.5, 0));
        if (m_pDesignButton) {
            AdapterScreen::getInstance()->setExactPosition(m_pDesignButton, 320, 470, Vec2(0.5, 0.5), kBorderDesign,
                                                           kBorderDesign);
            m_pDesignButton->setScale(1.0f);
            m_combActions.registerAction(CombActionScaleBounce::create(m_pDesignButton, kEndless), kCombTriggerNow,
                                         "");
        }
    } else {
        // Off the design scene, keeping the stickers' timers.
        if (s_Bag->getParent()) s_Bag->removeFromParentAndCleanup(false);
        // Move and shrink run together for 0.5 s from wherever the studio left the bag. The golden
        // particles come after both, at the foot of the bag: (200, 270) is the same base that
        // bagRestPosition builds on.
        s_Bag->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.5f, bagRestPosition()), ScaleTo::create(0.5f, kBagRestScale)),
            CallFunc::create([this] {
                if (m_pBagParticle) return;
                m_pBagParticle = ParticleSystemQuad::create(kGolden);
                if (!m_pBagParticle) return;
                m_pBagParticle->setPosition(designPoint(200, 270));
                addChild(m_pBagParticle, kParticleZ);
            })));
        if (m_pDesignButton) {
            // With a bag on show the button makes room for it: x 480 instead of 320, a scale of
            // 0.8 instead of 1, and no pulsing.
            AdapterScreen::getInstance()->setExactPosition(m_pDesignButton, 480, 470, Vec2(0.5, 0.5), kBorderDesign,
                                                           kBorderDesign);
            m_pDesignButton->setScale(0.8f);
        }
    }

    addChild(s_Bag, kBagZ);
    // Choosing a pattern in the studio switches painting on, and the bag arrives in that state.
    // Here a touch is meant to open the full view, not to paint.
    s_Bag->setEnableScribble(false);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (m_pBagListener) dispatcher->removeEventListener(m_pBagListener);
    m_pBagListener = EventListenerTouchOneByOne::create();
    m_pBagListener->onTouchBegan = [](Touch* touch, Event*) {
        // Tested from left to right: no bag, then the empty bag at scale 0, and only then the
        // shape. The static pointer is read afresh at the touch, so a bag released in the meantime
        // gives false.
        return s_Bag && s_Bag->getScale() > 0 && s_Bag->isPointInBag(touch->getLocation());
    };
    m_pBagListener->onTouchEnded = [this](Touch*, Event*) {
        _bagDisplay();
        playEffect(kGot);
    };
    // Tied to the bag's place in the drawing order, so a listener on a node drawn above it, such
    // as the story, is asked first.
    dispatcher->addEventListenerWithSceneGraphPriority(m_pBagListener, s_Bag);
}

void BagShowScene::_textIn() {
    if (!s_BagDesignReseted) return;
    s_BagDesignReseted = false;

    m_pStoryNode = Node::create();
    addChild(m_pStoryNode, kBarZ);
    AdapterScreen::getInstance()->setExactPosition(m_pStoryNode, 0, 0, m_pStoryNode->getAnchorPoint(), kBorderDesign,
                                                   kBorderBottom);
    // Much larger than the design box and shifted by -200 both ways, so it covers -200 to 1300 in
    // the node's space and leaves no bright border where the screen is wider or taller than the
    // box.
    LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 180), 1500, 1500);
    if (dark) {
        dark->setPosition(Vec2(-200, -200));
        m_pStoryNode->addChild(dark);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch while swallowing is on keeps it from the buttons and the bag beneath, so
    // a release anywhere first puts the story away. The listener belongs to the story node and
    // goes with it.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { dismissStory(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pStoryNode);
    Sprite* story = Sprite::create(kStory);
    if (story) {
        story->setPosition(Vec2(320, 145));
        m_pStoryNode->addChild(story);
    }
    _addModelAnimation();
    playEffect(kStoryVoice);
}

void BagShowScene::_addModelAnimation() {
    const std::string file = modelFile(m_nModelId);
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    // Data registered earlier under this file is dropped first, so the armature is built from a
    // fresh load.
    armatures->removeArmatureFileInfo(file);
    armatures->addArmatureFileInfo(file);
    char name[32];
    std::snprintf(name, sizeof name, "model%d", m_nModelId + 1);
    m_pModel = Armature::create(name);
    if (m_pModel) {
        addChild(m_pModel, kTopZ);
        _G_SetPositon(m_pModel, 150, 0, kBorderLeft, kBorderBottom);
        m_pModel->getAnimation()->play("2", -1, -1);
        // The movement "2" plays first and "map_1" follows when it completes. The name is tested
        // so that the end of "map_1" does not start it again.
        m_pModel->getAnimation()->setMovementEventCallFunc(
            [](Armature* armature, MovementEventType type, const std::string& movement) {
                if (type == MovementEventType::COMPLETE && movement == "2")
                    armature->getAnimation()->play("map_1", -1, -1);
            });
    }
    // init keeps the id within 0..3, which matches the four entries. The greeting is heard even if
    // the armature could not be created.
    playEffect(kGreetings[m_nModelId]);
}

// ---------------------------------------------------------------- buttons

void BagShowScene::touchEvent(Ref* sender, TouchEventType type) {
    // After a press on the design button the switch waits a quarter of a second, and the flag
    // keeps the other buttons from acting in that time.
    if (type != TouchEventType::ENDED || m_bDesignPressed) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name != kMapName && name != kDesignName && name != kNextName) return;
    // Comes after the name check, because a claim that succeeds has to lead to a scene change or
    // be cancelled.
    if (!SceneController::getInstance()->startLeaving()) return;
    if (name == kMapName) {
        FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModule);
        SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsInterstitial);
        button->setEnabled(false);
    } else if (name == kDesignName) {
        playEffect(kSelect);
        m_bDesignPressed = true;
        button->setEnabled(false);
        button->setHighlighted(true);
        // The short wait lets the player see the highlighted button. The design scene is built
        // only after it, and the claim is given back if that fails.
        runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([] {
                                       Scene* design = BagDesignScene::scene();
                                       if (design)
                                           Director::getInstance()->replaceScene(design);
                                       else
                                           SceneController::getInstance()->cancelLeaving();
                                   })));
    } else if (name == kNextName) {
        FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModule);
        SingleTon<SceneEnterController>::getInstance()->enterHiddScene();
        button->setEnabled(false);
    }
}

bool BagShowScene::onBackKeyDown() {
    // Over the story, the full-screen view or a picture on its way to the
    // album the key puts away what is on top, as a tap on it does (the
    // picture goes by itself), and the player stays.
    if (m_pSaveLayer) return true;
    if (m_pDisplayLayout) {
        closeDisplay();
        return true;
    }
    if (m_pStoryNode) {
        dismissStory();
        return true;
    }
    // After the design button the scene is leaving already: its direct
    // switch follows in a moment and meets no loading switch.
    return album_scenes::backToStreet("BagShowScene::onBackKeyDown", "no loading scene; staying here");
}

// Can be called again without effect, since both pointers are cleared. The model is a child of the
// scene and not of the story node, so it has to be removed separately.
void BagShowScene::dismissStory() {
    if (m_pStoryNode) m_pStoryNode->removeFromParent();
    m_pStoryNode = nullptr;
    if (m_pModel) {
        m_pModel->removeFromParent();
        m_pModel = nullptr;
    }
}

// Putting the bag back is not done here: removing the layout runs the exit callback set in
// _bagDisplay, which returns the bag to its place and turns its listener on again.
void BagShowScene::closeDisplay() {
    playEffect(kCloseSound);
    if (m_pDisplayLayout) m_pDisplayLayout->removeFromParent();
    m_pDisplayLayout = nullptr;
}

// ---------------------------------------------------------------- full-screen view

void BagShowScene::_bagDisplay() {
    if (m_pDisplayLayout) return;
    const Size win = Director::getInstance()->getWinSize();
    m_pDisplayLayout = ui::Layout::create();
    m_pDisplayLayout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    m_pDisplayLayout->setBackGroundColor(Color3B(255, 0, 0));
    // Makes the layout take touches, so the buttons it covers do not react through it.
    m_pDisplayLayout->setTouchEnabled(true);
    m_pDisplayLayout->setLayoutType(ui::Layout::Type::RELATIVE);
    m_pDisplayLayout->setContentSize(win);
    m_pDisplayLayout->setBackGroundImage(kDisplayBg);
    addChild(m_pDisplayLayout, kTopZ);

    ui::Button* close = ui::Button::create(kClose);
    if (close) {
        auto* where = ui::RelativeLayoutParameter::create();
        where->setAlign(ui::RelativeLayoutParameter::RelativeAlign::PARENT_TOP_RIGHT);
        where->setMargin(ui::Margin(0, 110, 10, 0));
        close->setLayoutParameter(where);
        close->addTouchEventListener([this](Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) closeDisplay();
        });
        m_pDisplayLayout->addChild(close);
    }
    ui::Button* camera = ui::Button::create(kCamera);
    if (camera) {
        auto* where = ui::RelativeLayoutParameter::create();
        where->setAlign(ui::RelativeLayoutParameter::RelativeAlign::PARENT_BOTTOM_CENTER_HORIZONTAL);
        camera->setLayoutParameter(where);
        camera->addTouchEventListener([this](Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED) return;
            playEffect(kCameraSound);
            _shootScene();
        });
        m_pDisplayLayout->addChild(camera);
    }

    if (s_Bag) {
        // The bag gets the same z as the layout. Reordering counts it as the latest arrival, so it
        // is drawn above the layout's background.
        reorderChild(s_Bag, kTopZ);
        s_Bag->setScale(1.0f);
        s_Bag->setPosition(visibleCentre());
    }
    // Switched off and not removed, because the exit callback below turns the same listener on
    // again.
    if (m_pBagListener) m_pBagListener->setEnabled(false);

    // Also runs when the whole scene leaves the stage; the bag may be gone
    // by then.
    m_pDisplayLayout->setOnExitCallback([this] {
        // The parent is checked because reorderChild needs a child of this scene, and by this time
        // the bag may belong to another one.
        if (s_Bag && s_Bag->getParent() == this) {
            reorderChild(s_Bag, kBagZ);
            s_Bag->setScale(kBagRestScale);
            s_Bag->setPosition(bagRestPosition());
        }
        if (m_pBagListener) m_pBagListener->setEnabled(true);
    });
}

// ---------------------------------------------------------------- the album

void BagShowScene::_shootScene() {
    // The answer comes back later through a callback that holds this scene, which is why the
    // destructor clears it.
    album_scenes::askAlbumPermission(this, kPermissionRequestCode, kStoragePermission,
                                     [this](int requestCode, bool granted) {
                                         onPermissionGrantedResult(requestCode, granted);
                                     });
}

void BagShowScene::onPermissionGrantedResult(int requestCode, bool granted) {
    album_scenes::answerAlbumPermission(this, kPermissionRequestCode, requestCode, granted, [this] { saveImage(); });
}

void BagShowScene::saveImage() {
    // A press during a running save is dropped. The flag stays set through the flight and until
    // the album has answered.
    if (s_bSaving) return;
    s_bSaving = true;

    const Size win = Director::getInstance()->getWinSize();
    m_pSaveLayer = ui::Layout::create();
    // Takes the touches for the length of the flight, so nothing beneath can be pressed. The back
    // key looks at the same layer and does nothing while it is up.
    m_pSaveLayer->setTouchEnabled(true);
    m_pSaveLayer->setLayoutType(ui::Layout::Type::RELATIVE);
    m_pSaveLayer->setContentSize(win);
    m_pSaveLayer->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    m_pSaveLayer->setBackGroundColor(Color3B(0, 0, 0));
    m_pSaveLayer->setBackGroundColorOpacity(150);
    addChild(m_pSaveLayer, kTopZ);

    Sprite* frame = Sprite::create(kPhotoFrame);
    // An early way out has to undo both the layer and the flag. A layer left behind would block
    // the screen, and a flag left set would refuse later saves.
    if (!frame) {
        log("%s : %s", "BagShowScene::saveImage", "no photo frame picture; nothing saved");
        m_pSaveLayer->removeFromParent();
        m_pSaveLayer = nullptr;
        s_bSaving = false;
        return;
    }
    const Size frameSize = frame->getContentSize();
    // The picture is as large as the frame, so half the frame's size is the picture's centre: a
    // frame of 600 x 800 gives (300, 400). Background, bag and frame are drawn around this point.
    const Vec2 framePlace(frameSize.width / 2, frameSize.height / 2);
    frame->setPosition(framePlace);
    // The depth and stencil buffer is asked for because nodes that clip with a stencil cannot draw
    // properly into a texture without one.
    RenderTexture* picture = RenderTexture::create(int(frameSize.width), int(frameSize.height),
                                                   Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8);
    if (!picture) {
        m_pSaveLayer->removeFromParent();
        m_pSaveLayer = nullptr;
        s_bSaving = false;
        return;
    }
    const Vec2 centre = visibleCentre();
    picture->begin();
    // The order is the order of drawing: background, then bag, with the frame on top of both after
    // the loop. The background is null when its picture was missing.
    for (Node* node : {static_cast<Node*>(m_pBackground), static_cast<Node*>(s_Bag)}) {
        if (!node) continue;
        // Each goes back where it stood: in the full view that is the visible
        // centre at full size, but the permission may be answered after the
        // view was closed, and then the bag rests in its own place.
        const Vec2 place = node->getPosition();
        // Both scales are kept, because the single value set below overwrites the two of them.
        const double scaleX = node->getScaleX();
        const double scaleY = node->getScaleY();
        node->setPosition(framePlace);
        node->setScale(0.8f);
        picture->visitNode(node);
        node->setScale(scaleX, scaleY);
        node->setPosition(place);
    }
    picture->visitNode(frame);
    picture->end();
    // Drawing is queued until the renderer runs. Without this call newImage below would read a
    // picture that has not been drawn yet.
    Director::getInstance()->getRenderer()->render();

    picture->setPosition(centre);
    m_pSaveLayer->addChild(picture);
    if (m_pSavingImage) m_pSavingImage->release();
    // The new image comes with a reference that this member owns until _saveDone passes it on. If
    // the scene goes first, the destructor releases it.
    m_pSavingImage = picture->newImage(true);

    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    // The flight ends 100 points left of and 150 below the top right corner: (540, 810) for a
    // visible area of 640 x 960 at the origin. The stars appear at the same point.
    const Vec2 end = Vec2(origin.x + visible.width, origin.y + visible.height) - Vec2(100, 150);
    ccBezierConfig flight;
    flight.endPosition = end;
    flight.controlPoint_1 = centre + Vec2(250, 300);
    flight.controlPoint_2 = centre + Vec2(250, 300);
    // One second of rest, one second with two full turns while shrinking to a quarter, and half a
    // second of flight: _saveDone runs after 2.5 s. The action belongs to the picture, so it ends
    // with the scene and the save is then not started.
    picture->runAction(Sequence::create(
        DelayTime::create(1.0f), Spawn::create(RotateBy::create(1.0f, 720), ScaleTo::create(1.0f, 0.25f)),
        BezierTo::create(0.5f, flight), CallFunc::create([this, picture, end] { _saveDone(picture, end); })));
}

void BagShowScene::_saveDone(Node*, Vec2 end) {
    // The picture is a child of this layer and disappears with it.
    if (m_pSaveLayer) m_pSaveLayer->removeFromParent();
    m_pSaveLayer = nullptr;
    ParticleSystemQuad* stars = ParticleSystemQuad::create(kStars);
    if (stars) {
        stars->setPosition(end);
        addChild(stars, kTopZ);
    }
    // Ownership passes from the member to the local pointer and on to the callback. The member is
    // cleared before the save starts, so a destructor that runs while the album is busy does not
    // release the image too.
    Image* image = m_pSavingImage;
    m_pSavingImage = nullptr;
    // No image could be read from the picture, so there will be no answer from the album and the
    // flag has to be cleared here.
    if (!image) {
        s_bSaving = false;
        return;
    }
    // The answer may come after this scene is gone: it holds only the image.
    QPXInternalLibManager::getInstance()->saveToAlbum(
        image,
        [image](bool ok) {
            QPXInternalLibManager::getInstance()->popAlertDialog(ok ? "Save Successfully!" : "Save Failed!");
            s_bSaving = false;
            // Ends the reference that newImage gave, now that the album has finished with the
            // image, whether or not the save worked.
            image->release();
        },
        "");
}

// Sets the design game back to its start: the story is due again on the next visit, and the
// reference to the finished bag is given up.
void BagShowScene::resetBagDesignState() {
    s_BagDesignReseted = true;
    if (s_Bag && s_Bag->getReferenceCount() != 0) {
        s_Bag->release();
        s_Bag = nullptr;
    }
}
