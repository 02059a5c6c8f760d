// Granular engine data: the block decoder's rule and filters, the writer's
// encoder against it, the check that data from the disc pass, the byte-order
// flag, and the table look-ups on a small hand-made recording.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/slicko/SlickoPlayer.h"
#include "host/os/OSReport.h"
#include "lib/GranularEngineWriter.h"

namespace slicko_data_test {

using namespace qv::audio::core;
using Synth = SlickoPlayer::SlickoSynthData;

// Runs the decoder, the data check and the look-ups on images built in memory, against numbers
// worked out by hand or by a second, simpler method. WriteGranularEngine makes an image from a
// sweep and WriteGranularImage makes one from explicit tables, and the check tests damage copies
// of such bytes. An image must be bound with BindToData, which takes a table buffer from the
// caller, before its look-ups are used. The only state shared between tests is the collected
// report text, which is cleared before use.
TEST(SlickoDecodeTest, AKnownBlockDecodesByTheRuleWithEachFilterPair)
{
    // Sample 0 = 0x1230, sample 1 = 0x0540, shift 10 (steps of 4), codes 1, -1, 7, -8, then 0.
    const float pairs[4][2] = {{0.0f, 0.0f}, {0.9375f, 0.0f}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}};
    const int codes[30] = {1, -1, 7, -8};
    for (int k = 0; k < 4; ++k) {
        // Both heads are little-endian words whose low nibble is not part of the sample: 0x123k
        // holds filter k, and 0x054A holds shift 10 beside the head 0x0540. The codes follow two
        // to a byte, high nibble first, as signed 4-bit values, so 0x1F is 1 then -1. With 4 head
        // bytes and 15 code bytes a block has 19 bytes for 32 samples.
        const uint8_t block[19] = {uint8_t(0x30 | k), 0x12, 0x4A, 0x05, 0x1F, 0x78};
        float got[32];
        SlickoDecodeBlock(block, got);
        float want[32] = {4656.0f, 1344.0f};
        // The comparison below is exact, and the recursion soon needs more bits than a float has.
        // Regrouping these terms could therefore round differently from the decoder and fail.
        for (int n = 2; n < 32; ++n)
            want[n] = pairs[k][0] * want[n - 1] + pairs[k][1] * want[n - 2] + 4.0f * codes[n - 2];
        for (int n = 0; n < 32; ++n) EXPECT_EQ(got[n], want[n]) << "filter " << k << " sample " << n;
    }
    // Filter 0 is the steps alone; filter 1 leaks 15/16 of the last sample.
    const uint8_t plain[19] = {0x30, 0x12, 0x4A, 0x05, 0x1F, 0x78};
    float got[32];
    SlickoDecodeBlock(plain, got);
    EXPECT_EQ(std::vector<float>(got + 2, got + 7), (std::vector<float>{4.0f, -4.0f, 28.0f, -32.0f, 0.0f}));
    // 0.9375 * 1344 + 4 = 1264, then 0.9375 * 1264 - 4 = 1181.
    const uint8_t leaky[19] = {0x31, 0x12, 0x4A, 0x05, 0x1F, 0x78};
    SlickoDecodeBlock(leaky, got);
    EXPECT_EQ(got[2], 1264.0f);
    EXPECT_EQ(got[3], 1181.0f);

    // Negative heads; shift 0 steps by 4096; shifts 13 to 15 step by nothing.
    const uint8_t wide[19] = {0xF0, 0xFF, 0x80, 0x80, 0x78};
    // The first word is 0xFFF0, so -16 with filter 0. The second is 0x8080, whose low nibble gives
    // shift 0 and whose whole value is -32640.
    SlickoDecodeBlock(wide, got);
    EXPECT_EQ(got[0], -16.0f);
    EXPECT_EQ(got[1], -32640.0f);
    EXPECT_EQ(got[2], 7.0f * 4096.0f);
    EXPECT_EQ(got[3], -8.0f * 4096.0f);
    // The second word 0x200D carries shift 13. The codes 7, 7, -7, -7 are not zero, so zeros in
    // the output show that the step itself has vanished.
    const uint8_t still[19] = {0x00, 0x10, 0x0D, 0x20, 0x77, 0x99};
    SlickoDecodeBlock(still, got);
    for (int n = 2; n < 6; ++n) EXPECT_EQ(got[n], 0.0f) << n;
}

