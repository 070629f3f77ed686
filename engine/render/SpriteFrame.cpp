/*
 * Describes a texture region for sprites to show, where the factories and clone() all run through
 * createWithTexture() and return autoreleased frames that each hold one reference to their
 * texture.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    // An untrimmed frame: no offset, and the original size equals the rect's size.
    return create(filename, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return nullptr;
    return createWithTexture(tex, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->initWithTexture(texture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // The new texture is retained before the old one is released, so letting the old one go cannot
    // free the new one first.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    // Rect, offset and original size are copied by value, so changing them on the clone leaves
    // this frame as it was.
    return createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
}

}  // namespace engine
