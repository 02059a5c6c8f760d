/*
 * Decodes one granule unit per call by driving the shared layer III steps from the base's bit
 * register. Decode reads the header, granule bit and side info, then each channel's scale factors
 * and spectrum, and finishes with stereo processing and synthesis over all channels. The
 * register's position links these steps, so their order is fixed, and Open or FeedEncodedData must
 * have pointed it at the unit beforehand.
 */
#include "audio/codec/QxLayer3Core.h"

#include <cstring>

namespace qv { namespace audio { namespace core {

void QxLayer3Core::Open(const uint8_t* p)
{
    FeedEncodedData(p);
    mFrameSamples = kLayer3GranuleLines;
    Reset();
    // Granule 1 can reuse granule 0's scale factors through scfsi, so an earlier stream's values
    // must not survive here.
    std::memset(mGranuleInfo, 0, sizeof(mGranuleInfo));
    std::memset(mScaleFactors, 0, sizeof(mScaleFactors));
}

bool QxLayer3Core::ProcessQxLayer3Header(uint8_t header)
{
    const uint32_t version = header >> 6;
    const uint32_t rateIndex = (header >> 4) & 3u;
    if (version == 1 || rateIndex == 3) return false;
    mLSF = version != 3;
    // Version 3 takes indices 0-2, version 2 takes 3-5 and version 0 takes 6-8: header 0x90 has
    // version 2 and rateIndex 1, giving 4.
    mSFreq = uint8_t(rateIndex + (version == 0 ? 6 : mLSF ? 3 : 0));
    mVersion = uint8_t((header >> 6) & 1u);
    mMode = uint8_t((header >> 2) & 3u);
    mModeExt = uint8_t(header & 3u);
    return true;
}

int QxLayer3Core::GetSideInfo(int granule, Layer3SideInfo& sideInfo)
{
    if (!mLSF && granule == 1)
        for (uint32_t ch = 0; ch < mChannels; ++ch)
            for (auto& s : sideInfo.scfsi[ch]) s = uint8_t(GetBits(1));
    bool valid = true;
    for (uint32_t ch = 0; ch < mChannels && valid; ++ch) valid = ReadGranuleFields(mGranuleInfo[ch][granule], mLSF != 0);
    return valid ? 1 : 0;
}

void QxLayer3Core::GetScaleFactors(GranuleInfo& gi, const uint8_t* scfsi, int granule, Layer3ScaleFactors& sf)
{
    Layer3RegisterReader r{*this};
    CMpegLayer3Base::GetScaleFactors(r, gi, scfsi, granule, sf);
}

void QxLayer3Core::GetLsfScaleFactors(GranuleInfo& gi, int ch, Layer3ScaleFactors& sf)
{
    Layer3RegisterReader r{*this};
    CMpegLayer3Base::GetLsfScaleFactors(r, gi, ch, sf);
}

bool QxLayer3Core::DecodeHuffman(const GranuleInfo& gi, uint32_t end, float* spectrum)
{
    Layer3RegisterReader r{*this};
    return CMpegLayer3Base::DecodeHuffman(r, gi, end, spectrum);
}

int QxLayer3Core::Decode(float* const* outputs)
{
    const bool known = ProcessQxLayer3Header(uint8_t(GetBits(8)));
    const int granule = int(GetBits(1));
    Layer3SideInfo side = {};
    bool valid = known && (granule == 0 || !mLSF) && GetSideInfo(granule, side);
    // The unit's size follows from its side info, whatever its main data holds.
    uint32_t end = GetBitPos();
    // With side info ending at bit 70 and lengths of 500 and 430, end is 1000, so a unit failing
    // in its main data still reports 125 bytes.
    for (uint32_t ch = 0; ch < mChannels && valid; ++ch) end += mGranuleInfo[ch][granule].part2And3Length;
    float spectra[2][kLayer3GranuleLines];
    for (uint32_t ch = 0; ch < mChannels && valid; ++ch) {
        GranuleInfo& gi = mGranuleInfo[ch][granule];
        // part2And3Length covers the scale factors too, so the start is taken before they are
        // read.
        const uint32_t part2Start = GetBitPos();
        if (mLSF)
            GetLsfScaleFactors(gi, int(ch), mScaleFactors[ch]);
        else
            GetScaleFactors(gi, side.scfsi[ch], granule, mScaleFactors[ch]);
        valid = DecodeHuffman(gi, part2Start + gi.part2And3Length, spectra[ch]);
        if (valid) Dequantize(gi, mScaleFactors[ch], spectra[ch]);
    }
    mFrameSize = uint16_t(((valid ? GetBitPos() : end) + 7u) / 8u);
    // Leaving here keeps the outputs unwritten and the filterbank state as the previous unit left
    // it.
    if (!valid) return -1;
    SharedProcessing(nullptr, outputs, spectra, granule);
    return 0;
}

}}}  // namespace qv::audio::core