TEST(SlickoDecodeTest, TheWritersSweepRoundTripsWithinOnePercent)
{
    GranularSweep sweep;
    const GranularData g = WriteGranularEngine(sweep);
    // The blocks start after the 32-byte header and both tables, at 4 bytes an entry.
    const uint8_t* blocks = g.bytes.data() + 32 + 4 * (g.freq.size() + g.cyc.size());
    // The last block is stored whole even when the recording fills only part of it, so the block
    // count rounds up. This also has to hold before the loop walks the block pointer through the
    // image.
    ASSERT_EQ(g.bytes.size(), size_t(blocks - g.bytes.data()) + (g.pcm.size() + 31) / 32 * 19);
    double error = 0.0, signal = 0.0, worst = 0.0;
    for (size_t b = 0; b * 32 < g.pcm.size(); ++b) {
        float decoded[32];
        SlickoDecodeBlock(blocks + 19 * b, decoded);
        // The second condition leaves out the padding of a partly filled last block, which has no
        // source sample to compare with.
        for (size_t i = 0; i < 32 && b * 32 + i < g.pcm.size(); ++i) {
            const double e = decoded[i] - g.pcm[b * 32 + i];
            error += e * e;
            signal += double(g.pcm[b * 32 + i]) * g.pcm[b * 32 + i];
            worst = std::fmax(worst, std::fabs(e));
        }
    }
    // The error stays below 1 % of the signal (RMS) and 1 % of full scale at
    // worst (measured: 0.18 % and 0.52 %).
    EXPECT_LT(std::sqrt(error / signal), 0.01);
    EXPECT_LT(worst, 0.01 * 32768.0);
}

// Loud and fast blocks need the widest steps, quiet ones the finest.
TEST(SlickoDecodeTest, TheEncoderKeepsLoudAndQuietBlocksClose)
{
    struct Case {
        const char* name;
        int16_t (*sample)(int);
        // Largest allowed error per sample, in 16-bit sample units. Silence has 0 and so must come
        // back exactly.
        float within;
    };
    const Case cases[] = {
        {"alternating 20000", [](int i) { return int16_t(i % 2 ? 20000 : -20000); }, 1500.0f},
        {"full-scale sine", [](int i) { return int16_t(32000.0 * std::sin(0.9 * i)); }, 1500.0f},
        {"quiet ramp", [](int i) { return int16_t(3 * i - 40); }, 12.0f},
        {"silence", [](int) { return int16_t(0); }, 0.0f},
    };
    for (const Case& c : cases) {
        int16_t pcm[32];
        for (int i = 0; i < 32; ++i) pcm[i] = c.sample(i);
        uint8_t block[19];
        EncodeGranularBlock(pcm, block);
        float decoded[32];
        SlickoDecodeBlock(block, decoded);
        for (int i = 0; i < 32; ++i) EXPECT_LE(std::fabs(decoded[i] - pcm[i]), c.within) << c.name << " " << i;
    }
}

// The writer's tables are exact: cycle j runs at an RPM between the sweep's at its two ends.
TEST(SlickoDecodeTest, TheWritersTablesFollowTheSweep)
{
    GranularSweep sweep;
    sweep.cycles = 90;
    // 9000 RPM over 90 cycles is 100 RPM a cycle, and 9 segments put 10 cycles in each. Both
    // tables hold one entry more than their count, for the end of the last cycle or segment.
    sweep.segments = 9;
    const GranularData g = WriteGranularEngine(sweep);
    ASSERT_EQ(g.cyc.size(), 91u);
    ASSERT_EQ(g.freq.size(), 10u);
    EXPECT_EQ(g.cyc[0], 0);
    EXPECT_EQ(g.pcm.size(), size_t(g.cyc[90]));
    for (int j = 0; j < 90; ++j) {
        // The factor 120 makes a cycle two revolutions long: 3840 samples at 32000 Hz give 1000
        // RPM. Boundaries are whole samples, and near 10000 RPM, where a cycle has about 384, one
        // sample is worth some 26 RPM, which fits inside the 100 RPM window.
        const double rpm = 32000.0 * 120.0 / (g.cyc[j + 1] - g.cyc[j]);
        EXPECT_GT(rpm, 1000.0 + 100.0 * j - 1.0) << j;
        EXPECT_LT(rpm, 1000.0 + 100.0 * (j + 1) + 1.0) << j;
    }
    // 9 segments over 90 cycles: each frequency entry starts a cycle.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(g.freq[i], g.cyc[10 * i]) << i;
}

