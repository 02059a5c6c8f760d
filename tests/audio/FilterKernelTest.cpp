// Filter kernels: delay-line recursions, Butterworth, second-order
// sections, the 65-tap FIR and the de-click ramp.
#include <cmath>
#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/Butterworth.h"
#include "audio/core/DeClick.h"
#include "audio/core/DelayLineFilters.h"
#include "audio/core/Fir64.h"
#include "audio/core/Iir2.h"
#include "audio/core/Mixer.h"

namespace {

using namespace qv::audio::core;
// Cutoffs for the FIR designs are angles per sample, so kPi stands for the Nyquist frequency.
constexpr float kPi = 3.14159265358979f;

TEST(DelayLineFilters, FeedbackIsClampedAndTheOldValueKept)
{
    // The rows build on each other: the old value expected in one row is what the row before it
    // stored, after clamping. The second row therefore expects 0.99 as the old feedback, not 1.5.
    // NAN has to become 0, since it would otherwise stay in the recursion.
    struct Case {
        float in, stored;
    } cases[] = {{1.5f, 0.99f}, {-2.0f, -0.99f}, {0.5f, 0.5f}, {0.99f, 0.99f}, {NAN, 0.0f}};
    DelayFilter f;
    float previous = 0.0f;
    for (const Case& c : cases) {
        f.SetFeedback(c.in);
        EXPECT_EQ(f.mCurFeedback, c.stored) << c.in;
        EXPECT_EQ(f.mOldFeedback, previous) << c.in;
        previous = c.stored;
    }
}

// One delay-line run of 256 samples: an impulse in, a delayed signal of ones.
struct FilterRun {
    // The delayed signal is constant, so any index read from it gives 1. The -9 in zero and out
    // marks samples that a filter has not written.
    std::vector<float> input = std::vector<float>(256, 0.0f), full = std::vector<float>(257, 1.0f),
                       cross = std::vector<float>(256, 0.5f), fade = std::vector<float>(256, 0.25f),
                       zero = std::vector<float>(256, -9.0f), out = std::vector<float>(256, -9.0f);
    IFilter::LocationParams At(bool crossing)
    {
        // Null cross-fade pointers mean a run without a delay change. All pointers lead into this
        // object's vectors, so it must outlive the parameters.
        return {input.data(), full.data(), crossing ? cross.data() : nullptr, crossing ? fade.data() : nullptr,
                zero.data(), out.data()};
    }
};

TEST(DelayLineFilters, AfterADelayChangeCombAndAllPassAreSilentThenFilter)
{
    CombFilter comb;
    comb.SetGains(0.5f, 0.25f, 0.5f, 2.0f);
    AllPassFilter allPass;
    allPass.SetGains(0.5f, 1.0f);
    for (IFilter* f : {static_cast<IFilter*>(&comb), static_cast<IFilter*>(&allPass)}) {
        const bool isComb = f == &comb;
        SCOPED_TRACE(isComb ? "comb" : "all-pass");
        auto apply = isComb ? CombFilterApplyFunc : AllPassFilterApplyFunc;
        FilterRun r;
        IFilter::LocationParams p = r.At(true);
        // The mode is ADD, yet the output must read 0 and not the old -9: during a delay change
        // these two filters write silence.
        EXPECT_EQ(apply(f, 128, IFilter::ADD, 0, &p), 128);
        p.Advance(128);
        // The cross-fade pointers are dropped only after Advance, so the second half runs as a
        // plain filter from sample 128 on.
        p.pDelayCross = p.pCrossFadeCoeff = nullptr;
        apply(f, 128, IFilter::OVERWRITE, 0, &p);
        for (int i = 0; i < 128; ++i) ASSERT_EQ(r.out[i], 0.0f) << i;
        EXPECT_EQ(r.zero[127], -9.0f);  // nothing entered the line
        // Comb: 2 * (0.5 * 1 + 1); all-pass: 0.5 * (0 - 0.5) + 1.
        EXPECT_FLOAT_EQ(r.out[128], isComb ? 3.0f : 0.75f);
        // What enters the line is the input less a share of the delayed 1: 0 - 0.25 for the comb
        // and 0 - 0.5 for the all-pass.
        EXPECT_FLOAT_EQ(r.zero[128], isComb ? 0.0f - 0.5f * 0.0f - 0.25f : -0.5f);
    }
    // The state must first be non-zero, or the check after the reset would prove nothing.
    EXPECT_NE(comb.mPrev, 0.0f);
    CombFilterResetFunc(&comb);
    EXPECT_EQ(comb.mPrev, 0.0f);
}

TEST(DelayLineFilters, TheDelayFilterCrossFadesFromTheOldDelay)
{
    DelayFilter f;
    f.SetFeedback(0.5f);
    // Two calls leave 0.5 as the old feedback and 0.25 as the current one, so the cross-fade below
    // can tell them apart.
    f.SetFeedback(0.25f);
    FilterRun r;
    r.input[0] = 1.0f;
    IFilter::LocationParams p = r.At(true);
    DelayFilterApplyFunc(&f, 256, IFilter::ADD, 0, &p);
    // The old delay carries the fade weight and the new one the rest: 0.125 + 0.75 = 0.875. The
    // line takes each part with its own feedback, 1 + 0.0625 + 0.1875 = 1.25.
    EXPECT_FLOAT_EQ(r.out[0], 0.25f * 0.5f + 0.75f * 1.0f);
    EXPECT_FLOAT_EQ(r.zero[0], 1.0f + 0.5f * 0.25f * 0.5f + 0.25f * 0.75f * 1.0f);
    p = r.At(false);
    DelayFilterApplyFunc(&f, 256, IFilter::ADD, 0, &p);
    // Without a cross-fade only the new delay is heard, at its full level of 1. The line's first
    // value is 1.25 again, so it is the output that tells the two runs apart.
    EXPECT_FLOAT_EQ(r.out[5], 1.0f);
    EXPECT_FLOAT_EQ(r.zero[0], 1.0f + 0.25f);
}

TEST(Butterworth, FirstOrderAtAQuarterOfTheRateHalvesAndHasUnityGain)
{
    alignas(8) uint8_t memory[256];
    // The filter is built inside this array, so a size that does not fit has to end the test
    // before CreateInstance writes to it.
    ASSERT_LE(Butterworth::GetSize(2), sizeof(memory));
    EXPECT_EQ(Butterworth::GetSize(1), 20u + 72u);
    Butterworth* b = Butterworth::CreateInstance(nullptr, 2, memory);
    EXPECT_EQ(b->mInputHistoryOffset, 48);
    EXPECT_EQ(b->mOutputHistoryOffset, 88);
    // A quarter of the rate gives tan(pi / 4) = 1, so the first-order bilinear design reduces to b
    // = 1 / (1 + 1) = 0.5 twice, and a[1] = (1 - 1) / (1 + 1) = 0.
    b->CalculateFilterCoefficients(8000.0f, 1, 32000.0f, Butterworth::FILTERTYPE_LOWPASS);
    EXPECT_NEAR(b->mCoefficients.b[0], 0.5f, 1e-6f);
    EXPECT_NEAR(b->mCoefficients.b[1], 0.5f, 1e-6f);
    EXPECT_NEAR(b->mCoefficients.a[0], 1.0f, 1e-6f);
    EXPECT_NEAR(b->mCoefficients.a[1], 0.0f, 1e-6f);
    // A first-order design must also clear the higher coefficients.
    EXPECT_EQ(b->mCoefficients.b[2], 0.0f);

    // Unity at DC for the low-pass and at the Nyquist frequency for the high-pass, every order.
    for (int order = 1; order <= 4; ++order) {
        SCOPED_TRACE(order);
        b->CalculateFilterCoefficients(3000.0f, order, 32000.0f, Butterworth::FILTERTYPE_LOWPASS);
        float sb = 0, sa = 0;
        // At DC every power of z is 1, so the gain is the sum of b over the sum of a. Summing all
        // five slots works for every order because the unused ones are 0.
        for (int n = 0; n < 5; ++n) sb += b->mCoefficients.b[n], sa += b->mCoefficients.a[n];
        EXPECT_NEAR(sb / sa, 1.0f, 1e-5f);
        b->CalculateFilterCoefficients(3000.0f, order, 32000.0f, Butterworth::FILTERTYPE_HIGHPASS);
        sb = sa = 0;
        for (int n = 0; n < 5; ++n) {
            // At Nyquist z is -1, which flips the sign of the odd coefficients.
            const float s = n & 1 ? -1.0f : 1.0f;
            sb += s * b->mCoefficients.b[n], sa += s * b->mCoefficients.a[n];
        }
        EXPECT_NEAR(sb / sa, 1.0f, 1e-5f);
    }
}

TEST(Butterworth, AnOrderOutsideOneToFourIsTakenAsTheNearest)
{
    alignas(8) uint8_t memory[128];
    Butterworth* b = Butterworth::CreateInstance(nullptr, 1, memory);
    struct Case {
        int asked, taken;
    } cases[] = {{0, 1}, {-3, 1}, {5, 4}, {1000, 4}};
    for (const Case& c : cases) {
        b->CalculateFilterCoefficients(2000.0f, c.taken, 32000.0f, Butterworth::FILTERTYPE_LOWPASS);
        // Copied before the next call, which overwrites the coefficients in place. The bytes are
        // compared, so an order out of range must give the very same design, unused slots
        // included.
        const Butterworth::Coefficients want = b->mCoefficients;
        b->CalculateFilterCoefficients(2000.0f, c.asked, 32000.0f, Butterworth::FILTERTYPE_LOWPASS);
        EXPECT_EQ(std::memcmp(&want, &b->mCoefficients, sizeof(want)), 0) << c.asked;
    }
}

TEST(Iir2, EightAtATimeAndOneAtATimeAgreeAndBandPassQStopsAtTwenty)
{
    Iir2::FilterCoefficients c;
    Iir2::CalculateLowShelfFilterCoefficients(&c, 0.3f, 2.0f);
    float in[16], a[16], b[16];
    for (int i = 0; i < 16; ++i) in[i] = std::sin(i * 0.7f);
    Iir2 x, y;
    x.Filter(a, in, c, 16);
    // 16 samples are two groups of eight, while 15 leave seven to be done singly. Both paths must
    // agree to the last bit on the samples they share.
    y.Filter(b, in, c, 15);
    EXPECT_EQ(std::memcmp(a, b, 15 * sizeof(float)), 0);
    const Iir2::History kept = y.mOutHistory;
    y.Filter(b, in, c, 0);
    // A run of no samples must leave the history as it was.
    EXPECT_EQ(y.mOutHistory.delay1, kept.delay1);
    std::memcpy(b, in, sizeof(in));
    // Without clearing, the second run would go on from the history of the first and could not
    // match a.
    y.ClearBuffer();
    y.Filter(b, b, c, 16);  // in place
    EXPECT_EQ(std::memcmp(a, b, sizeof(a)), 0);

    // Q = min(w0 / bandwidth, 20): alpha = sin w0 / (2 Q).
    const float w0 = 0.5f;
    // 0.5 / 0.000001 would be a Q of 500000 and is cut to 20, while 0.5 / 0.025 is exactly 20.
    // Zero and negative widths, for which the quotient means nothing, must give the same Q.
    for (float bandwidth : {1e-6f, 0.0f, -1.0f, 0.025f}) {
        Iir2::CalculateBandPassFilterCoefficients(&c, w0, bandwidth);
        const float alpha = std::sin(w0) / 40.0f;
        EXPECT_NEAR(c.b0, alpha / (1 + alpha), 1e-6f) << bandwidth;
    }
    Iir2::CalculateBandPassFilterCoefficients(&c, w0, 0.25f);  // Q 2
    EXPECT_NEAR(c.b0, (std::sin(w0) / 4) / (1 + std::sin(w0) / 4), 1e-6f);
}

TEST(Iir2, DesignsHaveTheirGainsAtDcAndNyquist)
{
    struct Case {
        const char* name;
        // The shelves take a gain as well, so lambdas fix it at 4 to fit this signature.
        void (*design)(Iir2::FilterCoefficients*, float);
        float dc, nyquist;
    } cases[] = {
        {"low-pass", Iir2::CalculateLowPassFilterCoefficients, 1, 0},
        {"high-pass", Iir2::CalculateHighPassFilterCoefficients, 0, 1},
        {"low shelf x4", [](Iir2::FilterCoefficients* c, float w) { Iir2::CalculateLowShelfFilterCoefficients(c, w, 4); }, 4, 1},
        {"high shelf x4", [](Iir2::FilterCoefficients* c, float w) { Iir2::CalculateHighShelfFilterCoefficients(c, w, 4); }, 1, 4},
    };
    for (const Case& k : cases) {
        Iir2::FilterCoefficients c;
        k.design(&c, 0.4f);
        // The leading a coefficient is 1 and is not stored, hence the 1 in the divisor. The
        // alternating sums on the next line give the gain at Nyquist.
        EXPECT_NEAR((c.b0 + c.b1 + c.b2) / (1 + c.a1 + c.a2), k.dc, 1e-4f) << k.name;
        EXPECT_NEAR((c.b0 - c.b1 + c.b2) / (1 - c.a1 + c.a2), k.nyquist, 1e-4f) << k.name;
    }
}

TEST(DeClick, ALastValueFadesOverSixteenSamples)
{
    alignas(16) float storage[2 * 32] = {};
    SampleBuffer buffer;
    SampleBufferModule::CreateInstanceImpl(2, 16, 30, &buffer, storage, nullptr);
    // 30 samples were asked for and 32 are laid out, so channel 1 begins at storage[32].
    EXPECT_EQ(buffer.mMaxSamples, 32);
    float last[2] = {1.0f, -2.0f};
    DeClick(&buffer, last, 2, 0);
    // The ramp falls in steps of 1/17: 16/17 = 0.941176 at the first sample and 1/17 = 0.058824 at
    // the sixteenth, so neither a full-level sample nor a zero is spent on it.
    EXPECT_NEAR(storage[0], 0.941176f, 1e-6f);
    EXPECT_NEAR(storage[15], 0.058824f, 1e-6f);
    EXPECT_EQ(storage[16], 0.0f);
    EXPECT_NEAR(storage[32], -2 * 0.941176f, 1e-6f);
    // The last values are cleared, so another call would not add the same fade twice.
    EXPECT_EQ(last[0], 0.0f);
    EXPECT_EQ(last[1], 0.0f);
}

struct FirFrames : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        mixer = new Mixer(system);
        MixerExecuteParams none{0.0, nullptr, 32000.0f, 1, 0, 0};
        mixer->Execute(&none);  // builds the sample buffers
        fir = Fir64::CreateInstance(system, 1, 64, memory);
    }
    void TearDown() override
    {
        // The mixer was built on the system, so it goes before the system is torn down.
        delete mixer;
        AudioSystem::TearDown();
    }
    // The FIR keeps its history between calls, so successive calls act as one continuous stream.
    std::vector<float> Frame(const std::vector<float>& in, const float* h)
    {
        std::memcpy(mixer->mpSampleBuffer[0]->LockChannel(0), in.data(), 256 * sizeof(float));
        fir->Filter(mixer, h);
        // The channel is fetched again after filtering instead of reusing the earlier pointer, so
        // the output is read from whatever buffer is in slot 0 by then.
        const float* out = mixer->mpSampleBuffer[0]->LockChannel(0);
        return std::vector<float>(out, out + 256);
    }
    Mixer* mixer = nullptr;
    // 8 bytes plus 64 floats of history for the one channel; the first test holds this against
    // GetSize.
    alignas(8) uint8_t memory[8 + 64 * 4];
    Fir64* fir = nullptr;
};

