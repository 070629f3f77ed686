/*
 * Loads a bar of buttons from a layout, records where the named ones sit and slides them in and
 * out under a toggle. A touch goes through an optional delegate to the built-in action, which
 * opens a dialog, calls a service or starts a scene switch by way of a loading scene. Positions
 * and margins must be recorded before the first fold, since folding and unfolding both work from
 * them. On entering the stage the bar registers for the back key and banner changes, and it
 * withdraws both on leaving.
 */
#include "communal/layer_base/UIButtonLayer.h"

#include "communal/AdapterScreen.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"
#include "communal/module/QPXInternalLibManager.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "other/AudioUtil.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsManager.h"
#include "platform/moregames/MoreGames.h"
#include "scene/HomeScene.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"

using namespace engine;
using namespace engine::ui;

namespace {

// These strings are the widget names looked up in the layout and also the keys of the sound,
// position and margin maps, so they must match the layout exactly.
const char* const kClose = "pubic_btn_close";
const char* const kHome = "pubic_btn_home";
const char* const kMore = "pubic_btn_more";
const char* const kMusic = "pubic_btn_music";
const char* const kRate = "pubic_btn_rate";
const char* const kMap = "pubic_btn_map";

const char* const kHomeQuestion = "Do you want to go back and choose other models? All change will be lost.";

constexpr float kCollapseTime = 0.2f;
constexpr float kExpandTime = 0.45f;
constexpr float kToggleRest = 0.4f;
constexpr float kSwitchTime = 1.0f;

// Collapsed or expanded in this order (expanding goes backwards).
const char* const kShrinkOrder[] = {kHome, kMusic, kRate, kMore};

}  // namespace

UIButtonLayer* UIButtonLayer::create(const std::string& layout, bool bannerRoom) {
    auto* bar = new UIButtonLayer();
    if (bar->init(layout, bannerRoom)) {
        bar->autorelease();
        return bar;
    }
    // The failed bar was never autoreleased, so this release gives up its creation reference.
    bar->release();
    return nullptr;
}

UIButtonLayer::~UIButtonLayer() = default;

bool UIButtonLayer::init(const std::string& layout, bool bannerRoom) {
    if (!LayerColor::initWithColor(Color4B(255, 0, 0, 0))) return false;
    Director* director = Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();
    setContentSize(m_visibleSize);
    setAnchorPoint(Vec2(0, 0));
    setPosition(0, -m_fBannerOffset);

    initWidget(layout);
    initSoundPath();

    // Room is reserved just when the caller asks for it and the network is available. The buttons
    // were recorded in initWidget before this shift, so it doesn't enter their stored positions.
    if (bannerRoom && QPXInternalLibManager::getInstance()->checkNetworkAvailable()) {
        m_bShowAds = true;
        m_fBannerOffset = kBannerOffset;
        setPosition(0, -m_fBannerOffset);
    }

    // The bar starts folded, in step with the toggle that initWidget has just set to selected.
    shrinkButton(false, true);
    return true;
}

void UIButtonLayer::initWidget(const std::string& layout) {
    m_pRoot = GUIReader::getInstance()->widgetFromJsonFile(layout);
    // A missing layout doesn't fail init(): the bar exists without buttons, and getButton then
    // returns null, which the callers check.
    if (!m_pRoot) {
        log("%s : %s", "initWidget", ("the bar has no buttons: " + layout).c_str());
        return;
    }
    addChild(m_pRoot);
    // Direct children of the root get this listener; a widget nested deeper would need its own.
    for (Node* child : m_pRoot->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child))
            widget->addTouchEventListener([this](Ref* sender, TouchEventType type) { onButtonTouch(sender, type); });
    }
    initPosition(true);
    if (auto* close = dynamic_cast<CheckBox*>(getButton(kClose))) {
        close->setSelected(true);
        close->addEventListener(
            [this](Ref* sender, CheckBox::EventType type) { onToggleChanged(sender, static_cast<int>(type)); });
    }
    // A selected music box means sound off, hence the negation.
    if (auto* music = dynamic_cast<CheckBox*>(UtilSet::getInstance()->findViewByName(m_pRoot, kMusic)))
        music->setSelected(!AudioUtil::getInstance()->m_bAllAudio);
}

