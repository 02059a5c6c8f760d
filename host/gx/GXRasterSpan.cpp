// Rows of a triangle's pixels eight at a time, for the draws a span plan
// takes (GXRasterSpan: the full-screen passes and most of the scene's
// draws). Each step is the one the quad path takes for a pixel, in the same
// order and precision, so the pixels are the same to the byte: the edge
// values, the weights in double rounded to single, the coordinate's sums
// and divides, the rasterised colours, each quad's level of detail, the
// bilinear weights and sums and the levels' mix, the stage's arithmetic,
// the alpha compare, the depths, fog and the blend. Only the grouping
// differs: a row's eight pixels rather than a quad's four, one channel to a
// register.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <immintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

std::atomic<bool> sSpansOn{true};
std::atomic<u64> sSpanDraws{0};

#define GX_SPAN_AVX2 __attribute__((target("avx2")))
#define GX_SPAN_STEP __attribute__((target("avx2"), always_inline)) inline
#define GX_SPAN_LAMBDA __attribute__((target("avx2"), always_inline))

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Eight single-precision weights: each edge value times 1 / area in double,
// rounded to single (BarycentricWeights of the quad path). The values are
// a span's first plus each pixel's step from it: whole numbers below 2^53,
// whose sum in double is exact, so no 64-bit lane is needed.
GX_SPAN_STEP __m256 Weights(__m256i delta, double base, __m256d invArea) {
    const __m256d b = _mm256_set1_pd(base);
    const __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(delta)), b), invArea));
    const __m128 hi =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(delta, 1)), b), invArea));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// A coordinate in texels, less half a texel, split into the texel below and
// the next one's weight in 1/256 (Texels, Floor and Split of the sampler),
// each lane in a level of its own size.
GX_SPAN_STEP void Split(__m256 coord, __m256 size, __m256i* whole, __m256i* weight) {
    __m256 x = _mm256_mul_ps(coord, size);
    const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(x, x), _mm256_setzero_ps(), _CMP_EQ_OQ);
    x = _mm256_and_ps(_mm256_min_ps(_mm256_max_ps(x, _mm256_set1_ps(-8388608.0f)), _mm256_set1_ps(8388608.0f)), finite);
    const __m256 fx = _mm256_sub_ps(x, _mm256_set1_ps(0.5f));
    __m256i i = _mm256_cvttps_epi32(fx);
    i = _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(i), fx, _CMP_GT_OS)));
    const __m256 v = _mm256_mul_ps(_mm256_sub_ps(fx, _mm256_cvtepi32_ps(i)), _mm256_set1_ps(256.0f));
    const __m256i vi = _mm256_cvttps_epi32(v);
    const __m256 rest = _mm256_sub_ps(v, _mm256_cvtepi32_ps(vi));
    *whole = i;
    *weight = _mm256_sub_epi32(vi, _mm256_castps_si256(_mm256_cmp_ps(rest, _mm256_set1_ps(0.5f), _CMP_GE_OS)));
}

// A texel index and the next along an axis of n texels (each lane its
// own): clamped, or a repeat on a side of a power of two.
GX_SPAN_STEP void WrapAxis(__m256i i, __m256i n, u32 wrap, __m256i* a, __m256i* b) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i j = _mm256_add_epi32(i, one), last = _mm256_sub_epi32(n, one);
    if (wrap == GX_REPEAT) {
        *a = _mm256_and_si256(i, last), *b = _mm256_and_si256(j, last);
        return;
    }
    *a = _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
    *b = _mm256_min_epi32(_mm256_max_epi32(j, _mm256_setzero_si256()), last);
}

// `a` where `mask` is set, else `b`.
GX_SPAN_STEP __m256i Select(__m256i mask, __m256i a, __m256i b) {
    return _mm256_or_si256(_mm256_and_si256(mask, a), _mm256_andnot_si256(mask, b));
}
// Each lane's (x, y) as the pair x + 2^16 y, for a multiply-add.
GX_SPAN_STEP __m256i Pair(__m256i x, __m256i y) { return _mm256_or_si256(x, _mm256_slli_epi32(y, 16)); }
// Channel c of eight colours.
GX_SPAN_STEP __m256i Channel(__m256i colours, u32 c) {
    return _mm256_and_si256(_mm256_srli_epi32(colours, s32(8 * c)), _mm256_set1_epi32(0xFF));
}

// Two texels side by side for each of eight pixels, the first at texel
// `at[p]`: the first of each, then the second.
GX_SPAN_STEP void Adjacent(const GXColor* base, const s32 at[8], __m256i* first, __m256i* second) {
    auto two = [base, at](u32 p) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[p])),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + at[p + 1])));
    };
    // Each 128-bit lane of the pairs holds two pixels' two texels.
    const __m256 low = _mm256_castsi256_ps(_mm256_set_m128i(two(2), two(0)));
    const __m256 high = _mm256_castsi256_ps(_mm256_set_m128i(two(6), two(4)));
    *first = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                                      _MM_SHUFFLE(3, 1, 2, 0));
    *second = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))),
                                       _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight pixels' interpolated values of one attribute: the three vertices'
// values weighed and summed in the quad path's order.
GX_SPAN_STEP __m256 Interpolated(__m256 w0, __m256 w1, __m256 w2, f32 v0, f32 v1, f32 v2) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(w0, _mm256_set1_ps(v0)), _mm256_mul_ps(w1, _mm256_set1_ps(v1))),
                         _mm256_mul_ps(w2, _mm256_set1_ps(v2)));
}

