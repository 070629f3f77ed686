/*
 * Runs the make-up screen, where tools picked from a bar with pages numbered 1 to 10 paint or swap
 * parts of an armature model. A press passes the reward lock check first, then either opens the
 * item grid for the tool's category or sets the shade of a brush. toolBegin stores the pressed
 * tool in m_pGridTool, and a later item pick acts on that stored tool. The result leaves through
 * GameData, as item numbers and as two rendered pictures. Every way out asks SceneController for
 * permission, then goes through leave, which takes the pictures while the model still stands.
 */
#include "scene/MakeUpScene.h"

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
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/extension/ScrollView.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/FileUtility.h"
#include "other/UtilSet.h"
#include "scene/DressUpScene.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

using namespace engine;
using engine::ui::Widget;

namespace {

// Serves as the node name and as the key of both the enter and the exit event, so the two match.
const char* const kModuleName = "Makeup";
const char* const kLayoutFile = "studio/ui/make.json";
const char* const kArmatureFile = "studio/animation/makeup/VORN7314_Bath2.ExportJson";
const char* const kArmatureName = "VORN7314_Bath2";
const char* const kToolTable = "content/makeup/MakeConfig.csv";
// Where a saved bone lands in the 512 x 512 pictures, against where it
// stands in the model (the dress-up and photo models show them there).
constexpr float kSaveX = -5;
constexpr float kSaveY = 265;

const std::vector<std::string> kVoiceL6 = {
    "sound/model/Make/make_style of the season.mp3", "sound/model/Make/make_wow.mp3",
    "sound/model/Make/make_i like the look.mp3",     "sound/model/Make/make_fantastic.mp3",
    "sound/model/Make/make_it is so different.mp3",  "sound/model/Make/make_camera ready.mp3"};
// The lines for the shades on page 7; those for page 8 are in kVoiceL3.
const std::vector<std::string> kVoiceL4 = {
    "sound/model/Make/make_i like the look.mp3", "sound/model/Make/make_fantastic.mp3",
    "sound/model/Make/make_it is so different.mp3", "sound/model/Make/make_camera ready.mp3"};
const std::vector<std::string> kVoiceL3 = {"sound/model/Make/make_fantastic.mp3",
                                           "sound/model/Make/make_it is so different.mp3",
                                           "sound/model/Make/make_camera ready.mp3"};
// Said when the first tool of page 10, the one for earrings, is pressed.
const std::vector<std::string> kVoiceL2 = {"sound/model/Make/make_style of the season.mp3",
                                           "sound/model/Make/make_wow.mp3"};
const char* const kVoiceHair = "sound/model/Make/make_how should i wear my hair.mp3";

// The bones the cotton pad wipes on each page (1 to 10).
const char* const kRemoverBones[] = {"",
                                     "",
                                     "{eyeliner_0}",
                                     "{eye_shadow_1,eye_shadow_2}",
                                     "{eyelash_1}",
                                     "{blusher_1}",
                                     "{blusher_1}",
                                     "{lip_gross}",
                                     "{lip_gross}",
                                     "",
                                     ""};

// The eye colour and hair each model comes with (model index 0 to 3).
const int kModelEye[] = {4, 2, 4, 7};
// Both tables count items from 1, because choice 0 marks nothing in the grid. Model index 2, for
// example, comes with eye colour 4 and hair 7.
const int kModelHair[] = {6, 1, 7, 3};

// The draw of 15 to 20 lies above the 8.0 to 15.0 of quietLong, so go by the numbers and not by
// the names.
float quietShort() { return UtilSet::getInstance()->randomF(15, 20, 2); }
// 8.0 to 15.0 s in tenths, as the other care scenes draw it.
float quietLong() { return static_cast<float>(UtilSet::getInstance()->random(80, 150) / 10.0); }

// The pattern must take the number first and the name second.
// "studio/animation/spa/model%d/%s.png" with 3 and "brow" gives
// "studio/animation/spa/model3/brow.png". A result over 255 characters is cut short.
std::string formatted(const char* pattern, int n, const char* name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n, name);
    return buffer;
}

