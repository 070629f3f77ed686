/*
 * Limits brush painting to a region of a pattern picture or to a shape mask, by loading other
 * fragment programs into the base engine and feeding them extra uniforms. Both engines work alike:
 * the program comes first, then the mask and the paint, which is either a sprite or a flat colour
 * chosen by a flag. The two node classes create their engine, set it up in the constructor and
 * load masks from files. Separate static helpers read a pixel's colour from an image and search an
 * extension list.
 */
#include "communal/scribble/ScribblePattern.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

// ---------------------------------------------------------------- pattern

ScribblePattern::ScribblePattern(Sprite* brush) : Scribble(brush) {}

ScribblePattern::~ScribblePattern() {
    if (m_pPattern) m_pPattern->release();
}

// The uniforms belong to the brush's program state, so they are set only after the program has
// been given. The nodes run this in their constructor, before a pattern or paint can be chosen.
void ScribblePattern::setBrushShader() {
    if (!useProgram(loadShader(ScribblePatternShader_frag))) return;
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
}

// When the new sprite shares the held one's texture, replaceSprite keeps the held one and no
// uniform is sent again.
void ScribblePattern::setPattern(Sprite* pattern) {
    if (!replaceSprite(m_pPattern, pattern)) return;
    const Size& size = m_pPattern->getContentSize();
    setUniformTexture("s_texture_pattern", m_pPattern->getTexture());
    setUniformVec2("v_texSize_pattern", Vec2(size.width, size.height));
}

// Takes a difference in 0..255 colour steps and scales it to the shader's 0..1 range: 10 becomes
// about 0.039.
void ScribblePattern::setTolerance(int tolerance) { setUniformFloat("f_tolerance", float(tolerance) / 255.0f); }

// Clears the flag as well, so a flat colour chosen earlier stops being the paint.
void ScribblePattern::setTarget(Sprite* target) {
    Scribble::setTarget(target);
    setUniformInt("v_taret_type_color", 0);
}

void ScribblePattern::setTarget(const Color4F& color) {
    setUniformVec4("v_color_target", color.r, color.g, color.b, color.a);
    setUniformInt("v_taret_type_color", 1);
}

void ScribblePattern::setPatternColor(const Color4F& color) {
    setUniformVec4("v_pattern_color", color.r, color.g, color.b, color.a);
}

// Answers the region map in place of the sprite last passed to setTarget; null until a pattern has
// been set.
Sprite* ScribblePattern::getTarget() { return m_pPattern; }

ScribblePatternNode::ScribblePatternNode() : ScribbleNode(new ScribblePattern(Sprite::create())) { setUpEngine(); }

ScribblePatternNode::~ScribblePatternNode() = default;

