/*
 * Runs the spa stage: a toolbar of treatments works on an animated face whose bones are shown,
 * hidden or reskinned to give the results. Tools are recognised by page and place on the bar, and
 * every reaction branches on that. The start of a tool's use closes the eyes, logic reports change
 * the face during it, and the end opens the eyes again unless a mask lies on one. Eye masks travel
 * between bar and face, with the tag of the face bone's display remembering which piece to give
 * back. Leaving goes through a loading scene to make-up or to the street.
 */
#include "scene/SpaScene.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "communal/GameData.h"
#include "communal/LayerScene.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/OperateLogic.h"
#include "effect/MyBubbleLogics.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"
#include "scene/MakeUpScene.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using namespace engine;

namespace {

const char* const kModuleName = "Spa";
const char* const kLayoutFile = "studio/ui/spa.json";
const char* const kModelFile = "studio/animation/spa/VORN7314_Bath2.ExportJson";
const char* const kModelName = "VORN7314_Bath2";
const char* const kToolTable = "content/spa/SpaConfig.csv";
const char* const kBlinkKey = "EyeAnimation";
const char* const kMaskBone1 = "eye_mask_1";
const char* const kMaskBone2 = "eye_mask_2";
constexpr int kTopZ = 32767;
// Marks the tweezers animation on a tool's picture so that pluck() can tell whether one is still
// running.
constexpr int kPluckTag = 0x5a5;

const char* const kSoftHands = "sound/model/Spa/spa_hmm,your hands feel so soft.mp3";
const char* const kCarefulEyes = "sound/model/Bath/bath_be careful with my eyes.mp3";
const char* const kBerry = "sound/model/Spa/spa_smells like berry icecream.mp3";
const char* const kDarkCircles = "sound/model/Spa/spa_dark circles don't look good in pictiures.mp3";
const char* const kMuchBetter = "sound/model/Spa/spa_this is so much better.mp3";
const char* const kSoDifferent = "sound/model/Make/make_it is so different.mp3";

// The pattern must take exactly one int. A result longer than 255 characters is cut off, not
// overrun.
std::string format(const char* pattern, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// The pattern must take the number first and the name second: 2 and "brow" with the spa model
// pattern give "studio/animation/spa/model2/brow.png".
std::string modelPicture(const char* pattern, int m, const char* name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, m, name);
    return buffer;
}

// Gives null when the armature, the bone or its display is missing, so callers need only one
// check. Fetch the node again when it is needed later, because a bone can change its display.
Node* displayOf(Armature* armature, const std::string& bone) {
    Bone* b = armature ? armature->getBone(bone) : nullptr;
    return b ? b->getDisplayRenderNode() : nullptr;
}

// The cast is unchecked: the event's user data must really be a LogicData.
LogicData* payload(EventCustom* event) { return event ? static_cast<LogicData*>(event->getUserData()) : nullptr; }

// The centre of a node's box, in world space.
Vec2 worldCentre(Node* node) {
    // The point is taken in the node's own space, (50, 30) for a 100 by 60 box, and then
    // converted, so scaling and moving of the node's parents are included.
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// The touch inside the node's bounding box, both in its parent's space.
bool touchOn(Node* node, Touch* touch) {
    if (!node || !touch) return false;
    Node* parent = node->getParent();
    // getBoundingBox() is expressed in the parent's space, so the touch has to be converted there
    // and not into the node itself. A node without a parent is compared in world space.
    const Vec2 p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return node->getBoundingBox().containsPoint(p);
}

}  // namespace

// ---------------------------------------------------------------- making

Scene* SpaScene::scene() { return layerScene<SpaScene>(); }

SpaScene::SpaScene() {
    setName(kModuleName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kModuleName);
}

SpaScene::~SpaScene() {
    // The order matters at the end: the children go before the unused textures are purged, since a
    // texture still held by a sprite counts as used.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kModelFile);
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModuleName);
}

