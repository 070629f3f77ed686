/*
 * Paints a target picture onto a canvas through a brush sprite, one stamp at a time. A single
 * point, a segment and a list of points all end in the paint overload that takes a vector; it
 * converts each world point to the picture's space, tells the brush's shader where the target lies
 * under the stamp and renders the brush there. The setters draw nothing: they prepare state that
 * later stamps use. Brush and target are both retained for the life of this object or until
 * replaced.
 */
#include "communal/scribble/Scribble.h"

#include <cmath>

#include "communal/scribble/ScribbleShaders.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

using namespace engine;

const char* const kScribbleShaderName = "kScribbleShaderName";

Scribble::Scribble(Sprite* brush) : m_pBrush(brush) {
    if (m_pBrush) m_pBrush->retain();
}

Scribble::~Scribble() {
    if (m_pBrush) m_pBrush->release();
    if (m_pTarget) m_pTarget->release();
}

GLProgram* Scribble::loadShader(const char* fragmentSource) {
    ensureScribbleRoutines();
    GLProgram* program = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, fragmentSource);
    if (!program) {
        // Without a program the brush keeps the one it has; painting then
        // draws the plain brush, which is visible and harmless.
        log("Scribble: cannot build the painting program");
        return nullptr;
    }
    // Linking comes first, since uniform locations exist only in a linked program.
    program->link();
    program->updateUniforms();
    if (unsigned error = program->getLastError())
        log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, "loadShader", __LINE__);
    GLProgramCache::getInstance()->addGLProgram(program, kScribbleShaderName);
    return program;
}

// False means that nothing was changed: no program, no brush, or a brush that already has this
// program. Of the children, only direct ones that are sprites follow the brush.
bool Scribble::useProgram(GLProgram* program) {
    if (!program || !m_pBrush || m_pBrush->getGLProgram() == program) return false;
    m_pBrush->setGLProgram(program);
    for (Node* child : m_pBrush->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child)) s->setGLProgram(program);
    return true;
}

void Scribble::setBrushShader() {
    if (!useProgram(loadShader(ScribbleShader_frag))) return;
    // The setters write to the brush's current program state, so they have to follow the change of
    // program. The target's size and texture are not sent again here, so set the shader first and
    // the target after it.
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
}

void Scribble::setUniformFloat(const char* name, float v) {
    if (m_pBrush) m_pBrush->getGLProgramState()->setUniformFloat(name, v);
}
void Scribble::setUniformInt(const char* name, int v) {
    if (m_pBrush) m_pBrush->getGLProgramState()->setUniformInt(name, v);
}
void Scribble::setUniformVec2(const char* name, const Vec2& v) {
    if (m_pBrush) m_pBrush->getGLProgramState()->setUniformVec2(name, v);
}
void Scribble::setUniformVec4(const char* name, float r, float g, float b, float a) {
    if (m_pBrush) m_pBrush->getGLProgramState()->setUniformVec4(name, Color4F(r, g, b, a));
}
void Scribble::setUniformTexture(const char* name, Texture2D* texture) {
    if (m_pBrush) m_pBrush->getGLProgramState()->setUniformTexture(name, texture);
}

void Scribble::setBrush(Texture2D* texture) {
    if (!m_pBrush || !texture) return;
    m_pBrush->setTexture(texture);
    m_pBrush->setTextureRect(Rect(Vec2(), texture->getContentSize()));
    // Comes last because it reads size and texture back from the brush and passes them to the
    // shader.
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    if (!m_pBrush) return;
    const Size& size = m_pBrush->getContentSize();
    setUniformVec2("v_texSize_brush", Vec2(size.width, size.height));
    setUniformTexture("s_texture_brush", m_pBrush->getTexture());
}

void Scribble::setBrushType(BrushType type) {
    m_eBrushType = type;
    if (!m_pBrush) return;
    BlendFunc blend = BlendFunc::DISABLE;
    switch (type) {
        case kBrushSolid:
            // The anti-aliasing flag is read only here, and setAntiAliasingBrush does not renew
            // the blending, so set that flag before choosing the solid type.
            blend = m_bAntiAliasing ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::DISABLE;
            break;
        case kBrushPremultiplied:
            blend = BlendFunc::ALPHA_PREMULTIPLIED;
            break;
        case kBrushAlpha:
            blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
            break;
        case kBrushErase:
            // The brush's colour counts for nothing and the canvas is multiplied by the brush's
            // alpha: 0.8 under alpha 0.25 becomes 0.2, alpha 0 clears and alpha 1 leaves the
            // canvas as it was.
            blend = BlendFunc{GL_ZERO_, GL_SRC_ALPHA_};
            break;
    }
    m_pBrush->setBlendFunc(blend);
}

void Scribble::setAntiAliasingBrush(bool on) {
    m_bAntiAliasing = on;
    setUniformInt("anti_aliasing_brush", on ? 1 : 0);
}

void Scribble::setBrushAlphaTestValue(float value) {
    ENGINE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    setUniformFloat("f_alpha_value_brush", value);
}

