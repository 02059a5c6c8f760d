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

// Scratch of one stereo step: per line the intensity position (or none),
// its left-to-right ratio and the two channels' weights.
struct StereoTemp {
    static constexpr uint32_t kNoPosition = 0xFFFFFFFFu;
    uint32_t isPos[kLayer3GranuleLines];
    float isRatIo[kLayer3GranuleLines];
    float k[2][kLayer3GranuleLines];
};

// |x|^(4/3) as the decoder computes it: exact below 32, one straight line per
// octave above.
float Layer3Pow43(uint32_t x);

// The core's steps that read bits take any of its readers: the frame
// reader's reservoir, the granule reader's register, or a bounded reader
// (tools and tests). A reader offers Get(n), Peek(n) (n at most 25),
// BitPos(), Rewind(n) and Holds(endBit), true when the data reaches endBit.
class CMpegLayer3Base {
public:
    using SharedState = Layer3SharedState;

    virtual ~CMpegLayer3Base() = default;

    // -1 when the filterbank state cannot be allocated from `system`.
    int Initialize(uint32_t channels, System* system);
    // Returns the filterbank state to `system`; the owner calls it before
    // the core goes away.
    void ReleaseSharedState(System* system);
    void Reset();
    void FeedEncodedData(const uint8_t* p);

    // The bit register over the bytes at mBufPtr.
    void LoadBitRegister()
    {
        while (mShiftRegBits <= 24) {
            mShiftReg |= uint32_t(*mBufPtr++) << (24 - mShiftRegBits);
            mShiftRegBits += 8;
        }
    }
    // The next n bits, n from 1 to 25.
    uint32_t GetBits(uint32_t n)
    {
        LoadBitRegister();
        const uint32_t v = mShiftReg >> (32u - n);
        mShiftReg <<= n;
        mShiftRegBits -= n;
        return v;
    }
    uint32_t GetBitsSafely(uint32_t n) { return n ? GetBits(n) : 0; }
    uint32_t PeekBits(uint32_t n)
    {
        LoadBitRegister();
        return n ? mShiftReg >> (32u - n) : 0;
    }
    // Bits consumed since the start of the unit.
    uint32_t GetBitPos() const { return uint32_t(mBufPtr - mBufPtrBase) * 8u - mShiftRegBits; }
    void RewindBits(uint32_t n);

    // Reads one granule's side info for one channel from the register;
    // false for a window-switched granule of block type 0. `lsf` selects the
    // 9-bit scalefac_compress and the absent preflag.
    bool ReadGranuleFields(GranuleInfo& gi, bool lsf);
    // The MPEG-1 scale factors of one channel, granule 1 reusing granule 0's
    // groups that scfsi marks.
    template <class Reader>
    void GetScaleFactors(Reader& reader, const GranuleInfo& gi, const uint8_t* scfsi, int granule,
                         Layer3ScaleFactors& sf);
    // The lower rates' scale factors of one channel; sets the granule's preflag.
    template <class Reader>
    void GetLsfScaleFactors(Reader& reader, GranuleInfo& gi, int ch, Layer3ScaleFactors& sf);
    // The lower rates' coding of scalefac_compress: the bit widths of the
    // four groups and the table of group sizes (0-5); the right channel of
    // an intensity-coded frame uses tables 3-5.
    uint32_t GetLsfScaleData(const GranuleInfo& gi, int ch, uint8_t slen[4]) const;
    // Decodes the spectrum of one channel up to bit `end`, already multiplied
    // by the global gain; false when the granule breaks the format's limits
    // or runs past the data (it is then output as silence).
    template <class Reader>
    bool DecodeHuffman(Reader& reader, const GranuleInfo& gi, uint32_t end, float* spectrum);
    void Dequantize(const GranuleInfo& gi, const Layer3ScaleFactors& sf, float* spectrum);
    // Stereo processing, reordering, alias reduction, hybrid and synthesis
    // of every channel of one granule; 576 samples per channel to outputs.
    void SharedProcessing(void* stackAllocator, float* const* outputs, float (*spectra)[kLayer3GranuleLines],
                          int granule);
    static void SharedPreProcessing();
    // Intensity and mid/side stereo of one granule, on both spectra.
    void StereoProcessing(float (*spectra)[kLayer3GranuleLines], int granule);
    // 32 subbands of 18 lines into 8 groups of [18 lines][4 subbands].
    static void ReorderForVectoring(const float* spectrum, float* groups);

    uint16_t mFrameSize = 0;
    uint16_t mFrameSamples = 0;
    GranuleInfo mGranuleInfo[2][2] = {};  // [channel][granule]
    Layer3ScaleFactors mScaleFactors[2] = {};
    const uint8_t* mBufPtr = nullptr;
    const uint8_t* mBufPtrBase = nullptr;
    const uint8_t* mBufPtrNext = nullptr;
    uint32_t mShiftReg = 0;      // left-aligned
    uint32_t mShiftRegBits = 0;  // valid bits in mShiftReg
    uint8_t mChannels = 0;
    uint8_t mBandOffset[2] = {1, 1};
    uint8_t mLSF = 0;
    uint8_t mSFreq = 0;
    uint8_t mVersion = 0;
    uint8_t mMode = 0;
    uint8_t mModeExt = 0;
    uint8_t mResetSynthRequired = 0;
    Layer3SharedState* mpSharedState = nullptr;

private:
    void Hybrid(int ch, const GranuleInfo& gi, float* groups);
    void Synthesis(int ch, const float* groups, float* out);
};

static_assert(sizeof(GranuleInfo) == 24, "side info of one channel and granule");
static_assert(sizeof(Layer3SharedState) == 4608, "filterbank state of one channel");
static_assert(sizeof(CMpegLayer3Base) == 264, "the core: side info, scale factors, reader and filterbank state");

// The register of a core as a reader for the shared steps. It reads without
// an end: whoever feeds the core hands it data that reaches the largest
// unit the side info can describe.
struct Layer3RegisterReader {
    CMpegLayer3Base& core;
    uint32_t Get(uint32_t n) { return core.GetBitsSafely(n); }
    uint32_t Peek(uint32_t n) { return core.PeekBits(n); }
    uint32_t BitPos() const { return core.GetBitPos(); }
    void Rewind(uint32_t n) { core.RewindBits(n); }
    bool Holds(uint32_t) const { return true; }
};

}}}  // namespace qv::audio::core
