// Texture sampling: wrap modes, nearest and bilinear filters, mip filters,
// the level of detail from a 2 x 2 quad with bias, bias clamp, min/max LOD
// and edge LOD, and anisotropy as extra taps along the longer axis.
#include <algorithm>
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

// A coordinate in texels, kept in a range where integer conversion is safe.
inline f32 Texels(f32 s, f32 size) {
    const f32 x = s * size;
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

// (a (256 - w) + b w) / 256 per channel, rounded to nearest, for the four
// pixels of a quad: each channel pair (a, b) against (256 - w, w) in one
// multiply-add.
inline void MixQuad(GXColor a[4], const GXColor b[4], u32 w) {
    static_assert(sizeof(GXColor) == 4);
    const __m128i zero = _mm_setzero_si128(), weights = _mm_set1_epi32(s32(w << 16 | (256 - w))),
                  half = _mm_set1_epi32(128);
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                  y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    auto mixed = [&](__m128i pairs) {
        return _mm_packs_epi32(
            _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), weights), half), 8),
            _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), weights), half), 8));
    };
    const __m128i out = _mm_packus_epi16(mixed(_mm_unpacklo_epi8(x, y)), mixed(_mm_unpackhi_epi8(x, y)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), out);
}

inline GXColor Mix(GXColor a, GXColor b, u32 w) {
    GXColor x[4] = {a}, y[4] = {b};
    MixQuad(x, y, w);
    return x[0];
}

// One level of a texture, ready to sample under a map's wrap modes.
struct LevelView {
    const GXColor* texels;
    s32 w, h;
    f32 fw, fh;
    u32 wrapS, wrapT;
    s32 maskS, maskT;  // repeating a side of a power of two: the mask that wraps it; else -1

    LevelView(const GXRasterTexture& tex, const GXHostTexMap& m, u32 level)
        : texels(&tex.texels[tex.offset[level]]), w(s32(tex.levelWidth[level])), h(s32(tex.levelHeight[level])),
          fw(f32(w)), fh(f32(h)), wrapS(m.wrapS), wrapT(m.wrapT),
          maskS(wrapS == GX_REPEAT && (w & (w - 1)) == 0 ? w - 1 : -1),
          maskT(wrapT == GX_REPEAT && (h & (h - 1)) == 0 ? h - 1 : -1) {}

    s32 wrapX(s32 x) const { return maskS >= 0 ? x & maskS : Wrap(x, w, wrapS); }
    s32 wrapY(s32 y) const { return maskT >= 0 ? y & maskT : Wrap(y, h, wrapT); }

    GXColor nearest(f32 s, f32 t) const {
        const f32 x = Texels(s, fw), y = Texels(t, fh);
        return texels[wrapY(GXRasterFloor(y)) * w + wrapX(GXRasterFloor(x))];
    }

    // Bilinear with weights in 1/256 of a texel: the two rows mixed across,
    // then down, which is the four-texel weighted sum exactly.
    GXColor linear(f32 s, f32 t) const {
        const f32 ss[4] = {s, s, s, s}, ts[4] = {t, t, t, t};
        GXColor out[4];
        linear(ss, ts, 1, out, nullptr);
        return out[0];
    }

    // The pixels of a quad in `mask`, the coordinates worked out side by
    // side: texels as Texels() keeps them, less half a texel, split into the
    // texel below (floor) and the weight of the next in 1/256, rounded with
    // halves up. Every step is exact, so it matches the one-pixel arithmetic.
    void linear(const f32 s[4], const f32 t[4], u32 mask, GXColor out[4], GXRasterFootprint* memo) const {
        GXRasterFootprint own;
        GXRasterFootprint& f = memo ? *memo : own;
        if (!f.valid || f.w != w || f.h != h || f.wrapS != wrapS || f.wrapT != wrapT ||
            std::memcmp(f.s, s, sizeof f.s) || std::memcmp(f.t, t, sizeof f.t))
            footprint(s, t, &f);
        for (u32 p = 0; p < 4; ++p)
            if (mask & (1u << p)) out[p] = mixed(f.texel[p], f.across[p], f.down[p]);
    }

