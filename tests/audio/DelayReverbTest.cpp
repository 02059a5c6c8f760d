// The feedback delay, the comb and all-pass reverb and the convolution
// reverb: their states, the model's figures and the refused inputs.
#include <cmath>

#include "EffectTestSupport.h"
#include "audio/plugins/Delay.h"
#include "audio/plugins/ReverbIR1.h"
#include "audio/plugins/ReverbModel1.h"
#include "lib/ImpulseResponseWriter.h"

namespace {

using namespace audiotest;

// The effects run block by block through Block, and Ramp's count runs on from one block to the
// next. A ramp sample's value is therefore its position in the whole input, and a delay of D
// samples at full level shows as an output exactly D lower than the input at the same index.
struct DelayReverbTest : EffectPlugIns {
    // Sample t of the whole input is t + 1.
    std::vector<float> Ramp()
    {
        // Block copies 256 samples and pads a shorter vector with zeros, which would break the
        // ramp.
        std::vector<float> v(256);
        for (float& x : v) x = float(++fed);
        return v;
    }
    // Read before Ramp is called, this is the offset of the coming block: its sample i has the
    // value fed + i + 1.
    int fed = 0;
};

TEST_F(DelayReverbTest, ALongerDelayWaitsPendingUntilTheTimerHasGrownTheLine)
{
    Param maxDelay = FloatParam(0.01f);  // 480 samples
    Delay* d = Make<Delay>(1, &maxDelay);
    ASSERT_NE(d, nullptr);
    d->mAttribute[Delay::ATTRIBUTE_SETDELAYTIME].SetFloat(0.005f);  // 240
    // Three blocks are 768 samples, so the 240-sample delay already plays real ramp values when
    // the time is changed.
    for (int i = 0; i < 3; ++i) Block(&Delay::Process, d, Ramp());
    EXPECT_EQ(d->mFilterState, Delay::FILTERSTATE_ON);
    EXPECT_EQ(d->mDecaySamples, 240.0f) << "feedback 0: the decay is the delay";
    EXPECT_EQ(d->mLatencyInSamples, 240.0f);

    d->mAttribute[Delay::ATTRIBUTE_SETDELAYTIME].SetFloat(0.05f);  // 2400: beyond the line
    auto out = Block(&Delay::Process, d, Ramp());
    EXPECT_EQ(d->mFilterState, Delay::FILTERSTATE_PENDING);
    int blocks = 0;
    // The limit of 40 blocks ends the loop if the line never grows. Each Block runs timers and
    // commands before the plug-in, which gives the growth a chance to happen between blocks.
    while (d->mFilterState == Delay::FILTERSTATE_PENDING && blocks < 40) {
        const int start = fed;
        out = Block(&Delay::Process, d, Ramp());
        // The state is read again because it can change inside Block. Only a block that still ends
        // pending has to be the pure old delay; the one that switches is not compared.
        if (d->mFilterState == Delay::FILTERSTATE_PENDING) {
            for (int i = 0; i < 256; ++i) ASSERT_EQ(out[0][size_t(i)], float(start + i + 1 - 240)) << "the old delay plays on";
        }
        ++blocks;
    }
    EXPECT_EQ(d->mFilterState, Delay::FILTERSTATE_ON);
    EXPECT_EQ(d->mDelayLine.mCurrDelaySamples, 2400);
    EXPECT_GT(blocks, 1);
    // Sample 200 of the next block enters as start + 201, and 2400 samples earlier the ramp was
    // 2400 lower.
    const int start = fed;
    out = Block(&Delay::Process, d, Ramp());
    EXPECT_EQ(out[0][200], float(start + 201 - 2400));

    d->mAttribute[Delay::ATTRIBUTE_SETFEEDBACK].SetFloat(0.5f);
    Block(&Delay::Process, d, Ramp());
    // The logarithm is negative, so the term adds: 12000 / 0.30103 is about 39863, for a decay
    // near 42263 samples. That is one delay plus the 16.6 passes at gain 0.5 that bring the signal
    // down to 0.00001.
    EXPECT_NEAR(d->mDecaySamples, 2400.0f - 5.0f * 2400.0f / std::log10(0.5f), 1.0f);
    // The feedback is still 0.5 here, so the zero decay comes from the delay time alone.
    d->mAttribute[Delay::ATTRIBUTE_SETDELAYTIME].SetFloat(0.0f);
    Block(&Delay::Process, d, Ramp());
    EXPECT_EQ(d->mFilterState, Delay::FILTERSTATE_OFF);
    EXPECT_EQ(d->mDecaySamples, 0.0f);

    // Starting with a delay the line cannot hold plays what it can until it has grown.
    Delay* fresh = Make<Delay>(1, &maxDelay);
    fresh->mAttribute[Delay::ATTRIBUTE_SETDELAYTIME].SetFloat(0.05f);
    Block(&Delay::Process, fresh, Ramp());
    EXPECT_LE(fresh->mDelayLine.mCurrDelaySamples, fresh->mDelayLine.mSize);
    // Reaching ON is not taken as proof that the full delay is in use, so a second loop waits for
    // the 2400 samples themselves.
    for (int i = 0; i < 40 && fresh->mFilterState != Delay::FILTERSTATE_ON; ++i) Block(&Delay::Process, fresh, Ramp());
    for (int i = 0; i < 40 && fresh->mDelayLine.mCurrDelaySamples != 2400; ++i) Block(&Delay::Process, fresh, Ramp());
    EXPECT_EQ(fresh->mDelayLine.mCurrDelaySamples, 2400);
}

TEST_F(DelayReverbTest, TheRoomIsClampedAndItsCombsArePrimesSearchedAt48000)
{
    Param size = FloatParam(20.0f);
    ReverbModel1* r = Make<ReverbModel1>(2, &size);
    ASSERT_NE(r, nullptr);
    const float* primes = ReverbModel1::mPrimesTo14000();
    EXPECT_EQ(primes[0], 2.0f);
    EXPECT_EQ(primes[ReverbModel1::kPrimeCount - 1], 13999.0f);

    // The clamp is written back into the attribute. The first and last comb distances are then 0.8
    // and 1.2 times the size: 0.8 * 83.3 = 66.64 and 1.2 * 83.3 = 99.96.
    r->CalculateCombDistances(100.0f);
    EXPECT_FLOAT_EQ(r->mAttribute[ReverbModel1::ATTRIBUTE_SETSPACESIZE].mSafeFloat.value, 83.3f);
    EXPECT_NEAR(r->mCombDistances[0], 66.64f, 1e-3f);
    EXPECT_NEAR(r->mCombDistances[5], 99.96f, 1e-3f);
    r->CalculateCombDelays(r->mCombDistances, 48000.0f);
    int32_t at48[6];
    for (int i = 0; i < 6; ++i) {
        at48[i] = r->mCombDelays[i];
        // Distance / 344.8 * rate is the target in samples, and the delay must lie above it. At
        // the largest size the last target is about 13915.5, still below 13999, so the table can
        // serve it.
        EXPECT_GT(float(at48[i]), r->mCombDistances[i] / 344.8f * 48000.0f);
        if (i) {
            EXPECT_GT(at48[i], at48[i - 1]);
        }
        // Trial division up to the square root; starting from "greater than 1" keeps 0 and 1 from
        // counting as primes.
        bool prime = at48[i] > 1;
        for (int k = 2; k * k <= at48[i]; ++k) prime = prime && at48[i] % k;
        EXPECT_TRUE(prime) << at48[i];
    }
    // Brightness divides the comb gains whenever they are recomputed.
    r->CalculateG1Values(r->mCombDistances, 48000.0f);
    const float plain = r->mCombG1Values[0];
    r->mAttribute[ReverbModel1::ATTRIBUTE_SETBRIGHTNESS].SetFloat(2.0f);
    r->CalculateG1Values(r->mCombDistances, 48000.0f);
    EXPECT_FLOAT_EQ(r->mCombG1Values[0], plain / 2.0f);
    // With the last brightness already equal to the current one, nothing looks changed, yet the
    // gains must still come out halved. Dividing only on a change would bring back the plain value
    // here.
    r->mLastBrightness = 2.0f;
    r->CalculateG1Values(r->mCombDistances, 48000.0f);
    EXPECT_FLOAT_EQ(r->mCombG1Values[0], plain / 2.0f) << "kept across a recomputation";
    // The search result for 48000 is scaled by the rate, so at 96000 the delays are twice a prime
    // and not primes themselves.
    r->CalculateCombDelays(r->mCombDistances, 96000.0f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r->mCombDelays[i], 2 * at48[i]);
    // Distinct even when two targets fall below the same prime.
    const float close[6] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
    // 2 / 344.8 * 48000 is about 278.4, and the next prime above it is 281. All six targets are
    // equal, so each comb after the first has to move on past its predecessor.
    r->CalculateCombDelays(close, 48000.0f);
    for (int i = 1; i < 6; ++i) EXPECT_GT(r->mCombDelays[i], r->mCombDelays[i - 1]);
}

TEST_F(DelayReverbTest, ReverbTimeZeroSilencesTheModelAndTheNextTickClearsItsLines)
{
    Param size = FloatParam(20.0f);
    ReverbModel1* r = Make<ReverbModel1>(2, &size);
    ASSERT_NE(r, nullptr);
    r->mAttribute[ReverbModel1::ATTRIBUTE_SETREVERBTIME].SetFloat(1.0f);
    r->mAttribute[ReverbModel1::ATTRIBUTE_SETSPACESIZE].SetFloat(10.0f);
    std::vector<float> click(256, 0.0f);
    click[0] = 1.0f;
    float energy = 0.0f;
    for (int i = 0; i < 16; ++i) {
        // The click comes in the third block and the energy is summed over all 16. By the 0.8 and
        // 1.2 proportions, a size of 10 puts the combs at about 1114 to 1670 samples, well inside
        // the 3584 samples from the click on.
        const auto out = Block(&ReverbModel1::Process, r, i == 2 ? click : std::vector<float>(256, 0.0f));
        for (const auto& ch : out)
            for (float v : ch) energy += v * v;
    }
    EXPECT_GT(energy, 0.0f);
    EXPECT_EQ(r->mSetupState, ReverbModel1::SETUPSTATE_COMPLETE);
    EXPECT_GT(r->mDecaySamples, 0.0f);

    r->mAttribute[ReverbModel1::ATTRIBUTE_SETREVERBTIME].SetFloat(0.0f);
    // A click goes in, yet every output sample must be exactly 0 in the first block after the
    // change: no tail and no dry signal.
    auto out = Block(&ReverbModel1::Process, r, click);
    for (const auto& ch : out)
        for (float v : ch) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(r->mSetupState, ReverbModel1::SETUPSTATE_INITIALIZE);
    // Process only sets the state back; the comb lines are emptied when the timers run.
    system->ExecuteCommands();  // the timer tick
    for (const DelayLine& l : r->mCombDelayLine) EXPECT_EQ(l.mWrittenSamples, 0);
}

struct ConvolutionReverbTest : DelayReverbTest {
    ReverbIR1* MakeReverb(float maxSeconds = 0.1f)
    {
        Param ctor[2] = {FloatParam(maxSeconds), FloatParam(0.0f)};
        return Make<ReverbIR1>(2, ctor);
    }
    void Apply(ReverbIR1* r, const void* file, float number)
    {
        // The second parameter picks reverb 0 or 1, passed as a float. Only a pointer to the file
        // is sent, so callers keep the bytes alive while it plays.
        Param p[2] = {PointerTo(file), FloatParam(number)};
        Send(r, ReverbIR1::EVENT_APPLYREVERB, p);
    }
    void StopOne(ReverbIR1* r, float number)
    {
        Param p = FloatParam(number);
        Send(r, ReverbIR1::EVENT_STOPREVERB1, &p);
    }
    std::vector<uint8_t> File(uint32_t at = 0)
    {
        // One impulse of 0.5 per channel turns a constant input of 1 into a constant 0.5 once the
        // impulse's delay has passed.
        return WriteImpulseResponse({SingleImpulse(512, at, 0.5f), SingleImpulse(512, at, 0.5f)}, 48000, 256, 514, 256);
    }
};

TEST_F(ConvolutionReverbTest, StoppingOneReverbWhileTheOtherPlaysKeepsTheOtherStoppingTheLastResetsAll)
{
    ReverbIR1* r = MakeReverb();
    ASSERT_NE(r, nullptr);
    r->mAttribute[ReverbIR1::ATTRIBUTE_REVERB1GAIN].SetFloat(1.0f);
    const std::vector<uint8_t> a = File(), b = File(100);
    Apply(r, a.data(), 0.0f);
    Apply(r, b.data(), 1.0f);
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_PENDING);
    // Applying only leaves a reverb pending; the next processed block sets both running.
    Block(&ReverbIR1::Process, r, std::vector<float>(256, 1.0f));
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_RUNNING);
    EXPECT_EQ(r->mStatus[1], ReverbIR1::REVERBSTATUS_RUNNING);

    // As reverb 1 still runs, this stop is not immediate: reverb 0 is STOPPING and reaches STOPPED
    // during the blocks below.
    StopOne(r, 0.0f);
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_STOPPING);
    float heard = 0.0f;
    for (int i = 0; i < 6; ++i) {
        const auto out = Block(&ReverbIR1::Process, r, std::vector<float>(256, 1.0f));
        if (i >= 4)  // past what reverb 0 had left in the overlap
            for (float v : out[1]) heard = std::fmax(heard, std::fabs(v));
    }
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_STOPPED);
    EXPECT_EQ(r->mFastFirEngine.mBlocks[0], 0);
    EXPECT_EQ(r->mStatus[1], ReverbIR1::REVERBSTATUS_RUNNING);
    EXPECT_NEAR(heard, 0.5f, 0.01f) << "reverb 1 plays on";

    // With no other reverb running, the stop completes within the command itself: no block is
    // needed before the engine is freed and the filter is off.
    StopOne(r, 1.0f);
    EXPECT_EQ(r->mStatus[1], ReverbIR1::REVERBSTATUS_STOPPED);
    EXPECT_EQ(r->mFilterState, ReverbIR1::FILTERSTATE_OFF);
    EXPECT_FALSE(r->mFastFirEngine.IsAllocated());
    for (const auto& ch : Block(&ReverbIR1::Process, r, std::vector<float>(256, 1.0f)))
        for (float v : ch) ASSERT_EQ(v, 0.0f);
}