// The make-up brush of the tool paints shade `shade` from its next press on.
void giveShade(Tool* tool, int shade) {
    // A missing tool, or one whose logic is of another kind, ends up as null here and is left
    // alone.
    auto* logic = tool ? dynamic_cast<Logic_MakeUp*>(tool->m_pLogic) : nullptr;
    // The shade already in hand is not set again, so pressing it twice leaves the brush logic as
    // it is.
    if (logic && logic->m_nIndex != shade) logic->updateIndex(shade);
}

// The model itself must exist; a bone that is missing or has no display is passed over silently.
void setDisplayOpacity(Armature* model, const char* boneName, uint8_t opacity) {
    Bone* bone = model->getBone(boneName);
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (display) display->setOpacity(opacity);
}

}  // namespace

// ---------------------------------------------------------------- making

Scene* MakeUpScene::scene() { return layerScene<MakeUpScene>(); }

// The enter event belongs to construction and the exit event to destruction, so the pair spans the
// life of the object and not its time on stage.
MakeUpScene::MakeUpScene() {
    setName(kModuleName);
    FlurryEventManager::getInstance()->logCurrentModuleEnterEvent(kModuleName);
}

MakeUpScene::~MakeUpScene() {
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    // Gives back the reference taken by retain in initGridAndAdapter.
    safeRelease(m_pAdapter);
    // The children go before the texture purge: pictures they still hold would count as used and
    // stay in the cache.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    FlurryEventManager::getInstance()->logCurrentModuleExitEvent(kModuleName);
}

bool MakeUpScene::init() {
    if (!MakeUpLayer::initWithFile(kLayoutFile)) return false;
    setBackground("content/bg/make_bg.jpg");
    initUi();

    ToolManager* manager = ToolManager::getInstance();
    // The manager is shared between scenes, so what it held before is cleared before this scene's
    // layer and tools are registered.
    manager->clear(true);
    manager->registerManager(m_pContentLayer, 49);

    m_pToolBar = loadTools(kToolTable, 200, 0);
    if (m_pToolBar) {
        m_pToolBar->setAnchorPoint(Vec2(0.5, 0));
        _G_SetPositon(m_pToolBar, 320, 5, kBorderDesign, kBorderBottom);
        addToUILayer(m_pToolBar, 50);
        // Starts far along the bar, so that the scroll to page 1 in onEnterTransitionDidFinish
        // runs back over the pages between.
        m_pToolBar->setPage(9);
        m_pToolBar->setIndicate("content/spa/point_1.png", "content/spa/point_2.png");
        // A lip colour's press names its shade only after its brush has
        // taken the picture for that stroke: each starts on its own shade,
        // so the first stroke already paints the colour in hand.
        for (int page : {7, 8})
            for (int i = 1; i <= 8; ++i) giveShade(m_pToolBar->getTool(page, i), i);
    }
    // Comes after the bar is loaded, because the lock badges are hung on its tools.
    lockTools();

    // The cotton pad is not in the tool table, so its effects, logic and data record are put
    // together by hand and it is registered here. It lies on the content layer and therefore stays
    // when the bar changes page.
    m_pRemover = Tool::create("makeup/makeup_remover.png", "makeup/cotton_d.png", "makeup/cotton_s.png");
    if (m_pRemover) {
        m_pRemover->m_nDefaultEffect = manager->addDefaultEffect("DefaultShadow_2");
        m_pRemover->m_nBeforeEffect = manager->addBeforeEffect("none");
        m_pRemover->m_nUsingEffect = manager->addUsingEffect("UsingShadow_3");
        m_pRemover->m_nAfterEffect = manager->addAfterEffect("AfterShadow_4");
        m_pRemover->m_nClickEffect = manager->addClickEffect("ClickShadow_2");
        m_pRemover->m_nLogic = manager->addLogic("Logic_11");
        m_pRemover->setDragPoint(Vec2(0.5, 0.5));
        m_pRemover->setResponsePoint(Vec2(0.5, 0.5));
        // Stands in for a table row. The bone to wipe is not set here, since it depends on the
        // page: pageChange fills in boneName.
        ToolBean* record = ToolBean::create();
        record->targets.push_back("target");
        record->target = m_pModel;
        record->particle = "";
        record->targetPath = "";
        record->brushPath = "content/brush_solid/solid_brush.png";
        record->soundLoop = "sound/tool/cotton_use.mp3";
        record->soundClick = "sound/tool/tweezers_pick.mp3";
        m_pRemover->setLogicData(record);
        m_pRemover->setAnchorPoint(Vec2(0, 0));
        _G_SetPositon(m_pRemover, 20, 200, kBorderLeft, kBorderRight);
        addToContentLayer(m_pRemover, 0);
        manager->registerTool(m_pRemover);
    }

    m_pButtonLayer = UIButtonLayer::create("studio/ui/btn_1.json", true);
    if (m_pButtonLayer) {
        m_pButtonLayer->setFlurryKey("MakeUp");
        m_pButtonLayer->setDelegate([this](Ref* sender, TouchEventType type) { return onBarTouched(sender, type); });
        addToUILayer(m_pButtonLayer, 100);
    }

    AudioUtil* audio = AudioUtil::getInstance();
    audio->playBackGroundMusic("sound/bg/best-adventure-of-your-life.mp3");
    audio->playEffect("sound/model/Make/make_mirror mirror on the wall.mp3", false);
    audio->playEffect("sound/ui/Notification_blip.mp3", false);
    return true;
}

