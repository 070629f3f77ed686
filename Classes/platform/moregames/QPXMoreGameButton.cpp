/*
 * Draws the more-games button and keeps its picture up to date. Creation registers the button with
 * the manager, asks Java to start and defers initButton through an action; a download notice later
 * runs initButton again, so pictures may arrive at either time. initButton loads and scales the
 * pictures and then calls showButton(), which plays the entrance once. In the normal form a timer
 * drives changeIcon, and taps go through the touch pair to the click callback.
 */
#include "platform/moregames/QPXMoreGameButton.h"

#include "communal/module/QPXInternalLibManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/render/ClippingNode.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
// Starts at 1 because initButton already shows the first app icon, so the first timed change asks
// for icons[1].
unsigned s_iconIndex = 1;

// Defaults, which the setters also restore when given a size of 0 by 0.
const Size kSmallButtonSize(90, 96);
const Size kButtonSize(103, 142);
const Size kIconSize(160, 160);
const char* const kMaskPicture = "moregames/moregame_mask.png";
}  // namespace

unsigned QPXMoreGameButton::getIconIndex() { return s_iconIndex; }
void QPXMoreGameButton::setIconIndex(unsigned index) { s_iconIndex = index; }

QPXMoreGameButton* QPXMoreGameButton::create(bool small) {
    auto* button = new QPXMoreGameButton(small);
    // The button joins the autorelease pool after init succeeds; on failure it is still owned here
    // and is deleted directly.
    if (button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

QPXMoreGameButton::~QPXMoreGameButton() {
    auto* manager = QPXMoreGameManager::getInstance();
    if (manager->delegate == this) manager->delegate = nullptr;
    unschedule(schedule_selector(QPXMoreGameButton::changeIcon));
}

bool QPXMoreGameButton::init() {
    if (!Sprite::init()) return false;
    setVisible(false);
    smallButtonSize = kSmallButtonSize;
    buttonSize = kButtonSize;
    iconSize = kIconSize;
    updateButtonInfo();
    if (!smallButton) schedule(schedule_selector(QPXMoreGameButton::changeIcon), 7.0f);
    return true;
}

// Zero in both directions means the default; 0 by 50 is stored as given. The new size is used the
// next time initButton or showButton runs, and the current scale stays as it is.
void QPXMoreGameButton::setSmallButtonSize(const Size& size) {
    smallButtonSize = (size.width == 0 && size.height == 0) ? kSmallButtonSize : size;
}
void QPXMoreGameButton::setButtonSize(const Size& size) {
    buttonSize = (size.width == 0 && size.height == 0) ? kButtonSize : size;
}
void QPXMoreGameButton::setIconSize(const Size& size) {
    iconSize = (size.width == 0 && size.height == 0) ? kIconSize : size;
}

void QPXMoreGameButton::updateButtonInfo() {
    auto* manager = QPXMoreGameManager::getInstance();
    // Set before refresh(), so that a notice caused by the request finds this button.
    manager->delegate = this;
    manager->refresh();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Deferred so that initButton does not run inside init(). The code that creates the button can
    // first set its position, which showButton() needs in the normal form.
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { initButton(); })));
}

// Safe to repeat, since a download notice calls it again. Each early return leaves visibility
// untouched, so a button whose pictures are missing stays hidden until a later run finds them.
void QPXMoreGameButton::initButton() {
    auto* manager = QPXMoreGameManager::getInstance();
    if (smallButton) {
        std::string image = manager->getSmallButtonImagePath();
        if (image.empty()) return;
        setTexture(image);
        const Size& size = getContentSize();
        // A picture that did not load has no size: leave the button hidden.
        if (size.width <= 0 || size.height <= 0) return;
        // Scales the picture to the wanted size: one of 180 by 192 shown at 90 by 96 gets 0.5 in
        // both directions.
        setScaleX(smallButtonSize.width / size.width);
        setScaleY(smallButtonSize.height / size.height);
        showButton();
        return;
    }
    std::string icon = manager->getFirstAppIconPath();
    std::string frame = manager->getButtonImagePath();
    if (icon.empty() || frame.empty()) return;
    setTexture(frame);
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    setScaleX(buttonSize.width / size.width);
    setScaleY(buttonSize.height / size.height);
    // The masked icon is built once. Later runs swap the texture, so a second clip is not added
    // over the first.
    if (!iconSprite) {
        iconSprite = Sprite::create(icon);
        if (!iconSprite) return;
        Sprite* mask = Sprite::create(kMaskPicture);
        ENGINE_ASSERT(mask, "Can not find moregames/moregame_mask.png");
        iconClip = ClippingNode::create(mask);
        iconClip->setInverted(false);
        iconClip->setAlphaThreshold(0);
        iconClip->addChild(iconSprite);
        // Measured in the frame picture's own pixels, before the button's scale. With a frame 206
        // wide shown at 103, the scale is 0.5 and 176 appears as 88.
        iconClip->setPosition(Vec2(getContentSize().width / 2, 176));
        addChild(iconClip);
    } else {
        iconSprite->setTexture(icon);
    }
    showButton();
}

