// The uncompressed decoders. Every form starts a request `decoderSkip`
// frames in: the base counts a request as numSamples - decoderSkip samples,
// and a decoder that delivered from the first frame would hand the rest of
// the old request to the next one.
#include "audio/codec/PcmDecoders.h"

namespace qv { namespace audio { namespace core {

template <PcmForm F>
DecoderDesc* PcmDec<F>::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetSize, &CreateInstanceEvent, nullptr, &DecodeEvent, {}, MakeGuid(InfoOf(F).guid), 0};
    return &desc;
}

template <PcmForm F>
int PcmDec<F>::CreateInstanceEvent(Decoder* decoder)
{
    ConstructOver<PcmDec>(decoder);
    return 1;
}

template <PcmForm F>
int32_t PcmDec<F>::DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples)
{
    auto* d = static_cast<PcmDec*>(decoder);
    const uint32_t channels = d->mNumChannels;
    constexpr uint32_t bytes = InfoOf(F).bytesPerSample;
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        d->mpSrc = static_cast<const uint8_t*>(r->pSrc) + channels * bytes * r->decoderSkip;
        d->mRemainingSamples = r->numSamples - r->decoderSkip;
    }
    for (uint32_t ch = 0; ch < channels; ++ch) {
        float* row = out->LockChannel(ch);
        const uint8_t* p = d->mpSrc + ch * bytes;
        for (int32_t j = 0; j < samples; ++j, p += channels * bytes) row[j] = ReadPcmSample<F>(p);
    }
    d->mRemainingSamples -= samples;
    d->mpSrc += samples * channels * bytes;
    return samples;
}

template class PcmDec<PcmForm::Big16>;
template class PcmDec<PcmForm::Little16>;
template class PcmDec<PcmForm::Big24>;
template class PcmDec<PcmForm::Little24>;
template class PcmDec<PcmForm::Signed8>;
template class PcmDec<PcmForm::Unsigned8>;
template class PcmDec<PcmForm::FloatNative>;

}}}  // namespace qv::audio::core
