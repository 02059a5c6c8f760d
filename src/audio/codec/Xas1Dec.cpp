// The XAS1 decoder. A request's skip drops whole blocks by address and the
// rest from the first block decoded.
#include "audio/codec/Xas1Dec.h"

#include <cstring>

#include "audio/codec/Xas1Format.h"

namespace qv { namespace audio { namespace core {

// Decodes a request over several calls, one block of each channel per call. When no samples are
// left, a call takes the next request, or returns 0 if there is none; otherwise it carries on from
// the saved read position.
DecoderDesc* Xas1Dec::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetSize, &CreateInstanceEvent, nullptr, &DecodeEvent, {}, MakeGuid("Xas1"),
                               kXas1BlockSamples};
    return &desc;
}

int Xas1Dec::CreateInstanceEvent(Decoder* decoder)
{
    ConstructOver<Xas1Dec>(decoder);
    return 1;
}

int32_t Xas1Dec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t)
{
    auto* d = static_cast<Xas1Dec*>(decoder);
    const uint32_t channels = d->mNumChannels;
    int32_t drop = 0;
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        // For a skip of 300, two blocks are passed over, 152 bytes per channel, and 44 samples are
        // dropped from the third, so this call returns 84.
        const int32_t blocks = r->decoderSkip / int32_t(kXas1BlockSamples);
        drop = r->decoderSkip - blocks * int32_t(kXas1BlockSamples);
        d->mpEncodedSample = static_cast<const uint8_t*>(r->pSrc) + blocks * kXas1BlockBytes * channels;
        d->mRemainingSamples = r->numSamples - r->decoderSkip;
    }
    for (uint32_t ch = 0; ch < channels; ++ch) {
        float* row = out->LockChannel(ch);
        DecodeXas1Block(d->mpEncodedSample, row);
        d->mpEncodedSample += kXas1BlockBytes;
        // The ranges overlap, hence memmove. Only the call that starts a request has a drop.
        if (drop > 0) std::memmove(row, row + drop, (kXas1BlockSamples - drop) * sizeof(float));
    }
    const int32_t produced = int32_t(kXas1BlockSamples) - drop;
    d->mRemainingSamples -= produced;
    return produced;
}

}}}  // namespace qv::audio::core
