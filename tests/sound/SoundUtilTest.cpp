// The controllers' tools: ramps and their curves, ramp chains, the clamped
// map, the rate limiters, the random walk, the player cars near a point and
// the road-noise volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/ZubSndUtil.h"
#include "sound/sfxctl/ZubVolumes.h"
#include "support/ThrowingAsserts.h"

namespace {

// Initialize takes milliseconds while Update takes seconds, and Length is held in seconds. A new
// line counts as complete at value 0, so Update without a target leaves it there, and Update with
// a target jumps straight to it.
TEST(SoundInterpLine, ANewLineNeverMovesAndACompleteOneJumpsToItsNewTarget)
{
    cInterpLine line;
    line.Update(1.0f);
    EXPECT_TRUE(line.bComplete);
    EXPECT_EQ(line.CurValue, 0.0f);
    line.Update(0.1f, 42.0f);
    EXPECT_EQ(line.CurValue, 42.0f) << "a complete line takes the target at once";
    // A length of zero or less is raised to 0.01 s, which keeps the division by Length valid. The
    // line still begins incomplete at its start value and does not jump to the end.
    for (float ms : {0.0f, -5.0f}) {
        line.Initialize(10.0f, 20.0f, ms, LINEAR);
        EXPECT_FLOAT_EQ(line.Length, 0.01f) << ms;
        EXPECT_EQ(line.CurValue, 10.0f);
        EXPECT_FALSE(line.bComplete);
    }
    line.Initialize(0.0f, 100.0f, 100.0f, LINEAR);
    // Moving the target keeps the start and the elapsed time: 50 of 100 ms towards 200 gives 100.
    // The next 60 ms overshoot to 110 ms, and the value is held at 200 instead of running past it.
    line.Update(0.05f, 200.0f);
    EXPECT_FLOAT_EQ(line.CurValue, 100.0f) << "half way to the moved target";
    line.Update(0.06f);
    EXPECT_TRUE(line.bComplete);
    EXPECT_EQ(line.CurValue, 200.0f);

    // Forced by hand, because Initialize does not leave a zero length. bComplete must be cleared
    // too, or Update would return before it reaches the assertion.
    line.Length = 0.0f;
    line.bComplete = false;
    EXPECT_NE(FailureOf([&] { line.Update(0.1f); }).find("[Length] in ZubSndUtil line 279"), std::string::npos);
}

// With t = 0.25 the parabolic curve gives t * t = 0.0625, or 6.25 of 100, and the inverse one 1 -
// 0.75 * 0.75 = 0.4375, or 43.75. The sinusoid and power types are expected to match the linear 25
// at this point.
TEST(SoundInterpLine, EachCurveRunsFromStartToFinish)
{
    const struct {
        eCURVETYPE curve;
        float quarter;  // the value a quarter of the way, from 0 to 100
    } curves[] = {
        {LINEAR, 25.0f}, {SINUSOID, 25.0f}, {POWER, 25.0f}, {PARABOLIC, 6.25f}, {INV_PARABOLIC, 43.75f},
    };
    for (const auto& c : curves) {
        cInterpLine line;
        line.Initialize(0.0f, 100.0f, 1000.0f, c.curve);
        line.Update(0.25f);
        EXPECT_NEAR(line.CurValue, c.quarter, 1e-3f) << c.curve;
        line.Update(0.75f);
        EXPECT_NEAR(line.CurValue, 100.0f, 1e-3f) << c.curve;
    }
    // The equal-power curve from the mixer's table: its ends are the line's.
    cInterpLine line;
    line.Initialize(10.0f, 110.0f, 1000.0f, EQ_PWR_SQ);
    // A zero step makes the curve itself produce the start value, where Initialize alone would
    // merely have stored it. The range begins at 10, so a missing offset would show.
    line.Update(0.0f);
    EXPECT_NEAR(line.CurValue, 10.0f, 0.01f);
    line.Update(0.5f);
    EXPECT_GT(line.CurValue, 10.0f);
    EXPECT_LT(line.CurValue, 110.0f);
    line.Update(0.5f);
    EXPECT_NEAR(line.CurValue, 110.0f, 0.01f);
}

TEST(SoundPathLine, TheBoundaryFrameShowsTheFinishedStagesEndAndTheChainCompletesAtItsLast)
{
    cPathLine path;
    EXPECT_TRUE(path.bComplete);
    path.ClearStages();
    EXPECT_EQ(path.AddStage(0.0f, 100.0f, 50, LINEAR), 1);
    EXPECT_EQ(path.AddStage(100.0f, 0.0f, 50, LINEAR), 2);
    // Steps of 30 ms over two 50 ms stages. The first gives 60; the second reaches 60 ms, shows
    // the end value 100 and carries 10 ms over. The third is then 40 ms into stage two, hence 20;
    // with the excess dropped it would be 40. The fourth passes the end and gives 0.
    const float expected[] = {60.0f, 100.0f, 20.0f, 0.0f};
    for (float value : expected) {
        path.Update(0.03f);
        EXPECT_NEAR(path.CurValue, value, 1e-3f);
    }
    EXPECT_TRUE(path.bComplete);
    // The index stays on the last stage after completion and does not step past it.
    EXPECT_EQ(path.cur_stage, 1);
    path.Update(1.0f);
    EXPECT_EQ(path.CurValue, 0.0f) << "complete: nothing moves";

    path.ClearStages();
    // AddStage returns the new number of stages, or -1 when full. The refused sixth call must
    // leave the count and the next Length entry as they were.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(path.AddStage(0.0f, 1.0f, 0, LINEAR), i);
    EXPECT_FLOAT_EQ(path.Length[4], 0.01f);
    EXPECT_EQ(path.AddStage(0.0f, 1.0f, 10, LINEAR), -1) << "five stages at most";
    EXPECT_EQ(path.num_stages, 5);
    EXPECT_EQ(path.Length[5], 0.0f);

    path.Length[path.cur_stage] = 0.0f;
    EXPECT_NE(FailureOf([&] { path.Update(0.1f); }).find("[Length[cur_stage]] in ZubSndUtil line 129"),
              std::string::npos);
}

TEST(SoundSlope, MapsClampedAndAnEmptyInputRangeDoesNotDivideByZero)
{
    // The output range comes first, then the input range. Inputs outside it are held at the ends,
    // so 7 gives 5 and 0 gives 1.
    Slope gear(1.0f, 5.0f, 1.0f, 5.0f);
    EXPECT_EQ(gear.LastOutput, 1.0f);
    const float in[] = {7.0f, 0.0f, 3.0f, 5.0f}, out[] = {5.0f, 1.0f, 3.0f, 5.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(gear.GetValue(in[i]), out[i]) << in[i];
    EXPECT_EQ(gear.LastInput, 5.0f);
    // Equal input bounds are pushed apart by 0.000001, which turns the map into a step: 3 gives
    // the first output and 4 is clamped to the second.
    Slope flat(0.0f, 1.0f, 3.0f, 3.0f);
    EXPECT_FLOAT_EQ(flat.Finish, 3.000001f);
    EXPECT_EQ(flat.GetValue(3.0f), 0.0f);
    EXPECT_EQ(flat.GetValue(4.0f), 1.0f);
    // The shared tables: the redline delay per gear and the wheel load.
    EXPECT_FLOAT_EQ(RedLineDelayPerGear.GetValue(3.0f), 3.0f);
    // 7000 lands on half of the top output, 1023 / 2 = 511.5, and 20000 is clamped to the top.
    EXPECT_FLOAT_EQ(g_WheelLoadSlope.GetValue(7000.0f), 511.5f);
    EXPECT_FLOAT_EQ(g_WheelLoadSlope.GetValue(20000.0f), 1023.0f);
}

TEST(SoundSmooth, RisesAndFallsByAtMostTheirSteps)
{
    // The integer form takes separate limits for rising and falling: 100 + 999 = 1099, but 100 -
    // 60 = 40. A target closer than the limit is hit exactly, with no overshoot. The float form
    // uses one limit both ways.
    EXPECT_EQ(smooth(100, 2000, 999, 60), 1099);
    EXPECT_EQ(smooth(100, 0, 999, 60), 40);
    EXPECT_EQ(smooth(100, 150, 999, 60), 150);
    EXPECT_FLOAT_EQ(smooth(1.0f, 0.0f, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(smooth(1.0f, 1.1f, 0.25f), 1.1f);
}

TEST(SoundJitterer, WalksWithinItsRangeAndARangeOfNoneStaysAtItsMidPoint)
{
    Jitterer still;
    // Reset takes the mid point, the range and the largest step. With a range of 0 both bounds are
    // 5, so even steps of up to 1 cannot move it.
    still.Reset(5.0f, 0.0f, 1.0f);
    Jitterer walk;
    walk.Reset(0.0f, 1.0f, 0.5f);
    // A position of up to 1 times 3 could reach 3, so GetValue has to clamp again after
    // multiplying. The walk is random, which is why the test checks bounds over many steps and not
    // exact values.
    walk.mMultiplier = 3.0f;
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        still.Update();
        walk.Update();
        EXPECT_EQ(still.GetValue(), 5.0f);
        EXPECT_EQ(still.mCurrentPos, 5.0f) << "a step past both bounds is held at them";
        EXPECT_LE(std::fabs(walk.mCurrentPos), 1.0f);
        EXPECT_LE(std::fabs(walk.mCurrentDelta), 0.5f);
        EXPECT_LE(std::fabs(walk.GetValue()), 1.0f) << "the multiplied value is clamped too";
        moved = moved || walk.mCurrentPos != 0.0f;
    }
    EXPECT_TRUE(moved);
}

// ---- the player cars near a point

struct PlayerCarsTest : ::testing::Test {
    // SndCamera keeps the players in static members, so the fixture saves the count and plugs its
    // own cars into the four slots.
    void SetUp() override
    {
        mSavedPlayers = SndCamera::NumPlayers;
        for (int i = 0; i < 4; ++i) {
            mStates[i].m_pCar = &mCars[i];
            SndCamera::m_PLayerCars[i] = &mStates[i];
        }
    }
    void TearDown() override
    {
        // The slots point at members of this fixture and would dangle once it is gone, so they are
        // nulled and the positions zeroed.
        SndCamera::NumPlayers = mSavedPlayers;
        for (int i = 0; i < 4; ++i) {
            SndCamera::m_PLayerCars[i] = nullptr;
            SndCamera::m_v3WorldCarPos[i] = SndCamera::m_CurCamPos[i] = bVector3(0.0f, 0.0f, 0.0f);
        }
    }
    // A car's position is kept twice, in SndCamera and in the car's own matrix. Both are set
    // together, since IsCarInRadius reads the matrix and other code the SndCamera copy.
    void Place(int player, float carX, float camX)
    {
        SndCamera::m_v3WorldCarPos[player] = bVector3(carX, 0.0f, 0.0f);
        SndCamera::m_CurCamPos[player] = bVector3(camX, 0.0f, 0.0f);
        mCars[player].mMatrix.v3 = bVector4(carX, 0.0f, 0.0f, 1.0f);
    }

    int mSavedPlayers = 1;
    Zub_CarState mCars[4] = {{nullptr, Sound::CONTEXT_PLAYER, 1, false, nullptr},
                             {nullptr, Sound::CONTEXT_PLAYER, 2, false, nullptr},
                             {nullptr, Sound::CONTEXT_PLAYER, 3, false, nullptr},
                             {nullptr, Sound::CONTEXT_PLAYER, 4, false, nullptr}};
    ZubTunerCar mStates[4];
};

TEST_F(PlayerCarsTest, TheNearestOfPlayersZeroAndOneWinsAndATieGoesToPlayerZero)
{
    const bVector3 origin(0.0f, 0.0f, 0.0f);
    const struct {
        int players;
        float cars[4];
        float cams[4];
        bool useCamera;
        int index;  // -1: none
    } cases[] = {
        {0, {1, 2, 3, 4}, {1, 2, 3, 4}, false, -1},
        {1, {9, 1, 1, 1}, {9, 1, 1, 1}, false, 0},
        {2, {5, -5, 0, 0}, {5, -5, 0, 0}, false, 0},   // a tie
        {2, {5, 3, 0, 0}, {5, 3, 0, 0}, false, 1},
        {2, {5, 3, 0, 0}, {1, 3, 0, 0}, true, 0},      // by the cameras
        {4, {5, 4, 1, 0}, {5, 4, 1, 0}, false, 1},     // players 2 and 3 never compete
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        SndCamera::NumPlayers = c.players;
        for (int i = 0; i < 4; ++i) Place(i, c.cars[i], c.cams[i]);
        // A value no search can return, so an index left unwritten is visible.
        int index = 77;
        const Zub_CarState* car = GetClosestPlayerCar(&origin, c.useCamera, index);
        if (c.index < 0) {
            EXPECT_EQ(car, nullptr);
            EXPECT_EQ(index, 77) << "untouched";
        } else {
            EXPECT_EQ(car, &mCars[c.index]);
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST_F(PlayerCarsTest, ACarIsInARadiusAxisByAxisAndThenBySphere)
{
    const bVector3 origin(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(IsCarInRadius(nullptr, &origin, 10.0f));
    // The point (7.5, 7.5, 0) passes on both axes, yet 56.25 + 56.25 = 112.5 exceeds 100, so the
    // sphere rejects it. At exactly 10 a car is outside.
    const struct {
        float x, y, z;
        bool inside;
    } points[] = {{3, 4, 0, true}, {0, 0, 10.5f, false}, {7.5f, 7.5f, 0, false}, {-9.9f, 0, 0, true}, {10, 0, 0, false}};
    for (const auto& p : points) {
        mCars[0].mMatrix.v3 = bVector4(p.x, p.y, p.z, 1.0f);
        EXPECT_EQ(IsCarInRadius(&mCars[0], &origin, 10.0f), p.inside) << p.x << " " << p.y << " " << p.z;
    }
    SndCamera::NumPlayers = 2;
    // Player 0 at 20 is out of reach, so the search must go on to player 1 at 4.
    Place(0, 20.0f, 0.0f);
    Place(1, 4.0f, 0.0f);
    bVector3 point(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(GetPlayerCarInRadius(point, 5.0f), &mStates[1]);
    EXPECT_EQ(GetPlayerCarInRadius(point, 4.0f), nullptr) << "strictly closer";
    EXPECT_FLOAT_EQ(DistSqrdBetween(&SndCamera::m_v3WorldCarPos[0], &point), 400.0f);
}

TEST(SoundVolumes, RoadNoiseTransitionsPlayAtTheirVolumesAndUnknownOnesAtFull)
{
    // Values outside the known transitions, 9 and -1, get the same volume as a blown tyre instead
    // of silence or a failure.
    const struct {
        int transition, volume;
    } volumes[] = {{FXROADNOISE_TRANSITION_CURBON, 15500}, {FXROADNOISE_TRANSITION_CURBOFF, 15500},
                   {FXROADNOISE_TRANSITION_SPIKESTRIP, 26000}, {FXROADNOISE_TRANSITION_BLOWN, 32767},
                   {9, 32767}, {-1, 32767}};
    for (const auto& v : volumes)
        EXPECT_EQ(GetRoadNoiseTransitionVol(static_cast<FXROADNOISE_TRANSITION>(v.transition)), v.volume)
            << v.transition;
}

}  // namespace