bool SpaScene::init() {
    if (!SpaLayer::initWithFile(kLayoutFile)) return false;
    setBackground("content/bg/spa.jpg");

    ToolManager* manager = ToolManager::getInstance();
    // The shared tool manager is emptied before this scene's content layer is registered and its
    // tools are loaded; clearing later would hit the new tools.
    manager->clear(true);
    manager->registerManager(m_pContentLayer, 49);
    m_pToolBar = loadTools(kToolTable, 300, 0);
    if (m_pToolBar) {
        m_pToolBar->setIndicate("content/spa/point_1.png", "content/spa/point_2.png");
        // The bar starts on its last page so that onEnterTransitionDidFinish() can scroll it back
        // to page 1 and show the player all the tools on the way.
        m_pToolBar->setPage(7);
        m_pToolBar->setAnchorPoint(Vec2(0.5, 0));
        _G_SetPositon(m_pToolBar, 320, 5, kBorderDesign, kBorderBottom);
        addToUILayer(m_pToolBar, 50);
    }

    // The concealer paints the dark circles of the chosen model.
    if (Tool* concealer = toolAt(6, 1); concealer && concealer->m_pToolBean && concealer->m_pLogic) {
        // Model ids count from 0 here, so id 3 gives 4 and takes dark_circles1.png, while ids 0 to
        // 2 take dark_circles.png. The path is set before dataRefresh(), which has to run after
        // the record changes.
        concealer->m_pToolBean->targetPath =
            GameData::getInstance()->getModelId() + 1 == 4 ? "spa/dark_circles1.png" : "spa/dark_circles.png";
        concealer->m_pLogic->dataRefresh();
    } else {
        log("SpaScene: no dark-circle tool with a record and a logic at (6, 1) in '%s'", kToolTable);
    }

    m_pButtonLayer = UIButtonLayer::create("studio/ui/btn_1.json", true);
    if (m_pButtonLayer) {
        m_pButtonLayer->setFlurryKey(kModuleName);
        addToUILayer(m_pButtonLayer, 100);
    }

    manager->m_fnToolClick = [this](Tool* tool) { toolClick(tool); };
    AudioUtil::getInstance()->playEffect("sound/model/Spa/spa_my skin has some problems.mp3", false);
    return true;
}

void SpaScene::initModel() {
    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    // Dropping the file's data first makes the add below start afresh instead of meeting an entry
    // that is already registered.
    data->removeArmatureFileInfo(kModelFile);
    data->addArmatureFileInfo(kModelFile);
    m_pModel = Armature::create(kModelName);
    if (!m_pModel) {
        log("SpaScene: no model armature '%s' in '%s'", kModelName, kModelFile);
        return;
    }
    _G_SetPositon(m_pModel, 320, 480, kBorderDesign, kBorderDesign);
    addToContentLayer(m_pModel, -1);
    m_pModel->getAnimation()->playWithIndex(0);
    UtilSet::getInstance()->setBonesBlendFuncAlpha(m_pModel);
    // The listeners come last because addBoneListener() reads the bone displays and their world
    // position, so the model must already exist and be placed in the content layer.
    auto takeOff = [this](Bone* bone, const std::string& name) { takeEyeMaskOff(bone, name); };
    addBoneListener(kMaskBone1, takeOff);
    addBoneListener(kMaskBone2, takeOff);
}

