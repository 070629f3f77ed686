/*
 * Runs the dressing screen: a strip of category boxes fills a grid of items, and a tap on an item
 * puts it on the model, marks it in the grid and, for some categories, records it in GameData. The
 * model itself is taken from GameData or built anew, and handed back there on the ways out, so her
 * look outlives the scene. The desk holding the controls slides by relative moves, so its arrow
 * box is switched off while a slide runs. The ways out first claim the shared leaving state, then
 * lock the screen and pass through the loading scene.
 */
#include "scene/DressUpScene.h"

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <vector>

#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/extension/ScrollView.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/FileUtility.h"
#include "other/UtilSet.h"
#include "platform/moregames/MoreGames.h"
#include "scene/HomeScene.h"
#include "scene/PhotoScene.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

using namespace engine;
using engine::ui::CheckBox;
using engine::ui::Widget;

// Each name does several jobs: it is the name of a box in the layout, the category key for grid
// and items, and, with "_1" added, the name of a bone ("hair" gives "hair_1"). The spelling,
// "earings" included, must therefore match everywhere. The first entry is the category the screen
// opens on.
const std::string btnName[11] = {"hair",     "top",      "bottom",  "dress", "suits", "glove",
                                 "headwear", "necklace", "earings", "bag",   "shoes"};

namespace {

const char* const kModuleName = "Dressup";
const char* const kLayoutFile = "studio/ui/dress.json";
const char* const kArmatureFile = "studio/animation/dress/VORN7314_Bath2.ExportJson";
const char* const kArmatureName = "VORN7314_Bath2";
const char* const kHomeQuestion = "Do you want to go back and choose other models? All change will be lost.";
// The part of the desk that stays on screen when it is lowered.
constexpr float kDeskLip = 80.0f;
constexpr float kDeskSlideTime = 0.25f;
// How far below the top edge she stands (her placing point).
constexpr float kModelBelowTop = 960.0f - 440.0f;

const std::vector<std::string> kVoiceClothes = {
    "sound/model/Dress/dress_beautiful color surely attracts eyes.mp3",
    "sound/model/Dress/dress_i am going to be the hot topic.mp3",
    "sound/model/Make/make_i like the look.mp3",
    "sound/model/Make/make_style of the season.mp3",
    "sound/model/Make/make_wow.mp3",
    "sound/model/Make/make_camera ready.mp3"};
const std::vector<std::string> kVoiceBottom = {
    "sound/model/Dress/dress_what about a skirt.mp3",
    "sound/model/Make/make_camera ready.mp3",
    "sound/model/Dress/dress_beautiful color surely attracts eyes.mp3",
    "sound/model/Dress/dress_i am going to be the hot topic.mp3",
    "sound/model/Make/make_i like the look.mp3",
    "sound/model/Make/make_style of the season.mp3",
    "sound/model/Make/make_wow.mp3",
    "sound/model/Make/make_camera ready.mp3"};
const std::vector<std::string> kVoiceJewels = {
    "sound/model/Make/make_wow.mp3", "sound/model/Dress/dress_i love diamonds.mp3",
    "sound/model/Make/make_i like the look.mp3", "sound/model/Make/make_camera ready.mp3",
    "sound/model/Make/make_it is so different.mp3"};
const std::vector<std::string> kVoiceOther = {
    "sound/model/Make/make_wow.mp3", "sound/model/Make/make_i like the look.mp3",
    "sound/model/Make/make_camera ready.mp3", "sound/model/Make/make_it is so different.mp3",
    "sound/model/Dress/dress_a little magic twist in style.mp3"};

// Covers the eleven names of btnName; another category gives null, which the caller must check.
// The lists live as long as the program, so the pointer stays valid.
const std::vector<std::string>* voicesFor(const std::string& category) {
    if (category == "top" || category == "dress" || category == "suits") return &kVoiceClothes;
    if (category == "bottom") return &kVoiceBottom;
    if (category == "necklace" || category == "earings" || category == "headwear") return &kVoiceJewels;
    if (category == "hair" || category == "bag" || category == "glove" || category == "shoes") return &kVoiceOther;
    return nullptr;
}

// The pattern must take the number first and the name second: 1 and "brow" in the spa pattern give
// "studio/animation/spa/model1/brow.png". A result longer than 255 characters is cut.
std::string modelPicture(const char* pattern, int n, const char* name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n, name);
    return buffer;
}

