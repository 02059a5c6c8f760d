// Fades out, over a channel's first 16 samples, the last value a
// disconnected input handed over, so the cut does not click.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct SampleBuffer;

constexpr uint32_t kDeClickSamples = 16;

// Adds lastValues[ch] * (16 - k) / 17 to sample k of each channel, then
// clears lastValues. The fourth argument is not read.
void DeClick(SampleBuffer* buffer, float* lastValues, uint32_t channels, uint32_t reserved);

}}}  // namespace qv::audio::core