void SpaScene::replaceModel() {
    // Picture folders count models from 1, the stored id from 0. The treatment skins just below
    // are shared by all models; the later ones are picked by this number.
    const int m = GameData::getInstance()->getModelId() + 1;
    for (const char* bone : {"facial_scrub", "facial_mask", "cream", "facial_dullness", "water_drop", "bubble_on_face"})
        changeBoneSkin(bone, std::string("studio/animation/spa/replace/") + bone + ".png");
    const std::string eye = format("studio/animation/spa/model%d/eye.png", m);
    changeBoneSkin("h_eye_1", eye);
    changeBoneSkin("h_eye_2", eye);
    changeBoneSkin("towel_on_hair1", modelPicture("studio/animation/bath/model/model%d/%s.png", m, "towel_on_hair"));
    // Each pair is the bone, then the picture it takes, since the two names can differ: for m = 2,
    // bone "h_model1" takes "studio/animation/spa/model2/h_model.png".
    const char* const pairs[][2] = {{"h_close_eye", "h_close_eye"}, {"h_eye_1", "h_eye"},  {"brow", "brow"},
                                    {"h_model1", "h_model"},        {"fur_1", "brow_1"}, {"fur_2", "brow_2"}};
    for (const auto& pair : pairs)
        changeBoneSkin(pair[0], modelPicture("studio/animation/spa/model%d/%s.png", m, pair[1]));
    hideBone("dark_circles_1");
}

void SpaScene::preHideModel() {
    // Sets the untreated look: treatment results are hidden and the red eyes shown. The two eye
    // masks belong in the hidden list because setEyeMask() fits a mask only on a display whose
    // opacity is 0.
    for (const char* bone : {"h_eye", "eye_mask_1", "eye_mask_2", "facial_scrub", "facial_mask", "cream",
                             "facial_dullness", "dry_hair1", "wet_hair", "water_drop"}) {
        hideBone(bone);
    }
    for (const char* bone : {"red_eye1", "red_eye2", "h_eyelash"}) showBone(bone);
}

// ---------------------------------------------------------------- stage

void SpaScene::onEnter() {
    Analytics::getInstance()->sendScreenEvent("lumiere2.0_core_spa");
    SpaLayer::onEnter();
    AudioUtil* audio = AudioUtil::getInstance();
    audio->m_sMusicPath = "";
    audio->playBackGroundMusic("sound/bg/home-to-carolina.mp3");
    startBlink();
}

void SpaScene::onEnterTransitionDidFinish() {
    // The opening scroll belongs to the first entry only; coming back to the same scene leaves the
    // bar on the page where the player left it.
    if (!m_bFirstEntry) return;
    m_bFirstEntry = false;
    if (!m_pToolBar) return;
    // The bar stays marked busy for the whole scroll and is released by the scroll's callback.
    m_pToolBar->m_bBusy = true;
    AudioUtil::getInstance()->playEffect("sound/ui/Notification_blip.mp3", false);
    ToolPageControl* bar = m_pToolBar;
    bar->scrollToPage(1, 1.0f, [bar](int) { bar->m_bBusy = false; });
}

void SpaScene::onExit() {
    // Also drops a pending fade-out from waterDrops(), since that delay runs as an action on this
    // scene.
    stopAllActions();
    AudioUtil::getInstance()->stopBackGroundMusic();
    stopBlink();
    SpaLayer::onExit();
}

void SpaScene::startBlink() {
    // A start is a new timer: a fresh interval and the 3 s delay again.
    unschedule(kBlinkKey);
    // Drawn once per start, so blinks within one run are evenly spaced; variation comes from each
    // new start.
    const float interval = UtilSet::getInstance()->randomF(5, 8, 2);
    schedule(
        [this](float) {
            if (m_pModel) m_pModel->getAnimation()->play("Animation1");
        },
        interval, REPEAT_FOREVER, 3.0f, kBlinkKey);
}

void SpaScene::stopBlink() { unschedule(kBlinkKey); }

void SpaScene::openEyes() {
    // Counterpart of the closing in toolBegin(): the blink timer is set going again and the
    // closed-eye bone is taken away.
    startBlink();
    hideBone("h_close_eye");
}

// ---------------------------------------------------------------- pages

void SpaScene::pageChange(int page) {
    SpaLayer::pageChange(page);
    // Masks do not outlive a page: any page change clears them from the face and puts their pieces
    // back on the bar.
    resetEyeMask();
    if (page != 1) fadeBoneSkinOut("facial_dullness", 0.5f);
}

// ---------------------------------------------------------------- places

