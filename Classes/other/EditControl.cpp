/*
 * Builds a sticker editor out of a frame sprite, its child sprites and one touch listener. init()
 * assembles the parts and the four touch handlers then share m_nTouchMode: onTouchBegan() sets 1
 * or leaves 0, the first onTouchMoved() turns 0 into 2 or 3, and onTouchEnded() returns it to 0
 * for the next touch. Frame visibility runs beside this on a one-shot timer, which onEnter() and
 * onTouchEnded() start and onTouchBegan() cancels.
 */
#include "other/EditControl.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// The hit box reaches this far beyond the frame on every side, so the
// corner buttons (half outside the frame) and a thick finger still land.
constexpr float kTouchMargin = 27.0f;
// Added when a touch begins and subtracted when it ends, relative to the current z-order, so the
// two steps have to stay paired.
constexpr int kRaise = 50;
constexpr float kHideDelay = 1.0f;
constexpr float kMaxScale = 1.5f;
constexpr double kRadToDeg = 57.29578;
// The distance from the frame's centre to its corner at scale 1 (a 200 x
// 200 frame): with it the handle stays under the finger while scaling.
const double kCornerDistance = std::sqrt(20000.0);

}  // namespace

EditControl* EditControl::create(const char* path) {
    auto* control = new (std::nothrow) EditControl();
    if (control && control->init(path)) {
        control->autorelease();
        return control;
    }
    // A failed init() has not reached autorelease(), so the object is still owned here and is
    // deleted directly.
    delete control;
    return nullptr;
}

EditControl::~EditControl() = default;

bool EditControl::init(const char* path) {
    if (!Sprite::initWithFile(kFrame)) return false;
    // A std::string must not be assigned from a null pointer, hence the replacement by an empty
    // string.
    m_sPath = path ? path : "";

    m_pTouchListener = EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_pTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_pTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);

    m_pCloseButton = ui::Button::create(kClose);
    if (m_pCloseButton) {
        // The press itself deletes: the first event the button reports.
        m_pCloseButton->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType) {
            // Later events of the same touch find the control deleted already.
            if (!getParent()) return;
            SimpleAudioEngine::getInstance()->playEffect(kDeleteSound, false, 1.0f, 0.0f, 1.0f);
            // Keep this last: the parent may hold the final reference, and then the control is
            // gone when the call returns.
            removeFromParent();
        });
    } else {
        log("%s : %s", "EditControl::init", "no close button picture; the sticker cannot be deleted");
    }

    m_pHandle = Sprite::create(kHandle);
    m_pContent = Sprite::create(m_sPath);
    // The button and the handle are optional and checked for null wherever they are used; the
    // content is the one child whose absence fails init().
    if (!m_pContent) {
        log("%s : %s", "EditControl::init", ("no sticker picture " + m_sPath).c_str());
        return false;
    }

    // For a 200 x 200 frame the content lands at (100, 100), the close button at (0, 200) and the
    // handle at (200, 0).
    const Size size = getContentSize();
    m_pContent->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(m_pContent, 0);
    if (m_pCloseButton) {
        m_pCloseButton->setPosition(Vec2(0, size.height));
        addChild(m_pCloseButton, 0);
    }
    if (m_pHandle) {
        m_pHandle->setPosition(Vec2(size.width, 0));
        addChild(m_pHandle, 0);
    }

    Director* director = Director::getInstance();
    // The visible screen area is the default limit for moving; setMoveRect() replaces it.
    m_moveRect = Rect(director->getVisibleOrigin(), director->getVisibleSize());
    return true;
}

void EditControl::onEnter() {
    Sprite::onEnter();
    scheduleOnce(schedule_selector(EditControl::updateTipsFrameStatus), kHideDelay);
}

void EditControl::onExit() {
    unschedule(schedule_selector(EditControl::updateTipsFrameStatus));
    Sprite::onExit();
}

void EditControl::showFrame(const char* picture) {
    // The temporary sprite serves only to load the picture. If that fails, the current frame
    // stays.
    Sprite* source = Sprite::create(picture);
    if (source) setSpriteFrame(source->getSpriteFrame());
}

bool EditControl::onTouchBegan(Touch* touch, Event*) {
    if (!m_bEnabled) return false;
    // Testing in node space keeps the hit box aligned with a turned or scaled frame. The margin
    // scales along: at scale 0.5 under an unscaled parent, 27 points cover 13.5 on screen.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    const Rect hit(-kTouchMargin, -kTouchMargin, size.width + 2 * kTouchMargin, size.height + 2 * kTouchMargin);
    if (!hit.containsPoint(p)) return false;

    if (!m_bFrameShown) {
        if (m_pCloseButton) m_pCloseButton->setVisible(true);
        if (m_pHandle) m_pHandle->setVisible(true);
        showFrame(kFrame);
        m_bFrameShown = true;
    }
    // A hide still pending from the previous touch would otherwise blank the frame in the middle
    // of this one.
    unschedule(schedule_selector(EditControl::updateTipsFrameStatus));
    if (getParent()) getParent()->reorderChild(this, getLocalZOrder() + kRaise);
    // The handle's bounding box is in its parent's space, which is this control's node space, so p
    // needs no further conversion. A touch on the handle keeps mode 0 until it moves; without a
    // handle every touch moves the control.
    if (!m_pHandle || !m_pHandle->getBoundingBox().containsPoint(p)) m_nTouchMode = 1;
    m_fStartRotation = getRotation();
    return true;
}

