// What follows the combiner: the alpha compare, fog, blending or the logic
// operation, destination alpha and the update masks (host/gx/README.md,
// "Pixel operations").
#include <algorithm>
#include <cmath>

#include <emmintrin.h>

#include "host/gx/GXRasterInternal.h"

namespace {

// A blend factor that weighs every colour channel alike (all but the colour
// factors), in 0 to 256 (255 stands for 1).
u32 ChannelWeight(u32 factor, GXColor src, GXColor dst) {
    u32 v = 0;
    switch (factor) {
    case GX_BL_ZERO: v = 0; break;
    case GX_BL_ONE: v = 255; break;
    case GX_BL_SRCALPHA: v = src.a; break;
    case GX_BL_INVSRCALPHA: v = 255u - src.a; break;
    case GX_BL_DSTALPHA: v = dst.a; break;
    default: v = 255u - dst.a; break;
    }
    return v + (v >> 7);
}

bool ColourFactor(u32 factor) { return factor == GX_BL_SRCCLR || factor == GX_BL_INVSRCCLR; }

// A blend factor in 0 to 256 for each colour channel, as the factor of a
// source (source = true) or of the destination.
void Weights(u32 factor, bool source, GXColor src, GXColor dst, u32 w[3]) {
    if (!ColourFactor(factor)) {
        w[0] = w[1] = w[2] = ChannelWeight(factor, src, dst);
        return;
    }
    const u8 s[3] = {src.r, src.g, src.b}, d[3] = {dst.r, dst.g, dst.b};
    // The colour factors read the other side's colour.
    const u8* other = source ? d : s;
    const bool invert = factor == GX_BL_INVSRCCLR;
    for (u32 k = 0; k < 3; ++k) {
        const u32 v = invert ? 255u - other[k] : other[k];
        w[k] = v + (v >> 7);
    }
}

u8 Logic(u32 op, u8 s, u8 d) {
    switch (op) {
    case GX_LO_CLEAR: return 0;
    case GX_LO_AND: return s & d;
    case GX_LO_REVAND: return s & ~d;
    case GX_LO_COPY: return s;
    case GX_LO_INVAND: return ~s & d;
    case GX_LO_NOOP: return d;
    case GX_LO_XOR: return s ^ d;
    case GX_LO_OR: return s | d;
    case GX_LO_NOR: return ~(s | d);
    case GX_LO_EQUIV: return ~(s ^ d);
    case GX_LO_INV: return ~d;
    case GX_LO_REVOR: return s | ~d;
    case GX_LO_INVCOPY: return ~s;
    case GX_LO_INVOR: return ~s | d;
    case GX_LO_NAND: return ~(s & d);
    default: return 0xFF;
    }
}

}  // namespace

bool GXRasterAlphaPasses(const GXRasterDraw& d, u8 alpha) {
    const u8* a = d.alphaCompare;
    const bool p0 = GXRasterCompare(a[0], alpha, a[1]), p1 = GXRasterCompare(a[3], alpha, a[4]);
    switch (a[2]) {
    case GX_AOP_AND: return p0 && p1;
    case GX_AOP_OR: return p0 || p1;
    case GX_AOP_XOR: return p0 != p1;
    default: return p0 == p1;
    }
}