void Scribble::setTargetAlphaTestValue(float value) {
    ENGINE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    setUniformFloat("f_alpha_value_target", value);
}

void Scribble::setTargetSolid(bool solid, float rate) {
    setUniformInt("v_solid_brush", solid ? 1 : 0);
    setUniformFloat("v_solid_rate", rate);
}

bool Scribble::replaceSprite(Sprite*& field, Sprite* sprite) {
    if (!sprite) return false;
    // Textures are compared, not sprites: another sprite with the same texture is not taken, and
    // the old one stays with its own position and size.
    if (field && field->getTexture() == sprite->getTexture()) return false;
    // Retained before the old sprite is released, in case the old one holds the last reference to
    // the new one.
    sprite->retain();
    if (field) field->release();
    field = sprite;
    return true;
}

void Scribble::setTarget(Sprite* target) {
    if (!replaceSprite(m_pTarget, target)) return;
    const Size& size = m_pTarget->getContentSize();
    setUniformVec2("v_texSize_target", Vec2(size.width, size.height));
    setUniformTexture("s_texture_target", m_pTarget->getTexture());
}

Sprite* Scribble::getTarget() { return m_pTarget; }

void Scribble::paint(Sprite* unused, RenderTexture* canvas, const Vec2& point) {
    paint(unused, canvas, std::vector<Vec2>{point});
}

std::vector<Vec2> Scribble::strokePoints(const Vec2& from, const Vec2& to) const {
    std::vector<Vec2> points;
    if (!m_pBrush) return points;
    // A stamp every quarter brush; at least one point, so that a narrow
    // brush still moves along the segment.
    const double quarter = std::floor(m_pBrush->getContentSize().width / 4 * m_pBrush->getScaleX());
    const double interval = quarter >= 1 ? quarter : 1;
    const Vec2 d = to - from;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    // An infinite length would keep the loop below from ending, and a NaN would give meaningless
    // points.
    if (!std::isfinite(length)) return points;
    const double whole = std::floor(length);
    // A brush 40 wide at scale 1 steps by 10, so a segment 25.6 long gets points at 0, 10 and 20;
    // the end itself is not stamped. A segment shorter than 1 gets none, which also keeps a zero
    // length out of the division.
    for (double t = 0; t < whole; t += interval) points.push_back(from + d * (t / length));
    return points;
}

void Scribble::paint(Sprite* unused, RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    paint(unused, canvas, strokePoints(from, to));
}

void Scribble::paint(Sprite*, RenderTexture* canvas, const std::vector<Vec2>& points) {
    if (!canvas || !m_pBrush || points.empty()) return;
    Sprite* picture = canvas->getSprite();
    if (!picture) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    // World -> the canvas picture's space: through the canvas's own chain,
    // then the picture's placement on the canvas.
    const AffineTransform toPicture =
        picture->getNodeToParentTransform().inverse().concat(canvas->getWorldToNodeTransform());
    const Size& pictureSize = picture->getContentSize();
    const Size& brushSize = m_pBrush->getContentSize();
    GLProgramState* state = m_pBrush->getGLProgramState();
    for (const Vec2& world : points) {
        const Vec2 p = toPicture.apply(world);
        // Written as a negated test so that a NaN coordinate, which fails every comparison, is
        // skipped too.
        if (!(p.x >= 0 && p.y >= 0 && p.x <= pictureSize.width && p.y <= pictureSize.height)) continue;
        Sprite* target = getTarget();
        if (!target) continue;  // nothing to reveal
        const Vec2 tp = target->getPosition();
        const Size& ts = target->getContentSize();
        // Finds the stamp's top left corner in the target, with y counted down from the top. For a
        // 200 x 100 target centred at (100, 50), a 20 x 20 brush and p = (60, 70): x = -40 + 100 -
        // 10 = 50 and y = 100 - (20 + 50 + 10) = 20. This takes the target as unscaled and
        // anchored at its centre.
        const double x = (p.x - tp.x) + ts.width / 2 - brushSize.width / 2;
        const double y = ts.height - ((p.y - tp.y) + ts.height / 2 + brushSize.height / 2);
        state->setUniformVec2("v_texCoord_target", Vec2(x, y));
        m_pBrush->setPosition(p);
        canvas->begin();
        // The identity transform makes the brush's position count directly in the picture's space,
        // which is why p was converted first.
        m_pBrush->visit(renderer, AffineTransform::IDENTITY, 0);
        canvas->end();
        // Rendered in each turn, while the shared state still holds this point's offset; with a
        // single render after the loop, queued stamps could all use the last offset.
        renderer->render();
    }
}

// Concerns how the canvas texture is sampled when shown; the brush's own edges are governed by
// setAntiAliasingBrush.
void Scribble::antiAliasing(RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) canvas->getTexture()->setAntiAliasTexParameters();
}

void Scribble::disAntiAliasing(RenderTexture* canvas) {
    if (canvas && canvas->getTexture()) canvas->getTexture()->setAliasTexParameters();
}
