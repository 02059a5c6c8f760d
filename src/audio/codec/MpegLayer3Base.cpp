/*
 * Carries a granule of layer III audio from coded bits to 576 output samples per channel. The
 * caller reads the granule fields, the scale factors and the Huffman lines, in that order, and
 * dequantizes the lines. Once the channels' spectra are ready, SharedProcessing applies joint
 * stereo, reordering, alias reduction, the hybrid transform and the polyphase synthesis. Overlap
 * and synthesis history stay in the shared state that Initialize allocates, so granules must go
 * through in stream order. The constant tables are built once and used by all instances.
 */
#include "audio/codec/MpegLayer3Base.h"

#include <cmath>
#include <cstring>

#include "audio/codec/Bit_Reserve.h"
#include "audio/codec/Layer3Huffman.h"
#include "audio/codec/Layer3SynthesisWindow.h"
#include "audio/codec/Layer3Tables.h"
#include "audio/core/GainKernels.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The filterbank's fixed tables, computed once from the format's formulas.
struct Layer3Math {
    float pow43Small[32];
    float globalGain[256];  // 2^((g - 210) / 4)
    // Index 45 is unity gain, and Dequantize counts its indexes up from there: 49 gives 2^(-1),
    // one half.
    float scale[256];       // 2^((45 - i) / 4)
    float cs[8], ca[8];
    float imdct36[36][18];
    float imdct12[12][6];
    float window[4][36];    // by block type; type 2 uses the first 12 of window[2]
    float matrix[32][32];   // cos(m (2k + 1) pi / 64)
    float isRatioLeft[16], isRatioRight[16];
    float lsfRatio[2][32];  // powers of 2^(-1/4) and 2^(-1/2)
    float synthWindow[512];

    Layer3Math()
    {
        for (int i = 0; i < 32; ++i) pow43Small[i] = float(std::pow(double(i), 4.0 / 3.0));
        for (int i = 0; i < 256; ++i) {
            globalGain[i] = float(std::pow(2.0, (i - 210) / 4.0));
            scale[i] = float(std::pow(2.0, (45 - i) / 4.0));
        }
        static const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            // Dividing by this root makes cs^2 + ca^2 = 1, so each alias butterfly is a rotation
            // and keeps the energy of its two lines.
            const double s = std::sqrt(1.0 + c[i] * c[i]);
            cs[i] = float(1.0 / s);
            ca[i] = float(c[i] / s);
        }
        for (int i = 0; i < 36; ++i)
            for (int k = 0; k < 18; ++k) imdct36[i][k] = float(std::cos(kPi / 72.0 * (2 * i + 1 + 18) * (2 * k + 1)));
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 6; ++k) imdct12[i][k] = float(std::cos(kPi / 24.0 * (2 * i + 1 + 6) * (2 * k + 1)));
        for (int i = 0; i < 36; ++i) {
            const float normal = float(std::sin(kPi / 36.0 * (i + 0.5)));
            window[0][i] = normal;
            window[1][i] = i < 18 ? normal : i < 24 ? 1.0f : i < 30 ? float(std::sin(kPi / 12.0 * (i - 18 + 0.5))) : 0.0f;
            window[3][i] = i < 6 ? 0.0f : i < 12 ? float(std::sin(kPi / 12.0 * (i - 6 + 0.5))) : i < 18 ? 1.0f : normal;
            window[2][i] = i < 12 ? float(std::sin(kPi / 12.0 * (i + 0.5))) : 0.0f;
        }
        for (int m = 0; m < 32; ++m)
            for (int k = 0; k < 32; ++k) matrix[m][k] = float(std::cos(m * (2 * k + 1) * kPi / 64.0));
        for (int p = 0; p < 16; ++p) {
            const double r = p == 6 ? 1e11 : std::tan(p * kPi / 12.0);
            isRatioLeft[p] = float(r / (1.0 + r));
            isRatioRight[p] = float(1.0 / (1.0 + r));
        }
        for (int p = 0; p < 32; ++p) {
            lsfRatio[0][p] = float(std::pow(2.0, -0.25 * p));
            lsfRatio[1][p] = float(std::pow(2.0, -0.5 * p));
        }
        for (int i = 0; i < 512; ++i) synthWindow[i] = Layer3SynthesisWindow(uint32_t(i));
    }
};

const Layer3Math& Math()
{
    static const Layer3Math math;
    return math;
}

// Octave k covers 2^(13 - k) .. 2^(14 - k) - 1.
const float kOctaveA[9] = {-71694.5f, -28452.0f, -11291.2f, -4480.91f, -1778.25f, -705.698f, -334.532f, -132.438f, -52.3025f};
const float kOctaveB[9] = {28.9105f, 22.9463f, 18.2125f, 14.4553f, 11.4731f, 9.10624f, 7.65322f, 6.06935f, 4.80926f};