GX_RASTER_PIXEL_PATH void GXRasterFogQuad(const GXRasterDraw& d, GXColor c[4], const f32 depth[4]) {
    if (d.fogType != GX_FOG_LIN) return;
    // Four pixels side by side, each step the one-pixel arithmetic.
    // The eye distance recovered from the stored depth with the near and far given.
    const __m128 z = _mm_div_ps(_mm_loadu_ps(depth), _mm_set1_ps(f32(GX_DEPTH_MAX)));
    const f32 n = d.fog[2], f = d.fog[3];
    const __m128 eye = d.perspective
                           ? _mm_div_ps(_mm_set1_ps(f * n), _mm_sub_ps(_mm_set1_ps(f), _mm_mul_ps(z, _mm_set1_ps(f - n))))
                           : _mm_add_ps(_mm_set1_ps(n), _mm_mul_ps(z, _mm_set1_ps(f - n)));
    const f32 span = d.fog[1] - d.fog[0];
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 amount = span != 0 ? _mm_div_ps(_mm_sub_ps(eye, _mm_set1_ps(d.fog[0])), _mm_set1_ps(span))
                              : _mm_and_ps(_mm_cmpge_ps(eye, _mm_set1_ps(d.fog[1])), one);
    // Not finite (amount - amount is then not 0) is full fog.
    const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(amount, amount), _mm_setzero_ps());
    amount = _mm_or_ps(_mm_and_ps(finite, _mm_min_ps(_mm_max_ps(amount, _mm_setzero_ps()), one)), _mm_andnot_ps(finite, one));
    // The weight in 1/256, rounded with halves up.
    const __m128 v = _mm_mul_ps(amount, _mm_set1_ps(256.0f));
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128i w = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(whole)), _mm_set1_ps(0.5f))));
    // Each channel (x (256 - w) + fog w + 128) / 256, which fits 16 bits;
    // alpha mixes with itself and so stays.
    const __m128i colours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i alpha = _mm_set1_epi32(s32(0xFF000000u));
    const __m128i fog = _mm_or_si128(_mm_andnot_si128(alpha, _mm_set1_epi32(s32(d.fogColour[0] | d.fogColour[1] << 8 | d.fogColour[2] << 16))),
                                     _mm_and_si128(alpha, colours));
    // The weights as 16-bit lanes, the same in each pixel's four channels.
    const __m128i w16 = _mm_packs_epi32(w, w);
    const __m128i wide = _mm_unpacklo_epi16(w16, w16);
    const __m128i weight[2] = {_mm_unpacklo_epi32(wide, wide), _mm_unpackhi_epi32(wide, wide)};
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), half = _mm_set1_epi16(128);
    __m128i mixed[2];
    for (u32 k = 0; k < 2; ++k) {
        const __m128i x = k ? _mm_unpackhi_epi8(colours, zero) : _mm_unpacklo_epi8(colours, zero);
        const __m128i f = k ? _mm_unpackhi_epi8(fog, zero) : _mm_unpacklo_epi8(fog, zero);
        mixed[k] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, _mm_sub_epi16(full, weight[k])),
                                                              _mm_mullo_epi16(f, weight[k])),
                                                half),
                                  8);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c), _mm_packus_epi16(mixed[0], mixed[1]));
}

GXColor GXRasterFog(const GXRasterDraw& d, GXColor c, f32 depth) {
    GXColor quad[4] = {c};
    const f32 depths[4] = {depth};
    GXRasterFogQuad(d, quad, depths);
    return quad[0];
}

GXColor GXRasterBlend(const GXRasterDraw& d, GXColor src, GXColor dst) {
    GXColor out = src;
    const u8 s[4] = {src.r, src.g, src.b, src.a}, t[4] = {dst.r, dst.g, dst.b, dst.a};
    u8 r[4];
    switch (d.blend[0]) {
    case GX_BM_BLEND: {
        const u32 fs = d.blend[1], fd = d.blend[2];
        if (!ColourFactor(fs) && !ColourFactor(fd)) {
            // The common blends: one weight a side for every channel.
            const u32 ws = ChannelWeight(fs, src, dst), wd = ChannelWeight(fd, src, dst);
            for (u32 k = 0; k < 3; ++k) r[k] = u8(std::min<u32>((s[k] * ws + t[k] * wd + 128) >> 8, 255));
        } else {
            u32 ws[3], wd[3];
            Weights(fs, true, src, dst, ws);
            Weights(fd, false, src, dst, wd);
            for (u32 k = 0; k < 3; ++k) r[k] = u8(std::min<u32>((s[k] * ws[k] + t[k] * wd[k] + 128) >> 8, 255));
        }
        out = {r[0], r[1], r[2], src.a};
        break;
    }
    case GX_BM_SUBTRACT:
        for (u32 k = 0; k < 3; ++k) r[k] = u8(std::max(s32(t[k]) - s32(s[k]), 0));
        out = {r[0], r[1], r[2], src.a};
        break;
    case GX_BM_LOGIC:
        for (u32 k = 0; k < 4; ++k) r[k] = Logic(d.blend[3], s[k], t[k]);
        out = {r[0], r[1], r[2], r[3]};
        break;
    default: break;
    }
    if (d.dstAlpha[0]) out.a = d.dstAlpha[1];
    out = GXRasterNarrowColour(d.pixelFmt, out);
    if (!d.colourUpdate) out.r = dst.r, out.g = dst.g, out.b = dst.b;
    if (!d.alphaUpdate) out.a = dst.a;
    return out;
}