    // Every pixel of the quad, drawn or not: a pixel outside the triangle
    // still has a coordinate within the clamp, so its texels lie in the level.
    void footprint(const f32 s[4], const f32 t[4], GXRasterFootprint* f) const {
        alignas(16) s32 x0[4], y0[4], wx[4], wy[4];
        Split(_mm_loadu_ps(s), fw, x0, wx);
        Split(_mm_loadu_ps(t), fh, y0, wy);
        for (u32 p = 0; p < 4; ++p) {
            // Each axis wraps once for both of its texels.
            const u32 xa = u32(wrapX(x0[p])), xb = u32(wrapX(x0[p] + 1));
            const u32 ya = u32(wrapY(y0[p]) * w), yb = u32(wrapY(y0[p] + 1) * w);
            f->texel[p][0] = ya + xa, f->texel[p][1] = ya + xb, f->texel[p][2] = yb + xa, f->texel[p][3] = yb + xb;
            f->across[p] = u32(wx[p]) << 16 | u32(256 - wx[p]), f->down[p] = u32(wy[p]) << 16 | u32(256 - wy[p]);
        }
        std::memcpy(f->s, s, sizeof f->s), std::memcpy(f->t, t, sizeof f->t);
        f->w = w, f->h = h, f->wrapS = wrapS, f->wrapT = wrapT;
        f->valid = true;
    }

    static void Split(__m128 coord, f32 size, s32* whole, s32* weight) {
        const __m128 zero = _mm_setzero_ps();
        __m128 x = _mm_mul_ps(coord, _mm_set1_ps(size));
        // Not finite reads 0 (x - x is then not 0); the rest is clamped.
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), zero);
        x = _mm_and_ps(_mm_min_ps(_mm_max_ps(x, _mm_set1_ps(-8388608.0f)), _mm_set1_ps(8388608.0f)), finite);
        const __m128 fx = _mm_sub_ps(x, _mm_set1_ps(0.5f));
        __m128i i = _mm_cvttps_epi32(fx);
        i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), fx)));
        const __m128 v = _mm_mul_ps(_mm_sub_ps(fx, _mm_cvtepi32_ps(i)), _mm_set1_ps(256.0f));
        const __m128i vi = _mm_cvttps_epi32(v);
        const __m128 rest = _mm_sub_ps(v, _mm_cvtepi32_ps(vi));
        _mm_store_si128(reinterpret_cast<__m128i*>(whole), i);
        _mm_store_si128(reinterpret_cast<__m128i*>(weight),
                        _mm_sub_epi32(vi, _mm_castps_si128(_mm_cmpge_ps(rest, _mm_set1_ps(0.5f)))));
    }

    // The four texels at `at` (across, then down) mixed with the weight
    // pairs of a footprint.
    [[gnu::always_inline]] GXColor mixed(const u32 at[4], u32 acrossPair, u32 downPair) const {
        const __m128i zero = _mm_setzero_si128();
        auto texel = [](const GXColor* c) {
            u32 v;
            std::memcpy(&v, c, 4);
            return _mm_cvtsi32_si128(s32(v));
        };
        // Across, with one multiply-add a channel: the pairs (a, b) of each
        // row against (256 - wx, wx); each sum is at most 255 x 256.
        const __m128i across = _mm_set1_epi32(s32(acrossPair));
        const __m128i top = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(texel(texels + at[0]), texel(texels + at[1])), zero), across);
        const __m128i bottom = _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(texel(texels + at[2]), texel(texels + at[3])), zero), across);
        // Down, against (256 - wy, wy): the sums are too wide for 16-bit
        // lanes, so their high and low bytes go separately.
        const __m128i down = _mm_set1_epi32(s32(downPair));
        const __m128i byte = _mm_set1_epi32(255);
        const __m128i high = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(top, 8), _mm_slli_epi32(_mm_srli_epi32(bottom, 8), 16)), down);
        const __m128i low = _mm_madd_epi16(_mm_or_si128(_mm_and_si128(top, byte), _mm_slli_epi32(_mm_and_si128(bottom, byte), 16)), down);
        const __m128i sum = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(high, 8), low), _mm_set1_epi32(0x8000)), 16);
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
        const u32 v = u32(_mm_cvtsi128_si32(packed));
        GXColor c;
        std::memcpy(&c, &v, 4);
        return c;
    }

    GXColor at(bool bilinear, f32 s, f32 t) const { return bilinear ? linear(s, t) : nearest(s, t); }

    // The pixels of a quad in `mask`.
    void at(bool bilinear, const f32 s[4], const f32 t[4], u32 mask, GXColor out[4], GXRasterFootprint* memo) const {
        if (bilinear) return linear(s, t, mask, out, memo);
        for (u32 p = 0; p < 4; ++p)
            if (mask & (1u << p)) out[p] = nearest(s[p], t[p]);
    }
};

