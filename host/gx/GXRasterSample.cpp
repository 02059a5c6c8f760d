// Texture sampling: wrap modes, nearest and bilinear filters, mip filters,
// the level of detail from a 2 x 2 quad with bias, bias clamp, min/max LOD
// and edge LOD, and anisotropy as extra taps along the longer axis.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

inline s32 Wrap(s32 i, s32 n, u32 mode) {
    if (mode == GX_REPEAT) return (n & (n - 1)) == 0 ? i & (n - 1) : ((i % n) + n) % n;
    if (mode == GX_MIRROR) {
        const s32 m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    return std::clamp(i, 0, n - 1);
}

struct Sum {
    u32 c[4] = {};
    void add(GXColor v, u32 w) { c[0] += v.r * w, c[1] += v.g * w, c[2] += v.b * w, c[3] += v.a * w; }
    // Divides by 2^shift, rounding to nearest.
    GXColor get(u32 shift) const {
        const u32 half = shift ? 1u << (shift - 1) : 0;
        return {u8((c[0] + half) >> shift), u8((c[1] + half) >> shift), u8((c[2] + half) >> shift),
                u8((c[3] + half) >> shift)};
    }
};

// (a (256 - w) + b w) / 256 per channel, rounded to nearest, for four
// colours side by side: each channel pair (a, b) against (256 - w, w) in
// one multiply-add.
inline __m128i MixLanes(__m128i x, __m128i y, u32 w) {
    const __m128i zero = _mm_setzero_si128(), weights = _mm_set1_epi32(s32(w << 16 | (256 - w))),
                  half = _mm_set1_epi32(128);
    auto mixed = [&](__m128i pairs) {
        return _mm_packs_epi32(
            _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), weights), half), 8),
            _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), weights), half), 8));
    };
    return _mm_packus_epi16(mixed(_mm_unpacklo_epi8(x, y)), mixed(_mm_unpackhi_epi8(x, y)));
}

inline __m128i Load(const GXColor c[4]) {
    static_assert(sizeof(GXColor) == 4);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
}
inline void Store(GXColor c[4], __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(c), v); }

// The colours of the pixels in a mask kept, the others cleared.
constexpr struct MaskLanes {
    u32 lanes[16][4];
    constexpr MaskLanes() : lanes() {
        for (u32 k = 0; k < 16; ++k)
            for (u32 p = 0; p < 4; ++p) lanes[k][p] = (k >> p & 1) ? ~0u : 0u;
    }
} MASKS;
inline __m128i Masked(__m128i v, u32 mask) {
    return _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(MASKS.lanes[mask & 15])));
}

// A coordinate of four pixels in texels, kept in a range where integer
// conversion is safe: not finite reads 0 (x - x is then not 0), the rest is
// clamped to +-2^23.
inline __m128 Texels(__m128 coord, f32 size) {
    const __m128 x = _mm_mul_ps(coord, _mm_set1_ps(size));
    const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), _mm_setzero_ps());
    return _mm_and_ps(_mm_min_ps(_mm_max_ps(x, _mm_set1_ps(-8388608.0f)), _mm_set1_ps(8388608.0f)), finite);
}

// floor(x) of values within +-2^23, exactly.
inline __m128i Floor(__m128 x) {
    const __m128i i = _mm_cvttps_epi32(x);
    return _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), x)));
}

// A coordinate of four pixels in texels, less half a texel, split into the
// texel below (floor) and the weight of the next in 1/256, rounded with
// halves up. Every step is exact in single precision.
inline void Split(__m128 coord, f32 size, __m128i* whole, __m128i* weight) {
    const __m128 fx = _mm_sub_ps(Texels(coord, size), _mm_set1_ps(0.5f));
    const __m128i i = Floor(fx);
    const __m128 v = _mm_mul_ps(_mm_sub_ps(fx, _mm_cvtepi32_ps(i)), _mm_set1_ps(256.0f));
    const __m128i vi = _mm_cvttps_epi32(v);
    const __m128 rest = _mm_sub_ps(v, _mm_cvtepi32_ps(vi));
    *whole = i;
    *weight = _mm_sub_epi32(vi, _mm_castps_si128(_mm_cmpge_ps(rest, _mm_set1_ps(0.5f))));
}