void MakeUpScene::initUi() {}

// ---------------------------------------------------------------- the model

void MakeUpScene::initModel() {
    m_pItemBg = findViewByName<Widget*>(m_pRoot, "item_bg");
    if (m_pItemBg) {
        // Stays hidden until showGrid opens it. It is also the parent of the grid, so without it
        // initGridAndAdapter makes no grid view.
        m_pItemBg->setVisible(false);
    } else {
        log("MakeUpScene: the layout '%s' has no 'item_bg'; the screen has no item grid", kLayoutFile);
    }

    ArmatureDataManager* data = ArmatureDataManager::getInstance();
    // An earlier registration of the same file is dropped before the new one; the destructor drops
    // this one in turn.
    data->removeArmatureFileInfo(kArmatureFile);
    data->addArmatureFileInfo(kArmatureFile);
    m_pModel = Armature::create(kArmatureName);
    if (!m_pModel) {
        log("MakeUpScene: no model armature '%s' in '%s'; the screen has no model", kArmatureName, kArmatureFile);
        // m_pModel stays null from here on, which is why the methods that change the model test it
        // first.
        return;
    }
    _G_SetPositon(m_pModel, 320, 500, kBorderDesign, kBorderDesign);
    addToContentLayer(m_pModel, 0);
    UtilSet::getInstance()->setBonesBlendFuncAlpha(m_pModel);

    for (const char* hidden : {"h_close_eye1", "rouge"}) setDisplayOpacity(m_pModel, hidden, 0);
    // This bone is the one the pad wipes on page 2, so it has to show from the start. Opacity and
    // visibility can each hide a display, hence both are set.
    setDisplayOpacity(m_pModel, "eyeliner_0", 255);
    if (Bone* liner = m_pModel->getBone("eyeliner_0")) {
        if (Node* display = liner->getDisplayRenderNode()) display->setVisible(true);
    }
    // These parts are made transparent and keep their displays, so that changeClothes can bring an
    // item's bones back by raising the opacity to 255.
    for (const char* hidden : {"eyeliner_1", "eyelash_1", "eyelash_2", "eyelash_3", "eyelash_4", "h_eyelash",
                               "blusher_1", "blusher_2", "eye_shadow_1", "eye_shadow_2", "headwear_1", "earings_1",
                               "necklace_1", "lush_bath_bomb_water"}) {
        setDisplayOpacity(m_pModel, hidden, 0);
    }
}

