// Block kernels on planar float samples: scaled copies and mixes (with an
// optional 64-sample gain ramp), scaling, clipping, conversion to 16-bit,
// fade curves and linear-interpolation resampling.
//
// The copy, mix and scale kernels take an unrolled form when both buffers
// start on 16-byte boundaries and the count is a multiple of 16; it
// computes exactly what the plain form computes.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

constexpr uint32_t kGainRampSamples = 64;

void CopyWithGain(float* dst, const float* src, float gain, uint32_t n);
void MixWithGain(float* dst, const float* src, float gain, uint32_t n);
// The first 64 samples at a gain growing by `step` after each, the rest at
// gain + 64 * step; step 0 is a plain scaled copy.
void CopyWithGainRamp(float* dst, const float* src, float gain, float step, uint32_t n);
void MixWithGainRamp(float* dst, const float* src, float gain, float step, uint32_t n);
void ScaleSamples(float* p, float gain, int32_t n);
void ClipFloats(float* p, float lo, float hi, uint32_t n);

// src * 32767, truncated toward zero and saturated to -32768..32767 (NaN
// gives -32768). Both forms give the same values whatever the alignment.
void FloatsTo16(int16_t* dst, const float* src, uint32_t n);
void FloatsTo16(int32_t* dst, const float* src, uint32_t n);
void FloatsTo16Plain(int16_t* dst, const float* src, uint32_t n);
void FloatsTo16Aligned(int16_t* dst, const float* src, uint32_t n);  // n a multiple of 8
void FloatsTo16Plain(int32_t* dst, const float* src, uint32_t n);
void FloatsTo16Aligned(int32_t* dst, const float* src, uint32_t n);

// n gains of a fade from `from` to `to` over `length` samples, for sample
// positions `position` onward; before 0 `from`, from `length` on `to`.
void GainVectorLinearAmplitude(float* out, uint32_t n, float from, float to, int32_t position, int32_t length);
void GainVectorLinearPower(float* out, uint32_t n, float from, float to, int32_t position, int32_t length);
void GainVectorSine(float* out, uint32_t n, float from, float to, int32_t position, int32_t length);

// n outputs read at index + fraction / 65536 (the fraction in the upper 16
// bits of its word), moving by `step` (16.16) each; index and fraction are
// written back. `in` must hold the samples up to the last read plus one.
void LinearInterpolate(uint32_t n, const float* in, float* out, uint32_t* index, uint32_t* fraction, uint32_t step);

}}}  // namespace qv::audio::core
