// A triangle's pixels in one tile, in 2 x 2 quads: edge functions at the
// pixel centres with the top-left rule, perspective-correct attributes,
// the first stage's texture or colour passed through, the depth test and the
// update masks.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

bool Passes(u32 func, u32 z, u32 stored) {
    switch (func) {
    case GX_NEVER: return false;
    case GX_LESS: return z < stored;
    case GX_EQUAL: return z == stored;
    case GX_LEQUAL: return z <= stored;
    case GX_GREATER: return z > stored;
    case GX_NEQUAL: return z != stored;
    case GX_GEQUAL: return z >= stored;
    default: return true;
    }
}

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
            GXColor colour[4];
            if (d.source == GX_RASTER_SRC_TEXTURE && d.texture) {
                f32 s[4], tc[4];
                for (u32 p = 0; p < 4; ++p) {
                    f32 stq[3];
                    for (u32 c = 0; c < 3; ++c) stq[c] = b[p][0] * t.tex[0][c] + b[p][1] * t.tex[1][c] + b[p][2] * t.tex[2][c];
                    s[p] = stq[0] / stq[2], tc[p] = stq[1] / stq[2];
                }
                GXRasterSampleQuad(*d.texture, d.map, s, tc, colour);
            } else if (d.source == GX_RASTER_SRC_COLOUR) {
                for (u32 p = 0; p < 4; ++p) {
                    const f32 invW = b[p][0] * t.invW[0] + b[p][1] * t.invW[1] + b[p][2] * t.invW[2];
                    f32 c[4];
                    for (u32 k = 0; k < 4; ++k)
                        c[k] = (b[p][0] * t.colour[0][k] + b[p][1] * t.colour[1][k] + b[p][2] * t.colour[2][k]) / invW;
                    colour[p] = {Byte(c[0]), Byte(c[1]), Byte(c[2]), Byte(c[3])};
                }
            } else {
                std::fill(colour, colour + 4, d.constant);
            }
            for (u32 p = 0; p < 4; ++p) {
                if (!(mask & (1u << p))) continue;
                const u32 index = u32(qy + s32(p >> 1)) * GX_EFB_WIDTH + u32(qx + s32(p & 1));
                const f32 zf = b[p][0] * t.z[0] + b[p][1] * t.z[1] + b[p][2] * t.z[2];
                const u32 z = GXRasterNarrowDepth(
                    d.pixelFmt, std::isfinite(zf) ? u32(std::lround(std::clamp(zf, 0.0f, f32(GX_DEPTH_MAX)))) : GX_DEPTH_MAX);
                if (d.zCompare) {
                    if (!Passes(d.zFunc, z, efb.depth[index])) continue;
                    if (d.zUpdate) efb.depth[index] = z;
                }
                const GXColor c = GXRasterNarrowColour(d.pixelFmt, colour[p]);
                GXColor& dst = efb.colour[index];
                if (d.colourUpdate) dst.r = c.r, dst.g = c.g, dst.b = c.b;
                if (d.alphaUpdate) dst.a = c.a;
            }
        }
    }
}