// Dresses the armature, which is shared by the four models, in the chosen model's own pictures.
// The first three skins are the same for every model; the ones in the table depend on her number.
void MakeUpScene::replaceModel() {
    if (!m_pModel) return;
    changeBoneSkin("bathrobe", "studio/animation/bath/model/replace/bathrobe_bath.png");
    changeBoneSkin("h_white_eye", "studio/animation/makeup/replace/h_white_eye.png");
    changeBoneSkin("eyeliner_df", "studio/animation/makeup/replace/eyeliner_0.png");
    // Model ids count from 0 and the picture folders from 1: id 2 reads from "model3".
    const int m = GameData::getInstance()->getModelId() + 1;
    const std::pair<const char*, std::string> skins[] = {
        {"hair_1", formatted("studio/animation/makeup/model%d/%s.png", m, "hair_style")},
        {"h_close_eye1", formatted("studio/animation/spa/model%d/%s.png", m, "h_close_eye")},
        {"h_eye_1", formatted("studio/animation/spa/model%d/%s.png", m, "h_eye")},
        // Her right eye too: left on the armature's own picture it would
        // show the first model's colour beside her own.
        {"h_eye_2", formatted("studio/animation/spa/model%d/%s.png", m, "h_eye")},
        {"brow", formatted("studio/animation/spa/model%d/%s.png", m, "brow")},
        {"h_model1", formatted("studio/animation/bath/model/model%d/%s.png", m, "h_model")},
        {"rouge", formatted("studio/animation/makeup/model%d/%s.png", m, "rouge")},
    };
    for (const auto& [bone, picture] : skins) changeBoneSkin(bone, picture);
}

// eye_shadow_1 and eye_shadow_2 are left out on purpose, because saveEyeShadow renders them into a
// picture of their own.
void MakeUpScene::initSaveBoneNames(std::vector<std::string>& names) {
    for (const char* bone : {"eyelash_1", "eyelash_2", "eyelash_3", "eyelash_4", "eyeliner_0", "eyeliner_1",
                             "blusher_1", "blusher_2", "lip_gross"}) {
        names.push_back(bone);
    }
    setMakeUpSizeAndScale(Size(512, 512), 0.185f);
}

// After the base class has handled the item, every bone of the category is made opaque, since
// initModel hid several of them. This happens whatever the base class returned, and its result is
// passed on unchanged.
bool MakeUpScene::changeClothes(const std::string& category, int item) {
    const bool result = MakeUpLayer::changeClothes(category, item);
    if (!m_pModel) return result;
    // The bones are tried as category_1, category_2 and so on until one is not found, so the
    // numbering in the armature must have no gap: a bone after a gap would keep its opacity.
    for (int n = 1;; ++n) {
        char name[256];
        std::snprintf(name, sizeof name, "%s_%d", category.c_str(), n);
        Bone* bone = m_pModel->getBone(name);
        if (!bone) break;
        if (Node* display = bone->getDisplayRenderNode()) display->setOpacity(255);
    }
    return result;
}

// ---------------------------------------------------------------- the grid

void MakeUpScene::initGridAndAdapter() {
    // The grid and the adapter have separate guards, so a repeated call makes only what is still
    // absent.
    if (!m_pGridView && m_pItemBg) {
        const Size bg = m_pItemBg->getContentSize();
        PLGridView* grid = PLGridView::create(Size(bg.width, bg.height - 50));
        if (grid) {
            grid->setAnchorPoint(Vec2(0.5, 0.5));
            grid->setPosition(static_cast<float>(bg.width / 2 + 30), static_cast<float>(bg.height / 2 - 5));
            m_pItemBg->addChild(grid);
            grid->setDirection(1);
            grid->m_nColumns = 1;
            grid->m_fSpacingY = 10;
            grid->setItemClickCall([this](int tag, MenuItem* item, int index) { itemClick(tag, item, index); });
            m_pGridView = grid;
        }
    }
    if (!m_pAdapter) {
        IapRewardAdapter* adapter = IapRewardAdapter::createR("content/lock.png", "content/border.png");
        // Without an adapter the starting choices are skipped too; m_pAdapter stays null, so the
        // next call tries again.
        if (!adapter) return;
        // The scene keeps its own reference for as long as it lives; the destructor releases it.
        adapter->retain();
        m_pAdapter = adapter;
        if (m_pGridView) m_pGridView->setAdapter(m_pAdapter);
        const int model = GameData::getInstance()->getModelId();
        // Keeps an id outside 0 to 3 from reading past the two tables; no eye or hair choice is
        // marked then.
        if (model >= 0 && model < 4) {
            // The choice is stored under the category key in force, so the key has to be set
            // before each setChoose. For model 0 this marks item 4 under "h_eye" and item 6 under
            // "hair".
            m_pAdapter->m_sCategoryKey = "h_eye";
            m_pAdapter->setChoose(kModelEye[model]);
            m_pAdapter->m_sCategoryKey = "hair";
            m_pAdapter->setChoose(kModelHair[model]);
        }
        // She comes in wearing no headwear or jewellery: those grids mark
        // nothing (choice 0) until an item is put on.
        for (const char* category : {"headwear", "earings", "necklace"}) {
            m_pAdapter->m_sCategoryKey = category;
            m_pAdapter->setChoose(0);
        }
    }
}

