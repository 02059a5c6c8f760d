// Pan3D: the settings pipeline, path delays and glides, restarts, the
// speaker layouts and the filters' designs.
#include <cmath>
#include <cstring>

#include "EffectTestSupport.h"
#include "audio/plugins/Pan3D.h"

namespace {

using namespace audiotest;

DSPSettings Record(float directDelay, uint32_t directFlags, float calculateTime)
{
    // Value-initialising leaves the indirect paths' flags at zero, so a test hears the direct path
    // alone unless it fills in an echo itself. Times are in seconds at 48 kHz: a delay of 0.01 is
    // 480 samples, and a calculateTime of 0.02 spreads a change over 960.
    DSPSettings s{};
    s.version = 4;
    s.calculateTime = calculateTime;
    s.centerLevel = 1.0f;
    s.directPath.azimuth = 30.0f;
    s.directPath.radius = 1.0f;
    s.directPath.mainLevel = 1.0f;
    s.directPath.lowPassCutoffFrequency = 20000.0f;
    s.directPath.delay = directDelay;
    s.directPath.flags = directFlags;
    s.directPath.lowShelfGain = 1.0f;
    return s;
}

// Goes into the first record of a pair. The second normally carries PATHFLAG_ACTIVE alone, so that
// it continues the path instead of restarting it.
constexpr uint32_t kOn = PATHFLAG_ACTIVE | PATHFLAG_RESTART;

struct Pan3DTest : EffectPlugIns {
    Pan3D* Make(uint8_t outputs = 2) { return EffectPlugIns::Make<Pan3D>(outputs); }
    // The Param holds the record's address. Many callers pass a temporary, so that address is
    // valid only until Send returns.
    void Apply(Pan3D* p, const DSPSettings& s)
    {
        Param param = PointerTo(&s);
        Send(p, Pan3D::EVENT_APPLYDSPSETTINGS, &param);
    }
    // A constant input makes the settled output equal to the path's gain, once the delay line has
    // filled. One call is one block of 256 samples, the unit in which the tests count time.
    std::vector<std::vector<float>> Run(Pan3D* p, float level = 1.0f)
    {
        return Block(&Pan3D::Process, p, std::vector<float>(256, level));
    }
    static float Peak(const std::vector<float>& v)
    {
        float m = 0.0f;
        for (float x : v) m = std::fmax(m, std::fabs(x));
        return m;
    }
    // A restart moves the direct path to another slot, so fetch this again after a Run instead of
    // keeping the reference.
    DirPathInfo& Direct(Pan3D* p) { return p->mpDirPathInfo[p->mDirPathActiveSlot]; }
};

TEST_F(Pan3DTest, ASingleRecordAfterSilenceWaitsForASecond)
{
    Pan3D* p = Make();
    ASSERT_NE(p, nullptr);
    const DSPSettings a = Record(0.01f, kOn, 0.01f), b = Record(0.01f, PATHFLAG_ACTIVE, 0.01f);
    Apply(p, a);
    // Four blocks are 1024 samples, well past the 480 of delay, so silence here means that the
    // record is held back and not merely late.
    for (int i = 0; i < 4; ++i) {
        const auto out = Run(p);
        EXPECT_EQ(Peak(out[0]) + Peak(out[1]), 0.0f) << "block " << i;
    }
    EXPECT_EQ(p->mPanState, PANSTATE_OFF_1QUEUED);
    Apply(p, b);
    float heard = 0.0f;
    // The sound arrives at sample 480, inside the second of these blocks, which is why the peaks
    // are summed over several.
    for (int i = 0; i < 4; ++i) heard += Peak(Run(p)[0]);
    EXPECT_GT(heard, 0.5f);
    EXPECT_EQ(p->mPanState, PANSTATE_ON_0QUEUED);
}

TEST_F(Pan3DTest, RecordsWithoutAnIntervalApplyAtOnceInOrderAndAnOverflowDropsTheOldest)
{
    struct Case {
        const char* what;
        std::vector<DSPSettings> records;
        float target;  // the direct delay in force after one block
    };
    // An interval of 0.001 s is 48 samples, so queued records can follow each other within one
    // block. The last one sets the target: 0.012 * 48000 = 576 and 0.013 * 48000 = 624. In the
    // last case the first record would stay in force for 48000 samples if it were kept, and the
    // target would not reach 624. The second record there repeats the restart flag because the
    // first is lost with its own.
    const Case cases[] = {
        {"two without interval", {Record(0.01f, kOn, 0.0f), Record(0.02f, PATHFLAG_ACTIVE, 0.0f)}, 960.0f},
        {"a third overflows and plays last",
         {Record(0.010f, kOn, 0.001f), Record(0.011f, PATHFLAG_ACTIVE, 0.001f), Record(0.012f, PATHFLAG_ACTIVE, 0.001f)},
         576.0f},
        {"a fourth drops the oldest (which would have held a second)",
         {Record(0.010f, kOn, 1.0f), Record(0.011f, kOn, 0.001f), Record(0.012f, PATHFLAG_ACTIVE, 0.001f),
          Record(0.013f, PATHFLAG_ACTIVE, 0.001f)},
         624.0f},
    };
    for (const Case& c : cases) {
        Pan3D* p = Make();
        ASSERT_NE(p, nullptr);
        for (const DSPSettings& r : c.records) Apply(p, r);
        Run(p);
        EXPECT_EQ(Direct(p).delayTarget, c.target) << c.what;
        EXPECT_EQ(p->mDspSettingPending[0] + p->mDspSettingPending[1], 0) << c.what;
        EXPECT_EQ(p->mPanState, PANSTATE_ON_0QUEUED) << c.what;
    }
}

TEST_F(Pan3DTest, AnEchoIsNeverHeardBeforeTheDirectSound)
{
    Pan3D* p = Make();
    DSPSettings s = Record(0.02f, 0, 0.001f);  // the direct path silent, 960 samples
    s.indirectPaths[0] = s.directPath;
    // The echo asks for 48 samples, less than the direct path's 960, and must be held to 960. With
    // the direct path inactive, whatever is heard comes from the echo.
    s.indirectPaths[0].delay = 0.001f;
    s.indirectPaths[0].flags = kOn;
    Apply(p, s);
    Apply(p, s);
    std::vector<float> heard;
    std::vector<float> impulse(256, 0.0f);
    impulse[0] = 1.0f;
    // Six blocks cover 1536 samples, enough for an impulse delayed by 960 to come out.
    for (int i = 0; i < 6; ++i) {
        const auto out = Block(&Pan3D::Process, p, i == 0 ? impulse : std::vector<float>(256, 0.0f));
        for (int k = 0; k < 256; ++k) heard.push_back(out[0][size_t(k)] + out[1][size_t(k)]);
    }
    size_t loudest = 0;
    for (size_t k = 0; k < heard.size(); ++k)
        if (std::fabs(heard[k]) > std::fabs(heard[loudest])) loudest = k;
    // The upper bound leaves four samples of room after the earliest permitted arrival.
    EXPECT_GE(loudest, 960u);
    EXPECT_LE(loudest, 964u);
    EXPECT_EQ(p->IndirectSlot(0, p->ActiveSlots()[0])->delayTarget, 960.0f);
}

TEST_F(Pan3DTest, ARestartCrossFadesOver64SamplesWithoutALevelDip)
{
    Pan3D* p = Make();
    Apply(p, Record(0.01f, kOn, 0.005f));
    Apply(p, Record(0.01f, PATHFLAG_ACTIVE, 0.005f));
    float level = 0.0f;
    for (int i = 0; i < 8; ++i) level = Run(p)[0][255];
    ASSERT_GT(level, 0.1f);
    const uint8_t before = p->mDirPathActiveSlot;
    // The delay moves from 480 to 576 samples, but with a constant input both taps read the same
    // value. A deviation from the level therefore comes from the fade itself.
    Apply(p, Record(0.012f, kOn, 0.005f));
    Apply(p, Record(0.012f, PATHFLAG_ACTIVE, 0.005f));
    for (int i = 0; i < 3; ++i) {
        const auto out = Run(p);
        for (float v : out[0]) ASSERT_NEAR(v, level, 0.03f * level);
    }
    EXPECT_NE(p->mDirPathActiveSlot, before);
    EXPECT_EQ(p->mpDirPathInfo[before].pathState, Pan3D::PATH_OFF) << "the old tap is gone after its fade";
    EXPECT_EQ(Direct(p).pathState, Pan3D::PATH_ON);
}

TEST_F(Pan3DTest, DelayChangesGlideAtMostPoint99AndRestartSlopesStayInTheReadersRange)
{
    Pan3D* p = Make();
    Apply(p, Record(0.01f, kOn, 0.001f));
    Apply(p, Record(0.01f, PATHFLAG_ACTIVE, 0.001f));
    Run(p);
    // Fixes the starting point that the glide figures below count from.
    ASSERT_EQ(Direct(p).delayOffset, 480.0f);
    // 4320 samples more in 960: far faster than 0.99 per sample.
    Apply(p, Record(0.1f, PATHFLAG_ACTIVE, 0.02f));
    Apply(p, Record(0.1f, PATHFLAG_ACTIVE, 0.02f));
    Run(p);
    EXPECT_FLOAT_EQ(Direct(p).delayDelta, 0.99f);
    for (int i = 0; i < 10; ++i) Run(p);
    // Both records glided for their 960 samples at the limit.
    EXPECT_NEAR(Direct(p).delayOffset, 480.0f + 0.99f * 1920.0f, 0.5f);
    // The slope returns to zero when the intervals end, although the target of 4800 is not
    // reached: the offset stops near 2380.
    EXPECT_EQ(Direct(p).delayDelta, 0.0f);
    // Back from about 2380.8 to 480 in 960 samples would need -1.98 per sample, so the limit
    // applies in this direction too.
    Apply(p, Record(0.01f, PATHFLAG_ACTIVE, 0.02f));
    Apply(p, Record(0.01f, PATHFLAG_ACTIVE, 0.02f));
    Run(p);
    EXPECT_FLOAT_EQ(Direct(p).delayDelta, -0.99f);
    for (int i = 0; i < 10; ++i) Run(p);

    // A restart takes its own slope, but never one the tap reader cannot serve.
    struct Case {
        float delayDelta, expected;
    };
    // The range is lopsided: -10 becomes -3 and 4 becomes 0.99, while -1.5 passes unchanged
    // although a glide would be held to -0.99.
    for (const Case& c : {Case{-1.5f, -1.5f}, Case{-10.0f, -3.0f}, Case{4.0f, 0.99f}}) {
        DSPSettings r = Record(0.05f, kOn, 0.02f);
        r.directPath.delayDelta = c.delayDelta;
        Apply(p, r);
        Apply(p, Record(0.05f, PATHFLAG_ACTIVE, 0.02f));
        // One block is shorter than the 960-sample interval, so the restart's own slope is still
        // in force when it is checked.
        Run(p);
        EXPECT_FLOAT_EQ(Direct(p).delayDelta, c.expected) << c.delayDelta;
        for (int i = 0; i < 10; ++i) Run(p);
    }
}

TEST_F(Pan3DTest, SixOutputsPanFiveAndSilenceTheLfeTwoUseTheStereoLevels)
{
    Pan3D* six = Make(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->mPanChannels, 5u);
    DSPSettings s = Record(0.01f, kOn, 0.001f);
    s.directPath.radius = 0.3f;  // inside the circle: spread over the speakers
    Apply(six, s);
    s.directPath.flags = PATHFLAG_ACTIVE;
    Apply(six, s);
    std::vector<std::vector<float>> out;
    for (int i = 0; i < 6; ++i) out = Run(six);
    ASSERT_EQ(out.size(), 6u);
    int sounding = 0;
    for (int c = 0; c < 5; ++c) sounding += Peak(out[size_t(c)]) > 0.01f;
    EXPECT_GE(sounding, 3);
    EXPECT_EQ(Peak(out[5]), 0.0f);

    Pan3D* two = Make(2);
    Apply(two, Record(0.01f, kOn, 0.001f));
    Apply(two, Record(0.01f, PATHFLAG_ACTIVE, 0.001f));
    for (int i = 0; i < 6; ++i) out = Run(two);
    // The expected levels come from the kernel itself, given the angle and radius that Record
    // sets. With an input of 1 the last output sample can be compared with them directly.
    Pan2DKernel kernel;
    kernel.SpeakerConfig(2, 90.0f, 0.0f, 0.0f);
    Pan2DKernel::Emitter e;
    kernel.SingleEmitterConfig(&e, 30.0f, 1.0f);
    float levels[2];
    kernel.ComputeLevelsStereo(e, 1.0f, 1.0f, levels);
    EXPECT_NEAR(out[0][255], levels[0], 1e-3f);
    EXPECT_NEAR(out[1][255], levels[1], 1e-3f);
}

TEST_F(Pan3DTest, TheLowShelfPassesGainsBelow1Point001AndTheLowPassKeepsItsDesignAtZero)
{
    struct Case {
        float gain;
        bool passThrough;
    };
    for (const Case& c : {Case{0.5f, true}, Case{1.0f, true}, Case{1.0009f, true}, Case{2.0f, false}}) {
        Iir2::FilterCoefficients k;
        Pan3D::GainToLowShelfIir2Coef(&k, 1000.0f / 48000.0f, c.gain);
        // These coefficients give output equal to input. A gain of 0.5 yields them as well, so
        // this shelf boosts but does not cut.
        const bool pass = k.b0 == 1.0f && k.b1 == 0.0f && k.b2 == 0.0f && k.a1 == 0.0f && k.a2 == 0.0f;
        EXPECT_EQ(pass, c.passThrough) << c.gain;
    }
    IIR2Data d{};
    Pan3D::FcToLowPassIir2Coef(&d, 0.1f);
    const IIR2Data designed = d;
    // At DC the transfer function reduces to the sum of the b terms over one plus the sum of the a
    // terms.
    EXPECT_NEAR((d.b0 + d.b1 + d.b2) / (1.0f + d.a1 + d.a2), 1.0f, 1e-4f) << "unity gain at DC";
    // A cutoff of zero must leave the previous coefficients untouched, byte for byte.
    Pan3D::FcToLowPassIir2Coef(&d, 0.0f);
    EXPECT_EQ(std::memcmp(&d, &designed, sizeof d), 0);
}

TEST_F(Pan3DTest, CreationFailsWithoutItsMemory)
{
    // Set relative to the count so far, so the fixture's own allocations do not matter.
    allocator.failAt = allocator.count;
    EXPECT_EQ(Make(), nullptr);
}

}  // namespace
