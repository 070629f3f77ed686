/*
 * Shows a rectangle of a texture as one quad. Every init path ends in initWithTexture(texture,
 * rect, rotated), which resets flips and blending and then stores texture and rect;
 * setSpriteFrame() later replaces both, together with the trim offset. The rect and flip setters
 * finish in updateOffsetPosition(), and draw() turns the stored state into corners and texture
 * coordinates. Texture and program state are reference counted: setters retain the new object and
 * release the old, and the destructor releases what is left.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// A failed init deletes the sprite directly, as nothing else holds it yet. A successful one is
// autoreleased, so a caller that keeps it must retain it.
template <class Init>
Sprite* makeSprite(Sprite* s, Init&& init) {
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5, 0.5);
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
    if (m_programState) m_programState->release();
}

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& filename) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

// The three-argument overload is used because the one-argument one refuses a null texture. With
// Rect::ZERO the size is 0 and draw() returns early.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        log("Sprite: cannot create a sprite from an empty file name");
        return false;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return false;
    return initWithTexture(tex, Rect(Vec2(), tex->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* tex = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!tex) {
        if (filename.empty()) log("Sprite: cannot create a sprite from an empty file name");
        return false;
    }
    return initWithTexture(tex, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: cannot create a sprite from a null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    // The resets come first because the calls below read them: setTexture() picks a default blend
    // only while m_blendSet is false, and setTextureRect() adds the trim offset into the quad's
    // position. rect.size doubles as the untrimmed size, so the content size equals the rect's.
    m_flippedX = m_flippedY = false;
    m_anchorPoint = Vec2(0.5, 0.5);
    m_unflippedOffsetPositionFromCenter = Vec2();
    m_blendSet = false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: cannot create a sprite from a null sprite frame");
        return false;
    }
    // Init clears the trim offset and takes the trimmed size as content size, so setSpriteFrame()
    // must follow it. A 60x40 frame cut from a 100x80 picture goes from content size 60x40 to
    // 100x80 here.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;  // the cache logged the unknown name
    return initWithSpriteFrame(frame);
}

// ---- texture ----

void Sprite::setTexture(const std::string& filename) {
    Texture2D* tex = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!tex) {
        if (filename.empty()) log("Sprite: setTexture with an empty file name");
        return;
    }
    setTexture(tex);
    setTextureRect(Rect(Vec2(), tex->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    updateBlendForTexture();
}

// No texture counts as premultiplied. Once setBlendFunc() has been called, a texture change leaves
// both the blend and m_opacityModifyRGB alone; before that, it also overwrites a value given to
// setOpacityModifyRGB().
void Sprite::updateBlendForTexture() {
    if (m_blendSet) return;
    const bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    m_blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_opacityModifyRGB = premultiplied;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rectRotated = rotated;
    m_rect = rect;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// Finds the quad's lower-left corner in node space: the trimmed rect is centred in the content
// size, then moved by the trim offset, which is mirrored on each flipped axis. With content
// 100x80, rect 60x40 and offset (5, -10) it gives (25, 10); flipped in x, (15, 10).
void Sprite::updateOffsetPosition() {
    Vec2 rel = m_unflippedOffsetPositionFromCenter;
    if (m_flippedX) rel.x = -rel.x;
    if (m_flippedY) rel.y = -rel.y;
    m_offsetPosition.x = rel.x + (m_contentSize.width - m_rect.size.width) / 2;
    m_offsetPosition.y = rel.y + (m_contentSize.height - m_rect.size.height) / 2;
}

// ---- frames ----

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame with a null frame");
        return;
    }
    m_unflippedOffsetPositionFromCenter = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame) setSpriteFrame(frame);
}

// Builds a new frame on each call, with the content size as original size. The offset is the
// unflipped one, so handing the frame back to this sprite does not mirror it twice.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffsetPositionFromCenter,
                                          m_contentSize);
}

// Compares texture and rect, not the frame object, so a frame rebuilt by getSpriteFrame() still
// matches. Rotation, offset and original size are not looked at.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

// ---- flips ----

void Sprite::setFlippedX(bool flipped) {
    if (m_flippedX == flipped) return;
    m_flippedX = flipped;
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    if (m_flippedY == flipped) return;
    m_flippedY = flipped;
    updateOffsetPosition();
}

// ---- programs ----

void Sprite::setGLProgram(GLProgram* program) {
    if (!program) {
        log("Sprite: setGLProgram with a null program");
        return;
    }
    setGLProgramState(GLProgramState::create(program));
}

GLProgram* Sprite::getGLProgram() const {
    if (m_programState) return m_programState->getGLProgram();
    return GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == m_programState) return;
    if (state) state->retain();
    if (m_programState) m_programState->release();
    m_programState = state;
}

GLProgramState* Sprite::getGLProgramState() {
    if (!m_programState) {
        GLProgram* def =
            GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        setGLProgramState(GLProgramState::create(def));
    }
    return m_programState;
}

// ---- drawing ----

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    // Written as !(x > 0) so that a NaN size is rejected along with zero and negative ones.
    if (!(m_rect.size.width > 0) || !(m_rect.size.height > 0)) return;
    const Color4B vc = Renderer::vertexColor(m_displayedColor, m_displayedOpacity, m_opacityModifyRGB);
    const Rect local(m_offsetPosition, m_rect.size);
    if (!m_texture) {
        renderer->drawSolidQuad(local, transform, vc, m_blend);
        return;
    }
    TexturedQuad q;
    q.texture = m_texture;
    q.localRect = local;
    q.transform = transform;
    q.color = vc;
    q.blend = m_blend;
    q.programState = m_programState;
    if (!m_rectRotated) {
        // Texture y runs down, so the rect's minimum y is the picture's top edge. Rect (10, 20,
        // 30, 40) gives BL (10, 60), BR (40, 60) and TL (10, 20); flips only swap the edges.
        double l = m_rect.getMinX(), r = m_rect.getMaxX(), top = m_rect.getMinY(), bottom = m_rect.getMaxY();
        if (m_flippedX) std::swap(l, r);
        if (m_flippedY) std::swap(top, bottom);
        q.texBL = Vec2(l, bottom);
        q.texBR = Vec2(r, bottom);
        q.texTL = Vec2(l, top);
    } else {
        // Stored turned 90 degrees clockwise: the quad's left edge runs along
        // the region's top row.
        double l = m_rect.getMinX(), r = m_rect.getMinX() + m_rect.size.height;
        double top = m_rect.getMinY(), bottom = m_rect.getMinY() + m_rect.size.width;
        // The picture's x axis runs down the texture rows here, so a horizontal flip swaps top and
        // bottom. Unflipped, rect (10, 20, 30, 40) covers x 10 to 50 and y 20 to 50: BL (10, 20),
        // BR (10, 50), TL (50, 20).
        if (m_flippedX) std::swap(top, bottom);
        if (m_flippedY) std::swap(l, r);
        q.texBL = Vec2(l, top);
        q.texBR = Vec2(l, bottom);
        q.texTL = Vec2(r, top);
    }
    renderer->drawQuad(q);
}

}  // namespace engine
