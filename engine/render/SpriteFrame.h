// SpriteFrame: a piece of a texture a sprite shows.
//
// Rules: rect is in texture pixels with a top-left origin (x right, y down
// the texture rows). A rotated frame is stored turned 90 degrees clockwise
// in its sheet, so in the texture it occupies rect.size.height pixels
// across and rect.size.width down, starting at rect.origin. offset is the
// trimmed frame's centre offset from the original picture's centre (y up),
// originalSize the untrimmed size; both in pixels = points. A frame carries
// no flip state. The texture is retained.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // From a picture path through the texture cache; null when it cannot load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& r) { m_rect = r; }
    const Rect& getRectInPixels() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool r) { m_rotated = r; }
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& o) { m_offset = o; }
    const Vec2& getOffsetInPixels() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& s) { m_originalSize = s; }
    const Size& getOriginalSizeInPixels() const { return m_originalSize; }

    SpriteFrame* clone() const;  // autoreleased copy sharing the texture

private:
    SpriteFrame() = default;
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