MakeUpLayer::IconList MakeUpScene::loadIconData(const std::string& category) {
    // The function passed along turns one picture file into an icon on a card; the category is the
    // key under which the finished list is cached.
    IconList list = m_mIconCache.load(category, getIconPath(category), [](const std::string& file) {
        return NumberedIcons::onCard(NumberedIcons::picture(file, true));
    });
    return list;
}

void MakeUpScene::showGrid() {
    if (!m_pGridView) return;
    extension::ScrollView* view = m_pGridView->getScrollView();
    // The list is put at one end before the grid becomes visible and then slides to the other in
    // half a second, so the player sees the items run by as it opens.
    if (view) view->setContentOffset(view->maxContainerOffset());
    if (m_pItemBg) m_pItemBg->setVisible(true);
    if (view) view->setContentOffsetInDuration(view->minContainerOffset(), 0.5f);
}

void MakeUpScene::hideGrid() {
    if (m_pGridView && m_pItemBg) m_pItemBg->setVisible(false);
}

// ---------------------------------------------------------------- reward locks

void MakeUpScene::lockTools() {
    m_mRewardLocks.clear();
    // The key is the reward number and the vector holds a page and a place on it: reward 2 covers
    // tool 4 of page 6, reward 11 tool 4 of page 8.
    m_mRewardLocks[2] = Vec2(6, 4);
    m_mRewardLocks[11] = Vec2(8, 4);
    for (const auto& [reward, where] : m_mRewardLocks) {
        if (RewardingService::getInstance()->isFree(reward, -1)) continue;
        Sprite* badge = Sprite::create("content/lock_reward.png");
        Tool* tool = m_pToolBar ? m_pToolBar->getTool(static_cast<int>(where.x), static_cast<int>(where.y)) : nullptr;
        if (!tool || !badge) continue;
        // The badge is the lock itself: refusedByLock looks for a child with this tag and
        // rewardCallback removes it by the same tag. A new kind of badge must keep the tag.
        badge->setTag(kRewardBadgeTag);
        badge->setLocalZOrder(65535);
        const Size size = tool->getContentSize();
        badge->setPosition(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2));
        tool->addSlefChild(badge, false);
    }
}

// Returns true when the press was refused, and the caller must then stop. Before the pop-up opens,
// the tool is taken out of use and its after effect is run, so it is not left in hand behind the
// pop-up.
bool MakeUpScene::refusedByLock(Tool* tool) {
    if (!tool || !tool->getChildByTag(kRewardBadgeTag)) return false;
    ToolManager* manager = ToolManager::getInstance();
    manager->toolExitUse();
    manager->executeEffect(tool, tool->m_nAfterEffect, manager->m_vAfterEffects, true);
    RewardingLayer::showInNode(this, true);
    return true;
}

// The claimed number is ignored and each lock is checked again, so one call can clear several
// badges. The grid is refreshed as well, because its items have locks of their own.
void MakeUpScene::rewardCallback(int) {
    if (m_pGridView) m_pGridView->refresh();
    for (const auto& [reward, where] : m_mRewardLocks) {
        if (!RewardingService::getInstance()->isFree(reward, -1)) continue;
        Tool* tool = m_pToolBar ? m_pToolBar->getTool(static_cast<int>(where.x), static_cast<int>(where.y)) : nullptr;
        if (tool) tool->removeChildByTag(kRewardBadgeTag, true);
    }
}

// ---------------------------------------------------------------- tools

bool MakeUpScene::toolAt(Tool* tool, int page, int index) const {
    // The test for a null tool matters: getTool may also give null for an empty place, and two
    // nulls would otherwise count as a match.
    return tool && m_pToolBar && m_pToolBar->getTool(page, index) == tool;
}

