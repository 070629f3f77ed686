// Fragment routines of the painting programs. Each routine reads its
// uniforms once per draw and returns the per-pixel function; the GLSL texts
// are kept alongside so that the programs are built from them as on a
// device.
#include "communal/scribble/ScribbleShaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "communal/scribble/Scribble.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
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
    Color4F at(double u, double v) const { return unit(bytesAt(u, v)); }
    // A position in points over the size given to setSize.
    Color4F atPosition(double x, double y) const { return unit(bytesAtPosition(x, y)); }
    // The same reads as the texel's bytes (premultiplied RGBA).
    uint32_t bytesAt(double u, double v) const { return texel(u * m_s.w, v * m_s.h); }
    uint32_t bytesAtPosition(double x, double y) const { return texel(x * m_kx, y * m_ky); }
    Color4F unit(uint32_t p) const {
        return Color4F(m_unit[texelR(p)], m_unit[texelG(p)], m_unit[texelB(p)], m_unit[texelA(p)]);
    }

    // The read at a coordinate already in 1/256 texel (what texel() snaps to).
    uint32_t snapped(int64_t su, int64_t sv) const {
        if (!m_ok) return 0;
        const int64_t fu = su * (int64_t(1) << 24), fv = sv * (int64_t(1) << 24);
        // On a texel centre bilinear gives the texel itself: skip the blend
        // (the common case of a stamp on whole points).
        const bool centre = (su & 255) == 128 && (sv & 255) == 128;
        return (m_s.linear && !centre) ? m_s.filtered(fu, fv) : m_s.nearest(fu, fv);
    }
    bool ok() const { return m_ok; }
    int width() const { return m_s.w; }
    int height() const { return m_s.h; }
    // Whether positions are read at one texel a point.
    bool unitScale() const { return m_kx == 1.0 && m_ky == 1.0; }

