// Button: a touch-enabled widget with normal, pressed and disabled
// pictures and an optional title.
//
// Rules:
//  - Touch enabled from creation. The content size is the normal picture's
//    size unless a custom size is set (ignoreContentAdaptWithSize(false)),
//    in which case the pictures are stretched to it.
//  - Shown picture: disabled when not enabled (the normal one when there is
//    no disabled picture, "" included), pressed while highlighted (while a
//    finger is down on it; the normal one enlarged by the zoom scale when
//    there is no pressed picture), normal otherwise. With the pressed
//    action enabled the pictures are enlarged by the zoom scale (0.1 by
//    default) while pressed. Changes are immediate, not animated.
//  - A picture that cannot be loaded leaves that state without a picture
//    (the image logs why); the button still works.
//  - The title is a label centred on the button, above the pictures.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;
class Label;

namespace ui {

class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& disableImage, TextureResType texType);

    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return m_normalFileName; }
    const std::string& getPressedFile() const { return m_pressedFileName; }
    const std::string& getDisabledFile() const { return m_disabledFileName; }
    // The picture node showing now (null when the state has none).
    Node* getShownRenderer() const;

    void setScale9Enabled(bool enabled) { m_scale9Enabled = enabled; }
    bool isScale9Enabled() const { return m_scale9Enabled; }
    void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    Label* getTitleRenderer() const { return m_titleRenderer; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Button() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void showOnly(Node* shown, double zoom);
    Sprite* loadInto(Sprite*& slot, const std::string& file, int z);
    void refreshState();
    void ensureTitle();

    Sprite* m_normalRenderer = nullptr;
    Sprite* m_pressedRenderer = nullptr;
    Sprite* m_disabledRenderer = nullptr;
    Label* m_titleRenderer = nullptr;
    std::string m_normalFileName, m_pressedFileName, m_disabledFileName;
    bool m_scale9Enabled = false;
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
};

}  // namespace ui
}  // namespace engine
