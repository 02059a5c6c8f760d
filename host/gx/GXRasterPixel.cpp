// A triangle's pixels in one tile, in 2 x 2 quads: edge functions at the
// pixel centres with the top-left rule, perspective-correct attributes, the
// depth test before or after the combiner, the combiner, the alpha compare,
// fog and blending.
#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

u8 Byte(f32 v) { return std::isfinite(v) ? u8(GXRasterRound(std::clamp(v, 0.0f, 255.0f))) : 0; }

}  // namespace

void GXRasterDrawTile(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(t.box[0], tx), x1 = std::min(t.box[2], tx + s32(GX_RASTER_TILE));
    const s32 y0 = std::max(t.box[1], ty), y1 = std::min(t.box[3], ty + s32(GX_RASTER_TILE));
    if (x0 >= x1 || y0 >= y1) return;
    GXRasterEfb& efb = GXRasterFrame();
    // Edge i runs from vertex i to vertex i + 1: E = dx (Y - yi) - dy (X - xi),
    // stepped from pixel to pixel (16 units a pixel) rather than recomputed.
    s64 ex[3], ey[3], eRow[3];
    const s32 qx0 = x0 & ~1;
    for (u32 i = 0; i < 3; ++i) {
        const u32 j = (i + 1) % 3;
        ex[i] = -s64(t.y[j] - t.y[i]);
        ey[i] = s64(t.x[j] - t.x[i]);
        const s64 X = 16 * s64(qx0) + 8, Y = 16 * s64(y0 & ~1) + 8;
        eRow[i] = ex[i] * (X - t.x[i]) + ey[i] * (Y - t.y[i]);
    }
    // A pixel is inside when every edge is positive there, or zero on a top
    // or left edge: E + bias > 0 with bias 1 on those edges.
    const s64 bias[3] = {t.topLeft[0] ? 1 : 0, t.topLeft[1] ? 1 : 0, t.topLeft[2] ? 1 : 0};
    const double invArea = 1.0 / double(t.area);
    const u32 channels = d.channelsUsed;
    // Both alpha compares ALWAYS pass every pixel, unless XOR joins them.
    const u8* alphaCompare = d.alphaCompare;
    const bool alphaTest = alphaCompare[0] != GX_ALWAYS || alphaCompare[3] != GX_ALWAYS || alphaCompare[2] == GX_AOP_XOR;
    // Each pixel's edges from the quad's first pixel.
    s64 step[4][3];
    for (u32 p = 0; p < 4; ++p)
        for (u32 i = 0; i < 3; ++i) step[p][i] = (p & 1 ? 16 * ex[i] : 0) + (p >> 1 ? 16 * ey[i] : 0);
    for (s32 qy = y0 & ~1; qy < y1; qy += 2) {
        s64 eq[3] = {eRow[0], eRow[1], eRow[2]};
        for (u32 i = 0; i < 3; ++i) eRow[i] += 32 * ey[i];
        // The quad's pixels within the rows and columns drawn: a quad's first
        // row and column can lie before them, its second after.
        const u32 rows = (qy >= y0 ? 0x3u : 0u) | (qy + 1 < y1 ? 0xCu : 0u);
        for (s32 qx = qx0; qx < x1; qx += 2) {
            s64 e[4][3];
            u32 mask = 0;
            const u32 box = rows & ((qx >= x0 ? 0x5u : 0u) | (qx + 1 < x1 ? 0xAu : 0u));
            for (u32 p = 0; p < 4; ++p) {
                for (u32 i = 0; i < 3; ++i) e[p][i] = eq[i] + step[p][i];
                const bool inside = (e[p][0] + bias[0] > 0) & (e[p][1] + bias[1] > 0) & (e[p][2] + bias[2] > 0);
                mask |= u32(inside) << p;
            }
            mask &= box;
            for (u32 i = 0; i < 3; ++i) eq[i] += 32 * ex[i];
            if (!mask) continue;
            // Vertex k weighs by the edge opposite it.
            // The weights of the quad's pixels side by side, vertex by vertex.
            alignas(16) f32 weight[3][4];
            for (u32 p = 0; p < 4; ++p)
                for (u32 k = 0; k < 3; ++k) weight[k][p] = f32(double(e[p][(k + 1) % 3]) * invArea);
            u32 z[4] = {};
            f32 zf[4] = {};
            // Depth is read by the depth test and by fog alone.
            for (u32 p = 0; p < 4 && (d.zCompare || d.fogType == GX_FOG_LIN); ++p) {
                if (!(mask & (1u << p))) continue;
                zf[p] = weight[0][p] * t.z[0] + weight[1][p] * t.z[1] + weight[2][p] * t.z[2];
                z[p] = GXRasterNarrowDepth(d.pixelFmt, std::isfinite(zf[p])
                                                           ? u32(GXRasterRound(std::clamp(zf[p], 0.0f, f32(GX_DEPTH_MAX))))
                                                           : GX_DEPTH_MAX);
            }
            auto depthTest = [&] {
                if (!d.zCompare) return;
                for (u32 p = 0; p < 4; ++p) {
                    if (!(mask & (1u << p))) continue;
                    const u32 index = u32(qy + s32(p >> 1)) * GX_EFB_WIDTH + u32(qx + s32(p & 1));
                    if (!GXRasterCompare(d.zFunc, z[p], efb.depth[index])) mask &= ~(1u << p);
                    else if (d.zUpdate) efb.depth[index] = z[p];
                }
            };
            // Compared before texturing, depth is written even for pixels the
            // alpha compare then discards.
            if (d.zEarly) depthTest();
            if (!mask) continue;
            GXRasterQuadInputs in;
            // Pixels outside the triangle run through the combiner too, on black.
            std::fill(&in.channel[0][0], &in.channel[0][0] + 8, GXColor{0, 0, 0, 0});
            for (u32 c = 0; c < 2; ++c)
                if (t.flatChannels & (1u << c)) std::fill(in.channel[c], in.channel[c] + 4, t.flat[c]);
            const u32 interpolated = channels & ~u32(t.flatChannels);
            for (u32 p = 0; p < 4; ++p) {
                // The channels only matter where the pixel is drawn; the
                // coordinates everywhere, for the level of detail.
                if (interpolated && (mask & (1u << p))) {
                    const f32 invW = weight[0][p] * t.invW[0] + weight[1][p] * t.invW[1] + weight[2][p] * t.invW[2];
                    for (u32 c = 0; c < 2; ++c) {
                        if (!(interpolated & (1u << c))) continue;
                        f32 v[4];
                        for (u32 k = 0; k < 4; ++k)
                            v[k] = (weight[0][p] * t.colour[0][c][k] + weight[1][p] * t.colour[1][c][k] +
                                    weight[2][p] * t.colour[2][c][k]) /
                                   invW;
                        in.channel[c][p] = {Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3])};
                    }
                }
            }
            // The same sums as pixel by pixel, four pixels at once.
            const __m128 w0 = _mm_load_ps(weight[0]), w1 = _mm_load_ps(weight[1]), w2 = _mm_load_ps(weight[2]);
            for (u32 c = 0; c < 8; ++c) {
                if (!(d.coordsUsed & (1u << c))) continue;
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
            if (!d.zEarly) depthTest();
            if (!mask) continue;
            GXRasterFogQuad(d, colour, zf);
            for (u32 p = 0; p < 4; ++p) {
                if (!(mask & (1u << p))) continue;
                const u32 index = u32(qy + s32(p >> 1)) * GX_EFB_WIDTH + u32(qx + s32(p & 1));
                GXColor& dst = efb.colour[index];
                dst = GXRasterBlend(d, colour[p], dst);
            }
        }
    }
}
