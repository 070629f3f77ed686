/*
 * Shows a string through a label kept as a protected child. A change of string, font or wrapping
 * box goes to the label first and then to labelChanged, which reads the label's new size and
 * passes it on to the widget's sizing. If no label could be made, the string and font are still
 * stored and the size read is zero.
 */
#include "engine/ui/Text.h"

#include <new>

#include "engine/render/Label.h"

namespace engine {
namespace ui {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->m_fontName = fontName;
    t->m_fontSize = fontSize;
    // The label made by init still has the default font; it must be given the new one before
    // setString measures the text.
    if (t->m_labelRenderer) {
        t->m_labelRenderer->setSystemFontName(fontName);
        t->m_labelRenderer->setSystemFontSize(fontSize);
    }
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // Makes the content size follow the label instead of sizes set with setContentSize.
    m_ignoreSize = true;
    m_labelRenderer = Label::createWithSystemFont("", m_fontName, m_fontSize);
    if (m_labelRenderer) addProtectedChild(m_labelRenderer, -1);
    return true;
}

void Text::labelChanged() { updateContentSizeWithTextureSize(getVirtualRendererSize()); }

void Text::setString(const std::string& text) {
    m_text = text;
    if (m_labelRenderer) m_labelRenderer->setString(text);
    labelChanged();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    if (m_labelRenderer) m_labelRenderer->setSystemFontSize(size);
    labelChanged();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    if (m_labelRenderer) m_labelRenderer->setSystemFontName(name);
    labelChanged();
}

void Text::setTextColor(const Color4B& color) {
    m_textColor = color;
    if (m_labelRenderer) m_labelRenderer->setTextColor(color);
}

void Text::setTextAreaSize(const Size& size) {
    if (m_labelRenderer) m_labelRenderer->setDimensions(size.width, size.height);
    labelChanged();
}

Size Text::getVirtualRendererSize() const { return m_labelRenderer ? m_labelRenderer->getContentSize() : Size::ZERO; }

Node* Text::getVirtualRenderer() { return m_labelRenderer; }

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_labelRenderer) m_labelRenderer->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
}

}  // namespace ui
}  // namespace engine
