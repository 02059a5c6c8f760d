// Splices and their samples: choice, delay, voice values, stretch limits and
// the end of a voice that keeps playing.
#include <gtest/gtest.h>

#include <memory>

#include "SplicerTestSupport.h"
#include "audio/splicer/SpliceRandom.h"

using namespace splicertest;

namespace {

struct SpliceTest : ::testing::Test {
    SpliceTest() { m.Initialize(); }
    // The splice ends first, then the manager. `bank` is a member and is freed after this body, so
    // its memory is still there during both steps.
    ~SpliceTest() override
    {
        splice.reset();
        m.Destroy();
    }
    // One splice of one cluster holding `ref`.
    void Load(const SPLICE_SampleRef& ref)
    {
        // An empty priority list still brings the one shared sample, so `ref` should name sample
        // 0.
        SpliceBankSource src = BankOfPriorities({});
        SpliceBankSource::Splice s;
        s.data = DefaultSpliceData();
        s.clusters.push_back({0, {ref}});
        src.splices.push_back(s);
        // Assigning here frees the previous image. A test that loads twice must unload slot 0
        // first.
        bank = std::make_unique<AlignedBank>(WriteSpliceBank(src));
        ASSERT_TRUE(m.LoadSpliceBank(bank->p, 0, bank->size));
    }
    void Play(SpliceUpdateParams p = {})
    {
        splice.reset(new Splice(0, 0));
        splice->Play(p);
    }
    // The factory keeps the voices of earlier plays too, so the newest is the last. Null means
    // that no voice has been created yet.
    FakeVoice* Voice() { return m.factory.voices.empty() ? nullptr : m.factory.voices.back(); }
    TestSpliceManager m;
    std::unique_ptr<AlignedBank> bank;
    std::unique_ptr<Splice> splice;
};

TEST_F(SpliceTest, CertainSamplesAlwaysSoundAndImpossibleOnesRarelyDo)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    Load(ref);
    for (int i = 0; i < 50; ++i) {
        Splice s(0, 0);
        EXPECT_NE(s.mpSampleRefHead, nullptr);
    }
    // Changes the loaded bank in place. Samples are chosen in the Splice constructor, so the new
    // probability applies to the splices built from here on, with no reload and no Play.
    m.mSplicesContainers[0].mpHeadSplice->mpFirstSampleCluster->pSampleRefList->ProbabilityOfPlaying = 0.0f;
    int sounded = 0;
    for (int i = 0; i < 50; ++i) {
        Splice s(0, 0);
        sounded += s.mpSampleRefHead != nullptr;
    }
    // One hit is tolerated because the choice is random and a roll may land exactly on the limit.
    EXPECT_LE(sounded, 1);
}

TEST_F(SpliceTest, AnOffsetDelaysTheQueueingByTheSummedFrameTimes)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    // Two updates of 0.1 s are needed. After the first the sum is 0.1 and the sample waits; the
    // second reaches 0.2 and queues it. m.Update then moves it to a voice.
    ref.Offset = 0.2f;
    Load(ref);
    Play();
    SpliceUpdateParams p;
    p.mfDelta = 0.1f;
    EXPECT_EQ(splice->mpSampleRefHead->GetState(), E_WAITING_TO_BE_QUEUED);
    splice->Update(p);
    m.Update(0.1f);
    EXPECT_EQ(splice->mpSampleRefHead->GetState(), E_WAITING_TO_BE_QUEUED);
    splice->Update(p);
    EXPECT_EQ(splice->mpSampleRefHead->GetState(), E_QUEUED);
    m.Update(0.1f);
    EXPECT_EQ(splice->mpSampleRefHead->GetState(), E_PLAYING);
}

