// A triangle's interpolated channel colour at a pixel: one pixel at a time
// (the exact path, kept for the tests) and a quad's four pixels at once,
// which the pixel loop takes; the two agree byte for byte.
#pragma once

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

#include "host/gx/GXRasterInternal.h"

// Channel c of `colour` (per vertex, divided by w) at weights w0-w2 and
// interpolated 1 / w: each component (w0 c0 + w1 c1 + w2 c2) / (1 / w),
// clamped to 0-255 and rounded to nearest, 0 where not finite.
inline GXColor GXRasterChannelPixel(const f32 (*colour)[2][4], u32 c, f32 w0, f32 w1, f32 w2, f32 invW) {
    u8 v[4];
    for (u32 k = 0; k < 4; ++k) {
        const f32 x = (w0 * colour[0][c][k] + w1 * colour[1][c][k] + w2 * colour[2][c][k]) / invW;
        v[k] = std::isfinite(x) ? u8(GXRasterRound(std::clamp(x, 0.0f, 255.0f))) : 0;
    }
    return {v[0], v[1], v[2], v[3]};
}

// The same for four pixels, one a lane, with the same operations in the
// same order; the rounding adds the half in double, as GXRasterRound does.
[[gnu::always_inline]] inline __m128i GXRasterChannelLanes(const f32 (*colour)[2][4], u32 c, __m128 w0, __m128 w1,
                                                           __m128 w2, __m128 invW) {
    const __m128d half = _mm_set1_pd(0.5);
    __m128i out = _mm_setzero_si128();
    for (u32 k = 0; k < 4; ++k) {
        const __m128 x = _mm_div_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, _mm_set1_ps(colour[0][c][k])),
                                                          _mm_mul_ps(w1, _mm_set1_ps(colour[1][c][k]))),
                                               _mm_mul_ps(w2, _mm_set1_ps(colour[2][c][k]))),
                                    invW);
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), _mm_setzero_ps());
        const __m128 v = _mm_and_ps(_mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(255.0f)), finite);
        const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(v), half));
        const __m128i hi = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), half));
        out = _mm_or_si128(out, _mm_sll_epi32(_mm_unpacklo_epi64(lo, hi), _mm_cvtsi32_si128(s32(8 * k))));
    }
    return out;
}
