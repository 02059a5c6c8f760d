// The cheap car sounds of traffic: the engine loop's range and levels, when a
// horn honks at a player and how it fades, and which whoosh a pass plays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/random/bRandom.h"
#include "sound/carsfx/CARSFX_TrafficEngine.h"
#include "sound/carsfx/CARSFX_TrafficHorn.h"
#include "sound/carsfx/CARSFX_TrafficWoosh.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "tests/sound/CheapCarFixture.h"

namespace {


struct TrafficSoundTest : cheapcar::CheapCarTest {
    void SetUp() override
    {
        CheapCarTest::SetUp();
        Bind(engine, state);
        Bind(horn, state);
        Bind(woosh, state);
        engine.AttachController(&positioner);
        horn.AttachController(&positioner);
    }
    void ReleaseObjects() override
    {
        engine.Destroy();
        horn.Destroy();
        woosh.Destroy();
        car.mAttributes = Attrib::Gen::pvehicle();
    }
    // Every frame of `seconds` at 60 frames a second: the state's clock, then the horn.
    void RunHorn(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            state.t_CurTime += 1.0f / 60.0f;
            horn.UpdateParams(1.0f / 60.0f);
        }
    }
    // A seed whose first draw in [0, 1) is below the honk chance, or not.
    void NextDrawBelowChance(bool below)
    {
        // A draw follows its seed closely: step through seeds far apart.
        for (unsigned int i = 1;; ++i) {
            const unsigned int seed = i * 2654435761u;
            unsigned int copy = seed;
            if ((bRandom(1.0f, &copy) < CARSFX_TrafficHorn::kHonkChance) == below) {
                mSound->mSoundRandomSeed = seed;
                return;
            }
        }
    }
    // The player `d` away from the car (which faces +x) at `degrees` off its nose.
    void PlayerAt(float d, float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        PlacePlayer(d * std::cos(a), d * std::sin(a));
    }

    ZubTrafficCar state;
    SFXCTL_3DTrafficPos positioner;
    CARSFX_TrafficEngine engine;
    CARSFX_TrafficHorn horn;
    CARSFX_TrafficWoosh woosh;
};

// ---- the engine loop

TEST_F(TrafficSoundTest, TheEngineRangeIsNoneParkedAndFullFrom140Mph)
{
    const struct {
        float mph;
        int range;
    } cases[] = {{0.0f, 0}, {70.0f, 512}, {139.0f, 1016}, {140.0f, 1024}, {200.0f, 1024}};
    for (const auto& c : cases) {
        const bVector3 v(0.0f, c.mph * cheapcar::kMetresPerSecondPerMph, 0.0f);
        EXPECT_EQ(CARSFX_TrafficEngine::GetRange(v), c.range) << c.mph;
    }
}

TEST_F(TrafficSoundTest, TheEngineLoopsTheCarsSoundAndFollowsItsSpeedAndMixer)
{
    engine.InitSFX();
    ASSERT_NE(engine.m_ptrelTranfficEng, nullptr);
    EXPECT_EQ(engine.EngTypeID, 3) << "the car's engine sound id";
    const Trel::FX_TRAFFICStruct& d = engine.m_ptrelTranfficEng->mData;
    EXPECT_EQ(d.id, 3);
    EXPECT_EQ(d.volume, 0);
    EXPECT_EQ(d.filter_Effects_LoPass, 25000);
    EXPECT_EQ(d.filter_Effects_Dry_FX, 32767);
    EXPECT_EQ(engine.refCnt, 3) << "the module took it";
    EXPECT_EQ(positioner.m_pV3ObjPos, reinterpret_cast<bVector3*>(&car.mMatrix.v3));
    EXPECT_EQ(positioner.m_pV3ObjVel, &car.mVel0);

    SetOutput(1, 20000);
    car.mVel0 = bVector3(150.0f * cheapcar::kMetresPerSecondPerMph, 0.0f, 0.0f);
    engine.ProcessUpdate();
    EXPECT_EQ(d.volume, 20000);
    EXPECT_EQ(d.range, 1023) << "1024 asked, the module's top";
    const int commits = module.voices.back().commits;

    car.mSimUpdating = false;
    engine.ProcessUpdate();
    EXPECT_EQ(d.volume, 0) << "a car the simulation left keeps its loop, silent";
    EXPECT_EQ(module.voices.back().commits, commits + 1);

    engine.Detach();
    EXPECT_EQ(engine.m_ptrelTranfficEng, nullptr);
    EXPECT_FALSE(module.voices.back().playing);
    EXPECT_EQ(positioner.m_pV3ObjPos, nullptr);
}

// ---- the horn