// Scale factors of the LSF coding: counts per group by [table][block kind].
const uint8_t kLsfBandCounts[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},   {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},  {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

// The 4-bit scaleFacCompress picks a pair of bit widths, the first for the lower bands and the
// second for the upper ones: 11 gives 3 bits and 1 bit.
const uint8_t kSlen1[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
const uint8_t kSlen2[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};

// One big-value line: the escape bits, |x|^(4/3) times the gain, the sign.
template <class Reader>
float ReadValue(Reader& r, uint32_t x, uint32_t linBits, float gain)
{
    // Only 15 is an escape, and only in books with linBits: 15 followed by escape bits worth 9
    // gives 24. The escape comes before the sign in the stream, and a zero has no sign bit, so
    // this order must stay.
    if (x == 15 && linBits) x += r.Get(linBits);
    if (x == 0) return 0.0f;
    const float value = Layer3Pow43(x) * gain;
    return r.Get(1) ? -value : value;
}

// Mixed blocks count as short here, so callers must also look at mixedBlockFlag before they treat
// the lowest lines as short.
bool IsShort(const GranuleInfo& gi) { return gi.windowSwitchingFlag && gi.blockType == 2; }

}  // namespace

float Layer3Pow43(uint32_t x)
{
    if (x < 32) return Math().pow43Small[x];
    // Picks the octave from the highest set bit: 32 has 26 leading zeros and gives k = 8, 4096 has
    // 19 and gives k = 1. Values below 32 have already returned, so the builtin never sees 0, for
    // which it is undefined.
    int k = __builtin_clz(x) - 18;
    if (k < 0) k = 0;
    if (k > 8) k = 8;
    // Each straight line meets x^(4/3) at the first value of its octave: for 4096, 22.9463 * 4096
    // - 28452 is about 65536, which is 4096^(4/3). Further up the octave the result is an
    // approximation.
    return kOctaveA[k] + kOctaveB[k] * float(x);
}

void CMpegLayer3Base::ReleaseSharedState(System* system)
{
    // The pointer is cleared afterwards, so a second call finds null and frees nothing.
    if (mpSharedState && system) system->New2Free(mpSharedState, nullptr);
    mpSharedState = nullptr;
}

int CMpegLayer3Base::Initialize(uint32_t channels, System* system)
{
    mChannels = uint8_t(channels);
    // One block holds the state of all channels, indexed by channel number. If the allocation
    // fails the method gives -1, and no granule may be processed, since the filterbank uses the
    // pointer unchecked.
    mpSharedState = static_cast<Layer3SharedState*>(system->New2Alloc(
        "qv::audio::core::Layer3SharedState", uint32_t(channels * sizeof(Layer3SharedState)), 16, nullptr, 0));
    if (!mpSharedState) return -1;
    std::memset(mpSharedState, 0, channels * sizeof(Layer3SharedState));
    SharedPreProcessing();
    return 0;
}

void CMpegLayer3Base::SharedPreProcessing()
{
    // Builds the filterbank tables and, through the quadruple accessor, all Huffman decoders now,
    // so that the first granule does not have to pay for it.
    Math();
    Layer3QuadDecoder(0);
}

void CMpegLayer3Base::Reset()
{
    mBufPtrNext = mBufPtr;
    // Only marks the history as stale; the next SharedProcessing call clears it before use. The
    // count is nonzero whenever there are channels.
    mResetSynthRequired = mChannels;
    mBandOffset[0] = mBandOffset[1] = 1;
}

void CMpegLayer3Base::FeedEncodedData(const uint8_t* p)
{
    // The data is not copied, so it must stay in place while bits are read. Emptying the register
    // below drops bits loaded from the previous data.
    mBufPtr = mBufPtrBase = mBufPtrNext = p;
    mShiftReg = mShiftRegBits = 0;
}

void CMpegLayer3Base::RewindBits(uint32_t n)
{
    const uint32_t pos = GetBitPos();
    const uint32_t target = n < pos ? pos - n : 0u;
    // The reader can restart only on a byte, so it goes to the byte that holds the target and
    // reads the leftover bits away. From position 29, going back 6 gives target 23: byte 2, then 7
    // bits skipped. Going back past the start stops at 0.
    mBufPtr = mBufPtrBase + target / 8u;
    mShiftReg = mShiftRegBits = 0;
    if (target & 7u) GetBits(target & 7u);
}

// The reads follow the stream's field order and must not be rearranged. A window-switched granule
// of block type 0 gives false, but its remaining fields are still read, so the reader ends where
// the next granule's fields begin.
bool CMpegLayer3Base::ReadGranuleFields(GranuleInfo& gi, bool lsf)
{
    Layer3RegisterReader r{*this};
    gi.part2And3Length = uint16_t(r.Get(12));
    gi.bigValues = uint16_t(r.Get(9));
    gi.globalGain = uint8_t(r.Get(8));
    gi.scaleFacCompress = uint16_t(r.Get(lsf ? 9 : 4));
    gi.windowSwitchingFlag = uint8_t(r.Get(1));
    bool valid = true;
    if (gi.windowSwitchingFlag) {
        gi.blockType = uint8_t(r.Get(2));
        gi.mixedBlockFlag = uint8_t(r.Get(1));
        gi.tableSelect[0] = uint8_t(r.Get(5));
        gi.tableSelect[1] = uint8_t(r.Get(5));
        gi.tableSelect[2] = 0;
        for (auto& g : gi.subBlockGain) g = uint8_t(r.Get(3));
        gi.region0Count = gi.blockType == 2 && !gi.mixedBlockFlag ? 8 : 7;
        gi.region1Count = uint8_t(20 - gi.region0Count);
        valid = gi.blockType != 0;
    } else {
        gi.blockType = 0;
        gi.mixedBlockFlag = 0;
        for (auto& t : gi.tableSelect) t = uint8_t(r.Get(5));
        gi.region0Count = uint8_t(r.Get(4));
        gi.region1Count = uint8_t(r.Get(3));
        for (auto& g : gi.subBlockGain) g = 0;
    }
    // The lower rates send no such bit; GetLsfScaleFactors sets the flag later from the
    // scale-factor coding.
    gi.preFlag = lsf ? 0 : uint8_t(r.Get(1));
    gi.scaleFacScale = r.Get(1);
    gi.count1TableSelect = uint8_t(r.Get(1));
    return valid;
}

template <class Reader>
void CMpegLayer3Base::GetScaleFactors(Reader& r, const GranuleInfo& gi, const uint8_t* scfsi, int granule,
                                      Layer3ScaleFactors& sf)
{
    const uint32_t slen1 = kSlen1[gi.scaleFacCompress & 15];
    const uint32_t slen2 = kSlen2[gi.scaleFacCompress & 15];
    if (IsShort(gi)) {
        int band = 0;
        // A mixed block has eight long bands first and continues with short band 3, because the
        // long bands cover the lines of short bands 0 to 2.
        if (gi.mixedBlockFlag) {
            for (int b = 0; b < 8; ++b) sf.longBlock[b] = uint8_t(r.Get(slen1));
            band = 3;
        }
        for (; band < 12; ++band)
            for (int w = 0; w < 3; ++w) sf.shortBlock[band][w] = uint8_t(r.Get(band < 6 ? slen1 : slen2));
        // The last short band has no scale factor in the stream, so it is zeroed to keep values of
        // an earlier block from being applied. Long bands 21 and 22 are zeroed below for the same
        // reason.
        for (int w = 0; w < 3; ++w) sf.shortBlock[12][w] = 0;
        return;
    }
    static const int kGroupStart[5] = {0, 6, 11, 16, 21};
    for (int g = 0; g < 4; ++g) {
        // A shared group sends nothing in the second granule and keeps what the first one left in
        // sf. Both granules of a channel must therefore pass the same sf, not cleared in between.
        if (granule == 1 && scfsi[g]) continue;
        for (int b = kGroupStart[g]; b < kGroupStart[g + 1]; ++b) sf.longBlock[b] = uint8_t(r.Get(g < 2 ? slen1 : slen2));
    }
    sf.longBlock[21] = sf.longBlock[22] = 0;
}

uint32_t CMpegLayer3Base::GetLsfScaleData(const GranuleInfo& gi, int ch, uint8_t slen[4]) const
{
    const uint32_t sfc = gi.scaleFacCompress;
    uint32_t s[4] = {0, 0, 0, 0};
    uint32_t table = 0;
    // The right channel of an intensity-coded pair has its own split of the field. The lowest bit
    // is shifted out here because StereoProcessing uses it to choose the ratio table.
    if (ch == 1 && (mModeExt & 1) && mMode == 1) {
        const uint32_t isc = sfc >> 1;
        if (isc < 180) {
            // The widths are packed as digits in mixed radix: isc = 100 gives 100 / 36 = 2, 28 / 6
            // = 4 and 100 % 6 = 4 bits.
            s[0] = isc / 36, s[1] = (isc % 36) / 6, s[2] = isc % 6, table = 3;
        } else if (isc < 244) {
            const uint32_t v = isc - 180;
            s[0] = (v & 63) >> 4, s[1] = (v & 15) >> 2, s[2] = v & 3, table = 4;
        } else {
            const uint32_t v = isc - 244;
            s[0] = v / 3, s[1] = v % 3, table = 5;
        }
    } else if (sfc < 400) {
        // For example, 217 splits into 13 and 9: 13 gives widths 2 and 3, and 9 gives 2 and 1.
        s[0] = (sfc >> 4) / 5, s[1] = (sfc >> 4) % 5, s[2] = (sfc & 15) >> 2, s[3] = sfc & 3;
    } else if (sfc < 500) {
        const uint32_t v = sfc - 400;
        s[0] = (v >> 2) / 5, s[1] = (v >> 2) % 5, s[2] = v & 3, table = 1;
    } else {
        const uint32_t v = sfc - 500;
        s[0] = v / 3, s[1] = v % 3, table = 2;
    }
    for (int g = 0; g < 4; ++g) slen[g] = uint8_t(s[g]);
    return table;
}

namespace {

// The bit width of each lower-rate scale factor in reading order; returns
// how many there are.
uint32_t LsfWidths(const GranuleInfo& gi, uint32_t table, const uint8_t slen[4], uint8_t widths[39])
{
    // Picks the column: 0 for long, 1 for short, 2 for mixed. In table 0 these add up to 21 long
    // bands, 36 values for 12 short bands in three windows, or 33 for 6 long bands and 9 short
    // ones, so 39 entries are enough.
    const uint32_t kind = IsShort(gi) ? (gi.mixedBlockFlag ? 2 : 1) : 0;
    uint32_t n = 0;
    for (int g = 0; g < 4; ++g)
        for (uint32_t i = 0; i < kLsfBandCounts[table][kind][g] && n < 39; ++i) widths[n++] = slen[g];
    return n;
}

// Lower-rate scale factors in reading order into their bands: long bands,
// short bands by window, or six long bands then short bands from 3.
void PlaceLsf(const GranuleInfo& gi, const uint8_t* values, uint32_t n, Layer3ScaleFactors& sf)
{
    auto placeShort = [&](uint32_t from, uint32_t firstBand) {
        for (uint32_t k = from; k < n; ++k) {
            // The three windows of a band follow each other: in a mixed block, value 10 is k -
            // from = 4, so band 3 + 1 = 4, window 1.
            const uint32_t band = firstBand + (k - from) / 3;
            if (band < 12) sf.shortBlock[band][(k - from) % 3] = values[k];
        }
        for (int w = 0; w < 3; ++w) sf.shortBlock[12][w] = 0;
    };
    if (!IsShort(gi)) {
        for (uint32_t b = 0; b < 21; ++b) sf.longBlock[b] = b < n ? values[b] : 0;
        sf.longBlock[21] = sf.longBlock[22] = 0;
    } else if (!gi.mixedBlockFlag) {
        placeShort(0, 0);
    } else {
        for (uint32_t b = 0; b < 6; ++b) sf.longBlock[b] = b < n ? values[b] : 0;
        placeShort(6, 3);
    }
}

}  // namespace

template <class Reader>
void CMpegLayer3Base::GetLsfScaleFactors(Reader& r, GranuleInfo& gi, int ch, Layer3ScaleFactors& sf)
{
    uint8_t slen[4];
    const uint32_t table = GetLsfScaleData(gi, ch, slen);
    // Only table 2 implies the pre-emphasis. This write is why gi is not const, and it must happen
    // before Dequantize reads the flag.
    gi.preFlag = table == 2;
    uint8_t widths[39] = {}, values[39] = {};
    const uint32_t n = LsfWidths(gi, table, slen, widths);
    for (uint32_t k = 0; k < n; ++k) values[k] = uint8_t(r.Get(widths[k]));
    PlaceLsf(gi, values, n, sf);
}

template <class Reader>
bool CMpegLayer3Base::DecodeHuffman(Reader& r, const GranuleInfo& gi, uint32_t end, float* xr)
{
    // The limit of 288 pairs keeps the big-value writes within the 576 lines of xr. end is an
    // absolute bit position in the reader, not a length.
    if (!r.Holds(end) || r.BitPos() > end || gi.bigValues > kLayer3GranuleLines / 2) return false;
    const Layer3BandTable& bands = kLayer3Bands[mSFreq];
    uint32_t region1, region2;
    if (IsShort(gi)) {
        // Three windows of the first three short bands: 36 lines, 72 at 8 kHz.
        region1 = 3u * bands.shortBand[3];
        region2 = kLayer3GranuleLines;
    } else {
        const uint32_t i1 = gi.region0Count + 1u, i2 = gi.region0Count + gi.region1Count + 2u;
        // The band table ends at index 22, and the raw counts can go past it: 15 + 7 + 2 = 24.
        if (i2 > 22) return false;
        region1 = bands.longBand[i1];
        region2 = bands.longBand[i2];
    }
    const uint32_t bigEnd = gi.bigValues * 2u;
    // Region limits are cut to the big-value area: with 50 pairs, limits of 36 and 576 become 36
    // and 100, and the third region is empty.
    const uint32_t regionEnd[3] = {region1 < bigEnd ? region1 : bigEnd, region2 < bigEnd ? region2 : bigEnd, bigEnd};
    const float gain = Math().globalGain[gi.globalGain];
    uint32_t i = 0;
    for (int region = 0; region < 3; ++region) {
        const uint32_t stop = regionEnd[region];
        if (i >= stop) continue;
        const uint32_t table = gi.tableSelect[region];
        // Table 0 has no code bits at all, so its lines are zero and the reader does not move.
        if (table == 0) {
            for (; i < stop; ++i) xr[i] = 0.0f;
            continue;
        }
        const Layer3HuffmanDecoder* dec = Layer3PairDecoder(table);
        if (!dec) return false;
        const uint32_t linBits = kLayer3PairBooks[table].linBits;
        // Each code fills two lines, so a region must end on an even line; otherwise the second
        // write would go past it.
        for (; i < stop; i += 2) {
            const uint32_t sym = dec->Decode(r);
            xr[i] = ReadValue(r, sym >> 4, linBits, gain);
            xr[i + 1] = ReadValue(r, sym & 15u, linBits, gain);
            // Damaged codes stop at the granule's end rather than read on.
            if (r.BitPos() > end) return false;
        }
    }
    const Layer3HuffmanDecoder* quad = Layer3QuadDecoder(gi.count1TableSelect);
    // The rest of the granule holds quadruples of 0 and +/-1. Their number is not sent: they run
    // until the bits are used up or fewer than four lines remain.
    while (i + 4 <= kLayer3GranuleLines && r.BitPos() < end) {
        const uint32_t start = r.BitPos();
        const uint32_t sym = quad->Decode(r);
        float q[4];
        for (int k = 0; k < 4; ++k) {
            // The highest of the four bits belongs to the first line: 1010 sets lines i and i + 2.
            // A sign bit follows only for lines that are set.
            const bool set = (sym >> (3 - k)) & 1u;
            q[k] = set ? (r.Get(1) ? -gain : gain) : 0.0f;
        }
        // A quadruple that crosses the end was not coded data but leftover bits, so it is dropped.
        // The reader goes back to its start, and the skip loop below can then stop exactly at end.
        if (r.BitPos() > end) {
            r.Rewind(r.BitPos() - start);
            break;
        }
        for (int k = 0; k < 4; ++k) xr[i + k] = q[k];
        i += 4;
    }
    // The caller need not clear xr. The zeros matter beyond silence: StereoProcessing looks for
    // the empty top of the right channel to find where intensity coding begins.
    for (; i < kLayer3GranuleLines; ++i) xr[i] = 0.0f;
    // Bits the granule leaves unused are skipped.
    for (uint32_t pos = r.BitPos(); pos < end; pos = r.BitPos()) r.Get(end - pos < 24 ? end - pos : 24);
    return true;
}

void CMpegLayer3Base::Dequantize(const GranuleInfo& gi, const Layer3ScaleFactors& sf, float* xr)
{
    const Layer3Math& m = Math();
    const Layer3BandTable& bands = kLayer3Bands[mSFreq];
    // Indexes count quarter powers of two, so one scale-factor unit divides by the square root of
    // 2, or by 2 when scaleFacScale is set. A factor of 3 with step 2 gives index 51, a gain of
    // 2^(-1.5). The global gain is already in the lines from DecodeHuffman.
    const uint32_t step = 2u * (1u + gi.scaleFacScale);
    auto apply = [&](uint32_t start, uint32_t count, uint32_t index) {
        const float factor = m.scale[index < 256 ? index : 255];
        if (factor != 1.0f) ScaleSamples(xr + start, factor, int32_t(count));
    };
    // These defaults describe a long block: 22 long bands, and a short loop that does not run.
    uint32_t longBands = 22, firstShort = 13;
    if (IsShort(gi)) {
        longBands = gi.mixedBlockFlag ? (mSFreq >= 3 ? 6 : 8) : 0;
        firstShort = gi.mixedBlockFlag ? 3 : 0;
    }
    for (uint32_t b = 0; b < longBands; ++b) {
        const uint32_t n = sf.longBlock[b] + (gi.preFlag ? kLayer3Pretab[b] : 0u);
        apply(bands.longBand[b], bands.longBand[b + 1] - bands.longBand[b], 45 + step * n);
    }
    for (uint32_t b = firstShort; b < 13; ++b) {
        // The lines still lie window after window within a band, so this must run before the
        // reordering. Each unit of subBlockGain adds 8 to the index, which divides its window by
        // 4.
        const uint32_t width = bands.shortBand[b + 1] - bands.shortBand[b];
        for (uint32_t w = 0; w < 3; ++w)
            apply(3 * bands.shortBand[b] + w * width, width, 45 + 8u * gi.subBlockGain[w] + step * sf.shortBlock[b][w]);
    }
}

void CMpegLayer3Base::StereoProcessing(float (*spectra)[kLayer3GranuleLines], int granule)
{
    if (mChannels != 2 || mMode != 1 || (mModeExt & 3) == 0) return;
    const Layer3Math& m = Math();
    // Both the block shape and the intensity positions come from the right channel, whose scale
    // factors serve as positions in the bands it leaves empty. mScaleFactors[1] must therefore
    // still belong to this granule.
    const GranuleInfo& gi = mGranuleInfo[1][granule];
    const Layer3ScaleFactors& sf = mScaleFactors[1];
    const Layer3BandTable& bands = kLayer3Bands[mSFreq];
    // At the lower rates the largest value a band's scale factor can hold
    // marks it as carrying no intensity position.
    Layer3ScaleFactors illegal = {};
    if (mLSF) {
        uint8_t slen[4], widths[39] = {}, limits[39] = {};
        const uint32_t n = LsfWidths(gi, GetLsfScaleData(gi, 1, slen), slen, widths);
        // A width of 3 bits gives the limit 7. A width of 0 gives 0, so a band with no bits sent
        // carries no position.
        for (uint32_t k = 0; k < n; ++k) limits[k] = uint8_t((1u << widths[k]) - 1u);
        PlaceLsf(gi, limits, n, illegal);
    }
    float* left = spectra[0];
    float* right = spectra[1];
    // Lines of intensity coding and their weights; the rest take mid/side.
    StereoTemp t;
    for (uint32_t& pos : t.isPos) pos = StereoTemp::kNoPosition;
    auto mark = [&](uint32_t start, uint32_t count, uint32_t pos, uint32_t illegal) {
        float l, r;
        if (mLSF) {
            if (pos == illegal) return;
            const float* ratio = m.lsfRatio[gi.scaleFacCompress & 1u];
            // Odd positions weaken the left channel and even ones the right: position 3 gives left
            // ratio[2] and right 1, position 4 the reverse. Position 0 leaves both at 1.
            l = pos & 1u ? ratio[(pos + 1) >> 1] : 1.0f;
            r = pos & 1u ? 1.0f : ratio[pos >> 1];
        } else {
            // Only 0 to 6 are positions at the higher rates; bands with 7 fall through to
            // mid/side, if that is on.
            if (pos >= 7) return;
            l = m.isRatioLeft[pos];
            r = m.isRatioRight[pos];
        }
        for (uint32_t i = start; i < start + count; ++i) t.isPos[i] = pos, t.isRatIo[i] = l / r, t.k[0][i] = l, t.k[1][i] = r;
    };
    auto anyNonZero = [&](uint32_t start, uint32_t count) {
        for (uint32_t i = start; i < start + count; ++i)
            if (right[i] != 0.0f) return true;
        return false;
    };
    if (mModeExt & 1) {
        const uint32_t longBands = IsShort(gi) ? (gi.mixedBlockFlag ? (mSFreq >= 3 ? 6u : 8u) : 0u) : 22u;
        bool shortPartZero = true;
        if (IsShort(gi)) {
            const uint32_t first = gi.mixedBlockFlag ? 3 : 0;
            for (uint32_t w = 0; w < 3; ++w) {
                // Starting one below the first band makes an entirely empty window use intensity
                // from its first band on. Each window has its own boundary.
                int last = int(first) - 1;
                for (uint32_t b = first; b < 13; ++b) {
                    const uint32_t width = bands.shortBand[b + 1] - bands.shortBand[b];
                    if (anyNonZero(3 * bands.shortBand[b] + w * width, width)) last = int(b);
                }
                if (last >= int(first)) shortPartZero = false;
                for (uint32_t b = uint32_t(last + 1); b < 13; ++b) {
                    const uint32_t width = bands.shortBand[b + 1] - bands.shortBand[b];
                    // Band 12 has no scale factor of its own and borrows the position of band 11;
                    // long band 21 borrows from band 20 below.
                    const uint32_t sb = b < 12 ? b : 11;
                    mark(3 * bands.shortBand[b] + w * width, width, sf.shortBlock[sb][w], illegal.shortBlock[sb][w]);
                }
            }
        }
        // In a mixed block the long bands can be intensity-coded only if all three short windows
        // are empty, since intensity covers the top of the spectrum without gaps. For a pure long
        // block the flag is still true.
        if (longBands && shortPartZero) {
            int last = -1;
            for (uint32_t b = 0; b < longBands; ++b)
                if (anyNonZero(bands.longBand[b], bands.longBand[b + 1] - bands.longBand[b])) last = int(b);
            for (uint32_t b = uint32_t(last + 1); b < longBands; ++b) {
                const uint32_t sb = b < 21 ? b : 20;
                mark(bands.longBand[b], bands.longBand[b + 1] - bands.longBand[b], sf.longBlock[sb], illegal.longBlock[sb]);
            }
        }
    }
    const bool midSide = (mModeExt & 2) != 0;
    const float root = 0.70710677f;
    for (uint32_t i = 0; i < kLayer3GranuleLines; ++i) {
        if (t.isPos[i] != StereoTemp::kNoPosition) {
            // Marked lines lie above the last nonzero band of the right channel, so the left line
            // alone feeds both outputs. The marking had to finish first, because mid/side writes
            // into the right channel it searches.
            const float x = left[i];
            left[i] = x * t.k[0][i];
            right[i] = x * t.k[1][i];
        } else if (midSide) {
            const float mid = left[i], side = right[i];
            left[i] = (mid + side) * root;
            right[i] = (mid - side) * root;
        }
    }
}

namespace {

// Short-block lines from window-major order into subband order, then the
// alias butterflies between the long subbands.
void ReorderAndAntiAlias(const GranuleInfo& gi, const Layer3BandTable& bands, const Layer3Math& m, float* xr)
{
    const bool isShort = IsShort(gi);
    if (isShort) {
        float tmp[kLayer3GranuleLines];
        std::memcpy(tmp, xr, sizeof(tmp));
        for (uint32_t b = gi.mixedBlockFlag ? 3 : 0; b < 13; ++b) {
            const uint32_t start = bands.shortBand[b], width = bands.shortBand[b + 1] - start;
            for (uint32_t w = 0; w < 3; ++w)
                for (uint32_t j = 0; j < width; ++j) xr[3 * (start + j) + w] = tmp[3 * start + w * width + j];
        }
    }
    // Butterflies belong only between subbands with long transforms: all 31 borders in a long
    // block, the one between subbands 0 and 1 in a mixed block, none in a short one.
    const uint32_t aliasBounds = isShort ? (gi.mixedBlockFlag ? 2 : 1) : 32;
    for (uint32_t sb = 1; sb < aliasBounds; ++sb)
        for (uint32_t i = 0; i < 8; ++i) {
            float& lo = xr[18 * sb - 1 - i];
            float& hi = xr[18 * sb + i];
            const float bu = lo, bd = hi;
            lo = bu * m.cs[i] - bd * m.ca[i];
            hi = bd * m.cs[i] + bu * m.ca[i];
        }
}

// Line t of subband sb in the grouped layout.
inline uint32_t GroupedIndex(uint32_t sb, uint32_t t) { return (sb >> 2) * 72 + 4 * t + (sb & 3); }

}  // namespace

void CMpegLayer3Base::ReorderForVectoring(const float* xr, float* groups)
{
    for (uint32_t sb = 0; sb < 32; ++sb)
        for (uint32_t t = 0; t < 18; ++t) groups[GroupedIndex(sb, t)] = xr[18 * sb + t];
}

void CMpegLayer3Base::Hybrid(int ch, const GranuleInfo& gi, float* groups)
{
    const Layer3Math& m = Math();
    const bool isShort = IsShort(gi);
    float* prev = mpSharedState[ch].prevBlockX4;
    for (uint32_t g = 0; g < 8; ++g) {
        float* group = groups + 72 * g;
        float* overlap = prev + 72 * g;
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t sb = 4 * g + k;
            float x[18];
            for (uint32_t t = 0; t < 18; ++t) x[t] = group[4 * t + k];
            float out[36];
            // The two lowest subbands of a mixed block take the long transform, with the normal
            // window 0 instead of the short type's.
            const bool shortHere = isShort && !(gi.mixedBlockFlag && sb < 2);
            if (shortHere) {
                for (float& o : out) o = 0.0f;
                for (uint32_t w = 0; w < 3; ++w)
                    for (uint32_t i = 0; i < 12; ++i) {
                        float y = 0.0f;
                        for (uint32_t j = 0; j < 6; ++j) y += x[3 * j + w] * m.imdct12[i][j];
                        // The three windows start at 6, 12 and 18 and overlap by half, so their
                        // results are added up. The first and last six outputs stay zero.
                        out[6 + 6 * w + i] += y * m.window[2][i];
                    }
            } else {
                const uint32_t type = isShort ? 0 : gi.blockType;
                for (uint32_t i = 0; i < 36; ++i) {
                    float y = 0.0f;
                    for (uint32_t j = 0; j < 18; ++j) y += x[j] * m.imdct36[i][j];
                    out[i] = y * m.window[type][i];
                }
            }
            for (uint32_t t = 0; t < 18; ++t) {
                // The first half is completed with the tail saved by the previous granule, and the
                // second half is saved for the next one. The saved tail must be read before it is
                // replaced.
                group[4 * t + k] = out[t] + overlap[4 * t + k];
                overlap[4 * t + k] = out[18 + t];
            }
        }
    }
}

