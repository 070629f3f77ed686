// Texel sampling shared by the rasteriser and texture2D() (internal).
//
// Coordinates are texel space in 32.32 fixed point: (0,0) is the top-left
// corner of texel row 0, texel (x, y) covers [x, x+1) x [y, y+1).
// - nearest: the texel containing the point, clamped to the edge;
// - bilinear: the four texel centres around the point, 7-bit weights
//   (the fraction truncated to 1/128), per channel floor(sum / 65536) with
//   weights scaled to 256 x 256: pixman's own bilinear rule, so filtered
//   results agree with it up to coordinate rounding. Clamped to the edge.
#pragma once

#include <cmath>
#include <climits>
#include <cstdint>
#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sampling {

// 32.32 fixed point.
constexpr int64_t kOne = int64_t(1) << 32;
constexpr int64_t kHalf = int64_t(1) << 31;

inline int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Bilinear interpolation with 7-bit weights; per channel floor(sum / 65536).
inline uint32_t bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t wx7, uint32_t wy7) {
    const uint64_t dx = wx7 << 1, dy = wy7 << 1;
    const uint64_t wbr = dx * dy, wtr = dx * (256 - dy), wbl = (256 - dx) * dy, wtl = (256 - dx) * (256 - dy);
    auto spreadEven = [](uint32_t p) -> uint64_t { return uint64_t(p & 0xffu) | (uint64_t(p & 0xff0000u) << 16); };
    auto spreadOdd = [](uint32_t p) -> uint64_t {
        return uint64_t((p >> 8) & 0xffu) | (uint64_t((p >> 8) & 0xff0000u) << 16);
    };
    const uint64_t e = spreadEven(tl) * wtl + spreadEven(tr) * wtr + spreadEven(bl) * wbl + spreadEven(br) * wbr;
    const uint64_t o = spreadOdd(tl) * wtl + spreadOdd(tr) * wtr + spreadOdd(bl) * wbl + spreadOdd(br) * wbr;
    const uint32_t r = uint32_t((e >> 16) & 0xff), b = uint32_t((e >> 48) & 0xff);
    const uint32_t g = uint32_t((o >> 16) & 0xff), a = uint32_t((o >> 48) & 0xff);
    return r | (g << 8) | (b << 16) | (a << 24);
}

struct Sampler {
    const uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    bool linear = false;

    uint32_t nearest(int64_t u, int64_t v) const {
        const int x = clampi(int(u >> 32), 0, w - 1), y = clampi(int(v >> 32), 0, h - 1);
        return pixels[size_t(y) * size_t(w) + size_t(x)];
    }
    uint32_t filtered(int64_t u, int64_t v) const {
        const int64_t su = u - kHalf, sv = v - kHalf;
        const int x0 = int(su >> 32), y0 = int(sv >> 32);
        const uint32_t wx = uint32_t((su >> 25) & 0x7f), wy = uint32_t((sv >> 25) & 0x7f);
        const int xa = clampi(x0, 0, w - 1), xb = clampi(x0 + 1, 0, w - 1);
        const int ya = clampi(y0, 0, h - 1), yb = clampi(y0 + 1, 0, h - 1);
        const uint32_t* ra = pixels + size_t(ya) * size_t(w);
        const uint32_t* rb = pixels + size_t(yb) * size_t(w);
        return bilinear(ra[xa], ra[xb], rb[xa], rb[xb], wx, wy);
    }
#if defined(__SSE2__)
    // Bilinear along a row of constant v (upright quads). The vertical blend
    // of every texel column the row touches is done once into `cols`
    // (16-bit lanes, column c at cols[(c - cmin) * 4]); each pixel then
    // needs one 16-byte load for its column pair and the horizontal blend,
    // and four pixels are packed and stored together. Same arithmetic as
    // bilinear(), so the same bytes.
    void fetchRow(uint32_t* out, int n, int64_t u, int64_t v, int64_t du) const {
        const __m128i zero = _mm_setzero_si128();
        const int64_t sv = v - kHalf;
        const int y0 = int(sv >> 32);
        const int wy = int((sv >> 25) & 0x7f);
        const uint32_t* ra = pixels + size_t(clampi(y0, 0, h - 1)) * size_t(w);
        const uint32_t* rb = pixels + size_t(clampi(y0 + 1, 0, h - 1)) * size_t(w);
        // Left columns x0 of the pair (clamped to [-1, w-1], which samples
        // the same clamped texels) over the run; u moves monotonically.
        const int64_t suFirst = u - kHalf, suLast = suFirst + du * (n - 1);
        const int cmin = clampi(int(std::min(suFirst, suLast) >> 32), -1, w - 1);
        const int cmax = clampi(int(std::max(suFirst, suLast) >> 32), -1, w - 1) + 1;  // right column
        const int ncols = cmax - cmin + 1;
        alignas(16) int16_t local[4 * 264];
        std::vector<int16_t> heap;
        int16_t* cols = local;
        if (ncols > 264) {
            heap.resize(size_t(ncols) * 4);
            cols = heap.data();
        }
        const __m128i wyi = _mm_set1_epi16(short(128 - wy)), wyv = _mm_set1_epi16(short(wy));
        int c = cmin;
        auto vert = [&](__m128i top, __m128i bot) {
            return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wyi),
                                 _mm_mullo_epi16(_mm_unpacklo_epi8(bot, zero), wyv));
        };
        for (; c <= cmax && c < 0; ++c)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(cols + (c - cmin) * 4),
                             vert(_mm_cvtsi32_si128(int(ra[0])), _mm_cvtsi32_si128(int(rb[0]))));
        for (; c + 1 <= cmax && c + 1 < w; c += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cols + (c - cmin) * 4),
                             vert(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + c)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rb + c))));
        for (; c <= cmax; ++c) {
            const int cc = clampi(c, 0, w - 1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(cols + (c - cmin) * 4),
                             vert(_mm_cvtsi32_si128(int(ra[cc])), _mm_cvtsi32_si128(int(rb[cc]))));
        }
        auto one = [&](int64_t uu) {
            const int64_t su = uu - kHalf;
            const int x0 = clampi(int(su >> 32), cmin, cmax - 1);
            const int wx = int((su >> 25) & 0x7f);
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + (x0 - cmin) * 4));
            const __m128i pairs = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
            return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (128 - wx))), 14);
        };
        int i = 0;
        for (; i + 4 <= n; i += 4, u += 4 * du) {
            const __m128i p0 = one(u), p1 = one(u + du), p2 = one(u + 2 * du), p3 = one(u + 3 * du);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3)));
        }
        for (; i < n; ++i, u += du) {
            const __m128i p = _mm_packs_epi32(one(u), zero);
            out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
        }
    }
