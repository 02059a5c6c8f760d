// The layer III decoding core shared by the frame reader (`Layer3Dec`) and
// the granule-unit reader (`QxLayer3Core`): side-info fields, scale
// factors, Huffman decoding and requantisation, stereo processing, alias
// reduction, the hybrid filterbank and the polyphase synthesis.
#pragma once

#include <cstdint>

#include "audio/codec/Layer3BitReader.h"

namespace qv { namespace audio { namespace core {

class System;

struct GranuleInfo {
    uint16_t part2And3Length;
    uint16_t bigValues;
    uint16_t scaleFacCompress;
    uint8_t globalGain;
    uint8_t windowSwitchingFlag;
    uint8_t blockType;
    uint8_t mixedBlockFlag;
    uint8_t region0Count;
    uint8_t region1Count;
    uint8_t tableSelect[3];
    uint8_t count1TableSelect;
    uint8_t subBlockGain[3];
    uint8_t preFlag;
    uint32_t scaleFacScale;
};

struct Layer3ScaleFactors {
    uint8_t longBlock[23];
    uint8_t shortBlock[13][3];
};

struct Layer3SideInfo {
    uint16_t mainDataBegin;
    uint8_t scfsi[2][4];
};

// One channel's filterbank state.
struct Layer3SharedState {
    float prevBlockX4[576];       // IMDCT overlap, groups of [18 lines][4 subbands]
    float polySynthHistory[576];  // the last 16 matrixing outputs of 32 values (512 used)
};

constexpr uint32_t kLayer3GranuleLines = 576;

// |x|^(4/3) as the decoder computes it: exact below 32, one straight line per
// octave above.
float Layer3Pow43(uint32_t x);

class CMpegLayer3Base {
public:
    virtual ~CMpegLayer3Base();

    // -1 when the filterbank state cannot be allocated.
    int Initialize(uint32_t channels, System* system);
    void Reset();
    void FeedEncodedData(const uint8_t* p, uint32_t bytes);
    uint32_t GetBits(uint32_t n) { return mReader.Get(n); }

    // Reads one granule's side info for one channel (after part2_3_length
    // and big_values for the common fields); false for a window-switched
    // granule of block type 0. `lsf` selects the 9-bit scalefac_compress
    // and the absent preflag.
    bool ReadGranuleFields(GranuleInfo& gi, bool lsf);
    // The scale factors of one channel, read from `reader`.
    void GetScaleFactors(Layer3BitReader& reader, const GranuleInfo& gi, const uint8_t* scfsi, int granule,
                         Layer3ScaleFactors& sf);
    void GetLsfScaleFactors(Layer3BitReader& reader, GranuleInfo& gi, int ch, Layer3ScaleFactors& sf);
    // Decodes the spectrum of one channel up to bit `end` of `reader`,
    // already multiplied by the global gain; false when the granule breaks
    // the format's limits (it is then output as silence).
    bool DecodeHuffman(Layer3BitReader& reader, const GranuleInfo& gi, uint32_t end, float* spectrum);
    void Dequantize(const GranuleInfo& gi, const Layer3ScaleFactors& sf, float* spectrum);
    // Stereo processing, reordering, alias reduction, hybrid and synthesis
    // of every channel of one granule; 576 samples per channel to outputs.
    void SharedProcessing(void* stackAllocator, float* const* outputs, float (*spectra)[kLayer3GranuleLines],
                          int granule);
    static void SharedPreProcessing();
    // Intensity and mid/side stereo of one granule, on both spectra.
    void StereoProcessing(float (*spectra)[kLayer3GranuleLines], int granule);

    uint16_t mFrameSize = 0;
    uint16_t mFrameSamples = 0;
    GranuleInfo mGranuleInfo[2][2] = {};  // [channel][granule]
    Layer3ScaleFactors mScaleFactors[2] = {};
    const uint8_t* mBufPtr = nullptr;
    const uint8_t* mBufPtrBase = nullptr;
    const uint8_t* mBufPtrNext = nullptr;
    Layer3BitReader mReader;
    uint8_t mChannels = 0;
    uint8_t mBandOffset[2] = {1, 1};
    uint8_t mLSF = 0;
    uint8_t mSFreq = 0;
    uint8_t mVersion = 0;
    uint8_t mMode = 0;
    uint8_t mModeExt = 0;
    uint8_t mResetSynthRequired = 0;
    // Per channel and long band (0-21) or short band and window (22 + 3 * band + w):
    // the largest value the scale factor could hold; an LSF intensity
    // position at that value means no intensity.
    uint8_t mIsIllegalPos[22 + 39] = {};
    Layer3SharedState* mpSharedState = nullptr;
    System* mpSystem = nullptr;

private:
    void Hybrid(int ch, const GranuleInfo& gi, float* spectrum);
    void Synthesis(int ch, const float* spectrum, float* out);
};

}}}  // namespace qv::audio::core