void UIButtonLayer::initSoundPath() {
    m_mSoundPath[kClose] = "sound/ui/button_shop_pop.mp3";
    m_mSoundPath[kHome] = "sound/ui/button_next.mp3";
    m_mSoundPath[kMore] = "sound/ui/button2.mp3";
    m_mSoundPath[kMusic] = "sound/ui/button_common1.mp3";
    m_mSoundPath[kRate] = "sound/ui/got.mp3";
    m_mSoundPath[kMap] = "sound/ui/button_previous.mp3";
}

// Starts from empty maps, so it can run again without stale entries. The map button is not
// recorded and takes no part in folding; getButton still finds it by searching the tree.
void UIButtonLayer::initPosition(bool) {
    m_mPositions.clear();
    m_mMargins.clear();
    m_mButtons.clear();
    for (const char* name : {kClose, kHome, kMore, kMusic, kRate}) {
        Widget* widget = UtilSet::getInstance()->findViewByName(m_pRoot, name);
        if (!widget) {
            log("%s : %s", "initPosition", (std::string("the layout has no ") + name).c_str());
            continue;
        }
        const Size& size = widget->getContentSize();
        // Stores the centre of the widget in world space: for a size of 80 x 60, the local point
        // (40, 30) is converted.
        m_mPositions[name] = widget->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        m_mButtons[name] = widget;
        // Each of these widgets must have a layout parameter, as its margin is read straight from
        // it.
        m_mMargins[name] = widget->getLayoutParameter()->getMargin();
    }
}

Widget* UIButtonLayer::getButton(const std::string& name) const {
    auto it = m_mButtons.find(name);
    if (it != m_mButtons.end()) return it->second;
    return m_pRoot ? UtilSet::getInstance()->findViewByName(m_pRoot, name) : nullptr;
}

Vec2 UIButtonLayer::getRecordedPosition(const std::string& name) const {
    auto it = m_mPositions.find(name);
    // A button that was never recorded gives (0, 0), which raisedByDesignOffset then lifts like
    // any other point.
    return it == m_mPositions.end() ? Vec2() : it->second;
}

// Twice the offset is the window's height beyond the design height. With a window 1137.78 high and
// an offset of 88.89, y 900 becomes 1077.78, which keeps the button 60 below the top, as in the
// 960 design. When the window is no taller than the design, nothing moves.
Vec2 UIButtonLayer::raisedByDesignOffset(const Vec2& point) const {
    return Vec2(point.x, point.y + 2 * AdapterScreen::getInstance()->m_offset.y);
}

// The margin changes along with the position, because a new layout pass could otherwise send the
// button back to its former place.
void UIButtonLayer::setMarginOf(Widget* widget, const Margin& margin) {
    if (widget) widget->getLayoutParameter()->setMargin(margin);
}