Tool* SpaScene::toolAt(int page, int index) const { return m_pToolBar ? m_pToolBar->getTool(page, index) : nullptr; }

// The null test is needed because toolAt() gives null for an empty place, and a null tool would
// otherwise match it.
bool SpaScene::isTool(Tool* tool, int page, int index) const { return tool && tool == toolAt(page, index); }

int SpaScene::indexAmong(Tool* tool, int page, int count) const {
    // Places count from 1, which leaves 0 free to mean "not among them", so the result serves both
    // as a condition and as a number. The second tool of page 5 gives 2, which then selects
    // eye_mask2_f.png.
    for (int i = 1; i <= count; ++i)
        if (isTool(tool, page, i)) return i;
    return 0;
}

// ---------------------------------------------------------------- tool hooks

void SpaScene::toolBegin(Tool* tool) {
    if (!tool) return;
    // The timer and the running animation are both stopped before the closed-eye bone appears; a
    // blink playing on would animate the eyes while the tool is at work.
    stopBlink();
    if (m_pModel) m_pModel->getAnimation()->stop();
    showBone("h_close_eye");

    AudioUtil* audio = AudioUtil::getInstance();
    UtilSet* util = UtilSet::getInstance();
    if (indexAmong(tool, 1, 3)) {
        audio->randSay(util->randomF(10, 20, 2), std::vector<std::string>{kSoftHands, kCarefulEyes});
    } else if (isTool(tool, 2, 1)) {
        audio->randSay(util->randomF(10, 200, 2), kSoftHands);
    } else if (isTool(tool, 4, 1)) {
        audio->randSay(util->randomF(10, 200, 2), kBerry);
    } else if (isTool(tool, 6, 1)) {
        audio->randSay(util->randomF(10, 200, 2), kDarkCircles);
    } else if (isTool(tool, 7, 1)) {
        audio->randSay(util->randomF(10, 200, 2), kMuchBetter);
    } else if (isTool(tool, 7, 2)) {
        audio->playEffect("sound/tool/magic.mp3", false);
    }
}

void SpaScene::toolMove(Tool*) {}

void SpaScene::toolEnd(Tool* tool) {
    if (!tool) return;
    if (indexAmong(tool, 5, 3)) {
        // With a mask on an eye the eyes stay closed.
        Node* mask1 = displayOf(m_pModel, kMaskBone1);
        Node* mask2 = displayOf(m_pModel, kMaskBone2);
        // An eye counts as bare when its mask has no display or an opacity of 0. With opacities
        // 255 and 0 only one eye is bare, so the eyes stay shut.
        const bool bare1 = !mask1 || mask1->getOpacity() == 0;
        const bool bare2 = !mask2 || mask2->getOpacity() == 0;
        if (bare1 && bare2) openEyes();
        return;
    }
    // Every other tool's use closed the eyes at its start; its end
    // opens them again.
    openEyes();
    AudioUtil* audio = AudioUtil::getInstance();
    if (isTool(tool, 1, 5) || isTool(tool, 2, 2) || isTool(tool, 4, 2)) {
        waterDrops();
    } else if (isTool(tool, 3, 2)) {
        audio->playEffect(kMuchBetter, false);
    } else if (isTool(tool, 7, 2)) {
        audio->playEffect(kSoDifferent, false);
    } else if (isTool(tool, 7, 3)) {
        // Carried back down onto the bar, "next" has only been put back.
        if (!carriedBackOntoToolBar(tool)) next();
    }
}

void SpaScene::toolClick(Tool* tool) {
    if (isTool(tool, 7, 3)) next();
}

// ---------------------------------------------------------------- logic events

void SpaScene::logicBegin(EventCustom*) {}

void SpaScene::logicMove(EventCustom*) {}

