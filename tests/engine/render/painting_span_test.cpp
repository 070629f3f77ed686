// The painting programs' span form gives the per-pixel form's bytes: random
// brushes (sizes, filters, soft and hard edges), targets, pattern and shape
// maps, uniforms (alpha tests, solid or fading, anti-aliasing, flat colours,
// tolerances, target offsets on and off the 1/256 grid, sizes that do and do
// not match the textures), vertex colours, blend functions and placements
// (whole and fractional points, scaled, rotated, mirrored, with and without
// a clip mask) are stamped once with span routines and once with them
// switched off, and the canvases compared byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "communal/scribble/Scribble.h"
#include "communal/scribble/ScribbleShaders.h"
#include "engine/base/BlendFunc.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// One engine feeds every random choice, so each round depends on the draws before it: adding or
// removing a single call changes all the rounds that follow.
struct Rng {
    std::mt19937 g;
    explicit Rng(uint32_t seed) : g(seed) {}
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
    // The real lies in [0, 1), so p is the chance of true: coin(0.7) is true about seven times in
    // ten, coin(0) never.
    bool coin(double p = 0.5) { return real(0, 1) < p; }
    float unit() { return float(real(0, 1)); }
};

// A texture of random premultiplied texels: a soft round brush, blocks of
// a few colours (pattern maps) or noise.
Texture2D* randomTexture(Rng& rng, int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    // The kind is drawn before the texels: 0 gives the round brush, 1 the blocks, and anything
    // else noise, the only one that draws again for each texel.
    const int kind = rng.range(0, 2);
    const uint32_t palette[3] = {packRGBA(255, 0, 0, 255), packRGBA(0, 0, 255, 255), packRGBA(0, 128, 0, 128)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[size_t(y) * size_t(w) + size_t(x)];
            if (kind == 0) {
                // The texel centre is mapped to -1..1 on both axes, so a brush that is not square
                // gets an ellipse. With w = 4 the columns fall at -0.75, -0.25, 0.25 and 0.75.
                const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
                const double d = std::sqrt(dx * dx + dy * dy);
                // Alpha falls off as 1 - d * d: d = 0.5 gives 255 * 0.75 = 191. Outside the unit
                // circle the product would be negative, which must not be converted to unsigned,
                // hence the test first.
                const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d * d));
                // The three colour channels are different fractions of alpha, none above it, so
                // the texel is premultiplied and swapped channels would show.
                p = packRGBA(a, a * 3 / 4, a / 2, a);
            } else if (kind == 1) {
                // Blocks are 7 texels wide and 5 high: x = 7, y = 5 gives (1 + 1) % 3 = 2, the
                // half-transparent green.
                p = palette[size_t(((x / 7) + (y / 5)) % 3)];
            } else {
                // Alpha comes first because it is the upper limit for the three channels drawn
                // after it.
                const uint32_t a = uint32_t(rng.range(0, 255));
                p = packRGBA(uint32_t(rng.range(0, int(a))), uint32_t(rng.range(0, int(a))),
                             uint32_t(rng.range(0, int(a))), a);
            }
        }
    auto* t = new Texture2D();
    t->initWithData(px.data(), w, h);
    if (rng.coin()) t->setAntiAliasTexParameters();
    else t->setAliasTexParameters();
    t->autorelease();
    return t;
}

// Everything needed to make the same draw twice. The canvas is the picture before the draw;
// paint() works on a copy, so it stays usable as the starting point of both runs and for the check
// that something was painted.
struct Stamp {
    Texture2D* brush;
    TexturedQuad quad;
    std::vector<uint32_t> canvas;
    int cw, ch;
    bool mask;
};

