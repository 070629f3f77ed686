// Scribble: the brush-painting engine behind the care and bag-design scenes.
//
// Painting reveals a target picture: every stamp of the brush copies onto a
// canvas (a render texture) the target pixels that lie under the brush,
// shaped by the brush's alpha; erasing is the same stamp with a blend that
// scales down what the canvas holds. The engine owns the brush sprite, its
// blend (the brush type), the target sprite and the brush program.
//
// Rules:
// - The brush program is built from the engine's position-texture-colour
//   vertex text (no MVP) and ScribbleShader_frag, cached under
//   "kScribbleShaderName" (every engine compiles its own program; the cache
//   holds the latest). Its fragment rule, for brush coordinate c (0..1, y
//   down): discard when the brush alpha <= "f_alpha_value_brush"; target
//   coordinate ("v_texCoord_target" + c * "v_texSize_brush") /
//   "v_texSize_target", discard when the target alpha < "f_alpha_value_target";
//   colour = vertex colour x target (x brush alpha with
//   "anti_aliasing_brush" 1); output it when "v_solid_brush" != 0, else
//   (0, 0, 0, 1 - "v_solid_rate").
// - Texture coordinates inside the routines are snapped to 1/256 texel, as
//   GPUs do, so a stamp on whole points reads exact texels with either
//   filter.
// - Brush types pick the brush's blend: solid (ONE, ZERO), or (ONE,
//   ONE_MINUS_SRC_ALPHA) when anti-aliasing was on at the call;
//   premultiplied (ONE, ONE_MINUS_SRC_ALPHA); alpha (SRC_ALPHA,
//   ONE_MINUS_SRC_ALPHA); erase (ZERO, SRC_ALPHA).
// - Stamps: points are world positions, converted into the canvas picture's
//   space (origin at its bottom-left corner) through the canvas's full
//   transform chain; a point outside the picture (edges inside) is skipped,
//   and so is every point while there is no target. Each stamp is drawn into
//   the canvas at once, before the next one.
// - Segments stamp every max(1, floor(brush width / 4 x brush scale x))
//   points from a, for distances below floor(length); b itself is not
//   stamped. (A brush narrower than 4 points still advances one point per
//   stamp.)
// - Ownership: brush and target sprites are retained; the engine is a plain
//   object owned (deleted) by its paint node. The destructor is virtual
//   because the pattern and shape engines derive from it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class GLProgram;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine

// Fragment source texts of the painting programs.
extern const char* ScribbleShader_frag;
extern const char* ScribblePatternShader_frag;
extern const char* ScribbleShapeShader_frag;

// Cache key shared by all painting programs.
extern const char* const kScribbleShaderName;

class Scribble {
public:
    enum BrushType {
        kBrushSolid = 0,
        kBrushPremultiplied = 1,
        kBrushAlpha = 2,
        kBrushErase = 3,
    };

    explicit Scribble(engine::Sprite* brush);
    virtual ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    virtual void setBrushShader();
    virtual void setBrushType(BrushType type);
    virtual void setTarget(engine::Sprite* target);
    virtual engine::Sprite* getTarget();

    // A new program from the engine's vertex text and `fragmentSource`,
    // registered under kScribbleShaderName (replacing the entry). Null when
    // it cannot be built (logged).
    static engine::GLProgram* loadShader(const char* fragmentSource);

    void setBrush(engine::Texture2D* texture);
    // "s_texture_brush" and "v_texSize_brush" from the brush sprite.
    void setBrushTexture();
    void setAntiAliasingBrush(bool on);
    void setBrushAlphaTestValue(float value);
    void setTargetAlphaTestValue(float value);
    void setTargetSolid(bool solid, float rate);

    // The first argument plays no part (callers pass null).
    void paint(engine::Sprite* unused, engine::RenderTexture* canvas, const engine::Vec2& point);
    void paint(engine::Sprite* unused, engine::RenderTexture* canvas, const engine::Vec2& from,
               const engine::Vec2& to);
    void paint(engine::Sprite* unused, engine::RenderTexture* canvas, const std::vector<engine::Vec2>& points);

    static void antiAliasing(engine::RenderTexture* canvas);
    static void disAntiAliasing(engine::RenderTexture* canvas);

    engine::Sprite* getBrush() const { return m_pBrush; }
    BrushType getBrushType() const { return m_eBrushType; }
    bool isAntiAliasingBrush() const { return m_bAntiAliasing; }

    // The points a segment is stamped at (see the header comment).
    std::vector<engine::Vec2> strokePoints(const engine::Vec2& from, const engine::Vec2& to) const;

protected:
    // Gives `program` to the brush and its sprite children, unless the brush
    // already uses it; answers whether it was given.
    bool useProgram(engine::GLProgram* program);
    // Sets a uniform on the brush's program state.
    void setUniformFloat(const char* name, float v);
    void setUniformInt(const char* name, int v);
    void setUniformVec2(const char* name, const engine::Vec2& v);
    void setUniformVec4(const char* name, float r, float g, float b, float a);
    void setUniformTexture(const char* name, engine::Texture2D* texture);
    // Replaces a retained sprite field unless both share a texture.
    static bool replaceSprite(engine::Sprite*& field, engine::Sprite* sprite);

    engine::Sprite* m_pBrush = nullptr;
    BrushType m_eBrushType = kBrushSolid;
    engine::Sprite* m_pTarget = nullptr;
    bool m_bAntiAliasing = false;
};