TEST_F(SpliceTest, StartSendsPitchGainAzimuthAndLimitedStretch)
{
    struct Case {
        float az, stretch, sentStretch;
        // Stretch is held between 0.5 and 2: 3 is sent as 2, 0.25 as 0.5, and 1.5 unchanged. The
        // stereo marker in Az means that no azimuth is sent at all.
        int azimuthCalls;
    } cases[] = {{30.0f, 3.0f, 2.0f, 1}, {kStereoAzimuth, 0.25f, 0.5f, 0}, {0.0f, 1.5f, 1.5f, 1}};
    for (const Case& c : cases) {
        splice.reset();
        // Must come before Load, which frees the image that slot 0 was loaded from.
        m.UnloadSpliceData(0);
        SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
        ref.Az = c.az;
        Load(ref);
        SpliceUpdateParams p;
        p.mfTimeStretch = c.stretch;
        p.mfAz = 10.0f;
        p.mfSpread = 2.0f;
        Play(p);
        m.Update(0.016f);
        FakeVoice* v = Voice();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->sample, m.mSplicesContainers[0].GetSample(0));
        EXPECT_EQ(v->seekTable, nullptr);
        EXPECT_FLOAT_EQ(v->stretch, c.sentStretch);
        EXPECT_FLOAT_EQ(v->pitch, 1.0f);
        EXPECT_FLOAT_EQ(v->gain, 1.0f);
        EXPECT_EQ(v->azimuthCalls, c.azimuthCalls);
        if (c.azimuthCalls) {
            // The sample's angle is scaled by the spread and then shifted by the splice's angle:
            // 30 * 2 + 10 = 70 for the first case and 0 * 2 + 10 = 10 for the last.
            EXPECT_FLOAT_EQ(v->azimuth, c.az * 2.0f + 10.0f);
        }
        splice->Update(p);
        // Every splice update sends the azimuth again, so the count doubles, or stays at 0 for the
        // stereo marker.
        EXPECT_EQ(v->azimuthCalls, c.azimuthCalls * 2);
        EXPECT_FLOAT_EQ(v->stretch, c.sentStretch);
    }
}

TEST_F(SpliceTest, AVoiceThatKeepsPlayingEndsAfterTheExpectedEndPlusTolerance)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    ref.Duration = 0.5f;
    Load(ref);
    Play();
    m.Update(0.016f);
    FakeVoice* v = Voice();
    SpliceUpdateParams p;
    p.mfDelta = 0.1f;
    // The voice keeps reporting that it plays, so time alone can end it. The limit is 0.5 + 0.16 =
    // 0.66 s: six steps stay below it and the seventh passes it.
    for (int i = 0; i < 6; ++i) splice->Update(p);  // 0.6 s: within 0.16 s of the end
    EXPECT_TRUE(splice->IsPlaying());
    splice->Update(p);  // 0.7 s
    EXPECT_FALSE(splice->IsPlaying());
    EXPECT_TRUE(v->stopped);
    // The fake can still be read after its release because the factory owns it.
    EXPECT_TRUE(v->released);
    EXPECT_EQ(v->gain, 0.0f);
    EXPECT_EQ(splice->mpSampleRefHead, nullptr);
    EXPECT_EQ(m.miNumberOfActiveSamples, 0);
}

TEST_F(SpliceTest, AStoppedVoiceEndsItsSampleAndFadesShapeTheGain)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    ref.FadeIn = 0.4f;
    ref.FadeCurveTypes = 2;  // linear fade-in
    Load(ref);
    Play();
    m.Update(0.016f);
    FakeVoice* v = Voice();
    EXPECT_FLOAT_EQ(v->gain, 0.0f);
    SpliceUpdateParams p;
    p.mfDelta = 0.1f;
    splice->Update(p);
    // 0.1 s into a linear fade of 0.4 s gives 0.1 / 0.4 = 0.25.
    EXPECT_FLOAT_EQ(v->gain, 0.25f);
    // Acts as a voice that ran out by itself. The splice notices at its next update, not at once.
    v->playing = false;
    splice->Update(p);
    EXPECT_FALSE(splice->IsPlaying());
    EXPECT_TRUE(v->released);
}

TEST_F(SpliceTest, StopsOnMisuse)
{
    SPLICE_SampleRef ref = DefaultSpliceSampleRef(0, 5);
    Load(ref);
    Play();
    SpliceSample* s = splice->mpSampleRefHead;
    // Play in the fixture has already moved this sample out of E_OFF, so a second Play breaks the
    // precondition. The expected text is the failed condition itself.
    EXPECT_EQ(FailureOf([&] { s->Play(*splice, SplicePlayParams(), SpliceUpdateParams()); }), "GetState() == E_OFF");
    EXPECT_EQ(FailureOf([&] { Random::GenerateRandomVolume(0.0f); }),
              "lRND_Vol == 0.0f. Can't generate volume as this results in 'Infinity' volume");
    EXPECT_EQ(FailureOf([&] { SpliceSamplePair pair(splice.get(), s, 30, SpliceUpdateParams()); }), "sanity check");
}

}  // namespace
