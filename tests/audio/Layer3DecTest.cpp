// The layer III core and the "MP30" frame reader: the code books, the
// requantisation curve, headers, stereo processing, the fixtures against
// lame's decodes, stream starts, skips and damaged data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioTestSupport.h"
#include "Layer3TestSupport.h"
#include "audio/codec/Layer3Dec.h"
#include "audio/codec/Layer3Huffman.h"

using namespace qv::audio::core;

namespace {

// A bare core that hands its filterbank state back when it goes.
struct Layer3TestCore : CMpegLayer3Base {
    explicit Layer3TestCore(System* s) : system(s) {}
    ~Layer3TestCore() override { ReleaseSharedState(system); }
    System* system;
};

// Decoder delay of the layer III filterbanks; lame's decodes start after it.
constexpr size_t kDecoderDelay = 529;

struct Layer3DecTest : AudioSystem {
    Decoder* Make(uint32_t channels)
    {
        Decoder* d = DecoderFactory(Layer3Dec::GetDecoderDesc(), channels, 20, system);
        EXPECT_NE(d, nullptr);
        return d;
    }
    // Bit 3 of the second header byte tells MPEG-1 (1152 samples a frame) from the lower-rate
    // versions (576): 0xFB has it set, 0xF3 and 0xE3 do not. The first frame decides for the whole
    // stream, so ten MPEG-1 frames give 11520.
    static int32_t SamplesOf(const std::vector<uint8_t>& stream, size_t firstFrame = 0)
    {
        const int32_t frameSamples = (stream[1] & 8) ? 1152 : 576;
        return int32_t(Layer3FrameOffsets(stream).size() - firstFrame) * frameSamples;
    }
    std::vector<std::vector<float>> DecodeStream(const std::vector<uint8_t>& stream, uint32_t channels,
                                                 int32_t total = 0)
    {
        Decoder* d = Make(channels);
        if (!d) return {};
        // Zero means count the frames. A caller with damaged bytes passes the length of the intact
        // stream, because broken headers would throw the count off.
        if (total == 0) total = SamplesOf(stream);
        d->Feed(stream.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(stream.size()));
        // Pulls of 1000 samples do not line up with frames of 576 or 1152, so the decoder has to
        // carry part of a frame over between calls.
        auto rows = PullAll(d, total, 1000);
        d->Release();
        return rows;
    }
};

TEST_F(Layer3DecTest, EveryCodeBookIsACompletePrefixCodeOfItsShape)
{
    struct Shape {
        uint32_t table, dimension, linBits;
    };
    const Shape shapes[] = {{1, 2, 0},   {2, 3, 0},   {3, 3, 0},   {5, 4, 0},   {6, 4, 0},   {7, 6, 0},
                            {8, 6, 0},   {9, 6, 0},   {10, 8, 0},  {11, 8, 0},  {12, 8, 0},  {13, 16, 0},
                            {15, 16, 0}, {16, 16, 1}, {17, 16, 2}, {18, 16, 3}, {19, 16, 4}, {20, 16, 6},
                            {21, 16, 8}, {22, 16, 10}, {23, 16, 13}, {24, 16, 4}, {25, 16, 5}, {26, 16, 6},
                            {27, 16, 7}, {28, 16, 8}, {29, 16, 9}, {30, 16, 11}, {31, 16, 13}};
    // A prefix code leaves no bit pattern unused when the sum of 2^-length over its codes is 1.
    // Lengths 1, 2 and 2 give 2^23 + 2^22 + 2^22 = 2^24 in these units.
    auto kraftIsOne = [](const Layer3CodeBook& book, uint32_t count) {
        uint64_t sum = 0;  // in units of 2^-24
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_LT(book.codes[i], 1u << book.lengths[i]);
            sum += uint64_t(1) << (24 - book.lengths[i]);
        }
        return sum == (uint64_t(1) << 24);
    };
    for (const Shape& s : shapes) {
        const Layer3CodeBook& book = kLayer3PairBooks[s.table];
        ASSERT_NE(book.codes, nullptr) << s.table;
        EXPECT_EQ(book.dimension, s.dimension) << s.table;
        EXPECT_EQ(book.linBits, s.linBits) << s.table;
        EXPECT_TRUE(kraftIsOne(book, s.dimension * s.dimension)) << s.table;
        Layer3HuffmanDecoder decoder;
        // The sum alone does not prove that codes can be told apart: 0, 00 and 01 also add up to
        // 1, though 0 starts the other two. Building the decoder finds that case.
        EXPECT_TRUE(decoder.Build(book)) << "table " << s.table << " has a code that starts another";
        EXPECT_NE(Layer3PairDecoder(s.table), nullptr);
    }
    for (uint32_t unused : {0u, 4u, 14u}) EXPECT_EQ(Layer3PairDecoder(unused), nullptr);
    for (const Layer3CodeBook& book : kLayer3QuadBooks) {
        EXPECT_TRUE(kraftIsOne(book, 16));
        Layer3HuffmanDecoder decoder;
        EXPECT_TRUE(decoder.Build(book));
    }
}