inline bool PowerOfTwo(s32 n) { return (n & (n - 1)) == 0; }
// Wraps that take a few lane operations: clamp, and repeat on a side of a
// power of two.
inline bool QuickWrap(u32 mode, s32 n) { return mode != GX_MIRROR && (mode != GX_REPEAT || PowerOfTwo(n)); }

// Each pixel's two texels along an axis of n texels, the first at index i
// and the next at i + 1, under a quick wrap (as Wrap() does).
[[gnu::always_inline]] inline void QuickWrapAxis(__m128i i, s32 n, u32 mode, __m128i* a, __m128i* b) {
    const __m128i j = _mm_add_epi32(i, _mm_set1_epi32(1)), last = _mm_set1_epi32(n - 1);
    if (mode == GX_REPEAT) {
        *a = _mm_and_si128(i, last), *b = _mm_and_si128(j, last);
        return;
    }
    // Clamp: below 0 reads 0 (a negative index's sign bits clear it),
    // beyond the last reads the last.
    auto clamp = [&](__m128i v) {
        v = _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
        const __m128i over = _mm_cmpgt_epi32(v, last);
        return _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, v));
    };
    *a = clamp(i), *b = clamp(j);
}

// The same under any wrap.
void WrapAxis(__m128i i, s32 n, u32 mode, __m128i* a, __m128i* b) {
    if (QuickWrap(mode, n)) return QuickWrapAxis(i, n, mode, a, b);
    const __m128i j = _mm_add_epi32(i, _mm_set1_epi32(1)), last = _mm_set1_epi32(n - 1);
    if (PowerOfTwo(n)) {
        // Mirror: the index within two periods; the second runs back, and
        // 2n - 1 - m is 2n - 1 with m's bits flipped.
        const __m128i period = _mm_set1_epi32(2 * n - 1);
        auto mirror = [&](__m128i v) {
            const __m128i m = _mm_and_si128(v, period);
            return _mm_xor_si128(m, _mm_and_si128(_mm_cmpgt_epi32(m, last), period));
        };
        *a = mirror(i), *b = mirror(j);
        return;
    }
    alignas(16) s32 x[4], wa[4], wb[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(x), i);
    for (u32 p = 0; p < 4; ++p) wa[p] = Wrap(x[p], n, mode), wb[p] = Wrap(x[p] + 1, n, mode);
    *a = _mm_load_si128(reinterpret_cast<const __m128i*>(wa)), *b = _mm_load_si128(reinterpret_cast<const __m128i*>(wb));
}

