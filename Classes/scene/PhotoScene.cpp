/*
 * Puts the dressed model on a stage beside a superstar picture and a mascot, and turns that stage
 * into a framed photo, an album picture and a mail attachment. The model comes from GameData,
 * takes on the recorded make-up and item picks and joins the other figures on the content layer,
 * while the controls sit on widgets whose names decide what a tap does. A photo copies the
 * background and content layers into a render texture, which is handed to the album at once and to
 * the frame 0.2 s later. Busy flags keep panel slides, photos, saves, mails and mascot wiggles
 * from overlapping themselves.
 */
#include "scene/PhotoScene.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/module/QPXInternalLibManager.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/ImageView.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/FileUtility.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/AlbumScenes.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using namespace engine;
using engine::ui::Widget;

namespace {

const char* const kNodeName = "Photo";
const char* const kScreenName = "lumiere2.0_core_photo";

const char* const kLayout = "studio/ui/show.json";
const char* const kPanelLayout = "studio/ui/show_pop.json";
const char* const kFrameLayout = "studio/ui/show_photo.json";
const char* const kBarLayout = "studio/ui/btn_3.json";
const char* const kBackground = "content/bg/show_bg.jpg";
const char* const kStarPicture = "content/photo/people_0.png";
const char* const kMascotPicture = "content/photo/otter.png";
const char* const kTipsHand = "content/bath/tips_hand.png";
const char* const kStarNormal = "studio/ui/studio_ui/show/btn_people_%d.png";
const char* const kStarLit = "content/photo/btn_people%d_2.png";
const char* const kStarButton = "btn_people_%d";
const char* const kSuperstar = "studio/ui/studio_ui/show/people_%d.png";
const char* const kFrameMask = "studio/ui/studio_ui/show/photo_mask%d.png";
const char* const kEffectButton = "btn_partical_%d";
const char* const kCameraParticle = "particle/photo_photo.plist";
const char* const kRenderSprite = "RenderSprite";

const char* const kMusic = "sound/bg/Summer Dance Pop Guitar2.mp3";
const char* const kGreeting = "sound/model/Selfie/selfie_let me take a selfie.mp3";
const char* const kPhotoBomb = "sound/model/Selfie/selfie_watch out any photo bomb.mp3";
const char* const kButtonSound = "sound/ui/button_common2.mp3";
const char* const kCameraSound = "sound/ui/button_camera.mp3";
const char* const kEffectSound = "sound/ui/magic.mp3";
const char* const kShutterSound = "sound/tool/magic.mp3";
const char* const kMascotSound = "sound/ui/button1.mp3";

const char* const kMailSubject = "I took a #Selfie with superstar!";
const char* const kMailBody =
    "Hey , my friend,\r\n"
    "I just styled a gorgeous Hollywood celebrity!\r\n"
    "Yesterday, she was invited to take a #selfie with a Hollywood superstar on a red-carpet event! Style your "
    "girl and meet some exiting superstars at this Velvet Lantern - Glimmer Atelier !\r\n"
    "It is FREE today!";

// The photo frame sits at this z and the white flash one below it, so the frame shows over a flash
// that is still fading.
constexpr int kTopZ = 32767;
// Has to stay below 10, because uiBtnClick reads the number of a star button from a single
// character.
constexpr int kStarCount = 4;
// Matches the number of entries in m_vParticleFiles; playParticleSystem ignores a button whose
// number lies beyond that list.
constexpr int kEffectCount = 6;

// The pattern must hold exactly one int conversion. The result is cut at 255 characters;
// "btn_people_%d" with 3 gives "btn_people_3".
std::string format(const char* pattern, int n) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// The pattern takes the number first and the text second: "studio/animation/spa/model%d/%s.png"
// with 2 and "brow" gives "studio/animation/spa/model2/brow.png".
std::string format(const char* pattern, int a, const char* b) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The display a bone shows now, or null (no bone, no display).
Node* shownDisplay(Armature* model, const char* bone) {
    // A null model is accepted too, which lets the repeating blink go on harmlessly when initModel
    // could not create an armature.
    Bone* b = model ? model->getBone(bone) : nullptr;
    return b ? b->getDisplayRenderNode() : nullptr;
}

// Shows `skin` as display 0 of the bone, when both exist.
void showAsFirstDisplay(Armature* model, const char* bone, Node* skin) {
    Bone* b = model ? model->getBone(bone) : nullptr;
    if (!b || !skin) return;
    b->addDisplay(skin, 0);
    b->changeDisplayWithIndex(0, true);
}

// A bone skin showing what the sprite shows, flipped upright (the painted
// make-up pictures are render-texture sprites).
Skin* flippedSkinOf(Sprite* sprite) {
    if (!sprite) return nullptr;
    Skin* skin = Skin::create();
    if (!skin) return nullptr;
    skin->setSpriteFrame(sprite->getSpriteFrame());
    // The skin is new and starts unflipped, so the flip has to be set here whatever the source
    // sprite had.
    skin->setFlippedY(true);
    return skin;
}

}  // namespace

// The star button to light next, from 1 to kStarCount. Being static it outlives the scene, so the
// light in a later scene goes on from where the last one stopped.
int PhotoScene::s_nHighlightIndex = 1;

// ---------------------------------------------------------------- creation

Scene* PhotoScene::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    PhotoScene* layer = PhotoScene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