// A valid image to damage: a short sweep.
std::vector<uint8_t> ShortSweep()
{
    GranularSweep sweep;
    sweep.cycles = 6;
    sweep.segments = 3;
    // Starting high keeps the image small, since a cycle at 6000 RPM has 640 samples and one at
    // 1000 RPM has 3840.
    sweep.minRpm = 6000.0f;
    return WriteGranularEngine(sweep).bytes;
}

// Writes in the host's byte order at any alignment. There is no bounds check, so at + 4 must not
// exceed the size.
void PutWordAt(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(SlickoCheckTest, DamagedDataAreRefusedWithWhatIsWrong)
{
    // Words: S at 16, N at 20, samples at 24, rate at 28; Freq from 32 (4 words), Cyc after (7 words).
    const size_t cyc = 32 + 16;
    struct Case {
        const char* name;
        // A std::function rather than a plain pointer, because some of the lambdas capture the
        // cycle table's offset.
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* says;
    };
    // Each row breaks one thing, and the expected text shows which rule caught it. "RPM falling"
    // copies the minimum over the maximum, so even equal ends are refused; "cycle not rising"
    // likewise makes entry 3 equal to entry 2. The filter row changes the low nibble of the last
    // block's first byte, 19 bytes before the end.
    const Case cases[] = {
        {"short", [](auto& b) { b.resize(31); }, "shorter than the 32-byte header"},
        {"magic", [](auto& b) { b[3] = 'x'; }, "no \"Slck\" magic"},
        {"version", [](auto& b) { b[4] = '1'; }, "version byte 0x31"},
        {"no segments", [](auto& b) { PutWordAt(b, 16, 0); }, "segment count 0"},
        {"one cycle", [](auto& b) { PutWordAt(b, 20, 1); }, "cycle count 1"},
        {"huge cycles", [](auto& b) { PutWordAt(b, 20, 0x7FFFFFFF); }, "cycle count 2147483647"},
        {"no samples", [](auto& b) { PutWordAt(b, 24, 0); }, "sample count 0"},
        {"rate 0", [](auto& b) { PutWordAt(b, 28, 0); }, "sample rate 0"},
        {"rate too high", [](auto& b) { PutWordAt(b, 28, 196001); }, "sample rate 196001"},
        {"RPM falling", [](auto& b) { std::memcpy(b.data() + 12, b.data() + 8, 4); }, "RPM range"},
        {"RPM NaN", [](auto& b) { PutWordAt(b, 8, 0x7FC00000u); }, "RPM range"},
        {"segments past the data", [](auto& b) { PutWordAt(b, 16, 100000); }, "but its counts need"},
        {"samples past the data", [](auto& b) { PutWordAt(b, 24, 1000000); }, "but its counts need"},
        {"blocks cut short", [](auto& b) { b.pop_back(); }, "but its counts need"},
        {"frequency entry negative", [](auto& b) { PutWordAt(b, 36, uint32_t(-5)); }, "frequency table entry 1"},
        {"cycle not rising", [=](auto& b) { std::memcpy(b.data() + cyc + 12, b.data() + cyc + 8, 4); },
         "cycle table entry 3"},
        {"cycles past the recording", [=](auto& b) { PutWordAt(b, cyc + 24, 0x00FFFFFF); }, "cycle table entry 6"},
        {"filter 4", [](auto& b) { b[b.size() - 19] = uint8_t((b[b.size() - 19] & 0xF0) | 4); }, "has filter 4"},
    };
    const std::vector<uint8_t> good = ShortSweep();
    {
        // The undamaged image has to pass, or the refusals below would prove nothing. It is
        // checked as a copy so that every row starts from the same bytes.
        std::vector<uint8_t> copy = good;
        SlickoDataFault fault;
        EXPECT_TRUE(CheckSlickoData(copy.data(), uint32_t(copy.size()), fault)) << fault.text;
    }
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        SlickoDataFault fault;
        EXPECT_FALSE(CheckSlickoData(bytes.data(), uint32_t(bytes.size()), fault)) << c.name;
        EXPECT_NE(std::string(fault.text).find(c.says), std::string::npos) << c.name << ": " << fault.text;
    }
}

std::string gReports;
// The report hook is a plain function without a context argument, so the text has to gather in a
// global.
void KeepReport(const char* text) { gReports += text; }