std::string numbered(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Index -1 leaves the bone with nothing shown. A null bone is allowed, so callers can pass the
// result of getBone unchecked.
void showDisplay(Bone* bone, int index) {
    if (bone) bone->changeDisplayWithIndex(index, false);
}

// The model must not be null; a missing bone, or one with nothing on show, is passed over.
void setDisplayOpacity(Armature* model, const char* boneName, uint8_t opacity) {
    Bone* bone = model->getBone(boneName);
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (display) display->setOpacity(opacity);
}

// A bone skin showing the sprite's image, flipped: the painted pictures are
// stored bottom row first.
Skin* skinOf(Sprite* sprite) {
    Skin* skin = Skin::create();
    if (!skin) return nullptr;
    skin->setSpriteFrame(sprite->getSpriteFrame());
    skin->setFlippedY(true);
    return skin;
}

// Where a way out of the scene leads.
enum class Target { kPhoto, kHub, kHome };

}  // namespace

// ---------------------------------------------------------------- making

Scene* DressUpScene::scene() { return layerScene<DressUpScene>(); }

// m_alive is a token for calls that are delayed outside this layer: they keep a weak pointer to it
// and give up once it has expired.
DressUpScene::DressUpScene() : m_alive(std::make_shared<bool>(true)) {
    setName(kModuleName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kModuleName);
}

// The token goes first, so that a delayed call finds the scene gone. The release matches the
// retain in initGridAndAdapter, and the children leave before the unused textures are dropped,
// since those still shown would count as used.
DressUpScene::~DressUpScene() {
    m_alive.reset();
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    safeRelease(m_pAdapter);
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModuleName);
}

bool DressUpScene::init() {
    // The layout has to be loaded before the steps below, which look their widgets up under
    // m_pRoot.
    if (!DressLayer::initWithFile(kLayoutFile)) return false;
    setBackground("content/bg/dress_bg.jpg");
    initNeedHiddenPanel();
    initUi();
    addIconCheckBoxEvent();

    // No touch has come yet to choose a category, so the opening one is ticked and its grid filled
    // by hand.
    m_sCategory = btnName[0];
    if (auto* hair = findViewByName<CheckBox*>(m_pRoot, m_sCategory)) hair->setSelected(true);
    changeGridData(m_sCategory);

    m_pButtonLayer = UIButtonLayer::create("studio/ui/btn_1.json", true);
    if (m_pButtonLayer) {
        addToUILayer(m_pButtonLayer, 100, 0);
        m_pButtonLayer->setDelegate([this](Ref* sender, TouchEventType type) { return onBarTouched(sender, type); });
    }

    // The delay is drawn once, so it differs from one scene to the next but stays the same between
    // the blinks of this one.
    m_fBlinkDelay = UtilSet::getInstance()->randomF(5, 10, 2);
    runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(m_fBlinkDelay), CallFunc::create([this] { blinkEye(); }))));

    AudioUtil* audio = AudioUtil::getInstance();
    audio->m_sMusicPath = "";
    audio->playBackGroundMusic("sound/bg/best-adventure-of-your-life.mp3");
    audio->playRandomEffect(
        {"sound/model/Dress/dress_what should i wear.mp3", "sound/model/Dress/dress_clock is ticking.mp3"});
    audio->playEffect("sound/ui/Notification_blip.mp3", false);
    return true;
}

// Keeps two margins for the desk: the layout's own for the lowered place, and one with kDeskLip
// more at the bottom for the raised place. The slides write the matching one back when they end.
void DressUpScene::initNeedHiddenPanel() {
    m_pUpBox = findViewByName<CheckBox*>(m_pRoot, "dress_btn_up");
    m_pDesk = findViewByName<Widget*>(m_pRoot, "desk");
    if (m_pDesk) {
        m_layoutMargin = m_pDesk->getLayoutParameter()->getMargin();
        m_raisedMargin = m_layoutMargin;
        m_raisedMargin.bottom += kDeskLip;
    }
    if (m_pUpBox) {
        m_pUpBox->addEventListener([this](Ref* sender, CheckBox::EventType type) { onDeskSlide(sender, type); });
    }
}

