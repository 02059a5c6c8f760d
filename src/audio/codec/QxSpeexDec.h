// The Speex decoder: ultra-wideband frames to 32000 Hz samples. Each frame
// holds, channel by channel, a length byte and that many bytes of bits,
// and decodes to 640 samples a channel. A new stream drops its first 509
// samples; a continuing one keeps the decoder states. A block's decoder skip
// is decoded and dropped too, so a seek lands on its sample.
#pragma once

#include <speex/speex_bits.h>

#include "audio/codec/Decoder.h"

namespace qv { namespace audio { namespace core {

class QxSpeexDec : public Decoder {
public:
    static constexpr int32_t kFrameSamples = 640;
    static constexpr int32_t kLatencySamples = 509;
    static constexpr int32_t kSampleRate = 32000;

    static DecoderDesc* GetDecoderDesc();
    static uint32_t GetSize(uint32_t channels, uint32_t* alignment);
    static int CreateInstanceEvent(Decoder* decoder);
    static void ReleaseEvent(Decoder* decoder);
    static int32_t DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples);

    void Reset();
    // The library's state of each channel, right after the object.
    void** States() const
    {
        return reinterpret_cast<void**>(reinterpret_cast<uintptr_t>(this) + mDecoderStateArrayOffset);
    }
    // One frame of channel `channel` into `out`; false when the frame runs
    // past the block.
    bool DecodeChannel(uint32_t channel, float* out);

    const uint8_t* mpSrc = nullptr;
    uint32_t mDecoderStateArrayOffset = 0;
    int32_t mRemainingSamples = 0;
    int32_t mRemainingBytes = 0;
    int32_t mRemainingLatency = 0;
    int32_t mNextFrameSize = 0;
    SpeexBits mBits = {};
    uint8_t mReset = 0;
    uint8_t mDamaged = 0;  // the rest of the request is silence
};

}}}  // namespace qv::audio::core