// Folds when `expand` is false and unfolds when it is true. The toggle is disabled first, so a tap
// can't start the opposite move at once, and the timer at the end enables it again.
void UIButtonLayer::shrinkButton(bool expand, bool animated) {
    Widget* close = getButton(kClose);
    if (close) close->setEnabled(false);

    auto margin = [this](const char* name) {
        auto it = m_mMargins.find(name);
        return it == m_mMargins.end() ? Margin() : it->second;
    };
    auto recorded = [this](const char* name) { return raisedByDesignOffset(getRecordedPosition(name)); };

    if (!expand) {
        // Home, music and rate all gather at the toggle's own place and take over its margin.
        Vec2 target = recorded(kClose);
        Margin targetMargin = margin(kClose);
        for (const char* name : kShrinkOrder) {
            Widget* w = getButton(name);
            if (!w) continue;
            if (std::string(name) == kMore) {
                // The more-games button stays usable, in the music button's place.
                Vec2 place = recorded(kMusic);
                Margin placeMargin = margin(kMusic);
                if (!animated) {
                    w->setPosition(place);
                    setMarginOf(w, placeMargin);
                    continue;
                }
                // The margin follows once the slide has ended, so position and margin agree again
                // at the music button's place.
                w->runAction(
                    Sequence::create(EaseSineOut::create(MoveTo::create(kCollapseTime, place)),
                                     CallFunc::create([this, w, placeMargin] { setMarginOf(w, placeMargin); })));
                continue;
            }
            // Disabled before the slide begins, so a tap on a moving button does nothing. Hiding
            // comes after the move, which keeps the slide visible.
            w->setEnabled(false);
            if (!animated) {
                w->setPosition(target);
                w->setVisible(false);
                setMarginOf(w, targetMargin);
                continue;
            }
            w->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(kCollapseTime, target)), Hide::create(),
                                          CallFunc::create([this, w, targetMargin] {
                                              w->setEnabled(false);
                                              setMarginOf(w, targetMargin);
                                          })));
        }
    } else {
        // Runs more, rate, music, home. The index is signed because the loop ends by reaching -1,
        // which an unsigned one would never do.
        for (int i = static_cast<int>(std::size(kShrinkOrder)) - 1; i >= 0; --i) {
            const char* name = kShrinkOrder[i];
            Widget* w = getButton(name);
            if (!w) continue;
            Vec2 own = recorded(name);
            Margin ownMargin = margin(name);
            // Stays disabled until it has arrived; the callback at the end of the move enables it
            // and restores its own margin.
            w->setEnabled(false);
            if (!animated) {
                w->setVisible(true);
                w->setPosition(own);
                w->setEnabled(true);
                setMarginOf(w, ownMargin);
                continue;
            }
            // Show comes first, as folding left the button hidden and the move would otherwise not
            // be seen.
            w->runAction(Sequence::create(Show::create(), EaseElasticOut::create(MoveTo::create(kExpandTime, own)),
                                          CallFunc::create([this, w, ownMargin] {
                                              w->setEnabled(true);
                                              setMarginOf(w, ownMargin);
                                          })));
        }
    }

    // Runs for both directions and without animation too, so the toggle rests for 0.4 seconds
    // after each call. The toggle is looked up again when the time is over.
    runAction(Sequence::create(DelayTime::create(kToggleRest), CallFunc::create([this] {
                                   if (Widget* toggle = getButton(kClose)) toggle->setEnabled(true);
                               })));
}

// Takes the event as a plain int so that onBackKeyDown can call it in the same way as the check
// box does.
void UIButtonLayer::onToggleChanged(Ref*, int selectedEvent) {
    AudioUtil::getInstance()->playEffect("sound/ui/button_shop_pop.mp3");
    // Selected means collapsed.
    bool expand = selectedEvent == static_cast<int>(CheckBox::EventType::UNSELECTED);
    shrinkButton(expand, true);
}

void UIButtonLayer::onButtonTouch(Ref* sender, TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    // An action may take the bar's scene away; keep the bar for the call.
    retain();
    // Without a delegate, a finished touch runs the action and then the sound. With one, the
    // delegate hears every phase of the touch, and its answer decides whether a finished touch
    // goes on to the sound and the built-in action.
    if (!m_fnDelegate) {
        if (type == TouchEventType::ENDED) {
            toDoEvent(widget);
            playBtnEffect(widget->getName());
        }
    } else {
        // Calls a copy, so a delegate that replaces m_fnDelegate doesn't destroy the function
        // while it is running.
        ButtonDelegate delegate = m_fnDelegate;
        if (delegate(widget, type) && type == TouchEventType::ENDED) {
            playBtnEffect(widget->getName());
            toDoEvent(widget);
        }
    }
    release();
}

// A name without a sound entry, or with an empty one, stays silent.
void UIButtonLayer::playBtnEffect(const std::string& name) {
    auto it = m_mSoundPath.find(name);
    if (it != m_mSoundPath.end() && !it->second.empty()) AudioUtil::getInstance()->playEffect(it->second.c_str());
}