TEST_F(Layer3DecTest, PowerCurveIsExactBelow32AndOctaveLinearAbove)
{
    EXPECT_NEAR(Layer3Pow43(31), 97.3828f, 1e-3f);
    EXPECT_FLOAT_EQ(Layer3Pow43(32), -52.3025f + 4.80926f * 32);
    EXPECT_NEAR(Layer3Pow43(32), 101.594f, 1e-3f);
    // 8206 is the largest value a pair book can give: 15 plus the 8191 that 13 extra bits hold.
    EXPECT_FLOAT_EQ(Layer3Pow43(8206), -71694.5f + 28.9105f * 8206);
    EXPECT_FLOAT_EQ(Layer3Pow43(8191), -28452.0f + 22.9463f * 8191);
    // 64 opens a new line of the curve: 6.06935 * 64 - 132.438 is 256, the true value of 64^(4/3).
    EXPECT_FLOAT_EQ(Layer3Pow43(64), -132.438f + 6.06935f * 64);
    EXPECT_EQ(Layer3Pow43(0), 0.0f);
    EXPECT_EQ(Layer3Pow43(1), 1.0f);
}

TEST_F(Layer3DecTest, HeadersGiveFrameSizesAndRefuseFreeFormatAndBadIndices)
{
    struct Case {
        uint32_t word;
        int samples;
        uint16_t frameSize;
    };
    // The expected size leaves out the four header bytes. For 128 kbit/s at 44.1 kHz, 144 * 128000
    // / 44100 cuts to 417, and less 4 is 413; the MPEG-2 and 2.5 rows use 72 in place of 144, as
    // their frames hold half the samples.
    const Case cases[] = {
        {0xFFFB18C0, 1152, 140},  // MPEG-1, 32 kbit/s, 32 kHz: 144 bytes
        {0xFFFB1AC0, 1152, 141},  // the same, padded
        {0xFFFB9004, 1152, 413},  // 128 kbit/s at 44.1 kHz: 417 bytes
        {0xFFF38064, 576, 204},   // MPEG-2, 64 kbit/s, 22.05 kHz: 208 bytes
        {0xFFE328C4, 576, 140},   // MPEG-2.5, 16 kbit/s, 8 kHz: 144 bytes
        {0xFFFB08C0, -1, 0},      // free format
        {0xFFFBF8C0, -1, 0},      // bit-rate index 15
        {0xFFFB1CC0, -1, 0},      // sample-rate index 3
        {0xFFFD18C0, -1, 0},      // layer II
        {0xFFEB18C0, -1, 0},      // the reserved version
        {0x7FFB18C0, -1, 0},      // no sync
    };
    Decoder* d = Make(1);
    auto* l3 = static_cast<Layer3Dec*>(d);
    for (const Case& c : cases) {
        // Cleared so that a size left by the row before cannot pass for this row's result.
        l3->mFrameSize = 0;
        EXPECT_EQ(l3->ProcessHeader(c.word), c.samples) << std::hex << c.word;
        if (c.samples > 0) {
            EXPECT_EQ(l3->mFrameSize, c.frameSize) << std::hex << c.word;
        }
    }
    d->Release();
}