namespace {

// A blend factor's weights (0 to 256) for two pixels' channels in 16-bit
// lanes, as Weights gives them: `s` and `d` the source and stored colours.
[[gnu::always_inline]] inline __m128i FactorLanes(u32 factor, bool source, __m128i s, __m128i d) {
    const __m128i full = _mm_set1_epi16(255);
    __m128i v;
    switch (factor) {
    case GX_BL_ZERO: return _mm_setzero_si128();
    case GX_BL_ONE: return _mm_set1_epi16(256);
    case GX_BL_SRCALPHA: v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF); break;
    case GX_BL_INVSRCALPHA: v = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF)); break;
    case GX_BL_DSTALPHA: v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF); break;
    case GX_BL_SRCCLR: v = source ? d : s; break;  // the colour factors read the other side
    case GX_BL_INVSRCCLR: v = _mm_sub_epi16(full, source ? d : s); break;
    default: v = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF)); break;
    }
    return _mm_add_epi16(v, _mm_srli_epi16(v, 7));
}

// Two pixels' (s ws + d wd + 128) >> 8 per channel in 32-bit lanes, each
// pixel's channels one multiply-add of (s, d) pairs by (ws, wd) pairs; the
// pack's saturation is the clamp to 255.
__m128i BlendPair(__m128i s, __m128i d, __m128i ws, __m128i wd) {
    const __m128i half = _mm_set1_epi32(128);
    const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi16(s, d), _mm_unpacklo_epi16(ws, wd));
    const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi16(s, d), _mm_unpackhi_epi16(ws, wd));
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(first, half), 8), _mm_srai_epi32(_mm_add_epi32(second, half), 8));
}

// The logic operation on every byte of four pixels.
__m128i LogicLanes(u32 op, __m128i s, __m128i d) {
    const __m128i ones = _mm_set1_epi32(-1);
    switch (op) {
    case GX_LO_CLEAR: return _mm_setzero_si128();
    case GX_LO_AND: return _mm_and_si128(s, d);
    case GX_LO_REVAND: return _mm_andnot_si128(d, s);
    case GX_LO_COPY: return s;
    case GX_LO_INVAND: return _mm_andnot_si128(s, d);
    case GX_LO_NOOP: return d;
    case GX_LO_XOR: return _mm_xor_si128(s, d);
    case GX_LO_OR: return _mm_or_si128(s, d);
    case GX_LO_NOR: return _mm_xor_si128(_mm_or_si128(s, d), ones);
    case GX_LO_EQUIV: return _mm_xor_si128(_mm_xor_si128(s, d), ones);
    case GX_LO_INV: return _mm_xor_si128(d, ones);
    case GX_LO_REVOR: return _mm_or_si128(s, _mm_xor_si128(d, ones));
    case GX_LO_INVCOPY: return _mm_xor_si128(s, ones);
    case GX_LO_INVOR: return _mm_or_si128(_mm_xor_si128(s, ones), d);
    case GX_LO_NAND: return _mm_xor_si128(_mm_and_si128(s, d), ones);
    default: return ones;
    }
}

// Four bytes a pixel selected by a per-byte mask: `a` where it is set.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }

