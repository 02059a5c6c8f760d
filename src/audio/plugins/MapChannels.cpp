// The channel mapper: the identity map only silences the channels the source
// lacks; any other map copies each output from its input channel.
#include "audio/plugins/MapChannels.h"

#include <cstring>

#include "audio/core/GainKernels.h"

namespace qv { namespace audio { namespace core {

// Routes input channels to output channels through a table of one signed byte per output, stored
// behind the object in the same allocation. CreateInstance fills the table from the constructor
// parameters, and Process reads it for each block and sets the mixer's channel count to the
// outputs.
PlugInDescRunTime* MapChannels::GetPlugInDescRunTime() { return BindPlugInDescRunTime<MapChannels>(); }

uint32_t MapChannels::GetSize(const PlugInConfig1* config)
{
    // The rounding must match the offset CreateInstance stores, or the table would run past the
    // allocation.
    return (sizeof(MapChannels) + 7u) / 8u * 8u + config->outputChannels;
}

int MapChannels::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    MapChannels* p = PlugIn::Initialize<MapChannels>(memory, 0);
    p->mMapChannelsOffset = uint16_t((sizeof(MapChannels) + 7u) / 8u * 8u);
    int8_t* map = p->Map();
    for (uint32_t j = 0; j < p->mOutputChannels; ++j) {
        float channel = float(j);
        // Outputs without a parameter keep their own index as their source.
        if (constructorParams && j < NUM_CONSTRUCTORPARAMS) channel = constructorParams[j].mSafeFloat.value;
        // Entries outside -1..63 (or not numbers) name no channel.
        map[j] = channel >= 0.0f && channel < 64.0f ? int8_t(channel) : int8_t(-1);
    }
    return 1;
}

int32_t MapChannels::PreProcess(PlugIn*, Mixer*, bool, int32_t frames) { return frames; }

BufferStatus MapChannels::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<MapChannels*>(plugIn);
    const int32_t n = mixer->mSrcNumSamples;
    const uint32_t m = mixer->mSrcNumChannels;
    const uint32_t outputs = p->mOutputChannels;
    const int8_t* map = p->Map();
    if (n == 0) p->mInputChannels = uint8_t(m);
    const uint32_t common = m < outputs ? m : outputs;
    bool identity = true;
    for (uint32_t j = 0; j < common && identity; ++j) identity = map[j] == int8_t(j);
    SampleBuffer* in = mixer->mpSampleBuffer[0];
    if (identity) {
        for (uint32_t j = m; j < outputs; ++j) std::memset(in->LockChannel(j), 0, sizeof(float) * size_t(n));
    } else if (n > 0) {
        // Writing into the second buffer keeps the inputs intact: with the map {1, 0}, copying in
        // place would overwrite channel 0 before output 1 could read it.
        SampleBuffer* out = mixer->mpSampleBuffer[1];
        for (uint32_t j = 0; j < outputs; ++j) {
            const int32_t from = map[j];
            // An entry of -1, or one naming a channel this source does not have, gives silence.
            if (from >= 0 && uint32_t(from) < m)
                CopyWithGain(out->LockChannel(j), in->LockChannel(uint32_t(from)), 1.0f, uint32_t(n));
            else
                std::memset(out->LockChannel(j), 0, sizeof(float) * size_t(n));
        }
        mixer->SwapBuffers();
    }
    mixer->mSrcNumChannels = uint8_t(outputs);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