// Plays the entrance for the current form. smallShown and normalShown keep later download notices
// from playing it again.
void QPXMoreGameButton::showButton() {
    if (smallButton) {
        const Size& size = getContentSize();
        if (smallShown || size.width <= 0) return;
        smallShown = true;
        setScale(0);
        setRotation(-180);
        setVisible(true);
        runAction(Sequence::create(RotateTo::create(0.3f, 0),
                                   ScaleTo::create(0.3f, smallButtonSize.width / size.width,
                                                   smallButtonSize.height / size.height)));
        return;
    }
    showPosition = getPosition();
    // A position of (0, 0) means the button has not been placed yet. normalShown stays false, so a
    // later call can still show it.
    if (normalShown || (showPosition.x == 0 && showPosition.y == 0)) return;
    normalShown = true;
    if (iconSprite) iconSprite->setScale(0);
    setVisible(true);
    runAction(Sequence::create(MoveTo::create(0, showPosition), CallFunc::create([this] {
                                   if (!iconSprite) return;
                                   float width = iconSprite->getContentSize().width;
                                   if (width <= 0) return;
                                   // The icon grows from 0 until its width is iconSize.width: a
                                   // 512 wide picture ends at 160 / 512 = 0.3125.
                                   iconSprite->runAction(
                                       EaseBackInOut::create(ScaleTo::create(0.2f, iconSize.width / width)));
                               })));
}

// Moves to the next icon. With three icons an index of 3 wraps to 0, shows icons[0] and leaves 1.
// An empty list also wraps to 0, then falls back to the first app icon.
void QPXMoreGameButton::changeIcon(float) {
    if (!iconSprite) return;
    auto* manager = QPXMoreGameManager::getInstance();
    std::vector<std::string> icons = manager->getIconsPath();
    if (s_iconIndex >= icons.size()) s_iconIndex = 0;
    std::string path = s_iconIndex < icons.size() ? icons[s_iconIndex] : "";
    if (path.empty()) path = manager->getFirstAppIconPath();
    if (!path.empty()) {
        iconSprite->setTexture(path);
        float width = iconSprite->getContentSize().width;
        // Icons may differ in size, so the scale is worked out again for the new texture.
        if (width > 0) iconSprite->setScale(iconSize.width / width);
        iconSprite->setVisible(true);
        iconSprite->setOpacity(255);
    }
    ++s_iconIndex;
}

void QPXMoreGameButton::downloadImagesFinished() {
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { initButton(); })));
}

void QPXMoreGameButton::setTint(const Color3B& color) {
    setColor(color);
    if (iconSprite) iconSprite->setColor(color);
}

bool QPXMoreGameButton::onTouchBegan(Touch* touch, Event*) {
    if (!getParent()) return false;
    // getBoundingBox() is in the parent's coordinates, so the touch has to be converted into the
    // same space.
    Vec2 p = getParent()->convertToNodeSpace(touch->getLocation());
    if (!getBoundingBox().containsPoint(p)) return false;
    setTint(Color3B::GRAY);
    return true;
}

// Asks Java again on each call instead of remembering the answer, so a tap sees the pictures as
// they are now.
bool QPXMoreGameButton::imagesExist() {
    auto* manager = QPXMoreGameManager::getInstance();
    if (smallButton) return !manager->getSmallButtonImagePath().empty();
    return !manager->getFirstAppIconPath().empty() && !manager->getButtonImagePath().empty();
}

void QPXMoreGameButton::onTouchEnded(Touch* touch, Event*) {
    if (!imagesExist()) return;
    // The click may take the button off the stage; keep it alive meanwhile.
    retain();
    if (getParent()) {
        Vec2 p = getParent()->convertToNodeSpace(touch->getLocation());
        if (getBoundingBox().containsPoint(p) && click) click(this);
    }
    setTint(Color3B::WHITE);
    // Must come last, as it may destroy the button if the click removed it.
    release();
}

bool QPXMoreGameButton::isLandscape() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const Size& frame = view->getFrameSize();
    return frame.width > frame.height;
}

// Gives the distance from the parent's corner in design units. A phone in landscape with a banner
// gets 10 + 50 + 32 = 92. On a 1920 by 1080 frame with density 3 the frame height becomes 360, so
// a design height of 640 gives 92 * 640 / 360, about 163.6. The width of 18 is not converted.
Size QPXMoreGameButton::getMarginSize(bool bannerAware) {
    float y = 10;
    auto* system = QPXInternalLibManager::getInstance();
    if (bannerAware) {
        if (system->isTablet()) {
            y += 90;
        } else {
            y += 50;
            if (isLandscape()) y += 32;
        }
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return Size(18, y);
    // With no Java side the density is 0 and the margin collapses to 0
    // through the float division (no crash), as on a device without it.
    float frameHeight = static_cast<float>(view->getFrameSize().height) / system->densityScale();
    float designHeight = static_cast<float>(view->getDesignResolutionSize().height);
    return Size(18, y * designHeight / frameHeight);
}

// Places the button but does not make it visible; that is left to initButton. In a parent 960 wide
// with the default size, x is 960 - 18 - 51.5 = 890.5. A button that already has a parent is moved
// and not added again.
void QPXMoreGameButton::showButton(Node* parent, bool bannerAware) {
    if (!parent) return;
    Size margin = getMarginSize(bannerAware);
    setPosition(Vec2(parent->getContentSize().width - 18 - buttonSize.width / 2,
                     margin.height + buttonSize.height / 2));
    if (!getParent()) parent->addChild(this, 9999);
}
