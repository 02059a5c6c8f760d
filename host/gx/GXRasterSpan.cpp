// Rows of a triangle's pixels eight at a time, for the draws a span plan
// takes (GXRasterSpan: the full-screen passes, one texture through one
// stage). Each step is the one the quad path takes for a pixel, in the
// same order and precision, so the pixels are the same to the byte: the
// edge values, the weights in double rounded to single, the coordinate's
// sums and divides, the bilinear weights and sums, the stage's arithmetic,
// and the blend itself (GXRasterBlendRow). Only the grouping differs: a
// row's eight pixels rather than a quad's four, one channel to a register.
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

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Eight single-precision weights: each edge value times 1 / area in double,
// rounded to single (BarycentricWeights of the quad path).
GX_SPAN_STEP __m256 Weights(__m256i e, __m256d invArea) {
    const __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(e)), invArea));
    const __m128 hi = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(e, 1)), invArea));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
}

// A coordinate in texels, less half a texel, split into the texel below and
// the next one's weight in 1/256 (Texels, Floor and Split of the sampler).
GX_SPAN_STEP void Split(__m256 coord, f32 size, __m256i* whole, __m256i* weight) {
    __m256 x = _mm256_mul_ps(coord, _mm256_set1_ps(size));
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

// A texel index and the next along an axis of n texels: clamped, or a
// repeat on a side of a power of two.
GX_SPAN_STEP void WrapAxis(__m256i i, s32 n, u32 wrap, __m256i* a, __m256i* b) {
    const __m256i j = _mm256_add_epi32(i, _mm256_set1_epi32(1)), last = _mm256_set1_epi32(n - 1);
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

// A stage's plain reads of eight pixels into their slots' channels: the
// coordinate scaled to the first map's texels and back, as the stage does,
// its footprint in the first map's level (the others read alike), and each
// map's four texels mixed across and then down.
GX_SPAN_STEP void Read(const GXRasterTriangle& t, const GXRasterDraw& d, const GXRasterSpanStage& st, __m256 w0,
                       __m256 w1, __m256 w2, __m256i* texel) {
    const u32 c = st.coord;
    const __m256 q = Interpolated(w0, w1, w2, t.tex[0][c][2], t.tex[1][c][2], t.tex[2][c][2]);
    const __m256 sizeS = _mm256_set1_ps(st.size[0]), sizeT = _mm256_set1_ps(st.size[1]);
    const __m256 s = _mm256_div_ps(
        _mm256_mul_ps(_mm256_div_ps(Interpolated(w0, w1, w2, t.tex[0][c][0], t.tex[1][c][0], t.tex[2][c][0]), q), sizeS),
        sizeS);
    const __m256 tt = _mm256_div_ps(
        _mm256_mul_ps(_mm256_div_ps(Interpolated(w0, w1, w2, t.tex[0][c][1], t.tex[1][c][1], t.tex[2][c][1]), q), sizeT),
        sizeT);
    const GXRasterTexture& first = *d.texture[st.map[0]];
    const GXHostTexMap& map = d.map[st.map[0]];
    const s32 w = s32(first.levelWidth[0]), h = s32(first.levelHeight[0]);
    __m256i x0, y0, wx, wy, xa, xb, ya, yb;
    Split(s, f32(w), &x0, &wx);
    Split(tt, f32(h), &y0, &wy);
    WrapAxis(x0, w, map.wrapS, &xa, &xb);
    WrapAxis(y0, h, map.wrapT, &ya, &yb);
    const __m256i width = _mm256_set1_epi32(w);
    ya = _mm256_mullo_epi32(ya, width), yb = _mm256_mullo_epi32(yb, width);
    const __m256i at[4] = {_mm256_add_epi32(ya, xa), _mm256_add_epi32(ya, xb), _mm256_add_epi32(yb, xa),
                           _mm256_add_epi32(yb, xb)};
    // Across, a (256 - w) + b w; down, the rows less 2^15 each in one
    // multiply-add, the sum less 2^23 rounded as (sum + 2^15) >> 16.
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i across = Pair(_mm256_sub_epi32(whole, wx), wx), down = Pair(_mm256_sub_epi32(whole, wy), wy);
    const __m256i sign = _mm256_set1_epi32(s32(0x80008000u)), round = _mm256_set1_epi32((1 << 23) + (1 << 15));
    // Where every pixel's second texel across follows its first (all but
    // the clamped edges), a row's two are one 8-byte read.
    const bool adjacent = _mm256_movemask_epi8(_mm256_cmpeq_epi32(xb, _mm256_add_epi32(xa, _mm256_set1_epi32(1)))) == -1;
    alignas(32) s32 top[8], bottom[8];
    if (adjacent) _mm256_store_si256(reinterpret_cast<__m256i*>(top), at[0]), _mm256_store_si256(reinterpret_cast<__m256i*>(bottom), at[2]);
    for (u32 m = 0; m < st.reads; ++m) {
        const GXRasterTexture& tex = *d.texture[st.map[m]];
        const GXColor* texels = tex.texels.data() + tex.offset[0];
        __m256i corner[4];
        if (adjacent) {
            Adjacent(texels, top, &corner[0], &corner[1]);
            Adjacent(texels, bottom, &corner[2], &corner[3]);
        } else {
            const int* base = reinterpret_cast<const int*>(texels);
            for (u32 k = 0; k < 4; ++k) corner[k] = _mm256_i32gather_epi32(base, at[k], 4);
        }
        __m256i* out = texel + 4 * (st.slot + m);
        for (u32 k = 0; k < 4; ++k) {
            const __m256i top = _mm256_madd_epi16(Pair(Channel(corner[0], k), Channel(corner[1], k)), across);
            const __m256i bottom = _mm256_madd_epi16(Pair(Channel(corner[2], k), Channel(corner[3], k)), across);
            const __m256i sum = _mm256_madd_epi16(_mm256_xor_si256(Pair(top, bottom), sign), down);
            out[k] = _mm256_srli_epi32(_mm256_add_epi32(sum, round), 16);
        }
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

// The pixels (bit per pixel) whose depths pass the compare against the stored ones.
GX_SPAN_STEP u32 DepthPasses(u32 func, __m256i z, __m256i old) {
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

// The value an input reads: a register, a constant or a texel's channel.
GX_SPAN_STEP __m256i Value(const GXRasterSpan& span, const __m256i* reg, const __m256i* texel, u32 v) {
    return v < 16 ? reg[v] : v < 64 ? _mm256_set1_epi32(span.value[v]) : texel[v - 64];
}

// Eight pixels of a row (bit p of `mask` the pixel at x + p) shaded and
// stored at `at` (the first's index in the frame buffer), their weights for
// the three vertices given.
GX_SPAN_STEP void Shade(const GXRasterTriangle& t, const GXRasterDraw& d, GXRasterEfb& efb, u32 at, u32 mask,
                        __m256 w0, __m256 w1, __m256 w2) {
    const GXRasterSpan& span = d.span;
    // Depth is read by the depth test and by fog alone. With no alpha
    // compare nothing is discarded after the combiner, so the test may come
    // first either way; it writes the depths of the pixels that pass.
    const bool fogged = d.fogType == GX_FOG_LIN;
    __m256 zf = _mm256_setzero_ps();
    if (span.test || span.write || fogged) zf = Interpolated(w0, w1, w2, t.z[0], t.z[1], t.z[2]);
    if (span.test || span.write) {
        const __m256i z = StoredDepth(zf, d.pixelFmt);
        __m256i* depth = reinterpret_cast<__m256i*>(&efb.depth[at]);
        const __m256i old = _mm256_loadu_si256(depth);
        if (span.test) mask &= DepthPasses(d.zFunc, z, old);
        if (!mask) return;
        if (span.write) _mm256_storeu_si256(depth, Select(MaskLanes(mask), z, old));
    }
    __m256i reg[16], texel[4 * GX_RASTER_SPAN_SLOTS];
    for (u32 v = 0; v < 16; ++v) reg[v] = _mm256_set1_epi32(span.value[v]);
    for (u32 i = 0; i < span.stages; ++i) {
        const GXRasterSpanStage& st = span.stage[i];
        if (st.reads) Read(t, d, st, w0, w1, w2, texel);
        // Every input is read before the stage writes.
        __m256i result[4];
        for (u32 k = 0; k < 4; ++k) {
            const GXRasterSpanStage::Half& h = st.half[k / 3];
            if (st.form[k] == 1) {
                result[k] = _mm256_set1_epi32(st.fixed[k]);
            } else if (st.form[k] == 2) {
                result[k] = _mm256_min_epi32(_mm256_max_epi32(Value(span, reg, texel, st.in[3][k]), _mm256_set1_epi32(h.lo)),
                                             _mm256_set1_epi32(h.hi));
            } else {
                result[k] = Stage(h, Value(span, reg, texel, st.in[0][k]), Value(span, reg, texel, st.in[1][k]),
                                  Value(span, reg, texel, st.in[2][k]), Value(span, reg, texel, st.in[3][k]));
            }
        }
        for (u32 k = 0; k < 3; ++k) reg[st.colourOut + k] = result[k];
        reg[st.alphaOut] = result[3];
    }
    // The last stage's output register, clamped to bytes, then fogged.
    const GXRasterSpanStage& last = span.stage[span.stages - 1];
    const __m256i fog = fogged ? FogWeight(d, zf) : _mm256_setzero_si256();
    __m256i colour = _mm256_setzero_si256();
    for (u32 k = 0; k < 4; ++k) {
        const __m256i v = reg[k < 3 ? last.colourOut + k : last.alphaOut];
        __m256i byte = _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
        // Each colour channel (x (256 - w) + fog w + 128) / 256; alpha mixes with itself and stays.
        if (fogged && k < 3)
            byte = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(byte, _mm256_sub_epi32(_mm256_set1_epi32(256), fog)),
                                                  _mm256_mullo_epi32(_mm256_set1_epi32(d.fogColour[k]), fog)),
                                 _mm256_set1_epi32(128)),
                8);
        colour = _mm256_or_si256(colour, _mm256_slli_epi32(byte, s32(8 * k)));
    }
    alignas(32) GXColor out[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), colour);
    GXRasterBlendRow(d, out, mask, &efb.colour[at]);
}

GX_SPAN_AVX2 bool DrawSpans(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0, s32 r1) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(t.box[0], tx), x1 = std::min(t.box[2], tx + s32(GX_RASTER_TILE));
    const s32 y0 = std::max({t.box[1], ty, r0}), y1 = std::min({t.box[3], ty + s32(GX_RASTER_TILE), r1});
    if (x0 >= x1 || y0 >= y1) return true;
    // Spans of eight start on multiples of eight, so they lie in the tile.
    const s32 xs0 = x0 & ~7;
    s64 ex[3], ey[3], eRow[3];
    if (!GXRasterEdges(t, 16 * s64(xs0) + 8, 16 * s64(y0) + 8, 16 * s64(x1 + 8) + 8, 16 * s64(y1) + 8, ex, ey, eRow))
        return false;
    GXRasterEfb& efb = GXRasterFrame();
    const __m256d ia = _mm256_set1_pd(1.0 / double(t.area));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i row[3], stepX[3], stepY[3], threshold[3];
    for (u32 i = 0; i < 3; ++i) {
        row[i] = _mm256_add_epi32(_mm256_set1_epi32(s32(eRow[i])), _mm256_mullo_epi32(lane, _mm256_set1_epi32(s32(16 * ex[i]))));
        stepX[i] = _mm256_set1_epi32(s32(128 * ex[i]));
        stepY[i] = _mm256_set1_epi32(s32(16 * ey[i]));
        // Inside where every edge is positive, or zero on a top or left edge.
        threshold[i] = _mm256_set1_epi32(t.topLeft[i] ? -1 : 0);
    }
    for (s32 y = y0; y < y1; ++y) {
        __m256i e[3] = {row[0], row[1], row[2]};
        for (u32 i = 0; i < 3; ++i) row[i] = _mm256_add_epi32(row[i], stepY[i]);
        for (s32 x = xs0; x < x1; x += 8) {
            const __m256i inside = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpgt_epi32(e[0], threshold[0]), _mm256_cmpgt_epi32(e[1], threshold[1])),
                _mm256_cmpgt_epi32(e[2], threshold[2]));
            // The pixels within the columns drawn.
            const u32 columns = (0xFFu << std::max(x0 - x, 0) & 0xFFu) & (0xFFu >> std::max(x + 8 - x1, 0));
            const u32 mask = u32(_mm256_movemask_ps(_mm256_castsi256_ps(inside))) & columns;
            if (mask)
                Shade(t, d, efb, u32(y) * GX_EFB_WIDTH + u32(x), mask, Weights(e[1], ia), Weights(e[2], ia),
                      Weights(e[0], ia));
            for (u32 i = 0; i < 3; ++i) e[i] = _mm256_add_epi32(e[i], stepX[i]);
        }
    }
    return true;
}

}  // namespace

bool GXRasterDrawSpans(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0, s32 r1) {
    if (!sSpansOn.load(std::memory_order_relaxed) || !HasAvx2() || !DrawSpans(t, d, tile, r0, r1)) return false;
    sSpanDraws.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void GXRasterSetSpans(bool on) { sSpansOn.store(on); }
u64 GXRasterSpanDraws() { return sSpanDraws.load(); }