void EditControl::onTouchMoved(Touch* touch, Event*) {
    if (m_nTouchMode == 0) {
        // Both points are in node space, so the angle is relative to the frame however it is
        // turned. From the handle, the way to the centre is 135 degrees and the way outwards is
        // -45; each window allows 20 degrees either side. A move of (10, -10) gives -45 and mode
        // 2, while (10, 0) gives 0 and mode 3.
        const Vec2 from = convertToNodeSpace(touch->getStartLocation());
        const Vec2 to = convertToNodeSpace(touch->getLocation());
        const double angle = (to - from).getAngle() * kRadToDeg;
        const bool diagonal = (angle > -65 && angle < -25) || (angle > 115 && angle < 155);
        m_nTouchMode = diagonal ? 2 : 3;
        char text[64];
        std::snprintf(text, sizeof text, "type:%d %.2f", m_nTouchMode, angle);
        log("%s : %s", "onTouchMoved", text);
    }
    if (m_nTouchMode == 2 || m_nTouchMode == 3) {
        // Scaling and turning happen around the anchor point, so this centre stays put while the
        // finger moves.
        const Vec2 centre = convertToWorldSpace(getAnchorPointInPoints());
        const Vec2 now = touch->getLocation() - centre;
        const Vec2 start = touch->getStartLocation() - centre;
        // The scale is absolute, not a factor on the current one. A finger at (100, -100) from the
        // centre is 141.42 away and gives 1.0; at (200, -200) it gives 2.0, which is cut to 1.5.
        // The upper limit is applied last and wins over a larger minimum.
        const double scale = now.length() / kCornerDistance;
        double applied = scale;
        if (applied < m_fMinScale) applied = m_fMinScale;
        if (applied > kMaxScale) applied = kMaxScale;
        setScale(static_cast<float>(applied));
        // The cross and dot products give the signed turn from the start direction to the present
        // one. From (100, 0) to (0, 100) it is 90, so a start rotation of 30 becomes -60. Working
        // from the start values avoids adding up rounding errors.
        const double a = std::atan2(start.cross(now), start.dot(now)) * kRadToDeg;
        setRotation(static_cast<float>(m_fStartRotation - a));
        char text[64];
        std::snprintf(text, sizeof text, "scale:%.2f, angle:%.2f", scale, a);
        log("%s : %s", "onTouchMoved", text);
    } else if (m_nTouchMode == 1) {
        const Vec2 next = getPosition() + touch->getDelta();
        // Only the anchor position is tested, so the picture may hang over the edge of the
        // rectangle. Each event adds its own delta to the current position, so a rejected step is
        // not carried over to the next.
        const Vec2 world = getParent() ? getParent()->convertToWorldSpace(next) : next;
        if (m_moveRect.containsPoint(world)) setPosition(next);
    }
}

void EditControl::onTouchEnded(Touch*, Event*) {
    // onTouchBegan() writes only mode 1, so a touch on the handle is recognised by the 0 left
    // here.
    m_nTouchMode = 0;
    if (getParent()) getParent()->reorderChild(this, getLocalZOrder() - kRaise);
    // Cancelling first makes the countdown start again with its full length.
    unschedule(schedule_selector(EditControl::updateTipsFrameStatus));
    scheduleOnce(schedule_selector(EditControl::updateTipsFrameStatus), kHideDelay);
}

void EditControl::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void EditControl::updateTipsFrameStatus(float) {
    if (m_pCloseButton) m_pCloseButton->setVisible(false);
    if (m_pHandle) m_pHandle->setVisible(false);
    // The frame picture is swapped instead of hiding the node, because hiding the node would hide
    // the sticker, its child, as well.
    showFrame(kFrameClear);
    m_bFrameShown = false;
}

void EditControl::setEnable(bool enable) {
    m_bEnabled = enable;
    if (m_pTouchListener) m_pTouchListener->setEnabled(enable);
}

void EditControl::setClosable(bool closable) {
    // Only taking the button away is asked for; a control never gets a new
    // one.
    if (closable || !m_pCloseButton) return;
    m_pCloseButton->setVisible(false);
    m_pCloseButton->removeFromParent();
    // The node tree owned the button, so the pointer must not outlive the removal; the null checks
    // elsewhere rely on this.
    m_pCloseButton = nullptr;
}

void EditControl::changeResourceName(std::string path) {
    if (path == m_sPath) return;
    Sprite* source = Sprite::create(path);
    if (!source) {
        log("%s : %s", "EditControl::changeResourceName", ("no sticker picture " + path).c_str());
        return;
    }
    // The path changes only after the new picture has loaded, so a failed change keeps both the
    // old name and the old picture.
    m_sPath = path;
    if (m_pContent) m_pContent->setSpriteFrame(source->getSpriteFrame());
}
