/*
 * Keeps up to three picture sprites and a title label as protected children and shows at most one
 * picture at a time. Loading a picture, a size change and a press-state change all take the same
 * path: the sprites are fitted to the content size, then showOnly makes one visible and may
 * enlarge it. Which one is chosen depends on m_bright and m_highlight, which this code reads but
 * does not set. The sprite slots may be null at any time, so each walk over them skips the empty
 * ones. The title label is made on first use.
 */
#include "engine/ui/Button.h"

#include <new>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace ui {

// Returns an autoreleased button, or null when allocation or init fails. The nothrow new makes the
// null check meaningful, and deleting a null pointer on the failure path does nothing.
Button* Button::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                       TextureResType texType) {
    Button* b = new (std::nothrow) Button();
    if (b && b->init(normal, selected, disabled, texType)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

bool Button::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                  TextureResType texType) {
    // The base setup comes first because loading adds children and updates the size. A picture
    // that fails to load does not fail init, since the result of loadTextures is not checked.
    if (!init()) return false;
    loadTextures(normal, selected, disabled, texType);
    return true;
}

// The slot is a reference to one of the sprite members, so the caller's member is replaced in
// place. It is cleared as soon as the old sprite is removed, because an empty name or a failed
// load must leave null there and not a pointer to a removed child.
Sprite* Button::loadInto(Sprite*& slot, const std::string& file, int z) {
    if (slot) {
        removeProtectedChild(slot);
        slot = nullptr;
    }
    if (file.empty()) return nullptr;
    slot = Sprite::create(file);
    if (slot) addProtectedChild(slot, z);
    return slot;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType) {
    m_normalFileName = normal;
    loadInto(m_normalRenderer, normal, -2);
    // The normal picture alone decides the natural size, so its loader goes through the size
    // update. The pressed and disabled loaders call onSizeChanged directly, just to fit the new
    // sprite to the size already in force.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    refreshState();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType) {
    m_pressedFileName = selected;
    loadInto(m_pressedRenderer, selected, -2);
    onSizeChanged();
    refreshState();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType) {
    m_disabledFileName = disabled;
    loadInto(m_disabledRenderer, disabled, -2);
    onSizeChanged();
    refreshState();
}

Size Button::getVirtualRendererSize() const {
    return m_normalRenderer ? m_normalRenderer->getContentSize() : Size::ZERO;
}

// The disabled state wins over highlighting. The result is null when the state falls back to the
// normal picture and that one is missing too.
Node* Button::getVirtualRenderer() {
    if (!m_bright) return m_disabledRenderer ? m_disabledRenderer : m_normalRenderer;
    if (m_highlight && m_pressedRenderer) return m_pressedRenderer;
    return m_normalRenderer;
}

// The cast is needed because getVirtualRenderer is not const, though this class's version changes
// nothing.
Node* Button::getShownRenderer() const { return const_cast<Button*>(this)->getVirtualRenderer(); }

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    for (Sprite* s : {m_normalRenderer, m_pressedRenderer, m_disabledRenderer})
        if (s) fitRenderer(s, s->getContentSize());
    if (m_titleRenderer) m_titleRenderer->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    // Runs last so that a button resized while held down gets its press zoom again after the
    // fitting above.
    refreshState();
}

void Button::showOnly(Node* shown, double zoom) {
    for (Sprite* s : {m_normalRenderer, m_pressedRenderer, m_disabledRenderer}) {
        if (!s) continue;
        s->setVisible(s == shown);
        if (s == shown && zoom != 1.0) {
            // Multiplies the current scale, so callers fit the sprites first. Without a fresh
            // scale, two presses at a zoom of 1.1 would add up to 1.21.
            s->setScale(s->getScaleX() * zoom, s->getScaleY() * zoom);
        }
    }
}

void Button::refreshState() {
    if (!m_bright)
        onPressStateChangedToDisabled();
    else if (m_highlight)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Button::onPressStateChangedToNormal() {
    for (Sprite* s : {m_normalRenderer, m_pressedRenderer, m_disabledRenderer})
        if (s) fitRenderer(s, s->getContentSize());
    showOnly(m_normalRenderer, 1.0);
}

void Button::onPressStateChangedToPressed() {
    for (Sprite* s : {m_normalRenderer, m_pressedRenderer, m_disabledRenderer})
        if (s) fitRenderer(s, s->getContentSize());
    // With a zoom scale of 0.1 the factor is 1.1. A pressed picture gets it only with the pressed
    // action on; the normal picture standing in for it gets it regardless, as the sole sign of the
    // press.
    double zoom = 1.0 + m_zoomScale;
    if (m_pressedRenderer)
        showOnly(m_pressedRenderer, m_pressedActionEnabled ? zoom : 1.0);
    else
        showOnly(m_normalRenderer, zoom);
}

void Button::onPressStateChangedToDisabled() {
    for (Sprite* s : {m_normalRenderer, m_pressedRenderer, m_disabledRenderer})
        if (s) fitRenderer(s, s->getContentSize());
    showOnly(m_disabledRenderer ? m_disabledRenderer : m_normalRenderer, 1.0);
}

void Button::ensureTitle() {
    if (m_titleRenderer) return;
    m_titleRenderer = Label::createWithSystemFont("", "", 14);
    if (!m_titleRenderer) return;
    addProtectedChild(m_titleRenderer, -1);
    // Centred here as well as in onSizeChanged, because a label made after the last size change
    // would otherwise stay at its initial position.
    m_titleRenderer->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
}

void Button::setTitleText(const std::string& text) {
    // Clearing a title that was never made creates no label. The colour and font setters do create
    // one, so styles set before the text are kept.
    if (text.empty() && !m_titleRenderer) return;
    ensureTitle();
    if (m_titleRenderer) m_titleRenderer->setString(text);
}

std::string Button::getTitleText() const { return m_titleRenderer ? m_titleRenderer->getString() : ""; }

void Button::setTitleColor(const Color3B& color) {
    ensureTitle();
    if (m_titleRenderer) m_titleRenderer->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    return m_titleRenderer ? Color3B(m_titleRenderer->getTextColor()) : Color3B::WHITE;
}

void Button::setTitleFontSize(float size) {
    ensureTitle();
    if (m_titleRenderer) m_titleRenderer->setSystemFontSize(size);
}

// The fallback of 14 matches the size that ensureTitle gives a new label, so both must change
// together.
float Button::getTitleFontSize() const { return m_titleRenderer ? m_titleRenderer->getSystemFontSize() : 14; }

void Button::setTitleFontName(const std::string& fontName) {
    ensureTitle();
    if (m_titleRenderer) m_titleRenderer->setSystemFontName(fontName);
}

std::string Button::getTitleFontName() const { return m_titleRenderer ? m_titleRenderer->getSystemFontName() : ""; }

}  // namespace ui
}  // namespace engine