void DressUpScene::initUi() {
    setBtnClickCall(findViewByName<Widget*>(m_pRoot, "dress_abs"),
                    [this](Ref* sender, TouchEventType type) { clickCallback(sender, type); });
    // A category box has two handlers. The touch handler set here changes the grid and the desk;
    // the selection handler set in addIconCheckBoxEvent keeps a single box ticked.
    for (const std::string& name : btnName) {
        findViewByName<CheckBox*>(m_pRoot, name, [this](Ref* sender, TouchEventType type) { dressCallback(sender, type); });
    }
    auto* next = findViewByName<ui::Button*>(m_pRoot, "next",
                                             [this](Ref* sender, TouchEventType type) { onNextTouched(sender, type); });
    m_pStripScroll = findViewByName<ui::ScrollView*>(m_pRoot, "dress_Scroll");
    if (m_pStripScroll) m_pStripScroll->jumpToRight();
    if (next) {
        // The button keeps the action; it dies with the button.
        next->runAction(RepeatForever::create(Sequence::create(
            CallFunc::create([next] { next->loadTextureNormal("content/dress/pubic_btn_next1.png"); }),
            DelayTime::create(0.45f),
            CallFunc::create([next] { next->loadTextureNormal("content/dress/pubic_btn_next2.png"); }),
            DelayTime::create(0.45f))));
    }
}

void DressUpScene::addIconCheckBoxEvent() {
    for (const std::string& name : btnName) {
        auto* box = findViewByName<CheckBox*>(m_pRoot, name);
        if (!box) continue;
        box->addEventListener([this](Ref* sender, CheckBox::EventType type) { onCategorySelected(sender, type); });
    }
}

// ---------------------------------------------------------------- the model

void DressUpScene::showSkinOn(const std::string& boneName, Node* skin) {
    // m_pModel must exist. The skin goes into slot 0 of the bone and is shown at once; without the
    // bone or the skin the model keeps what it has.
    Bone* bone = m_pModel->getBone(boneName);
    if (!bone || !skin) return;
    bone->addDisplay(skin, 0);
    bone->changeDisplayWithIndex(0, true);
}

// Works in two stages. Only a model built here gets default clothes, base pictures and empty
// bones, because one kept in GameData still wears what she had on. The picks stored in GameData
// are then put on in both cases, as they may have changed since she was last here. m_bModelReady
// is set at the very end, so the calls to changeClothes on the way make no sound, sparkle or
// voice.
void DressUpScene::initModel() {
    m_pItemBg = findViewByName<Widget*>(m_pRoot, "dress_item_bg");
    GameData* data = GameData::getInstance();
    if (Armature* kept = data->getGameArmature()) {
        m_pModel = kept;
        // An earlier scene may still hold it (one that is not gone yet).
        if (m_pModel->getParent()) m_pModel->removeFromParentAndCleanup(false);
    } else {
        ArmatureDataManager* manager = ArmatureDataManager::getInstance();
        manager->removeArmatureFileInfo(kArmatureFile);
        manager->addArmatureFileInfo(kArmatureFile);
        m_pModel = Armature::create(kArmatureName);
        if (!m_pModel) {
            log("DressUpScene: no model armature '%s' in '%s'; the screen has no model", kArmatureName, kArmatureFile);
            return;
        }
        data->setDefaultClothes(data->getModelId(), [this](const std::string& category, int item, bool hideMissing) {
            changeClothes(category, item, hideMissing);
        });
        setDisplayOpacity(m_pModel, "f_rouge", 255);
        setDisplayOpacity(m_pModel, "f_close_eye", 0);
        setDisplayOpacity(m_pModel, "eye_shadow", 255);

        // Model ids count from 0 and the picture folders from 1, so id 0 reads from "model1".
        const int n = data->getModelId() + 1;
        const std::pair<const char*, std::string> skins[] = {
            {"f_model", modelPicture("studio/animation/dress/model%d/%s.png", n, "model")},
            {"f_eye", modelPicture("studio/animation/dress/model%d/%s.png", n, "h_eye")},
            {"f_brow", modelPicture("studio/animation/spa/model%d/%s.png", n, "brow")},
            {"f_close_eye", modelPicture("studio/animation/bath/model/model%d/%s.png", n, "h_close_eye")},
        };
        for (const auto& [boneName, picture] : skins) {
            Bone* bone = m_pModel->getBone(boneName);
            auto* skin = bone ? dynamic_cast<Skin*>(bone->getDisplayRenderNode()) : nullptr;
            // A bone that shows no skin, or whose picture cannot be loaded, keeps the picture that
            // came with the armature.
            if (!skin) continue;
            if (Sprite* sprite = Sprite::create(picture)) skin->setSpriteFrame(sprite->getSpriteFrame());
        }
        // This comes after setDefaultClothes, so these four start empty whatever the defaults put
        // on them; initGridAndAdapter then marks no item for a category whose bone shows nothing.
        for (const char* empty : {"dress_1", "glove_1", "bag_1", "suits_1"}) showDisplay(m_pModel->getBone(empty), -1);
    }

    if (Sprite* makeUp = data->getMakeUpSprite()) showSkinOn("make", skinOf(makeUp));
    if (Sprite* shadow = data->getEyeShadowSprite()) {
        showSkinOn("eye_shadow", skinOf(shadow));
    } else {
        // With no shadow painted the layer must stay unseen, so this takes back the full opacity a
        // newly built model was given above.
        setDisplayOpacity(m_pModel, "eye_shadow", 0);
    }
    // Id 0 means that nothing was picked, here and in the four cases below. Items are numbered
    // from 1, so it cannot clash with a real one.
    if (data->getEyeId() != 0) {
        showSkinOn("f_eye", getScaleSkin(numbered("content/makeup/h_eye/%d.png", data->getEyeId()), 0.3f));
    }
    if (const int hair = data->getHairId()) {
        changeClothes("hair", hair, true);
        data->putChoose("hair", hair);
    }
    if (const int headwear = data->getHeadwearId()) {
        changeClothes("headwear", headwear, true);
        data->putChoose("headwear", headwear);
    }
    if (const int earring = data->getEarringId()) {
        showSkinOn("earings_1", Skin::create(numbered("content/makeup/earings/%d.png", earring)));
        data->putChoose("earings", earring);
    }
    if (const int necklace = data->getNecklaceId()) {
        changeClothes("necklace", necklace, true);
        data->putChoose("necklace", necklace);
    }

    // Has to follow the skins put on above, so that the blending is set on the bones with their
    // final displays.
    UtilSet::getInstance()->setBonesBlendFuncAlpha(m_pModel);
    m_pModel->setScale(0.9f);
    // The desk and its category strip lie along the bottom edge and the bar
    // along the top one; she keeps her place under the bar, so on a taller
    // screen the extra room goes beneath her and she stands on the raised
    // desk instead of behind it (on 640 x 960 this is (320, 440) of the box).
    _G_SetPositon(m_pModel, 320, kModelBelowTop, kBorderDesign, kBorderTop);
    addToContentLayer(m_pModel, 0, 0);
    m_bModelReady = true;
}