private:
    static constexpr double kHuge = 1e300;
    uint32_t texel(double tu, double tv) const {
        if (!m_ok) return 0;
        if (!(std::fabs(tu) < 1e9 && std::fabs(tv) < 1e9)) return 0;
        // In 1/256 texel: round half away from zero.
        return snapped(snap(tu), snap(tv));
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

// pass[a]: whether a byte alpha a survives `test` for every a.
struct AlphaTable {
    std::array<uint8_t, 256> pass{};
    template <class Test>
    explicit AlphaTable(Test test) {
        const float* unit = unitFloats();
        for (int a = 0; a < 256; ++a) pass[size_t(a)] = test(unit[a]) ? 1 : 0;
    }
};

// Uniforms every painting program shares.
struct Common {
    Tex brush, target;
    float brushAlphaTest;
    double texCoordX, texCoordY, brushW, brushH, targetW, targetH;
    bool antiAlias;
    AlphaTable brushPass;  // the brush's alpha test by byte
    explicit Common(const GLProgramState* s)
        : brush(s->getUniformTexture("s_texture_brush")),
          target(s->getUniformTexture("s_texture_target")),
          brushAlphaTest(s->getUniformFloat("f_alpha_value_brush")),
          antiAlias(s->getUniformInt("anti_aliasing_brush") == 1),
          brushPass([t = brushAlphaTest](float a) { return !(a <= t); }) {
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
    void position(float u, float v, double& x, double& y) const {
        x = texCoordX + double(u) * brushW;
        y = texCoordY + double(v) * brushH;
    }
    void position(const Fragment& f, double& x, double& y) const { position(f.u, f.v, x, y); }

    // A span's stamp walks its textures on the 1/256 texel grid in exact
    // steps when the brush is read at one texel a point of its own texture
    // (the sprite's), the span starts and steps on that grid, the target
    // offset lies on it and every positional texture reads one texel a
    // point: the float coordinates of each pixel are then within 2^-22 of
    // their grid values (three float roundings of a value under 4096
    // texels), so snapping gives the grid values, and they can be walked in
    // integers instead of computed per pixel.
    struct Walk {
        int64_t su = 0, sv = 0, dsu = 0, dsv = 0;  // brush, 1/256 texel
        int64_t ox = 0, oy = 0;                    // position = offset + brush coordinate
    };
    bool walk(const FragmentSpan& sp, std::initializer_list<const Tex*> positional, Walk& w) const {
        constexpr int64_t kFine = (int64_t(1) << 24) - 1;  // below 1/256 texel
        constexpr double kLimit = 4096;
        if (!brush.ok() || sp.n <= 0) return false;
        if (sp.invTexW != 1.0f / float(brush.width()) || sp.invTexH != 1.0f / float(brush.height())) return false;
        if (brushW != brush.width() || brushH != brush.height()) return false;
        if ((sp.u & kFine) || (sp.v & kFine) || (sp.du & kFine) || (sp.dv & kFine)) return false;
        const double u0 = double(sp.u) / 4294967296.0, v0 = double(sp.v) / 4294967296.0;
        const double u1 = double(sp.u + sp.du * (sp.n - 1)) / 4294967296.0;
        const double v1 = double(sp.v + sp.dv * (sp.n - 1)) / 4294967296.0;
        if (!(std::fabs(u0) < kLimit && std::fabs(u1) < kLimit && std::fabs(v0) < kLimit && std::fabs(v1) < kLimit))
            return false;
        const double ox = texCoordX * 256, oy = texCoordY * 256;
        if (!(std::fabs(ox) < 256 * kLimit && std::fabs(oy) < 256 * kLimit) || ox != std::floor(ox) ||
            oy != std::floor(oy))
            return false;
        for (const Tex* t : positional)
            if (t->ok() && !t->unitScale()) return false;
        w.su = sp.u >> 24;
        w.sv = sp.v >> 24;
        w.dsu = sp.du >> 24;
        w.dsv = sp.dv >> 24;
        w.ox = int64_t(ox);
        w.oy = int64_t(oy);
        return true;
    }
};

// GLSL division by a zero size gives inf/nan; keep it out of the sampler.
double over(double x, double size) { return size != 0 ? x / size : 1e18; }

// ---- the painting programs
//
// Each program is set up once per draw (its uniforms read into a small
// struct) and has two forms over it: the per-pixel function, GLSL's float
// arithmetic and the reference, and the span function the renderer runs a
// row at a time. The span form samples the same texels through the same
// coordinates and goes through the same float expressions, except where
// integers give the same bytes: a colour of texel bytes times at most one
// more byte (vertex colour white) is one rounded product, which
// floatToByte of the float product always equals (no such product lies
// within float error of a rounding boundary). Alpha tests become tables.

uint32_t packFloat(const Color4F& c) {
    return packRGBA(floatToByte(c.r), floatToByte(c.g), floatToByte(c.b), floatToByte(c.a));
}

bool isWhite(const Color4B& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }


// One pixel of a span: the brush texel, reads at the pixel's position in
// the target's texture space and, on demand, the float coordinates the
// per-pixel function would have.
struct SpanPixel {
    const Common* c;
    const FragmentSpan* sp;
    int i = 0;
    bool walked = false;
    int64_t px = 0, py = 0;  // the position on the grid, when walked
    bool haveExact = false;
    float fu = 0, fv = 0;
    double x = 0, y = 0;

    uint32_t at(const Tex& t) const { return walked ? t.snapped(px, py) : t.bytesAtPosition(x, y); }
    // The per-pixel function's coordinates and position.
    void exact() {
        if (haveExact) return;
        fu = fragmentCoord(sp->u + sp->du * i, sp->invTexW);
        fv = fragmentCoord(sp->v + sp->dv * i, sp->invTexH);
        c->position(fu, fv, x, y);
        haveExact = true;
    }
};

// Runs pixel(p, brushTexel) over a span; pixel returns whether it is kept.
template <class Pixel>
void forSpan(const Common& c, const FragmentSpan& sp, std::initializer_list<const Tex*> positional, uint8_t* keep,
             Pixel&& pixel) {
    SpanPixel p{&c, &sp};
    Common::Walk w;
    if (c.walk(sp, positional, w)) {
        p.walked = true;
        int64_t su = w.su, sv = w.sv;
        for (int i = 0; i < sp.n; ++i, su += w.dsu, sv += w.dsv) {
            p.i = i;
            p.haveExact = false;
            p.px = w.ox + su;
            p.py = w.oy + sv;
            keep[i] = pixel(p, c.brush.snapped(su, sv)) ? 1 : 0;
        }
        return;
    }
    for (int i = 0; i < sp.n; ++i) {
        p.i = i;
        p.haveExact = false;
        p.exact();
        keep[i] = pixel(p, c.brush.bytesAt(p.fu, p.fv)) ? 1 : 0;
    }
}

struct ScribbleProgram {
    Common c;
    float targetAlphaTest;
    bool solid;
    float rate;
    AlphaTable targetPass;
    uint32_t faded;  // the non-solid output, as bytes

    explicit ScribbleProgram(const GLProgramState* s)
        : c(s),
          targetAlphaTest(s->getUniformFloat("f_alpha_value_target")),
          solid(s->getUniformInt("v_solid_brush") != 0),
          rate(s->getUniformFloat("v_solid_rate")),
          targetPass([t = targetAlphaTest](float a) { return !(a < t); }),
          faded(packFloat(Color4F(0, 0, 0, 1.0f - rate))) {}

    Color4F colour(const Color4F& vertex, const Color4F& t, float brushAlpha) const {
        Color4F colour = mul(vertex, t);
        if (c.antiAlias) colour = scaled(colour, brushAlpha);
        return solid ? colour : Color4F(0, 0, 0, 1.0f - rate);
    }
    bool pixel(const Fragment& f, Color4F& out) const {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        const Color4F t = c.target.atPosition(x, y);
        if (t.a < targetAlphaTest) return false;
        out = colour(f.color, t, b.a);
        return true;
    }
    void span(const FragmentSpan& sp, uint32_t* out, uint8_t* keep) const {
        const bool white = isWhite(sp.colorBytes);
        forSpan(c, sp, {&c.target}, keep, [&](SpanPixel& p, uint32_t b) __attribute__((always_inline)) {
            if (!c.brushPass.pass[b >> 24]) return false;
            const uint32_t t = p.at(c.target);
            if (!targetPass.pass[t >> 24]) return false;
            if (!solid)
                out[p.i] = faded;
            else if (white)
                out[p.i] = c.antiAlias ? mulPixel(t, b >> 24) : t;
            else
                out[p.i] = packFloat(colour(sp.color, c.target.unit(t), c.target.unit(b).a));
            return true;
        });
    }
};

struct PatternProgram {
    Common c;
    Tex pattern;
    Color4F want;
    float tolerance;
    Color4F flat;
    bool useFlat;

    explicit PatternProgram(const GLProgramState* s)
        : c(s),
          pattern(s->getUniformTexture("s_texture_pattern")),
          want(s->getUniformVec4("v_pattern_color")),
          tolerance(std::max(1.0f / 255.0f, s->getUniformFloat("f_tolerance"))),
          flat(s->getUniformVec4("v_color_target")),
          useFlat(s->getUniformInt("v_taret_type_color") != 0) {
        pattern.setSize(s->getUniformVec2("v_texSize_pattern"));
    }

    bool matches(const Color4F& r) const {
        return !(std::fabs(r.r - want.r * r.a) > tolerance || std::fabs(r.g - want.g * r.a) > tolerance ||
                 std::fabs(r.b - want.b * r.a) > tolerance);
    }
    bool insideTarget(double x, double y) const {
        const double u = over(x, c.targetW), v = over(y, c.targetH);
        return !(u < 0 || u > 1 || v < 0 || v > 1);
    }
    Color4F colour(const Color4F& vertex, Color4F colour, float brushAlpha, float regionAlpha) const {
        if (c.antiAlias) colour = scaled(colour, brushAlpha);
        return mul(scaled(colour, regionAlpha), vertex);
    }
    bool pixel(const Fragment& f, Color4F& out) const {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        const Color4F r = pattern.atPosition(x, y);
        if (!matches(r)) return false;
        if (r.a == 0.0f) return false;
        Color4F base;
        if (!useFlat)
            base = insideTarget(x, y) ? c.target.atPosition(x, y) : Color4F(1, 0, 0, 0);
        else
            base = flat;
        out = colour(f.color, base, b.a, r.a);
        return true;
    }
    void span(const FragmentSpan& sp, uint32_t* out, uint8_t* keep) const {
        const bool bytes = !useFlat && !c.antiAlias && isWhite(sp.colorBytes);
        // Pattern maps are areas of one colour: the last texel's answer
        // serves the next one of the same bytes.
        uint32_t lastRegion = 0;
        bool lastMatch = false;
        forSpan(c, sp, {&c.target, &pattern}, keep, [&](SpanPixel& p, uint32_t b) __attribute__((always_inline)) {
            if (!c.brushPass.pass[b >> 24]) return false;
            const uint32_t region = p.at(pattern);
            if ((region >> 24) == 0) return false;
            if (region != lastRegion) {
                lastRegion = region;
                lastMatch = matches(pattern.unit(region));
            }
            if (!lastMatch) return false;
            uint32_t base = 0;
            if (!useFlat) {
                // A walked position is within a thousandth of a point of the
                // exact one: a point or more inside the target it is inside;
                // nearer the edge the test takes the exact position.
                const bool clearlyInside = p.walked && c.targetW > 2 && c.targetH > 2 && p.px >= 256 &&
                                           p.py >= 256 && double(p.px) <= 256 * (c.targetW - 1) &&
                                           double(p.py) <= 256 * (c.targetH - 1);
                if (!clearlyInside) p.exact();
                base = clearlyInside || insideTarget(p.x, p.y) ? p.at(c.target) : packRGBA(255, 0, 0, 0);
            }
            if (bytes) {
                out[p.i] = mulPixel(base, region >> 24);
                return true;
            }
            const Color4F colourIn = useFlat ? flat : c.target.unit(base);
            out[p.i] = packFloat(colour(sp.color, colourIn, c.brush.unit(b).a, pattern.unit(region).a));
            return true;
        });
    }
};

struct ShapeProgram {
    Common c;
    Tex shape;
    Color4F flat;
    bool useFlat;
    bool solid;

    explicit ShapeProgram(const GLProgramState* s)
        : c(s),
          shape(s->getUniformTexture("s_texture_shape")),
          flat(s->getUniformVec4("v_color_target")),
          useFlat(s->getUniformInt("v_taret_type_color") != 0),
          solid(s->getUniformInt("v_solid_brush") != 0) {
        shape.setSize(s->getUniformVec2("v_texSize_shape"));
    }

    Color4F colour(const Color4F& vertex, Color4F colour, float brushAlpha, float fu, float fv) const {
        if (c.antiAlias) colour = scaled(colour, brushAlpha);
        colour = mul(colour, vertex);
        if (!solid) colour.a *= float(std::sqrt(double(fu) * fu + double(fv) * fv) * 0.5);
        return colour;
    }
    bool pixel(const Fragment& f, Color4F& out) const {
        const Color4F b = c.brush.at(f.u, f.v);
        if (b.a <= c.brushAlphaTest) return false;
        double x, y;
        c.position(f, x, y);
        const Color4F base = useFlat ? flat : c.target.atPosition(x, y);
        if (shape.atPosition(x, y).a == 0.0f) return false;
        out = colour(f.color, base, b.a, f.u, f.v);
        return true;
    }
    void span(const FragmentSpan& sp, uint32_t* out, uint8_t* keep) const {
        const bool bytes = !useFlat && solid && isWhite(sp.colorBytes);
        forSpan(c, sp, {&c.target, &shape}, keep, [&](SpanPixel& p, uint32_t b) __attribute__((always_inline)) {
            if (!c.brushPass.pass[b >> 24]) return false;
            if ((p.at(shape) >> 24) == 0) return false;
            const uint32_t t = useFlat ? 0 : p.at(c.target);
            if (bytes) {
                out[p.i] = c.antiAlias ? mulPixel(t, b >> 24) : t;
                return true;
            }
            p.exact();  // the fading takes the coordinates
            const Color4F base = useFlat ? flat : c.target.unit(t);
            out[p.i] = packFloat(colour(sp.color, base, c.brush.unit(b).a, p.fu, p.fv));
            return true;
        });
    }
};

// Both forms of a program over one shared set-up.
template <class Program>
FragmentFunction pixelForm(const FragmentSetup& setup) {
    auto program = std::make_shared<const Program>(setup.state);
    return [program](const Fragment& f, Color4F& out) { return program->pixel(f, out); };
}
template <class Program>
SpanFunction spanForm(const FragmentSetup& setup) {
    auto program = std::make_shared<const Program>(setup.state);
    return [program](const FragmentSpan& sp, uint32_t* out, uint8_t* keep) { program->span(sp, out, keep); };
}

}  // namespace

void ensureScribbleRoutines() {
    static const bool done = [] {
        GLProgram::registerFragmentRoutine(ScribbleShader_frag, pixelForm<ScribbleProgram>,
                                           spanForm<ScribbleProgram>);
        GLProgram::registerFragmentRoutine(ScribblePatternShader_frag, pixelForm<PatternProgram>,
                                           spanForm<PatternProgram>);
        GLProgram::registerFragmentRoutine(ScribbleShapeShader_frag, pixelForm<ShapeProgram>,
                                           spanForm<ShapeProgram>);
        return true;
    }();
    (void)done;
}
