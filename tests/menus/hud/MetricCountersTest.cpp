// The stunt counters against the style tracker's totals: runs without points,
// the stack of counters on screen together, a run queued behind the last
// one's outro, the drift challenge's counter and sounds, and the drift chain.
#include "menus/hud/HudRaceFixture.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "gameplay/RUrTheZone.h"
#include "menus/hud/FeHudMetrics.h"
#include "support/LanguageStrings.h"

namespace {

namespace pickup_keys = Attrib::Hash::audio_pickup;

struct MetricCountersTest : HudRaceTest {
    MetricCountersTest()
    {
        RUrTheZone::Init();
        AddLanguageString(0x81D35275u, "pts");
        StartRace("circuit", 1, 2);
        metrics = std::make_unique<FeHudMetrics>(kPackage, 0);
        metrics->Toggle(HUD_METRICS);
        Play(0.01f);  // the counters settle hidden
    }
    ~MetricCountersTest() override
    {
        metrics.reset();
        RUrTheZone::Shutdown();
    }
    RUrTheZone& Zone() { return *RUrTheZone::Get(0); }
    // One frame, then the package plays on past the intros and outros.
    void Frame()
    {
        metrics->Update(Player());
        Play(0.5f);
    }
    static bool Mover(const char* kind, const char* script)
    {
        return ScriptIs(("METRIC_" + std::string(kind) + "_GROUP_MOVER").c_str(), script);
    }
    void Nitrous(bool on) { Car().mNos[0].engaged = on; }

    std::unique_ptr<FeHudMetrics> metrics;
};

TEST_F(MetricCountersTest, ARunWithoutPointsNeverShows)
{
    Car().mPowersliding = true;
    Frame();
    EXPECT_TRUE(metrics->mDriftCounter.mIsCounterVisible);
    EXPECT_EQ(metrics->mNumVisibleCounters, 1);
    Car().mPowersliding = false;
    Frame();
    EXPECT_TRUE(ScriptIs("METRIC_DRIFT_GROUP", "HIDE")) << "no intro";
    EXPECT_FALSE(metrics->mDriftCounter.mIsCounterVisible);
    EXPECT_EQ(metrics->mNumVisibleCounters, 0);
}

TEST_F(MetricCountersTest, OverlappingStuntsStackTheNewestOnTop)
{
    // A run counts from the tracker's total when it starts.
    Zone().mNitroPoints = 200;
    Nitrous(true);
    Frame();
    Zone().mNitroPoints = 250;
    Frame();
    EXPECT_TRUE(Mover("NITRO", "POS_0"));
    EXPECT_TRUE(ScriptIs("METRIC_NITRO_GROUP", "SHOW"));
    EXPECT_EQ(Text("METRIC_NITRO_VALUE"), "50");
    EXPECT_EQ(Text("METRIC_NITRO_VALUE_SHADOW"), "50");
    EXPECT_EQ(Text("METRIC_NITRO_VALUE_UNIT"), "pts");

    // The draft comes on top; the nitrous counter moves up a place.
    Car().mDrafting = true;
    Frame();
    Zone().mDraftPoints = 30;
    Frame();
    EXPECT_TRUE(Mover("DRAFT", "POS_0"));
    EXPECT_TRUE(Mover("NITRO", "MOVE_UP_TO_1"));
    ASSERT_EQ(metrics->mNumVisibleCounters, 2);
    EXPECT_EQ(metrics->mCounterPositions[0], &metrics->mDraftCounter);
    EXPECT_EQ(metrics->mCounterPositions[1], &metrics->mNosCounter);

    // The newer leaves first: the older comes back down once the outro is over.
    Car().mDrafting = false;
    Frame();
    EXPECT_TRUE(ScriptIs("METRIC_DRAFT_GROUP", "HIDE")) << "its outro has played";
    Frame();
    EXPECT_TRUE(Mover("NITRO", "MOVE_DOWN_TO_0"));
    EXPECT_EQ(metrics->mCounterPositions[0], &metrics->mNosCounter);
    EXPECT_EQ(metrics->mNumVisibleCounters, 1);

    // The older leaves first: nothing moves.
    Car().mDrafting = true;
    Frame();
    Zone().mDraftPoints = 70;
    Frame();
    Nitrous(false);
    Frame();
    Frame();
    EXPECT_EQ(metrics->mNumVisibleCounters, 1);
    EXPECT_EQ(metrics->mCounterPositions[0], &metrics->mDraftCounter);
    EXPECT_TRUE(Mover("DRAFT", "POS_0"));
    EXPECT_EQ(Text("METRIC_DRAFT_VALUE"), "40");
}

TEST_F(MetricCountersTest, ARunStartedDuringTheLastOutroCountsFromItsStartAndShowsAfterIt)
{
    Nitrous(true);
    Frame();
    Zone().mNitroPoints = 50;
    Frame();
    Nitrous(false);
    metrics->Update(Player());  // the run ends: its outro starts
    ASSERT_TRUE(ScriptIs("METRIC_NITRO_GROUP", "OUTRO"));
    Nitrous(true);
    metrics->Update(Player());
    EXPECT_EQ(metrics->mNosCounter.mNumCounterPending, 1);
    Zone().mNitroPoints = 70;
    metrics->Update(Player());
    EXPECT_EQ(Text("METRIC_NITRO_VALUE"), "50") << "the last run stays on screen";
    Play(0.5f);
    Frame();
    EXPECT_EQ(Text("METRIC_NITRO_VALUE"), "20");
    EXPECT_TRUE(ScriptIs("METRIC_NITRO_GROUP", "SHOW"));
    EXPECT_EQ(metrics->mNosCounter.mNumCounterPending, 0);
    EXPECT_EQ(metrics->mNumVisibleCounters, 1) << "stacked once";
}

// Five runs started and stopped during one outro: the ring of five slots is
// full after four, and the fifth must not take the slot on display.
TEST_F(MetricCountersTest, RunsQueuedPastTheRingDuringOneOutroLeaveTheShownRunAlone)
{
    Nitrous(true);
    Frame();
    Zone().mNitroPoints = 50;
    Frame();
    Nitrous(false);
    metrics->Update(Player());
    ASSERT_TRUE(ScriptIs("METRIC_NITRO_GROUP", "OUTRO"));
    for (int run = 0; run < 6; ++run) {
        Nitrous(true);
        metrics->Update(Player());
        Zone().mNitroPoints += 10;
        metrics->Update(Player());
        Nitrous(false);
        metrics->Update(Player());
    }
    EXPECT_EQ(metrics->mNosCounter.mNumCounterPending, 4);
    EXPECT_EQ(Text("METRIC_NITRO_VALUE"), "50") << "the run on display lost its points";
    EXPECT_EQ(metrics->mNosCounter.GetDistance(), 50.0f);
    // The queued runs show in turn: 10 each, the last with the two that joined it.
    const char* const kShown[] = {"10", "10", "10", "30"};
    for (const char* shown : kShown) {
        Play(0.5f);
        metrics->Update(Player());
        EXPECT_EQ(Text("METRIC_NITRO_VALUE"), shown);
        Play(0.5f);
        metrics->Update(Player());
    }
}

TEST_F(MetricCountersTest, InADriftChallengeOnlyTheDriftCountsAndEvery40PointsSound)
{
    StartRace("driftchallenge", 1, 2);
    Nitrous(true);
    Car().mDrafting = Car().mAirborne = true;
    Zone().mNitroPoints = Zone().mDraftPoints = Zone().mAirPoints = 500;
    Car().mPowersliding = true;
    Frame();
    // 100 points in steps of 10: one sound past 40, another past the next 40.
    for (int points = 10; points <= 100; points += 10) {
        Zone().mTempDriftPoints = points;
        Frame();
    }
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_increment_points), 2);
    EXPECT_EQ(mSounds.Newest(0).car, Car(0).GetSimable()) << "on the first racer's car";
    for (const char* kind : {"NITRO", "DRAFT", "AIR"})
        EXPECT_TRUE(ScriptIs(("METRIC_" + std::string(kind) + "_GROUP").c_str(), "HIDE")) << kind;
    EXPECT_FALSE(metrics->mNosCounter.mIsCounterVisible);

    // The 20 points not sounded go with the run.
    Car().mPowersliding = false;
    Frame();
    Zone().mTempDriftPoints = 0;
    Frame();
    Car().mPowersliding = true;
    Frame();
    Zone().mTempDriftPoints = 30;
    Frame();
    EXPECT_EQ(SoundsPlayed(pickup_keys::key_increment_points), 2);
}