// The shadow is switched by visibility and the closed eye by opacity. That difference matters:
// initModel hides an absent shadow by opacity 0, and setting its opacity here would make it appear
// after the first blink.
void DressUpScene::eyesClosed(bool closed) {
    if (!m_pModel) return;
    Bone* shadow = m_pModel->getBone("eye_shadow");
    if (Node* display = shadow ? shadow->getDisplayRenderNode() : nullptr) display->setVisible(!closed);
    setDisplayOpacity(m_pModel, "f_close_eye", closed ? 255 : 0);
}

// One call gives two quick blinks, each 0.15 s closed and 0.25 s open, 0.8 s together. The timer
// in init waits at least 5 s, so one pair is over before the next begins.
void DressUpScene::blinkEye() {
    runAction(Repeat::create(Sequence::create(CallFunc::create([this] { eyesClosed(true); }), DelayTime::create(0.15f),
                                              CallFunc::create([this] { eyesClosed(false); }),
                                              DelayTime::create(0.25f)),
                             2));
}

// ---------------------------------------------------------------- the grid

void DressUpScene::initGridAndAdapter() {
    // Grid and adapter are each made only when still lacking, so a repeated call does no harm.
    // Without the item panel there is no grid, but the adapter is made all the same.
    if (!m_pGridView && m_pItemBg) {
        const Size bg = m_pItemBg->getContentSize();
        PLGridView* grid = PLGridView::create(Size(bg.width, bg.height - 50));
        if (grid) {
            grid->setAnchorPoint(Vec2(1.0, 0.5));
            grid->setPosition(static_cast<float>(bg.width + 35), static_cast<float>(bg.height / 2));
            m_pItemBg->addChild(grid);
            grid->setDirection(1);
            grid->m_nColumns = 1;
            grid->m_fSpacingY = 10;
            grid->setItemClickCall([this](int tag, MenuItem* item, int index) { itemClick(tag, item, index); });
            // It stays hidden until showGrid, which first runs when the entry transition has
            // finished or a category is touched.
            grid->setVisible(false);
            m_pGridView = grid;
        }
    }
    if (!m_pAdapter) {
        IapRewardAdapter* adapter = IapRewardAdapter::createR("content/lock.png", "content/border.png");
        // The scene holds its own reference, given back in the destructor.
        adapter->retain();
        m_pAdapter = adapter;
        for (const auto& [category, item] : GameData::getInstance()->getDefaultChoose()) {
            // A category she does not wear starts on item 1 in GameData;
            // its grid marks nothing (choice 0) until an item is put on.
            Bone* first = m_pModel ? m_pModel->getBone(category + "_1") : nullptr;
            const bool worn = first && first->getDisplayRenderNode();
            // setChoose acts on the category named by the key, so the key has to be set before it.
            m_pAdapter->m_sCategoryKey = category;
            m_pAdapter->setChoose(worn ? item : 0);
        }
    }
}