TEST_F(ConvolutionReverbTest, ResponsesWhoseSizesTheFileCannotBackOrWithoutMemoryAreRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(ImpulseResponseFileHeader* h);
    };
    const Case cases[] = {
        {"block not a power of two", [](ImpulseResponseFileHeader* h) { h->samplesPerBlock = 300; }},
        {"retained spectrum odd", [](ImpulseResponseFileHeader* h) { h->samplesPerFFTRetained = 513; }},
        {"nine channels", [](ImpulseResponseFileHeader* h) { h->numChannels = 9; }},
        {"more samples than blocks", [](ImpulseResponseFileHeader* h) { h->numSamplesPerChannel = 100000; }},
        {"data past the end", [](ImpulseResponseFileHeader* h) { h->fileBytes -= 2; }},
    };
    // Every case spoils one field of a fresh copy and uses a new reverb, so a refusal can only
    // come from that field.
    for (const Case& c : cases) {
        std::vector<uint8_t> file = File();
        c.spoil(reinterpret_cast<ImpulseResponseFileHeader*>(file.data()));
        ReverbIR1* r = MakeReverb();
        Apply(r, file.data(), 0.0f);
        EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_STOPPED) << c.what;
        EXPECT_FALSE(r->mFastFirEngine.IsAllocated()) << c.what;
    }
    const std::vector<uint8_t> good = File();
    ReverbIR1* r = MakeReverb();
    // Makes the very next allocation fail. The same reverb must then accept the same file, so a
    // failed attempt may leave nothing behind that blocks a later one.
    allocator.failAt = allocator.count + 1;  // the signal history
    Apply(r, good.data(), 0.0f);
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_STOPPED);
    EXPECT_FALSE(r->mFastFirEngine.IsAllocated());
    allocator.failAt = -1;
    Apply(r, good.data(), 0.0f);
    EXPECT_EQ(r->mStatus[0], ReverbIR1::REVERBSTATUS_PENDING);
    EXPECT_EQ(r->mLatencyInSamples, 0.0f) << "block 256 less one mix frame";
}

}  // namespace