bool MakeUpScene::isGridTool(Tool* tool) const {
    for (const auto& where : kGridTools) {
        if (toolAt(tool, where[0], where[1])) return true;
    }
    return false;
}

void MakeUpScene::toolBegin(Tool* tool) {
    if (!tool || refusedByLock(tool)) return;
    // Stored for every tool that is not locked, not just for those with a grid, because itemClick
    // reads the category from it.
    m_pGridTool = tool;
    if (isGridTool(tool)) {
        // The tool's targetPath doubles as the item category. The data goes in before showGrid,
        // which works out its scroll range from the content.
        changeGridData(tool->m_pToolBean ? tool->m_pToolBean->targetPath : "");
        log("MakeUpScene toolBegin");
        showGrid();
    } else {
        // The first four tools of page 4 choose a lash style and end the search.
        bool styled = false;
        for (int i = 1; i <= 4 && !styled; ++i) {
            if (toolAt(tool, 4, i)) {
                changeEyeLashes(tool, i - 1);
                styled = true;
            }
        }
        // The two calls do work as well as test: each sets the shade and returns true if the tool
        // is on its page. The grid is closed only when neither claims the tool and the tool has
        // targets to work on.
        if (!styled && !changeRougeIndex(tool) && !changeLipRougeIndex(tool) && tool->m_pToolBean &&
            !tool->m_pToolBean->targets.empty()) {
            hideGrid();
        }
    }
    AudioUtil* audio = AudioUtil::getInstance();
    if (toolAt(tool, 1, 1)) audio->playEffect("sound/tool/button2.mp3", false);
    if (toolAt(tool, 9, 1)) audio->randSay(quietLong(), kVoiceHair);
    if (toolAt(tool, 10, 1)) audio->randSay(quietLong(), kVoiceL2);
}

void MakeUpScene::toolClick(Tool* tool) {
    if (!tool || refusedByLock(tool)) return;
    if (toolAt(tool, 9, 1)) AudioUtil::getInstance()->randSay(quietLong(), kVoiceHair);
    if (isGridTool(tool)) MakeUpLayer::toolClick(tool);
    // The third tool of page 10 is the way on to the dress-up. It can be answered here or in
    // toolEnd; both ask startLeaving first, so that one departure is started and not two.
    if (toolAt(tool, 10, 3)) {
        if (!SceneController::getInstance()->startLeaving()) return;
        AudioUtil::getInstance()->playEffect("sound/ui/button_next.mp3", false);
        transactionScene();
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        if (toolAt(tool, 4, i)) {
            changeEyeLashes(tool, i - 1);
            return;
        }
    }
    if (!changeRougeIndex(tool)) changeLipRougeIndex(tool);
}

void MakeUpScene::toolEnd(Tool* tool) {
    MakeUpLayer::toolEnd(tool);
    // Pairs of page and place. Places 5 to 8 on page 4 are the lash brushes; the style buttons at
    // 1 to 4 are absent, as they apply nothing themselves.
    static const int kVoiced[][2] = {{2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 5}, {4, 6}, {4, 7}, {4, 8},
                                     {5, 1}, {5, 2}, {5, 3}, {5, 4}, {6, 1}, {6, 2}, {6, 3}, {6, 4}};
    for (const auto& where : kVoiced) {
        if (toolAt(tool, where[0], where[1])) {
            AudioUtil::getInstance()->randSay(quietShort(), kVoiceL6);
            break;
        }
    }
    if (toolAt(tool, 10, 3) && SceneController::getInstance()->startLeaving()) {
        AudioUtil::getInstance()->playEffect("sound/ui/button_next.mp3", false);
        transactionScene();
    }
}

// Style runs from 0 to 3 and changes all four lash brushes together, whichever button was pressed,
// so the tool argument goes unused.
void MakeUpScene::changeEyeLashes(Tool*, int style) {
    AudioUtil::getInstance()->playEffect("sound/tool/select7.mp3", false);
    for (int k = 0; k < 4; ++k) {
        Tool* brush = m_pToolBar ? m_pToolBar->getTool(4, 5 + k) : nullptr;
        if (!brush) continue;
        char picture[256];
        // The pictures are numbered in blocks of four, one block for each style: style 2 with k =
        // 1 gives 2 * 4 + 1 + 1 = 10, so the second brush shows eye_lashes10.png.
        std::snprintf(picture, sizeof picture, "makeup/eye_lashes/eye_lashes%d.png", style * 4 + k + 1);
        brush->updateUseImg(picture);
        // The brush logic counts styles from 1, hence the added one.
        if (auto* logic = dynamic_cast<Logic_MakeUp*>(brush->m_pLogic)) logic->updateIndex(style + 1);
    }
}