// Rows times a row's texels, lane by lane (the low 32 bits of each product).
inline __m128i RowOffsets(__m128i rows, s32 w) {
    const __m128i width = _mm_set1_epi32(w);
    const __m128i even = _mm_mul_epu32(rows, width), odd = _mm_mul_epu32(_mm_srli_si128(rows, 4), width);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// Each pixel's texel columns (xa, xb) and rows (ya, yb, as offsets) of a
// w x h level under wrap modes other than a repeat on sides of a power of two.
[[gnu::noinline]] void Wrapped(__m128i x0, __m128i y0, s32 w, s32 h, u32 wrapS, u32 wrapT, __m128i* xa, __m128i* xb,
                               __m128i* ya, __m128i* yb) {
    WrapAxis(x0, w, wrapS, xa, xb);
    WrapAxis(y0, h, wrapT, ya, yb);
    *ya = RowOffsets(*ya, w), *yb = RowOffsets(*yb, w);
}

// The bilinear footprint of a w x h level at a quad's coordinates. Every
// pixel of the quad, drawn or not: a pixel outside the triangle still has a
// coordinate within the clamp, so its texels lie in the level.
[[gnu::always_inline]] inline void Footprint(const f32 s[4], const f32 t[4], s32 w, s32 h, u32 wrapS, u32 wrapT,
                                             GXRasterFootprint* f) {
    __m128i x0, y0, wx, wy;
    Split(_mm_loadu_ps(s), f32(w), &x0, &wx);
    Split(_mm_loadu_ps(t), f32(h), &y0, &wy);
    const __m128i one = _mm_set1_epi32(1);
    // Each axis wraps once for both of its texels; a repeat on sides of a
    // power of two is a mask.
    __m128i xa, xb, ya, yb;  // rows as offsets
    if (QuickWrap(wrapS, w) && QuickWrap(wrapT, h)) {
        // Render targets are clamped and seldom of a power of two.
        QuickWrapAxis(x0, w, wrapS, &xa, &xb);
        QuickWrapAxis(y0, h, wrapT, &ya, &yb);
        if (PowerOfTwo(w)) {
            const __m128i row = _mm_cvtsi32_si128(std::countr_zero(u32(w)));
            ya = _mm_sll_epi32(ya, row), yb = _mm_sll_epi32(yb, row);
        } else {
            ya = RowOffsets(ya, w), yb = RowOffsets(yb, w);
        }
    } else {
        Wrapped(x0, y0, w, h, wrapS, wrapT, &xa, &xb, &ya, &yb);
    }
    __m128i* texel = reinterpret_cast<__m128i*>(f->texel);
    _mm_store_si128(texel + 0, _mm_add_epi32(ya, xa)), _mm_store_si128(texel + 1, _mm_add_epi32(ya, xb));
    _mm_store_si128(texel + 2, _mm_add_epi32(yb, xa)), _mm_store_si128(texel + 3, _mm_add_epi32(yb, xb));
    f->adjacent = _mm_movemask_epi8(_mm_cmpeq_epi32(xb, _mm_add_epi32(xa, one))) == 0xFFFF;
    // A pass that draws a texture texel for texel samples at the texels'
    // centres: the sum is the first texel times 2^16, which rounds to it.
    f->centred = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(wx, wy), _mm_setzero_si128())) == 0xFFFF;
    // Across, each pixel's weight over the four lanes of its channels;
    // down, each pixel's pair of weights four times.
    const __m128i whole = _mm_set1_epi16(256);
    for (u32 k = 0; k < 2; ++k) {
        const __m128i pair = k ? _mm_shuffle_epi32(wx, 0xFA) : _mm_shuffle_epi32(wx, 0x50);
        const __m128i second = _mm_or_si128(pair, _mm_slli_epi32(pair, 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(f->across[k][0]), _mm_sub_epi16(whole, second));
        _mm_store_si128(reinterpret_cast<__m128i*>(f->across[k][1]), second);
    }
    const __m128i pairs = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), wy), _mm_slli_epi32(wy, 16));
    __m128i* down = reinterpret_cast<__m128i*>(f->down);
    _mm_store_si128(down + 0, _mm_shuffle_epi32(pairs, 0x00)), _mm_store_si128(down + 1, _mm_shuffle_epi32(pairs, 0x55));
    _mm_store_si128(down + 2, _mm_shuffle_epi32(pairs, 0xAA)), _mm_store_si128(down + 3, _mm_shuffle_epi32(pairs, 0xFF));
    std::memcpy(f->s, s, sizeof f->s), std::memcpy(f->t, t, sizeof f->t);
    f->w = w, f->h = h, f->wrapS = wrapS, f->wrapT = wrapT;
    f->valid = true;
}

// Two pixels' texels of a row (corners k and k + 1) as the first of each
// pixel, then the second.
template <bool ADJACENT>
[[gnu::always_inline]] inline __m128i Row(const GXColor* base, const GXRasterFootprint& f, u32 k, u32 p) {
    auto four = [base](u32 at) {
        u32 v;
        std::memcpy(&v, base + at, 4);
        return _mm_cvtsi32_si128(s32(v));
    };
    if (ADJACENT) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + f.texel[k][p]));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + f.texel[k][p + 1]));
        return _mm_unpacklo_epi32(a, b);
    }
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(four(f.texel[k][p]), four(f.texel[k][p + 1])),
                              _mm_unpacklo_epi32(four(f.texel[k + 1][p]), four(f.texel[k + 1][p + 1])));
}

