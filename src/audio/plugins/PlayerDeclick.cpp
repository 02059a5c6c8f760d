// The players' stop fade.
#include "audio/plugins/PlayerDeclick.h"

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// Carries a straight-line fade across calls by keeping its whole state in values[] and *pending;
// with nothing pending it still swaps and announces zero samples.
bool PlayerDeclick(Mixer* mixer, float* values, uint32_t channels, uint32_t requested, uint8_t* pending,
                   float sampleRate)
{
    const uint32_t d = *pending;
    const uint32_t n = requested < d ? requested : d;
    for (uint32_t c = 0; c < channels && d; ++c) {
        float* out = mixer->mpSampleBuffer[1]->LockChannel(c);
        // Recomputing the step keeps the slope: 0.8 over 64 steps by 0.0125, and after 16 samples
        // 0.6 over 48 gives 0.0125 again.
        const float step = values[c] / float(d);
        float v = values[c];
        for (uint32_t i = 0; i < n; ++i) out[i] = v -= step;
        values[c] = v;
    }
    mixer->SwapBuffers();
    mixer->mSrcNumSamples = int32_t(n);
    mixer->mSrcNumChannels = uint8_t(channels);
    mixer->mSrcSampleRate = sampleRate;
    *pending = uint8_t(d - n);
    return *pending != 0;
}

}}}  // namespace qv::audio::core
