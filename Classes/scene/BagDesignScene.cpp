/*
 * Runs the bag studio as a chain of steps. init puts up the carousel, its pick callback creates
 * the bag and brings up the category bar, a chosen category opens an item panel, and a chosen item
 * either loads a pattern into the bag's paint node or puts a sticker on the bag. The bag pointer
 * is null until the pick, so code that can run earlier has to test it. The handlers remember the
 * current category and item and untick the previous one themselves. Done passes the bag on through
 * a static pointer of the show scene, set before that scene is built.
 */
#include "scene/BagDesignScene.h"

#include <cstdio>
#include <new>

#include "communal/LayerScene.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scribble/ScribblePattern.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "other/EditControl.h"
#include "other/UtilSet.h"
#include "scene/AlbumScenes.h"
#include "scene/Bag.h"
#include "scene/BagChooseLayer.h"
#include "scene/BagShowScene.h"
#include "scene/StreetViewScene.h"
#include "service/Analytics.h"

using namespace engine;

int BagDesignScene::s_nVoiceIndex = 0;

namespace {

const char* const kBackground = "content/bg/bag2.jpg";
const char* const kBarPicture = "bagDesign/design_iteam.png";
const char* const kPanelPicture = "bagDesign/design_iteam2.png";
// Goes through itemPath like the patterns below. It has no %d, so snprintf ignores the number
// handed over with it.
const char* const kCategoryBox = "bagDesign/%s_d.png";
const char* const kCategoryMark = "bagDesign/icon_bg2.png";
const char* const kItemMark = "bagDesign/icon_bg.png";
const char* const kIcon = "bagDesign/design/icon/%s/%d.png";
const char* const kPattern = "bagDesign/design/%s/%d.png";
const char* const kSticker = "content/bagDesign/design/%s/%d.png";
const char* const kDonePicture = "bagDesign/btn_done.png";
const char* const kDoneName = "btnDone";
const char* const kBackPicture = "studio/ui/studio_ui/public/public_btn_back.png";
const char* const kBackName = "btnBack";
const char* const kStars = "particle/stars_click.plist";
const char* const kPop = "sound/ui/Popping.mp3";
const char* const kMagic = "sound/ui/magic.mp3";
const char* const kVoices[] = {"sound/model/Make/make_i like the look.mp3",
                               "sound/model/Make/make_style of the season.mp3", "sound/model/Make/make_wow.mp3"};
// A name here is used in the path of the category's own picture, as the folder of its icons and
// pictures, and as the name of its check box. The order is the order on the bar.
const char* const kCategories[] = {"animal", "pure", "pope", "decorations", "nameplate"};

constexpr int kBagZ = 1;
constexpr int kBarZ = 3;
constexpr int kButtonZ = 4;
constexpr int kStickerZ = 3;
constexpr int kStarsZ = 4;
constexpr float kVoiceTick = 0.2f;

unsigned int playEffect(const char* path) {
    return SimpleAudioEngine::getInstance()->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Puts a category and a number into one of the patterns above: kIcon with "animal" and 2 gives
// bagDesign/design/icon/animal/2.png. A path longer than 255 characters would be cut off.
std::string itemPath(const char* pattern, const std::string& category, int n) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, category.c_str(), n);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- creation

Scene* BagDesignScene::scene() { return layerScene<BagDesignScene>(); }

BagDesignScene::BagDesignScene() = default;

BagDesignScene::~BagDesignScene() {
    // A bag handed to the show scene outlives this scene: its strokes must
    // no longer call back into it.
    if (m_pBag && BagShowScene::s_Bag == m_pBag) m_pBag->m_fnTouchEnded = nullptr;
    // The children go before the purge, because a texture that a sprite still holds does not count
    // as unused.
    removeAllChildren();
    TextureCache::getInstance()->removeUnusedTextures();
    m_vStickers.clear();
}

bool BagDesignScene::init() {
    if (!HVLayer::init()) return false;
    setBackground(kBackground);

    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();

    ui::Button* done = ui::Button::create(kDonePicture);
    if (done) {
        const Size size = done->getContentSize();
        done->setName(kDoneName);
        // The position is that of the button's centre, so half its size is taken off besides the
        // margin of 11. With a visible area of 640 x 960 at the origin and a button of 100 x 80
        // the centre is at (579, 909).
        done->setPosition(Vec2(origin.x + visible.width - 11 - size.width / 2,
                               origin.y + visible.height - 11 - size.height / 2));
        done->addTouchEventListener([this](Ref* s, TouchEventType t) { touchEvent(s, t); });
        addChild(done, kButtonZ);
        m_pDone = done;
    }

    // Keep this call between the two buttons: the three share one z value, and among equals the
    // child added later is drawn on top.
    _showBagChoose();
    // Until a bag is picked the carousel covers the done button.
    if (m_pDone && m_pCarousel) m_pDone->setVisible(false);

    ui::Button* back = ui::Button::create(kBackPicture);
    if (back) {
        const Size size = back->getContentSize();
        back->setName(kBackName);
        back->setPosition(Vec2(origin.x + 11 + size.width / 2, origin.y + visible.height - 11 - size.height / 2));
        back->addTouchEventListener([this](Ref* s, TouchEventType t) { touchEvent(s, t); });
        addChild(back, kButtonZ);
    }
    return true;
}

void BagDesignScene::onEnter() {
    Analytics::getInstance()->sendScreenEvent(kScreenName);
    StudioLayer::onEnter();
    // The counter runs in steps of about 0.2 s and stops in onExit, so time off the stage does not
    // count toward the quiet period.
    schedule(schedule_selector(BagDesignScene::_modelEffectDuration), kVoiceTick);
}

void BagDesignScene::onExit() {
    StudioLayer::onExit();
    unschedule(schedule_selector(BagDesignScene::_modelEffectDuration));
}

// The sum starts at 0 with the scene, so the first voice has to wait out the quiet period as well.
void BagDesignScene::_modelEffectDuration(float dt) { m_fSecondsSinceVoice += dt; }

// ---------------------------------------------------------------- choosing the bag

void BagDesignScene::_showBagChoose() {
    m_pCarousel = BagChooseLayer::create();
    if (!m_pCarousel) return;
    m_pCarousel->m_fnPick = [this](int model, Vec2 centre, float scale) { _bagPicked(model, centre, scale); };
    addChild(m_pCarousel, kButtonZ);
}

// The scale of the released button is not used; the bag starts at full size. Only the pointer to
// the carousel is dropped here, since the carousel takes itself off the stage after this callback.
void BagDesignScene::_bagPicked(int model, Vec2 centre, float) {
    m_pCarousel = nullptr;
    if (m_pDone) m_pDone->setVisible(true);
    m_pBag = Bag::create(model);
    addChild(m_pBag, kBagZ);
    // The centre comes in world space, while a child's position is in this layer's own space.
    m_pBag->setPosition(convertToNodeSpace(centre));
    m_pBag->setScale(1.0f);
    m_pBag->m_fnTouchEnded = [this] { _playModelEffect(); };

    Director* director = Director::getInstance();
    const float middle = director->getVisibleOrigin().x + director->getVisibleSize().width / 2;
    const float y = m_pBag->getPositionY();
    // A level slide to the middle, then a drop of 70 points. The jump has height 0, so it is a
    // straight move, and the bounce comes from the easing around it. A bag picked at y 500 slides
    // at 500 and settles at 430.
    m_pBag->runAction(Sequence::create(MoveTo::create(0.35f, Vec2(middle, y)),
                                       EaseBounceOut::create(JumpTo::create(0.75f, Vec2(middle, y - 70), 0, 1))));
    ParticleSystemQuad* stars = ParticleSystemQuad::create(kStars);
    if (stars) {
        stars->setPosition(Vec2(0, 0));
        m_pBag->addChild(stars, kStarsZ);
    }
    _showCategorySelectUI();
}

// ---------------------------------------------------------------- categories

void BagDesignScene::_showCategorySelectUI() {
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();

    Sprite* bar = Sprite::create(kBarPicture);
    if (bar) {
        bar->setAnchorPoint(Vec2(0.5, 0));
        bar->setPosition(Vec2(origin.x + visible.width / 2, origin.y));
        addChild(bar, kBarZ);
    }

    m_pCategoryList = ui::ListView::create();
    m_pCategoryList->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    m_pCategoryList->setItemsMargin(30);
    m_pCategoryList->setContentSize(Size(visible.width, 100));
    m_pCategoryList->setPosition(origin + Vec2(5, 0));
    addChild(m_pCategoryList, kBarZ);

    for (const char* category : kCategories) {
        const std::string box = itemPath(kCategoryBox, category, 0);
        ui::CheckBox* check = ui::CheckBox::create(box, box, kCategoryMark, "", "");
        if (!check) continue;
        check->setName(category);
        check->addEventListener([this](Ref* s, CheckBoxEventType t) { _categoryChecked(s, t); });
        m_pCategoryList->pushBackCustomItem(check);
    }
    // The inner width must be set before the jump, because it decides where the right end is. The
    // row then rolls back to the left in 1.5 s, which shows the player that there is more than
    // fits. With a visible width of 640 it travels 960 - 640 = 320 points.
    m_pCategoryList->setInnerContainerSize(Size(960, 100));
    m_pCategoryList->jumpToRight();
    m_pCategoryList->scrollToLeft(1.5f, true);
}

void BagDesignScene::_categoryChecked(Ref* sender, CheckBoxEventType type) {
    auto* check = dynamic_cast<ui::CheckBox*>(sender);
    if (!check) return;
    if (type == CheckBoxEventType::SELECTED) {
        if (m_pCurrentCategory && m_pCurrentCategory != check) m_pCurrentCategory->setSelected(false);
        m_pCurrentCategory = check;
        _showCategoryDetailSelectUI(check->getName());
    } else {
        // The open category tapped again: close its panel, keep the design.
        m_pCurrentItem = nullptr;
        m_pCurrentCategory = nullptr;
        if (m_pItemPanel) m_pItemPanel->removeFromParent();
        m_pItemPanel = nullptr;
    }
}

// Decides between the two kinds of category for the panel. A name not listed here is treated as a
// pattern category, with check boxes instead of buttons.
bool BagDesignScene::_isCategoryMovable(std::string category) {
    return category == "decorations" || category == "nameplate";
}

void BagDesignScene::_showCategoryDetailSelectUI(std::string category) {
    if (m_pItemPanel) m_pItemPanel->removeFromParent();
    m_pItemPanel = nullptr;
    // The current item was a check box in the panel just removed, so the pointer must not outlive
    // it.
    m_pCurrentItem = nullptr;

    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    m_pItemPanel = ui::ListView::create();
    m_pItemPanel->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    m_pItemPanel->setItemsMargin(20);
    m_pItemPanel->setBackGroundImage(kPanelPicture);
    m_pItemPanel->setBounceEnabled(true);
    m_pItemPanel->setContentSize(Size(visible.width, 140));
    // The category list takes up the lowest 100 points, so the panel sits right on top of it, from
    // 100 to 240.
    m_pItemPanel->setPosition(origin + Vec2(0, 100));
    addChild(m_pItemPanel, kBarZ);

    const bool stickers = _isCategoryMovable(category);
    FileUtils* files = FileUtils::getInstance();
    ui::CheckBox* first = nullptr;
    for (int n = 1;; ++n) {
        const std::string icon = itemPath(kIcon, category, n);
        // The first missing number ends the row: with icons 1, 2 and 4 on disk the panel shows two
        // items. A file that exists but gives no widget is skipped further down, and the count
        // goes on.
        if (!files->isFileExist(icon)) break;
        ui::Widget* item = nullptr;
        if (!stickers) {
            ui::CheckBox* check = ui::CheckBox::create(icon, icon, kItemMark, "", "");
            if (check) check->addEventListener([this](Ref* s, CheckBoxEventType t) { _categoryDetailChecked(s, t); });
            if (n == 1) first = check;
            item = check;
            _setEditItemsEnable(false);
        } else {
            ui::Button* button = ui::Button::create(icon, icon);
            if (button) button->addTouchEventListener([this](Ref* s, TouchEventType t) { _decorationsClicked(s, t); });
            item = button;
            _setEditItemsEnable(true);
        }
        if (!item) continue;
        // The handlers build the picture path from tag and name, so both must be set before the
        // first item is chosen below.
        item->setTag(n);
        item->setName(category);
        m_pItemPanel->pushBackCustomItem(item);
    }
    // No tap has happened, so the handler is called directly. That is why it also ticks the box
    // itself, which a tap would have done already.
    if (first) _categoryDetailChecked(first, CheckBoxEventType::SELECTED);
}

void BagDesignScene::_categoryDetailChecked(Ref* sender, CheckBoxEventType type) {
    auto* check = dynamic_cast<ui::CheckBox*>(sender);
    if (!check) return;
    if (type == CheckBoxEventType::SELECTED) {
        check->setSelected(true);
        if (m_pCurrentItem && m_pCurrentItem != check) m_pCurrentItem->setSelected(false);
        m_pCurrentItem = check;
        if (m_pBag) {
            const std::string pattern = itemPath(kPattern, check->getName(), check->getTag());
            Sprite* target = Sprite::create(pattern);
            if (target && m_pBag->getPaintNode()) {
                m_pBag->getPaintNode()->useTarget(target);
            } else {
                // Without the picture the paint node keeps its earlier target, and scribbling is
                // still switched on below.
                log("%s : %s", "_categoryDetailChecked", ("no pattern picture " + pattern).c_str());
            }
            m_pBag->setEnableScribble(true);
        }
        playEffect(kPop);
    } else {
        // Unticking only forgets the item. The paint node keeps its pattern and the bag can still
        // be painted.
        m_pCurrentItem = nullptr;
    }
}

void BagDesignScene::_decorationsClicked(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !m_pBag) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    const std::string path = itemPath(kSticker, button->getName(), button->getTag());
    EditControl* sticker = EditControl::create(path.c_str());
    if (!sticker) {
        log("%s : %s", "_decorationsClicked", ("no sticker for " + path).c_str());
        return;
    }
    sticker->setMinScale(0.35f);
    sticker->setPosition(Vec2(0, 0));
    // As a child of the bag the sticker follows its moves and scaling and goes along to the show
    // scene. The list beside it lets _setEditItemsEnable reach the stickers without searching the
    // bag's children.
    m_pBag->addChild(sticker, kStickerZ);
    m_vStickers.pushBack(sticker);
    _playModelEffect();
}