// Bilinear with weights in 1/256 of a texel, for two pixels in 16-bit
// lanes: the two rows mixed across, then down, which is the four-texel
// weighted sum exactly. A row's sum a (256 - w) + b w is at most 255 x 256
// and so fits a lane (products taken modulo 2^16 add up to it exactly).
// Down, each row less 2^15 fits a signed lane, so one multiply-add takes
// a pixel's channels: (top - 2^15)(256 - v) + (bottom - 2^15) v is the sum
// less 2^23, and the sum is rounded as (sum + 2^15) >> 16.
template <bool ADJACENT>
[[gnu::always_inline]] inline __m128i BilinearPair(const GXColor* base, const GXRasterFootprint& f, u32 pair) {
    const __m128i zero = _mm_setzero_si128(), sign = _mm_set1_epi16(-0x8000);
    const __m128i* across = reinterpret_cast<const __m128i*>(f.across[pair]);
    const __m128i* down = reinterpret_cast<const __m128i*>(f.down[pair]);
    auto mixed = [&](__m128i row) {
        return _mm_xor_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(row, zero), across[0]),
                                           _mm_mullo_epi16(_mm_unpackhi_epi8(row, zero), across[1])),
                             sign);
    };
    const __m128i top = mixed(Row<ADJACENT>(base, f, 0, 2 * pair)), bottom = mixed(Row<ADJACENT>(base, f, 2, 2 * pair));
    const __m128i round = _mm_set1_epi32((1 << 23) + (1 << 15));
    const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi16(top, bottom), down[0]);
    const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi16(top, bottom), down[1]);
    return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(first, round), 16),
                           _mm_srli_epi32(_mm_add_epi32(second, round), 16));
}

// A level's bilinear reads for the quad's four pixels through its
// footprint, in 16-bit lanes: pixels 0 and 1, then 2 and 3. Only the pairs
// in PAIRS (bit 0 the first, bit 1 the second) are read; the others read 0.
struct Lanes {
    __m128i low, high;
};
template <u32 PAIRS, bool ADJACENT>
[[gnu::always_inline]] inline Lanes BilinearPairs(const GXColor* base, const GXRasterFootprint& f) {
    return {PAIRS & 1 ? BilinearPair<ADJACENT>(base, f, 0) : _mm_setzero_si128(),
            PAIRS & 2 ? BilinearPair<ADJACENT>(base, f, 1) : _mm_setzero_si128()};
}
template <u32 PAIRS>
[[gnu::always_inline]] inline Lanes Bilinear(const GXRasterTexture& tex, u32 level, const GXRasterFootprint& f) {
    const GXColor* base = tex.texels.data() + tex.offset[level];
    return f.adjacent ? BilinearPairs<PAIRS, true>(base, f) : BilinearPairs<PAIRS, false>(base, f);
}

// The footprint of a level at a quad's coordinates, kept in `f` for the
// quad's next read of a level of that size and wrap at the same coordinates.
[[gnu::always_inline]] inline void FootprintFor(const GXRasterTexture& tex, const GXHostTexMap& m, u32 level,
                                                const f32 s[4], const f32 t[4], GXRasterFootprint* f) {
    const s32 w = s32(tex.levelWidth[level]), h = s32(tex.levelHeight[level]);
    if (!f->valid || f->w != w || f->h != h || f->wrapS != m.wrapS || f->wrapT != m.wrapT ||
        std::memcmp(f->s, s, sizeof f->s) || std::memcmp(f->t, t, sizeof f->t))
        Footprint(s, t, w, h, m.wrapS, m.wrapT, f);
}

// The texel under each pixel of a quad.
GX_RASTER_PIXEL_PATH __m128i Nearest(const GXRasterTexture& tex, const GXHostTexMap& m, u32 level, const f32 s[4], const f32 t[4]) {
    const GXColor* texels = &tex.texels[tex.offset[level]];
    const s32 w = s32(tex.levelWidth[level]), h = s32(tex.levelHeight[level]);
    __m128i x, y, next;
    WrapAxis(Floor(Texels(_mm_loadu_ps(s), f32(w))), w, m.wrapS, &x, &next);
    WrapAxis(Floor(Texels(_mm_loadu_ps(t), f32(h))), h, m.wrapT, &y, &next);
    alignas(16) s32 at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi32(RowOffsets(y, w), x));
    const GXColor out[4] = {texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]]};
    return Load(out);
}