// Callers have already passed startLeaving and locked the screen, which is why the failure path
// below undoes both. The target comes as a function, so its scene isn't built here.
void UIButtonLayer::switchTo(std::function<Scene*()> target, SHOW_ADS_TYPE ad) {
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("%s : %s", "switchTo", "no loading scene; the switch is not made");
        // The press locked input for a switch that will not come.
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // Registered before the loading scene is put on, so the follow-up is known by the time it is
    // needed. A target that returns null yields a null transition instead of one around nothing.
    controller->setNextScene([target]() -> Scene* {
        Scene* scene = target();
        return scene ? MyTransitionFadeOut::create(kSwitchTime, scene) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(kSwitchTime, loading));
    layer->showAd(ad, false);
}

// Compares the widget's name with the known buttons. The toggle has no branch here, as its work is
// done in onToggleChanged, and an unknown name does nothing.
void UIButtonLayer::toDoEvent(Widget* widget) {
    const std::string name = widget->getName();
    if (name == kHome) {
        // Asks first, as going home loses the changes. m_bShowAds is passed on so that the banner
        // returns after the dialog just when this bar uses one.
        Node* dialog = PopDialog::showInNode(this, kHomeQuestion, m_bShowAds, [this] {
            // Must come before the lock: a refused start returns here and leaves touch input as it
            // was.
            if (!SceneController::getInstance()->startLeaving()) return;
            UtilSet::getInstance()->lockScreen();
            switchTo([] { return HomeScene::scene(); }, kShowAdsCrosspromo);
        });
        // Cancels the bar's own shift: with the bar at y -50 and the visible origin at (0, 0), the
        // dialog gets y 50 and so covers the screen from its origin.
        if (dialog) dialog->setPosition(convertToNodeSpace(m_visibleOrigin));
    } else if (name == kMore) {
        QPXMoreGameManager::getInstance()->show(2, nullptr);
    } else if (name == kMusic) {
        AudioUtil::getInstance()->switchAllAudio();
    } else if (name == kRate) {
        QPXInternalLibManager::getInstance()->rateUs();
    } else if (name == kMap) {
        if (!SceneController::getInstance()->startLeaving()) return;
        UtilSet::getInstance()->lockScreen();
        switchTo([] { return StreetViewScene::scene(); }, m_eMapAdsType);
    }
}

// A bar that reserved no room ignores banner changes. Otherwise it moves by kBannerOffset when the
// banner appears and back to 0 when it goes.
void UIButtonLayer::bannerState(bool shown) {
    if (!m_bShowAds) return;
    m_fBannerOffset = shown ? kBannerOffset : 0.0f;
    setPosition(0, -m_fBannerOffset);
    if (!shown) resetChildren();
}

// With the bar back at (0, 0), an open dialog or reward layer no longer needs the counter-shift it
// got for the banner.
void UIButtonLayer::resetChildren() {
    for (int tag : {PopDialog::kTag, kRewardingLayerTag})
        if (Node* child = getChildByTag(tag)) child->setPosition(0, 0);
}

void UIButtonLayer::onEnter() {
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    // The callback holds a bare pointer to this bar, so onExit has to withdraw it before the bar
    // can go away.
    AdsController::getInstance()->setDelegate([this](bool shown) { bannerState(shown); });
    if (m_bShowAds) {
        AdsManager::getInstance()->setVisiable(kAdsTypeBanner, true);
        AdsManager::getInstance()->showAds(kAdsTypeBanner);
    }
    LayerColor::onEnter();
}

void UIButtonLayer::onEnterTransitionDidFinish() { LayerColor::onEnterTransitionDidFinish(); }

void UIButtonLayer::onExit() {
    AdsController::getInstance()->setDelegate(nullptr);
    if (m_bShowAds) AdsManager::getInstance()->setVisiable(kAdsTypeBanner, false);
    LayerColor::onExit();
    // Matches addDelegate in onEnter, so the bar is asked about the back key just while it is on
    // the stage.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

bool UIButtonLayer::onBackKeyDown() {
    // Selected means folded: then the key is the scene's.
    auto* toggle = dynamic_cast<CheckBox*>(getButton(kClose));
    // False passes the key on, which also happens when the layout has no toggle.
    if (!toggle || toggle->isSelected()) return false;
    // While the buttons are still on their way out the key is taken and
    // the bar left to finish; folding now would race the opening moves.
    if (!toggle->isEnabled()) return true;
    // Sets the box and then calls the handler directly, so the key gives the same sound and the
    // same folding moves as a tap on the toggle.
    toggle->setSelected(true);
    onToggleChanged(toggle, static_cast<int>(CheckBox::EventType::SELECTED));
    return true;
}
