// The software rasteriser. Work is done span by span: for every covered row
// the span's source pixels are fetched (a pointer straight into the texture
// when the quad maps texels 1:1, otherwise sampled into a small buffer),
// modulated by the vertex colour and combined into the target by one of the
// blend kernels. The kernels for the common factor pairs are specialised
// (SSE2 where the compiler targets it, which every x86-64 does); every other
// pair goes through the generic per-channel rule, with identical results.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Sampling.h"
#include "engine/render/Texture2D.h"

namespace engine {

using namespace sampling;

namespace {

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    IRect intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

constexpr int kSpanChunk = 256;
// Draws covering at least this many pixels are split over the draw workers.
constexpr int64_t kParallelPixels = 65536;

enum class Mode { Src, Over, AlphaOver, Erase, Generic };

Mode modeFor(const BlendFunc& bf) {
    if (bf.src == GL_ONE_ && bf.dst == GL_ZERO_) return Mode::Src;
    if (bf.src == GL_ONE_ && bf.dst == GL_ONE_MINUS_SRC_ALPHA_) return Mode::Over;
    if (bf.src == GL_SRC_ALPHA_ && bf.dst == GL_ONE_MINUS_SRC_ALPHA_) return Mode::AlphaOver;
    if (bf.src == GL_ZERO_ && bf.dst == GL_SRC_ALPHA_) return Mode::Erase;
    return Mode::Generic;
}

// ---- packed helpers (two channels in one 32-bit word, 8 bits apart) ----

// Saturating per-byte add.
inline uint32_t addPixel(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0x00ff00ffu) + (y & 0x00ff00ffu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    rb &= 0x00ff00ffu;
    uint32_t ag = ((x >> 8) & 0x00ff00ffu) + ((y >> 8) & 0x00ff00ffu);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    ag &= 0x00ff00ffu;
    return rb | (ag << 8);
}

// Per-channel product with a colour (tint): each channel by its own factor.
inline uint32_t mulPixelColor(uint32_t x, const Color4B& c) {
    return packRGBA(mul255(texelR(x), c.r), mul255(texelG(x), c.g), mul255(texelB(x), c.b), mul255(texelA(x), c.a));
}

inline uint32_t factorFor(unsigned f, uint32_t s, uint32_t d, int ch) {
    auto byte = [](uint32_t p, int c) { return (p >> (c * 8)) & 0xffu; };
    switch (f) {
        case GL_ZERO_: return 0;
        case GL_ONE_: return 255;
        case GL_SRC_COLOR_: return byte(s, ch);
        case GL_ONE_MINUS_SRC_COLOR_: return 255 - byte(s, ch);
        case GL_SRC_ALPHA_: return byte(s, 3);
        case GL_ONE_MINUS_SRC_ALPHA_: return 255 - byte(s, 3);
        case GL_DST_ALPHA_: return byte(d, 3);
        case GL_ONE_MINUS_DST_ALPHA_: return 255 - byte(d, 3);
        case GL_DST_COLOR_: return byte(d, ch);
        case GL_ONE_MINUS_DST_COLOR_: return 255 - byte(d, ch);
        default: return 0;
    }
}

inline uint32_t blendGeneric(uint32_t s, uint32_t d, const BlendFunc& bf) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const uint32_t sc = (s >> (ch * 8)) & 0xffu, dc = (d >> (ch * 8)) & 0xffu;
        uint32_t v = mul255(sc, factorFor(bf.src, s, d, ch)) + mul255(dc, factorFor(bf.dst, s, d, ch));
        out |= std::min<uint32_t>(v, 255u) << (ch * 8);
    }
    return out;
}

inline uint32_t blendOne(uint32_t s, uint32_t d, Mode mode, const BlendFunc& bf) {
    switch (mode) {
        case Mode::Src: return s;
        case Mode::Over: return addPixel(s, mulPixel(d, 255 - (s >> 24)));
        case Mode::AlphaOver: {
            const uint32_t sa = s >> 24;
            return addPixel(mulPixel(s, sa), mulPixel(d, 255 - sa));
        }
        case Mode::Erase: return mulPixel(d, s >> 24);
        case Mode::Generic: return blendGeneric(s, d, bf);
    }
    return d;
}

#if defined(__SSE2__)
inline __m128i mul255x8(__m128i x, __m128i a) {
    __m128i t = _mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}
inline __m128i alphaBroadcast(__m128i x16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Four pixels: src * m (m as 8 x 16-bit), unpacked halves.
inline void mulHalves(__m128i v, __m128i m, __m128i& lo, __m128i& hi) {
    const __m128i z = _mm_setzero_si128();
    lo = mul255x8(_mm_unpacklo_epi8(v, z), m);
    hi = mul255x8(_mm_unpackhi_epi8(v, z), m);
}
#endif

#if defined(__SSE2__)
// dst = src + dst * (255 - src alpha), four pixels; exact for every source,
// opaque and clear ones included (mul255(d, 0) = 0, mul255(d, 255) = d).
inline void over4(uint32_t* dst, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    // 255 - alpha in both 16-bit halves of each pixel's 32-bit lane
    __m128i na = _mm_xor_si128(_mm_srli_epi32(s, 24), _mm_set1_epi32(0xff));
    na = _mm_or_si128(na, _mm_slli_epi32(na, 16));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i dlo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(na, na));
    const __m128i dhi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(na, na));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi)));
}