// What a level of detail reads, decided once for a quad: one level, or two
// mixed with weight `mix` in 1/256.
struct Plan {
    u32 l0 = 0, l1 = 0, mix = 0;
    bool bilinear = false;
};

// Fills in `plan` (read by the sampler straight after, so written in place).
[[gnu::always_inline]] inline void PlanFor(const GXRasterTexture& tex, const GXHostTexMap& m, f32 lod, Plan* plan) {
    const u32 last = tex.levels - 1;
    plan->l0 = plan->l1 = plan->mix = 0;
    if (lod <= 0 || m.minFilter <= GX_LINEAR) {
        const u32 filter = lod <= 0 ? m.magFilter : m.minFilter;
        plan->bilinear = filter != GX_NEAR;
        return;
    }
    plan->bilinear = m.minFilter == GX_LIN_MIP_NEAR || m.minFilter == GX_LIN_MIP_LIN;
    if (m.minFilter == GX_NEAR_MIP_NEAR || m.minFilter == GX_LIN_MIP_NEAR) {
        plan->l0 = std::min(u32(lod + 0.5f), last);
        return;
    }
    // Between two levels, weighed in 1/256.
    plan->l0 = std::min(u32(lod), last);
    plan->l1 = std::min(plan->l0 + 1, last);
    if (plan->l0 != plan->l1) plan->mix = u32(GXRasterRound((lod - f32(plan->l0)) * 256.0f));
}

// The footprints of the levels a plan reads (the first's, then the second's).
[[gnu::always_inline]] inline void Footprints(const GXRasterTexture& tex, const GXHostTexMap& m, const Plan& plan,
                                              const f32 s[4], const f32 t[4], GXRasterFootprint footprint[2]) {
    FootprintFor(tex, m, plan.l0, s, t, &footprint[0]);
    if (plan.mix) FootprintFor(tex, m, plan.l1, s, t, &footprint[1]);
}

// A planned read through two levels' footprints (the first's, then the
// second's): the levels mixed as MixLanes does, in 16-bit lanes, where
// a (256 - w) + b w + 128 stays within 65,408.
template <u32 PAIRS = 3>
[[gnu::always_inline]] inline __m128i Read(const GXRasterTexture& tex, const Plan& plan, const GXRasterFootprint footprint[2]) {
    if (footprint[0].centred && !plan.mix) {
        // Each pixel's texel as it is (pixels outside the pairs read 0).
        const GXColor* base = tex.texels.data() + tex.offset[plan.l0];
        const u32* at = footprint[0].texel[0];
        auto texel = [&](u32 p) {
            u32 v;
            std::memcpy(&v, base + at[p], 4);
            return s32(v);
        };
        return _mm_setr_epi32(PAIRS & 1 ? texel(0) : 0, PAIRS & 1 ? texel(1) : 0, PAIRS & 2 ? texel(2) : 0,
                              PAIRS & 2 ? texel(3) : 0);
    }
    Lanes a = Bilinear<PAIRS>(tex, plan.l0, footprint[0]);
    if (plan.mix) {
        const Lanes b = Bilinear<PAIRS>(tex, plan.l1, footprint[1]);
        const __m128i second = _mm_set1_epi16(s16(plan.mix)), first = _mm_set1_epi16(s16(256 - plan.mix)),
                      half = _mm_set1_epi16(128);
        auto mixed = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, first), _mm_mullo_epi16(y, second)), half), 8);
        };
        a.low = mixed(a.low, b.low), a.high = mixed(a.high, b.high);
    }
    return _mm_packus_epi16(a.low, a.high);
}

