// Landing and bottom-out sounds: how long a jump must hang to be heard, when
// a landing is big, the steep-tilt rule, the three landing slots, and the
// underbody thump a player car's sound state asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_BottomOut.h"
#include "support/TestSound.h"
#include "tests/sound/SpliceBankFixture.h"

namespace {

using namespace zyl::Audio::Splicer;

// More than the highest number the tests expect, 93, so each landing splice is there to be told
// from the others.
constexpr int kSplices = 100;

// Drives one CARSFX_BottomOut by hand: the tests set wheels and tilt on the car, call
// UpdateParams, then read the splice slots and the mixer inputs it wrote.
struct LandingSoundTest : ::testing::Test {
    void SetUp() override
    {
        mSound->mpSpliceManager = &mSplices.mManager;
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        Bind(player);
    }
    void TearDown() override
    {
        // The landing lets go of its splices while the sound system still points at the splice
        // manager; only then is that pointer cleared.
        landing.Destroy();
        mSound->mpSpliceManager = nullptr;
    }
    // Can be called again to move the same landing object to another car. The state keeps only a
    // pointer, so that car must live as long as it is bound.
    void Bind(Zub_CarState& car)
    {
        state.m_pCar = &car;
        landing.SetupSFX(&state);
        landing.m_pDMixIO = &io;
        Level(car);
    }
    // Sets the third component to 1, well above the 0.8 under which the car counts as steeply
    // tilted.
    static void Level(Zub_CarState& car) { car.mMatrix.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f); }
    static void Wheels(Zub_CarState& car, bool fl, bool fr, bool rr, bool rl)
    {
        // Follows the order of mWheel, in which rr comes before rl.
        const bool down[4] = {fl, fr, rr, rl};
        for (int i = 0; i < 4; ++i) car.mWheel[i].mWheelOnGround = down[i] ? 1 : 0;
    }
    // Off the ground for one frame of `seconds`, then the wheels given touch down.
    void Jump(Zub_CarState& car, float seconds, bool fl = true, bool fr = true, bool rr = true, bool rl = true)
    {
        Wheels(car, false, false, false, false);
        // The whole hang goes by in this single update with no wheel down; the landing is noticed
        // in the next one, when wheels touch again.
        landing.UpdateParams(seconds);
        Wheels(car, fl, fr, rr, rl);
        landing.UpdateParams(0.016f);
    }
    int Used() const
    {
        int n = 0;
        for (Splice* s : landing.m_pStichLandJump) n += s != nullptr ? 1 : 0;
        return n;
    }
    int IndexOf(const Splice* s) { return mSplices.IndexOf(s); }
    // The newest landing: the slots fill from the last.
    int NewestIndex()
    {
        // Slots fill from 2 down to 0, so the first one in use from the front is the newest: after
        // two landings slots 2 and 1 are taken and slot 1 answers. With none in use the result is
        // -1.
        for (Splice* s : landing.m_pStichLandJump)
            if (s != nullptr) return IndexOf(s);
        return -1;
    }
    void Clear() { landing.Destroy(); }

    splicebank::LoadedSplices mSplices{kSplices};
    TestSound mSound;
    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    ZubTunerCar state;
    Zub_CarState player{nullptr, Sound::CONTEXT_PLAYER, 10, false, nullptr};
    CARSFX_BottomOut landing;
};

TEST_F(LandingSoundTest, TheHangTimeDecidesWhetherAndHowBigALandingSounds)
{
    // The player's wheels carry no load: intensity 0, the first splice of each kind.
    const struct {
        // The pairs sit on either side of each limit: 0.12 is silent and 0.13 heard, 0.7 still
        // gives a plain landing (80 to 84) and 0.71 a big one (92 or 93).
        float hang;
        int splice;  // -1: silent
    } cases[] = {{0.12f, -1}, {0.13f, 80}, {0.7f, 81}, {0.71f, 92}, {2.0f, 93}};
    for (const auto& c : cases) {
        Jump(player, c.hang);
        EXPECT_EQ(NewestIndex(), c.splice) << c.hang;
        if (c.splice >= 0) {
            EXPECT_EQ(inputs[1], 32767) << c.hang;
        }
        // Four of these hangs are heard but there are only three slots, so without this the last
        // would be dropped.
        Clear();
    }
}

