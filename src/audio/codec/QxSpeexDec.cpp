// The Speex decoder over libspeex. A frame whose length byte runs past its
// block is not read: the rest of the request is silence and the states
// start afresh.
#include "audio/codec/QxSpeexDec.h"

#include <speex/speex.h>

#include <cstring>

namespace qv { namespace audio { namespace core {

namespace {
constexpr uint32_t SpeexStatesOffset() { return (sizeof(QxSpeexDec) + 7u) / 8u * 8u; }

void* NewSpeexState()
{
    void* state = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_UWB));
    if (state) {
        spx_int32_t rate = QxSpeexDec::kSampleRate;
        speex_decoder_ctl(state, SPEEX_SET_SAMPLING_RATE, &rate);
    }
    return state;
}
}  // namespace

DecoderDesc* QxSpeexDec::GetDecoderDesc()
{
    static DecoderDesc sDecoderDesc = {&GetSize, &CreateInstanceEvent, &ReleaseEvent, &DecodeEvent, {}, MakeGuid("Qsp0"),
                                       uint16_t(kFrameSamples)};
    return &sDecoderDesc;
}

uint32_t QxSpeexDec::GetSize(uint32_t channels, uint32_t* alignment)
{
    *alignment = 16;
    return SpeexStatesOffset() + channels * uint32_t(sizeof(void*));
}

int QxSpeexDec::CreateInstanceEvent(Decoder* decoder)
{
    QxSpeexDec* d = ConstructOver<QxSpeexDec>(decoder);
    d->mDecoderStateArrayOffset = SpeexStatesOffset();
    int ok = 1;
    for (uint32_t c = 0; c < d->mNumChannels; ++c)
        if (!(d->States()[c] = NewSpeexState())) ok = 0;
    d->mReset = 1;
    return ok;
}

void QxSpeexDec::ReleaseEvent(Decoder* decoder)
{
    auto* d = static_cast<QxSpeexDec*>(decoder);
    for (uint32_t c = 0; c < d->mNumChannels; ++c) {
        if (d->States()[c]) speex_decoder_destroy(d->States()[c]);
        d->States()[c] = nullptr;
    }
}

void QxSpeexDec::Reset()
{
    mRemainingSamples = 0;
    mRemainingBytes = 0;
    mRemainingLatency = kLatencySamples;
    mReset = 1;
}

bool QxSpeexDec::DecodeChannel(uint32_t channel, float* out)
{
    if (mReset && States()[channel]) {
        speex_decoder_destroy(States()[channel]);
        States()[channel] = NewSpeexState();
    }
    if (mRemainingBytes < 1 || !States()[channel]) return false;
    const int32_t n = mpSrc[0];
    if (1 + n > mRemainingBytes) return false;
    speex_bits_set_bit_buffer(&mBits, const_cast<uint8_t*>(mpSrc + 1), n);
    mpSrc += 1 + n;
    mRemainingBytes -= 1 + n;
    speex_decode(States()[channel], &mBits, out);
    for (int32_t i = 0; i < kFrameSamples; ++i) out[i] *= 1.0f / 32768.0f;
    return true;
}

int32_t QxSpeexDec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t)
{
    auto* d = static_cast<QxSpeexDec*>(decoder);
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        if (r->feedType != FEEDTYPE_CONTINUE || d->mDamaged) d->Reset();
        d->mDamaged = 0;
        d->mpSrc = static_cast<const uint8_t*>(r->pSrc);
        // A seek's first block starts `decoderSkip` samples in: they are
        // decoded (the states need them) and dropped like the latency.
        const int32_t skip = r->decoderSkip > 0 ? (r->decoderSkip < r->numSamples ? r->decoderSkip : r->numSamples) : 0;
        d->mRemainingSamples = r->numSamples - skip;
        d->mRemainingBytes = r->numBytes;
        d->mRemainingLatency += skip;
    }
    // Whole frames still to be dropped are decoded and thrown away here, so
    // the frame returned always has samples to give.
    for (;;) {
        for (uint32_t c = 0; c < d->mNumChannels && !d->mDamaged; ++c)
            if (!d->DecodeChannel(c, out->LockChannel(c))) d->mDamaged = 1;
        if (d->mDamaged || d->mRemainingLatency < kFrameSamples) break;
        d->mRemainingLatency -= kFrameSamples;
        d->mReset = 0;
    }
    if (d->mDamaged) {
        // Silence for the rest of the request; the next one starts afresh.
        for (uint32_t c = 0; c < d->mNumChannels; ++c) std::memset(out->LockChannel(c), 0, kFrameSamples * sizeof(float));
        d->mRemainingLatency = 0;
        d->mReset = 1;
    }
    if (d->mRemainingLatency > 0) {
        for (uint32_t c = 0; c < d->mNumChannels; ++c) {
            float* row = out->LockChannel(c);
            std::memmove(row, row + d->mRemainingLatency, size_t(kFrameSamples - d->mRemainingLatency) * sizeof(float));
        }
    }
    int32_t made = kFrameSamples - d->mRemainingLatency;
    if (made > d->mRemainingSamples) made = d->mRemainingSamples;
    d->mRemainingLatency = 0;
    d->mRemainingSamples -= made;
    if (!d->mDamaged) d->mReset = 0;
    return made;
}

}}}  // namespace qv::audio::core
