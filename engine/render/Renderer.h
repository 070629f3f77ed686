// Renderer: the software rasteriser every pixel of the game goes through.
//
// Targets. Drawing goes to the render target on top of a stack: a block of
// premultiplied RGBA8 pixels (Texture2D layout: one uint32_t a pixel, bytes
// R, G, B, A), row 0 at the BOTTOM (y = 0), y up. Each target has a view
// transform from points to its pixels: identity for a render texture
// (texture pixel (0,0) is point (0,0)), the design-to-frame scale for the
// director's frame buffer. With no target pushed, draws do nothing.
//
// Speed: span by span, integer arithmetic, SSE2 kernels for the common blend
// pairs (the x86-64 baseline, no -march needed) with scalar code giving the
// same bytes elsewhere; upright 1:1 quads (brush stamps, full-screen
// pictures) blit texel rows straight from the texture, prefetching the rows
// ahead (one of the two walks runs against the rows); over tests sixteen
// source pixels at once for all clear / all opaque and blends the rest
// without branches; upright filtered quads solve each column's texel pair
// and weights once for all rows.
//
// Drawing is immediate: every call has changed the target's pixels when it
// returns, so render() (the "flush at once" engines have) does nothing and
// order is kept trivially. Draws of 64k pixels or more (not custom
// routines) are split into bands of rows over the draw workers
// (DrawWorkers.h) and are complete when the call returns, with the bytes
// one thread gives. Custom routines with a span form run a row at a time
// (GLProgram.h); a draw that cannot change a pixel (a clear source under
// over or alpha over, no mask being written) returns early.
//
// Coverage. A pixel is drawn when its centre (x + 0.5, y + 0.5) lies inside
// the transformed primitive; a centre exactly on the left or bottom edge of
// an axis-aligned rect is inside, on the right or top edge outside (the
// usual top-left style rule, so abutting quads never overlap or leave gaps).
// No edge antialiasing.
//
// Texture sampling at the pixel centre, mapped back into texel space
// (32.32 fixed point): nearest takes the texel containing the point;
// bilinear (the texture's antialias flag) weights the four nearest texel
// centres with 7-bit weights (the fraction truncated to 1/128), per channel
// floor(sum of w*texel / 16384) - pixman's rule, see Sampling.h.
// Coordinates outside the texture clamp to the edge texel. An axis-aligned
// quad of scale 1 on whole-pixel positions copies texels exactly with either
// filter.
//
// Fragment colour. The default program gives texel x vertex colour per
// channel with mul255. Sprites pass the vertex colour from vertexColor():
// colour x opacity, RGB also x opacity for premultiplied textures. Custom
// programs (GLProgram.h) compute in float; their result is clamped to [0,1]
// and stored as round(v * 255); `discard` leaves the pixel untouched.
//
// Blending, on all four channels with the same factors:
//   out = min(255, mul255(src, S) + mul255(dst, D))
// with S, D the BlendFunc factors in 0..255 (ONE = 255 so mul255(x, 255) is
// exact x; ONE_MINUS_X = 255 - X; SRC_ALPHA and friends the source's or the
// destination's alpha byte; SRC_COLOR/DST_COLOR per channel), and
//   mul255(x, y) = round(x * y / 255), computed as t = x*y + 128,
//                  (t + (t >> 8)) >> 8      (exact for all 8-bit x, y).
// (ONE, ONE_MINUS_SRC_ALPHA) is therefore byte for byte pixman's OVER,
// (ONE, ZERO) its SRC.
//
// Clipping: the target's bounds always; a scissor rect (pushScissor, in the
// target's points, nested rects intersect); clip masks (ClippingNode): draws
// between beginClipMask and endClipMask write only the mask (pixels whose
// fragment alpha is > alphaThreshold, or every covered pixel when the
// threshold is >= 1), then until popClipMask draws reach only pixels inside
// every active mask (outside, for an inverted one). clear() fills the whole
// target and ignores scissor and masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Texture2D;
class GLProgramState;

// round(x * y / 255) for 8-bit x, y.
inline constexpr uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Each byte of a packed pixel times a (0..255), rounded: mul255 on every
// channel at once (pixman's UN8x4_MUL_UN8).
inline constexpr uint32_t mulPixel(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((x >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// One textured quad. The quad covers localRect in its node's space; tex*
// give the texel-space coordinates (pixels, (0,0) the top-left corner of
// texel row 0) of three of the quad's corners: local bottom-left,
// bottom-right and top-left. Any parallelogram mapping works (flips, rotated
// sprite-sheet frames).
struct TexturedQuad {
    Texture2D* texture = nullptr;
    Rect localRect;
    Vec2 texBL, texBR, texTL;
    AffineTransform transform;  // node space -> target points (the model-view)
    Color4B color{255, 255, 255, 255};  // vertex colour (see vertexColor)
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    const GLProgramState* programState = nullptr;  // null or default: the default routine
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // ---- targets ----
    void pushRenderTarget(uint32_t* pixels, int width, int height,
                          const AffineTransform& view = AffineTransform::IDENTITY);
    // A texture as target (render textures).
    void pushRenderTarget(Texture2D* texture, const AffineTransform& view = AffineTransform::IDENTITY);
    void popRenderTarget();
    size_t getRenderTargetDepth() const { return m_targets.size(); }
    int getTargetWidth() const;
    int getTargetHeight() const;
    uint32_t* getTargetPixels() const;
    const AffineTransform& getTargetView() const;

    // Fills the whole target with one premultiplied colour.
    void clear(const Color4B& color);
    void clear(float r, float g, float b, float a);

    // Executes queued work: nothing, drawing is immediate.
    void render() {}

    // ---- drawing ----
    void drawQuad(const TexturedQuad& quad);
    // The common case: a texture sub-rectangle (pixels, top-left origin)
    // over a quad of quadSize points at the node's origin. Flips mirror the
    // texture on the quad.
    void drawTexturedQuad(Texture2D* texture, const Rect& texRectPixels, const Size& quadSize,
                          const AffineTransform& transform, const Color4B& vertexColor,
                          const BlendFunc& blend, const GLProgramState* state = nullptr,
                          bool flippedX = false, bool flippedY = false);
    // A rect of one colour (layers). `color` is the fragment colour as it
    // enters blending (LayerColor passes its straight colour with
    // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)).
    void drawSolidQuad(const Rect& localRect, const AffineTransform& transform, const Color4B& color,
                       const BlendFunc& blend);
    // Filled triangles (count a multiple of 3) and a simple polygon (any
    // shape, non-zero winding), one colour each, by pixel centre.
    void drawTriangles(const Vec2* vertices, size_t count, const AffineTransform& transform,
                       const Color4B& color, const BlendFunc& blend);
    void drawPolygon(const Vec2* vertices, size_t count, const AffineTransform& transform,
                     const Color4B& color, const BlendFunc& blend);

    // ---- clipping ----
    void pushScissor(const Rect& rectInPoints);
    void popScissor();
    bool isScissorEnabled() const;

    void beginClipMask(float alphaThreshold = 1.0f, bool inverted = false);
    void endClipMask();
    void popClipMask();

    // ---- helpers ----
    // Vertex colour of a sprite: colour x opacity; RGB also x opacity when
    // the texture is premultiplied (so the quad fades as a whole).
    static Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultipliedTexture);
    // Draw calls that reached the rasteriser since construction (tests).
    uint64_t getDrawCount() const { return m_drawCount; }

    struct Target;
    struct Mask;

private:
    Target* current() const;

    std::vector<Target*> m_targets;
    uint64_t m_drawCount = 0;
};

}  // namespace engine
