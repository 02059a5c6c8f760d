// A planar float buffer: channel n starts n * mMaxSamples floats in.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class System;

struct SampleBuffer {
    float* LockChannel(uint32_t channel) const { return mpStorage + channel * mMaxSamples; }

    System* mpSystem;
    float* mpStorage;
    float* mpTempStore;
    uint16_t mNumSamples;
    uint16_t mMaxSamples;
    uint8_t mNumChannels;
};

struct SampleBufferModule {
    static uint32_t GetSizeImpl(uint32_t* alignment)
    {
        *alignment = 16;
        return sizeof(SampleBuffer);
    }
    // Frames are rounded up to a multiple of 8.
    static SampleBuffer* CreateInstanceImpl(uint32_t channels, uint32_t alignment, uint32_t frames, void* memory,
                                            float* storage, System* system);
};

}}}  // namespace qv::audio::core