void SpaScene::logicDone(EventCustom* event) {
    LogicData* data = payload(event);
    Tool* tool = data ? data->tool : nullptr;
    if (!tool) return;
    if (indexAmong(tool, 1, 3)) {
        // What the first three tools of page 1 produced is handed to the tool at (1, 5), so its
        // logic can work on those results. Nothing is handed over if that tool's logic is of
        // another kind.
        Tool* rinse = toolAt(1, 5);
        auto* logic = rinse ? dynamic_cast<MyLogic_2*>(rinse->m_pLogic) : nullptr;
        if (logic && tool->m_pLogic) logic->addNode(tool->m_pLogic->m_vResults);
    } else if (isTool(tool, 3, 1)) {
        squeezePimple(data->name);
    } else if (const int mask = indexAmong(tool, 5, 3)) {
        setEyeMask(tool, data->name, format("content/spa/eye_mask%d_f.png", mask), mask);
    } else if (isTool(tool, 6, 2)) {
        pluck(tool);
    }
}

// ---------------------------------------------------------------- rules

void SpaScene::waterDrops() {
    fadeBoneSkinIn("water_drop", 1.0f);
    // The delay counts from the start of the fade-in, not from its end.
    runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { fadeBoneSkinOut("water_drop", 1.0f); })));
}

void SpaScene::squeezePimple(const std::string& name) {
    // The part after the last underscore ties the bones together: "doudou_3" gives "3", and
    // "pimple_marks_3" is shown if "doudou_3" is showing. A name without an underscore cannot be
    // matched and is only logged.
    const size_t cut = name.rfind('_');
    if (cut == std::string::npos) {
        log("痘痘和痘印骨骼的名称可能有问题");
        return;
    }
    const std::string number = name.substr(cut + 1);
    if (isBoneShow("doudou_" + number)) showBone("pimple_marks_" + number);

    Bone* bone = m_pModel ? m_pModel->getBone(name) : nullptr;
    // The tag stays on the bone, so the pus and the cry come at most once per bone however often
    // the logic reports it. The mark above is handled before this check and is not limited by it.
    if (!bone || bone->getTag() == kPusTag) return;
    bone->setTag(kPusTag);
    Node* display = bone->getDisplayRenderNode();
    if (!display) return;
    if (Sprite* pus = Sprite::create(format("content/spa/pus_%d.png", static_cast<int>(::lrand48() % 2) + 1))) {
        const Vec2 at = worldCentre(display);
        pus->setPosition(at);
        pus->setScale(0);
        addToUILayer(pus, kTopZ);
        // The spawn lasts as long as its longer part, 0.15 s, so the drop is gone after 0.15 +
        // 0.45 + 0.65 = 1.25 s and removes itself. The move ends where the drop already is.
        pus->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.15f, 1.0f), MoveTo::create(0.1f, at)),
                                        DelayTime::create(0.45f), FadeOut::create(0.65f), RemoveSelf::create()));
    }
    AudioUtil::getInstance()->randSay(
        static_cast<float>(UtilSet::getInstance()->random(50, 100)) / 10.0f,
        std::vector<std::string>{"sound/model/Spa/spa_ouch,it hurts.mp3", "sound/model/Spa/spa_ouch.mp3"});
}

void SpaScene::pluck(Tool* tool) {
    AudioUtil::getInstance()->playEffect("sound/tool/eyebrowclip_use.mp3", false);
    // A report while the pictures still play leaves them playing: a second
    // animation would take the first one's picture as the one to go back to.
    if (!tool->m_pUseImg || tool->m_pUseImg->getActionByTag(kPluckTag)) return;
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("content/spa/tweezers_u1.png");
    animation->addSpriteFrameWithFile("content/spa/tweezers_u2.png");
    animation->setDelayPerUnit(0.2f);
    // Two pictures of 0.2 s played twice take 0.8 s, after which the tool's own picture returns.
    animation->setLoops(2);
    animation->setRestoreOriginalFrame(true);
    if (animation->getFrames().empty()) return;
    Animate* pluck = Animate::create(animation);
    // The tag must be on the action for the check above to find it at the next report.
    pluck->setTag(kPluckTag);
    tool->m_pUseImg->runAction(pluck);
}