PhotoScene::PhotoScene() {
    // The name comes first because the enter event on the next line is logged under getName().
    setName(kNodeName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(getName());
}

PhotoScene::~PhotoScene() {
    // A permission answer that comes after the scene has gone must not
    // reach it.
    RuntimePermissionManager::getInstance()->clearResultCallback(this);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelFile);
    // The children go before the texture clean-up: while their sprites still hold textures, these
    // count as used and would stay in the cache.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kNodeName);
    // Still set when the scene goes within the 0.2 s between takePhoto and putPhotoInFrame; the
    // capture kept for the album is held until a newer one replaces it or the scene ends.
    if (m_pFraming) m_pFraming->release();
    if (m_pCapture) m_pCapture->release();
}

bool PhotoScene::init() {
    // Without the main layout init fails. The pieces loaded further down are optional: each is
    // checked for null where it is used.
    if (!StudioLayer::initWithFile(kLayout)) return false;
    // Needed before initPhotoShowWidget, which gives the flash layer this size; sendeMail also
    // centres its picture by it.
    m_visibleSize = Director::getInstance()->getVisibleSize();
    setBackground(kBackground);
    initModel();
    changeModelClothes();
    initPhotoShowWidget();

    if (Widget* star = UtilSet::getInstance()->findViewByName(m_pRoot, "btn_people")) {
        star->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.75f, 1.1), ScaleTo::create(0.75f, 1.0))));
    }
    initTipsHand();
    setBtnClickCall(m_pRoot, [this](Ref* sender, TouchEventType type) { uiBtnClick(sender, type); });

    m_mRunningEffects.clear();
    // The order is that of the buttons: button n plays entry n - 1, so btn_partical_3 plays the
    // heart file.
    m_vParticleFiles = {"particle/photo_star1.plist",     "particle/photo_golden_powder.plist",
                        "particle/photo_heart.plist",     "particle/photo_star_fall.plist",
                        "particle/photo_flower.plist",    "particle/photo_silver_powder.plist"};
    initChooseModelWidget();

    // One blink pause for the whole life of the scene.
    m_fBlinkDelay = UtilSet::getInstance()->randomF(5, 10, 2);
    runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(m_fBlinkDelay), CallFunc::create([this] { blinkEye(); }))));

    // The track starts from its beginning even when it is already playing.
    AudioUtil::getInstance()->m_sMusicPath = "";
    AudioUtil::getInstance()->playBackGroundMusic(kMusic);
    AudioUtil::getInstance()->playEffect(kGreeting, false);

    // Has to run before the first showHideButton in onEnterTransitionDidFinish, since that moves
    // the buttons away from the places recorded here.
    initUIAnimation();

    UIButtonLayer* bar = UIButtonLayer::create(kBarLayout, true);
    log("====================== UIButtonLayer");
    // Without the bar the scene still opens, and the back key remains as a way out.
    if (bar) {
        addToUILayer(bar, 100, 0);
        bar->setDelegate([this](Ref* sender, TouchEventType type) {
            auto* widget = dynamic_cast<Node*>(sender);
            // Reacts to the release and not to the press, so a touch that has only begun does not
            // leave the scene.
            if (type == TouchEventType::ENDED && widget && widget->getName() == "pubic_btn_next") {
                transactionScene();
                return false;
            }
            return true;
        });
    }
    return true;
}

// ---------------------------------------------------------------- stage

void PhotoScene::onEnter() {
    // After init the star pictures still have to slide to their closed places. Hiding the panel
    // keeps that out of sight, and actions run on hidden nodes as well, so the slide still
    // completes.
    if (m_pChoosePanel) m_pChoosePanel->setVisible(false);
    StudioLayer::onEnter();
}

void PhotoScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->sendScreenEvent(kScreenName);
    // showHideButton is a toggle: run again on a later entry, it would flip the buttons from the
    // state the player left them in.
    if (m_bFirstEntry) {
        m_bFirstEntry = false;
        showHideButton();
    }
}

void PhotoScene::onExit() { StudioLayer::onExit(); }

// ---------------------------------------------------------------- model