// Premultiplied over; returns how many pixels were done. Sixteen pixels are
// tested at once: all clear is skipped, all opaque copied, anything else
// blended without further branches (translucent pictures never take the
// shortcuts, and a branch per four pixels costs them more than it saves;
// brush edges change case every few pixels and mispredict).
inline int overFullSSE(uint32_t* dst, const uint32_t* src, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    auto load = [src](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j)); };
    auto store = [dst](int j, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), v); };
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i s0 = load(i), s1 = load(i + 4), s2 = load(i + 8), s3 = load(i + 12);
        const __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xffff) continue;  // all clear
        const __m128i all = _mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, ones)) & 0x8888) == 0x8888) {  // all opaque
            store(i, s0);
            store(i + 4, s1);
            store(i + 8, s2);
            store(i + 12, s3);
            continue;
        }
        over4(dst + i, s0);
        over4(dst + i + 4, s1);
        over4(dst + i + 8, s2);
        over4(dst + i + 12, s3);
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i s = load(i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & 0x8888) == 0x8888) {
            store(i, s);
            continue;
        }
        over4(dst + i, s);
    }
    return i;
}

// Over with the source scaled by k first (a global opacity).
inline int overScaledSSE(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k16 = _mm_set1_epi16(short(k));
    const __m128i ff16 = _mm_set1_epi16(0xff);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;  // all transparent
        __m128i slo, shi;
        mulHalves(s, k16, slo, shi);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i dlo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphaBroadcast(slo), ff16));
        const __m128i dhi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphaBroadcast(shi), ff16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_adds_epu8(_mm_packus_epi16(slo, shi), _mm_packus_epi16(dlo, dhi)));
    }
    return i;
}
#endif

inline void overTail(uint32_t* dst, const uint32_t* src, int i, int n, uint32_t k) {
    for (; i < n; ++i) {
        const uint32_t s = k == 255 ? src[i] : mulPixel(src[i], k);
        const uint32_t a = s >> 24;
        if (a == 255) dst[i] = s;
        else if (s != 0) dst[i] = addPixel(s, mulPixel(dst[i], 255 - a));
    }
}

// dst[i] = blend(src[i] * k, dst[i]) with a uniform factor k (255 = none).
void combineSpan(uint32_t* dst, const uint32_t* src, int n, Mode mode, const BlendFunc& bf, uint32_t k) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    const __m128i k16 = _mm_set1_epi16(short(k));
    const __m128i ff16 = _mm_set1_epi16(0xff);
    if (mode == Mode::Src && k == 255) {
        std::memcpy(dst, src, size_t(n) * 4);
        return;
    }
    if (mode == Mode::Src) {
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i lo, hi;
            mulHalves(s, k16, lo, hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        }
    } else if (mode == Mode::Over && k == 255) {
        i = overFullSSE(dst, src, n);
    } else if (mode == Mode::Over) {
        i = overScaledSSE(dst, src, n, k);
    } else if (mode == Mode::AlphaOver) {
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i slo, shi;
            if (k == 255) {
                if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, alphaBytes), zero)) & 0x8888) == 0x8888)
                    continue;  // all alpha 0: dst * 1 + src * 0
                slo = _mm_unpacklo_epi8(s, zero);
                shi = _mm_unpackhi_epi8(s, zero);
            } else {
                mulHalves(s, k16, slo, shi);
            }
            __m128i alo = alphaBroadcast(slo), ahi = alphaBroadcast(shi);
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            __m128i dlo = mul255x8(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alo, ff16));
            __m128i dhi = mul255x8(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(ahi, ff16));
            slo = mul255x8(slo, alo);
            shi = mul255x8(shi, ahi);
            __m128i out = _mm_adds_epu8(_mm_packus_epi16(slo, shi), _mm_packus_epi16(dlo, dhi));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
        }
    } else if (mode == Mode::Erase) {
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i slo, shi;
            if (k == 255) {
                slo = _mm_unpacklo_epi8(s, zero);
                shi = _mm_unpackhi_epi8(s, zero);
            } else {
                mulHalves(s, k16, slo, shi);
            }
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            __m128i dlo = mul255x8(_mm_unpacklo_epi8(d, zero), alphaBroadcast(slo));
            __m128i dhi = mul255x8(_mm_unpackhi_epi8(d, zero), alphaBroadcast(shi));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(dlo, dhi));
        }
    }