void SpaScene::next() {
    // A second press while a departure is under way stops here, before the sound. leaveTo() calls
    // the departure off if it fails, so the button can be tried again.
    if (!SceneController::getInstance()->startLeaving()) return;
    AudioUtil::getInstance()->playEffect("sound/ui/button_next.mp3", false);
    transactionScene();
}

// ---------------------------------------------------------------- eye masks

void SpaScene::setEyeMask(Tool* tool, const std::string& bone, const std::string& picture, int mask) {
    Node* display = displayOf(m_pModel, bone);
    if (!tool || !display) return;
    if (display->getOpacity() > 0 && display->isVisible()) return;  // this eye wears a mask already
    // The number of the mask tool is kept per eye, because takeEyeMaskOff() needs it to find the
    // tool and the picture that flies home.
    if (bone == kMaskBone1) m_nEyeMask1 = mask;
    if (bone == kMaskBone2) m_nEyeMask2 = mask;
    if (!picture.empty()) {
        Sprite* skin = dynamic_cast<Skin*>(display);
        Sprite* frame = Sprite::create(picture);
        if (skin && frame) skin->setSpriteFrame(frame->getSpriteFrame());
    }
    Sprite* use = tool->m_pUseImg;
    // The carried picture must be fully opaque. Once the fade at the end of this method has
    // lowered it, a report for the other eye is refused, so one carried mask does not cover both
    // eyes.
    if (display->getOpacity() != 0 || !use || use->getOpacity() != 255) return;
    display->setOpacity(255);
    display->setVisible(true);
    // The tool's children tagged 1 and 2 are its two pieces, and the one at opacity 0 is taken as
    // the piece in use. If piece 1 is at 255 and piece 2 at 0, piece 2 is made invisible and the
    // display gets tag 2, which later sends the mask back to piece 2.
    for (int tag : {1, 2}) {
        Node* piece = tool->getChildByTag(tag);
        if (!piece || piece->getOpacity() != 0) continue;
        piece->setVisible(false);
        display->setTag(tag);
        break;
    }
    use->runAction(FadeOut::create(0.15f));
}

void SpaScene::takeEyeMaskOff(Bone* bone, const std::string& name) {
    if (m_nEyeMask1 == 0 && m_nEyeMask2 == 0) return;
    const int mask = name == kMaskBone1 ? m_nEyeMask1 : m_nEyeMask2;
    Tool* tool = toolAt(5, mask);
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    // Only a fully opaque mask can be taken off; one that is still fading out after a page change
    // is left alone.
    if (!tool || !display || !display->isVisible() || display->getOpacity() != 255) return;
    const int piece = display->getTag();
    if (piece != 1 && piece != 2) return;
    Node* home = tool->getChildByTag(piece);
    if (!home) return;
    hideBone(piece == 1 ? "red_eye1" : "red_eye2");

    Sprite* flying = Sprite::create(format("content/spa/eye_mask%d_u.png", mask));
    hideBone(name);
    // Runs when the mask reaches the bar. The piece is set to opacity 0 before it becomes visible,
    // so it fades in without flashing up. The eyes open only when neither eye has a fully opaque
    // mask left.
    auto land = [this, home, display] {
        home->setOpacity(0);
        home->setVisible(true);
        home->runAction(FadeIn::create(0.3f));
        display->setVisible(true);
        Node* mask1 = displayOf(m_pModel, kMaskBone1);
        Node* mask2 = displayOf(m_pModel, kMaskBone2);
        if ((!mask1 || mask1->getOpacity() != 255) && (!mask2 || mask2->getOpacity() != 255)) openEyes();
    };
    // Without a picture to fly, the landing happens at once, so the piece still returns to the bar
    // and the eyes can still open.
    if (!flying) {
        land();
        return;
    }
    flying->setPosition(worldCentre(display));
    addToUILayer(flying, kTopZ);
    // The target is worked out once at the start, so the flight does not follow a bar that moves
    // meanwhile. The landing runs after the 0.35 s flight and before the sprite removes itself.
    flying->runAction(Sequence::create(Spawn::create(MoveTo::create(0.35f, worldCentre(home)), FadeOut::create(0.35f)),
                                       CallFunc::create(land), RemoveSelf::create()));
}