void PhotoScene::initModel() {
    GameData* data = GameData::getInstance();
    if (Armature* dressed = data->getGameArmature()) {
        m_pModel = dressed;
    } else {
        // Removed first so that data still registered for this file is not reused by the add that
        // follows.
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelFile);
        ArmatureDataManager::getInstance()->addArmatureFileInfo(kModelFile);
        m_pModel = Armature::create(kModelName);
        // Checked before any use: a missing armature file must not take the
        // scene down.
        if (!m_pModel) {
            assertLog("Can't init model,Please insure the file/cache armature is right.", __FILE__, __LINE__);
            return;
        }
        // m_pModel must be set by now, as changeClothes works on it. Parts of an item that have no
        // picture are hidden, because hideMissing is true.
        data->setDefaultClothes(data->getModelId(), [this](const std::string& category, int item, bool) {
            changeClothes(category, item, true);
        });
        // Starts with open eyes: the closed-eye picture is transparent and the eye shadow opaque,
        // the same state openEyes returns to after a blink.
        if (Node* closed = shownDisplay(m_pModel, "f_close_eye")) closed->setOpacity(0);
        if (Node* shadow = shownDisplay(m_pModel, "eye_shadow")) shadow->setOpacity(255);

        // Model ids count from 0 and the picture folders from 1: id 0 takes its body from
        // studio/animation/dress/model1/model.png and its brows from
        // studio/animation/spa/model1/brow.png.
        const int n = data->getModelId() + 1;
        struct {
            const char* bone;
            const char* pattern;
            const char* folder;
        } const skins[] = {{"f_model", "studio/animation/dress/model%d/%s.png", "model"},
                           {"f_eye", "studio/animation/dress/model%d/%s.png", "h_eye"},
                           {"f_brow", "studio/animation/spa/model%d/%s.png", "brow"}};
        for (const auto& s : skins) {
            auto* skin = dynamic_cast<Skin*>(shownDisplay(m_pModel, s.bone));
            if (!skin) continue;
            Sprite* picture = Sprite::create(format(s.pattern, n, s.folder));
            // The sprite serves only to carry the frame over. When its file is missing, the skin
            // keeps the picture it came with.
            if (picture) skin->setSpriteFrame(picture->getSpriteFrame());
        }
        // Index -1 leaves a bone with no display. This follows setDefaultClothes, which may have
        // put pictures on these very bones and would show them again if it came second.
        for (const char* bone : {"dress_1", "glove_1", "bag_1", "suits_1"}) {
            if (Bone* b = m_pModel->getBone(bone)) b->changeDisplayWithIndex(-1, true);
        }
    }

    if (Sprite* makeUp = data->getMakeUpSprite()) showAsFirstDisplay(m_pModel, "make", flippedSkinOf(makeUp));
    if (Sprite* shadow = data->getEyeShadowSprite()) {
        showAsFirstDisplay(m_pModel, "eye_shadow", flippedSkinOf(shadow));
    } else if (Node* display = shownDisplay(m_pModel, "eye_shadow")) {
        // Hidden by opacity and not by visibility: openEyes makes this display visible again after
        // each blink, and only an opacity of 0 survives that.
        display->setOpacity(0);
    }
    // An id of 0 means nothing was picked, and the model keeps what it already wears. The same
    // holds for hair, headwear, earrings and necklace below.
    if (data->getEyeId() != 0) {
        showAsFirstDisplay(m_pModel, "f_eye", getScaleSkin(format("content/makeup/h_eye/%d.png", data->getEyeId()), 0.3f));
    }
    if (data->getHairId() != 0) changeClothes("hair", data->getHairId(), true);
    if (data->getHeadwearId() != 0) changeClothes("headwear", data->getHeadwearId(), true);
    if (data->getEarringId() != 0) {
        showAsFirstDisplay(m_pModel, "earings_1",
                           Skin::create(format("content/makeup/earings/%d.png", data->getEarringId())));
    }
    if (data->getNecklaceId() != 0) changeClothes("necklace", data->getNecklaceId(), true);
    // Comes after the last change of displays, so the skins put on above are already in place on
    // the bones.
    UtilSet::getInstance()->setBonesBlendFuncAlpha(m_pModel);

    // The dressed armature may still hang in the tree of the scene that
    // dressed it.
    if (m_pModel->getParent()) {
        // Leaving the old parent drops the parent's reference, which may be the last one. The
        // retain keeps the model alive until the content layer holds it, and the autorelease
        // balances the retain later. Removing without cleanup keeps its actions.
        m_pModel->retain();
        m_pModel->removeFromParentAndCleanup(false);
        m_pModel->autorelease();
    }
    _G_SetPositon(m_pModel, 400.5f, 410.5f, kBorderDesign, kBorderDesign);
    // The z values stack the figures: the model at 51 stands in front, the superstar at 50 behind
    // her and the mascot at 49 at the back. On the content layer they all get into the photo.
    addToContentLayer(m_pModel, 51, 0);

    m_pStarSprite = Sprite::create(kStarPicture);
    if (m_pStarSprite) {
        _G_SetPositon(m_pStarSprite, 268.5f, 464, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pStarSprite, 50, 0);
    }
    m_pMascot = Sprite::create(kMascotPicture);
    if (m_pMascot) {
        _G_SetPositon(m_pMascot, 450, 430, kBorderDesign, kBorderDesign);
        addToContentLayer(m_pMascot, 49, 0);
        UtilSet::getInstance()->addNodeEvent(m_pMascot, getEventDispatcher(),
                                             [this](Node* node, TouchEventType type) { onMascotTouch(node, type); });
    }
    // The last two places, at the left and right edges, are the ones changeOtherModel shrinks and
    // tilts by counting back from the end. A new upright place therefore has to go in before them.
    m_vMascotPositions = {Vec2(472, 450), Vec2(467, 304), Vec2(160, 304), Vec2(27.91, 505.91), Vec2(618.82, 399.37)};
}

void PhotoScene::changeModelClothes() {}

// Walks the bones category_1, category_2 and so on and stops at the first number without a bone,
// so a gap in the numbering ends the walk. For hair item 7, bone hair_1 takes 7_1.png or else
// 7.png, and hair_2 takes only 7_2.png. A bone without a picture is emptied when hideMissing is
// set and otherwise keeps what it shows.
void PhotoScene::changeClothes(const std::string& category, int item, bool hideMissing) {
    if (!m_pModel) {
        assertLog("没有初始化dress界面的模特...", __FILE__, __LINE__);
        return;
    }
    char name[256];
    char path[512];
    for (int n = 1;; ++n) {
        std::snprintf(name, sizeof name, "%s_%d", category.c_str(), n);
        Bone* bone = m_pModel->getBone(name);
        if (!bone) break;
        std::snprintf(path, sizeof path, "content/makeup/%s/%d_%d.png", category.c_str(), item, n);
        Sprite* picture = Sprite::create(path);
        // The unnumbered file stands in for the first bone only; for the others it would repeat
        // the whole picture on each part.
        if (!picture && n == 1) {
            std::snprintf(path, sizeof path, "content/makeup/%s/%d.png", category.c_str(), item);
            picture = Sprite::create(path);
        }
        if (picture) {
            // Back to display 0 before the node is asked for: a bone emptied earlier with -1 has
            // no display that could take the new frame.
            bone->changeDisplayWithIndex(0, true);
            if (auto* skin = dynamic_cast<Sprite*>(bone->getDisplayRenderNode())) {
                skin->setSpriteFrame(picture->getSpriteFrame());
            }
        } else if (hideMissing) {
            bone->changeDisplayWithIndex(-1, true);
        }
    }
    // The frames just replaced may have been the last users of their textures, which can be freed
    // now.
    TextureCache::getInstance()->removeUnusedTextures();
}