// Eight pixels' normalised coordinates of a stage: divided by q, scaled to
// the first map's texels and back, as the stage does.
GX_SPAN_STEP void Coordinates(const GXRasterTriangle& t, const GXRasterSpanStage& st, const __m256 w[3], __m256* s,
                              __m256* tt) {
    const u32 c = st.coord;
    const __m256 q = Interpolated(w[0], w[1], w[2], t.tex[0][c][2], t.tex[1][c][2], t.tex[2][c][2]);
    const __m256 sizeS = _mm256_set1_ps(st.size[0]), sizeT = _mm256_set1_ps(st.size[1]);
    *s = _mm256_div_ps(
        _mm256_mul_ps(_mm256_div_ps(Interpolated(w[0], w[1], w[2], t.tex[0][c][0], t.tex[1][c][0], t.tex[2][c][0]), q), sizeS),
        sizeS);
    *tt = _mm256_div_ps(
        _mm256_mul_ps(_mm256_div_ps(Interpolated(w[0], w[1], w[2], t.tex[0][c][1], t.tex[1][c][1], t.tex[2][c][1]), q), sizeT),
        sizeT);
}

// Eight pixels' bilinear footprints in a level each (its texels' offset
// in the image and its sides, lane by lane): each corner's texel, the
// weights across and down as the multiply-adds take them; whether every
// pixel's second texel across follows its first, whether every weight
// across or down is 0 (the second texel or row then counts for nothing),
// and whether a row's first texels lie side by side (one read each).
struct Footprint {
    __m256i at[4], across, down;
    bool adjacent = false, flatAcross = false, flatDown = false, run[2] = {};
};
GX_SPAN_STEP void FootprintOf(__m256 s, __m256 t, __m256i offset, __m256i w, __m256i h, const GXHostTexMap& map,
                              Footprint* f) {
    __m256i x0, y0, wx, wy, xa, xb, ya, yb;
    Split(s, _mm256_cvtepi32_ps(w), &x0, &wx);
    Split(t, _mm256_cvtepi32_ps(h), &y0, &wy);
    WrapAxis(x0, w, map.wrapS, &xa, &xb);
    WrapAxis(y0, h, map.wrapT, &ya, &yb);
    ya = _mm256_add_epi32(_mm256_mullo_epi32(ya, w), offset), yb = _mm256_add_epi32(_mm256_mullo_epi32(yb, w), offset);
    f->at[0] = _mm256_add_epi32(ya, xa), f->at[1] = _mm256_add_epi32(ya, xb);
    f->at[2] = _mm256_add_epi32(yb, xa), f->at[3] = _mm256_add_epi32(yb, xb);
    const __m256i whole = _mm256_set1_epi32(256);
    f->across = Pair(_mm256_sub_epi32(whole, wx), wx), f->down = Pair(_mm256_sub_epi32(whole, wy), wy);
    f->adjacent = _mm256_movemask_epi8(_mm256_cmpeq_epi32(xb, _mm256_add_epi32(xa, _mm256_set1_epi32(1)))) == -1;
    f->flatAcross = _mm256_testz_si256(wx, wx), f->flatDown = _mm256_testz_si256(wy, wy);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (u32 r = 0; r < 2; ++r) {
        const __m256i first = f->at[2 * r];
        const __m256i run = _mm256_add_epi32(_mm256_set1_epi32(_mm_cvtsi128_si32(_mm256_castsi256_si128(first))), lane);
        f->run[r] = _mm256_movemask_epi8(_mm256_cmpeq_epi32(first, run)) == -1;
    }
}

// A footprint's row r (corners 2 r and 2 r + 1) of eight pixels: the first
// texel of each, and the second unless every weight across is 0.
GX_SPAN_STEP void RowTexels(const GXColor* texels, const Footprint& f, u32 r, __m256i* first, __m256i* second) {
    const __m256i at = f.at[2 * r];
    if (f.run[r] && (f.flatAcross || f.adjacent)) {
        // Side by side, and the seconds after them: two reads.
        const GXColor* from = texels + _mm_cvtsi128_si32(_mm256_castsi256_si128(at));
        *first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        if (!f.flatAcross) *second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1));
    } else if (f.adjacent && !f.flatAcross) {
        // A row's two texels are one 8-byte read (all but the clamped edges).
        alignas(32) s32 offsets[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), at);
        Adjacent(texels, offsets, first, second);
    } else {
        const int* base = reinterpret_cast<const int*>(texels);
        *first = _mm256_i32gather_epi32(base, at, 4);
        if (!f.flatAcross) *second = _mm256_i32gather_epi32(base, f.at[2 * r + 1], 4);
    }
}

// A map's bilinear reads through a footprint, channel by channel: across,
// a (256 - w) + b w; down, the rows less 2^15 each in one multiply-add, the
// sum less 2^23 rounded as (sum + 2^15) >> 16. A weight of 0 across leaves
// 256 a, and one of 0 down (top - 2^15) 256, rounded (top + 128) >> 8: the
// texels they weigh are not read.
GX_SPAN_STEP void Bilinear(const GXRasterTexture& tex, const Footprint& f, __m256i out[4]) {
    const GXColor* texels = tex.texels.data();
    __m256i corner[4] = {};
    RowTexels(texels, f, 0, &corner[0], &corner[1]);
    if (!f.flatDown) RowTexels(texels, f, 1, &corner[2], &corner[3]);
    const __m256i sign = _mm256_set1_epi32(s32(0x80008000u)), round = _mm256_set1_epi32((1 << 23) + (1 << 15));
    auto across = [&f](__m256i a, __m256i b, u32 k) GX_SPAN_LAMBDA {
        return f.flatAcross ? _mm256_slli_epi32(Channel(a, k), 8) : _mm256_madd_epi16(Pair(Channel(a, k), Channel(b, k)), f.across);
    };
    for (u32 k = 0; k < 4; ++k) {
        const __m256i top = across(corner[0], corner[1], k);
        if (f.flatDown) {
            out[k] = _mm256_srli_epi32(_mm256_add_epi32(top, _mm256_set1_epi32(128)), 8);
            continue;
        }
        const __m256i bottom = across(corner[2], corner[3], k);
        const __m256i sum = _mm256_madd_epi16(_mm256_xor_si256(Pair(top, bottom), sign), f.down);
        out[k] = _mm256_srli_epi32(_mm256_add_epi32(sum, round), 16);
    }
}