void CMpegLayer3Base::Synthesis(int ch, const float* groups, float* out)
{
    const Layer3Math& m = Math();
    // Frequency inversion of the odd subbands, back into time-slot order.
    float slots[18][32];
    for (uint32_t sb = 0; sb < 32; ++sb)
        for (uint32_t t = 0; t < 18; ++t) {
            const float v = groups[GroupedIndex(sb, t)];
            // Odd time slots of odd subbands change sign to undo the frequency inversion of the
            // polyphase filterbank.
            slots[t][sb] = (sb & 1) && (t & 1) ? -v : v;
        }
    float* history = mpSharedState[ch].polySynthHistory;
    for (uint32_t t = 0; t < 18; ++t) {
        const uint32_t pos = mBandOffset[ch] & 15u;
        // The history is a ring of 16 slots of 32 values, with the newest slot at pos. Each
        // channel keeps its own position.
        float* a = history + 32 * pos;
        for (uint32_t k = 0; k < 32; ++k) {
            float s = 0.0f;
            for (uint32_t sb = 0; sb < 32; ++sb) s += slots[t][sb] * m.matrix[k][sb];
            a[k] = s;
        }
        for (uint32_t j = 0; j < 32; ++j) {
            float sum = 0.0f;
            for (uint32_t i = 0; i < 8; ++i) {
                const float* even = history + 32 * ((pos + 2 * i) & 15u);
                const float* odd = history + 32 * ((pos + 2 * i + 1) & 15u);
                // Only 32 of the 64 synthesis values are stored; the others follow from the
                // cosine's symmetry. Term 32 is always zero, which is the case j == 16, and terms
                // above it mirror the lower ones with the sign changed.
                const float ve = j < 16 ? even[16 + j] : j == 16 ? 0.0f : -even[48 - j];
                const float vo = j <= 16 ? -odd[16 - j] : -odd[j - 16];
                sum += m.synthWindow[64 * i + j] * ve + m.synthWindow[64 * i + 32 + j] * vo;
            }
            out[32 * t + j] = sum;
        }
        // The ring runs backwards, from 0 to 15, so pos + 1 is the slot before the current one in
        // time, as the window sum above expects.
        mBandOffset[ch] = uint8_t((pos + 15u) & 15u);
    }
}