TEST_F(MetricCountersTest, ADriftSoundsOnlyPastFortyPointsAndOnceAFrame)
{
    StartRace("driftchallenge", 1, 2);
    Car().mPowersliding = true;
    Frame();
    struct Step {
        int total;   // the run's drift points after the frame
        int sounds;  // increment sounds played so far
    };
    const Step steps[] = {
        {40, 0},   // 40 exactly is not past
        {41, 1},   // one past: 1 left over
        {80, 1},   // 1 + 39 is 40 again
        {81, 2},
        {200, 3},  // 1 + 119: one sound a frame, 80 carried
        {200, 4},  // the carry sounds on the next frame without new points
        {200, 4},  // 40 left: not past
    };
    for (const Step& s : steps) {
        Zone().mTempDriftPoints = s.total;
        Frame();
        EXPECT_EQ(SoundsPlayed(pickup_keys::key_increment_points), s.sounds) << s.total;
    }
}

TEST_F(MetricCountersTest, TheDriftChainShowsItsMultiplierAndZeroHidesIt)
{
    Car().mPowersliding = true;
    Zone().mTempDriftPoints = 10;
    Frame();
    struct Case {
        int chain;
        const char* texture;  // null: hidden
    };
    const Case cases[] = {{1, "CHAIN_MULTI_X2"}, {2, "CHAIN_MULTI_X3"}, {3, "CHAIN_MULTI_X4"}, {4, "CHAIN_MULTI_X5"}, {0, nullptr}};
    for (const Case& c : cases) {
        Car().mChain = c.chain;
        Zone().mTempDriftPoints += 10;
        Frame();
        if (c.texture != nullptr) {
            EXPECT_EQ(Texture("METRIC_DRIFT_CHAIN_IMAGE"), bStringHashUpper(c.texture)) << c.chain;
        } else {
            EXPECT_TRUE(ScriptIs("METRIC_DRIFT_CHAIN_IMAGE", "HIDE"));
        }
        EXPECT_EQ(metrics->mDriftCounter.mChainingNum, c.chain);
    }
}

}  // namespace