// The colours blended with the stored ones as GXRasterBlend does, before
// destination alpha, the pixel format and the update masks.
[[gnu::always_inline]] inline __m128i BlendLanes(const GXRasterDraw& d, __m128i src, __m128i old) {
    const __m128i alpha = _mm_set1_epi32(s32(0xFF000000u));
    switch (d.blend[0]) {
    case GX_BM_BLEND: {
        const u32 fs = d.blend[1], fd = d.blend[2];
        // ONE and ONE (the bloom's add): (256 s + 256 d + 128) >> 8 is s + d,
        // which the pack clamps to 255.
        if (fs == GX_BL_ONE && fd == GX_BL_ONE) return Select(alpha, src, _mm_adds_epu8(src, old));
        const __m128i zero = _mm_setzero_si128();
        __m128i mixed[2];
        for (u32 k = 0; k < 2; ++k) {
            const __m128i s = k ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
            const __m128i t = k ? _mm_unpackhi_epi8(old, zero) : _mm_unpacklo_epi8(old, zero);
            if (fs == GX_BL_SRCALPHA && fd == GX_BL_INVSRCALPHA) {
                // The weights a + a / 128 and the same of 255 - a always
                // make 256: the sum fits 16 bits and never passes 255.
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
                const __m128i ws = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
                mixed[k] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, ws),
                                                                      _mm_mullo_epi16(t, _mm_sub_epi16(_mm_set1_epi16(256), ws))),
                                                        _mm_set1_epi16(128)),
                                          8);
            } else {
                mixed[k] = BlendPair(s, t, FactorLanes(fs, true, s, t), FactorLanes(fd, false, s, t));
            }
        }
        return Select(alpha, src, _mm_packus_epi16(mixed[0], mixed[1]));
    }
    case GX_BM_SUBTRACT: return Select(alpha, src, _mm_subs_epu8(old, src));
    case GX_BM_LOGIC: return LogicLanes(d.blend[3], src, old);
    default: return src;
    }
}

// Colours as the pixel format keeps them, as GXRasterNarrowColour does: six
// bits a channel, or five-six-five; alpha 0xFF without an alpha channel.
[[gnu::always_inline]] inline __m128i NarrowLanes(u32 pixelFmt, __m128i c) {
    const __m128i alpha = _mm_set1_epi32(s32(0xFF000000u));
    if (pixelFmt == GX_PF_RGBA6_Z24)
        return _mm_or_si128(_mm_and_si128(c, _mm_set1_epi8(s8(0xFC))), _mm_and_si128(_mm_srli_epi16(c, 6), _mm_set1_epi8(3)));
    if (pixelFmt == GX_PF_RGB565_Z16) {
        // Red and blue keep five bits, green six: each byte's kept bits, and
        // its top bits repeated below them.
        const __m128i kept = _mm_set1_epi32(0x00F8FCF8), five = _mm_set1_epi32(0x00070007), six = _mm_set1_epi32(0x00000300);
        const __m128i low = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(c, 5), five), _mm_and_si128(_mm_srli_epi16(c, 6), six));
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(c, kept), low), alpha);
    }
    return _mm_or_si128(c, alpha);
}

}  // namespace

namespace {

// Four pixels' colours to store, from the source and the stored ones: the
// blend, destination alpha, the pixel format and the update masks, and the
// stored colour kept outside `mask`.
[[gnu::always_inline]] inline __m128i Stored(const GXRasterDraw& d, __m128i source, __m128i old, u32 mask) {
    __m128i out = BlendLanes(d, source, old);
    const __m128i alpha = _mm_set1_epi32(s32(0xFF000000u));
    if (d.dstAlpha[0]) out = Select(alpha, _mm_set1_epi32(s32(u32(d.dstAlpha[1]) << 24)), out);
    out = NarrowLanes(d.pixelFmt, out);
    if (!d.colourUpdate) out = Select(alpha, out, old);
    if (!d.alphaUpdate) out = Select(alpha, old, out);
    const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
    const __m128i write = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(s32(mask)), bit), bit);
    return Select(write, out, old);
}

}  // namespace

GX_RASTER_PIXEL_PATH void GXRasterBlendQuad(const GXRasterDraw& d, const GXColor source[4], u32 mask, GXColor* stored) {
    GXColor* const row[2] = {stored, stored + GX_EFB_WIDTH};
    const __m128i old = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row[0])),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row[1])));
    const __m128i out = Stored(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), old, mask);
    // The quad lies within one tile, so rewriting its other pixels
    // unchanged races with no other worker.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row[0]), out);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row[1]), _mm_unpackhi_epi64(out, out));
}