// A quad's four pixels read as planned; bilinear reads keep their
// footprints in `footprint`.
GX_RASTER_PIXEL_PATH __m128i Planned(const GXRasterTexture& tex, const GXHostTexMap& m, const Plan& plan, const f32 s[4], const f32 t[4],
                GXRasterFootprint footprint[2]) {
    if (!plan.bilinear) {
        const __m128i a = Nearest(tex, m, plan.l0, s, t);
        return plan.mix ? MixLanes(a, Nearest(tex, m, plan.l1, s, t), plan.mix) : a;
    }
    Footprints(tex, m, plan, s, t, footprint);
    return Read(tex, plan, footprint);
}

f32 Length(f32 x, f32 y) { return std::sqrt(x * x + y * y); }

}  // namespace

namespace {

// The level of detail of a quad: the differences across it in level-0
// texels, the longer axis (or diagonal) with its anisotropic taps, bias,
// bias clamp and min/max LOD.
// log2 of the level of detail's length, remembered for the thread's next
// quad: neighbouring quads of a triangle often measure the same length.
f32 Log2(f32 x) {
    thread_local f32 last = -1.0f, result = 0;  // no length is negative
    if (std::bit_cast<u32>(x) != std::bit_cast<u32>(last)) last = x, result = std::log2(x);
    return result;
}

[[gnu::always_inline]] inline void LevelOfDetail(const GXRasterTexture& tex, const GXHostTexMap& m, const f32* ls,
                                                 const f32* lt, GXRasterLodMemo* out) {
    const f32 w = f32(tex.width), h = f32(tex.height);
    const f32 dx[2] = {(ls[1] - ls[0]) * w, (lt[1] - lt[0]) * h}, dy[2] = {(ls[2] - ls[0]) * w, (lt[2] - lt[0]) * h};
    const u32 maxTaps = m.maxAniso == GX_ANISO_4 ? 4 : m.maxAniso == GX_ANISO_2 ? 2 : 1;
    f32 major, minor = 0;
    const f32* axis = dx;
    if (maxTaps == 1) {
        // The square root keeps order (and takes a NaN through as std::max
        // does), so the longer axis is the root of the larger square.
        major = std::sqrt(std::max(dx[0] * dx[0] + dx[1] * dx[1], dy[0] * dy[0] + dy[1] * dy[1]));
    } else {
        const f32 lx = Length(dx[0], dx[1]), ly = Length(dy[0], dy[1]);
        major = std::max(lx, ly), minor = std::min(lx, ly);
        axis = lx >= ly ? dx : dy;
    }
    if (m.edgeLOD) {
        // The diagonals count too, scaled to one pixel's length.
        const f32 d1 = Length((ls[3] - ls[0]) * w, (lt[3] - lt[0]) * h),
                  d2 = Length((ls[2] - ls[1]) * w, (lt[2] - lt[1]) * h);
        major = std::max({major, d1 * 0.70710678f, d2 * 0.70710678f});
    }
    // Anisotropy: up to 2 or 4 taps along the longer axis, the level chosen
    // for the axis's length divided by the taps.
    u32 taps = 1;
    if (maxTaps > 1 && minor > 0 && std::isfinite(major)) {
        const f32 ratio = major / minor;
        taps = ratio >= 4 && maxTaps >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    }
    // One tap leaves the length as it is (and takes no division).
    f32 lambda = major > 0 && std::isfinite(major) ? Log2(taps == 1 ? major : major / f32(taps)) : -1000.0f;
    f32 lod = lambda + m.lodBias;
    // Bias clamp: a bias never sharpens a minified texture past level 0.
    if (m.biasClamp && lambda > 0) lod = std::max(lod, 0.0f);
    lod = std::clamp(lod, m.minLOD, std::max(m.minLOD, m.maxLOD));
    if (!std::isfinite(lod)) lod = 0;
    // No texture has more levels than this: beyond it every LOD reads the last.
    out->lod = std::min(lod, 64.0f);
    out->taps = taps;
    out->axis[0] = axis[0], out->axis[1] = axis[1];
}

// How a quad reads a readable texture, once its level of detail is known.
enum class Reads {
    FOOTPRINTS,  // bilinear, through the footprints left in the memo
    QUAD,        // one read of the quad's coordinates, as planned
    TAPS,        // anisotropic taps
};

// Works out what a quad reads: the level of detail (kept in `lod`), the
// plan, and for bilinear reads the footprints of its levels. (Inlined into
// its callers: it runs for every quad, and a call's arguments cost as much
// as some of its steps.)
[[gnu::always_inline]] inline Reads Prepare(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4],
                                            const f32 t[4], const f32* ls, const f32* lt, GXRasterLodMemo& lod,
                                            Plan* plan) {
    *plan = Plan{};
    // One level and one filter for every level of detail: none is needed.
    if (m.minFilter <= GX_LINEAR && m.minFilter == m.magFilter && m.maxAniso == GX_ANISO_1) {
        plan->bilinear = m.minFilter != GX_NEAR;
    } else {
        if (!ls || !lt) ls = s, lt = t;
        // Compared bit for bit: equal keys give equal results. (Compared in
        // place, value by value: a key gathered on the stack and read back
        // in wider pieces stalls.)
        const f32 rest[5] = {f32(tex.width), f32(tex.height), m.lodBias, m.minLOD, m.maxLOD};
        const u8 flags[3] = {m.edgeLOD, m.maxAniso, m.biasClamp};
        auto same = [&] {
            if (!lod.valid || std::memcmp(lod.key, ls, 4 * sizeof(f32)) || std::memcmp(lod.key + 4, lt, 4 * sizeof(f32)))
                return false;
            for (u32 k = 0; k < 5; ++k)
                if (std::bit_cast<u32>(lod.key[8 + k]) != std::bit_cast<u32>(rest[k])) return false;
            return std::equal(flags, flags + 3, lod.flags);
        };
        if (!same()) {
            LevelOfDetail(tex, m, ls, lt, &lod);
            std::memcpy(lod.key, ls, 4 * sizeof(f32)), std::memcpy(lod.key + 4, lt, 4 * sizeof(f32));
            for (u32 k = 0; k < 5; ++k) lod.key[8 + k] = rest[k];
            for (u32 k = 0; k < 3; ++k) lod.flags[k] = flags[k];
            lod.valid = true;
        }
        PlanFor(tex, m, lod.lod, plan);
        if (lod.taps != 1) return Reads::TAPS;
    }
    if (!plan->bilinear) return Reads::QUAD;
    Footprints(tex, m, *plan, s, t, lod.footprint);
    return Reads::FOOTPRINTS;
}