std::string DressUpScene::getDressRootPath() { return "content/makeup"; }

DressLayer::IconList DressUpScene::loadIconData(const std::string& category) {
    IconList list = m_mIconCache.load(category, getIconPath(category), [](const std::string& file) {
        return NumberedIcons::onCard(NumberedIcons::picture(file, true));
    });
    // Newly loaded icons make the next showGrid play its opening scroll; showing the same icons
    // again does not.
    m_bGridScrollPending = true;
    return list;
}

// Both branches end at the minimum offset. After a load the list jumps to the maximum offset and
// glides from there in one second; otherwise it goes straight to its resting place. The pending
// flag is cleared on use, so one load gives one glide.
void DressUpScene::showGrid() {
    if (!m_pGridView) return;
    extension::ScrollView* view = m_pGridView->getScrollView();
    if (m_bGridScrollPending) {
        m_bGridScrollPending = false;
        // A glide still running from the last category would go on moving the container against
        // the new offset, so the actions of both the view and its container are stopped.
        view->stopAllActions();
        if (view->getContainer()) view->getContainer()->stopAllActions();
        view->setContentOffset(view->maxContainerOffset());
        view->setContentOffsetInDuration(view->minContainerOffset(), 1.0f);
    } else {
        view->stopAnimatedContentOffset();
        view->setContentOffset(view->minContainerOffset());
    }
    m_pGridView->setVisible(true);
}

void DressUpScene::hideGrid() {}

// ---------------------------------------------------------------- dressing

void DressUpScene::itemClick(int, MenuItem*, int index) {
    if (!m_pAdapter) return;
    const std::string category = m_pAdapter->m_sCategoryKey;
    // A locked item opens the reward layer and changes neither the clothes nor the mark. The
    // service is asked with the grid index from 0, while clothes, marks and records use items from
    // 1: index 4 is item 5.
    if (!RewardingService::getInstance()->isFree(category, index)) {
        RewardingLayer::showInNode(this, true);
        return;
    }
    changeClothes(category, index + 1, true);
    m_pAdapter->setChoose(index + 1);
    recordBothPart(index + 1);
}

// After the base class has made the change, this keeps a dress and separates from being worn
// together. A top or a bottom hides the dress and shows both separates again, since a dress had
// hidden both: choosing a top over a dress also brings the bottom back. A dress hides the two.
// Other categories leave these bones alone.
void DressUpScene::changeClothes(const std::string& category, int item, bool hideMissing) {
    DressLayer::changeClothes(category, item, hideMissing);
    if (!m_pModel) return;
    if (m_bModelReady) {
        AudioUtil::getInstance()->playEffect("sound/tool/magic.mp3", false);
        playParticleSystem(category);
    }
    if (category == "top" || category == "bottom") {
        showDisplay(m_pModel->getBone("dress_1"), -1);
        showDisplay(m_pModel->getBone("top_1"), 0);
        showDisplay(m_pModel->getBone("bottom_1"), 0);
    } else if (category == "dress") {
        showDisplay(m_pModel->getBone("top_1"), -1);
        showDisplay(m_pModel->getBone("bottom_1"), -1);
    }
    // While a voice is waiting no second one is scheduled, so several items tried within one
    // second lead to one call of delayToPlayMusic. It goes by the category selected when the
    // second is up.
    if (m_bModelReady && !isScheduled(kVoiceKey)) {
        scheduleOnce([this](float dt) { delayToPlayMusic(dt); }, 1.0f, kVoiceKey);
    }
}

// Places the sparkle on the middle of the item just put on: a display of 80 x 60 gives the point
// (40, 30), turned into world coordinates. A bone that is missing or shows nothing gets no
// sparkle. The effect removes itself when finished, so nobody needs to keep it.
void DressUpScene::playParticleSystem(const std::string& category) {
    if (!m_pModel) return;
    Bone* bone = m_pModel->getBone(category + "_1");
    if (!bone) return;
    Node* display = bone->getDisplayRenderNode();
    if (!display) return;
    // Displays get their bone's transform only in the armature's update:
    // bring them up to date so a display just shown sits where it is drawn.
    m_pModel->updateBones();
    const Size size = display->getContentSize();
    const Vec2 centre =
        display->convertToWorldSpace(Vec2(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2)));
    ParticleSystemQuad* sparkle = ParticleSystemQuad::create("particle/dress.plist");
    if (!sparkle) return;
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(centre);
    addToContentLayer(sparkle, 32767, 0);
}