// Bakes the scale into a new texture instead of scaling the skin. The canvas size is truncated to
// whole pixels: a 400 x 200 picture at 0.3 gives 120 x 60, and 101 pixels become 30. Returns null
// when the file or the canvas fails, which showAsFirstDisplay accepts.
Sprite* PhotoScene::getScaleSkin(const std::string& path, float scale) {
    Sprite* sprite = Sprite::create(path);
    if (!sprite) {
        assertLog("", __FILE__, __LINE__);
        return nullptr;
    }
    // With the lower left corner as anchor the scaled picture fills the canvas exactly; with a
    // centred anchor at the origin only its upper right quarter would land inside.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(0, 0);
    sprite->setScale(scale);
    const Size size = sprite->getContentSize();
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(size.width * scale),
                                                  static_cast<int>(size.height * scale));
    // A side that truncates to 0 leaves nothing to draw on: 3 pixels at 0.3 make 0.9, which
    // becomes 0.
    if (!canvas) {
        log("%s : %s", path.c_str(), "too small to draw at that scale");
        return nullptr;
    }
    canvas->begin();
    sprite->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    canvas->end();
    canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    Skin* skin = Skin::create();
    if (!skin) return nullptr;
    // The skin's frame keeps the texture alive, so the picture outlasts the canvas. The flip that
    // follows is needed because render textures store their rows bottom up.
    skin->setSpriteFrame(canvas->getSprite()->getSpriteFrame());
    skin->setFlippedY(true);
    return skin;
}

// Reaches direct children that are widgets and goes no deeper; a button nested further down in the
// layout gets no callback from here.
void PhotoScene::setBtnClickCall(Node* node, const WidgetTouchCallback& callback) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) widget->addTouchEventListener(callback);
    }
}

// The shadow is switched by visibility and the closed-eye picture by opacity. This leaves the
// shadow's own opacity, set in initModel, untouched.
void PhotoScene::closeEyes() {
    if (Node* shadow = shownDisplay(m_pModel, "eye_shadow")) shadow->setVisible(false);
    if (Node* closed = shownDisplay(m_pModel, "f_close_eye")) closed->setOpacity(255);
}

// Has to reverse exactly the two properties closeEyes changes, or a blink would leave a trace on
// the face.
void PhotoScene::openEyes() {
    if (Node* closed = shownDisplay(m_pModel, "f_close_eye")) closed->setOpacity(0);
    if (Node* shadow = shownDisplay(m_pModel, "eye_shadow")) shadow->setVisible(true);
}

// Blinks twice: closed for 0.15 s, open for 0.25 s, and the same again, 0.8 s in all. The pause in
// m_fBlinkDelay has to stay longer than that, or two sequences would open and close the eyes
// against each other.
void PhotoScene::blinkEye() {
    auto close = [this] { closeEyes(); };
    auto open = [this] { openEyes(); };
    runAction(Sequence::create(CallFunc::create(close), DelayTime::create(0.15f), CallFunc::create(open),
                               DelayTime::create(0.25f), CallFunc::create(close), DelayTime::create(0.15f),
                               CallFunc::create(open), DelayTime::create(0.25f)));
}

// ---------------------------------------------------------------- ways out

void PhotoScene::transactionScene() {
    // The controller decides whether leaving may begin; when it refuses, the tap on the next
    // button does nothing.
    if (SceneController::getInstance()->startLeaving())
        SingleTon<SceneEnterController>::getInstance()->enterBagDesignScene();
}

bool PhotoScene::onBackKeyDown() {
    // Over the framed photo or the open superstar panel the key closes what
    // is on top, as a tap on the frame or a choice in the panel does, and
    // the player stays in the photo.
    if (m_pPhotoFrame && m_pPhotoFrame->isVisible()) {
        m_pPhotoFrame->setVisible(false);
        return true;
    }
    // An opacity of 0 belongs to the set-up slide, when the panel is not open for the player.
    // During a later slide hideChooseModelWidget refuses, but the key is still used up, so it does
    // not leave the scene by accident.
    if (m_pChoosePanel && m_pChoosePanel->isVisible() && m_pChoosePanel->getOpacity() > 0) {
        hideChooseModelWidget();
        return true;
    }
    return album_scenes::backToStreet("PhotoScene::onBackKeyDown", "no loading scene; staying in the photo");
}

// ---------------------------------------------------------------- touches