TEST_F(Layer3DecTest, IntensityPositionSixIsAllLeftAndMidSideUsesTheRootOfAHalf)
{
    Layer3TestCore core{system};
    ASSERT_EQ(core.Initialize(2, system), 0);
    core.mChannels = 2;
    core.mMode = 1;  // joint stereo
    core.mSFreq = 0;
    float spectra[2][kLayer3GranuleLines];

    core.mModeExt = 1;  // intensity only; the right channel is silent everywhere
    for (auto& sf : core.mScaleFactors[1].longBlock) sf = 6;
    // Intensity applies above the last band in which the right channel sounds. With that channel
    // silent throughout, it covers all lines, and position 6 leaves the left value as it was.
    for (uint32_t i = 0; i < kLayer3GranuleLines; ++i) spectra[0][i] = 0.5f, spectra[1][i] = 0.0f;
    core.StereoProcessing(spectra, 0);
    for (uint32_t i = 0; i < kLayer3GranuleLines; i += 97) {
        EXPECT_FLOAT_EQ(spectra[0][i], 0.5f);
        EXPECT_NEAR(spectra[1][i], 0.0f, 1e-10f);
    }

    core.mModeExt = 2;  // mid/side only
    for (uint32_t i = 0; i < kLayer3GranuleLines; ++i) spectra[0][i] = 3.0f, spectra[1][i] = 1.0f;
    core.StereoProcessing(spectra, 0);
    EXPECT_FLOAT_EQ(spectra[0][10], (3.0f + 1.0f) * 0.70710677f);
    EXPECT_FLOAT_EQ(spectra[1][10], (3.0f - 1.0f) * 0.70710677f);

    // Both: the lines above the right channel's last sounding band take
    // intensity (position 0: all right), the rest mid/side.
    core.mModeExt = 3;
    for (auto& sf : core.mScaleFactors[1].longBlock) sf = 0;
    for (uint32_t i = 0; i < kLayer3GranuleLines; ++i) spectra[0][i] = 3.0f, spectra[1][i] = i < 4 ? 1.0f : 0.0f;
    core.StereoProcessing(spectra, 0);
    EXPECT_FLOAT_EQ(spectra[0][0], 4.0f * 0.70710677f);
    EXPECT_FLOAT_EQ(spectra[1][0], 2.0f * 0.70710677f);
    EXPECT_NEAR(spectra[0][100], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(spectra[1][100], 3.0f);
}

TEST_F(Layer3DecTest, LowerRatesWeighIntensityByPowersOfTheFourthRootOfAHalf)
{
    Layer3TestCore core{system};
    ASSERT_EQ(core.Initialize(2, system), 0);
    core.mChannels = 2;
    core.mMode = 1;
    core.mModeExt = 1;
    core.mLSF = 1;
    core.mSFreq = 3;
    float spectra[2][kLayer3GranuleLines];
    // The right channel's scalefac_compress sets the scale factors' bit
    // widths (the same width w in all three groups: (43 w) << 1) and the
    // intensity scale (bit 0); the largest value of the width means no
    // intensity.
    struct Case {
        uint8_t position, width, scale;
        float left, right;
    };
    // An odd position p weakens the left channel by (p + 1) / 2 steps, an even one the right
    // channel by p / 2. Position 3 at scale 1 is two steps of 2^(-1/2), which halves the left.
    const Case cases[] = {
        {1, 3, 0, 0.5f * 0.84089642f, 0.5f},  // odd: the left channel takes 2^(-1/4)
        {4, 3, 0, 0.5f, 0.5f * 0.70710678f},  // even: the right channel takes 2^(-2/4)
        {3, 3, 1, 0.5f * 0.5f, 0.5f},         // intensity scale 1: powers of 2^(-1/2)
        {7, 3, 0, 0.5f, 0.0f},                // the largest three-bit value: no intensity
        {3, 2, 0, 0.5f, 0.0f},                // the largest two-bit value: no intensity
        {2, 2, 0, 0.5f, 0.5f * 0.84089642f},  // the third step of a two-bit band still counts
    };
    for (const Case& c : cases) {
        core.mGranuleInfo[1][0] = {};
        // 43 is 36 + 6 + 1, and the widths are unpacked by dividing by 36 and then by 6. Width 3
        // gives 129: 129 / 36 is 3, the rest 21 / 6 is 3, and 3 remains.
        core.mGranuleInfo[1][0].scaleFacCompress = uint16_t((43 * c.width) << 1 | c.scale);
        for (auto& sf : core.mScaleFactors[1].longBlock) sf = c.position;
        for (uint32_t i = 0; i < kLayer3GranuleLines; ++i) spectra[0][i] = 0.5f, spectra[1][i] = 0.0f;
        core.StereoProcessing(spectra, 0);
        EXPECT_FLOAT_EQ(spectra[0][200], c.left) << int(c.position);
        EXPECT_FLOAT_EQ(spectra[1][200], c.right) << int(c.position);
    }
}

TEST_F(Layer3DecTest, MixedBlocksTreatTheFirstTwoSubbandsAsLongAndTheRestAsShort)
{
    Layer3TestCore core{system};
    ASSERT_EQ(core.Initialize(1, system), 0);
    core.mChannels = 1;
    core.mMode = 3;
    core.mSFreq = 0;
    auto run = [&](uint8_t windowSwitching, uint8_t mixed, uint32_t line) {
        // The filterbanks carry an overlap from granule to granule, so without the reset a run
        // would hold traces of the one before and the comparisons below would mean nothing.
        core.Reset();
        GranuleInfo gi = {};
        gi.windowSwitchingFlag = windowSwitching;
        gi.blockType = windowSwitching ? 2 : 0;
        gi.mixedBlockFlag = mixed;
        core.mGranuleInfo[0][0] = gi;
        float spectra[2][kLayer3GranuleLines] = {};
        spectra[0][line] = 1.0f;
        std::vector<float> out(kLayer3GranuleLines);
        float* rows[2] = {out.data(), nullptr};
        core.SharedProcessing(nullptr, rows, spectra, 0);
        return out;
    };
    // A line of subband 0, and one of subband 5 (short band 6, window 1).
    EXPECT_EQ(run(1, 1, 5), run(0, 0, 5));
    EXPECT_NE(run(1, 0, 5), run(0, 0, 5));
    EXPECT_EQ(run(1, 1, 100), run(1, 0, 100));
    EXPECT_NE(run(0, 0, 100), run(1, 0, 100));
}

TEST_F(Layer3DecTest, EveryFixtureMatchesItsReferenceDecode)
{
    for (const Layer3Fixture& f : kLayer3Fixtures) {
        const std::vector<uint8_t> stream = ReadLayer3Fixture(std::string(f.name) + ".mp3");
        const std::vector<int16_t> ref = ReadLayer3Reference(std::string(f.name) + ".ref");
        ASSERT_FALSE(stream.empty()) << f.name;
        ASSERT_FALSE(ref.empty()) << f.name;
        const auto rows = DecodeStream(stream, f.channels);
        ASSERT_EQ(rows.size(), f.channels);
        const size_t frames = ref.size() / f.channels;
        ASSERT_GE(rows[0].size(), frames + kDecoderDelay) << f.name;
        double worst = 0, signal = 0, noise = 0;
        for (size_t i = 0; i < frames; ++i)
            for (uint32_t ch = 0; ch < f.channels; ++ch) {
                const double r = ref[i * f.channels + ch];
                if (r >= 32767 || r <= -32768) continue;  // lame clips, the decoder does not
                const double e = std::fabs(rows[ch][i + kDecoderDelay] * 32768.0 - r);
                worst = std::max(worst, e);
                signal += r * r;
                noise += e * e;
            }
        EXPECT_LE(worst, f.maxError) << f.name;
        // The floor on the noise keeps the division defined when the decode matches exactly.
        EXPECT_GE(10 * std::log10(signal / std::max(noise, 1e-9)), f.minSnrDb) << f.name;
    }
}

TEST_F(Layer3DecTest, AFirstFrameThatReachesBackDecodesAsSilence)
{
    const std::vector<uint8_t> stream = ReadLayer3Fixture("m1-44k-stereo.mp3");
    const std::vector<size_t> offsets = Layer3FrameOffsets(stream);
    // The search starts at the second frame and stops at one whose data begins in earlier frames.
    // Bytes 0x01 0x80 would read as 3, so three bytes back.
    size_t k = 1;
    // main_data_begin: the 9 bits after the header (no CRC here).
    while (k < offsets.size() && ((stream[offsets[k] + 4] << 1) | (stream[offsets[k] + 5] >> 7)) == 0) ++k;
    ASSERT_LT(k + 2, offsets.size());
    const std::vector<uint8_t> tail(stream.begin() + long(offsets[k]), stream.end());
    const auto rows = DecodeStream(tail, 2);
    ASSERT_GE(rows[0].size(), 3u * 1152);
    for (uint32_t ch = 0; ch < 2; ++ch) {
        // The frame that lacks its data still delivers its full 1152 samples, as zeros, so the
        // timing of the later ones holds.
        for (size_t i = 0; i < 1152; ++i) ASSERT_EQ(rows[ch][i], 0.0f) << i;
        float later = 0;
        for (size_t i = 1152; i < rows[ch].size(); ++i) later = std::max(later, std::fabs(rows[ch][i]));
        EXPECT_GT(later, 0.01f);
    }
}

TEST_F(Layer3DecTest, EachNewStreamStartsFromClearedFilterbanksAndSkipsItsDecoderSkip)
{
    const std::vector<uint8_t> stream = ReadLayer3Fixture("m1-44k-clicks.mp3");
    const auto once = DecodeStream(stream, 1);
    const int32_t total = SamplesOf(stream);
    Decoder* d = Make(1);
    d->Feed(stream.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(stream.size()));
    d->Feed(stream.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 0, nullptr, 0, int32_t(stream.size()));
    // All three streams are queued before a sample is pulled, so the decoder has to switch between
    // them by itself. The skip of 1500 runs past the first frame of 1152 into the second.
    d->Feed(stream.data(), total, Decoder::FEEDTYPE_NEWSTREAM, 1500, nullptr, 0, int32_t(stream.size()));
    const auto rows = PullAll(d, 3 * total, 700);
    d->Release();
    ASSERT_EQ(rows[0].size(), size_t(3 * total - 1500));
    for (int32_t i = 0; i < total; ++i) {
        ASSERT_EQ(rows[0][i], once[0][i]) << i;
        ASSERT_EQ(rows[0][total + i], once[0][i]) << i;
        if (i >= 1500) {
            ASSERT_EQ(rows[0][2 * total + i - 1500], once[0][i]) << i;
        }
    }
}

TEST_F(Layer3DecTest, GranulesBeyondTheFormatsLimitsAreRefused)
{
    Layer3TestCore core{system};
    ASSERT_EQ(core.Initialize(1, system), 0);
    core.mSFreq = 0;
    uint8_t data[64] = {};
    struct Case {
        const char* what;
        uint16_t bigValues;
        uint8_t region0, region1, table;
        uint32_t endBits;
    };
    // Each row breaks one limit and keeps the others. big_values counts pairs, so 289 would write
    // 578 lines into 576. Regions of 15 and 7 end at band 15 + 7 + 2 = 24, past the 22 long bands,
    // and 513 bits are one more than 64 bytes hold.
    const Case cases[] = {
        {"big_values above 288", 289, 3, 3, 1, 100},
        {"region ends past the last band", 10, 15, 7, 1, 100},
        {"unused table 4", 10, 3, 3, 4, 100},
        {"unused table 14", 10, 3, 3, 14, 100},
        {"part2_3_length past the data", 10, 3, 3, 1, 64 * 8 + 1},
    };
    float spectrum[kLayer3GranuleLines];
    for (const Case& c : cases) {
        GranuleInfo gi = {};
        gi.bigValues = c.bigValues;
        gi.region0Count = c.region0;
        gi.region1Count = c.region1;
        gi.tableSelect[0] = gi.tableSelect[1] = gi.tableSelect[2] = c.table;
        gi.globalGain = 210;
        Layer3BitReader reader;
        reader.Start(data, sizeof(data));
        EXPECT_FALSE(core.DecodeHuffman(reader, gi, c.endBits, spectrum)) << c.what;
    }
    // Within the limits, all-zero data decodes to silence and uses its bits.
    GranuleInfo gi = {};
    gi.bigValues = 288;
    gi.region0Count = 3;
    gi.region1Count = 3;
    // Table 0 stands for zeros and takes no bits, so 288 pairs fill the granule without reading;
    // the reader must still be moved on to the given end, bit 300.
    gi.tableSelect[0] = gi.tableSelect[1] = gi.tableSelect[2] = 0;
    Layer3BitReader reader;
    reader.Start(data, sizeof(data));
    EXPECT_TRUE(core.DecodeHuffman(reader, gi, 300, spectrum));
    EXPECT_EQ(reader.pos, 300u);
    for (float v : spectrum) ASSERT_EQ(v, 0.0f);
}

TEST_F(Layer3DecTest, DamagedStreamsDecodeSafely)
{
    // Every byte of the side info and main data of a stream overwritten in
    // turn: the decoder delivers every sample and reads nothing outside it.
    const std::vector<uint8_t> stream = ReadLayer3Fixture("m1-44k-clicks.mp3");
    const int32_t total = SamplesOf(stream);
    // Steps of 37 bytes put the 12-byte burst at different places within the frames. The first
    // header is spared, later ones may be hit.
    for (size_t at = 4; at < stream.size(); at += 37) {
        std::vector<uint8_t> damaged = stream;
        for (size_t i = at; i < std::min(damaged.size(), at + 12); ++i) damaged[i] ^= uint8_t(0xA5 + i);
        const auto rows = DecodeStream(damaged, 1, total);
        ASSERT_EQ(rows[0].size(), size_t(total)) << at;
    }
}

}  // namespace