TEST_F(FirFrames, ALowPassAtPiPassesAnImpulseThirtyTwoSamplesLate)
{
    EXPECT_EQ(Fir64::GetSize(1, 64), sizeof(memory));
    // The 65 taps are symmetric, so 33 values suffice, with the centre tap at h[32].
    float h[33];
    Fir64::CalculateLowPassFilterCoefficients(kPi, 64, 65, h);
    EXPECT_NEAR(h[32], 1.0f, 1e-6f);
    std::vector<float> in(256, 0.0f);
    in[0] = 1.0f;
    // Sample 240 comes out 32 later, at 272, which is index 16 of the next frame.
    in[240] = 0.5f;  // its echo lands in the next frame, through the history
    std::vector<float> out = Frame(in, h);
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(out[i], i == 32 ? 1.0f : 0.0f, 1e-5f) << i;
    out = Frame(std::vector<float>(256, 0.0f), h);
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(out[i], i == 16 ? 0.5f : 0.0f, 1e-5f) << i;
}

TEST_F(FirFrames, DesignsPassWhatTheyShould)
{
    float lo[33], hi[33], band[33];
    Fir64::CalculateLowPassFilterCoefficients(kPi / 4, 64, 65, lo);
    Fir64::CalculateHighPassFilterCoefficients(kPi / 4, 64, 65, hi);
    Fir64::CalculateBandPassFilterCoefficients(kPi / 2, kPi / 4, 64, 65, band);
    // The response at DC is the sum of the 65 taps; at Nyquist the alternating sum.
    auto response = [](const float* h, float sign) {
        double sum = 0;
        // Taps past the centre are read back from the first half: tap 40 is h[24].
        for (int t = 0; t < 65; ++t) sum += std::pow(sign, t) * (t <= 32 ? h[t] : h[64 - t]);
        return sum;
    };
    EXPECT_NEAR(response(lo, 1), 1.0, 0.01);
    EXPECT_NEAR(response(lo, -1), 0.0, 0.01);
    EXPECT_NEAR(response(hi, 1), 0.0, 0.01);
    EXPECT_NEAR(response(hi, -1), 1.0, 0.01);
    EXPECT_NEAR(response(band, 1), 0.0, 0.01);
    // The centre tap is the share of the spectrum that passes: a band pi / 4 wide out of pi gives
    // 0.25.
    EXPECT_NEAR(band[32], 0.25f, 1e-6f);
}

}  // namespace