void DressUpScene::delayToPlayMusic(float) {
    // A true answer means silence: 0.75 is the chance of saying nothing, not of speaking.
    if (UtilSet::getInstance()->percentToDo(0.75f)) return;
    if (const std::vector<std::string>* voices = voicesFor(m_sCategory))
        AudioUtil::getInstance()->playRandomEffect(*voices);
}

// These four categories have ids of their own in GameData, which initModel reads to dress her
// again. Other categories fall through unrecorded; their state travels with the model.
void DressUpScene::recordBothPart(int item) {
    if (!m_pAdapter) return;
    const std::string& category = m_pAdapter->m_sCategoryKey;
    GameData* data = GameData::getInstance();
    if (category == "hair") {
        data->setHairId(item);
    } else if (category == "headwear") {
        data->setHeadwearId(item);
    } else if (category == "earings") {
        data->setEarringId(item);
    } else if (category == "necklace") {
        data->setNecklaceId(item);
    }
}

// An unlocked item may now be free, so the grid is drawn anew; how much was claimed does not
// matter here.
void DressUpScene::rewardCallback(int) {
    if (m_pGridView) m_pGridView->refresh();
}

// ---------------------------------------------------------------- categories and the desk

void DressUpScene::dressCallback(Ref* sender, TouchEventType type) {
    // Only a release counts. The controls are then switched off for one second while the grid and
    // perhaps the desk change, which is well beyond the 0.25 s of a slide, so no second touch can
    // start a move in the middle of the first.
    if (type != TouchEventType::ENDED) return;
    auto* box = dynamic_cast<CheckBox*>(sender);
    if (!box) return;
    box->setEnabled(false);
    AudioUtil::getInstance()->playEffect("sound/tool/select7.mp3", false);
    m_sCategory = box->getName();
    log("name = %s", m_sCategory.c_str());
    changeGridData(m_sCategory);
    showGrid();
    if (m_pDesk) {
        for (Node* child : m_pDesk->getChildren())
            if (auto* widget = dynamic_cast<Widget*>(child)) widget->setEnabled(false);
    }
    // Shoes stand at the bottom of the screen: the desk goes down to show
    // them, unless it is down already (going further would take it off the
    // screen).
    if (m_sCategory == "shoes" && m_pUpBox && !m_pUpBox->isSelected()) {
        m_pUpBox->setEnabled(false);
        m_pUpBox->setSelected(true);
        // The false leaves the arrow box off when the slide ends; the delayed call below switches
        // it on together with the desk's other widgets.
        lowerDesk(false);
    } else if (m_sCategory == "shoes" && m_pUpBox) {
        m_pUpBox->setSelected(true);
    }
    // The delay is run by UtilSet and not by this layer, so it can fire after the scene is gone.
    // The weak pointer is checked before anything of the scene is touched.
    std::weak_ptr<bool> alive = m_alive;
    UtilSet::getInstance()->delayInvoked(1.0f, [this, alive](float) {
        if (alive.expired()) return;
        if (m_pDesk) {
            for (Node* child : m_pDesk->getChildren())
                if (auto* widget = dynamic_cast<Widget*>(child)) widget->setEnabled(true);
        }
        if (m_pUpBox) m_pUpBox->setEnabled(true);
    });
}

// Makes the boxes act as a radio group: the chosen one is ticked and the others cleared. The
// chosen box is also disabled, so a second tap cannot untick it and leave no category selected;
// choosing another enables it again. Events for an unticked box are ignored.
void DressUpScene::onCategorySelected(Ref* sender, CheckBox::EventType type) {
    if (type != CheckBox::EventType::SELECTED) return;
    auto* selected = dynamic_cast<CheckBox*>(sender);
    if (!selected) return;
    selected->setEnabled(false);
    const std::string name = selected->getName();
    if (name == "hair") AudioUtil::getInstance()->playEffect("sound/model/Make/make_how should i wear my hair.mp3", false);
    for (const std::string& other : btnName) {
        auto* box = findViewByName<CheckBox*>(m_pRoot, other);
        if (!box) continue;
        box->setSelected(other == name);
        box->setEnabled(other != name);
    }
}