// What a triangle's spans in a tile share: every value the stages'
// inputs read, in one table numbered as GXRasterSpanStage::in numbers them
// (the registers, the draw's constants, the rasterised channels'
// components, the texels read), the edges' steps from a span's first pixel
// to each of its pixels, and for mipmapped reads the edge values of the
// quads' other row and the levels each quad of a span reads, worked out on
// the quad's first row drawn and kept for its other (the level of detail is
// a quad's).
constexpr u32 VALUE_RAS = 48, VALUE_TEXEL = 64;
struct Spans {
    __m256i value[VALUE_TEXEL + 4 * GX_RASTER_SPAN_SLOTS];
    __m256i delta[3];
    __m256d invArea;
    s32 pair = 0;      // the quads' row, y / 2
    bool odd = false;  // the row is the quads' second
    u32 span = 0;      // the span's place in the tile
    double other[3];      // the other row's edge values at the span's first pixel
    s32 levelsPair[GX_RASTER_SPAN_STAGES][GX_RASTER_TILE / 8];
    u32 levels[GX_RASTER_SPAN_STAGES][GX_RASTER_TILE / 8][4];  // each quad's l0 | l1 << 8 | mix << 16
};

// The levels the four quads of a row's span read for a mipmapped stage, a
// quad's in both its pixels' lanes, as l0 | l1 << 8 | mix << 16.
GX_SPAN_STEP __m256i QuadLevels(const GXRasterTriangle& t, const GXRasterDraw& d, u32 i, const __m256 s,
                                const __m256 tt, Spans& sp) {
    const GXRasterSpanStage& st = d.span.stage[i];
    u32* levels = sp.levels[i][sp.span];
    if (sp.levelsPair[i][sp.span] != sp.pair) {
        sp.levelsPair[i][sp.span] = sp.pair;
        const __m256 w[3] = {Weights(sp.delta[1], sp.other[1], sp.invArea), Weights(sp.delta[2], sp.other[2], sp.invArea),
                             Weights(sp.delta[0], sp.other[0], sp.invArea)};
        __m256 os, ot;
        Coordinates(t, st, w, &os, &ot);
        alignas(32) f32 top[2][8], bottom[2][8];
        _mm256_store_ps(top[0], sp.odd ? os : s), _mm256_store_ps(top[1], sp.odd ? ot : tt);
        _mm256_store_ps(bottom[0], sp.odd ? s : os), _mm256_store_ps(bottom[1], sp.odd ? tt : ot);
        const GXRasterTexture& first = *d.texture[st.map[0]];
        const GXHostTexMap& map = d.map[st.map[0]];
        for (u32 q = 0; q < 4; ++q) {
            // Pixels (0, 0), (1, 0), (0, 1), (1, 1) of the quad.
            const f32 ls[4] = {top[0][2 * q], top[0][2 * q + 1], bottom[0][2 * q], bottom[0][2 * q + 1]};
            const f32 lt[4] = {top[1][2 * q], top[1][2 * q + 1], bottom[1][2 * q], bottom[1][2 * q + 1]};
            u32 out[3];
            GXRasterQuadLevels(first, map, ls, lt, out);
            levels[q] = out[0] | out[1] << 8 | out[2] << 16;
        }
    }
    return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(levels))),
                                       _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
}

// A level of an image for each lane: its texels' offset, width and height.
GX_SPAN_STEP void LevelLanes(const GXRasterTexture& tex, __m256i level, __m256i* offset, __m256i* w, __m256i* h) {
    *offset = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex.offset), level, 4);
    *w = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex.levelWidth), level, 4);
    *h = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex.levelHeight), level, 4);
}

