// Fragment routines of the painting programs. Each routine reads its
// uniforms once per draw and returns the per-pixel function; the GLSL texts
// are kept alongside so that the programs are built from them as on a
// device.
#include "communal/scribble/ScribbleShaders.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "communal/scribble/Scribble.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sampling.h"
#include "engine/render/Texture2D.h"

using namespace engine;

const char* ScribbleShader_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform int v_solid_brush;
uniform float v_solid_rate;
uniform int anti_aliasing_brush;
void main()
{
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec2 coord = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
    vec4 target = texture2D(s_texture_target, coord);
    if (target.a < f_alpha_value_target) discard;
    vec4 color = v_fragmentColor * target;
    if (anti_aliasing_brush == 1) color = color * brush.a;
    if (v_solid_brush != 0) gl_FragColor = color;
    else gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0 - v_solid_rate);
}
)";

const char* ScribblePatternShader_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform sampler2D s_texture_pattern;
uniform float f_alpha_value_brush;
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texSize_pattern;
uniform vec4 v_pattern_color;
uniform float f_tolerance;
uniform vec4 v_color_target;
uniform int v_taret_type_color;
uniform int anti_aliasing_brush;
bool sameColor(vec3 a, vec3 b, float tolerance)
{
    vec3 d = abs(a - b);
    return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
}
void main()
{
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec2 pos = v_texCoord_target + v_texCoord * v_texSize_brush;
    vec4 region = texture2D(s_texture_pattern, pos / v_texSize_pattern);
    if (!sameColor(region.rgb, v_pattern_color.rgb * region.a, max(1.0 / 255.0, f_tolerance))) discard;
    if (region.a == 0.0) discard;
    vec4 color;
    if (v_taret_type_color == 0) {
        vec2 coord = pos / v_texSize_target;
        if (coord.x < 0.0 || coord.x > 1.0 || coord.y < 0.0 || coord.y > 1.0) color = vec4(1.0, 0.0, 0.0, 0.0);
        else color = texture2D(s_texture_target, coord);
    } else {
        color = v_color_target;
    }
    if (anti_aliasing_brush == 1) color = color * brush.a;
    gl_FragColor = color * region.a * v_fragmentColor;
}
)";

const char* ScribbleShapeShader_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform sampler2D s_texture_shape;
uniform float f_alpha_value_brush;
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texSize_shape;
uniform vec4 v_color_target;
uniform int v_taret_type_color;
uniform int v_solid_brush;
uniform int anti_aliasing_brush;
void main()
{
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) discard;
    vec2 pos = v_texCoord_target + v_texCoord * v_texSize_brush;
    vec4 color = v_color_target;
    if (v_taret_type_color == 0) color = texture2D(s_texture_target, pos / v_texSize_target);
    vec4 shape = texture2D(s_texture_shape, pos / v_texSize_shape);
    if (shape.a == 0.0) discard;
    if (anti_aliasing_brush == 1) color = color * brush.a;
    color = color * v_fragmentColor;
    if (v_solid_brush != 0) gl_FragColor = color;
    else gl_FragColor = vec4(color.rgb, color.a * length(v_texCoord) * 0.5);
}
)";

namespace {

// Byte -> 0..1 float exactly as b / 255.0f, without the division.
const float* unitFloats() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = float(i) / 255.0f;
        return t;
    }();
    return table.data();
}

// A texture read in texel units, the coordinate snapped to 1/256 texel (a
// GPU's sub-texel precision) so that texel centres reached through float
// arithmetic sample exactly. Null or empty textures read (0,0,0,0).
class Tex {
public:
    explicit Tex(const Texture2D* t) : m_unit(unitFloats()) {
        if (t && t->getPixelsWide() > 0 && t->getPixelsHigh() > 0) {
            m_s.pixels = t->getPixels();
            m_s.w = t->getPixelsWide();
            m_s.h = t->getPixelsHigh();
            m_s.linear = t->isAntialiased();
            m_ok = true;
        }
    }
    // The size (points) that positions are divided by, as a shader divides
    // by its size uniform: position / size * texels, folded into one factor.
    // A zero size sends every position out of range (GLSL's inf).
    void setSize(const Vec2& size) {
        m_kx = size.x != 0 ? m_s.w / size.x : kHuge;
        m_ky = size.y != 0 ? m_s.h / size.y : kHuge;
    }
    // Normalised coordinate (v = row direction).
    Color4F at(double u, double v) const { return texel(u * m_s.w, v * m_s.h); }
    // A position in points over the size given to setSize.
    Color4F atPosition(double x, double y) const { return texel(x * m_kx, y * m_ky); }

private:
    static constexpr double kHuge = 1e300;
    Color4F texel(double tu, double tv) const {
        if (!m_ok) return Color4F(0, 0, 0, 0);
        if (!(std::fabs(tu) < 1e9 && std::fabs(tv) < 1e9)) return Color4F(0, 0, 0, 0);
        // In 1/256 texel: round half away from zero, then 32.32 fixed point.
        const int64_t su = snap(tu), sv = snap(tv);
        const int64_t fu = su * (int64_t(1) << 24), fv = sv * (int64_t(1) << 24);
        // On a texel centre bilinear gives the texel itself: skip the blend
        // (the common case of a stamp on whole points).
        const bool centre = (su & 255) == 128 && (sv & 255) == 128;
        const uint32_t p = (m_s.linear && !centre) ? m_s.filtered(fu, fv) : m_s.nearest(fu, fv);
        return Color4F(m_unit[texelR(p)], m_unit[texelG(p)], m_unit[texelB(p)], m_unit[texelA(p)]);
    }
    static int64_t snap(double x) {
        const double s = x * 256.0;
        return int64_t(s >= 0 ? s + 0.5 : s - 0.5);
    }
    sampling::Sampler m_s;
    const float* m_unit;
    double m_kx = kHuge, m_ky = kHuge;
    bool m_ok = false;
};