namespace {

TEST(Bit_ReserveTest, TheRingWrapsRewindsAndReadsNothingPastItsData)
{
    Bit_Reserve br;
    br.reset();
    // 2048 + 4 bytes: the last four overwrite the first four of the ring.
    for (uint32_t i = 0; i < 2052; ++i) br.hputbuf(i & 0xFFu);
    // 2052 bytes into a ring of 2048 leave the write index at 4, while the byte count runs on past
    // the ring's size.
    EXPECT_EQ(br.mInPtr, 4);
    EXPECT_EQ(br.mByteCount, 2052);
    br.rewindNbytes(0);
    for (int i = 0; i < 2048; ++i) br.hgetbits(8);
    EXPECT_EQ(br.hgetbits(8), 0x00u);  // ring index 0 holds byte 2048 now
    // Bytes 0x01 and 0x02 follow. Twelve bits give 0x010, and the low half of 0x02 is left: one
    // bit 0, then 010, which is 2.
    EXPECT_EQ(br.hgetbits(12), 0x010u);
    EXPECT_EQ(br.hget1bit(), 0u);
    EXPECT_EQ(br.hgetbits(3), 2u);
    EXPECT_EQ(br.BitPos(), 2051u * 8u);
    br.rewindNbits(16);
    EXPECT_EQ(br.hgetbits(16), 0x0102u);
    br.rewindBuffer();
    // 2051 bytes read is past the ring's end, so the position is brought back by 2048 to byte 3,
    // with the same data under it.
    EXPECT_EQ(br.BitPos(), 3u * 8u);
    EXPECT_EQ(br.hgetbits(8), 0x03u);
    EXPECT_EQ(br.mByteCount, 0);
    // Past the stored bytes: zeros, and the count goes negative.
    EXPECT_EQ(br.hgetbits(16), 0u);
    EXPECT_LT(br.mByteCount, 0);
    // Two bytes were read past the end, so the count is at -2; going back three bytes makes it 1,
    // with byte 3 of the ring next.
    br.rewindNbytes(3);
    EXPECT_EQ(br.mByteCount, 1);
    EXPECT_EQ(br.hgetbits(8), 0x03u);
}

}  // namespace