// What a level of detail reads, decided once for a quad: one level, or two
// mixed with weight `mix` in 1/256.
struct Plan {
    u32 l0 = 0, l1 = 0, mix = 0;
    bool bilinear = false;
};

Plan PlanFor(const GXRasterTexture& tex, const GXHostTexMap& m, f32 lod) {
    Plan plan;
    const u32 last = tex.levels - 1;
    if (lod <= 0 || m.minFilter <= GX_LINEAR) {
        const u32 filter = lod <= 0 ? m.magFilter : m.minFilter;
        plan.bilinear = filter != GX_NEAR;
        return plan;
    }
    plan.bilinear = m.minFilter == GX_LIN_MIP_NEAR || m.minFilter == GX_LIN_MIP_LIN;
    if (m.minFilter == GX_NEAR_MIP_NEAR || m.minFilter == GX_LIN_MIP_NEAR) {
        plan.l0 = std::min(u32(lod + 0.5f), last);
        return plan;
    }
    // Between two levels, weighed in 1/256.
    plan.l0 = std::min(u32(lod), last);
    plan.l1 = std::min(plan.l0 + 1, last);
    if (plan.l0 != plan.l1) plan.mix = u32(GXRasterRound((lod - f32(plan.l0)) * 256.0f));
    return plan;
}

// Samples at (s, t) as planned.
struct Sampler {
    Plan plan;
    LevelView first, second;

    Sampler(const GXRasterTexture& tex, const GXHostTexMap& m, const Plan& p)
        : plan(p), first(tex, m, p.l0), second(tex, m, p.l1) {}

    GXColor at(f32 s, f32 t) const {
        const GXColor a = first.at(plan.bilinear, s, t);
        return plan.mix ? Mix(a, second.at(plan.bilinear, s, t), plan.mix) : a;
    }

    // The pixels of a quad in `mask`; the others read transparent black.
    void at(const f32 s[4], const f32 t[4], u32 mask, GXColor out[4], GXRasterFootprint* memo) const {
        std::fill(out, out + 4, GXColor{0, 0, 0, 0});
        first.at(plan.bilinear, s, t, mask, out, memo);
        if (!plan.mix) return;
        // Pixels outside the mask mix black with black.
        GXColor next[4] = {};
        second.at(plan.bilinear, s, t, mask, next, memo ? memo + 1 : nullptr);
        MixQuad(out, next, plan.mix);
    }
};

f32 Length(f32 x, f32 y) { return std::sqrt(x * x + y * y); }

}  // namespace

