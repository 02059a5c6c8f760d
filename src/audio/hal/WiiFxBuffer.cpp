// The effect-bus capture rings.
#include "audio/hal/WiiFxBuffer.h"

#include <cstring>

#include "audio/core/System.h"
#include "host/os/OSInterrupt.h"

namespace qv { namespace audio { namespace core {

// Keeps one ring of samples per effect-bus channel, with the object and its rings in a single
// zeroed block. Write copies a frame into one channel, and UpdateWrite then moves the shared write
// index for all channels at once. Read copies samples out without consuming them, and UpdateRead
// moves the shared read index. So each channel must be written or read before the matching update
// call.
WiiFxBuffer* WiiFxBuffer::CreateInstance()
{
    System* system = System::spInstance;
    if (!system) return nullptr;
    const uint32_t objectBytes = (sizeof(WiiFxBuffer) + 7) / 8 * 8;
    const uint32_t bytes = objectBytes + kChannels * kRingSamples * sizeof(int32_t);
    uint8_t* mem = static_cast<uint8_t*>(
        system->mpAllocator->Alloc(bytes, "qv::audio::core::WiiFxBuffer::mpBuffers", 0, 32, 0));
    if (!mem) return nullptr;
    std::memset(mem, 0, bytes);
    // No constructor runs; the cleared memory supplies the zero indices and count.
    WiiFxBuffer* fx = reinterpret_cast<WiiFxBuffer*>(mem);
    int32_t* rings = reinterpret_cast<int32_t*>(mem + objectBytes);
    for (uint32_t c = 0; c < kChannels; ++c) fx->mpBuffers[c] = rings + c * kRingSamples;
    fx->mBufferSize = kRingSamples;
    return fx;
}

// The rings are part of the same block, so one free returns everything.
void WiiFxBuffer::Release() { System::spInstance->mpAllocator->Free(this, 0); }

void WiiFxBuffer::Write(const int32_t* samples, uint32_t channel)
{
    int32_t* ring = mpBuffers[channel];
    // Splits the copy at the end of the ring. At index 672 exactly 96 samples fit, so the second
    // copy has length zero.
    const uint32_t first = mBufferSize - mWriteIndex < kFrameSamples ? mBufferSize - mWriteIndex : kFrameSamples;
    std::memcpy(ring + mWriteIndex, samples, first * sizeof(int32_t));
    std::memcpy(ring, samples + first, (kFrameSamples - first) * sizeof(int32_t));
}

void WiiFxBuffer::UpdateWrite()
{
    mWriteIndex = (mWriteIndex + kFrameSamples) % mBufferSize;
    // UpdateRead disables interrupts again and restores the level it found, so they stay off until
    // the count is stored.
    const BOOL level = OSDisableInterrupts();
    if (mNumSamplesBuffered >= mBufferSize) UpdateRead();
    mNumSamplesBuffered = mNumSamplesBuffered + kFrameSamples;
    OSRestoreInterrupts(level);
}

void WiiFxBuffer::UpdateRead()
{
    const BOOL level = OSDisableInterrupts();
    if (mNumSamplesBuffered >= kReadSamples) {
        // From index 512 the step of 256 wraps to 0.
        mReadIndex = (mReadIndex + kReadSamples) % mBufferSize;
        mNumSamplesBuffered = mNumSamplesBuffered - kReadSamples;
    }
    OSRestoreInterrupts(level);
}

uint32_t WiiFxBuffer::Read(float* out, uint32_t channel, uint32_t count) const
{
    if (mNumSamplesBuffered < count) return 0;
    const int32_t* ring = mpBuffers[channel];
    // The factor turns 32767 into about 1.0.
    for (uint32_t i = 0; i < count; ++i) out[i] = ring[(mReadIndex + i) % mBufferSize] * 3.0518509e-05f;
    return count;
}

}}}  // namespace qv::audio::core