void PhotoScene::uiBtnClick(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    AudioUtil* audio = AudioUtil::getInstance();
    if (name == "btn_people") {
        audio->playEffect(kButtonSound, false);
        if (m_pTipsHand) {
            m_pTipsHand->removeFromParentAndCleanup(true);
            // The hint is gone for good after the first tap. The pointer is cleared because the
            // removed node may already be freed.
            m_pTipsHand = nullptr;
        }
        showChooseModelWidget();
    } else if (name == "btn_no") {
        // The picture has to change before the panel is told to close: hideChooseModelWidget sets
        // m_bPanelBusy, and changeOtherModel refuses while that is set. The star buttons below
        // depend on the same order.
        changeOtherModel(kStarPicture);
        hideChooseModelWidget();
    } else if (name.size() == 12 && name.compare(0, 11, "btn_people_") == 0 && name[11] >= '1' &&
               name[11] <= '0' + kStarCount) {
        changeOtherModel(format(kSuperstar, name[11] - '0'));
        hideChooseModelWidget();
    } else if (name == "btn_canmera") {
        audio->playEffect(kCameraSound, false);
        takePhoto();
    } else if (name == "btn_partical") {
        audio->playEffect(kButtonSound, false);
        showHideButton();
    } else if (name.find("btn_partical_") != std::string::npos) {
        audio->playEffect(kEffectSound, false);
        // The effect number is the last character alone, so "btn_partical_4" gives 4. A character
        // that is no digit gives a number out of range, for which playParticleSystem starts
        // nothing.
        playParticleSystem(name, name.back() - '0');
    } else if (name == "btn_save") {
        audio->playEffect(kButtonSound, false);
    } else if (name == "btn_eamil") {
        sendeMail();
    }
}

void PhotoScene::onMascotTouch(Node*, TouchEventType type) {
    // The flag stops a second tap from starting a wiggle in mid-swing, which would take an already
    // tilted angle as its start.
    if (type != TouchEventType::ENDED || m_bWiggleBusy || !m_pMascot) return;
    m_bWiggleBusy = true;
    AudioUtil::getInstance()->playEffect(kMascotSound, false);
    // The turns of -10, 20 and -10 degrees add up to 0, so the mascot ends at the angle it had,
    // including the 45 degree tilt it has in some places. Two rounds of 0.4 s take 0.8 s.
    auto* wiggle = Sequence::create(RotateBy::create(0.1f, -10), RotateBy::create(0.2f, 20), RotateBy::create(0.1f, -10));
    m_pMascot->runAction(
        Sequence::create(Repeat::create(wiggle, 2), CallFunc::create([this] { m_bWiggleBusy = false; })));
}

// ---------------------------------------------------------------- set-up steps

Widget* PhotoScene::panelChild(const std::string& name) const {
    return m_pChoosePanel ? UtilSet::getInstance()->findViewByName(m_pChoosePanel, name) : nullptr;
}

Widget* PhotoScene::frameChild(const std::string& name) const {
    return m_pPhotoFrame ? UtilSet::getInstance()->findViewByName(m_pPhotoFrame, name) : nullptr;
}

void PhotoScene::initPhotoShowWidget() {
    m_pFlashLayer = LayerColor::create(Color4B(255, 255, 255, 255), m_visibleSize.width, m_visibleSize.height);
    if (m_pFlashLayer) {
        m_pFlashLayer->setAnchorPoint(Vec2(0, 0));
        m_pFlashLayer->setPosition(0, 0);
        addToUILayer(m_pFlashLayer, kTopZ - 1, 0);
        // Stays hidden until takePhoto flashes it, since a full white layer would cover the whole
        // stage.
        m_pFlashLayer->setVisible(false);
    }

    m_pPhotoFrame = UtilSet::getInstance()->loadWidgetFromJson(kFrameLayout);
    if (!m_pPhotoFrame) return;
    UtilSet::getInstance()->setButtonsEvent(m_pPhotoFrame,
                                            [this](Ref* sender, TouchEventType type) { uiBtnClick(sender, type); });
    m_pPhotoFrame->setVisible(false);
    addToUILayer(m_pPhotoFrame, kTopZ, 0);
    // A tap on the frame merely hides it. The widget is kept, and putPhotoInFrame fills it again
    // for the next photo.
    m_pPhotoFrame->addTouchEventListener([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) m_pPhotoFrame->setVisible(false);
    });
    if (Widget* mail = frameChild("btn_eamil")) {
        mail->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.65f, 1.2), ScaleTo::create(0.65f, 1.0))));
    }
}

void PhotoScene::initTipsHand() {
    m_pTipsHand = Sprite::create(kTipsHand);
    if (!m_pTipsHand) return;
    m_pTipsHand->setFlippedX(true);
    _G_SetPositon(m_pTipsHand, 90, 220, kBorderRight, kBorderBottom);
    m_pTipsHand->setScale(0.5);
    addToUILayer(m_pTipsHand, 0, 0);
    // 65535 rounds of 1.1 s last about 20 hours, in practice until the first tap on btn_people
    // removes the hand.
    m_pTipsHand->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.55f, 0.7), ScaleTo::create(0.55f, 0.5)), 65535));
}

// The layout holds the stars in their open places, so they are first moved to the closed ones,
// with the panel transparent meanwhile. Later slides are relative moves as well: each opening has
// to be undone by exactly one closing, or the stars would drift.
void PhotoScene::initChooseModelWidget() {
    m_pChoosePanel = UtilSet::getInstance()->loadWidgetFromJson(kPanelLayout);
    if (!m_pChoosePanel) return;
    setBtnClickCall(m_pChoosePanel, [this](Ref* sender, TouchEventType type) { uiBtnClick(sender, type); });
    m_pChoosePanel->setOpacity(0);
    addToUILayer(m_pChoosePanel, 101, 0);

    Widget* first = panelChild("btn_people_1");
    // The height of the first star serves as the travel of all four. If that star is missing the
    // travel is 0, and the panel opens and closes by fading alone.
    const double h = first ? first->getContentSize().height : 0;
    bool closing = false;
    for (int n = 1; n <= kStarCount; ++n) {
        Widget* star = panelChild(format(kStarButton, n));
        if (!star) continue;
        // Odd stars go up and even ones down: with a height of 200, star 1 moves by +200 and star
        // 2 by -200. showChooseModelWidget uses the opposite signs.
        auto* move = MoveBy::create(0.2f, Vec2(0, n % 2 ? h : -h));
        if (n == kStarCount) {
            closing = true;
            star->runAction(Sequence::create(move, CallFunc::create([this] {
                m_pChoosePanel->setVisible(false);
                m_pChoosePanel->setOpacity(255);
            })));
        } else {
            star->runAction(move);
        }
    }
    // With the last star missing from the layout no callback would end the set-up, so the panel is
    // put into its closed state at once.
    if (!closing) {
        m_pChoosePanel->setVisible(false);
        m_pChoosePanel->setOpacity(255);
    }
}

