/*
 * Fills a layer's content rect with one colour. Every creation path ends in the three-argument
 * initWithColor, which stores the colour in the node's own colour and opacity fields; draw reads
 * the displayed values back, so later colour changes show without extra state here.
 */
#include "engine/scene/LayerColor.h"

#include <new>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new (std::nothrow) LayerColor();
    if (l && l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, double width, double height) {
    auto* l = new (std::nothrow) LayerColor();
    if (l && l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, double width, double height) {
    // Layer::init sets the win size, so it must run before the requested size is applied below.
    if (!Layer::init()) return false;
    m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Real and displayed values are written together, so draw has the right colour from the start.
    m_realColor = m_displayedColor = Color3B(color.r, color.g, color.b);
    m_realOpacity = m_displayedOpacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(double w) { setContentSize(Size(w, m_contentSize.height)); }

void LayerColor::changeHeight(double h) { setContentSize(Size(m_contentSize.width, h)); }

void LayerColor::changeWidthAndHeight(double w, double h) { setContentSize(Size(w, h)); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    // Director::mainLoop visits the scene with a null renderer, so this is the normal headless
    // case.
    if (!renderer) return;
    const Color3B& c = getDisplayedColor();
    renderer->drawSolidQuad(Rect(Vec2::ZERO, m_contentSize), transform,
                            Color4B(c.r, c.g, c.b, getDisplayedOpacity()), m_blendFunc);
}

}  // namespace engine