// A move changes only the desk's position, while the layout places it by its margin. The margin
// has to follow each slide, or the next layout pass would work from the old place.
void DressUpScene::setDeskMargin(const ui::Margin& margin) {
    if (m_pDesk) m_pDesk->getLayoutParameter()->setMargin(margin);
}

// The move is relative, so the desk must be up when this is called; a second call would push it
// further down. With a desk 300 high it moves by 80 - 300 = -220 and keeps 80 on screen. The flag
// says whether the arrow box comes back on at the end or is left to the caller; without a desk it
// is honoured at once.
void DressUpScene::lowerDesk(bool enableUpBox) {
    if (!m_pDesk) {
        if (enableUpBox && m_pUpBox) m_pUpBox->setEnabled(true);
        return;
    }
    const float h = static_cast<float>(m_pDesk->getContentSize().height);
    m_pDesk->runAction(Sequence::create(MoveBy::create(kDeskSlideTime, Vec2(0, kDeskLip - h)),
                                        CallFunc::create([this, enableUpBox] {
                                            setDeskMargin(m_layoutMargin);
                                            if (enableUpBox && m_pUpBox) m_pUpBox->setEnabled(true);
                                        })));
}

// A ticked arrow box stands for a lowered desk. The box is off from the touch to the end of the
// slide, because two overlapping relative moves would leave the desk in the wrong place.
void DressUpScene::onDeskSlide(Ref*, CheckBox::EventType type) {
    if (!m_pUpBox) return;
    m_pUpBox->setEnabled(false);
    AudioUtil::getInstance()->playEffect("sound/ui/button1.mp3", false);
    if (type == CheckBox::EventType::SELECTED) {
        lowerDesk(true);
        return;
    }
    if (!m_pDesk) {
        m_pUpBox->setEnabled(true);
        return;
    }
    // The exact opposite of the step in lowerDesk: a desk 300 high rises by 220, so a pair of
    // slides brings it back to where it was.
    const float h = static_cast<float>(m_pDesk->getContentSize().height);
    m_pDesk->runAction(Sequence::create(MoveBy::create(kDeskSlideTime, Vec2(0, h - kDeskLip)), CallFunc::create([this] {
                                            setDeskMargin(m_raisedMargin);
                                            if (m_pUpBox) m_pUpBox->setEnabled(true);
                                        })));
}

// ---------------------------------------------------------------- stage

void DressUpScene::onEnter() {
    DressLayer::onEnter();
    RewardingService::getInstance()->setUnLockedDelegate([this](int claimed) { rewardCallback(claimed); });
}

void DressUpScene::onExit() {
    // The delegate set in onEnter holds this scene, so an empty one takes its place when the scene
    // leaves the stage; coming back sets it again.
    RewardingService::getInstance()->setUnLockedDelegate([](int) {});
    DressLayer::onExit();
}

void DressUpScene::onEnterTransitionDidFinish() {
    DressLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->sendScreenEvent("lumiere2.0_core_dressup");
    // The scene can enter again after another one has covered it. The opening moves below must not
    // run twice: the desk is up by then, and a second relative move would lift it too far.
    if (!m_bFirstEntry) return;
    m_bFirstEntry = false;
    if (m_pStripScroll) {
        // Starting from the right end lets the scroll to the left run past the whole strip,
        // showing that there are more categories than fit.
        m_pStripScroll->jumpToRight();
        m_pStripScroll->scrollToLeft(1.5f, true);
    }
    showGrid();
    // The arrow box stays off for the 0.2 s wait and the 0.25 s rise, so it cannot start a slide
    // against this one.
    if (m_pUpBox) m_pUpBox->setEnabled(false);
    if (m_pDesk) {
        const float h = static_cast<float>(m_pDesk->getContentSize().height);
        m_pDesk->runAction(Sequence::create(DelayTime::create(0.2f),
                                            MoveBy::create(kDeskSlideTime, Vec2(0, h - kDeskLip)),
                                            CallFunc::create([this] {
                                                setDeskMargin(m_raisedMargin);
                                                if (m_pUpBox) m_pUpBox->setEnabled(true);
                                            })));
    } else if (m_pUpBox) {
        m_pUpBox->setEnabled(true);
    }
}

// ---------------------------------------------------------------- ways out

bool DressUpScene::isLeaving() const { return SceneController::getInstance()->isLeaving(); }

void DressUpScene::hideLeavingWidgets() {
    for (const char* name : {"dress_icon_Scroll", "dress_Scroll"}) {
        if (Widget* widget = findViewByName<Widget*>(m_pRoot, name)) widget->setVisible(false);
    }
}