void PhotoScene::initUIAnimation() {
    const Vec2 offset = AdapterScreen::getInstance()->m_offset;
    for (int n = 1; n <= kEffectCount; ++n) {
        const std::string name = format(kEffectButton, n);
        auto* button = findViewByName<Widget*>(m_pRoot, name);
        if (!button) continue;
        const Size size = button->getContentSize();
        // The centre of the button moved right by twice the screen offset, in world coordinates: a
        // width of 80 and an offset of 10 give a local x of 40 + 20 = 60.
        const Vec2 home = button->convertToWorldSpace(Vec2(size.width / 2 + 2 * offset.x, size.height / 2));
        m_mParticleHomes.emplace(name, home);
    }
}

// ---------------------------------------------------------------- superstar panel

void PhotoScene::loadNormalStarPictures() {
    for (int n = 1; n <= kStarCount; ++n) {
        if (auto* view = dynamic_cast<ui::ImageView*>(panelChild(format(kStarButton, n)))) {
            view->loadTexture(format(kStarNormal, n));
        }
    }
}

void PhotoScene::showChooseModelWidget() {
    // The flag is held for the whole slide. A second opening or a closing in mid-slide would stop
    // the relative moves halfway and leave the stars displaced.
    if (m_bPanelBusy || !m_pChoosePanel) return;
    m_bPanelBusy = true;
    loadNormalStarPictures();
    if (Widget* no = panelChild("btn_no")) {
        no->setPosition(Vec2(getContentSize().width - 27, 100));
        no->setVisible(true);
    }
    m_pChoosePanel->setVisible(true);
    Widget* first = panelChild("btn_people_1");
    const double h = first ? first->getContentSize().height : 0;
    bool opening = false;
    for (int n = 1; n <= kStarCount; ++n) {
        Widget* star = panelChild(format(kStarButton, n));
        if (!star) continue;
        star->stopAllActions();
        // The fade outlasts the move, 0.4 s against 0.35 s, so the step after it comes at 0.4 s.
        auto* appear = Spawn::create(MoveBy::create(0.35f, Vec2(0, n % 2 ? -h : h)), FadeIn::create(0.4f));
        if (n == kStarCount) {
            // One star carries the closing step for the whole group, so it runs once; the stars
            // all take the same time.
            opening = true;
            star->runAction(Sequence::create(appear, CallFunc::create([this] {
                m_bPanelBusy = false;
                startBlinkLight();
            })));
        } else {
            star->runAction(appear);
        }
    }
    // Without the last star nothing would ever end the opening.
    if (!opening) {
        m_bPanelBusy = false;
        startBlinkLight();
    }
}

void PhotoScene::hideChooseModelWidget() {
    if (m_bPanelBusy || !m_pChoosePanel) return;
    m_bPanelBusy = true;
    AudioUtil::getInstance()->randSay(UtilSet::getInstance()->randomF(8, 12, 2), kPhotoBomb);
    // The light is stopped before the slide, so no star is relit while the panel fades out.
    stopBlinkLight();
    if (Widget* no = panelChild("btn_no")) no->setVisible(false);
    Widget* first = panelChild("btn_people_1");
    const double h = first ? first->getContentSize().height : 0;
    bool closing = false;
    for (int n = 1; n <= kStarCount; ++n) {
        Widget* star = panelChild(format(kStarButton, n));
        if (!star) continue;
        star->stopAllActions();
        auto* leave = Spawn::create(MoveBy::create(0.35f, Vec2(0, n % 2 ? h : -h)), FadeOut::create(0.4f));
        if (n == kStarCount) {
            closing = true;
            // The panel is hidden only when the fade is over, and a new opening is refused until
            // then.
            star->runAction(Sequence::create(leave, CallFunc::create([this] {
                m_pChoosePanel->setVisible(false);
                m_bPanelBusy = false;
            })));
        } else {
            star->runAction(leave);
        }
    }
    if (!closing) {
        m_pChoosePanel->setVisible(false);
        m_bPanelBusy = false;
    }
}

// Every 0.8 s the four pictures go back to normal, then one is lit and the index moves on: 1, 2,
// 3, 4 and 1 again. The action runs on the panel itself, so stopBlinkLight can stop it without
// touching the actions of the stars.
void PhotoScene::startBlinkLight() {
    if (!m_pChoosePanel) return;
    m_pChoosePanel->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
        loadNormalStarPictures();
        const int k = s_nHighlightIndex;
        if (auto* view = dynamic_cast<ui::ImageView*>(panelChild(format(kStarButton, k)))) {
            view->loadTexture(format(kStarLit, k));
        }
        s_nHighlightIndex = k >= kStarCount ? 1 : k + 1;
    }))));
}

void PhotoScene::stopBlinkLight() {
    if (!m_pChoosePanel) return;
    m_pChoosePanel->stopAllActions();
    // Stopping the action leaves the last lit picture in place; this puts it back to normal.
    loadNormalStarPictures();
}