void BagDesignScene::_setEditItemsEnable(bool enable) {
    for (EditControl* sticker : m_vStickers) sticker->setEnable(enable);
}

void BagDesignScene::_playModelEffect() {
    // A call that comes too early is dropped, not queued, and does not restart the wait: a stroke
    // at 2.8 s is silent, the next one at 3.1 s is praised and sets the counter back to 0.
    if (m_fSecondsSinceVoice < kModelEffectQuiet) return;
    playEffect(kVoices[s_nVoiceIndex]);
    s_nVoiceIndex = (s_nVoiceIndex + 1) % 3;
    m_fSecondsSinceVoice = 0;
}

// ---------------------------------------------------------------- leaving

void BagDesignScene::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    auto* button = dynamic_cast<ui::Widget*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    // Other names are turned away before startLeaving, because a successful claim must end in a
    // scene change or be given back with cancelLeaving.
    if (name != kDoneName && name != kBackName) return;
    if (!SceneController::getInstance()->startLeaving()) return;
    if (name == kDoneName) {
        // The static pointer owns one reference, so the old bag is released and the new one
        // retained. This has to happen before BagShowScene::scene() below, whose init already
        // takes the bag over. If no bag was picked the pointer becomes null and the show scene
        // makes an empty one.
        if (BagShowScene::s_Bag) BagShowScene::s_Bag->release();
        BagShowScene::s_Bag = m_pBag;
        if (m_pBag) m_pBag->retain();
        // The stickers leave with the bag, so they are locked now, while this scene's list still
        // reaches them.
        _setEditItemsEnable(false);
    }
    playEffect(kMagic);
    Scene* show = BagShowScene::scene();
    if (show)
        Director::getInstance()->replaceScene(show);
    else
        SceneController::getInstance()->cancelLeaving();
}

bool BagDesignScene::onBackKeyDown() {
    return album_scenes::backToStreet("BagDesignScene::onBackKeyDown", "no loading scene; staying here");
}
