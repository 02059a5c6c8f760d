// The frame reader. A frame's main data may start in earlier frames (the
// bit reservoir); a frame that reaches before the stored data, or whose
// data breaks the format's limits, is output as silence and decoding goes
// on with the next frame.
#include "audio/codec/Layer3Dec.h"

#include <cstring>

#include "audio/codec/Layer3Tables.h"

namespace qv { namespace audio { namespace core {

void Bit_Reserve::Append(const uint8_t* p, uint32_t n)
{
    if (n > sizeof(mBuffer)) n = 0;
    if (uint32_t(mInPtr) + n > sizeof(mBuffer)) {
        const int32_t keep = int32_t(sizeof(mBuffer) - n);
        std::memmove(mBuffer, mBuffer + mInPtr - keep, size_t(keep));
        mInPtr = keep;
        if (mByteCount > keep) mByteCount = keep;
    }
    std::memcpy(mBuffer + mInPtr, p, n);
    mInPtr += int32_t(n);
}

DecoderDesc* Layer3Dec::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetSize, &CreateInstanceEvent, nullptr, &DecodeEvent, {}, MakeGuid("MP30"), 1152};
    return &desc;
}

uint32_t Layer3Dec::GetSize(uint32_t, uint32_t* alignment)
{
    *alignment = 16;
    return sizeof(Layer3Dec) > 2400 ? uint32_t(sizeof(Layer3Dec)) : 2400u;
}

int Layer3Dec::CreateInstanceEvent(Decoder* decoder)
{
    Layer3Dec* d = ConstructOver<Layer3Dec>(decoder);
    d->mFrameSamples = 1152;
    return d->Initialize(d->mNumChannels, d->GetSystem()) == 0 ? 1 : 0;
}

int Layer3Dec::ProcessHeader(uint32_t word)
{
    if ((word >> 21) != 0x7FFu || ((word >> 17) & 3u) != 1u) return -1;
    const uint32_t bitRateIndex = (word >> 12) & 15u;
    const uint32_t rateIndex = (word >> 10) & 3u;
    if (bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3) return -1;
    mVersion = uint8_t((word >> 19) & 1u);
    mErrorProt = uint8_t((word >> 16) & 1u);
    mMode = uint8_t((word >> 6) & 3u);
    mModeExt = uint8_t((word >> 4) & 3u);
    if (word & (1u << 20)) {
        mLSF = uint8_t(mVersion ^ 1u);
        mSFreq = uint8_t(rateIndex + 3u * mLSF);
    } else {
        if (mVersion) return -1;  // the reserved version code
        mLSF = 1;
        mSFreq = uint8_t(rateIndex + 6u);
    }
    const uint32_t padding = (word >> 9) & 1u;
    const uint32_t bytes = ((kLayer3BitRates[mLSF][bitRateIndex] * 144000u / kLayer3SampleRates[mSFreq]) >> mLSF) + padding;
    mFrameSize = uint16_t(bytes - 4u);
    return 1152 >> mLSF;
}

int Layer3Dec::Open(const uint8_t* p)
{
    mpEncodedSample = p;
    FeedEncodedData(p, 4);
    br.reset();
    mFrameStart = 0;
    Reset();
    if (ProcessHeader(mReader.Get(32 - 8) << 8 | mReader.Get(8)) < 0) return -1;
    mFrameSamples = uint16_t(mLSF ? 576 : 1152);
    return 0;
}

bool Layer3Dec::GetSideInfo(Layer3SideInfo& side)
{
    const uint32_t channels = mMode == 3 ? 1 : 2;
    side.mainDataBegin = uint16_t(GetBits(mLSF ? 8 : 9));
    GetBits(mLSF ? (channels == 1 ? 1 : 2) : (channels == 1 ? 5 : 3));
    if (!mLSF)
        for (uint32_t ch = 0; ch < channels; ++ch)
            for (auto& s : side.scfsi[ch]) s = uint8_t(GetBits(1));
    bool valid = true;
    for (int gr = 0; gr < (mLSF ? 1 : 2); ++gr)
        for (uint32_t ch = 0; ch < channels; ++ch) valid &= ReadGranuleFields(mGranuleInfo[ch][gr], mLSF != 0);
    return valid;
}

int Layer3Dec::Decode(float* const* outputs)
{
    const uint8_t* p = mpEncodedSample;
    if (mpEncodedDataEnd && p + 4 > mpEncodedDataEnd) return -1;
    const uint32_t word = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    if (ProcessHeader(word) < 0) return -1;
    if (mpEncodedDataEnd && p + 4 + mFrameSize > mpEncodedDataEnd) return -1;
    FeedEncodedData(p + 4, mFrameSize);
    if (mErrorProt == 0) GetBits(16);
    Layer3SideInfo side = {};
    const bool sideValid = GetSideInfo(side);
    const uint32_t channels = mMode == 3 ? 1 : 2;
    const uint32_t sideBytes = mReader.pos / 8;
    if (sideBytes > mFrameSize) return -1;
    const uint32_t mainBytes = mFrameSize - sideBytes;

    mFrameStart = br.mByteCount;
    br.Append(p + 4 + sideBytes, mainBytes);
    br.mByteCount = br.mByteCount + int32_t(mainBytes) > br.mInPtr ? br.mInPtr : br.mByteCount + int32_t(mainBytes);
    if (!sideValid || channels != mChannels || side.mainDataBegin > uint32_t(mFrameStart)) return -1;
    br.mOutPtr = br.mInPtr - int32_t(mainBytes) - side.mainDataBegin;

    Layer3BitReader main;
    main.Start(br.mBuffer + br.mOutPtr, uint32_t(br.mInPtr - br.mOutPtr));
    float spectra[2][kLayer3GranuleLines];
    for (int gr = 0; gr < (mLSF ? 1 : 2); ++gr) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            GranuleInfo& gi = mGranuleInfo[ch][gr];
            const uint32_t part2Start = main.pos;
            if (mLSF)
                GetLsfScaleFactors(main, gi, int(ch), mScaleFactors[ch]);
            else
                GetScaleFactors(main, gi, side.scfsi[ch], gr, mScaleFactors[ch]);
            if (!DecodeHuffman(main, gi, part2Start + gi.part2And3Length, spectra[ch])) return -1;
            Dequantize(gi, mScaleFactors[ch], spectra[ch]);
        }
        float* rows[2] = {outputs[0] + gr * kLayer3GranuleLines,
                          channels == 2 ? outputs[1] + gr * kLayer3GranuleLines : nullptr};
        SharedProcessing(nullptr, rows, spectra, gr);
    }
    return 0;
}