// `n` alike maps' planned reads through the same footprints, the pixels of
// `mask` kept; PAIRS as Bilinear takes it.
template <u32 PAIRS>
[[gnu::always_inline]] inline void ReadAll(const GXRasterTexture* const tex[], u32 n, const Plan& plan,
                                           const GXRasterFootprint footprint[2], GXColor* const out[], u32 mask) {
    for (u32 i = 0; i < n; ++i) Store(out[i], Masked(Read<PAIRS>(*tex[i], plan, footprint), mask));
}
// The same for any mask. A row of the quad with no pixel in the mask reads
// 0, as the mask leaves it, and is not read: small triangles leave a whole
// row out of many of their quads.
[[gnu::always_inline]] inline void ReadMasked(const GXRasterTexture* const tex[], u32 n, const Plan& plan,
                                              const GXRasterFootprint footprint[2], GXColor* const out[], u32 mask) {
    if (!(mask & 12)) return ReadAll<1>(tex, n, plan, footprint, out, mask);
    if (!(mask & 3)) return ReadAll<2>(tex, n, plan, footprint, out, mask);
    ReadAll<3>(tex, n, plan, footprint, out, mask);
}

// Samples a quad as GXRasterSampleQuad does.
GX_RASTER_PIXEL_PATH void Sample(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4], const f32 t[4], GXColor out[4],
            const f32* ls, const f32* lt, u32 mask, GXRasterLodMemo* memo) {
    if (tex.unreadable) {
        std::fill(out, out + 4, GX_RASTER_UNREADABLE);
        return;
    }
    GXRasterLodMemo own;
    GXRasterLodMemo& lod = memo ? *memo : own;
    Plan plan;
    const Reads reads = Prepare(tex, m, s, t, ls, lt, lod, &plan);
    // Pixels outside the mask read transparent black.
    if (reads == Reads::FOOTPRINTS) {
        const GXRasterTexture* const one[1] = {&tex};
        GXColor* const into[1] = {out};
        return ReadMasked(one, 1, plan, lod.footprint, into, mask);
    }
    if (reads == Reads::QUAD) return Store(out, Masked(Planned(tex, m, plan, s, t, lod.footprint), mask));
    // Anisotropic taps along the longer axis, each read for the quad's four
    // pixels at once; each pixel's taps are averaged.
    const f32 w = f32(tex.width), h = f32(tex.height);
    const u32 taps = lod.taps;
    Sum sum[4];
    for (u32 k = 0; k < taps; ++k) {
        const f32 offset = (f32(k) + 0.5f) / f32(taps) - 0.5f;
        f32 ts[4], tt[4];
        for (u32 p = 0; p < 4; ++p) ts[p] = s[p] + offset * lod.axis[0] / w, tt[p] = t[p] + offset * lod.axis[1] / h;
        GXRasterFootprint footprint[2];
        GXColor c[4];
        Store(c, Planned(tex, m, plan, ts, tt, footprint));
        for (u32 p = 0; p < 4; ++p) sum[p].add(c[p], 1);
    }
    for (u32 p = 0; p < 4; ++p) out[p] = mask & (1u << p) ? sum[p].get(taps == 4 ? 2 : 1) : GXColor{0, 0, 0, 0};
}

}  // namespace

