// A triangle's pixels in one tile, in 2 x 2 quads: edge functions at the
// pixel centres with the top-left rule, perspective-correct attributes, the
// depth test before or after the combiner, the combiner, the alpha compare,
// fog and blending.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "host/gx/GXRasterChannel.h"
#include "host/gx/GXRasterInternal.h"

namespace {

// All four lanes of a quad's mask bits (pixel p in lane p).
__m128i MaskLanes(u32 mask) {
    const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(s32(mask)), bit), bit);
}

// The depth a quad's pixels store, from their interpolated depths: clamped
// to the buffer's range and rounded, the largest where not finite, then
// narrowed to the pixel format. The rounding adds the half in double, as
// GXRasterRound does.
[[gnu::always_inline]] inline __m128i QuadDepth(__m128 zf, u32 pixelFmt) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(zf, _mm_setzero_ps()), _mm_set1_ps(f32(GX_DEPTH_MAX)));
    const __m128d half = _mm_set1_pd(0.5);
    const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(clamped), half));
    const __m128i hi = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(clamped, clamped)), half));
    __m128i z = _mm_unpacklo_epi64(lo, hi);
    const __m128i finite = _mm_castps_si128(_mm_cmpeq_ps(_mm_sub_ps(zf, zf), _mm_setzero_ps()));
    z = _mm_or_si128(_mm_and_si128(finite, z), _mm_andnot_si128(finite, _mm_set1_epi32(s32(GX_DEPTH_MAX))));
    if (pixelFmt == GX_PF_RGB565_Z16)
        z = _mm_or_si128(_mm_and_si128(z, _mm_set1_epi32(0xFFFF00)), _mm_srli_epi32(z, 16));
    return z;
}

// The depth test on a quad's pixels in `mask` against the stored depths
// (`stored` the quad's first pixel): returns the pixels that pass, whose
// depths are written when the draw updates depth.
[[gnu::always_inline]] inline u32 DepthTest(const GXRasterDraw& d, u32* stored, __m128i z, u32 mask) {
    if (!d.zCompare) return mask;
    const __m128i old = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(stored)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(stored + GX_EFB_WIDTH)));
    // Unsigned compares through the signed ones.
    const __m128i sign = _mm_set1_epi32(s32(0x80000000u));
    const __m128i a = _mm_xor_si128(z, sign), b = _mm_xor_si128(old, sign);
    const __m128i all = _mm_set1_epi32(-1);
    __m128i pass;
    switch (d.zFunc) {
    case GX_NEVER: pass = _mm_setzero_si128(); break;
    case GX_LESS: pass = _mm_cmplt_epi32(a, b); break;
    case GX_EQUAL: pass = _mm_cmpeq_epi32(a, b); break;
    case GX_LEQUAL: pass = _mm_xor_si128(_mm_cmpgt_epi32(a, b), all); break;
    case GX_GREATER: pass = _mm_cmpgt_epi32(a, b); break;
    case GX_NEQUAL: pass = _mm_xor_si128(_mm_cmpeq_epi32(a, b), all); break;
    case GX_GEQUAL: pass = _mm_xor_si128(_mm_cmplt_epi32(a, b), all); break;
    default: pass = all; break;
    }
    mask &= u32(_mm_movemask_ps(_mm_castsi128_ps(pass)));
    if (d.zUpdate && mask) {
        // The quad lies within one tile, so rewriting its other pixels
        // unchanged races with no other worker.
        const __m128i write = MaskLanes(mask);
        const __m128i out = _mm_or_si128(_mm_and_si128(write, z), _mm_andnot_si128(write, old));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(stored), out);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(stored + GX_EFB_WIDTH), _mm_unpackhi_epi64(out, out));
    }
    return mask;
}

// A quad's four barycentric weights for one vertex: its edge values times
// 1 / area, each in double and then rounded to single precision.
__m128 BarycentricWeights(__m128i e, __m128d invArea) {
    const __m128d lo = _mm_mul_pd(_mm_cvtepi32_pd(e), invArea);
    const __m128d hi = _mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(e, e)), invArea);
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

// Shades and stores a triangle's covered quads (DepthOnly: only their
// depths, for a draw whose depths stand alone).
template <bool DepthOnly>
class QuadShader {
public:
    QuadShader(const GXRasterTriangle& t, const GXRasterDraw& d) : t(t), d(d), efb(GXRasterFrame()) {
        alphaTest = GXRasterAlphaTested(d);
        // Depth is read by the depth test and by fog alone.
        depthUsed = d.zCompare || d.fogType == GX_FOG_LIN;
    }