TEST_F(TrafficSoundTest, TheHornHonksAtPlayersAheadNearbyAndCloseBehind)
{
    const struct {
        float d, degrees;
        bool in;
    } cases[] = {
        {2.9f, 180.0f, true},  {2.9f, 90.0f, true},   {15.0f, 0.0f, true},   {15.0f, 35.0f, true},
        {15.0f, 45.0f, false}, {15.0f, 180.0f, false}, {9.9f, 180.0f, true},  {9.9f, 145.0f, true},
        {9.9f, 90.0f, false},  {20.5f, 0.0f, false},
    };
    for (const auto& c : cases) {
        PlayerAt(c.d, c.degrees);
        EXPECT_EQ(horn.IsPlayerCarInRange(0), c.in) << c.d << " m at " << c.degrees << " degrees";
    }
}

TEST_F(TrafficSoundTest, AHornRestsThreeSecondsAfterAHonkOrARefusedAttempt)
{
    PlayerAt(15.0f, 0.0f);
    player.mFWSpeed = 20.0f;
    // Another horn honked a moment ago: the chance decides, and refuses.
    state.t_CurTime = 5.0f;
    CARSFX_TrafficHorn::g_LastTrafficHonkTime = 4.5f;
    NextDrawBelowChance(false);
    RunHorn(1.0f / 60.0f);
    EXPECT_FALSE(horn.IsHonking());
    EXPECT_FLOAT_EQ(horn.tSinceLastAttemptedToHonk, state.t_CurTime);
    const float refused = state.t_CurTime;

    NextDrawBelowChance(true);
    RunHorn(2.95f);
    EXPECT_FALSE(horn.IsHonking()) << "within 3 s of the refusal";
    RunHorn(0.1f);
    ASSERT_TRUE(horn.IsHonking());
    EXPECT_GT(state.t_CurTime, refused + 3.0f);
    EXPECT_EQ(horn.m_HornSound->mData.iD, 5) << "the car's horn";
    EXPECT_FLOAT_EQ(CARSFX_TrafficHorn::g_LastTrafficHonkTime, horn.tHornBegin);
    EXPECT_GE(horn.HornDuration, 1.2f);
    EXPECT_LT(horn.HornDuration, 4.0f);

    // The honk lasts its time, fades for 150 ms, then the horn rests again.
    const float end = horn.tHornBegin + horn.HornDuration;
    RunHorn(end - state.t_CurTime + 0.01f);
    EXPECT_TRUE(horn.IsEndingHonk);
    EXPECT_TRUE(horn.IsHonking()) << "still fading";
    RunHorn(0.16f);
    ASSERT_FALSE(horn.IsHonking());
    const float ended = horn.tSinceLastHorn;
    NextDrawBelowChance(true);
    RunHorn(2.95f);
    EXPECT_FALSE(horn.IsHonking()) << "within 3 s of the honk's end";
    RunHorn(0.1f);
    EXPECT_TRUE(horn.IsHonking());
    EXPECT_GT(state.t_CurTime, ended + 3.0f);
}

TEST_F(TrafficSoundTest, AHornHonksWhateverTheChanceOnceNoHornHasForFiveSeconds)
{
    PlayerAt(15.0f, 0.0f);
    player.mFWSpeed = 20.0f;
    state.t_CurTime = 10.0f;
    CARSFX_TrafficHorn::g_LastTrafficHonkTime = 4.9f;
    NextDrawBelowChance(false);
    RunHorn(1.0f / 60.0f);
    EXPECT_TRUE(horn.IsHonking());

    // A slow player, or one out of range, is never honked at.
    horn.Destroy();
    state.t_CurTime += 10.0f;
    CARSFX_TrafficHorn::g_LastTrafficHonkTime = 0.0f;
    player.mFWSpeed = 10.0f;
    RunHorn(1.0f);
    EXPECT_FALSE(horn.IsHonking());
    player.mFWSpeed = 20.0f;
    PlayerAt(15.0f, 180.0f);
    RunHorn(1.0f);
    EXPECT_FALSE(horn.IsHonking());
    EXPECT_FLOAT_EQ(horn.tSinceLastAttemptedToHonk, 0.0f) << "no attempt was made";
}

TEST_F(TrafficSoundTest, TheHonksLevelFadesOutAndItsInputsShowItAndTheSpeed)
{
    SetOutput(2, 30000);
    horn.SND_PlayingHonk = true;
    horn.HornDuration = 1.2f;
    horn.TREL_BeginHonk(5);
    horn.ProcessUpdate();
    ASSERT_TRUE(horn.IsHonking());
    EXPECT_EQ(horn.m_HornSound->mData.fX_Dry, 30000);
    EXPECT_EQ(horn.m_HornSound->mData.vOLUME, 32767);
    horn.UpdateMixerOutputs();
    EXPECT_EQ(inputs[2], 32767);

    horn.SND_PlayingHonk = false;  // the honk stopped: the fade starts at once
    horn.UpdateParams(0.0f);
    ASSERT_TRUE(horn.IsEndingHonk);
    horn.UpdateParams(0.075f);
    horn.ProcessUpdate();
    EXPECT_NEAR(horn.m_HornSound->mData.fX_Dry, 15000, 1);
    horn.UpdateParams(0.08f);
    EXPECT_FALSE(horn.IsHonking());
    horn.UpdateMixerOutputs();
    EXPECT_EQ(inputs[2], 0);

    // Input 4: the speed against the camera, full from 50 mph.
    const struct {
        float mph;
        int input;
    } speeds[] = {{0.0f, 0}, {25.0f, 16383}, {60.0f, 32767}};
    SndCamera::m_v3WorldCamVel[0] = bVector3(5.0f, 0.0f, 0.0f);
    for (const auto& s : speeds) {
        car.mVel0 = bVector3(5.0f + s.mph * cheapcar::kMetresPerSecondPerMph, 0.0f, 0.0f);
        horn.UpdateMixerOutputs();
        EXPECT_NEAR(inputs[4], s.input, 1) << s.mph;
    }
}