// Swaps the superstar's picture and moves the mascot to a random place. While the panel slides the
// call does nothing, so a second star tapped during the closing is ignored.
void PhotoScene::changeOtherModel(std::string picture) {
    if (!m_pStarSprite) {
        assertLog("The other model is nullptr", __FILE__, __LINE__);
        return;
    }
    if (m_bPanelBusy) return;
    // Replacing only the frame keeps the position and z of the sprite. If the file is missing the
    // old superstar stays, though the mascot still moves.
    if (Sprite* star = Sprite::create(picture)) m_pStarSprite->setSpriteFrame(star->getSpriteFrame());
    if (!m_pMascot || m_vMascotPositions.empty()) return;
    // The C library's rand, which draws from lrand48.
    const int count = static_cast<int>(m_vMascotPositions.size());
    // lrand48 gives no negative numbers and count is not 0 here, so k is a valid index, 0 to 4 for
    // the five places.
    const int k = static_cast<int>(::lrand48() % count);
    m_pMascot->setPosition(m_vMascotPositions[static_cast<size_t>(k)]);
    m_pMascot->setScale(0.6);
    // With five places, k = 4 at the right edge turns by -45 degrees and k = 3 at the left edge by
    // 45, both at 0.6 of full size. The other branch has to reset scale and angle, which may
    // remain from an earlier choice.
    if (k == count - 1) {
        m_pMascot->setRotation(-45);
    } else if (k == count - 2) {
        m_pMascot->setRotation(45);
    } else {
        m_pMascot->setScale(1.0);
        m_pMascot->setRotation(0);
    }
}

// ---------------------------------------------------------------- effects

void PhotoScene::showHideButton() {
    auto* fold = findViewByName<Widget*>(m_pRoot, "btn_partical");
    if (!fold) return;
    const Size foldSize = fold->getContentSize();
    const Vec2 centre = fold->convertToWorldSpace(Vec2(foldSize.width / 2, foldSize.height / 2));
    for (int n = 1; n <= kEffectCount; ++n) {
        const std::string name = format(kEffectButton, n);
        auto* button = findViewByName<Widget*>(m_pRoot, name);
        if (!button) continue;
        if (button->isVisible()) {
            // Hide comes last so that the slide is seen; in the other branch Show comes first for
            // the same reason.
            button->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(0.2f, centre)), Hide::create()));
        } else {
            auto home = m_mParticleHomes.find(name);
            // A button without a recorded place just reappears where it is.
            const Vec2 target = home != m_mParticleHomes.end() ? home->second : button->getPosition();
            button->runAction(Sequence::create(Show::create(), EaseElasticOut::create(MoveTo::create(0.45f, target))));
        }
    }
}

void PhotoScene::hideParticleButton() {
    auto* fold = findViewByName<Widget*>(m_pRoot, "btn_partical");
    if (!fold) return;
    const Size foldSize = fold->getContentSize();
    const Vec2 centre = fold->convertToWorldSpace(Vec2(foldSize.width / 2, foldSize.height / 2));
    for (int n = 1; n <= kEffectCount; ++n) {
        auto* button = findViewByName<Widget*>(m_pRoot, format(kEffectButton, n));
        if (!button) continue;
        button->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(0.1f, centre)), Hide::create()));
    }
}

// The button name is the key of a switch: the first tap starts the effect, the next removes it.
// Different buttons are independent, so several effects can run together.
void PhotoScene::playParticleSystem(std::string buttonName, int number) {
    auto running = m_mRunningEffects.find(buttonName);
    if (running != m_mRunningEffects.end()) {
        if (running->second) running->second->removeFromParentAndCleanup(true);
        m_mRunningEffects.erase(running);
        return;
    }
    if (number < 1 || number > static_cast<int>(m_vParticleFiles.size())) return;
    ParticleSystemQuad* effect = ParticleSystemQuad::create(m_vParticleFiles[static_cast<size_t>(number - 1)]);
    if (!effect) return;
    // On the content layer the effect is part of what takePhoto captures, and kTopZ puts it in
    // front of the figures. The map keeps a plain pointer while the layer owns the node, so the
    // two have to be cleared together, as above.
    addToContentLayer(effect, kTopZ, 0);
    m_mRunningEffects[buttonName] = effect;
}

// ---------------------------------------------------------------- photo

void PhotoScene::takePhoto() {
    // Held until putPhotoInFrame has run, so taps on the camera in between take no second photo.
    if (m_bPhotoBusy) return;
    m_bPhotoBusy = true;
    AudioUtil::getInstance()->playEffect(kShutterSound, false);
    if (ParticleSystemQuad* sparkle = ParticleSystemQuad::create(kCameraParticle)) {
        // This one is not tracked in m_mRunningEffects, so it has to remove itself when it has
        // finished.
        sparkle->setAutoRemoveOnFinish(true);
        addToContentLayer(sparkle, kTopZ, 0);
    }
    const int mask = UtilSet::getInstance()->random(1, 3);
    if (auto* frame = dynamic_cast<ui::ImageView*>(frameChild("photo_mask"))) frame->loadTexture(format(kFrameMask, mask));
    if (m_pFlashLayer) {
        // The fade of the previous photo left the layer at opacity 0; without this reset the
        // second flash would be invisible.
        m_pFlashLayer->setOpacity(255);
        m_pFlashLayer->runAction(Sequence::create(Show::create(), FadeOut::create(0.65f), Hide::create()));
    }

    Widget* photo = frameChild("photo");
    RenderTexture* capture = nullptr;
    if (photo) {
        // Only these two layers are drawn, which keeps the buttons, the hint and the flash out of
        // the picture. It is made in the size of the photo area of the frame.
        capture = UtilSet::getInstance()->captureScreen({m_pBgLayer, m_pContentLayer}, photo->getContentSize());
    } else {
        log("%s : %s", kFrameLayout, "no \"photo\" area; nothing captured");
    }
    if (capture) {
        capture->getSprite()->getTexture()->setAntiAliasTexParameters();
        // This reference carries the capture over the 0.2 s wait. saveToPhotoAlbum takes one of
        // its own, so the frame and the album can let go independently.
        capture->retain();
        if (m_pFraming) m_pFraming->release();
        m_pFraming = capture;
        saveToPhotoAlbum(capture);
    }
    // Scheduled even when nothing was captured, since putPhotoInFrame is what ends m_bPhotoBusy.
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { putPhotoInFrame(); })));
}

