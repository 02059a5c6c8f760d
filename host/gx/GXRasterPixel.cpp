// A triangle's pixels in one tile, in 2 x 2 quads: edge functions at the
// pixel centres with the top-left rule, perspective-correct attributes, the
// depth test before or after the combiner, the combiner, the alpha compare,
// fog and blending.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

u8 Byte(f32 v) { return std::isfinite(v) ? u8(std::lround(std::clamp(v, 0.0f, 255.0f))) : 0; }

}  // namespace

void GXRasterDrawTile(const GXRasterTriangle& t, const GXRasterDraw& d, u32 tile) {
    const s32 tx = s32(tile % GX_RASTER_TILES_X * GX_RASTER_TILE), ty = s32(tile / GX_RASTER_TILES_X * GX_RASTER_TILE);
    const s32 x0 = std::max(t.box[0], tx), x1 = std::min(t.box[2], tx + s32(GX_RASTER_TILE));
    const s32 y0 = std::max(t.box[1], ty), y1 = std::min(t.box[3], ty + s32(GX_RASTER_TILE));
    if (x0 >= x1 || y0 >= y1) return;
    GXRasterEfb& efb = GXRasterFrame();
    // Edge i runs from vertex i to vertex i + 1: E = dx (Y - yi) - dy (X - xi).
    s64 ex[3], ey[3], e0[3];
    for (u32 i = 0; i < 3; ++i) {
        const u32 j = (i + 1) % 3;
        ex[i] = -s64(t.y[j] - t.y[i]);
        ey[i] = s64(t.x[j] - t.x[i]);
        e0[i] = -ex[i] * t.x[i] - ey[i] * t.y[i];
    }
    const double invArea = 1.0 / double(t.area);
    for (s32 qy = y0 & ~1; qy < y1; qy += 2) {
        for (s32 qx = x0 & ~1; qx < x1; qx += 2) {
            f32 b[4][3];
            u32 mask = 0;
            for (u32 p = 0; p < 4; ++p) {
                const s32 px = qx + s32(p & 1), py = qy + s32(p >> 1);
                const s64 X = 16 * s64(px) + 8, Y = 16 * s64(py) + 8;
                bool inside = px >= x0 && px < x1 && py >= y0 && py < y1;
                s64 e[3];
                for (u32 i = 0; i < 3; ++i) {
                    e[i] = ex[i] * X + ey[i] * Y + e0[i];
                    inside = inside && (e[i] > 0 || (e[i] == 0 && t.topLeft[i]));
                }
                if (inside) mask |= 1u << p;
                // Vertex k weighs by the edge opposite it.
                for (u32 k = 0; k < 3; ++k) b[p][k] = f32(double(e[(k + 1) % 3]) * invArea);
            }
            if (!mask) continue;
            u32 z[4] = {};
            f32 zf[4] = {};
            for (u32 p = 0; p < 4; ++p) {
                zf[p] = b[p][0] * t.z[0] + b[p][1] * t.z[1] + b[p][2] * t.z[2];
                z[p] = GXRasterNarrowDepth(d.pixelFmt, std::isfinite(zf[p])
                                                           ? u32(std::lround(std::clamp(zf[p], 0.0f, f32(GX_DEPTH_MAX))))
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
            for (u32 p = 0; p < 4; ++p) {
                const f32 invW = b[p][0] * t.invW[0] + b[p][1] * t.invW[1] + b[p][2] * t.invW[2];
                for (u32 c = 0; c < 2; ++c) {
                    f32 v[4];
                    for (u32 k = 0; k < 4; ++k)
                        v[k] = (b[p][0] * t.colour[0][c][k] + b[p][1] * t.colour[1][c][k] + b[p][2] * t.colour[2][c][k]) /
                               invW;
                    in.channel[c][p] = {Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3])};
                }
                for (u32 c = 0; c < 8; ++c) {
                    if (!(d.coordsUsed & (1u << c))) continue;
                    f32 stq[3];
                    for (u32 k = 0; k < 3; ++k)
                        stq[k] = b[p][0] * t.tex[0][c][k] + b[p][1] * t.tex[1][c][k] + b[p][2] * t.tex[2][c][k];
                    in.s[c][p] = stq[0] / stq[2], in.t[c][p] = stq[1] / stq[2];
                }
            }
            GXColor colour[4];
            GXRasterCombine(d, in, mask, colour);
            for (u32 p = 0; p < 4; ++p)
                if ((mask & (1u << p)) && !GXRasterAlphaPasses(d, colour[p].a)) mask &= ~(1u << p);
            if (!d.zEarly) depthTest();
            for (u32 p = 0; p < 4; ++p) {
                if (!(mask & (1u << p))) continue;
                const u32 index = u32(qy + s32(p >> 1)) * GX_EFB_WIDTH + u32(qx + s32(p & 1));
                GXColor& dst = efb.colour[index];
                dst = GXRasterBlend(d, GXRasterFog(d, colour[p], zf[p]), dst);
            }
        }
    }
}