// Returns whether the tool is one of the eight shades on page 7, which lets callers go on to the
// lip colours when it is not. The place on the page is the shade number.
bool MakeUpScene::changeRougeIndex(Tool* tool) {
    for (int i = 1; i <= 8; ++i) {
        if (!toolAt(tool, 7, i)) continue;
        AudioUtil::getInstance()->randSay(quietShort(), kVoiceL4);
        giveShade(tool, i);
        return true;
    }
    return false;
}

// The counterpart of changeRougeIndex for page 8, drawing from its own lines with the other quiet
// time.
bool MakeUpScene::changeLipRougeIndex(Tool* tool) {
    for (int i = 1; i <= 8; ++i) {
        if (!toolAt(tool, 8, i)) continue;
        AudioUtil::getInstance()->randSay(quietLong(), kVoiceL3);
        giveShade(tool, i);
        return true;
    }
    return false;
}

void MakeUpScene::pageChange(int page) {
    MakeUpLayer::pageChange(page);
    if (m_pModel) {
        const double scale = m_pModel->getScale();
        // Page 10 shows her at three quarters of her size and the other pages at full size. The
        // current scale is tested so that moving between two pages of the same kind starts no
        // action.
        if (page == 10 && scale == 1.0) {
            m_pModel->runAction(ScaleTo::create(0.25f, 0.75f));
        } else if (page != 10 && scale == 0.75) {
            m_pModel->runAction(ScaleTo::create(0.25f, 1.0f));
        }
    }
    if (m_pRemover && m_pRemover->m_pToolBean) {
        // Gives the pad the bones of the page in view: page 3 wipes both eye shadows, page 4 the
        // first lash bone. A page outside 1 to 10 never reaches the table and leaves the pad
        // without a bone.
        m_pRemover->m_pToolBean->boneName = (page >= 1 && page <= 10) ? kRemoverBones[page] : "";
        if (auto* pad = dynamic_cast<Logic_11*>(m_pRemover->m_pLogic)) {
            // The nodes gathered for the previous page are dropped, then the logic reads its data
            // again. This has to follow the change of boneName, or the pad would go on with the
            // old bones.
            pad->m_vScribbleNodes.clear();
            pad->dataRefresh();
        }
    }
}

// ---------------------------------------------------------------- item picks

void MakeUpScene::itemClickGated(int gridTag, MenuItem* item, int index) {
    // An item can only be applied on behalf of a tool, so nothing happens before one has been
    // pressed.
    if (!m_pGridTool) return;
    const std::string category = m_pGridTool->m_pToolBean ? m_pGridTool->m_pToolBean->targetPath : "";
    // A locked item opens the reward pop-up and never reaches the base class, so it is not put on.
    if (!RewardingService::getInstance()->isFree(category, index)) {
        RewardingLayer::showInNode(this, true);
        return;
    }
    MakeUpLayer::itemClick(gridTag, item, index);
}

