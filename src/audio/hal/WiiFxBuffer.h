// Captures the hardware effect buses (aux A channels 0..3, aux B 4..7) a
// frame at a time, so software plug-ins can read what the hardware voices
// send to them.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class WiiFxBuffer {
public:
    static constexpr uint32_t kChannels = 8;
    static constexpr uint32_t kRingSamples = 768;
    static constexpr uint32_t kFrameSamples = 96;
    static constexpr uint32_t kReadSamples = 256;

    // Null without a system or when the allocation fails.
    static WiiFxBuffer* CreateInstance();
    void Release();

    // 96 samples into the channel's ring at the write index (not moved).
    void Write(const int32_t* samples, uint32_t channel);
    // Commits a frame, dropping the oldest 256 samples once 768 are held.
    void UpdateWrite();
    void UpdateRead();
    // `count` samples from the read index as floats, or 0 when fewer are held.
    uint32_t Read(float* out, uint32_t channel, uint32_t count) const;

    int32_t* mpBuffers[kChannels];
    uint32_t mBufferSize;
    uint32_t mReadIndex;
    uint32_t mWriteIndex;
    volatile uint32_t mNumSamplesBuffered;  // changed with interrupts disabled
};

}}}  // namespace qv::audio::core
