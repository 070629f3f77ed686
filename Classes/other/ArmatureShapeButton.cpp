/*
 * Turns an armature into a button that can ignore touches on its transparent parts. Setting up
 * sizes the button from the armature, draws it once into a picture and lays a touch layer over it,
 * whose listener drives the callbacks. A touch passes through two spaces: the area test works in
 * the button's own space, the pixel test in the parent's. Changes of scale therefore need a new
 * picture, while changes of margin only resize the touch layer.
 */
#include "other/ArmatureShapeButton.h"

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
constexpr int kTouchAreaZOrder = 65534;
constexpr uint8_t kDebugAlpha = 160;
constexpr uint8_t kAlphaThreshold = 5;
}  // namespace

// A new object starts with one reference: on success autorelease gives it to the pool, on failure
// release drops it and destroys the half-built button.
ArmatureShapeButton* ArmatureShapeButton::create(const std::string& armatureName, bool pixelEnable, bool debug) {
    auto* button = new ArmatureShapeButton();
    if (button->init(armatureName, pixelEnable, debug)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

ArmatureShapeButton::~ArmatureShapeButton() {
    if (m_pImage) m_pImage->release();
    m_pImage = nullptr;
}

bool ArmatureShapeButton::init(const std::string& armatureName, bool pixelEnable, bool debug) {
    if (!LayerColor::initWithColor(Color4B(255, 255, 0, debug ? kDebugAlpha : 0))) return false;
    m_bDebug = debug;
    m_bPixelEnable = pixelEnable;

    m_pArmature = Armature::create(armatureName);
    if (!m_pArmature) {
        assertLog("The armature is nullpter", __FILE__, __LINE__);
        return false;
    }

    // Placed by its centre, like a sprite, so the home table's positions are
    // the figures' centres.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5, 0.5));
    // Must come before captureImage and updateTouchArea, which both read this size.
    setContentSize(m_pArmature->getContentSize());
    m_pArmature->setAnchorPoint(Vec2(0.5, 0.5));
    m_pArmature->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(m_pArmature);

    // Taken before the touch layer exists, so the first picture cannot contain that layer's tint.
    if (m_bPixelEnable) captureImage();

    updateTouchArea();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // The listener is bound to the touch layer, so updateTouchArea must have made it by now.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pEventLayer);
    return true;
}

// Makes the layer on the first call and only resizes it later. A 200 x 300 figure with margins
// left 20, right 30, top 10 and bottom 40 gets a 150 x 250 layer at (20, 40).
void ArmatureShapeButton::updateTouchArea() {
    if (!m_pEventLayer) {
        m_pEventLayer = LayerColor::create(Color4B(255, 0, 0, m_bDebug ? kDebugAlpha : 0));
        m_pEventLayer->setAnchorPoint(Vec2(0, 0));
        addChild(m_pEventLayer, kTouchAreaZOrder);
    }
    // Margins larger than the figure leave no touch area rather than a
    // negative one.
    const Size& size = getContentSize();
    double w = std::max(0.0, size.width - m_fLeft - m_fRight);
    double h = std::max(0.0, size.height - m_fTop - m_fBottom);
    m_pEventLayer->setContentSize(Size(w, h));
    m_pEventLayer->setPosition(m_fLeft, m_fBottom);
}

void ArmatureShapeButton::setMargin(float left, float right, float top, float bottom) {
    m_fLeft = left;
    m_fRight = right;
    m_fTop = top;
    m_fBottom = bottom;
    updateTouchArea();
}

// Switching off keeps the old picture, but the pixel test then passes before it looks at it.
void ArmatureShapeButton::setPixelEnable(bool enable) {
    m_bPixelEnable = enable;
    if (enable) captureImage();
}

// The picture's size depends on the scale, so each scale setter lets the base store the new value
// first and then captures again.
void ArmatureShapeButton::setScaleX(double sx) {
    LayerColor::setScaleX(sx);
    if (m_bPixelEnable) captureImage();
}

void ArmatureShapeButton::setScaleY(double sy) {
    LayerColor::setScaleY(sy);
    if (m_bPixelEnable) captureImage();
}

void ArmatureShapeButton::setScale(double s) {
    LayerColor::setScale(s);
    if (m_bPixelEnable) captureImage();
}

void ArmatureShapeButton::setScale(double sx, double sy) {
    LayerColor::setScale(sx, sy);
    if (m_bPixelEnable) captureImage();
}

void ArmatureShapeButton::onEnter() { LayerColor::onEnter(); }

void ArmatureShapeButton::onExit() { LayerColor::onExit(); }

// Replaces the picture used by the pixel test. A 200 x 100 box at scale 0.5 needs a 100 x 50
// canvas.
void ArmatureShapeButton::captureImage() {
    if (!m_pArmature) return;
    int w = static_cast<int>(getContentSize().width * getScaleX());
    int h = static_cast<int>(getContentSize().height * getScaleY());
    if (w <= 0 || h <= 0) {
        // Nothing to draw into: every point fails the test.
        if (m_pImage) m_pImage->release();
        // Cleared so that the destructor cannot release the same picture again.
        m_pImage = nullptr;
        return;
    }
    RenderTexture* canvas = RenderTexture::create(w, h);
    // Without a canvas the earlier picture, if there is one, stays in use.
    if (!canvas) return;

    // A node visited into a canvas is drawn with its own transform only, so
    // shifting the button by its lower-left corner (in its parent's space)
    // lands that corner on the canvas origin.
    Vec2 saved = getPosition();
    // For a 100 x 50 box centred at (300, 200) the corner is (250, 175); the button moves to (50,
    // 25) and so covers 0 to 100 by 0 to 50.
    Vec2 corner = getNodeToParentTransform().apply(Vec2(0, 0));
    setPosition(saved - corner);
    canvas->begin();
    visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    canvas->end();
    // Visiting only queues the drawing; it has to be carried out before newImage reads the canvas.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->render();
    setPosition(saved);

    if (m_pImage) m_pImage->release();
    m_pImage = canvas->newImage(true);
}

// A hidden parent does not change its children's own flags, so the whole chain is walked.
bool ArmatureShapeButton::isAncestorsVisible(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ArmatureShapeButton::isPiexlHaveValue(const Vec2& point) {
    if (!m_bPixelEnable) return true;
    // With the test on, a missing picture or one without alpha fails every point.
    if (!m_pImage || !m_pImage->getData() || !m_pImage->hasAlpha()) return false;
    Rect box = getBoundingBox();
    int x = static_cast<int>(static_cast<int>(point.x) - box.origin.x);
    int y = static_cast<int>(static_cast<int>(point.y) - box.origin.y);
    // Rows are stored from the top while y grows upwards. In a 100 x 50 picture, x 10 and y 5 give
    // row 44 and byte offset (44 * 100 + 10) * 4 = 17640, with alpha as the fourth byte.
    int row = m_pImage->getHeight() - 1 - y;
    if (x < 0 || x >= m_pImage->getWidth() || row < 0 || row >= m_pImage->getHeight()) return false;
    const unsigned char* px = m_pImage->getData() + (size_t(row) * size_t(m_pImage->getWidth()) + size_t(x)) * 4;
    return px[3] > kAlphaThreshold;
}

bool ArmatureShapeButton::isInTouchArea(Touch* touch) const {
    if (!m_pEventLayer) return false;
    Vec2 world = touch->getLocation();
    // Converting to the button's space undoes its scale, so the margins count in unscaled units.
    Vec2 local = convertToNodeSpace(world);
    return m_pEventLayer->getBoundingBox().containsPoint(local);
}

bool ArmatureShapeButton::onTouchBegan(Touch* touch, Event*) {
    if (!isAncestorsVisible(this)) return false;
    Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    // Returning false leaves the touch to the next listener; returning true claims it for this
    // button.
    if (!isInTouchArea(touch) || !isPiexlHaveValue(inParent)) return false;
    if (m_fnCallback) {
        // The copy keeps the function alive if the callback sets another delegate while it runs.
        auto callback = m_fnCallback;
        callback(this, TouchEventType::BEGAN);
    }
    return true;
}

void ArmatureShapeButton::onTouchMoved(Touch*, Event*) {}

void ArmatureShapeButton::onTouchEnded(Touch* touch, Event*) {
    Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    // Area and pixels are tested again here, but visibility is not.
    if (!isInTouchArea(touch) || !isPiexlHaveValue(inParent)) return;
    if (m_fnCallback) {
        // Keep the button alive through a callback that switches scenes.
        retain();
        auto callback = m_fnCallback;
        callback(this, TouchEventType::ENDED);
        release();
    }
}

// No position is tested, so a claimed touch that is cancelled reaches the callback wherever the
// finger is.
void ArmatureShapeButton::onTouchCancelled(Touch*, Event*) {
    if (m_fnCallback) {
        auto callback = m_fnCallback;
        callback(this, TouchEventType::CANCELED);
    }
}
