// ImageView: a widget showing one picture.
//
// Rules: not touch-enabled by default (a layout can turn it on). The
// content size is the picture's size unless a custom size is set, in which
// case the picture is stretched to it. A picture that cannot be loaded
// leaves the view empty (size 0 unless custom; the image logs why).
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_textureFile; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9Enabled; }
    Sprite* getImageRenderer() const { return m_imageRenderer; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    ImageView() = default;
    void onSizeChanged() override;

    Sprite* m_imageRenderer = nullptr;
    std::string m_textureFile;
    bool m_scale9Enabled = false;
};

}  // namespace ui
}  // namespace engine