int32_t Layer3Dec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t)
{
    auto* d = static_cast<Layer3Dec*>(decoder);
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        const auto* src = static_cast<const uint8_t*>(r->pSrc);
        if (r->feedType == FEEDTYPE_NEWSTREAM)
            d->Open(src);
        else
            d->mpEncodedSample = src;
        d->mpEncodedDataEnd = r->numBytes > 0 ? src + r->numBytes : nullptr;
        d->mRemainingSamples = r->numSamples - r->decoderSkip;
        d->mSkipSamples = r->decoderSkip > 0 ? r->decoderSkip : 0;
    }
    float* rows[2] = {out->LockChannel(0), d->mNumChannels > 1 ? out->LockChannel(1) : nullptr};
    const int32_t frameSamples = d->mFrameSamples;
    int32_t drop = 0;
    for (;;) {
        if (d->Decode(rows) < 0)
            for (uint32_t ch = 0; ch < d->mNumChannels; ++ch) std::memset(rows[ch], 0, frameSamples * sizeof(float));
        d->mpEncodedSample += d->mFrameSize + 4;
        // A request's skip drops whole frames, then the front of the next.
        if (d->mSkipSamples < frameSamples) {
            drop = d->mSkipSamples;
            d->mSkipSamples = 0;
            break;
        }
        d->mSkipSamples -= frameSamples;
    }
    const int32_t produced = frameSamples - drop;
    if (drop > 0)
        for (uint32_t ch = 0; ch < d->mNumChannels; ++ch)
            std::memmove(rows[ch], rows[ch] + drop, size_t(produced) * sizeof(float));
    d->mRemainingSamples -= produced;
    return produced;
}

}}}  // namespace qv::audio::core