// The caller must already have claimed the leaving state and locked the screen. If the loading
// scene or its layer cannot be made, both are undone here, or the player would be stuck on a
// screen that takes no touch and can no longer be left. The target comes as an int because its
// enum is known only in this source.
void DressUpScene::leaveTo(int target) {
    const auto where = static_cast<Target>(target);
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("DressUpScene: no loading scene; staying in the dress-up");
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // The next scene is made only when the controller asks for it. The function holds just the
    // target and not this scene, which may be gone by then; a scene that cannot be made gives
    // null.
    controller->setNextScene([where]() -> Scene* {
        Scene* next = nullptr;
        switch (where) {
            case Target::kPhoto: next = PhotoScene::scene(); break;
            case Target::kHub: next = StreetViewScene::scene(); break;
            case Target::kHome: next = HomeScene::scene(); break;
        }
        return next ? MyTransitionFadeOut::create(1.0f, next) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(where == Target::kHome ? kShowAdsCrosspromo : kShowAdsNone, false);
}

// startLeaving comes first: when it answers false a way out is already under way, and nothing may
// be handed over or locked a second time. The model goes to GameData before the change of scene,
// so that a later dress-up finds her there.
void DressUpScene::transactionScene() {
    if (!SceneController::getInstance()->startLeaving()) return;
    hideLeavingWidgets();
    UtilSet::getInstance()->lockScreen();
    GameData::getInstance()->setGameArmature(m_pModel);
    leaveTo(static_cast<int>(Target::kPhoto));
}

// The answer is true in both cases, also when the scene is already leaving and the key does
// nothing.
bool DressUpScene::onBackKeyDown() {
    if (!SceneController::getInstance()->startLeaving()) return true;
    AudioUtil::getInstance()->playEffect("sound/ui/button_previous.mp3", false);
    GameData::getInstance()->setGameArmature(m_pModel);
    hideLeavingWidgets();
    UtilSet::getInstance()->lockScreen();
    leaveTo(static_cast<int>(Target::kHub));
    return true;
}

void DressUpScene::onNextTouched(Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    transactionScene();
}

// Answers false for the map and home buttons, which it deals with itself, even when the scene is
// already leaving, and true for the rest, including touches that are not a release.
bool DressUpScene::onBarTouched(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return true;
    auto* widget = dynamic_cast<Widget*>(sender);
    // A sender that is no widget gets an empty name, which matches neither button.
    const std::string name = widget ? widget->getName() : "";
    if (name == "pubic_btn_map") {
        if (!SceneController::getInstance()->startLeaving()) return false;
        AudioUtil::getInstance()->playEffect("sound/ui/button_previous.mp3", false);
        GameData::getInstance()->setGameArmature(m_pModel);
        hideLeavingWidgets();
        UtilSet::getInstance()->lockScreen();
        leaveTo(static_cast<int>(Target::kHub));
        return false;
    }
    if (name == "pubic_btn_home") {
        AudioUtil::getInstance()->playEffect("sound/ui/button_next.mp3", false);
        PopDialog* dialog = PopDialog::showInNode(this, kHomeQuestion, true, [this] {
            // The leaving state is claimed only once the player has confirmed. Closing the
            // question therefore leaves nothing to undo, and another way out taken in the meantime
            // wins.
            if (!SceneController::getInstance()->startLeaving()) return;
            GameData::getInstance()->setGameArmature(m_pModel);
            hideLeavingWidgets();
            UtilSet::getInstance()->lockScreen();
            leaveTo(static_cast<int>(Target::kHome));
        });
        // The corner of the visible area is turned into this layer's coordinates, because the
        // dialog is shown inside this layer.
        if (dialog) dialog->setPosition(convertToNodeSpace(Director::getInstance()->getVisibleOrigin()));
        return false;
    }
    return true;
}

void DressUpScene::clickCallback(Ref* sender, TouchEventType type) {
    // This only reads the leaving state and does not claim it; the back and next branches still
    // have to claim it themselves through startLeaving.
    if (type != TouchEventType::ENDED || isLeaving()) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    AudioUtil::getInstance()->playEffect("sound/ui/button_common1.mp3", false);
    const std::string& name = button->getName();
    if (name == "public_btn_back") {
        // The scene came in by replacement, so there is no scene beneath to
        // pop back to: go back the way the back key does.
        onBackKeyDown();
    } else if (name == "public_btn_next") {
        // Handing the model over and staying would leave an empty screen:
        // go on to the photo as the "next" button does.
        transactionScene();
    } else if (name == "public_btn_more") {
        QPXMoreGameManager::getInstance()->show(2, nullptr);
    }
}
