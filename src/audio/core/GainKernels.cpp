// Gain, conversion and fade kernels.
#include "audio/core/GainKernels.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

namespace qv { namespace audio { namespace core {

namespace {
// Scales, mixes, clips, converts and resamples blocks of floats and computes fade gains, keeping
// no state between calls. The gain kernels test alignment and count, then run either an SSE form
// of 16 samples a turn or a plain loop; the ramped ones do up to 64 samples singly and hand the
// remainder to the unramped ones. The 16-bit conversions choose between two forms in a similar
// way. The fades share a template that deals with positions outside the fade, and the resampler
// hands its position back through its arguments so that successive blocks join.
bool GainAligned(const void* p, uintptr_t bytes) { return reinterpret_cast<uintptr_t>(p) % bytes == 0; }
bool GainUnrollable(const void* a, const void* b, uint32_t n) { return GainAligned(a, 16) && GainAligned(b, 16) && n % 16 == 0; }

void CopyWithGainUnrolled(float* dst, const float* src, float gain, uint32_t n)
{
    const __m128 g = _mm_set1_ps(gain);
    for (uint32_t i = 0; i < n; i += 16) {
        // The aligned loads and stores fault off a 16-byte boundary, so callers test the pointers
        // first. Each group is loaded before it is stored, which lets dst equal src.
        _mm_store_ps(dst + i, _mm_mul_ps(_mm_load_ps(src + i), g));
        _mm_store_ps(dst + i + 4, _mm_mul_ps(_mm_load_ps(src + i + 4), g));
        _mm_store_ps(dst + i + 8, _mm_mul_ps(_mm_load_ps(src + i + 8), g));
        _mm_store_ps(dst + i + 12, _mm_mul_ps(_mm_load_ps(src + i + 12), g));
    }
}

void MixWithGainUnrolled(float* dst, const float* src, float gain, uint32_t n)
{
    const __m128 g = _mm_set1_ps(gain);
    for (uint32_t i = 0; i < n; i += 16) {
        for (uint32_t k = 0; k < 16; k += 4)
            _mm_store_ps(dst + i + k, _mm_add_ps(_mm_load_ps(dst + i + k), _mm_mul_ps(_mm_load_ps(src + i + k), g)));
    }
}

// Truncated toward zero after clamping; maxps/minps order, so NaN clamps low.
inline float ClampTo16Range(float v)
{
    v = v > -32768.0f ? v : -32768.0f;
    return v < 32767.0f ? v : 32767.0f;
}

template <typename Int>
void ConvertPlain(Int* dst, const float* src, uint32_t n)
{
    // 1.0 gives 32767 and -1.0 gives -32767; 0.5 makes 16383.5 and is cut to 16383. Clamping comes
    // before the cast because a float outside the integer's range has no defined conversion.
    for (uint32_t i = 0; i < n; ++i) dst[i] = static_cast<Int>(static_cast<int32_t>(ClampTo16Range(src[i] * 32767.0f)));
}

inline __m128i ConvertFour(const float* src)
{
    // The load is unaligned because FloatsTo16 only asks for 8-byte alignment.
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(src), _mm_set1_ps(32767.0f));
    // v must be the first operand of the max: maxps returns its second operand when either is NaN,
    // which gives -32768 as the plain form does.
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f)));
}

// Fade position m of `length`: the fraction of the way, by curve.
template <typename Curve>
void GainVector(float* out, uint32_t n, float from, float to, int32_t position, int32_t length, Curve curve)
{
    for (uint32_t i = 0; i < n; ++i) {
        // Summed in 64 bits, so a position near the int32 limit cannot wrap. A length of 0 or less
        // never reaches the curve, which would divide by it: m is then either negative or at least
        // `length`.
        const int64_t m = static_cast<int64_t>(position) + i;
        if (m < 0) out[i] = from;
        else if (m >= length) out[i] = to;
        else out[i] = curve(static_cast<float>(m), static_cast<float>(length));
    }
}
}  // namespace

void CopyWithGain(float* dst, const float* src, float gain, uint32_t n)
{
    if (GainUnrollable(dst, src, n)) return CopyWithGainUnrolled(dst, src, gain, n);
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i] * gain;
}

void MixWithGain(float* dst, const float* src, float gain, uint32_t n)
{
    if (GainUnrollable(dst, src, n)) return MixWithGainUnrolled(dst, src, gain, n);
    for (uint32_t i = 0; i < n; ++i) dst[i] += src[i] * gain;
}

void CopyWithGainRamp(float* dst, const float* src, float gain, float step, uint32_t n)
{
    if (step == 0.0f) return CopyWithGain(dst, src, gain, n);
    // A block of 40 samples ramps over all 40 and leaves a count of 0 for the tail call.
    const uint32_t ramp = n < kGainRampSamples ? n : kGainRampSamples;
    float g = gain;
    for (uint32_t i = 0; i < ramp; ++i, g += step) dst[i] = src[i] * g;
    // The tail gain is worked out afresh, free of the rounding g has gathered: gain 0 and step
    // 1/64 end at exactly 1. The 64 floats skipped are 256 bytes, so aligned buffers stay aligned
    // for the unrolled form.
    CopyWithGain(dst + ramp, src + ramp, gain + kGainRampSamples * step, n - ramp);
}