TEST_F(LandingSoundTest, FromASteepTiltEveryLandingIsBigAndARearLandingIsNotPlayedTwice)
{
    player.mMatrix.v2 = bVector4(0.0f, 0.6f, 0.79f, 0.0f);  // below 0.8 with no wheel down
    // A hang of 0.05 is far below the 0.13 a level car needs, so only the tilt can make this one
    // heard.
    Jump(player, 0.05f, false, false, true, true);
    EXPECT_EQ(Used(), 1) << "the tilt makes a short hang heard";
    EXPECT_EQ(NewestIndex(), 92);
    Clear();

    Level(player);
    Wheels(player, true, true, true, true);
    landing.UpdateParams(0.016f);  // the front comes down too: another big one
    Clear();
    // The flag is set by hand on a level car. The 0.3 hang would be a plain landing by itself, so
    // a big splice in a single slot shows that the tilt rule replaced the plain one.
    landing.IsCarLeaningHeavily = true;
    Jump(player, 0.3f, false, false, true, true);
    EXPECT_EQ(Used(), 1) << "one landing, not the plain one as well";
    EXPECT_EQ(NewestIndex(), 93);
    Clear();

    // One wheel alone on the ground ends the tilt.
    landing.IsCarLeaningHeavily = true;
    Wheels(player, true, false, false, false);
    landing.UpdateParams(0.016f);
    EXPECT_FALSE(landing.IsCarLeaningHeavily);
}

TEST_F(LandingSoundTest, AFourthLandingWithThreeSlotsBusyIsDropped)
{
    // No Clear between the jumps: the first three take slots 2, 1 and 0, and the fourth finds none
    // empty.
    for (int i = 0; i < 4; ++i) Jump(player, 0.2f);
    EXPECT_EQ(Used(), 3);
    EXPECT_NE(landing.m_pStichLandJump[2], nullptr) << "the last empty slot is taken first";
    EXPECT_EQ(IndexOf(landing.m_pStichLandJump[0]), 82) << "the fourth did not replace the third";
}

TEST_F(LandingSoundTest, OtherCarsLandAtFullIntensityAndThePlayersLoadSetsIt)
{
    Zub_CarState ai(nullptr, Sound::CONTEXT_AIRACER, 11, false, nullptr);
    Bind(ai);
    // The same zero load gives the player intensity 0 further down, so the 127 here comes from the
    // car not being the player's.
    for (Sound::Wheel& w : ai.mWheel) w.mWheelForceZ = 0.0f;
    Jump(ai, 0.2f);
    EXPECT_EQ(landing.m_Intesity[2], 127);
    // Full intensity reaches the input as 127 * 256 = 32512, a little under the 32767 of a
    // trigger.
    EXPECT_EQ(inputs[3], 127 * 256);
    Clear();

    // Also takes the landing off the local car, which is gone by the time TearDown runs.
    Bind(player);
    for (Sound::Wheel& w : player.mWheel) w.mWheelForceZ = 0.0f;
    Jump(player, 0.2f);
    EXPECT_EQ(landing.m_Intesity[2], 0) << "no load";
    Clear();
    for (Sound::Wheel& w : player.mWheel) w.mWheelForceZ = 1.0f;  // beyond the full load
    Jump(player, 0.2f);
    // 254 is twice the full 127. The splice is still 84, the last of the plain landings, so the
    // choice of splice stays within its range.
    EXPECT_EQ(landing.m_Intesity[2], 254) << "remembered unclamped";
    EXPECT_EQ(NewestIndex(), 84);
}

TEST_F(LandingSoundTest, ThePlayerStatesBottomOutRequestStartsOneThumpAtATime)
{
    // All wheels stay down, so no landing can mix with the requested thump.
    Wheels(player, true, true, true, true);
    state.BottomOutPlay = true;
    state.BottomOutIntensity = 10;
    landing.UpdateParams(0.016f);
    // UpdateParams takes the request by clearing the flag, so one request cannot start a second
    // thump later.
    EXPECT_FALSE(state.BottomOutPlay);
    EXPECT_EQ(IndexOf(landing.m_pBottomOut), 80);
    EXPECT_EQ(inputs[2], 32767);
    Splice* first = landing.m_pBottomOut;
    state.BottomOutPlay = true;
    landing.UpdateParams(0.016f);
    EXPECT_EQ(landing.m_pBottomOut, first) << "none starts while one plays";
    landing.ProcessUpdate();
    // The trigger lasts only until ProcessUpdate, which puts the input back to 0 for the next
    // thump.
    EXPECT_EQ(inputs[2], 0);
    EXPECT_EQ(inputs[1], 0);
}

}  // namespace
