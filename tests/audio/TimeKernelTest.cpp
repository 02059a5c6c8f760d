// The kernels of the time-based effects: the delay line's sizing, delay
// changes and history, the FFT, and the partitioned convolution.
#include <cmath>
#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/DelayLine.h"
#include "audio/core/FastFirEngine.h"
#include "audio/core/Fft.h"
#include "audio/core/SampleBuffer.h"
#include "lib/ImpulseResponseWriter.h"
#include "audio/plugins/ImpulseResponseFile.h"

namespace {

using namespace qv::audio::core;
constexpr double kPi = 3.14159265358979323846;

// Feeds a delay line a rising ramp, so an output value tells which input sample was read: with a
// delay of 100, input 769 comes out as 669. The count in fed runs on across calls to Run, which
// makes successive calls one continuous signal.
struct TimeKernels : AudioSystem {
    // Runs `runs` blocks of n through the line; sample t of the whole input is t + 1.
    std::vector<float> Run(DelayLine& line, int32_t runs, int32_t n = 256)
    {
        std::vector<float> out;
        std::vector<float> in(static_cast<size_t>(n)), o(static_cast<size_t>(n));
        for (int32_t r = 0; r < runs; ++r) {
            // The ramp starts at 1, so a 0 in the output can only be silence and not a delayed
            // sample. These small whole numbers are exact in a float, which lets tests compare
            // with equality.
            for (int32_t i = 0; i < n; ++i) in[size_t(i)] = float(++fed);
            const float* ip = in.data();
            float* op = o.data();
            // The line takes arrays of channel pointers; with a single channel the address of one
            // pointer serves as the array.
            line.ApplyFilter(n, &ip, &op, IFilter::OVERWRITE);
            out.insert(out.end(), o.begin(), o.end());
        }
        return out;
    }
    // Called after Init and before the first Run. The filter and the scratch buffer belong to the
    // fixture, so they outlive a line declared inside a test. The 704 must stay equal to the
    // length of scratch.
    void Attach(DelayLine& line)
    {
        filter.mpApplyFunc = &DelayFilterApplyFunc;
        filter.mReadLength = 1;
        line.SetFilter(&filter);
        line.SetLocalBuffer(scratch, 704);
    }
    DelayFilter filter;  // feedback 0: the output is the delayed input
    float scratch[704];
    int fed = 0;
};

// Ring sizes are multiples of 32 with room for delay plus read: 1000 + 1 gives 1024. A delay below
// 256 is raised to 256, so 10 becomes 256 and 256 + 1 gives 288. A longer read takes extra room:
// 300 + 2 would fit in 320 but gets 352.
TEST_F(TimeKernels, DelayLineSizesFollowDelayAndRead)
{
    struct Case {
        int32_t channels, maxDelay, maxRead, maxDelaySamples, size;
    };
    for (const Case& c : {Case{2, 1000, 1, 1000, 1024}, Case{1, 10, 1, 256, 288}, Case{1, 300, 2, 300, 352},
                          Case{1, 1024, 40, 1024, 1120}}) {
        DelayLine line;
        ASSERT_TRUE(line.Init(c.channels, c.maxDelay, c.maxRead));
        EXPECT_EQ(line.mMaxDelaySamples, c.maxDelaySamples) << c.maxDelay;
        EXPECT_EQ(line.mSize, c.size) << c.maxDelay;
        EXPECT_EQ(line.mValidSamples, c.size);
    }
}

// After 768 samples both the old and the new delay read real history. The old delay's weight falls
// from 127/128 at the first sample to 0 at sample 127: the first output is 669 * 127/128 + 569 /
// 128, about 668.22.
TEST_F(TimeKernels, ADelayChangeCrossFadesOver128SamplesThenUsesTheNewDelay)
{
    DelayLine line;
    ASSERT_TRUE(line.Init(1, 1000, 1));
    Attach(line);
    line.Reset(100);
    Run(line, 3);  // 768 samples written
    line.SetDelay(200);
    const std::vector<float> out = Run(line, 1);
    for (int i = 0; i < 256; ++i) {
        const float t = float(768 + i + 1);
        const float w = i < 128 ? float(127 - i) / 128.0f : 0.0f;
        EXPECT_NEAR(out[size_t(i)], w * (t - 100) + (1 - w) * (t - 200), 1e-2f) << i;
    }
    // The fade is shorter than the block, so it has ended by the time the block returns.
    EXPECT_FALSE(line.mIsCrossFade);
}

TEST_F(TimeKernels, AfterResetADelayReadsZerosUntilThatManySamplesWereWritten)
{
    DelayLine line;
    ASSERT_TRUE(line.Init(1, 1000, 1));
    Attach(line);
    Run(line, 4);  // old history that must not be heard
    line.Reset(500);
    // Restarts the ramp, so sample 500 of the output must be 1 again. Anything left from the
    // earlier 1024 samples would show up as a nonzero value among the first 500.
    fed = 0;
    const std::vector<float> out = Run(line, 3);
    for (int i = 0; i < 768; ++i) EXPECT_EQ(out[size_t(i)], i < 500 ? 0.0f : float(i + 1 - 500)) << i;
}

TEST_F(TimeKernels, ResizingLargerKeepsTheHistory)
{
    DelayLine line;
    ASSERT_TRUE(line.Init(1, 300, 1));
    Attach(line);
    line.Reset(250);
    Run(line, 2);
    ASSERT_TRUE(line.ResizeNeeded(2000));
    ASSERT_TRUE(line.Resize(2000));
    EXPECT_EQ(line.mMaxDelaySamples, 2000);
    EXPECT_EQ(line.mSize, 2016);
    // A line for 300 samples has a ring of 320. Of the 512 samples written only the last 320 still
    // exist, and the larger ring cannot bring back the others.
    EXPECT_EQ(line.GetValidDelaySamples(), 320);  // the old ring's worth until more is written
    const std::vector<float> out = Run(line, 1);
    // The delay of 250 lies within the 320 samples kept, so the output goes on without a gap: the
    // first value is 513 - 250 = 263.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(out[size_t(i)], float(512 + i + 1 - 250)) << i;
    // A refused allocation leaves the line as it was.
    allocator.failAt = allocator.count;
    // The allocator's count is the index of its next request, so setting failAt to it makes
    // exactly that request fail.
    EXPECT_FALSE(line.Resize(5000));
    EXPECT_EQ(line.mMaxDelaySamples, 2000);
    EXPECT_EQ(line.mSize, 2016);
}

TEST_F(TimeKernels, TheRealTransformIsHalfTheDftAndInvertsWithinRounding)
{
    DataDescriptor fft;
    ASSERT_EQ(FFT_Alloc(4, false, &fft), 0);  // 16 real points
    FFT_Init(fft);
    // The transform works in place: 16 real values go in and 9 complex bins, 0 to 8, come out,
    // which takes 18 floats.
    std::vector<float> x(18);
    for (int i = 0; i < 16; ++i) x[size_t(i)] = std::sin(0.7f * float(i)) + 0.25f * float(i % 3);
    const std::vector<float> original = x;
    FFT_ForwardReal(fft, x.data());
    // Compares with a directly summed DFT using the negative exponent, hence the subtraction for
    // the imaginary part. Bins hold real and imaginary parts side by side, at 2k and 2k + 1,
    // scaled by one half.
    for (int k = 0; k <= 8; ++k) {
        double re = 0, im = 0;
        for (int n = 0; n < 16; ++n) {
            re += original[size_t(n)] * std::cos(2 * kPi * k * n / 16);
            im -= original[size_t(n)] * std::sin(2 * kPi * k * n / 16);
        }
        EXPECT_NEAR(x[size_t(2 * k)], 0.5 * re, 1e-4) << k;
        EXPECT_NEAR(x[size_t(2 * k + 1)], 0.5 * im, 1e-4) << k;
    }
    // The inverse makes up for the factor of one half and for the length, so the caller has no
    // scaling to do.
    FFT_InverseReal(fft, x.data());
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(x[size_t(i)], original[size_t(i)], 1e-5f) << i;
    FFT_Free(&fft);

    // A long one, and the complex pair.
    ASSERT_EQ(FFT_Alloc(11, true, &fft), 0);
    FFT_Init(fft);
    // 2 to the 11th is 2048 complex points, stored as 4096 floats.
    std::vector<float> c(4096);
    for (size_t i = 0; i < c.size(); ++i) c[i] = std::cos(0.01f * float(i * i % 977));
    const std::vector<float> before = c;
    FFT_ForwardComplex(fft, c.data());
    FFT_InverseComplex(fft, c.data());
    // An ASSERT, so a broken transform stops at its first wrong value instead of reporting
    // thousands.
    for (size_t i = 0; i < c.size(); ++i) ASSERT_NEAR(c[i], before[i], 1e-5f) << i;
    FFT_Free(&fft);
    // The instance's size as laid down for M = 8.
    EXPECT_EQ(FFT_InstanceSize(4, false), uint32_t(((8 + 2) * 4 + 8 * 5 + 39) / 16 * 16));
}

// Drives the convolution engine one mix frame of 256 samples at a time. SetUpBuffers has to run
// before Filter, because the sample buffers point into the two vectors it sizes; calling it again
// clears both to silence.
struct Convolver : TimeKernels {
    // Channel 0 of an input buffer and an output buffer of one mix frame.
    void SetUpBuffers(uint32_t outputs)
    {
        inStore.assign(256 * 8, 0.0f);
        outStore.assign(256 * 8, 0.0f);
        in = SampleBuffer{system, inStore.data(), nullptr, 256, 256, 1};
        out = SampleBuffer{system, outStore.data(), nullptr, 256, 256, uint8_t(outputs)};
    }
    // The signal's length must be a multiple of 256, since a whole frame is copied from each
    // start. Only the first output channel is collected, even when the engine writes two.
    std::vector<float> Filter(FastFirEngine& e, const std::vector<float>& signal, float gain0, float gain1,
                              const bool envelope[2] = nullptr)
    {
        std::vector<float> result;
        for (size_t at = 0; at < signal.size(); at += 256) {
            std::memcpy(inStore.data(), signal.data() + at, 256 * sizeof(float));
            e.Filter(&in, &out, system, nullptr, nullptr, gain0, gain1, envelope);
            result.insert(result.end(), outStore.begin(), outStore.begin() + 256);
        }
        return result;
    }
    std::vector<float> inStore, outStore;
    SampleBuffer in{}, out{};
};

// A fixed seed gives the same noise on each run. The shift keeps the upper 23 bits, 0 to 2^23 - 1,
// which the subtraction and division turn into values from -1 up to just below 1. The unsigned
// arithmetic wraps by definition.
std::vector<float> Noise(size_t n)
{
    std::vector<float> s(n);
    uint32_t state = 7;
    for (float& v : s) {
        state = state * 1664525u + 1013904223u;
        v = float(int32_t(state >> 9) - (1 << 22)) / float(1 << 22);
    }
    return s;
}

TEST_F(Convolver, FourFramesPerBlockAndTheLastCompletesTheInverseTransforms)
{
    FastFirEngine e;
    e.SetChannels(1, 2);
    ASSERT_TRUE(e.AllocateMemory(256, 1024, 2050, 48000, 24000));
    const std::vector<uint8_t> ir = WriteImpulseResponse({SingleImpulse(48000, 0, 1.0f)}, 48000, 1024, 2050, 1024);
    const auto* pcm = reinterpret_cast<const int16_t*>(ir.data() + 48);
    ASSERT_TRUE(e.Configure(256, 1024, 1024, 2050, 1, 48000, pcm, 0, true));
    // The second output reads the same stored response, cut to 24000 samples.
    ASSERT_TRUE(e.Configure(256, 1024, 1024, 2050, 1, 24000, pcm, 1, false));
    e.LoadDistributionCalc(system);
    // A block of 1024 samples spans four mix frames of 256, and the work for one block is spread
    // over them.
    EXPECT_EQ(e.mFramesPerFFT, 4);
    int ffts = 0, macs = 0, iffts = 0;
    for (int f = 0; f < 4; ++f) {
        ffts += e.mpMixFrameWork[f].FFTChannels, macs += e.mpMixFrameWork[f].MACBlocks;
        iffts += e.mpMixFrameWork[f].IFFTChannels;
        // Both inverse transforms may only be complete with the last frame; earlier frames can
        // have done one at most.
        if (f < 3) {
            EXPECT_LT(iffts, 2) << "frame " << f;
        }
    }
    // One input channel needs one forward transform however many outputs there are, while each of
    // the two outputs needs its own inverse.
    EXPECT_EQ(ffts, 1);
    EXPECT_EQ(macs, 47);  // ceil(48000 / 1024) blocks of the longer response
    EXPECT_EQ(iffts, 2);
    EXPECT_GT(e.EstimateLoad(e.mBlocks, 1024, 1024, 256), 0.0f);
}

TEST_F(Convolver, AResponseIsHeardDelayedByTheLatencyWithItsGainsAndTaps)
{
    struct Case {
        const char* what;
        // R is 2 * B + 2: a real transform over 2 * B points yields B + 1 complex bins, so 256
        // goes with 514 and 1024 with 2050.
        uint32_t B, R, length;
        std::vector<std::pair<uint32_t, float>> taps;  // response: (sample, level)
        float gain;
    };
    // The second case puts taps in different blocks of 256: sample 300 is in block 1 and 1400 in
    // block 5. Its output must be 0.5 x[t - 512] - 0.25 x[t - 812] + 0.125 x[t - 1912].
    const Case cases[] = {
        {"a single impulse", 1024, 2050, 1024, {{0, 1.0f}}, 1.0f},
        {"taps in later blocks, at half gain", 256, 514, 1500, {{0, 1.0f}, {300, -0.5f}, {1400, 0.25f}}, 0.5f},
    };
    for (const Case& c : cases) {
        SetUpBuffers(1);
        FastFirEngine e;
        e.SetChannels(1, 1);
        ASSERT_TRUE(e.AllocateMemory(256, int32_t(c.B), int32_t(c.R), int32_t(c.length), 0)) << c.what;
        std::vector<float> response(c.length, 0.0f);
        for (auto [at, level] : c.taps) response[at] = level;
        const std::vector<uint8_t> ir = WriteImpulseResponse({response}, 48000, c.B, c.R, c.B);
        ASSERT_EQ(CheckImpulseResponseFile(reinterpret_cast<const ImpulseResponseFileHeader*>(ir.data())), nullptr);
        ASSERT_TRUE(e.Configure(256, int32_t(c.B), int32_t(c.B), int32_t(c.R), 1, int32_t(c.length),
                                reinterpret_cast<const int16_t*>(ir.data() + 48), 0, true));
        e.LoadDistributionCalc(system);
        const std::vector<float> x = Noise(256 * 40);
        const std::vector<float> y = Filter(e, x, c.gain, 0.0f);
        const int32_t latency = e.LatencySamples();
        EXPECT_EQ(latency, int32_t(2 * c.B));
        for (size_t t = 0; t < y.size(); ++t) {
            float expect = 0.0f;
            // A tap counts only once its delayed input exists; without the test the unsigned index
            // would wrap round.
            for (auto [at, level] : c.taps)
                if (t >= size_t(latency) + at) expect += c.gain * level * x[t - size_t(latency) - at];
            // The margin leaves room for the response's 16-bit storage and for rounding in the
            // transforms.
            ASSERT_NEAR(y[t], expect, 2e-3f) << c.what << " at " << t;
        }
    }
}

// There is one gain per block of 256, so 8 here. The gain of block j is level * (1 - j / n)^type,
// with n the fraction of the 8 blocks: type 2 over 4 blocks gives 0.75 squared = 0.5625 for block
// 1. A fraction of 4 acts as 1, so the ramp then spans all 8.
TEST_F(Convolver, EnvelopesRampLinearOrQuadraticOverTheirFraction)
{
    FastFirEngine e;
    e.SetChannels(1, 1);
    ASSERT_TRUE(e.AllocateMemory(256, 256, 514, 8 * 256, 0));
    ASSERT_TRUE(e.AllocateEnvelope(0, 256, 8 * 256));
    ASSERT_EQ(e.mEnvelopeSize[0], 8);
    struct Case {
        float type, level, fraction;
        std::vector<float> gains;
    };
    for (const Case& c : {Case{2.0f, 1.0f, 0.5f, {1, 0.5625f, 0.25f, 0.0625f, 0, 0, 0, 0}},
                          Case{1.0f, 2.0f, 0.5f, {2, 1.5f, 1, 0.5f, 0, 0, 0, 0}},
                          Case{1.0f, 1.0f, 4.0f, {1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f}}}) {
        e.InitializeEnvelope(0, c.type, c.level, c.fraction, system);
        for (int j = 0; j < 8; ++j) EXPECT_FLOAT_EQ(e.mEnvelope[0][j], c.gains[size_t(j)]) << c.type << " " << j;
    }
}

TEST_F(Convolver, EveryRefusedAllocationLeavesTheEngineEmptyAndReportsIt)
{
    // Fails the first, second and third request in turn. Whatever was obtained before the failure
    // has to be given back, so the engine looks as if it had not been allocated.
    for (int fail = 0; fail < 3; ++fail) {
        FastFirEngine e;
        e.SetChannels(1, 2);
        allocator.failAt = allocator.count + fail;
        EXPECT_FALSE(e.AllocateMemory(256, 1024, 2050, 48000, 0)) << fail;
        EXPECT_FALSE(e.IsAllocated());
        EXPECT_EQ(e.mpSignalBuf, nullptr);
        EXPECT_EQ(e.mFFTInstance.pData, nullptr);
        // Switches the failures off again, so the calls that follow are not refused by the
        // allocator.
        allocator.failAt = -1;
        SetUpBuffers(2);
        const bool env[2] = {false, false};
        e.Filter(&in, &out, system, nullptr, nullptr, 1.0f, 1.0f, env);  // does nothing, touches nothing
    }
    FastFirEngine e;
    e.SetChannels(1, 1);
    ASSERT_TRUE(e.AllocateMemory(256, 256, 514, 1024, 0));
    allocator.failAt = allocator.count;
    EXPECT_FALSE(e.ReAllocateMemory(256, 514, 4096));
    // 1024 / 256 = 4 blocks from the first allocation: the refused growth to 4096 samples must
    // leave the old capacity in place.
    EXPECT_EQ(e.mMaxSignalBlocks, 4);
    allocator.failAt = allocator.count;
    EXPECT_FALSE(e.AllocateEnvelope(0, 256, 1024));
    EXPECT_EQ(e.mEnvelopeSize[0], 0);
    // Sizes the buffers cannot serve are refused too.
    EXPECT_FALSE(e.Configure(256, 512, 512, 514, 1, 1024, nullptr, 0, true));
    // 384 is not a power of two. The pending failure was used up by the envelope request, so this
    // refusal comes from the size itself.
    EXPECT_FALSE(e.AllocateMemory(256, 384, 514, 1024, 0));
}

}  // namespace
