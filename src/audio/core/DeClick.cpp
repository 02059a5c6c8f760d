// The de-click ramp.
#include "audio/core/DeClick.h"

#include "audio/core/SampleBuffer.h"

namespace qv { namespace audio { namespace core {

// The divisor is one above the ramp length, so the ramp starts just under the old value and ends
// just above zero: a last value of 17 adds 16, 15 and so on down to 1.
void DeClick(SampleBuffer* buffer, float* lastValues, uint32_t channels, uint32_t)
{
    const uint32_t samples = buffer->mMaxSamples < kDeClickSamples ? buffer->mMaxSamples : kDeClickSamples;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        float* row = buffer->LockChannel(ch);
        const float v = lastValues[ch];
        for (uint32_t k = 0; k < samples; ++k) row[k] += v * static_cast<float>(kDeClickSamples - k) / 17.0f;
        lastValues[ch] = 0.0f;
    }
}

}}}  // namespace qv::audio::core