// A stage's plain reads of eight pixels into their slots' channels: the
// first map's footprints (the others read alike) in its one level, or in
// the levels each quad's level of detail picks, each map's texels mixed
// across and down, and a mipmapped read's two levels mixed.
// Each stage's coordinates are kept in `cs`, `ct` for the later stages
// that read at the same ones.
GX_SPAN_STEP void Read(const GXRasterTriangle& t, const GXRasterDraw& d, u32 i, const __m256 w[3], Spans& sp, __m256* cs,
                       __m256* ct) {
    const GXRasterSpanStage& st = d.span.stage[i];
    if (st.coordsOf == i) Coordinates(t, st, w, &cs[i], &ct[i]);
    const __m256 s = cs[st.coordsOf], tt = ct[st.coordsOf];
    const GXRasterTexture& first = *d.texture[st.map[0]];
    const GXHostTexMap& map = d.map[st.map[0]];
    auto out = [&](u32 m) GX_SPAN_LAMBDA { return sp.value + VALUE_TEXEL + 4 * (st.slot + m); };
    Footprint f;
    if (!st.mip) {
        FootprintOf(s, tt, _mm256_set1_epi32(s32(first.offset[0])), _mm256_set1_epi32(s32(first.levelWidth[0])),
                    _mm256_set1_epi32(s32(first.levelHeight[0])), map, &f);
        for (u32 m = 0; m < st.reads; ++m) Bilinear(*d.texture[st.map[m]], f, out(m));
        return;
    }
    const __m256i levels = QuadLevels(t, d, i, s, tt, sp), byte = _mm256_set1_epi32(0xFF);
    const __m256i mix = _mm256_srli_epi32(levels, 16);
    __m256i offset, width, height;
    LevelLanes(first, _mm256_and_si256(levels, byte), &offset, &width, &height);
    FootprintOf(s, tt, offset, width, height, map, &f);
    if (_mm256_testz_si256(mix, mix)) {
        for (u32 m = 0; m < st.reads; ++m) Bilinear(*d.texture[st.map[m]], f, out(m));
        return;
    }
    Footprint g;
    LevelLanes(first, _mm256_and_si256(_mm256_srli_epi32(levels, 8), byte), &offset, &width, &height);
    FootprintOf(s, tt, offset, width, height, map, &g);
    // The levels mixed (a (256 - m) + b m + 128) / 256, as the quads' 16-bit lanes do.
    const __m256i rest = _mm256_sub_epi32(_mm256_set1_epi32(256), mix), half = _mm256_set1_epi32(128);
    for (u32 m = 0; m < st.reads; ++m) {
        const GXRasterTexture& tex = *d.texture[st.map[m]];
        __m256i* a = out(m);
        __m256i b[4];
        Bilinear(tex, f, a);
        Bilinear(tex, g, b);
        for (u32 k = 0; k < 4; ++k)
            a[k] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a[k], rest), _mm256_mullo_epi32(b[k], mix)), half), 8);
    }
}

// One half of a stage on one channel of eight pixels, as Combined works it.
GX_SPAN_STEP __m256i Stage(const GXRasterSpanStage::Half& h, __m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(255);
    a = _mm256_min_epi32(_mm256_max_epi32(a, zero), byte);
    b = _mm256_min_epi32(_mm256_max_epi32(b, zero), byte);
    c = _mm256_min_epi32(_mm256_max_epi32(c, zero), byte);
    // 255 stands for 1: the weight m runs 0 to 256.
    const __m256i m = _mm256_add_epi32(c, _mm256_srli_epi32(c, 7));
    __m256i lerp = _mm256_madd_epi16(Pair(a, b), Pair(_mm256_sub_epi32(_mm256_set1_epi32(256), m), m));
    __m256i r;
    if (!h.wide) {
        __m256i t = _mm256_srl_epi32(_mm256_add_epi32(lerp, _mm256_set1_epi32(h.round16)), _mm_cvtsi32_si128(h.shift));
        if (h.subtract) t = _mm256_sub_epi32(zero, t);
        r = _mm256_add_epi32(_mm256_add_epi32(_mm256_sll_epi32(d, _mm_cvtsi32_si128(8 - h.shift)), _mm256_set1_epi32(h.biasScaled)), t);
    } else {
        if (h.subtract) lerp = _mm256_sub_epi32(zero, lerp);
        r = _mm256_sra_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(d, 8), lerp), _mm256_set1_epi32(h.round)),
                             _mm_cvtsi32_si128(h.shift));
    }
    return _mm256_min_epi32(_mm256_max_epi32(r, _mm256_set1_epi32(h.lo)), _mm256_set1_epi32(h.hi));
}

// The same for a common stage, whose a, b and c lie within 0-255, without
// a scale, bias or subtract: d + (lerp + 128) / 256, clamped.
GX_SPAN_STEP __m256i Common(__m256i a, __m256i b, __m256i c, __m256i d, __m256i lo, __m256i hi) {
    const __m256i m = _mm256_add_epi32(c, _mm256_srli_epi32(c, 7));
    const __m256i lerp = _mm256_madd_epi16(Pair(a, b), Pair(_mm256_sub_epi32(_mm256_set1_epi32(256), m), m));
    const __m256i r = _mm256_add_epi32(d, _mm256_srli_epi32(_mm256_add_epi32(lerp, _mm256_set1_epi32(128)), 8));
    return _mm256_min_epi32(_mm256_max_epi32(r, lo), hi);
}

// Each lane set where its bit of `mask` is.
GX_SPAN_STEP __m256i MaskLanes(u32 mask) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(s32(mask)), bit), bit);
}

// The depth as the quad path stores it: clamped, rounded in double, the
// largest where not finite, narrowed to the pixel format.
GX_SPAN_STEP __m256i StoredDepth(__m256 zf, u32 pixelFmt) {
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(zf, _mm256_setzero_ps()), _mm256_set1_ps(f32(GX_DEPTH_MAX)));
    const __m256d half = _mm256_set1_pd(0.5);
    const __m128i lo = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(clamped)), half));
    const __m128i hi = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(clamped, 1)), half));
    __m256i z = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    const __m256i finite = _mm256_castps_si256(_mm256_cmp_ps(_mm256_sub_ps(zf, zf), _mm256_setzero_ps(), _CMP_EQ_OQ));
    z = Select(finite, z, _mm256_set1_epi32(s32(GX_DEPTH_MAX)));
    if (pixelFmt == GX_PF_RGB565_Z16)
        z = _mm256_or_si256(_mm256_and_si256(z, _mm256_set1_epi32(0xFFFF00)), _mm256_srli_epi32(z, 16));
    return z;
}