void PhotoScene::putPhotoInFrame() {
    Widget* photo = frameChild("photo");
    if (m_pFraming && photo) {
        Texture2D* texture = m_pFraming->getSprite()->getTexture();
        auto* shown = dynamic_cast<Sprite*>(photo->getChildByName(kRenderSprite));
        if (shown) {
            shown->setTexture(texture);
            // A new texture does not bring its own area along, so the rectangle is set to the
            // whole of it.
            shown->setTextureRect(Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
        } else if ((shown = Sprite::createWithTexture(texture))) {
            // The name is how the next photo finds this sprite and reuses it instead of stacking
            // another on top.
            shown->setName(kRenderSprite);
            shown->setFlippedY(true);
            shown->setAnchorPoint(Vec2(0.5, 0.5));
            const Size size = photo->getContentSize();
            shown->setPosition(size.width / 2, size.height / 2);
            photo->addChild(shown);
        }
    }
    if (m_pPhotoFrame) m_pPhotoFrame->setVisible(true);
    if (m_pFraming) {
        // The sprite holds the texture itself, so the render texture is no longer needed for the
        // frame.
        m_pFraming->release();
        m_pFraming = nullptr;
    }
    m_bPhotoBusy = false;
}

void PhotoScene::saveToPhotoAlbum(RenderTexture* capture) {
    // The new capture is retained before the old one is released. It stays in m_pCapture because
    // the permission answer may come much later, and saveImage reads it from there.
    if (capture != m_pCapture) {
        if (capture) capture->retain();
        if (m_pCapture) m_pCapture->release();
        m_pCapture = capture;
    }
    album_scenes::askAlbumPermission(this, kPermissionRequestCode, kStoragePermission,
                                     [this](int requestCode, bool granted) {
                                         onPermissionGrantedResult(requestCode, granted);
                                     });
}

void PhotoScene::onPermissionGrantedResult(int requestCode, bool granted) {
    album_scenes::answerAlbumPermission(this, kPermissionRequestCode, requestCode, granted, [this] { saveImage(); });
}

void PhotoScene::saveImage() {
    // A request that comes while a save is still running is dropped, as is one without a capture.
    if (m_bSaveBusy || !m_pCapture) return;
    m_bSaveBusy = true;
    Image* image = m_pCapture->newImage(true);
    QPXInternalLibManager::getInstance()->saveToAlbum(
        image,
        [this, image](bool ok) {
            // The image belongs to this method and is released only in the callback, because the
            // album may still be reading it before then. A failed save passes here too, so the
            // busy flag is lifted either way.
            if (image) image->release();
            QPXInternalLibManager::getInstance()->popAlertDialog(ok ? "Save Successfully!" : "Save Failed!");
            m_bSaveBusy = false;
        },
        kAlbumName);
}

// Draws the UI layer, with the open photo frame on it, into a canvas of the size of the frame
// picture and mails the result as a PNG file.
void PhotoScene::sendeMail() {
    if (m_bMailBusy) return;
    m_bMailBusy = true;
    Widget* mask = frameChild("photo_mask");
    const Size maskSize = mask ? mask->getContentSize() : Size();
    RenderTexture* canvas =
        mask ? RenderTexture::create(static_cast<int>(maskSize.width), static_cast<int>(maskSize.height)) : nullptr;
    if (!canvas) {
        log("%s : %s", "sendeMail", "no frame picture to mail");
        m_bMailBusy = false;
        return;
    }
    canvas->retain();
    const Vec2 home = m_pUILayer->getPosition();
    // Moves the layer so that a centred frame starts at the corner of the canvas: with a 960 x 640
    // screen and a 600 x 400 frame the shift is 180 and 120.
    m_pUILayer->setPosition(home - Vec2((m_visibleSize.width - maskSize.width) / 2,
                                        (m_visibleSize.height - maskSize.height) / 2));
    canvas->begin();
    m_pUILayer->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    canvas->end();
    // Put back before the next frame is drawn on screen, so the player sees no jump.
    m_pUILayer->setPosition(home);
    // The visit only queues drawing commands. They have to be carried out now, or newImage would
    // read a canvas without the picture.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->render();

    canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    Image* image = canvas->newImage(true);
    const std::string storage = FileUtility::getStoragePath();
    const std::string path = storage + "/" + kAlbumName + ".png";
    // Without a storage folder the picture would land under the filesystem
    // root; a mail without its picture is not sent.
    const bool written = image && !FileUtility::isRootOrEmpty(storage) && image->saveToFile(path, true);
    // Both the image and the canvas are released whether or not the file was written; the mail
    // works from the file.
    if (image) image->release();
    canvas->release();
    if (written) {
        QPXInternalLibManager::getInstance()->sendEmailAndFilePic(kMailSubject, kMailBody, path.c_str());
    } else {
        log("%s : %s", path.c_str(), "the mail picture could not be written; no mail");
    }
    m_bMailBusy = false;
}