    // The quad at (qx, qy) with the pixels in `mask` inside the triangle,
    // and each vertex's weights at its four pixels.
    // Inlined into the tile's loop, which keeps its edge values in registers.
    [[gnu::always_inline]] void shade(s32 qx, s32 qy, u32 mask, __m128 w0, __m128 w1, __m128 w2) const {
        const u32 first = u32(qy) * GX_EFB_WIDTH + u32(qx);
        alignas(16) f32 zf[4] = {};
        __m128i z = _mm_setzero_si128();
        if (depthUsed) {
            const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, _mm_set1_ps(t.z[0])), _mm_mul_ps(w1, _mm_set1_ps(t.z[1]))),
                                          _mm_mul_ps(w2, _mm_set1_ps(t.z[2])));
            _mm_store_ps(zf, sum);
            z = QuadDepth(sum, d.pixelFmt);
        }
        // Compared before texturing, depth is written even for pixels the
        // alpha compare then discards.
        if (d.zEarly) mask = DepthTest(d, &efb.depth[first], z, mask);
        if constexpr (DepthOnly) {
            if (!d.zEarly) DepthTest(d, &efb.depth[first], z, mask);
            return;
        }
        if (!mask) return;
        GXRasterQuadInputs in;
        // Only the channels the stages read are laid out. Pixels outside the
        // triangle run through the combiner too, on black.
        for (u32 c = 0; c < 2; ++c)
            if (d.channelsUsed & (1u << c)) {
                u32 colour = 0;
                if (t.flatChannels & (1u << c)) std::memcpy(&colour, &t.flat[c], sizeof colour);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(in.channel[c]), _mm_set1_epi32(s32(colour)));
            }
        const u32 interpolated = d.channelsUsed & ~u32(t.flatChannels);
        if (interpolated) {
            const __m128 invW = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, _mm_set1_ps(t.invW[0])), _mm_mul_ps(w1, _mm_set1_ps(t.invW[1]))),
                                           _mm_mul_ps(w2, _mm_set1_ps(t.invW[2])));
            // The channels only matter where the pixel is drawn.
            const __m128i drawn = MaskLanes(mask);
            for (u32 c = 0; c < 2; ++c)
                if (interpolated & (1u << c))
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(in.channel[c]),
                                     _mm_and_si128(drawn, GXRasterChannelLanes(t.colour, c, w0, w1, w2, invW)));
        }
        // The coordinates everywhere, for the level of detail.
        for (u32 used = d.coordsUsed; used; used &= used - 1) {
            const u32 c = u32(__builtin_ctz(used));
            __m128 stq[3];
            for (u32 k = 0; k < 3; ++k)
                stq[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, _mm_set1_ps(t.tex[0][c][k])),
                                               _mm_mul_ps(w1, _mm_set1_ps(t.tex[1][c][k]))),
                                    _mm_mul_ps(w2, _mm_set1_ps(t.tex[2][c][k])));
            _mm_storeu_ps(in.s[c], _mm_div_ps(stq[0], stq[2]));
            _mm_storeu_ps(in.t[c], _mm_div_ps(stq[1], stq[2]));
        }
        GXColor colour[4];
        GXRasterCombine(d, in, mask, colour);
        for (u32 p = 0; p < 4 && alphaTest; ++p)
            if ((mask & (1u << p)) && !GXRasterAlphaPasses(d, colour[p].a)) mask &= ~(1u << p);
        if (!d.zEarly) mask = DepthTest(d, &efb.depth[first], z, mask);
        if (!mask) return;
        GXRasterFogQuad(d, colour, zf);
        GXRasterBlendQuad(d, colour, mask, &efb.colour[first]);
    }

private:
    const GXRasterTriangle& t;
    const GXRasterDraw& d;
    GXRasterEfb& efb;
    bool alphaTest, depthUsed;
};

}  // namespace

