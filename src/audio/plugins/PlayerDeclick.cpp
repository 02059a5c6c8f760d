// The players' stop fade.
#include "audio/plugins/PlayerDeclick.h"

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

void PlayerDeclick(Mixer* mixer, const float* values, uint32_t channels, uint32_t samples, float sampleRate)
{
    for (uint32_t c = 0; c < channels; ++c) {
        float* out = mixer->mpSampleBuffer[0]->LockChannel(c);
        for (uint32_t i = 0; i < samples; ++i) out[i] = values[c] * float(samples - 1 - i) / float(samples);
    }
    mixer->mSrcNumSamples = int32_t(samples);
    mixer->mSrcNumChannels = uint8_t(channels);
    mixer->mSrcSampleRate = sampleRate;
}

}}}  // namespace qv::audio::core