TEST(SlickoCheckTest, ARefusalNamesTheFileAndGoodDataAreConvertedOnce)
{
    std::vector<uint8_t> bad = ShortSweep();
    // 100 bytes still hold the header and both tables, which end at 32 + 4 * (4 + 7) = 76, but cut
    // the blocks short. The full size is 76 + 92 * 19 = 1824.
    bad.resize(100);
    gReports.clear();
    const OSHostReportHook previous = OSHostSetReportHook(&KeepReport);
    EXPECT_FALSE(AcceptSlickoData(bad.data(), uint32_t(bad.size()), "sound\\Engine\\SLK\\car.slk"));
    EXPECT_FALSE(AcceptSlickoData(nullptr, 0, nullptr));
    // The checks above are EXPECTs, which do not leave the test on failure, so the previous hook
    // is put back in either case.
    OSHostSetReportHook(previous);
    // Only the first line is compared, because the second refusal may add its own text.
    EXPECT_EQ(gReports.substr(0, gReports.find('\n') + 1),
              "sound\\Engine\\SLK\\car.slk: granular data refused: 100 bytes, but its counts need 1824\n");

    // Stored with the flag 0; the check and two players' bindings leave it 1
    // and every number as it was (on this host the order is already right).
    const std::vector<uint8_t> stored = ShortSweep();
    ASSERT_EQ(stored[6] | stored[7], 0);
    std::vector<uint8_t> bytes = stored;
    ASSERT_TRUE(AcceptSlickoData(bytes.data(), uint32_t(bytes.size()), "car.slk"));
    auto* layout = reinterpret_cast<SlickoDataLayout*>(bytes.data());
    EXPECT_EQ(layout->flags, 1);
    struct Bound {
        Synth d;
        // The tables need 4 + 7 words, 44 bytes.
        alignas(8) uint8_t tables[64];
    };
    auto first = std::make_unique<Bound>(), second = std::make_unique<Bound>();
    ASSERT_TRUE(first->d.BindToData(layout, first->tables));
    ASSERT_TRUE(second->d.BindToData(layout, second->tables));
    EXPECT_EQ(layout->flags, 1);
    // The flag's low byte is cleared again so that one comparison covers every other byte of the
    // image.
    bytes[6] = 0;
    EXPECT_EQ(bytes, stored);
    EXPECT_EQ(std::memcmp(first->d.Cyc(), second->d.Cyc(), 7 * 4), 0);
    EXPECT_EQ(second->d.mCycleCount, 6);
    EXPECT_EQ(second->d.mSampleRate, 32000);
}

TEST(SlickoCheckTest, BindingRefusesWhatTheLookUpsCannotUse)
{
    struct Bound {
        Synth d;
        alignas(8) uint8_t tables[64];
    };
    for (int damage = 0; damage < 4; ++damage) {
        std::vector<uint8_t> bytes = ShortSweep();
        if (damage == 0) bytes[0] = 'X';
        if (damage == 1) bytes[4] = '3';
        if (damage == 2) PutWordAt(bytes, 20, 1);  // N = 1
        if (damage == 3) PutWordAt(bytes, 16, 0);  // S = 0
        auto* layout = reinterpret_cast<SlickoDataLayout*>(bytes.data());
        // The size query applies the same refusals as the binding, so a caller that sizes its
        // buffer first gets 0 for these images.
        EXPECT_EQ(Synth::GetTotalTableSize(layout), 0u) << damage;
        auto b = std::make_unique<Bound>();
        EXPECT_FALSE(b->d.BindToData(layout, b->tables)) << damage;
        EXPECT_EQ(b->d.mSampleRate, 0) << damage;
        EXPECT_EQ(b->d.mCycleCount, 0) << damage;
    }
}