#endif
    if (k == 255) {
        switch (mode) {
            case Mode::Src:
                for (; i < n; ++i) dst[i] = src[i];
                return;
            case Mode::Over:
                for (; i < n; ++i) {
                    const uint32_t s = src[i];
                    const uint32_t a = s >> 24;
                    if (a == 255) dst[i] = s;
                    else if (s != 0) dst[i] = addPixel(s, mulPixel(dst[i], 255 - a));
                }
                return;
            default:
                for (; i < n; ++i) dst[i] = blendOne(src[i], dst[i], mode, bf);
                return;
        }
    }
    for (; i < n; ++i) dst[i] = blendOne(mulPixel(src[i], k), dst[i], mode, bf);
}

// Many rows of one run length (blits): the premultiplied over kernels run
// without a call per row.
void combineRows(uint32_t* dst, ptrdiff_t dstStep, const uint32_t* src, ptrdiff_t srcStep, int n, int rows,
                 Mode mode, const BlendFunc& bf, uint32_t k) {
#if defined(__SSE2__)
    // Straight copies: a 64-byte loop beats a memcpy call per row here.
    if (mode == Mode::Src && k == 255) {
        const uintptr_t nextSrc = uintptr_t(srcStep * ptrdiff_t(sizeof(uint32_t)));
        const uintptr_t nextDst = uintptr_t(dstStep * ptrdiff_t(sizeof(uint32_t)));
        for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
            int i = 0;
            for (; i + 16 <= n; i += 16) {
                // The next row's lines are fetched while this one is copied:
                // one of the two walks runs against the rows (pictures are
                // stored top row first, targets bottom row first) and the
                // hardware's stream detection starts over on every row.
                // (After the last row this names lines past the buffers:
                // prefetches never fault, and the address is computed as an
                // integer so no pointer leaves its array.)
                // (Into L2: a row ahead is used after ~80 lines of other traffic.)
                _mm_prefetch(reinterpret_cast<const char*>(uintptr_t(src + i) + nextSrc), _MM_HINT_T1);
                _mm_prefetch(reinterpret_cast<const char*>(uintptr_t(dst + i) + nextDst), _MM_HINT_T1);
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 12));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), c);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 12), d);
            }
            for (; i < n; ++i) dst[i] = src[i];
        }
        return;
    }
#endif
    if (mode == Mode::Over) {
        for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
            int i = 0;
#if defined(__SSE2__)
            // The target row two ahead is requested before this one is
            // blended: brush stamps are short rows scattered over a canvas
            // larger than the cache, so every row starts with misses the
            // hardware cannot foresee (rows run downwards in memory).
            if (r + 2 < rows)
                for (int j = 0; j < n; j += 16)
                    _mm_prefetch(reinterpret_cast<const char*>(dst + 2 * dstStep + j), _MM_HINT_T0);
#endif
#if defined(__SSE2__)
            i = k == 255 ? overFullSSE(dst, src, n) : overScaledSSE(dst, src, n, k);
#endif
            overTail(dst, src, i, n, k);
        }
        return;
    }
    for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) combineSpan(dst, src, n, mode, bf, k);
}

// dst[i] = blend(c, dst[i]) for one constant source pixel.
void combineConst(uint32_t* dst, uint32_t c, int n, Mode mode, const BlendFunc& bf) {
    if (mode == Mode::Src || (mode == Mode::Over && (c >> 24) == 255)) {
        std::fill(dst, dst + n, c);
        return;
    }
    if (mode == Mode::Over && c == 0) return;
    uint32_t buf[kSpanChunk];
    std::fill(buf, buf + std::min(n, kSpanChunk), c);
    while (n > 0) {
        const int m = std::min(n, kSpanChunk);
        combineSpan(dst, buf, m, mode, bf, 255);
        dst += m;
        n -= m;
    }
}

// ---- sampling ----

// Range of pixel indices i whose centre i + 0.5 satisfies lo <= k*x + m < hi.
// Returns false when empty.
bool solveRange(double k, double m, double lo, double hi, int& i0, int& i1) {
    auto inside = [&](int i) {
        const double v = k * (i + 0.5) + m;
        return v >= lo && v < hi;
    };
    if (k == 0) {
        if (m >= lo && m < hi) return true;  // leave the range as it is
        return false;
    }
    double a = (lo - m) / k, b = (hi - m) / k;
    if (a > b) std::swap(a, b);
    const double fa = std::ceil(a - 0.5) - 1, fb = std::floor(b - 0.5) + 1;
    if (!(fa <= i1 + 1.0) || !(fb >= i0 - 1.0)) return false;  // also rejects NaN
    int c0 = int(std::max<double>(fa, i0 - 1)), c1 = int(std::min<double>(fb, i1 + 1));
    while (c0 <= c1 && !inside(c0)) ++c0;
    while (c1 >= c0 && !inside(c1)) --c1;
    c0 = std::max(c0, i0);
    c1 = std::min(c1, i1);
    if (c0 > c1) return false;
    i0 = c0;
    i1 = c1;
    return true;
}

