/*
 * Keeps one sprite as a protected child and ties the widget's size to it. Loading replaces the
 * sprite and then updates the content size; a size change in turn refits the sprite.
 */
#include "engine/ui/ImageView.h"

#include <new>

#include "engine/render/Sprite.h"

namespace engine {
namespace ui {

ImageView* ImageView::create(const std::string& file, TextureResType texType) {
    ImageView* v = create();
    if (v) v->loadTexture(file, texType);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType) {
    m_textureFile = fileName;
    // The old sprite goes first, so an empty name or a failed load leaves no stale picture or
    // pointer behind.
    if (m_imageRenderer) {
        removeProtectedChild(m_imageRenderer);
        m_imageRenderer = nullptr;
    }
    if (!fileName.empty()) {
        m_imageRenderer = Sprite::create(fileName);
        if (m_imageRenderer) addProtectedChild(m_imageRenderer, -1);
    }
    // Runs even without a sprite; the size passed on is then zero.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    m_scale9Enabled = enabled;
    // Stretching needs a size independent of the picture, so enabling ends the automatic sizing.
    if (enabled) ignoreContentAdaptWithSize(false);
}

Size ImageView::getVirtualRendererSize() const {
    return m_imageRenderer ? m_imageRenderer->getContentSize() : Size::ZERO;
}

Node* ImageView::getVirtualRenderer() { return m_imageRenderer; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_imageRenderer) fitRenderer(m_imageRenderer, m_imageRenderer->getContentSize());
}

}  // namespace ui
}  // namespace engine