GX_RASTER_PIXEL_PATH void GXRasterSampleQuad(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4], const f32 t[4],
                        GXColor out[4], const f32* ls, const f32* lt, u32 mask, GXRasterLodMemo* memo) {
    Sample(tex, m, s, t, out, ls, lt, mask, memo);
}

void GXRasterQuadLevels(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 ls[4], const f32 lt[4], u32 out[3]) {
    GXRasterLodMemo lod;
    LevelOfDetail(tex, m, ls, lt, &lod);
    Plan plan;
    PlanFor(tex, m, lod.lod, &plan);
    out[0] = plan.l0, out[1] = plan.l1, out[2] = plan.mix;
}

bool GXRasterSamplesAlike(const GXRasterTexture& a, const GXHostTexMap& ma, const GXRasterTexture& b,
                          const GXHostTexMap& mb) {
    if (a.unreadable || b.unreadable || a.width != b.width || a.height != b.height || a.levels != b.levels) return false;
    for (u32 l = 0; l < a.levels; ++l)
        if (a.levelWidth[l] != b.levelWidth[l] || a.levelHeight[l] != b.levelHeight[l]) return false;
    return ma.wrapS == mb.wrapS && ma.wrapT == mb.wrapT && ma.minFilter == mb.minFilter &&
           ma.magFilter == mb.magFilter && ma.minLOD == mb.minLOD && ma.maxLOD == mb.maxLOD &&
           ma.lodBias == mb.lodBias && ma.biasClamp == mb.biasClamp && ma.edgeLOD == mb.edgeLOD &&
           ma.maxAniso == mb.maxAniso;
}

GX_RASTER_PIXEL_PATH void GXRasterSampleQuadsAlike(const GXRasterTexture* const tex[], const GXHostTexMap* const map[], u32 n,
                              const f32 s[4], const f32 t[4], GXColor* const out[], u32 mask, GXRasterLodMemo* memo) {
    // The first map's level of detail and footprints serve every map: their
    // levels differ in the texels alone.
    Plan plan;
    if (tex[0]->unreadable || Prepare(*tex[0], *map[0], s, t, nullptr, nullptr, *memo, &plan) != Reads::FOOTPRINTS) {
        for (u32 i = 0; i < n; ++i) Sample(*tex[i], *map[i], s, t, out[i], nullptr, nullptr, mask, memo);
        return;
    }
    ReadMasked(tex, n, plan, memo->footprint, out, mask);
}