void MixWithGainRamp(float* dst, const float* src, float gain, float step, uint32_t n)
{
    if (step == 0.0f) return MixWithGain(dst, src, gain, n);
    const uint32_t ramp = n < kGainRampSamples ? n : kGainRampSamples;
    float g = gain;
    for (uint32_t i = 0; i < ramp; ++i, g += step) dst[i] += src[i] * g;
    MixWithGain(dst + ramp, src + ramp, gain + kGainRampSamples * step, n - ramp);
}

void ScaleSamples(float* p, float gain, int32_t n)
{
    // Rejects negative counts before the cast below would turn them into huge unsigned ones.
    if (n < 1) return;
    if (GainAligned(p, 16) && n % 16 == 0) return CopyWithGainUnrolled(p, p, gain, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) p[i] *= gain;
}

void ClipFloats(float* p, float lo, float hi, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        // NaN fails both comparisons and stays as it is.
        if (p[i] < lo) p[i] = lo;
        else if (p[i] > hi) p[i] = hi;
    }
}

void FloatsTo16Plain(int16_t* dst, const float* src, uint32_t n) { ConvertPlain(dst, src, n); }
void FloatsTo16Plain(int32_t* dst, const float* src, uint32_t n) { ConvertPlain(dst, src, n); }

void FloatsTo16Aligned(int16_t* dst, const float* src, uint32_t n)
{
    // Whole groups of eight only; a remainder would be left unwritten. The values are already
    // within 16 bits, so the saturating pack changes none.
    for (uint32_t i = 0; i + 8 <= n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packs_epi32(ConvertFour(src + i), ConvertFour(src + i + 4)));
}

void FloatsTo16Aligned(int32_t* dst, const float* src, uint32_t n)
{
    for (uint32_t i = 0; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), ConvertFour(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), ConvertFour(src + i + 4));
    }
}

void FloatsTo16(int16_t* dst, const float* src, uint32_t n)
{
    if (GainAligned(dst, 8) && GainAligned(src, 8) && n % 8 == 0) return FloatsTo16Aligned(dst, src, n);
    FloatsTo16Plain(dst, src, n);
}

void FloatsTo16(int32_t* dst, const float* src, uint32_t n)
{
    if (GainAligned(dst, 8) && GainAligned(src, 8) && n % 8 == 0) return FloatsTo16Aligned(dst, src, n);
    FloatsTo16Plain(dst, src, n);
}

void GainVectorLinearAmplitude(float* out, uint32_t n, float from, float to, int32_t position, int32_t length)
{
    const float d = to - from;
    GainVector(out, n, from, to, position, length, [&](float m, float len) { return from + d * m / len; });
}

void GainVectorLinearPower(float* out, uint32_t n, float from, float to, int32_t position, int32_t length)
{
    const float d = to - from;
    GainVector(out, n, from, to, position, length, [&](float m, float len) {
        // The falling curve is the rising one reversed in time. From 0 to 1, a quarter of the way
        // gives sqrt(0.25) = 0.5; from 1 to 0, three quarters of the way gives the same 0.5. At
        // equal positions the squares of the two add up to 1.
        return d >= 0.0f ? from + d * std::sqrt(m) / std::sqrt(len) : to - d * std::sqrt(len - m) / std::sqrt(len);
    });
}

void GainVectorSine(float* out, uint32_t n, float from, float to, int32_t position, int32_t length)
{
    const float d = to - from;
    const float quarter = 3.14159265f / 2.0f;
    GainVector(out, n, from, to, position, length, [&](float m, float len) {
        // Mirrored in the same way: halfway between 0 and 1, both directions give sin(pi / 4),
        // about 0.707.
        return d >= 0.0f ? from + d * std::sin(m * quarter / len) : to - d * std::sin((len - m) * quarter / len);
    });
}

void LinearInterpolate(uint32_t n, const float* in, float* out, uint32_t* index, uint32_t* fraction, uint32_t step)
{
    uint32_t i = *index;
    uint32_t f = *fraction >> 16;
    for (uint32_t k = 0; k < n; ++k) {
        // The factor is about 1 / 65536 and brings f into 0 to 1.
        out[k] = in[i] + (in[i + 1] - in[i]) * static_cast<float>(f) * 0.000015258f;
        const uint32_t pos = f + step;
        // Whole samples carry into the index: f = 0xC000 (0.75) and step = 0x18000 (1.5) make
        // 0x24000, so i moves by 2 and f becomes 0x4000 (0.25).
        i += pos >> 16;
        f = pos & 0xFFFFu;
    }
    *index = i;
    *fraction = f << 16;
}

}}}  // namespace qv::audio::core
