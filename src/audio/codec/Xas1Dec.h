// The XAS1 ADPCM decoder: one 128-sample block per channel a call.
#pragma once

#include "audio/codec/Decoder.h"

namespace qv { namespace audio { namespace core {

// Keeps the read position and the count of samples left between DecodeEvent calls, so that a
// request can be decoded block by block.
class Xas1Dec : public Decoder {
public:
    static DecoderDesc* GetDecoderDesc();
    static uint32_t GetSize(uint32_t channels, uint32_t* alignment) { return GetSizeOf<Xas1Dec>(channels, alignment); }
    static int CreateInstanceEvent(Decoder* decoder);
    static int32_t DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples);

    const uint8_t* mpEncodedSample = nullptr;
    // At zero or below, the next DecodeEvent call takes a new request.
    int32_t mRemainingSamples = 0;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(Xas1Dec) == 60, "the XAS1 decoder is the base and two words");
#endif

}}}  // namespace qv::audio::core