// The pixels (bit per pixel) whose values pass a compare against the
// references: depths against the stored ones, alphas against the draw's.
GX_SPAN_STEP u32 Passes(u32 func, __m256i z, __m256i old) {
    // Unsigned compares through the signed ones.
    const __m256i sign = _mm256_set1_epi32(s32(0x80000000u));
    const __m256i a = _mm256_xor_si256(z, sign), b = _mm256_xor_si256(old, sign);
    const __m256i all = _mm256_set1_epi32(-1);
    __m256i pass;
    switch (func) {
    case GX_NEVER: pass = _mm256_setzero_si256(); break;
    case GX_LESS: pass = _mm256_cmpgt_epi32(b, a); break;
    case GX_EQUAL: pass = _mm256_cmpeq_epi32(a, b); break;
    case GX_LEQUAL: pass = _mm256_xor_si256(_mm256_cmpgt_epi32(a, b), all); break;
    case GX_GREATER: pass = _mm256_cmpgt_epi32(a, b); break;
    case GX_NEQUAL: pass = _mm256_xor_si256(_mm256_cmpeq_epi32(a, b), all); break;
    case GX_GEQUAL: pass = _mm256_xor_si256(_mm256_cmpgt_epi32(b, a), all); break;
    default: pass = all; break;
    }
    return u32(_mm256_movemask_ps(_mm256_castsi256_ps(pass)));
}

// The pixels whose combined alphas pass the alpha compare (GXRasterAlphaPasses).
GX_SPAN_STEP u32 AlphaPasses(const GXRasterDraw& d, __m256i alpha) {
    const u8* a = d.alphaCompare;
    const u32 p0 = Passes(a[0], alpha, _mm256_set1_epi32(a[1])), p1 = Passes(a[3], alpha, _mm256_set1_epi32(a[4]));
    switch (a[2]) {
    case GX_AOP_AND: return p0 & p1;
    case GX_AOP_OR: return p0 | p1;
    case GX_AOP_XOR: return p0 ^ p1;
    default: return ~(p0 ^ p1) & 0xFFu;
    }
}

// Fog's weight in 1/256 at eight depths (0 to 0xFFFFFF), as GXRasterFogQuad
// works it: the eye distance from the depth with the near and far given,
// its place between the fog's start and end, clamped, full where not
// finite, rounded with halves up.
GX_SPAN_STEP __m256i FogWeight(const GXRasterDraw& d, __m256 depth) {
    const __m256 z = _mm256_div_ps(depth, _mm256_set1_ps(f32(GX_DEPTH_MAX)));
    const f32 n = d.fog[2], f = d.fog[3];
    const __m256 eye = d.perspective ? _mm256_div_ps(_mm256_set1_ps(f * n),
                                                     _mm256_sub_ps(_mm256_set1_ps(f), _mm256_mul_ps(z, _mm256_set1_ps(f - n))))
                                     : _mm256_add_ps(_mm256_set1_ps(n), _mm256_mul_ps(z, _mm256_set1_ps(f - n)));
    const f32 span = d.fog[1] - d.fog[0];
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 amount = span != 0 ? _mm256_div_ps(_mm256_sub_ps(eye, _mm256_set1_ps(d.fog[0])), _mm256_set1_ps(span))
                              : _mm256_and_ps(_mm256_cmp_ps(eye, _mm256_set1_ps(d.fog[1]), _CMP_GE_OS), one);
    const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(amount, amount), _mm256_setzero_ps(), _CMP_EQ_OQ);
    amount = _mm256_or_ps(_mm256_and_ps(finite, _mm256_min_ps(_mm256_max_ps(amount, _mm256_setzero_ps()), one)),
                          _mm256_andnot_ps(finite, one));
    const __m256 v = _mm256_mul_ps(amount, _mm256_set1_ps(256.0f));
    const __m256i whole = _mm256_cvttps_epi32(v);
    return _mm256_sub_epi32(
        whole, _mm256_castps_si256(_mm256_cmp_ps(_mm256_sub_ps(v, _mm256_cvtepi32_ps(whole)), _mm256_set1_ps(0.5f), _CMP_GE_OS)));
}

// Eight pixels' components of a rasterised channel (into ras[4 channel +
// component]), as GXRasterChannelLanes works them: each (w0 c0 + w1 c1 + w2
// c2) / (1 / w), clamped to 0-255 and rounded with the half added in double,
// 0 where not finite; a flat channel's colour as it is.
GX_SPAN_STEP void Rasterised(const GXRasterTriangle& t, u32 channels, __m256 w0, __m256 w1, __m256 w2, __m256i* ras) {
    const u32 interpolated = channels & ~u32(t.flatChannels);
    __m256 invW = _mm256_setzero_ps();
    if (interpolated) invW = Interpolated(w0, w1, w2, t.invW[0], t.invW[1], t.invW[2]);
    const __m256d half = _mm256_set1_pd(0.5);
    for (u32 c = 0; c < 2; ++c) {
        if (!(channels & (1u << c))) continue;
        if (t.flatChannels & (1u << c)) {
            const u8 flat[4] = {t.flat[c].r, t.flat[c].g, t.flat[c].b, t.flat[c].a};
            for (u32 k = 0; k < 4; ++k) ras[4 * c + k] = _mm256_set1_epi32(flat[k]);
            continue;
        }
        for (u32 k = 0; k < 4; ++k) {
            const __m256 x = _mm256_div_ps(Interpolated(w0, w1, w2, t.colour[0][c][k], t.colour[1][c][k], t.colour[2][c][k]), invW);
            const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(x, x), _mm256_setzero_ps(), _CMP_EQ_OQ);
            const __m256 v = _mm256_and_ps(_mm256_min_ps(_mm256_max_ps(x, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)), finite);
            const __m128i lo = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(v)), half));
            const __m128i hi = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)), half));
            ras[4 * c + k] = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        }
    }
}