ScribblePatternNode* ScribblePatternNode::create(const Size& canvasSize) {
    auto* node = new ScribblePatternNode();
    if (!node->init(canvasSize)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ScribblePatternNode::init(const Size& size) {
    if (!ScribbleNode::init(size)) return false;
    // Set in init because each init makes a new canvas with a new picture. Premultiplied blending
    // adds the stored colour as it is: half-transparent red held as (0.5, 0, 0, 0.5) adds 0.5 red,
    // not 0.25.
    m_pCanvas->getSprite()->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

// A file that can't be loaded leaves the current pattern in place. The position is in the canvas
// picture's space, like a target's.
bool ScribblePatternNode::setPattern(const std::string& file, const Vec2& position) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return false;
    sprite->getTexture()->setAliasTexParameters();
    sprite->setPosition(position);
    getScribble()->setPattern(sprite);
    return true;
}

bool ScribblePatternNode::setPattern(const std::string& file) {
    return setPattern(file, Vec2(m_canvasSize.width / 2, m_canvasSize.height / 2));
}

void ScribblePatternNode::setTolerance(int tolerance) { getScribble()->setTolerance(tolerance); }

bool ScribblePatternNode::setPatternColor(const Color4F& color) {
    getScribble()->setPatternColor(color);
    return true;
}

// The inherited useTarget overloads reach the same override, because setTarget(Sprite*) is
// virtual; a target chosen by path therefore also switches back from flat colour.
bool ScribblePatternNode::useTarget(Sprite* target) {
    getScribble()->setTarget(target);
    return true;
}

bool ScribblePatternNode::useTarget(const Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}

// ---------------------------------------------------------------- shape

ScribbleShape::ScribbleShape(Sprite* brush) : Scribble(brush) {}

ScribbleShape::~ScribbleShape() {
    if (m_pShape) m_pShape->release();
}

// Follows the same order as the pattern engine: program first, then starting values, then the
// brush texture.
void ScribbleShape::setBrushShader() {
    if (!useProgram(loadShader(ScribbleShapeShader_frag))) return;
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
}

void ScribbleShape::setShape(Sprite* shape) {
    if (!replaceSprite(m_pShape, shape)) return;
    const Size& size = m_pShape->getContentSize();
    setUniformTexture("s_texture_shape", m_pShape->getTexture());
    setUniformVec2("v_texSize_shape", Vec2(size.width, size.height));
}

void ScribbleShape::setTarget(Sprite* target) {
    Scribble::setTarget(target);
    setUniformInt("v_taret_type_color", 0);
}

// Sends the colour and raises the flag without touching the sprite target; a later setTarget with
// a sprite lowers the flag again.
void ScribbleShape::setTarget(const Color4F& color) {
    setUniformVec4("v_color_target", color.r, color.g, color.b, color.a);
    setUniformInt("v_taret_type_color", 1);
}

Sprite* ScribbleShape::getTarget() { return m_pShape; }

ScribbleShapeNode::ScribbleShapeNode() : ScribbleNode(new ScribbleShape(Sprite::create())) { setUpEngine(); }

ScribbleShapeNode::~ScribbleShapeNode() = default;

ScribbleShapeNode* ScribbleShapeNode::create(const Size& canvasSize) {
    auto* node = new ScribbleShapeNode();
    if (!node->init(canvasSize)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ScribbleShapeNode::init(const Size& size) {
    if (!ScribbleNode::init(size)) return false;
    m_pCanvas->getSprite()->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

// Unlike a pattern, the mask keeps its texture's filter.
bool ScribbleShapeNode::setShape(const std::string& file, const Vec2& position) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return false;
    sprite->setPosition(position);
    getScribble()->setShape(sprite);
    return true;
}

bool ScribbleShapeNode::setShape(const std::string& file) {
    return setShape(file, Vec2(m_canvasSize.width / 2, m_canvasSize.height / 2));
}

bool ScribbleShapeNode::useTargetColor(const Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}

// ---------------------------------------------------------------- util

Color4B ScribbleUtil::getColor(Image* image, const Vec2& point) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) return Color4B(0, 0, 0, 0);
    const int bytes = image->getBitPerPixel() / 8;
    if (bytes != 3 && bytes != 4) return Color4B(0, 0, 0, 0);
    const int w = image->getWidth(), h = image->getHeight();
    // Limits are tested before the cast, since converting NaN or an out-of-range value to int is
    // undefined.
    auto cut = [](double v, int size) {
        if (!(v > 0)) return 0;  // negative or NaN
        if (v >= size) return size - 1;
        return int(v);
    };
    // Rows are stored from the top, so y is flipped. With h 100, y 100 gives row 0, y 0.5 gives
    // row 99, and y 0 gives 100, which is clamped to 99.
    const int row = cut(h - point.y, h), column = cut(point.x, w);
    // The size_t casts keep the product from overflowing int. With w 64, row 2, column 5 and 4
    // bytes the offset is (128 + 5) x 4 = 532.
    const unsigned char* p = image->getData() + (size_t(row) * size_t(w) + size_t(column)) * size_t(bytes);
    return Color4B(p[0], p[1], p[2], bytes == 4 ? p[3] : 255);
}

namespace {
// What the software renderer answers for the driver's extension string.
const char* const kExtensions = "GL_OES_rgb8_rgba8 GL_OES_packed_depth_stencil GL_OES_texture_npot";
}  // namespace

bool ScribbleUtil::supportGLExtension(const char* name) {
    log("hasExtension start");
    if (!name) return false;
    log("extensions %s", kExtensions);
    const size_t nameLength = std::strlen(name);
    const char* entry = kExtensions;
    while (*entry) {
        const size_t length = std::strcspn(entry, " ");
        log("position %ld", long(length));
        // Comparing lengths first demands a whole-name match: "GL_OES_rgb8" (11 characters)
        // doesn't match "GL_OES_rgb8_rgba8" (17). An empty name matches nothing, as no entry has
        // length 0.
        if (length == nameLength && std::strncmp(entry, name, length) == 0) return true;
        entry += length;
        while (*entry == ' ') ++entry;
    }
    return false;
}