// Draws the stamp once and returns the resulting canvas. The span switch is global to GLProgram,
// not part of the renderer, so it is set before the draw and turned on again before returning;
// otherwise later draws would stay on the per-pixel path.
std::vector<uint32_t> paint(const Stamp& s, bool spans) {
    GLProgram::setSpanRoutinesEnabled(spans);
    // The renderer writes straight into this copy through its data pointer, so the vector must
    // keep its size until the target is popped.
    std::vector<uint32_t> canvas = s.canvas;
    Renderer r;
    r.pushRenderTarget(canvas.data(), s.cw, s.ch);
    // The triangle drawn between begin and end goes into the mask, not the canvas. Its slanted
    // edges cut rows at differing columns, so spans have to start and stop inside the quad.
    if (s.mask) {
        r.beginClipMask(1.0f);
        const Vec2 tri[] = {{0, 0}, {double(s.cw), 10}, {20, double(s.ch)}};
        r.drawPolygon(tri, 3, AffineTransform::IDENTITY, Color4B(255, 255, 255, 255), BlendFunc::DISABLE);
        r.endClipMask();
    }
    r.drawQuad(s.quad);
    if (s.mask) r.popClipMask();
    r.popRenderTarget();
    GLProgram::setSpanRoutinesEnabled(true);
    return canvas;
}