// Runs rows(y0, y1) over [begin, end): in bands on the draw workers when
// `split`, else at once on this thread.
template <class Rows>
void runRows(bool split, int begin, int end, Rows&& rows) {
    if (!split || render_workers::threadCount() <= 1) {
        rows(begin, end);
        return;
    }
    // Bands of a few dozen rows: small enough that a thread slowed down by
    // the machine's load leaves its share to the others.
    const int chunk = std::max(8, (end - begin) / (render_workers::threadCount() * 4));
    render_workers::run(begin, end, chunk, std::function<void(int, int)>(rows));
}

}  // namespace

struct Renderer::Mask {
    std::vector<uint8_t> bits;
    bool inverted = false;
};

struct Renderer::Target {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    AffineTransform view;
    std::vector<IRect> scissors;
    std::vector<Mask> masks;  // active masks (tested)
    Mask* writing = nullptr;  // the mask being written, if any
    float writeThreshold = 1.0f;
    bool writingInverted = false;

    IRect clip() const {
        IRect r{0, 0, width, height};
        if (!scissors.empty()) r = r.intersect(scissors.back());
        return r;
    }
    bool masked() const { return writing != nullptr || !masks.empty(); }
    bool passesMasks(size_t index) const {
        for (const auto& m : masks) {
            const bool in = m.bits[index] != 0;
            if (in == m.inverted) return false;
        }
        return true;
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() {
    for (auto* t : m_targets) delete t;
}

Renderer::Target* Renderer::current() const { return m_targets.empty() ? nullptr : m_targets.back(); }

void Renderer::pushRenderTarget(uint32_t* pixels, int width, int height, const AffineTransform& view) {
    auto* t = new Target();
    if (pixels && width > 0 && height > 0) {
        t->pixels = pixels;
        t->width = width;
        t->height = height;
    }
    t->view = view;
    m_targets.push_back(t);
}

void Renderer::pushRenderTarget(Texture2D* texture, const AffineTransform& view) {
    if (!texture) {
        pushRenderTarget(nullptr, 0, 0, view);
        return;
    }
    pushRenderTarget(texture->getMutablePixels(), texture->getPixelsWide(), texture->getPixelsHigh(), view);
}

void Renderer::popRenderTarget() {
    if (m_targets.empty()) {
        log("Renderer: popRenderTarget without a target");
        return;
    }
    delete m_targets.back();
    m_targets.pop_back();
}

int Renderer::getTargetWidth() const { return current() ? current()->width : 0; }
int Renderer::getTargetHeight() const { return current() ? current()->height : 0; }
uint32_t* Renderer::getTargetPixels() const { return current() ? current()->pixels : nullptr; }
const AffineTransform& Renderer::getTargetView() const {
    return current() ? current()->view : AffineTransform::IDENTITY;
}

void Renderer::clear(const Color4B& c) {
    Target* t = current();
    if (!t || !t->pixels) return;
    std::fill(t->pixels, t->pixels + size_t(t->width) * size_t(t->height), packRGBA(c.r, c.g, c.b, c.a));
}

void Renderer::clear(float r, float g, float b, float a) {
    clear(Color4B(floatToByte(r), floatToByte(g), floatToByte(b), floatToByte(a)));
}

Color4B Renderer::vertexColor(const Color3B& color, uint8_t opacity, bool premultipliedTexture) {
    if (premultipliedTexture)
        return Color4B(uint8_t(mul255(color.r, opacity)), uint8_t(mul255(color.g, opacity)),
                       uint8_t(mul255(color.b, opacity)), opacity);
    return Color4B(color.r, color.g, color.b, opacity);
}

bool Renderer::isScissorEnabled() const { return current() && !current()->scissors.empty(); }

void Renderer::pushScissor(const Rect& r) {
    Target* t = current();
    if (!t) return;
    const Vec2 p0 = t->view.apply(r.origin);
    const Vec2 p1 = t->view.apply(Vec2(r.getMaxX(), r.getMaxY()));
    const double xa = std::min(p0.x, p1.x), xb = std::max(p0.x, p1.x);
    const double ya = std::min(p0.y, p1.y), yb = std::max(p0.y, p1.y);
    auto first = [](double v) { return int(std::max(-1e9, std::min(1e9, std::ceil(v - 0.5)))); };
    IRect ir{first(xa), first(ya), first(xb), first(yb)};
    if (!t->scissors.empty()) ir = ir.intersect(t->scissors.back());
    t->scissors.push_back(ir);
}

void Renderer::popScissor() {
    Target* t = current();
    if (!t || t->scissors.empty()) {
        log("Renderer: popScissor without a scissor");
        return;
    }
    t->scissors.pop_back();
}

void Renderer::beginClipMask(float alphaThreshold, bool inverted) {
    Target* t = current();
    if (!t) return;
    if (t->writing) {
        log("Renderer: beginClipMask while a mask is being written");
        return;
    }
    t->masks.push_back(Mask{std::vector<uint8_t>(size_t(t->width) * size_t(t->height), 0), inverted});
    // The mask being written is the last one; it is not tested while written.
    t->writing = &t->masks.back();
    t->writeThreshold = alphaThreshold;
    t->writingInverted = inverted;
}

void Renderer::endClipMask() {
    Target* t = current();
    if (!t || !t->writing) {
        log("Renderer: endClipMask without beginClipMask");
        return;
    }
    t->writing = nullptr;
}

void Renderer::popClipMask() {
    Target* t = current();
    if (!t || t->masks.empty()) {
        log("Renderer: popClipMask without a mask");
        return;
    }
    if (t->writing == &t->masks.back()) t->writing = nullptr;
    t->masks.pop_back();
}

// ---------------------------------------------------------------- quads

namespace {

// Per-pixel tail for masked targets and custom routines: writes one source
// pixel (already final) at index `idx`, honouring mask writing and testing.
inline void writeMasked(Renderer::Target* t, size_t idx, uint32_t s, Mode mode, const BlendFunc& bf);

}  // namespace

void Renderer::drawTexturedQuad(Texture2D* texture, const Rect& texRect, const Size& quadSize,
                                const AffineTransform& transform, const Color4B& vertexColor,
                                const BlendFunc& blend, const GLProgramState* state, bool flippedX,
                                bool flippedY) {
    TexturedQuad q;
    q.texture = texture;
    q.localRect = Rect(0, 0, quadSize.width, quadSize.height);
    double l = texRect.getMinX(), r = texRect.getMaxX(), top = texRect.getMinY(), bottom = texRect.getMaxY();
    if (flippedX) std::swap(l, r);
    if (flippedY) std::swap(top, bottom);
    q.texBL = Vec2(l, bottom);
    q.texBR = Vec2(r, bottom);
    q.texTL = Vec2(l, top);
    q.transform = transform;
    q.color = vertexColor;
    q.blend = blend;
    q.programState = state;
    drawQuad(q);
}

void Renderer::drawQuad(const TexturedQuad& q) {
    Target* t = current();
    if (!t || !t->pixels) return;
    const Rect& lr = q.localRect;
    if (!(lr.size.width > 0) || !(lr.size.height > 0)) return;
    const AffineTransform m = t->view.concat(q.transform);
    const double det = m.a * m.d - m.b * m.c;
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return;
    const AffineTransform inv = m.inverse();  // target pixel -> local

    // Bounding box of the quad in target pixels, clipped.
    const Vec2 c0 = m.apply(lr.origin), c1 = m.apply(Vec2(lr.getMaxX(), lr.getMinY()));
    const Vec2 c2 = m.apply(Vec2(lr.getMinX(), lr.getMaxY())), c3 = m.apply(Vec2(lr.getMaxX(), lr.getMaxY()));
    const double bx0 = std::min({c0.x, c1.x, c2.x, c3.x}), bx1 = std::max({c0.x, c1.x, c2.x, c3.x});
    const double by0 = std::min({c0.y, c1.y, c2.y, c3.y}), by1 = std::max({c0.y, c1.y, c2.y, c3.y});
    IRect clip = t->clip();
    auto clampCoord = [](double v) { return std::max(-1e9, std::min(1e9, v)); };
    IRect box{int(std::floor(clampCoord(bx0))), int(std::floor(clampCoord(by0))), int(std::ceil(clampCoord(bx1))),
              int(std::ceil(clampCoord(by1)))};
    clip = clip.intersect(box);
    if (clip.empty()) return;
    ++m_drawCount;

    // local -> texel: T(l) = texBL + (l.x - x0)/w * (texBR - texBL) + (l.y - y0)/h * (texTL - texBL)
    const double w = lr.size.width, h = lr.size.height;
    const Vec2 ex = (q.texBR - q.texBL) / w, ey = (q.texTL - q.texBL) / h;
    AffineTransform lt;  // local -> texel
    lt.a = ex.x;
    lt.b = ex.y;
    lt.c = ey.x;
    lt.d = ey.y;
    lt.tx = q.texBL.x - ex.x * lr.origin.x - ey.x * lr.origin.y;
    lt.ty = q.texBL.y - ex.y * lr.origin.x - ey.y * lr.origin.y;
    const AffineTransform pt = lt.concat(inv);  // pixel -> texel

    Texture2D* tex = q.texture;
    const bool hasTexture = tex && tex->getPixelsWide() > 0 && tex->getPixelsHigh() > 0;
    const GLProgram* program = q.programState ? q.programState->getGLProgram() : nullptr;
    const FragmentRoutine* routine = program ? program->getFragmentRoutine() : nullptr;
    const bool colourOnly = program && program->isColourOnly();
    const Mode mode = modeFor(q.blend);
    const Color4B vc = q.color;
    const bool uniformColour = vc.r == vc.a && vc.g == vc.a && vc.b == vc.a;
    const uint32_t vcPacked = packRGBA(vc.r, vc.g, vc.b, vc.a);

    // Draws that cannot change a pixel (invisible layers and sprites: a
    // zero source under over, a clear colour under alpha over) are common
    // in the game's scenes and cost a whole-screen pass each at large frame
    // sizes. A mask being written still needs their coverage.
    if (!routine && !t->writing) {
        const bool clearSource = vc.a == 0 && (mode == Mode::AlphaOver || (mode == Mode::Over && vcPacked == 0));
        if (clearSource) return;
    }

    FragmentFunction fragment;
    SpanFunction spanFn;
    if (routine) {
        FragmentSetup setup;
        setup.state = q.programState;
        setup.texture = tex;
        if (const SpanRoutine* spans = program->getSpanRoutine()) spanFn = (*spans)(setup);
        if (!spanFn) {
            fragment = (*routine)(setup);
            if (!fragment) return;
        }
    }
    const Color4F vcf(vc.r / 255.0f, vc.g / 255.0f, vc.b / 255.0f, vc.a / 255.0f);
    const float invTexW = hasTexture ? 1.0f / float(tex->getPixelsWide()) : 0.0f;
    const float invTexH = hasTexture ? 1.0f / float(tex->getPixelsHigh()) : 0.0f;

    Sampler sampler;
    if (hasTexture) {
        sampler.pixels = tex->getPixels();
        sampler.w = tex->getPixelsWide();
        sampler.h = tex->getPixelsHigh();
        sampler.linear = tex->isAntialiased();
    }
    const int64_t du = toFixed(pt.a), dv = toFixed(pt.b);
    const bool unitStep = (du == kOne || du == -kOne) && dv == 0;
    const bool masked = t->masked();

    // Axis-aligned quads (no rotation or skew) cover a rectangle of pixels:
    // solve its columns and rows once instead of per row.
    const bool axisAligned = inv.b == 0 && inv.c == 0;
    int ax0 = clip.x0, ax1 = clip.x1 - 1, ay0 = clip.y0, ay1 = clip.y1 - 1;
    if (axisAligned) {
        if (!solveRange(inv.a, inv.tx, lr.getMinX(), lr.getMaxX(), ax0, ax1)) return;
        if (!solveRange(inv.d, inv.ty, lr.getMinY(), lr.getMaxY(), ay0, ay1)) return;
    }

    // Large draws are split into bands of rows over the draw workers: every
    // row below is computed from its own y alone, so the bytes do not depend
    // on the split. Custom routines always run on the calling thread.
    const bool parallel = !routine && int64_t(ax1 - ax0 + 1) * int64_t(ay1 - ay0 + 1) >= kParallelPixels;

    // Blit: an upright quad at scale 1 on whole pixels, the default routine
    // with one opacity factor: every row is a straight run of texels.
    if (axisAligned && pt.b == 0 && pt.c == 0 && pt.a == 1 && (pt.d == 1 || pt.d == -1) && !routine && !masked &&
        hasTexture && !colourOnly && uniformColour) {
        const int64_t u0 = toFixed(pt.a * (ax0 + 0.5) + pt.tx);
        const int64_t v0 = toFixed(pt.d * (ay0 + 0.5) + pt.ty);
        const int n = ax1 - ax0 + 1;
        const int tx0 = int(u0 >> 32), tyFirst = int(v0 >> 32);
        const int tyLast = tyFirst + (pt.d > 0 ? 1 : -1) * (ay1 - ay0);
        if ((u0 & 0xffffffffLL) == kHalf && (v0 & 0xffffffffLL) == kHalf && tx0 >= 0 && tx0 + n <= sampler.w &&
            std::min(tyFirst, tyLast) >= 0 && std::max(tyFirst, tyLast) < sampler.h && n > 0) {
            // Rows go in the order that reads the texture forwards (upright
            // pictures run against the target's rows): streams prefetch better.
            const int rows = ay1 - ay0 + 1;
            const ptrdiff_t tw = ptrdiff_t(sampler.w), dw = ptrdiff_t(t->width);
            const uint32_t* src = sampler.pixels + ptrdiff_t(std::min(tyFirst, tyLast)) * tw + tx0;
            uint32_t* dst = t->pixels + ptrdiff_t(pt.d > 0 ? ay0 : ay1) * dw + ax0;
            const ptrdiff_t dstep = pt.d > 0 ? dw : -dw;
            runRows(parallel, 0, rows, [&](int r0, int r1) {
                combineRows(dst + r0 * dstep, dstep, src + ptrdiff_t(r0) * tw, tw, n, r1 - r0, mode, q.blend, vc.a);
            });
            return;
        }
    }

#if defined(__SSE2__)
    const bool rowTables = axisAligned && sampler.linear && dv == 0 && pt.c == 0 && ay1 > ay0;
#endif
    runRows(parallel, ay0, ay1 + 1, [&](int yFrom, int yTo) {
    uint32_t buf[kSpanChunk];
#if defined(__SSE2__)
    Sampler::RowTable table;
#endif
    for (int y = yFrom; y < yTo; ++y) {
        const double yc = y + 0.5;
        int i0 = ax0, i1 = ax1;
        // local x and y along this row: k * x + m
        if (!axisAligned) {
            if (!solveRange(inv.a, inv.c * yc + inv.tx, lr.getMinX(), lr.getMaxX(), i0, i1)) continue;
            if (!solveRange(inv.b, inv.d * yc + inv.ty, lr.getMinY(), lr.getMaxY(), i0, i1)) continue;
        }
        uint32_t* row = t->pixels + size_t(y) * size_t(t->width);
        const double xs = i0 + 0.5;
        const double tu = pt.a * xs + pt.c * yc + pt.tx, tv = pt.b * xs + pt.d * yc + pt.ty;
        if (!(std::fabs(tu) < 1e9 && std::fabs(tv) < 1e9)) continue;
        int64_t u = toFixed(tu), v = toFixed(tv);
        int n = i1 - i0 + 1;
        int x = i0;

        if (spanFn) {
            uint8_t keep[kSpanChunk];
            FragmentSpan span;
            span.du = du;
            span.dv = dv;
            span.invTexW = invTexW;
            span.invTexH = invTexH;
            span.y = float(yc);
            span.color = vcf;
            span.colorBytes = vc;
            const size_t rowIndex = size_t(y) * size_t(t->width);
            while (n > 0) {
                const int m = std::min(n, kSpanChunk);
                span.u = u;
                span.v = v;
                span.x = x;
                span.n = m;
                spanFn(span, buf, keep);
                if (masked) {
                    for (int i = 0; i < m; ++i)
                        if (keep[i]) writeMasked(t, rowIndex + size_t(x + i), buf[i], mode, q.blend);
                } else {
                    // Runs of kept pixels go through the blend kernels.
                    for (int i = 0; i < m;) {
                        if (!keep[i]) {
                            ++i;
                            continue;
                        }
                        int j = i + 1;
                        while (j < m && keep[j]) ++j;
                        combineSpan(row + x + i, buf + i, j - i, mode, q.blend, 255);
                        i = j;
                    }
                }
                u += du * m;
                v += dv * m;
                x += m;
                n -= m;
            }
            continue;
        }
        if (routine || masked) {
            for (; n > 0; --n, ++x, u += du, v += dv) {
                uint32_t s;
                if (routine) {
                    Fragment f;
                    f.u = fragmentCoord(u, invTexW);
                    f.v = fragmentCoord(v, invTexH);
                    f.x = float(x + 0.5);
                    f.y = float(yc);
                    f.color = vcf;
                    Color4F out;
                    if (!fragment(f, out)) continue;  // discard
                    s = packRGBA(floatToByte(out.r), floatToByte(out.g), floatToByte(out.b), floatToByte(out.a));
                } else if (!hasTexture || colourOnly) {
                    s = vcPacked;
                } else {
                    s = sampler.linear ? sampler.filtered(u, v) : sampler.nearest(u, v);
                    s = uniformColour ? (vc.a == 255 ? s : mulPixel(s, vc.a)) : mulPixelColor(s, vc);
                }
                writeMasked(t, size_t(y) * size_t(t->width) + size_t(x), s, mode, q.blend);
            }
            continue;
        }
        if (!hasTexture || colourOnly) {
            combineConst(row + x, vcPacked, n, mode, q.blend);
            continue;
        }
        // 1:1 texel walk: a whole-texel step and sample points on texel centres.
        if (unitStep && (u & 0xffffffffLL) == kHalf && (v & 0xffffffffLL) == kHalf) {
            const int tx0 = int(u >> 32), ty0 = int(v >> 32);
            const int txLast = du > 0 ? tx0 + n - 1 : tx0 - (n - 1);
            if (ty0 >= 0 && ty0 < sampler.h && std::min(tx0, txLast) >= 0 && std::max(tx0, txLast) < sampler.w) {
                const uint32_t* src = sampler.pixels + size_t(ty0) * size_t(sampler.w);
                if (du > 0 && uniformColour) {
                    combineSpan(row + x, src + tx0, n, mode, q.blend, vc.a);
                    continue;
                }
                // mirrored or tinted: gather into the buffer
                while (n > 0) {
                    const int m = std::min(n, kSpanChunk);
                    int tx = int(u >> 32);
                    for (int i = 0; i < m; ++i, tx += (du > 0 ? 1 : -1)) buf[i] = src[tx];
                    if (!uniformColour)
                        for (int i = 0; i < m; ++i) buf[i] = mulPixelColor(buf[i], vc);
                    combineSpan(row + x, buf, m, mode, q.blend, uniformColour ? vc.a : 255);
                    u += du * m;
                    x += m;
                    n -= m;
                }
                continue;
            }
        }
#if defined(__SSE2__)
        // Upright filtered rows all start at the same u: one table serves them.
        if (rowTables && x == ax0 && n == ax1 - ax0 + 1) {
            if (table.n == 0) sampler.buildRowTable(table, n, u, du);
            if (table.u == u) {
                for (int first = 0; n > 0;) {
                    const int m = std::min(n, kSpanChunk);
                    sampler.fetchTableRow(table, buf, first, m, v);
                    if (!uniformColour)
                        for (int i = 0; i < m; ++i) buf[i] = mulPixelColor(buf[i], vc);
                    combineSpan(row + x, buf, m, mode, q.blend, uniformColour ? vc.a : 255);
                    first += m;
                    x += m;
                    n -= m;
                }
                continue;
            }
        }
#endif
        while (n > 0) {
            const int m = std::min(n, kSpanChunk);
            sampler.fetch(buf, m, u, v, du, dv);
            if (!uniformColour)
                for (int i = 0; i < m; ++i) buf[i] = mulPixelColor(buf[i], vc);
            combineSpan(row + x, buf, m, mode, q.blend, uniformColour ? vc.a : 255);
            u += du * m;
            v += dv * m;
            x += m;
            n -= m;
        }
    }
    });
}

namespace {

inline void writeMasked(Renderer::Target* t, size_t idx, uint32_t s, Mode mode, const BlendFunc& bf) {
    if (t->writing) {
        const bool pass = t->writeThreshold >= 1.0f || float(s >> 24) / 255.0f > t->writeThreshold;
        // Masks written while others are active only mark pixels inside those.
        bool outer = true;
        for (const auto& m : t->masks) {
            if (&m == t->writing) continue;
            if ((m.bits[idx] != 0) == m.inverted) outer = false;
        }
        if (pass && outer) t->writing->bits[idx] = 1;
        return;
    }
    if (!t->passesMasks(idx)) return;
    t->pixels[idx] = blendOne(s, t->pixels[idx], mode, bf);
}

}  // namespace

void Renderer::drawSolidQuad(const Rect& localRect, const AffineTransform& transform, const Color4B& color,
                             const BlendFunc& blend) {
    TexturedQuad q;
    q.texture = nullptr;
    q.localRect = localRect;
    q.transform = transform;
    q.color = color;
    q.blend = blend;
    drawQuad(q);
}

// ---------------------------------------------------------------- polygons

void Renderer::drawPolygon(const Vec2* vertices, size_t count, const AffineTransform& transform, const Color4B& color,
                           const BlendFunc& blend) {
    Target* t = current();
    if (!t || !t->pixels || !vertices || count < 3) return;
    const AffineTransform m = t->view.concat(transform);
    std::vector<Vec2> p(count);
    double y0 = 1e300, y1 = -1e300;
    for (size_t i = 0; i < count; ++i) {
        p[i] = m.apply(vertices[i]);
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    IRect clip = t->clip();
    const int ry0 = std::max(clip.y0, int(std::max(-1e9, std::ceil(y0 - 0.5))));
    const int ry1 = std::min(clip.y1, int(std::min(1e9, std::ceil(y1 - 0.5))));
    if (ry0 >= ry1 || clip.empty()) return;
    ++m_drawCount;
    const Mode mode = modeFor(blend);
    const uint32_t c = packRGBA(color.r, color.g, color.b, color.a);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = ry0; y < ry1; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < count; ++i) {
            const Vec2& a = p[i];
            const Vec2& b = p[(i + 1) % count];
            if (a.y == b.y) continue;
            const bool up = a.y < b.y;
            const double lo = up ? a.y : b.y, hi = up ? b.y : a.y;
            if (yc < lo || yc >= hi) continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            xs.push_back({x, up ? 1 : -1});
        }
        if (xs.size() < 2) continue;
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            winding += xs[k].dir;
            if (winding == 0) continue;
            int a = int(std::max(-1e9, std::ceil(xs[k].x - 0.5)));
            int b = int(std::min(1e9, std::ceil(xs[k + 1].x - 0.5)));  // exclusive
            a = std::max(a, clip.x0);
            b = std::min(b, clip.x1);
            if (a >= b) continue;
            if (t->masked()) {
                for (int x = a; x < b; ++x) writeMasked(t, size_t(y) * size_t(t->width) + size_t(x), c, mode, blend);
            } else {
                combineConst(t->pixels + size_t(y) * size_t(t->width) + size_t(a), c, b - a, mode, blend);
            }
        }
    }
}

void Renderer::drawTriangles(const Vec2* vertices, size_t count, const AffineTransform& transform,
                             const Color4B& color, const BlendFunc& blend) {
    if (!vertices) return;
    for (size_t i = 0; i + 2 < count; i += 3) drawPolygon(vertices + i, 3, transform, color, blend);
}

}  // namespace engine
