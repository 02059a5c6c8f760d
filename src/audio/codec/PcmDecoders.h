// The sample-exact decoders of uncompressed interleaved frames.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/codec/PcmFormats.h"

namespace qv { namespace audio { namespace core {

// A cursor over one request's interleaved frames that outlives a single DecodeEvent call: the next
// request is fetched only once mRemainingSamples has dropped to zero or below.
template <PcmForm F>
class PcmDec : public Decoder {
public:
    static DecoderDesc* GetDecoderDesc();
    static uint32_t GetSize(uint32_t channels, uint32_t* alignment) { return GetSizeOf<PcmDec>(channels, alignment); }
    static int CreateInstanceEvent(Decoder* decoder);
    static int32_t DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples);

    // First byte of the next undelivered frame; a call for 100 stereo 24-bit frames moves it by
    // 600.
    const uint8_t* mpSrc = nullptr;
    // Frames of the request still to deliver, not counting those its decoderSkip left out.
    int32_t mRemainingSamples = 0;
};

using Pcm16BigDec = PcmDec<PcmForm::Big16>;
using Pcm16LittleDec = PcmDec<PcmForm::Little16>;
using Pcm24BigDec = PcmDec<PcmForm::Big24>;
using Pcm24LittleDec = PcmDec<PcmForm::Little24>;
using Pcm8SignedDec = PcmDec<PcmForm::Signed8>;
using Pcm8UnsignedDec = PcmDec<PcmForm::Unsigned8>;
using PcmFloatNativeDec = PcmDec<PcmForm::FloatNative>;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(Pcm16BigDec) == 60, "a PCM decoder is the base and two words");
#endif

}}}  // namespace qv::audio::core
