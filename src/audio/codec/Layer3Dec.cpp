// The frame reader. A frame's main data may start in earlier frames (the
// bit reservoir); a frame that reaches before the stored data, or whose
// data breaks the format's limits, is output as silence and decoding goes
// on with the next frame.
#include "audio/codec/Layer3Dec.h"

#include <cstring>

#include "audio/codec/Layer3Tables.h"

namespace qv { namespace audio { namespace core {

// The frame reader's instance: the decoder base, the core, the reservoir and
// the frame cursor, plus the end of the request's data that bounds it.
static_assert(sizeof(Layer3Dec) == 2400 + sizeof(const uint8_t*), "the frame reader's instance");

DecoderDesc* Layer3Dec::GetDecoderDesc()
{
    static DecoderDesc desc = {&GetSize, &CreateInstanceEvent, nullptr, &DecodeEvent, {}, MakeGuid("MP30"), 1152};
    return &desc;
}

uint32_t Layer3Dec::GetSize(uint32_t, uint32_t* alignment)
{
    *alignment = 16;
    return sizeof(Layer3Dec);
}

int Layer3Dec::CreateInstanceEvent(Decoder* decoder)
{
    Layer3Dec* d = ConstructOver<Layer3Dec>(decoder);
    d->mpEncodedSample = nullptr;
    d->mRemainingSamples = 0;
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
    FeedEncodedData(p);
    br.reset();
    mFrameStart = 0;
    Reset();
    if (DecodeHeader() < 0) return -1;
    mFrameSamples = uint16_t(mLSF ? 576 : 1152);
    return 0;
}

uint32_t Layer3Dec::GetHeader()
{
    // Read as bytes: the register would read ahead of a frame not yet known to fit.
    const uint8_t* p = mBufPtr;
    mBufPtr += 4;
    mShiftReg = mShiftRegBits = 0;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int Layer3Dec::DecodeHeader()
{
    const uint8_t* p = mBufPtr;
    if (mpEncodedDataEnd && (p > mpEncodedDataEnd || mpEncodedDataEnd - p < 4)) return -1;
    const int samples = ProcessHeader(GetHeader());
    if (samples < 0 || (mpEncodedDataEnd && mpEncodedDataEnd - p < 4 + int32_t(mFrameSize))) {
        mBufPtr = p;
        return -1;
    }
    return samples;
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

void Layer3Dec::GetScaleFactors(GranuleInfo& gi, const uint8_t* scfsi, int granule, Layer3ScaleFactors& sf)
{
    Layer3ReserveReader r{br};
    CMpegLayer3Base::GetScaleFactors(r, gi, scfsi, granule, sf);
}

void Layer3Dec::GetLsfScaleFactors(GranuleInfo& gi, int ch, Layer3ScaleFactors& sf)
{
    Layer3ReserveReader r{br};
    CMpegLayer3Base::GetLsfScaleFactors(r, gi, ch, sf);
}

int Layer3Dec::DecodeHuffman(const GranuleInfo& gi, uint32_t end, float* spectrum)
{
    Layer3ReserveReader r{br};
    return CMpegLayer3Base::DecodeHuffman(r, gi, end, spectrum) && br.mByteCount >= 0 ? 1 : 0;
}

int Layer3Dec::Decode(float* const* outputs)
{
    FeedEncodedData(mpEncodedSample);
    if (DecodeHeader() < 0) return -1;
    if (mErrorProt == 0) GetBits(16);  // the CRC, not checked
    Layer3SideInfo side = {};
    const bool sideValid = GetSideInfo(side);
    const uint32_t channels = mMode == 3 ? 1 : 2;
    const uint32_t sideBytes = (mLSF ? (channels == 1 ? 9u : 17u) : (channels == 1 ? 17u : 32u)) + (mErrorProt ? 0u : 2u);
    if (sideBytes > mFrameSize) return -1;
    const uint32_t mainBytes = mFrameSize - sideBytes;

    // The ring keeps what it can hold besides this frame's main data.
    const int32_t room = Bit_Reserve::kSize - int32_t(mainBytes);
    const int32_t storedBefore = mFrameStart < room ? mFrameStart : room;
    const uint8_t* mainData = mpEncodedSample + 4 + sideBytes;
    for (uint32_t i = 0; i < mainBytes; ++i) br.hputbuf(mainData[i]);
    mFrameStart = storedBefore + int32_t(mainBytes);
    if (!sideValid || channels != mChannels || side.mainDataBegin > uint32_t(storedBefore)) return -1;

    // To the frame's main data start: main_data_begin bytes before this
    // frame's own, forward over what the last frame left unread or back
    // over what it read too far.
    br.hgetbits(uint32_t(br.mCached) & 7u);
    const int32_t unreadBefore = br.mByteCount + br.mCached / 8 - int32_t(mainBytes);
    const int32_t skip = unreadBefore - int32_t(side.mainDataBegin);
    if (skip < 0) br.rewindNbytes(uint32_t(-skip));
    for (int32_t k = 0; k < skip; ++k) br.hgetbits(8);
    // A whole ring stays behind the read index, so that a frame can reach back.
    if (br.mOutPtr >= 2 * Bit_Reserve::kSize) br.rewindBuffer();

    float spectra[2][kLayer3GranuleLines];
    for (int gr = 0; gr < (mLSF ? 1 : 2); ++gr) {
        for (uint32_t ch = 0; ch < channels; ++ch) {
            GranuleInfo& gi = mGranuleInfo[ch][gr];
            const uint32_t part2Start = br.BitPos();
            if (mLSF)
                GetLsfScaleFactors(gi, int(ch), mScaleFactors[ch]);
            else
                GetScaleFactors(gi, side.scfsi[ch], gr, mScaleFactors[ch]);
            if (!DecodeHuffman(gi, part2Start + gi.part2And3Length, spectra[ch])) return -1;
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
    int32_t skip = 0;
    if (d->mRemainingSamples <= 0) {
        const RequestDesc* r = d->GetCurrentRequestDesc();
        if (!r) return 0;
        const auto* src = static_cast<const uint8_t*>(r->pSrc);
        d->mpEncodedDataEnd = r->numBytes > 0 ? src + r->numBytes : nullptr;
        if (r->feedType == FEEDTYPE_NEWSTREAM)
            d->Open(src);
        else
            d->mpEncodedSample = src;
        d->mRemainingSamples = r->numSamples - r->decoderSkip;
        skip = r->decoderSkip > 0 ? r->decoderSkip : 0;
    }
    float* rows[2] = {out->LockChannel(0), d->mNumChannels > 1 ? out->LockChannel(1) : nullptr};
    const int32_t frameSamples = d->mFrameSamples;
    // A request's skip drops whole frames, then the front of the next.
    for (;;) {
        if (d->Decode(rows) < 0)
            for (uint32_t ch = 0; ch < d->mNumChannels; ++ch) std::memset(rows[ch], 0, frameSamples * sizeof(float));
        d->mpEncodedSample += d->mFrameSize + 4;
        if (skip < frameSamples) break;
        skip -= frameSamples;
    }
    const int32_t produced = frameSamples - skip;
    if (skip > 0)
        for (uint32_t ch = 0; ch < d->mNumChannels; ++ch)
            std::memmove(rows[ch], rows[ch] + skip, size_t(produced) * sizeof(float));
    d->mRemainingSamples -= produced;
    return produced;
}

}}}  // namespace qv::audio::core