void MakeUpScene::itemClick(int gridTag, MenuItem* item, int index) {
    itemClickGated(gridTag, item, index);
    Tool* tool = m_pGridTool;
    if (!tool) return;
    const std::string category = tool->m_pToolBean ? tool->m_pToolBean->targetPath : "";
    // The two tools of page 3 show the picked colour on the brush itself. The file number is the
    // index plus one: index 2 loads "eye_shadow_brush3_u.png" from the category's folder.
    if (toolAt(tool, 3, 1) || toolAt(tool, 3, 2)) {
        char picture[256];
        std::snprintf(picture, sizeof picture, "makeup/%s_brush/eye_shadow_brush%d_u.png", category.c_str(),
                      index + 1);
        tool->updateUseImg(picture);
    }
    RewardingService* rewards = RewardingService::getInstance();
    GameData* data = GameData::getInstance();
    // The lock is asked about again because itemClickGated does not report a refusal. Ids are
    // stored from 1, so the first item, index 0, is saved as 1.
    if (toolAt(tool, 1, 1) && rewards->isFree("h_eye", index)) data->setEyeId(index + 1);
    if (toolAt(tool, 9, 1) && rewards->isFree("hair", index)) data->setHairId(index + 1);
    if (toolAt(tool, 9, 2) && rewards->isFree("headwear", index)) data->setHeadwearId(index + 1);
    // The earring is recorded exactly when its pick was applied, so what she
    // wears is what the later scenes show.
    if (toolAt(tool, 10, 1) && rewards->isFree(category, index)) data->setEarringId(index + 1);
    if (toolAt(tool, 10, 2) && rewards->isFree("necklace", index)) data->setNecklaceId(index + 1);
    AudioUtil::getInstance()->playEffect("sound/tool/tweezers_pick.mp3", false);
    AudioUtil::getInstance()->randSay(quietShort(), kVoiceL6);
}

// ---------------------------------------------------------------- stage

void MakeUpScene::onEnter() {
    MakeUpLayer::onEnter();
    // The service lives longer than the scene and the function holds a bare pointer to it, so
    // onExit has to replace it.
    RewardingService::getInstance()->setUnLockedDelegate([this](int claimed) { rewardCallback(claimed); });
}

void MakeUpScene::onExit() {
    // An empty function takes the place of the scene's own, so a reward claimed later does not
    // call into a scene that has left the stage.
    RewardingService::getInstance()->setUnLockedDelegate([](int) {});
    MakeUpLayer::onExit();
}

void MakeUpScene::onEnterTransitionDidFinish() {
    MakeUpLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->sendScreenEvent("lumiere2.0_core_makeup");
    // The opening scroll runs once for each scene object; a later return to the stage leaves the
    // bar on its page.
    if (!m_bFirstEntry) return;
    m_bFirstEntry = false;
    if (!m_pToolBar) return;
    ToolPageControl* bar = m_pToolBar;
    // The bar is marked busy before the scroll starts and is released by the scroll's end
    // callback, which holds the bar and not the scene.
    bar->m_bBusy = true;
    bar->scrollToPage(1, 1.0f, [bar](int) { bar->m_bBusy = false; });
}

// ---------------------------------------------------------------- saving and ways out

Sprite* MakeUpScene::saveEyeShadow(float x, float y) {
    return uprightSprite(renderBones({"eye_shadow_1", "eye_shadow_2"}, Vec2(x, y), false));
}

// Both pictures are rendered with the same offset, so that they line up when one is laid over the
// other.
void MakeUpScene::saveMakeUp() {
    GameData* data = GameData::getInstance();
    data->setEyeShadowSprite(saveEyeShadow(kSaveX, kSaveY));
    data->setMakeUpSprite(saveMakeUpSprite(kSaveX, kSaveY));
}

bool MakeUpScene::onBarTouched(Ref*, TouchEventType type) {
    // Saves on release, whichever button of the layer was touched, so GameData holds the current
    // face before the player goes elsewhere.
    if (type == TouchEventType::ENDED) saveMakeUp();
    return true;
}

// The caller must already hold startLeaving. The pictures are taken first, while the model is
// still there to render.
void MakeUpScene::leave(Scene* (*next)()) {
    UtilSet::getInstance()->lockScreen();
    saveMakeUp();
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("MakeUpScene: no loading scene; staying in the make-up");
        UtilSet::getInstance()->unlockScreen();
        // A failed departure undoes both the screen lock and the leaving state; with either left
        // in place the player could not try again.
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // The function holds only the pointer to the scene maker, not this scene, which may be gone by
    // the time the next one is built. If that scene cannot be made, null is passed on in place of
    // a transition.
    controller->setNextScene([next]() -> Scene* {
        Scene* scene = next();
        return scene ? MyTransitionFadeOut::create(1.0f, scene) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsNone, false);
}

void MakeUpScene::transactionScene() { leave(&DressUpScene::scene); }

bool MakeUpScene::onBackKeyDown() {
    // The back key leads to the street and not on to the dress-up, but the make-up is saved on
    // this way too.
    if (SceneController::getInstance()->startLeaving()) leave(&StreetViewScene::scene);
    return false;
}