void CMpegLayer3Base::SharedProcessing(void*, float* const* outputs, float (*spectra)[kLayer3GranuleLines],
                                       int granule)
{
    if (mResetSynthRequired) {
        std::memset(mpSharedState, 0, mChannels * sizeof(Layer3SharedState));
        mBandOffset[0] = mBandOffset[1] = 1;
        mResetSynthRequired = 0;
    }
    // Stereo needs the spectra of both channels in window order, so it comes before the loop,
    // which reorders and transforms each channel in turn.
    StereoProcessing(spectra, granule);
    const Layer3Math& m = Math();
    for (int ch = 0; ch < mChannels; ++ch) {
        const GranuleInfo& gi = mGranuleInfo[ch][granule];
        ReorderAndAntiAlias(gi, kLayer3Bands[mSFreq], m, spectra[ch]);
        float groups[kLayer3GranuleLines];
        ReorderForVectoring(spectra[ch], groups);
        Hybrid(ch, gi, groups);
        Synthesis(ch, groups, outputs[ch]);
    }
}

// The template bodies are visible only in this source file, so each reader type used elsewhere
// needs its instantiation here; without it the program does not link.
template void CMpegLayer3Base::GetScaleFactors(Layer3BitReader&, const GranuleInfo&, const uint8_t*, int,
                                               Layer3ScaleFactors&);
template void CMpegLayer3Base::GetScaleFactors(Layer3RegisterReader&, const GranuleInfo&, const uint8_t*, int,
                                               Layer3ScaleFactors&);
template void CMpegLayer3Base::GetScaleFactors(Layer3ReserveReader&, const GranuleInfo&, const uint8_t*, int,
                                               Layer3ScaleFactors&);
template void CMpegLayer3Base::GetLsfScaleFactors(Layer3BitReader&, GranuleInfo&, int, Layer3ScaleFactors&);
template void CMpegLayer3Base::GetLsfScaleFactors(Layer3RegisterReader&, GranuleInfo&, int, Layer3ScaleFactors&);
template void CMpegLayer3Base::GetLsfScaleFactors(Layer3ReserveReader&, GranuleInfo&, int, Layer3ScaleFactors&);
template bool CMpegLayer3Base::DecodeHuffman(Layer3BitReader&, const GranuleInfo&, uint32_t, float*);
template bool CMpegLayer3Base::DecodeHuffman(Layer3RegisterReader&, const GranuleInfo&, uint32_t, float*);
template bool CMpegLayer3Base::DecodeHuffman(Layer3ReserveReader&, const GranuleInfo&, uint32_t, float*);

}}}  // namespace qv::audio::core