#endif

#if defined(__SSE2__)
    // Upright quads step u the same way on every row: the left column and
    // the horizontal weights of each pixel are solved once per quad
    // (buildRowTable) and each row only blends its texel columns vertically,
    // four columns a step, into one array the pixels then read a column pair
    // from (fetchTableRow). Same arithmetic as bilinear().
    struct Lanes {
        __m128i v;
    };
    struct RowTable {
        int64_t u = 0, du = 0;
        int n = 0, cmin = 0, cmax = 0;  // left columns of the pairs, [cmin, cmax]
        int64_t v = INT64_MIN;          // the row whose columns are in `cols`
        std::vector<int32_t> index;     // per pixel: its left column's offset in `cols` (int16 units)
        std::vector<Lanes> weights;     // per pixel: (128 - wx, wx) in each 32-bit lane
        std::vector<int16_t> cols;      // per column cmin..cmax+1: the vertical blend, 4 x 16 bits
    };
    void buildRowTable(RowTable& t, int n, int64_t u, int64_t du) const {
        t.u = u;
        t.du = du;
        t.n = n;
        t.v = INT64_MIN;
        const int64_t suFirst = u - kHalf, suLast = suFirst + du * (n - 1);
        t.cmin = clampi(int(std::min(suFirst, suLast) >> 32), -1, w - 1);
        t.cmax = clampi(int(std::max(suFirst, suLast) >> 32), -1, w - 1);
        t.index.resize(size_t(n));
        t.weights.resize(size_t(n));
        // Room for the last column pair's 16-byte read and a 4-column step past the end.
        t.cols.resize(size_t(t.cmax - t.cmin + 2 + 4) * 4);
        for (int i = 0; i < n; ++i, u += du) {
            const int64_t su = u - kHalf;
            t.index[size_t(i)] = (clampi(int(su >> 32), t.cmin, t.cmax) - t.cmin) * 4;
            const int wx = int((su >> 25) & 0x7f);
            t.weights[size_t(i)].v = _mm_set1_epi32((wx << 16) | (128 - wx));
        }
    }
    void fetchTableRow(RowTable& t, uint32_t* out, int first, int m, int64_t v) const {
        const __m128i zero = _mm_setzero_si128();
        if (t.v != v) {
            t.v = v;
            const int64_t sv = v - kHalf;
            const int y0 = int(sv >> 32);
            const int wy = int((sv >> 25) & 0x7f);
            const uint32_t* ra = pixels + size_t(clampi(y0, 0, h - 1)) * size_t(w);
            const uint32_t* rb = pixels + size_t(clampi(y0 + 1, 0, h - 1)) * size_t(w);
            const __m128i wyi = _mm_set1_epi16(short(128 - wy)), wyv = _mm_set1_epi16(short(wy));
            int16_t* cols = t.cols.data();
            auto vert = [&](__m128i top, __m128i bot) {
                return _mm_add_epi16(_mm_mullo_epi16(top, wyi), _mm_mullo_epi16(bot, wyv));
            };
            const int last = t.cmax + 1;
            int c = t.cmin;
            for (; c <= last && c < 0; ++c)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(cols + (c - t.cmin) * 4),
                                 vert(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ra[0])), zero),
                                      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(rb[0])), zero)));
            for (; c + 3 <= last && c + 3 < w; c += 4) {
                const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + c));
                const __m128i bot = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + c));
                int16_t* at = cols + (c - t.cmin) * 4;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                                 vert(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bot, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8),
                                 vert(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bot, zero)));
            }
            for (; c <= last; ++c) {
                const int cc = clampi(c, 0, w - 1);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(cols + (c - t.cmin) * 4),
                                 vert(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ra[cc])), zero),
                                      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(rb[cc])), zero)));
            }
        }
        const int32_t* index = t.index.data() + first;
        const Lanes* weights = t.weights.data() + first;
        const int16_t* cols = t.cols.data();
        auto one = [&](int i) {
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + index[i]));
            const __m128i pairs = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
            return _mm_srli_epi32(_mm_madd_epi16(pairs, weights[i].v), 14);
        };
        int i = 0;
        for (; i + 4 <= m; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(_mm_packs_epi32(one(i), one(i + 1)), _mm_packs_epi32(one(i + 2), one(i + 3))));
        for (; i < m; ++i) {
            const __m128i p = _mm_packs_epi32(one(i), zero);
            out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
        }
    }