// The depth test of eight pixels in `mask` against the stored depths
// (`stored` the first's), their depths interpolated: returns those that
// pass, whose depths are written if the draw writes them.
GX_SPAN_STEP u32 DepthTest(const GXRasterDraw& d, __m256 zf, u32* stored, u32 mask) {
    const GXRasterSpan& span = d.span;
    const __m256i z = StoredDepth(zf, d.pixelFmt);
    __m256i* at = reinterpret_cast<__m256i*>(stored);
    const __m256i old = _mm256_loadu_si256(at);
    if (span.test) mask &= Passes(d.zFunc, z, old);
    if (span.write && mask) _mm256_storeu_si256(at, Select(MaskLanes(mask), z, old));
    return mask;
}

// A value clamped to a byte.
GX_SPAN_STEP __m256i Byte(__m256i v) { return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255)); }

// The blend and what follows it for eight pixels side by side, as
// GXRasterBlendQuad works them (the quads' lanes, twice as wide): `src` the
// colours, stored at `stored` where `mask` has their bits.
GX_SPAN_STEP __m256i Spread(__m256i v) {
    // Each pixel's alpha in all four of its 16-bit lanes.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}
GX_SPAN_STEP __m256i Factor(u32 factor, bool source, __m256i s, __m256i d) {
    const __m256i full = _mm256_set1_epi16(255);
    __m256i v;
    switch (factor) {
    case GX_BL_ZERO: return _mm256_setzero_si256();
    case GX_BL_ONE: return _mm256_set1_epi16(256);
    case GX_BL_SRCALPHA: v = Spread(s); break;
    case GX_BL_INVSRCALPHA: v = _mm256_sub_epi16(full, Spread(s)); break;
    case GX_BL_DSTALPHA: v = Spread(d); break;
    case GX_BL_SRCCLR: v = source ? d : s; break;  // the colour factors read the other side
    case GX_BL_INVSRCCLR: v = _mm256_sub_epi16(full, source ? d : s); break;
    default: v = _mm256_sub_epi16(full, Spread(d)); break;
    }
    return _mm256_add_epi16(v, _mm256_srli_epi16(v, 7));
}
GX_SPAN_STEP __m256i Logic(u32 op, __m256i s, __m256i d) {
    const __m256i ones = _mm256_set1_epi32(-1);
    switch (op) {
    case GX_LO_CLEAR: return _mm256_setzero_si256();
    case GX_LO_AND: return _mm256_and_si256(s, d);
    case GX_LO_REVAND: return _mm256_andnot_si256(d, s);
    case GX_LO_COPY: return s;
    case GX_LO_INVAND: return _mm256_andnot_si256(s, d);
    case GX_LO_NOOP: return d;
    case GX_LO_XOR: return _mm256_xor_si256(s, d);
    case GX_LO_OR: return _mm256_or_si256(s, d);
    case GX_LO_NOR: return _mm256_xor_si256(_mm256_or_si256(s, d), ones);
    case GX_LO_EQUIV: return _mm256_xor_si256(_mm256_xor_si256(s, d), ones);
    case GX_LO_INV: return _mm256_xor_si256(d, ones);
    case GX_LO_REVOR: return _mm256_or_si256(s, _mm256_xor_si256(d, ones));
    case GX_LO_INVCOPY: return _mm256_xor_si256(s, ones);
    case GX_LO_INVOR: return _mm256_or_si256(_mm256_xor_si256(s, ones), d);
    case GX_LO_NAND: return _mm256_xor_si256(_mm256_and_si256(s, d), ones);
    default: return ones;
    }
}
GX_SPAN_STEP __m256i Blended(const GXRasterDraw& d, __m256i src, __m256i old) {
    const __m256i alpha = _mm256_set1_epi32(s32(0xFF000000u));
    switch (d.blend[0]) {
    case GX_BM_BLEND: {
        const u32 fs = d.blend[1], fd = d.blend[2];
        // ONE and ONE: (256 s + 256 d + 128) >> 8 is s + d, clamped to 255.
        if (fs == GX_BL_ONE && fd == GX_BL_ONE) return Select(alpha, src, _mm256_adds_epu8(src, old));
        const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi32(128);
        __m256i mixed[2];
        for (u32 k = 0; k < 2; ++k) {
            const __m256i s = k ? _mm256_unpackhi_epi8(src, zero) : _mm256_unpacklo_epi8(src, zero);
            const __m256i t = k ? _mm256_unpackhi_epi8(old, zero) : _mm256_unpacklo_epi8(old, zero);
            if (fs == GX_BL_SRCALPHA && fd == GX_BL_INVSRCALPHA) {
                // The two weights make 256: the sum fits 16 bits.
                const __m256i a = Spread(s), ws = _mm256_add_epi16(a, _mm256_srli_epi16(a, 7));
                const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(s, ws), _mm256_mullo_epi16(t, _mm256_sub_epi16(_mm256_set1_epi16(256), ws)));
                mixed[k] = _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
                continue;
            }
            // Each pixel's channels a multiply-add of (s, d) pairs by (ws, wd) pairs.
            const __m256i ws = Factor(fs, true, s, t), wd = Factor(fd, false, s, t);
            const __m256i first = _mm256_madd_epi16(_mm256_unpacklo_epi16(s, t), _mm256_unpacklo_epi16(ws, wd));
            const __m256i second = _mm256_madd_epi16(_mm256_unpackhi_epi16(s, t), _mm256_unpackhi_epi16(ws, wd));
            mixed[k] = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(first, half), 8),
                                          _mm256_srai_epi32(_mm256_add_epi32(second, half), 8));
        }
        return Select(alpha, src, _mm256_packus_epi16(mixed[0], mixed[1]));
    }
    case GX_BM_SUBTRACT: return Select(alpha, src, _mm256_subs_epu8(old, src));
    case GX_BM_LOGIC: return Logic(d.blend[3], src, old);
    default: return src;
    }
}
GX_SPAN_STEP void Blend(const GXRasterDraw& d, __m256i src, u32 mask, GXColor* stored) {
    __m256i* at = reinterpret_cast<__m256i*>(stored);
    const __m256i old = _mm256_loadu_si256(at), alpha = _mm256_set1_epi32(s32(0xFF000000u));
    __m256i out = Blended(d, src, old);
    if (d.dstAlpha[0]) out = Select(alpha, _mm256_set1_epi32(s32(u32(d.dstAlpha[1]) << 24)), out);
    // The pixel format: six bits a channel, or five-six-five; alpha 0xFF without an alpha channel.
    if (d.pixelFmt == GX_PF_RGBA6_Z24) {
        out = _mm256_or_si256(_mm256_and_si256(out, _mm256_set1_epi8(s8(0xFC))), _mm256_and_si256(_mm256_srli_epi16(out, 6), _mm256_set1_epi8(3)));
    } else if (d.pixelFmt == GX_PF_RGB565_Z16) {
        const __m256i kept = _mm256_set1_epi32(0x00F8FCF8), five = _mm256_set1_epi32(0x00070007), six = _mm256_set1_epi32(0x00000300);
        const __m256i low = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(out, 5), five), _mm256_and_si256(_mm256_srli_epi16(out, 6), six));
        out = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(out, kept), low), alpha);
    } else {
        out = _mm256_or_si256(out, alpha);
    }
    if (!d.colourUpdate) out = Select(alpha, out, old);
    if (!d.alphaUpdate) out = Select(alpha, old, out);
    // The row's other pixels lie in the same tile: rewriting them unchanged races with no other worker.
    _mm256_storeu_si256(at, Select(MaskLanes(mask), out, old));
}