namespace {

// Within rows [r0, r1) of the frame buffer (r0 even, so that no quad lies
// across two bands).
// (Inlined into each entry, so that each entry's build for the processor
// takes the whole loop.)
template <bool DepthOnly>
[[gnu::always_inline]] inline void DrawTile(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0 = 0, s32 r1 = s32(GX_EFB_HEIGHT)) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(t.box[0], tx), x1 = std::min(t.box[2], tx + s32(GX_RASTER_TILE));
    const s32 y0 = std::max({t.box[1], ty, r0}), y1 = std::min({t.box[3], ty + s32(GX_RASTER_TILE), r1});
    if (x0 >= x1 || y0 >= y1) return;
    const QuadShader<DepthOnly> shader(t, d);
    s64 ex[3], ey[3], eRow[3];
    const s32 qx0 = x0 & ~1, qy0 = y0 & ~1;
    // The farthest centres the stepping reaches, a quad past the last.
    const bool narrow = GXRasterEdges(t, 16 * s64(qx0) + 8, 16 * s64(qy0) + 8, 16 * s64(x1 + 3) + 8,
                                      16 * s64(y1 + 3) + 8, ex, ey, eRow);
    // A pixel is inside when every edge is positive there, or zero on a top
    // or left edge: E + bias > 0 with bias 1 on those edges.
    const s64 bias[3] = {t.topLeft[0] ? 1 : 0, t.topLeft[1] ? 1 : 0, t.topLeft[2] ? 1 : 0};
    const double invArea = 1.0 / double(t.area);
    // The quad's pixels within the rows and columns drawn: a quad's first
    // row and column can lie before them, its second after.
    auto box = [&](s32 qx, s32 qy) {
        return ((qy >= y0 ? 0x3u : 0u) | (qy + 1 < y1 ? 0xCu : 0u)) & ((qx >= x0 ? 0x5u : 0u) | (qx + 1 < x1 ? 0xAu : 0u));
    };
    if (narrow) {
        // Every edge value the quads reach fits 32 bits: the four pixels'
        // edges side by side, vertex k weighing by the edge opposite it.
        __m128i row[3], stepX[3], stepY[3], threshold[3];
        for (u32 i = 0; i < 3; ++i) {
            const s32 sx = s32(16 * ex[i]), sy = s32(16 * ey[i]);
            row[i] = _mm_add_epi32(_mm_set1_epi32(s32(eRow[i])), _mm_setr_epi32(0, sx, sy, sx + sy));
            stepX[i] = _mm_set1_epi32(2 * sx);
            stepY[i] = _mm_set1_epi32(2 * sy);
            threshold[i] = _mm_set1_epi32(s32(-bias[i]));
        }
        const __m128d ia = _mm_set1_pd(invArea);
        for (s32 qy = qy0; qy < y1; qy += 2) {
            __m128i e[3] = {row[0], row[1], row[2]};
            for (u32 i = 0; i < 3; ++i) row[i] = _mm_add_epi32(row[i], stepY[i]);
            for (s32 qx = qx0; qx < x1; qx += 2) {
                const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(e[0], threshold[0]),
                                                                   _mm_cmpgt_epi32(e[1], threshold[1])),
                                                     _mm_cmpgt_epi32(e[2], threshold[2]));
                const u32 mask = u32(_mm_movemask_ps(_mm_castsi128_ps(inside))) & box(qx, qy);
                if (mask)
                    shader.shade(qx, qy, mask, BarycentricWeights(e[1], ia), BarycentricWeights(e[2], ia),
                                 BarycentricWeights(e[0], ia));
                for (u32 i = 0; i < 3; ++i) e[i] = _mm_add_epi32(e[i], stepX[i]);
            }
        }
        return;
    }
    // Each pixel's edges from the quad's first pixel.
    s64 step[4][3];
    for (u32 p = 0; p < 4; ++p)
        for (u32 i = 0; i < 3; ++i) step[p][i] = (p & 1 ? 16 * ex[i] : 0) + (p >> 1 ? 16 * ey[i] : 0);
    for (s32 qy = qy0; qy < y1; qy += 2) {
        s64 eq[3] = {eRow[0], eRow[1], eRow[2]};
        for (u32 i = 0; i < 3; ++i) eRow[i] += 32 * ey[i];
        for (s32 qx = qx0; qx < x1; qx += 2) {
            s64 e[4][3];
            u32 mask = 0;
            for (u32 p = 0; p < 4; ++p) {
                for (u32 i = 0; i < 3; ++i) e[p][i] = eq[i] + step[p][i];
                const bool inside = (e[p][0] + bias[0] > 0) & (e[p][1] + bias[1] > 0) & (e[p][2] + bias[2] > 0);
                mask |= u32(inside) << p;
            }
            mask &= box(qx, qy);
            for (u32 i = 0; i < 3; ++i) eq[i] += 32 * ex[i];
            if (!mask) continue;
            alignas(16) f32 weight[3][4];
            for (u32 p = 0; p < 4; ++p)
                for (u32 k = 0; k < 3; ++k) weight[k][p] = f32(double(e[p][(k + 1) % 3]) * invArea);
            shader.shade(qx, qy, mask, _mm_load_ps(weight[0]), _mm_load_ps(weight[1]), _mm_load_ps(weight[2]));
        }
    }
}

}  // namespace

GX_RASTER_PIXEL_PATH void GXRasterDrawTile(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile) {
    if (d.span.on && GXRasterDrawSpans(t, d, tile, 0, s32(GX_EFB_HEIGHT))) return;
    DrawTile<false>(t, d, tile);
}
GX_RASTER_PIXEL_PATH void GXRasterDrawTileRows(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile, s32 r0, s32 r1) {
    if (d.span.on && GXRasterDrawSpans(t, d, tile, r0, r1)) return;
    DrawTile<false>(t, d, tile, r0, r1);
}

bool GXRasterDepthStandsAlone(const GXRasterDraw& d) { return !d.zCompare || !d.zUpdate || d.zEarly || !GXRasterAlphaTested(d); }

GX_RASTER_PIXEL_PATH void GXRasterDrawTileDepth(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile) {
    if (d.zCompare && d.zUpdate) DrawTile<true>(t, d, tile);
}