TEST(PaintingSpans, EveryProgramGivesThePerPixelBytes) {
    // A program can only be created from fragment text that has a routine, so this must run before
    // the first round.
    ensureScribbleRoutines();
    const char* const texts[3] = {ScribbleShader_frag, ScribblePatternShader_frag, ScribbleShapeShader_frag};
    const BlendFunc blends[4] = {BlendFunc::DISABLE, BlendFunc::ALPHA_PREMULTIPLIED,
                                 BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc{GL_ZERO_, GL_SRC_ALPHA_}};
    // The fixed seed repeats the same rounds from run to run with one standard library. The
    // distributions are not specified bit for bit, so another library may produce other rounds.
    Rng rng(20261227);
    int painted = 0;
    for (int round = 0; round < 240; ++round) {
        // The three programs take turns, 80 rounds each.
        const int program = round % 3;
        SCOPED_TRACE(testing::Message() << "round " << round << ", program " << program);
        GLProgram* p = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, texts[program]);
        ASSERT_NE(p, nullptr);
        GLProgramState* state = GLProgramState::create(p);

        const int bw = rng.range(3, 48), bh = rng.coin(0.7) ? bw : rng.range(3, 48);
        Texture2D* brush = randomTexture(rng, bw, bh);
        const int tw = rng.range(40, 120), th = rng.range(40, 120);
        Texture2D* target = randomTexture(rng, tw, th);
        const bool matchingSizes = rng.coin(0.75);
        // With matching sizes this returns n and draws no number. Otherwise the size told to the
        // program is between half and twice the real one, so brush and map texels no longer line
        // up one to one.
        auto size = [&](int n) { return matchingSizes ? double(n) : double(n) * rng.real(0.5, 2.0); };
        state->setUniformTexture("s_texture_brush", brush);
        state->setUniformTexture("s_texture_target", target);
        state->setUniformVec2("v_texSize_brush", Vec2(matchingSizes ? bw : size(bw), matchingSizes ? bh : size(bh)));
        state->setUniformVec2("v_texSize_target", Vec2(size(tw), size(th)));
        // Target offsets on whole points, on the 1/256 grid, or anywhere.
        auto offset = [&](int limit) {
            // For v = 3.3 the three kinds give 3, 844 / 256 = 3.296875 and 3.3. Negative values
            // floor downwards, so -0.5 becomes -1.
            const double v = rng.real(-10, limit);
            const int kind = rng.range(0, 2);
            return kind == 0 ? std::floor(v) : kind == 1 ? std::floor(v * 256) / 256 : v;
        };
        state->setUniformVec2("v_texCoord_target", Vec2(offset(tw), offset(th)));
        state->setUniformFloat("f_alpha_value_brush", rng.coin() ? 0.0f : rng.unit());
        state->setUniformFloat("f_alpha_value_target", rng.coin() ? 0.0f : rng.unit());
        state->setUniformInt("anti_aliasing_brush", rng.coin() ? 1 : 0);
        state->setUniformInt("v_solid_brush", rng.coin(0.7) ? 1 : 0);
        state->setUniformFloat("v_solid_rate", rng.unit());
        state->setUniformInt("v_taret_type_color", rng.coin(0.3) ? 1 : 0);
        state->setUniformVec4("v_color_target", Color4F(rng.unit(), rng.unit(), rng.unit(), rng.unit()));
        // Pure red and pure blue are both in the palette of the block textures, so a pattern map
        // can match the colour exactly even when the tolerance is 0.
        state->setUniformVec4("v_pattern_color", rng.coin() ? Color4F(1, 0, 0, 1) : Color4F(0, 0, 1, 1));
        state->setUniformFloat("f_tolerance", rng.coin() ? 0.0f : rng.unit());
        const int mw = rng.range(30, 120), mh = rng.range(30, 120);
        Texture2D* map = randomTexture(rng, mw, mh);
        const char* mapName = program == 1 ? "s_texture_pattern" : "s_texture_shape";
        const char* mapSize = program == 1 ? "v_texSize_pattern" : "v_texSize_shape";
        state->setUniformTexture(mapName, map);
        state->setUniformVec2(mapSize, Vec2(size(mw), size(mh)));

        Stamp s;
        s.brush = brush;
        s.cw = rng.range(50, 140);
        s.ch = rng.range(50, 140);
        Texture2D* canvasPicture = randomTexture(rng, s.cw, s.ch);
        s.canvas.assign(canvasPicture->getPixels(), canvasPicture->getPixels() + size_t(s.cw) * size_t(s.ch));
        s.mask = rng.coin(0.15);
        TexturedQuad& q = s.quad;
        q.texture = brush;
        q.localRect = Rect(0, 0, bw, bh);
        // Texture v grows downwards while the quad's y grows upwards, so the bottom corners get v
        // = bh and texel row 0 ends up at the top.
        q.texBL = Vec2(0, bh);
        q.texBR = Vec2(bw, bh);
        q.texTL = Vec2(0, 0);
        if (rng.coin(0.1)) std::swap(q.texBL, q.texBR);  // mirrored
        // The corner may lie up to half a brush outside the left and bottom edges and as far as
        // the right and top edges, so many stamps are clipped.
        double x = rng.real(-bw / 2.0, s.cw), y = rng.real(-bh / 2.0, s.ch);
        if (rng.coin()) {
            x = std::floor(x);
            y = std::floor(y);
        }
        q.transform = AffineTransform::translation(x, y);
        // Of ten placements one rotates, one scales and eight only translate. The appended
        // transform acts on the quad's local coordinates first, so it turns or scales about the
        // quad's own corner before the move.
        const int placement = rng.range(0, 9);
        if (placement == 0) q.transform = q.transform.concat(AffineTransform::rotation(rng.real(-180, 180)));
        if (placement == 1) q.transform = q.transform.concat(AffineTransform::scale(rng.real(0.5, 2.5), rng.real(0.5, 2.5)));
        q.color = rng.coin(0.6) ? Color4B(255, 255, 255, 255)
                                : Color4B(uint8_t(rng.range(0, 255)), uint8_t(rng.range(0, 255)),
                                          uint8_t(rng.range(0, 255)), uint8_t(rng.range(0, 255)));
        q.blend = blends[rng.range(0, 3)];
        q.programState = state;

        const std::vector<uint32_t> reference = paint(s, false);
        const std::vector<uint32_t> spans = paint(s, true);
        ASSERT_EQ(reference.size(), spans.size());
        size_t differ = 0, first = 0;
        // The counter is only raised when two pixels differ, and first is taken while it is still
        // 0. With no difference first stays 0, which is still a valid index for the message.
        for (size_t i = 0; i < reference.size(); ++i)
            if (reference[i] != spans[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << "first at x " << first % size_t(s.cw) << " y " << first / size_t(s.cw)
                              << ": per pixel " << std::hex << reference[first] << ", spans " << spans[first];
        // A round may leave the canvas as it was, for instance when the stamp misses it, so more
        // than half of the 240 rounds are required to paint rather than all.
        if (reference != s.canvas) ++painted;
    }
    // The draws did paint: the comparison is not between untouched canvases.
    EXPECT_GT(painted, 120);
}

}  // namespace