// Eight pixels of a row (bit p of `mask` the pixel at x + p) shaded and
// stored at `at` (the first's index in the frame buffer), their weights for
// the three vertices given.
GX_SPAN_STEP void Shade(const GXRasterTriangle& t, const GXRasterDraw& d, GXRasterEfb& efb, u32 at, u32 mask,
                        const __m256 w[3], Spans& sp) {
    const GXRasterSpan& span = d.span;
    // Depth is read by the depth test and by fog alone. The test comes
    // first unless the draw compares after the combiner and its alpha
    // compare may discard pixels (without one the order changes nothing);
    // it writes the depths of the pixels that pass.
    const bool fogged = d.fogType == GX_FOG_LIN, late = span.alphaTest && !d.zEarly;
    const bool depth = span.test || span.write;
    __m256 zf = _mm256_setzero_ps();
    if (depth || fogged) zf = Interpolated(w[0], w[1], w[2], t.z[0], t.z[1], t.z[2]);
    if (depth && !late) {
        mask = DepthTest(d, zf, &efb.depth[at], mask);
        if (!mask) return;
    }
    __m256i* value = sp.value;
    for (u32 read = span.regsRead; read; read &= read - 1) {
        const u32 v = u32(__builtin_ctz(read));
        value[v] = _mm256_set1_epi32(span.value[v]);
    }
    if (span.channels) Rasterised(t, span.channels, w[0], w[1], w[2], value + VALUE_RAS);
    __m256 cs[GX_RASTER_SPAN_STAGES], ct[GX_RASTER_SPAN_STAGES];
    for (u32 i = 0; i < span.stages; ++i) {
        const GXRasterSpanStage& st = span.stage[i];
        if (st.reads) Read(t, d, i, w, sp, cs, ct);
        // Every input is read before the stage writes.
        __m256i result[4];
        for (u32 half = 0; half < 2; ++half) {
            const GXRasterSpanStage::Half& h = st.half[half];
            const u32 k0 = half ? 3 : 0, k1 = half ? 4 : 3;
            const __m256i lo = _mm256_set1_epi32(h.lo), hi = _mm256_set1_epi32(h.hi);
            switch (h.form) {
            case 1:
                for (u32 k = k0; k < k1; ++k) result[k] = _mm256_set1_epi32(st.fixed[k]);
                break;
            case 2:
                for (u32 k = k0; k < k1; ++k) result[k] = _mm256_min_epi32(_mm256_max_epi32(value[st.in[3][k]], lo), hi);
                break;
            case 3:
                for (u32 k = k0; k < k1; ++k) result[k] = Common(value[st.in[0][k]], value[st.in[1][k]], value[st.in[2][k]], value[st.in[3][k]], lo, hi);
                break;
            default:
                for (u32 k = k0; k < k1; ++k)
                    result[k] = Stage(h, value[st.in[0][k]], value[st.in[1][k]], value[st.in[2][k]], value[st.in[3][k]]);
                break;
            }
        }
        for (u32 k = 0; k < 3; ++k) value[st.colourOut + k] = result[k];
        value[st.alphaOut] = result[3];
    }
    // The last stage's output register, clamped to bytes; the alpha
    // compare on its alpha, the depth test after it; then fog.
    const GXRasterSpanStage& last = span.stage[span.stages - 1];
    const __m256i alpha = Byte(value[last.alphaOut]);
    if (span.alphaTest) {
        mask &= AlphaPasses(d, alpha);
        if (late && mask) mask = DepthTest(d, zf, &efb.depth[at], mask);
        if (!mask) return;
    }
    const __m256i fog = fogged ? FogWeight(d, zf) : _mm256_setzero_si256();
    __m256i colour = _mm256_slli_epi32(alpha, 24);
    for (u32 k = 0; k < 3; ++k) {
        __m256i byte = Byte(value[last.colourOut + k]);
        // Each colour channel (x (256 - w) + fog w + 128) / 256; alpha mixes with itself and stays.
        if (fogged)
            byte = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(byte, _mm256_sub_epi32(_mm256_set1_epi32(256), fog)),
                                                  _mm256_mullo_epi32(_mm256_set1_epi32(d.fogColour[k]), fog)),
                                 _mm256_set1_epi32(128)),
                8);
        colour = _mm256_or_si256(colour, _mm256_slli_epi32(byte, s32(8 * k)));
    }
    Blend(d, colour, mask, &efb.colour[at]);
}

