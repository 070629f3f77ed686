// Text: a widget showing a label.
//
// Rules: the string is kept as given (getString); the content size is the
// label's size (custom sizes wrap the text in that box). Not touch-enabled
// by default. The font name "" means the bundled font.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    std::string getDescription() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const { return m_text.size(); }
    void setText(const std::string& text) { setString(text); }
    const std::string& getStringValue() const { return m_text; }

    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }
    void setTextAreaSize(const Size& size);
    Label* getLabelRenderer() const { return m_labelRenderer; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Text() = default;
    void onSizeChanged() override;
    void labelChanged();

    Label* m_labelRenderer = nullptr;
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 10;
    Color4B m_textColor = Color4B::WHITE;
};

}  // namespace ui
}  // namespace engine