namespace {

// The level of detail of a quad: the differences across it in level-0
// texels, the longer axis (or diagonal) with its anisotropic taps, bias,
// bias clamp and min/max LOD.
void LevelOfDetail(const GXRasterTexture& tex, const GXHostTexMap& m, const f32* ls, const f32* lt,
                   GXRasterLodMemo* out) {
    const f32 w = f32(tex.width), h = f32(tex.height);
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
    out->lod = std::min(lod, 64.0f);
    out->taps = taps;
    const f32* axis = lx >= ly ? dx : dy;
    out->axis[0] = axis[0], out->axis[1] = axis[1];
}

// Samples a quad as GXRasterSampleQuad does; true when the result is
// bilinear reads from `memo`'s footprints as `used` plans them.
bool Sample(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4], const f32 t[4], GXColor out[4],
            const f32* ls, const f32* lt, u32 mask, GXRasterLodMemo* memo, Plan* used) {
    if (tex.unreadable) {
        std::fill(out, out + 4, GX_RASTER_UNREADABLE);
        return false;
    }
    // One level and one filter for every level of detail: none is needed.
    if (m.minFilter <= GX_LINEAR && m.minFilter == m.magFilter && m.maxAniso == GX_ANISO_1) {
        std::fill(out, out + 4, GXColor{0, 0, 0, 0});
        used->bilinear = m.minFilter != GX_NEAR;
        LevelView(tex, m, 0).at(used->bilinear, s, t, mask, out, memo ? memo->footprint : nullptr);
        return memo && used->bilinear;
    }
    if (!ls || !lt) ls = s, lt = t;
    GXRasterLodMemo own;
    GXRasterLodMemo& lod = memo ? *memo : own;
    // Compared bit for bit: equal keys give equal results.
    const f32 key[13] = {ls[0], ls[1], ls[2], ls[3], lt[0], lt[1], lt[2], lt[3], f32(tex.width), f32(tex.height),
                         m.lodBias, m.minLOD, m.maxLOD};
    const u8 flags[3] = {m.edgeLOD, m.maxAniso, m.biasClamp};
    if (!lod.valid || std::memcmp(lod.key, key, sizeof key) || std::memcmp(lod.flags, flags, sizeof flags)) {
        LevelOfDetail(tex, m, ls, lt, &lod);
        std::memcpy(lod.key, key, sizeof key), std::memcpy(lod.flags, flags, sizeof flags);
        lod.valid = true;
    }
    const f32 w = f32(tex.width), h = f32(tex.height);
    *used = PlanFor(tex, m, lod.lod);
    const Sampler sampler(tex, m, *used);
    if (lod.taps == 1) {
        sampler.at(s, t, mask, out, lod.footprint);
        return memo && used->bilinear;
    }
    const u32 taps = lod.taps;
    for (u32 p = 0; p < 4; ++p) {
        if (!(mask & (1u << p))) {
            out[p] = {0, 0, 0, 0};
            continue;
        }
        Sum sum;
        for (u32 k = 0; k < taps; ++k) {
            const f32 offset = (f32(k) + 0.5f) / f32(taps) - 0.5f;
            sum.add(sampler.at(s[p] + offset * lod.axis[0] / w, t[p] + offset * lod.axis[1] / h), 1);
        }
        out[p] = sum.get(taps == 4 ? 2 : 1);
    }
    return false;
}

}  // namespace

void GXRasterSampleQuad(const GXRasterTexture& tex, const GXHostTexMap& m, const f32 s[4], const f32 t[4],
                        GXColor out[4], const f32* ls, const f32* lt, u32 mask, GXRasterLodMemo* memo) {
    Plan unused;
    Sample(tex, m, s, t, out, ls, lt, mask, memo, &unused);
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

void GXRasterSampleQuadsAlike(const GXRasterTexture* const tex[], const GXHostTexMap* const map[], u32 n,
                              const f32 s[4], const f32 t[4], GXColor* const out[], u32 mask, GXRasterLodMemo* memo) {
    Plan plan;
    if (!Sample(*tex[0], *map[0], s, t, out[0], nullptr, nullptr, mask, memo, &plan)) {
        for (u32 i = 1; i < n; ++i) GXRasterSampleQuad(*tex[i], *map[i], s, t, out[i], nullptr, nullptr, mask, memo);
        return;
    }
    // The first read left the level of detail and the footprints of its
    // levels in the memo; the others read their own texels through them.
    // Their levels differ from the first's in the texels alone.
    const LevelView first(*tex[0], *map[0], plan.l0), second(*tex[0], *map[0], plan.l1);
    auto read = [&](const GXRasterTexture& texture, const LevelView& like, u32 level, const GXRasterFootprint& f,
                    GXColor c[4]) {
        LevelView view = like;
        view.texels = &texture.texels[texture.offset[level]];
        for (u32 p = 0; p < 4; ++p)
            if (mask & (1u << p)) c[p] = view.mixed(f.texel[p], f.across[p], f.down[p]);
    };
    for (u32 i = 1; i < n; ++i) {
        std::fill(out[i], out[i] + 4, GXColor{0, 0, 0, 0});
        read(*tex[i], first, plan.l0, memo->footprint[0], out[i]);
        if (!plan.mix) continue;
        GXColor next[4] = {};
        read(*tex[i], second, plan.l1, memo->footprint[1], next);
        MixQuad(out[i], next, plan.mix);
    }
}