GX_SPAN_AVX2 void DrawSpans(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0, s32 r1) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(t.box[0], tx), x1 = std::min(t.box[2], tx + s32(GX_RASTER_TILE));
    const s32 y0 = std::max({t.box[1], ty, r0}), y1 = std::min({t.box[3], ty + s32(GX_RASTER_TILE), r1});
    if (x0 >= x1 || y0 >= y1) return;
    // Spans of eight start on multiples of eight, so they lie in the tile.
    const s32 xs0 = x0 & ~7;
    s64 ex[3], ey[3], e[3];
    GXRasterEdges(t, 16 * s64(xs0) + 8, 16 * s64(y0) + 8, 16 * s64(x1) + 8, 16 * s64(y1) + 8, ex, ey, e);
    Spans sp;
    const GXRasterSpan& span = d.span;
    for (u32 v = 16; v < 44; ++v) sp.value[v] = _mm256_set1_epi32(span.value[v]);
    if (span.mip)
        for (auto& stage : sp.levelsPair) std::fill(stage, stage + GX_RASTER_TILE / 8, -1);
    GXRasterEfb& efb = GXRasterFrame();
    const __m256d ia = _mm256_set1_pd(1.0 / double(t.area));
    sp.invArea = ia;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Inside where every edge is positive, or zero on a top or left edge:
    // a pixel's step from the span's first above the threshold less the
    // first's value (beyond what a step reaches, the threshold decides alone).
    double threshold[3];
    for (u32 i = 0; i < 3; ++i) {
        sp.delta[i] = _mm256_mullo_epi32(lane, _mm256_set1_epi32(s32(16 * ex[i])));
        threshold[i] = t.topLeft[i] ? -1 : 0;
    }
    // The edge values are whole numbers below 2^53, kept in double: exact,
    // and on a 32-bit processor cheaper to step and widen than 64-bit ones.
    auto narrowed = [](double v) { return s32(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); };
    double row[3], stepX[3], stepY[3];
    for (u32 i = 0; i < 3; ++i) row[i] = double(e[i]), stepX[i] = double(128 * ex[i]), stepY[i] = double(16 * ey[i]);
    for (s32 y = y0; y < y1; ++y) {
        double first[3] = {row[0], row[1], row[2]};
        for (u32 i = 0; i < 3; ++i) row[i] += stepY[i];
        sp.pair = y >> 1, sp.odd = y & 1;
        for (s32 x = xs0; x < x1; x += 8) {
            const __m256i inside = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpgt_epi32(sp.delta[0], _mm256_set1_epi32(narrowed(threshold[0] - first[0]))),
                                 _mm256_cmpgt_epi32(sp.delta[1], _mm256_set1_epi32(narrowed(threshold[1] - first[1])))),
                _mm256_cmpgt_epi32(sp.delta[2], _mm256_set1_epi32(narrowed(threshold[2] - first[2]))));
            // The pixels within the columns drawn.
            const u32 columns = (0xFFu << std::max(x0 - x, 0) & 0xFFu) & (0xFFu >> std::max(x + 8 - x1, 0));
            const u32 mask = u32(_mm256_movemask_ps(_mm256_castsi256_ps(inside))) & columns;
            if (mask) {
                if (span.mip) {
                    sp.span = u32(x - tx) / 8;
                    for (u32 i = 0; i < 3; ++i) sp.other[i] = sp.odd ? first[i] - stepY[i] : first[i] + stepY[i];
                }
                const __m256 w[3] = {Weights(sp.delta[1], first[1], ia), Weights(sp.delta[2], first[2], ia),
                                     Weights(sp.delta[0], first[0], ia)};
                Shade(t, d, efb, u32(y) * GX_EFB_WIDTH + u32(x), mask, w, sp);
            }
            for (u32 i = 0; i < 3; ++i) first[i] += stepX[i];
        }
    }
}

}  // namespace

bool GXRasterDrawSpans(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0, s32 r1) {
    if (!sSpansOn.load(std::memory_order_relaxed) || !HasAvx2()) return false;
    DrawSpans(t, d, tile, r0, r1);
    sSpanDraws.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void GXRasterSetSpans(bool on) { sSpansOn.store(on); }
u64 GXRasterSpanDraws() { return sSpanDraws.load(); }
