// The filter plug-ins' shared angle, band and block helpers.
#include "audio/plugins/FilterPlugInSupport.h"

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// Turns plug-in settings into angles and limits, and runs one second-order section per channel
// over a mixer block. FilterAngle needs the mixer's execute parameters to be set; 12000 Hz at a
// 48000 Hz mix rate gives pi / 2.
float FilterAngle(float hz, const Mixer* mixer)
{
    return 2.0f * kFilterPi * hz / mixer->mpMixerExecuteParams->outputSampleRate;
}

float ClampFloat(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// The band reaches from w - b/2 to w + b/2, so it must exceed twice the distance to the farther
// end. For w = pi/4 the far end is pi, and b must be more than 1.5 pi.
bool BandCoversSpectrum(float w, float b)
{
    return (w <= kFilterPi / 2.0f && b > 2.0f * (kFilterPi - w)) || (w > kFilterPi / 2.0f && b > 2.0f * w);
}

uint32_t FilterChannels(const PlugIn* plugIn)
{
    return plugIn->mOutputChannels < kMaxFilterChannels ? plugIn->mOutputChannels : kMaxFilterChannels;
}

// The caller keeps channels within the bank's eight sections, as FilterChannels does.
void Iir2Bank::FilterBlock(Mixer* mixer, uint32_t channels)
{
    for (uint32_t c = 0; c < channels; ++c)
        mIir2[c].Filter(mixer->mpSampleBuffer[1]->LockChannel(c), mixer->mpSampleBuffer[0]->LockChannel(c),
                        mCoefficients, int32_t(Mixer::kBlockFrames));
    mixer->SwapBuffers();
}

void Iir2Bank::Clear()
{
    for (Iir2& f : mIir2) f.ClearBuffer();
}

}}}  // namespace qv::audio::core