Color4F mul(const Color4F& a, const Color4F& b) { return Color4F(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
Color4F scaled(const Color4F& a, float k) { return Color4F(a.r * k, a.g * k, a.b * k, a.a * k); }

// Uniforms every painting program shares.
struct Common {
    Tex brush, target;
    float brushAlphaTest;
    double texCoordX, texCoordY, brushW, brushH, targetW, targetH;
    bool antiAlias;
    explicit Common(const GLProgramState* s)
        : brush(s->getUniformTexture("s_texture_brush")),
          target(s->getUniformTexture("s_texture_target")),
          brushAlphaTest(s->getUniformFloat("f_alpha_value_brush")),
          antiAlias(s->getUniformInt("anti_aliasing_brush") == 1) {
        const Vec2 tc = s->getUniformVec2("v_texCoord_target");
        const Vec2 bs = s->getUniformVec2("v_texSize_brush");
        const Vec2 ts = s->getUniformVec2("v_texSize_target");
        texCoordX = tc.x;
        texCoordY = tc.y;
        brushW = bs.x;
        brushH = bs.y;
        targetW = ts.x;
        targetH = ts.y;
        target.setSize(ts);
    }
    // The stamp pixel's position in the target's texture, in points (y down).
    void position(const Fragment& f, double& x, double& y) const {
        x = texCoordX + double(f.u) * brushW;
        y = texCoordY + double(f.v) * brushH;
    }
};

// GLSL division by a zero size gives inf/nan; keep it out of the sampler.
double over(double x, double size) { return size != 0 ? x / size : 1e18; }

FragmentFunction scribbleRoutine(const FragmentSetup& setup) {
    const GLProgramState* s = setup.state;
    Common c(s);
    const float targetAlphaTest = s->getUniformFloat("f_alpha_value_target");
    const bool solid = s->getUniformInt("v_solid_brush") != 0;
    const float rate = s->getUniformFloat("v_solid_rate");
    return [c, targetAlphaTest, solid, rate](const Fragment& f, Color4F& out) {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        const Color4F t = c.target.atPosition(x, y);
        if (t.a < targetAlphaTest) return false;
        Color4F colour = mul(f.color, t);
        if (c.antiAlias) colour = scaled(colour, b.a);
        out = solid ? colour : Color4F(0, 0, 0, 1.0f - rate);
        return true;
    };
}

FragmentFunction patternRoutine(const FragmentSetup& setup) {
    const GLProgramState* s = setup.state;
    Common c(s);
    Tex pattern(s->getUniformTexture("s_texture_pattern"));
    pattern.setSize(s->getUniformVec2("v_texSize_pattern"));
    const Color4F want = s->getUniformVec4("v_pattern_color");
    const float tolerance = std::max(1.0f / 255.0f, s->getUniformFloat("f_tolerance"));
    const Color4F flat = s->getUniformVec4("v_color_target");
    const bool useFlat = s->getUniformInt("v_taret_type_color") != 0;
    return [c, pattern, want, tolerance, flat, useFlat](const Fragment& f, Color4F& out) {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        const Color4F r = pattern.atPosition(x, y);
        if (std::fabs(r.r - want.r * r.a) > tolerance || std::fabs(r.g - want.g * r.a) > tolerance ||
            std::fabs(r.b - want.b * r.a) > tolerance)
            return false;
        if (r.a == 0.0f) return false;
        Color4F colour;
        if (!useFlat) {
            const double u = over(x, c.targetW), v = over(y, c.targetH);
            if (u < 0 || u > 1 || v < 0 || v > 1)
                colour = Color4F(1, 0, 0, 0);
            else
                colour = c.target.atPosition(x, y);
        } else {
            colour = flat;
        }
        if (c.antiAlias) colour = scaled(colour, b.a);
        out = mul(scaled(colour, r.a), f.color);
        return true;
    };
}

FragmentFunction shapeRoutine(const FragmentSetup& setup) {
    const GLProgramState* s = setup.state;
    Common c(s);
    Tex shape(s->getUniformTexture("s_texture_shape"));
    shape.setSize(s->getUniformVec2("v_texSize_shape"));
    const Color4F flat = s->getUniformVec4("v_color_target");
    const bool useFlat = s->getUniformInt("v_taret_type_color") != 0;
    const bool solid = s->getUniformInt("v_solid_brush") != 0;
    return [c, shape, flat, useFlat, solid](const Fragment& f, Color4F& out) {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        Color4F colour = useFlat ? flat : c.target.atPosition(x, y);
        if (shape.atPosition(x, y).a == 0.0f) return false;
        if (c.antiAlias) colour = scaled(colour, b.a);
        colour = mul(colour, f.color);
        if (!solid) colour.a *= float(std::sqrt(double(f.u) * f.u + double(f.v) * f.v) * 0.5);
        out = colour;
        return true;
    };
}

}  // namespace

void ensureScribbleRoutines() {
    static const bool done = [] {
        GLProgram::registerFragmentRoutine(ScribbleShader_frag, scribbleRoutine);
        GLProgram::registerFragmentRoutine(ScribblePatternShader_frag, patternRoutine);
        GLProgram::registerFragmentRoutine(ScribbleShapeShader_frag, shapeRoutine);
        return true;
    }();
    (void)done;
}