// ---- the whoosh

TEST_F(TrafficSoundTest, TheWhooshIntensityRisesWithTheRelativeSpeedAndSaturates)
{
    const struct {
        float speed, intensity;
    } cases[] = {{5.0f, 0.0f}, {10.0f, 0.0f}, {35.0f, 63.5f}, {59.5f, 125.73f}, {100.0f, 125.73f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CARSFX_TrafficWoosh::GetWooshIntensity(c.speed), c.intensity, 1e-3f) << c.speed;
}

TEST_F(TrafficSoundTest, APlayerFlashingPastWhooshesFromTheCarsBlockOncePerThreeSeconds)
{
    CARSFX_TrafficWoosh::s_WooshVariation = 0;
    state.t_CurTime = 1.0f;
    PlacePlayer(5.0f, 3.0f);
    // 35.1 m/s past a parked car: intensity 63.75, the fast traffic block's first level.
    player.mVel0 = bVector3(35.1f, 0.0f, 0.0f);
    woosh.UpdateParams(0.016f);
    ASSERT_NE(woosh.m_DriveByWoosh, nullptr);
    EXPECT_EQ(splices.IndexOf(woosh.m_DriveByWoosh), 78);
    EXPECT_EQ(inputs[3], 32767);
    woosh.ProcessUpdate();
    EXPECT_EQ(inputs[3], 0);
    ASSERT_NE(woosh.m_DriveByWoosh, nullptr) << "still passing fast";

    // Slowing to 10 m/s relative ends it; the car rests before the next.
    player.mVel0 = bVector3(10.0f, 0.0f, 0.0f);
    woosh.ProcessUpdate();
    EXPECT_EQ(woosh.m_DriveByWoosh, nullptr);
    player.mVel0 = bVector3(35.1f, 0.0f, 0.0f);
    state.t_CurTime = 3.9f;
    woosh.UpdateParams(0.016f);
    EXPECT_EQ(woosh.m_DriveByWoosh, nullptr) << "within 3 s";

    // Each pass takes the next variation, never past the block's first + 2.
    std::set<int> seen;
    for (int i = 0; i < 7; ++i) {
        state.t_CurTime += 3.0f;
        woosh.UpdateParams(0.016f);
        ASSERT_NE(woosh.m_DriveByWoosh, nullptr) << i;
        seen.insert(splices.IndexOf(woosh.m_DriveByWoosh));
        woosh.Destroy();
    }
    EXPECT_EQ(seen, (std::set<int>{78, 79, 80}));
    // Saturated, the upper level is cut to the block's last.
    player.mVel0 = bVector3(100.0f, 0.0f, 0.0f);
    state.t_CurTime += 3.0f;
    woosh.UpdateParams(0.016f);
    EXPECT_EQ(splices.IndexOf(woosh.m_DriveByWoosh), 80);
}

TEST_F(TrafficSoundTest, NoWhooshFarOffSlowOrFromACarTheSimulationLeft)
{
    player.mVel0 = bVector3(40.0f, 0.0f, 0.0f);
    state.t_CurTime = 5.0f;
    const struct {
        float x, y, speed;
        bool simulated;
    } cases[] = {{10.5f, 0.0f, 40.0f, true}, {5.0f, 0.0f, 10.0f, true}, {5.0f, 0.0f, 40.0f, false}};
    for (const auto& c : cases) {
        PlacePlayer(c.x, c.y);
        player.mVel0 = bVector3(c.speed, 0.0f, 0.0f);
        car.mSimUpdating = c.simulated;
        woosh.UpdateParams(0.016f);
        EXPECT_EQ(woosh.m_DriveByWoosh, nullptr) << c.x << " m at " << c.speed << " m/s";
    }
    // Only the flat speeds count: a player dropping past a parked car is not heard.
    car.mSimUpdating = true;
    PlacePlayer(5.0f, 0.0f);
    player.mVel0 = bVector3(0.0f, 0.0f, -40.0f);
    woosh.UpdateParams(0.016f);
    EXPECT_EQ(woosh.m_DriveByWoosh, nullptr);
}

}  // namespace