#endif

#if defined(__SSE2__)
    // Whether the point's four bilinear texels all lie inside the texture.
    bool innerPair(int64_t u, int64_t v) const {
        const int64_t x0 = (u - kHalf) >> 32, y0 = (v - kHalf) >> 32;  // uncast: no wrap
        return x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h;
    }
    template <bool CheckEdges>
    void fetchSteps(uint32_t* out, int n, int64_t u, int64_t v, int64_t du, int64_t dv) const {
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < n; ++i, u += du, v += dv) {
            const int64_t su = u - kHalf, sv = v - kHalf;
            const int x0 = int(su >> 32), y0 = int(sv >> 32);
            if (CheckEdges && (x0 < 0 || y0 < 0 || x0 + 1 >= w || y0 + 1 >= h)) {
                out[i] = filtered(u, v);  // at the edge: clamp
                continue;
            }
            const int wx = int((su >> 25) & 0x7f), wy = int((sv >> 25) & 0x7f);
            const uint32_t* ra = pixels + size_t(y0) * size_t(w) + size_t(x0);
            // Same arithmetic as bilinear(): vertical then horizontal, exact.
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra)), zero);
            const __m128i bot = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + w)), zero);
            const __m128i vert = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(128 - wy))),
                                               _mm_mullo_epi16(bot, _mm_set1_epi16(short(wy))));
            const __m128i pairs = _mm_unpacklo_epi16(vert, _mm_srli_si128(vert, 8));
            __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (128 - wx)));
            sum = _mm_srli_epi32(sum, 14);
            sum = _mm_packs_epi32(sum, sum);
            out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
        }
    }
#endif

    void fetch(uint32_t* out, int n, int64_t u, int64_t v, int64_t du, int64_t dv) const {
        if (linear) {
#if defined(__SSE2__)
            if (dv == 0) {
                fetchRow(out, n, u, v, du);
                return;
            }
            // Texel coordinates move monotonically along a span, so the
            // pixels whose four texels lie inside form one run: only the
            // ends before and after it (a quad's edge pixels, usually one
            // or two) need the per-pixel edge test.
            int first = 0, last = n;
            while (first < n && !innerPair(u + du * first, v + dv * first)) ++first;
            while (last > first && !innerPair(u + du * (last - 1), v + dv * (last - 1))) --last;
            fetchSteps<true>(out, first, u, v, du, dv);
            fetchSteps<false>(out + first, last - first, u + du * first, v + dv * first, du, dv);
            fetchSteps<true>(out + last, n - last, u + du * last, v + dv * last, du, dv);
#else
            for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = filtered(u, v);
#endif
        } else {
            for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = nearest(u, v);
        }
    }
};

// Round to nearest, halves away from zero (llround without the call).
inline int64_t toFixed(double v) {
    const double f = v * 4294967296.0;
    return int64_t(f >= 0 ? f + 0.5 : f - 0.5);
}


}  // namespace engine::sampling
