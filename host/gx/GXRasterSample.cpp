// Texture sampling: wrap modes, nearest and bilinear filters, mip filters,
// the level of detail from a 2 x 2 quad with bias, bias clamp, min/max LOD
// and edge LOD, and anisotropy as extra taps along the longer axis.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

s32 Wrap(s32 i, s32 n, u32 mode) {
    if (mode == GX_REPEAT) return (n & (n - 1)) == 0 ? i & (n - 1) : ((i % n) + n) % n;
    if (mode == GX_MIRROR) {
        const s32 m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    return std::clamp(i, 0, n - 1);
}

// A coordinate in texels, kept in a range where integer conversion is safe.
f32 Texels(f32 s, u32 size) {
    const f32 x = s * f32(size);
    return std::isfinite(x) ? std::clamp(x, -8388608.0f, 8388608.0f) : 0.0f;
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

GXColor Level(const GXRasterTexture& tex, const GXHostTexMap& m, u32 level, bool linear, f32 s, f32 t) {
    const s32 w = s32(tex.levelWidth[level]), h = s32(tex.levelHeight[level]);
    const GXColor* texels = &tex.texels[tex.offset[level]];
    auto at = [&](s32 x, s32 y) { return texels[Wrap(y, h, m.wrapT) * w + Wrap(x, w, m.wrapS)]; };
    const f32 x = Texels(s, u32(w)), y = Texels(t, u32(h));
    if (!linear) return at(GXRasterFloor(x), GXRasterFloor(y));
    // Bilinear with weights in 1/256 of a texel.
    const f32 fx = x - 0.5f, fy = y - 0.5f;
    const s32 x0 = GXRasterFloor(fx), y0 = GXRasterFloor(fy);
    const u32 wx = u32(GXRasterRound((fx - f32(x0)) * 256.0f)), wy = u32(GXRasterRound((fy - f32(y0)) * 256.0f));
    // Each axis wraps once for both of its texels.
    const s32 xa = Wrap(x0, w, m.wrapS), xb = Wrap(x0 + 1, w, m.wrapS);
    const GXColor* rowA = texels + Wrap(y0, h, m.wrapT) * w;
    const GXColor* rowB = texels + Wrap(y0 + 1, h, m.wrapT) * w;
    Sum sum;
    sum.add(rowA[xa], (256 - wx) * (256 - wy));
    sum.add(rowA[xb], wx * (256 - wy));
    sum.add(rowB[xa], (256 - wx) * wy);
    sum.add(rowB[xb], wx * wy);
    return sum.get(16);
}

GXColor Filtered(const GXRasterTexture& tex, const GXHostTexMap& m, f32 lod, f32 s, f32 t) {
    const u32 last = tex.levels - 1;
    if (lod <= 0 || m.minFilter <= GX_LINEAR) {
        const u32 filter = lod <= 0 ? m.magFilter : m.minFilter;
        return Level(tex, m, 0, filter != GX_NEAR, s, t);
    }
    const bool linear = m.minFilter == GX_LIN_MIP_NEAR || m.minFilter == GX_LIN_MIP_LIN;
    if (m.minFilter == GX_NEAR_MIP_NEAR || m.minFilter == GX_LIN_MIP_NEAR)
        return Level(tex, m, std::min(u32(lod + 0.5f), last), linear, s, t);
    // Between two levels, weighed in 1/256.
    const u32 l0 = std::min(u32(lod), last), l1 = std::min(l0 + 1, last);
    if (l0 == l1) return Level(tex, m, l0, linear, s, t);
    const u32 w = u32(GXRasterRound((lod - f32(l0)) * 256.0f));
    if (w == 0) return Level(tex, m, l0, linear, s, t);
    Sum sum;
    sum.add(Level(tex, m, l0, linear, s, t), 256 - w);
    sum.add(Level(tex, m, l1, linear, s, t), w);
    return sum.get(8);
}

f32 Length(f32 x, f32 y) { return std::sqrt(x * x + y * y); }

}  // namespace

void GXRasterSampleQuad(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4], const f32 t[4],
                        GXColor out[4], const f32* ls, const f32* lt, u32 mask) {
    if (tex.unreadable) {
        std::fill(out, out + 4, GX_RASTER_UNREADABLE);
        return;
    }
    // One level and one filter for every level of detail: none is needed.
    if (m.minFilter <= GX_LINEAR && m.minFilter == m.magFilter && m.maxAniso == GX_ANISO_1) {
        for (u32 p = 0; p < 4; ++p)
            out[p] = mask & (1u << p) ? Level(tex, m, 0, m.minFilter != GX_NEAR, s[p], t[p]) : GXColor{0, 0, 0, 0};
        return;
    }
    // Differences across the quad in level-0 texels.
    const f32 w = f32(tex.width), h = f32(tex.height);
    if (!ls || !lt) ls = s, lt = t;
    const f32 dx[2] = {(ls[1] - ls[0]) * w, (lt[1] - lt[0]) * h}, dy[2] = {(ls[2] - ls[0]) * w, (lt[2] - lt[0]) * h};
    const f32 lx = Length(dx[0], dx[1]), ly = Length(dy[0], dy[1]);
    f32 major = std::max(lx, ly);
    const f32 minor = std::min(lx, ly);
    if (m.edgeLOD) {
        // The diagonals count too, scaled to one pixel's length.
        const f32 d1 = Length((ls[3] - ls[0]) * w, (lt[3] - lt[0]) * h),
                  d2 = Length((ls[2] - ls[1]) * w, (lt[2] - lt[1]) * h);
        major = std::max({major, d1 * 0.70710678f, d2 * 0.70710678f});
    }
    // Anisotropy: up to 2 or 4 taps along the longer axis, the level chosen
    // for the axis's length divided by the taps.
    u32 taps = 1;
    const u32 maxTaps = m.maxAniso == GX_ANISO_4 ? 4 : m.maxAniso == GX_ANISO_2 ? 2 : 1;
    if (maxTaps > 1 && minor > 0 && std::isfinite(major)) {
        const f32 ratio = major / minor;
        taps = ratio >= 4 && maxTaps >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    }
    f32 lambda = major > 0 && std::isfinite(major) ? std::log2(major / f32(taps)) : -1000.0f;
    f32 lod = lambda + m.lodBias;
    // Bias clamp: a bias never sharpens a minified texture past level 0.
    if (m.biasClamp && lambda > 0) lod = std::max(lod, 0.0f);
    lod = std::clamp(lod, m.minLOD, std::max(m.minLOD, m.maxLOD));
    if (!std::isfinite(lod)) lod = 0;
    // No texture has more levels than this: beyond it every LOD reads the last.
    lod = std::min(lod, 64.0f);
    const f32* axis = lx >= ly ? dx : dy;
    for (u32 p = 0; p < 4; ++p) {
        if (!(mask & (1u << p))) {
            out[p] = {0, 0, 0, 0};
            continue;
        }
        if (taps == 1) {
            out[p] = Filtered(tex, m, lod, s[p], t[p]);
            continue;
        }
        Sum sum;
        for (u32 k = 0; k < taps; ++k) {
            const f32 offset = (f32(k) + 0.5f) / f32(taps) - 0.5f;
            sum.add(Filtered(tex, m, lod, s[p] + offset * axis[0] / w, t[p] + offset * axis[1] / h), 1);
        }
        out[p] = sum.get(taps == 4 ? 2 : 1);
    }
}
