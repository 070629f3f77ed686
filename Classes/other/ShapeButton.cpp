/*
 * Makes a picture button that reacts to its opaque pixels rather than to its whole rectangle.
 * create() loads the sprite, registers the touch listener and draws the sprite once into an
 * off-screen image kept in memory. A press is then checked in two stages, first against the
 * bounding box and then against the alpha of the captured pixel under the finger. The release
 * looks at the bounding box alone, runs the callback and removes the grey tint.
 */
#include "other/ShapeButton.h"

#include <cmath>
#include <cstring>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
// A pixel at a fifth of full opacity or more counts as part of the button.
constexpr uint8_t kAlphaThreshold = 0x33;
}  // namespace

ShapeButton* ShapeButton::create(const std::string& file) {
    auto* button = new ShapeButton();
    if (!button->initWithFile(file)) {
        delete button;
        return nullptr;
    }
    // Has to follow a successful load, because the capture needs the picture and its content size.
    button->initButton();
    button->autorelease();
    return button;
}

ShapeButton::~ShapeButton() {
    if (m_pImage) m_pImage->release();
    m_pImage = nullptr;
}

void ShapeButton::initButton() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch shares the release path, so the tint is removed there too, and a cancel
    // inside the box also runs the callback.
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    captureImage();
}

void ShapeButton::captureImage() {
    // Fractions are dropped, so a content width of 100.7 gives a canvas 100 pixels wide. A size
    // below one pixel gives no canvas at all.
    const int w = static_cast<int>(getContentSize().width);
    const int h = static_cast<int>(getContentSize().height);
    RenderTexture* canvas = (w > 0 && h > 0) ? RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888) : nullptr;
    if (!canvas) {
        // Nothing to test against: every touch is refused.
        if (m_pImage) m_pImage->release();
        m_pImage = nullptr;
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas->begin();
    // The sprite is moved for the drawing only. With a centred anchor, half the content size puts
    // its lower left corner on the canvas origin, so image pixels match the sprite's own
    // coordinates.
    const Vec2 saved = getPosition();
    setPosition(getContentSize().width / 2, getContentSize().height / 2);
    visit(renderer, AffineTransform::IDENTITY, 0);
    setPosition(saved);
    canvas->end();
    // Carries out the queued drawing before the pixels are read back below.
    if (renderer) renderer->render();
    if (m_pImage) m_pImage->release();
    m_pImage = canvas->newImage(true);
}

// Copies one RGBA pixel into m_touchedPixel. When it returns false the old bytes stay, which is
// why onTouchBegan zeroes them first.
bool ShapeButton::readPixel(int x, int row) {
    if (!m_pImage || !m_pImage->getData()) return false;
    if (x < 0 || row < 0 || x >= m_pImage->getWidth() || row >= m_pImage->getHeight()) return false;
    // Rows are stored one after another, 4 bytes a pixel: in an image 100 wide, x = 3 in row 2
    // starts at (2 * 100 + 3) * 4 = 812.
    const unsigned char* px =
        m_pImage->getData() + (static_cast<size_t>(row) * static_cast<size_t>(m_pImage->getWidth()) + x) * 4;
    std::memcpy(m_touchedPixel, px, 4);
    return true;
}

bool ShapeButton::onTouchBegan(Touch* touch, Event*) {
    m_bPressed = false;
    Node* parent = getParent();
    if (!parent) return false;
    if (getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation()))) {
        std::memset(m_touchedPixel, 0, sizeof m_touchedPixel);
        // The box test used the parent's space; the pixel lookup needs the button's own, where
        // position, scale and rotation are undone.
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        const int x = static_cast<int>(std::trunc(local.x));
        // Image rows count down from the top while y counts up. At height 50, y = 49.5 gives row 0
        // and y = 0.5 gives row 49; y = 0 gives row 50, which readPixel refuses.
        const int row = static_cast<int>(std::trunc(getContentSize().height - local.y));
        if (readPixel(x, row) && m_touchedPixel[3] >= kAlphaThreshold) {
            m_bPressed = true;
            setColor(Color3B::GRAY);
        }
    }
    return m_bPressed;
}

void ShapeButton::onTouchMoved(Touch*, Event*) {}

void ShapeButton::onTouchEnded(Touch* touch, Event*) {
    // The callback may take the button off the stage; keep it until the
    // tint is restored.
    retain();
    Node* parent = getParent();
    // Alpha is not tested again, so a press on a solid pixel released over a transparent corner
    // still clicks.
    if (parent && getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())) && m_fnClick) {
        // Runs a copy, so the callback may set a new one without destroying the function being
        // executed.
        ClickCallback callback = m_fnClick;
        callback(this);
    }
    setColor(Color3B::WHITE);
    release();
}