void SpaScene::resetEyeMask() {
    fadeBoneSkinOut(kMaskBone1, 0.5f);
    fadeBoneSkinOut(kMaskBone2, 0.5f);
    hideBone("h_close_eye");
    // The eyes are open again, so they blink again.
    startBlink();
    for (int i = 1; i <= 3; ++i) {
        Tool* tool = toolAt(5, i);
        if (!tool) continue;
        for (int tag : {1, 2}) {
            if (Node* piece = tool->getChildByTag(tag)) {
                // Both values are restored because a used piece has been left invisible as well as
                // at opacity 0; setting one alone would keep it unseen.
                piece->setOpacity(255);
                piece->setVisible(true);
            }
        }
    }
}

void SpaScene::addBoneListener(const std::string& boneName,
                               const std::function<void(Bone*, const std::string&)>& callback) {
    Bone* bone = m_pModel ? m_pModel->getBone(boneName) : nullptr;
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) return;
    // A fully transparent area that carries the listener: its place in the scene graph sets the
    // touch priority, and the listener goes when the area does. Hits are tested against the bone
    // itself, not against this area.
    LayerColor* area = LayerColor::create(Color4B(255, 0, 0, 0), display->getContentSize().width,
                                          display->getContentSize().height);
    if (!area) return;
    // Layers ignore their anchor by default; with that off and the anchor at (0, 0), the position
    // below is the display's lower left corner.
    area->ignoreAnchorPointForPosition(false);
    area->setAnchorPoint(Vec2(0, 0));
    area->setPosition(display->convertToWorldSpace(Vec2(0, 0)));
    addToUILayer(area, 0);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The bone's display may change (a new skin frame), so it is looked up
    // at every touch.
    Armature* model = m_pModel;
    auto current = [model, boneName]() { return displayOf(model, boneName); };
    listener->onTouchBegan = [current](Touch* touch, Event*) {
        Node* d = current();
        // Swallowing applies only to a touch claimed here. If the bone is hidden through itself or
        // a parent, or the touch misses it, the touch passes on to whatever lies below.
        return d && UtilSet::getInstance()->isAncestorsVisible(d) && touchOn(d, touch);
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    auto ended = [current, model, boneName, callback](Touch* touch, Event*) {
        // The touch must also end on the bone, so sliding off before letting go calls nothing. A
        // cancelled touch is treated in the same way as a lifted one.
        if (!touchOn(current(), touch) || !callback) return;
        callback(model->getBone(boneName), boneName);
    };
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = ended;
    area->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
}

// ---------------------------------------------------------------- ways out

void SpaScene::leaveTo(bool toMakeUp) {
    // Callers must have won startLeaving() first. The failure branch below undoes both the lock
    // and the departure, otherwise the player would be stuck in a locked spa.
    UtilSet::getInstance()->lockScreen();
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("SpaScene: no loading scene; staying in the spa");
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // The next scene is made only when the controller calls this function. It captures just the
    // flag and not this scene, which may be gone by then. A scene that cannot be made gives null.
    controller->setNextScene([toMakeUp]() -> Scene* {
        Scene* next = toMakeUp ? MakeUpScene::scene() : StreetViewScene::scene();
        return next ? MyTransitionFadeOut::create(1.0f, next) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsNone, false);
}

void SpaScene::transactionScene() { leaveTo(true); }

bool SpaScene::onBackKeyDown() {
    // Back leads to the street, while the "next" tool leads to make-up; both pass the same gate,
    // so only one of them can be under way.
    if (SceneController::getInstance()->startLeaving()) leaveTo(false);
    return false;
}