// A recording of 50 cycles: 150 samples, 24 of 200, 24 of 100, then 160;
// 4 segments from 1000 to 5000 RPM at samples 0, 1000, 3000, 5000, 7500.
struct SlickoLookupTest : ::testing::Test {
    void SetUp() override
    {
        // The lengths are uneven on purpose: a search that guesses a cycle from the average length
        // of about 150 often starts in the wrong one. Entry 25 is 4950, where the length drops
        // from 200 to 100.
        std::vector<int32_t> cyc = {0, 150};
        for (int j = 2; j <= 25; ++j) cyc.push_back(200 * j - 50);
        for (int j = 26; j <= 49; ++j) cyc.push_back(4950 + 100 * (j - 25));
        cyc.push_back(7510);
        bytes = WriteGranularImage(1000.0f, 5000.0f, 32000, {0, 1000, 3000, 5000, 7500}, cyc,
                                   std::vector<int16_t>(7520, 0));
        bound = std::make_unique<Bound>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test reads unbound
        // tables.
        ASSERT_TRUE(bound->d.BindToData(reinterpret_cast<SlickoDataLayout*>(bytes.data()), bound->tables));
    }
    struct Bound {
        Synth d;
        // 5 frequency and 51 cycle entries take 56 words, which leaves one spare.
        alignas(8) uint8_t tables[4 * 57];
    };
    const Synth& d() const { return bound->d; }
    // Kept as long as the binding, which was given a pointer into it.
    std::vector<uint8_t> bytes;
    std::unique_ptr<Bound> bound;
};

TEST_F(SlickoLookupTest, PositionsCyclesAndPeriodsAtTheEndsAndInside)
{
    EXPECT_EQ(d().mMinPeriod, 100.0f);
    struct Frequency {
        float rpm;
        int sample;
    };
    // Each segment spans 1000 RPM: 3250 lies a quarter into the third, so 3000 + 0.25 * 2000 =
    // 3500. The result is rounded, not cut off (1999.6 gives 999.6, hence 1000), and RPMs outside
    // the range stay at the ends.
    for (const Frequency& c : {Frequency{500, 0}, {1000, 0}, {1500, 500}, {1999.6f, 1000}, {3250, 3500}, {4900, 7250},
                               {5000, 7500}, {5500, 7500}, {9000, 7500}})
        EXPECT_EQ(d().FrequencyToSample(c.rpm), c.sample) << c.rpm;
    struct Cycle {
        float x;
        int sample;
    };
    // 10.5 is halfway through the cycle from 1950 to 2150, so 2050. 0.997 of 150 samples is 149.55
    // and rounds to 150, which is already the next cycle's start.
    for (const Cycle& c : {Cycle{-2, 0}, {0, 0}, {0.5f, 75}, {0.997f, 150}, {10.5f, 2050}, {25.5f, 5000}, {49.5f, 7430},
                           {50, 7510}, {70, 7510}})
        EXPECT_EQ(d().CycleToSample(c.x), c.sample) << c.x;
    struct Sample {
        int s;
        float x;
    };
    // The last sample, 7509, is 159/160 through cycle 49 and must stay below 50; from 7510 on the
    // result is held at 50.
    for (const Sample& c : {Sample{-5, 0}, {0, 0}, {75, 0.5f}, {150, 1}, {2050, 10.5f}, {4950, 25}, {5000, 25.5f},
                            {7430, 49.5f}, {7509, 49.99375f}, {7510, 50}, {9000, 50}})
        EXPECT_FLOAT_EQ(d().SampleToCycle(c.s), c.x) << c.s;
    struct Period {
        float x, samples;
    };
    // The expected periods lie on straight lines between cycle boundaries, where the period is the
    // mean of the two adjoining cycles, or the end cycle's own length at the ends. At 25 that is
    // (200 + 100) / 2 = 150 and at 26 it is 100, so 25.5 gives 125.
    for (const Period& c : {Period{-3, 150}, {0.5f, 162.5f}, {10.5f, 200}, {25.5f, 125}, {48.5f, 115}, {49.5f, 145},
                            {50, 160}, {80, 160}})
        EXPECT_FLOAT_EQ(d().CyclePeriod(c.x), c.samples) << c.x;
}

TEST_F(SlickoLookupTest, EverySampleFindsItsOwnCycle)
{
    // The interpolation search against a plain walk, over the whole recording.
    const int32_t* cyc = d().Cyc();
    int j = 0;
    // Stopping before 7510, the last table entry, keeps j at 49 or below and the walk inside the
    // table. As s only rises, j never has to go back.
    for (int s = 0; s < 7510; ++s) {
        while (cyc[j + 1] <= s) ++j;
        // The whole part must be the cycle itself, so a fraction just under 1 must not round up
        // into the next one.
        const float x = d().SampleToCycle(s);
        ASSERT_EQ(int(x), j) << s;
        ASSERT_FLOAT_EQ(x, j + float(s - cyc[j]) / float(cyc[j + 1] - cyc[j])) << s;
    }
}

}  // namespace slicko_data_test
