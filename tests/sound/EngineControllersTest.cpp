// The engine sound's controllers on one player car: gear shifts, throttle
// stabs and the engine controller that reads both, with physics published
// straight onto the car's sound state.
#include <gtest/gtest.h>

#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "main/TimeManager.h"
#include "sound/ZubCar.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_AccelTrans.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "tests/sound/ControllerFixture.h"

namespace {

// Runs the shift, throttle and engine controllers of one car without a physics simulation. Frame
// writes a gear, an RPM and a throttle into mPhysics and mState, updates the controllers in turn,
// and the tests then read their states, one-frame flags, RPMs and the mixer values in mInputs. Two
// clocks are involved: Frame advances SndBase::m_fRunningTime by itself, while
// TimeManager::WorldTimer moves when a test moves it. Both outlive a test, so they are put back to
// zero afterwards. Some tests skip Frame, set a controller's fields directly and call a single
// update, to isolate one rule.
constexpr float kFrame = 1.0f / 30.0f;

struct EngineControllersTest : carsound::ControllerFixture {
    void SetUp() override
    {
        Wire(mPhysics, Sound::CONTEXT_PLAYER);
        mState.Attach(&mCar);  // the car's sound sets
        for (SndBase* c : {static_cast<SndBase*>(&mShift), static_cast<SndBase*>(&mAccel),
                           static_cast<SndBase*>(&mEngine), static_cast<SndBase*>(&mPos)})
            c->SetupSFX(&mState);
        mEngine.m_pDMixIO = &mIO;
        // The controllers refer to each other in a ring: the engine reads the shift and throttle
        // controllers, and both of those read the engine. All links are in place before the first
        // InitSFX.
        mEngine.AttachController(&mShift);
        mEngine.AttachController(&mAccel);
        mEngine.AttachController(&mPhysics);
        mEngine.AttachController(&mPos);
        mShift.AttachController(&mEngine);
        mAccel.AttachController(&mEngine);
        mAccel.AttachController(&mShift);
        mState.PhysRPM = 1000.0f;
        mCar.mTopGear = SIXTH_GEAR;
        mShift.InitSFX();
        mAccel.InitSFX();
        mEngine.InitSFX();
        // The running time and the last brake time are statics shared by every test, so each test
        // starts from the same values: 10 s on the clock and a brake time before it.
        SndBase::m_fRunningTime = 10.0f;
        SFXCTL_Shifting::s_LastBrake = -1.0f;
    }
    void TearDown() override
    {
        mState.Detach();
        SndBase::m_fRunningTime = 0.0f;
    }
    // Physics publishes a gear and an RPM; the controllers run in the state's order.
    void Frame(Gear gear, float rpm, float throttle = 0.0f)
    {
        // The old gear has to be saved before the new one is written. Frame(THIRD_GEAR) followed
        // by Frame(FOURTH_GEAR) leaves last = third and current = fourth for one frame; a second
        // Frame(FOURTH_GEAR) makes both fourth, so a change shows for a single frame.
        mPhysics.m_LastGear = mPhysics.m_CurGear;
        mPhysics.m_CurGear = gear;
        mState.CurGear = gear;
        // Reads the previous frame's throttle out of the state, so it must come before the next
        // line overwrites it.
        mPhysics.m_OldThrottle = mState.fTrottle;
        mState.fTrottle = throttle;
        // The threshold is strict: 35 and 40 count as accelerating, 20 and exactly 30 do not.
        mState.bIsAccelerating = throttle > 30.0f;
        mState.PhysRPM = rpm;
        mShift.UpdateParams(kFrame);
        mAccel.UpdateParams(kFrame);
        mEngine.UpdateParams(kFrame);
        mEngine.UpdateMixerOutputs();
        // Time moves after the updates, so the first frame of a test runs at exactly 10 s.
        SndBase::m_fRunningTime += kFrame;
    }
    // The throttle is left at its default of 0, so cruising also lifts off the pedal. At 30 frames
    // a second, 70 frames last about 2.3 s.
    void Cruise(Gear gear, float rpm, int frames)
    {
        for (int i = 0; i < frames; ++i) Frame(gear, rpm);
    }

    SFXCTL_Physics mPhysics;
    SFXCTL_Shifting mShift;
    SFXCTL_AccelTrans mAccel;
    SFXCTL_Engine_CG mEngine;
    SFXCTL_3DCarPos mPos;
};

TEST_F(EngineControllersTest, AnUpShiftFallsEngagesAndWobblesWithOneFrameFlags)
{
    Cruise(THIRD_GEAR, 2500.0f, 3);
    Frame(FOURTH_GEAR, 2500.0f);
    EXPECT_EQ(mShift.eShiftState, SHFT_NONE) << "below 3000 RPM nothing plays";
    Frame(THIRD_GEAR, 2500.0f);
    Cruise(THIRD_GEAR, 6000.0f, 40);

    Frame(FOURTH_GEAR, 6000.0f);
    EXPECT_EQ(mShift.eShiftState, SHFT_UP_DISENGAGE);
    EXPECT_TRUE(mShift.m_bNeed_DisengageSnd);
    EXPECT_FLOAT_EQ(mShift.m_VisualRPM.Length, (100.0f + 80.0f) / 1000.0f) << "the fall plus the engage rise";
    const float atShift = mShift.RPM_AtShift;
    // Starts at 1 because the disengage flag of the shifting frame was checked above, outside the
    // loop.
    int shiftSamples = 0, engages = 0, disengages = 1;
    bool wobbled = false;
    for (int i = 0; i < 40; ++i) {
        Frame(FOURTH_GEAR, 6000.0f);
        // Each flag adds 1 for every frame it is up, so a flag that stayed up for two frames would
        // make the total 2 and fail the check.
        shiftSamples += mShift.m_bNeed_ShiftGearSnd;
        engages += mShift.m_bNeed_EngageSnd;
        disengages += mShift.m_bNeed_DisengageSnd;
        wobbled = wobbled || mShift.m_RPM_LFO_AMP != 0;
        // Checked on the first frame after the shift only, since the engage rise later takes the
        // revs up again.
        if (i == 0) {
            EXPECT_LT(mShift.m_InterpShiftRPM.CurValue, atShift) << "the revs fall";
        }
    }
    EXPECT_EQ(shiftSamples, 1);
    EXPECT_EQ(engages, 1);
    EXPECT_EQ(disengages, 1);
    EXPECT_TRUE(wobbled);
    EXPECT_EQ(mShift.eShiftState, SHFT_NONE) << "the wobble decayed";

    // Into sixth: no wobble, the shift ends once the engage rise is over.
    Cruise(FIFTH_GEAR, 6000.0f, 30);
    Frame(SIXTH_GEAR, 6000.0f);
    // The limit of 20 frames, about 0.67 s, makes a shift that never ends fail the check below
    // instead of hanging the test.
    for (int i = 0; i < 20 && mShift.IsActive(); ++i) {
        Frame(SIXTH_GEAR, 6000.0f);
        EXPECT_EQ(mShift.m_RPM_LFO_AMP, 0);
    }
    EXPECT_FALSE(mShift.IsActive());
}

// Swaps in a shift pattern with a second fall of 60 ms before the shift starts. The visual RPM's
// interpolation must then last 100 + 60 + 80 = 240 ms, against 180 ms with the fixture's own
// pattern.
TEST_F(EngineControllersTest, TheTachometerFallCountsTwoFallSegments)
{
    mState.mShiftInfo = Attrib::Gen::shiftpattern(
        Attrib::FindCollection(Attrib::Gen::shiftpattern::ClassKey(), Attrib::StringHash32("two_falls")), 0);
    Cruise(THIRD_GEAR, 6000.0f, 3);
    Frame(FOURTH_GEAR, 6000.0f);
    EXPECT_FLOAT_EQ(mShift.m_VisualRPM.Length, (100.0f + 60.0f + 80.0f) / 1000.0f);
}

TEST_F(EngineControllersTest, ADownShiftDipsBlipsAndReattachesWithinItsBounds)
{
    Cruise(FOURTH_GEAR, 5000.0f, 30);
    Frame(NEUTRAL, 5000.0f);
    EXPECT_FALSE(mShift.IsActive()) << "into neutral nothing plays";
    // A full second back in fourth, so that the down shift below starts from a settled state and
    // not from the visit to neutral.
    Cruise(FOURTH_GEAR, 5000.0f, 30);
    Frame(THIRD_GEAR, 5000.0f);
    EXPECT_EQ(mShift.eShiftState, SHFT_DOWN_DISENGAGE);
    mEngine.UpdateMixerOutputs();
    EXPECT_EQ(mInputs[2], 0) << "the engine's own inputs";
    SHIFT_STAGE seen = SHFT_NONE;
    for (int i = 0; i < 60 && mShift.IsActive(); ++i) {
        Frame(THIRD_GEAR, 5000.0f);
        // The stage is remembered because the shift has already returned to SHFT_NONE when the
        // loop ends.
        if (mShift.eShiftState == SHFT_DOWN_ENGAGING_REATTACH) seen = SHFT_DOWN_ENGAGING_REATTACH;
    }
    EXPECT_EQ(seen, SHFT_DOWN_ENGAGING_REATTACH);
    EXPECT_FALSE(mShift.IsActive());

    // The reattach's length: 0.01 s at equal RPMs, at most 800 ms however far apart.
    const struct {
        float engine, physics, seconds;
    } cases[] = {{5000.0f, 5000.0f, 0.01f}, {9000.0f, 1000.0f, 0.8f}, {5300.0f, 5000.0f, 0.3f}};
    for (const auto& c : cases) {
        // Puts the state machine at the end of its fall, with the interpolation marked complete,
        // so one update with a zero time step makes the transition. RPMs 300 apart give 300 ms; at
        // that rate 8000 apart would give 8 s, which is held to 0.8 s.
        mShift.eShiftState = SHFT_DOWN_ENGAGING_FALL;
        mShift.m_InterpShiftRPM.bComplete = true;
        mEngine.m_fEng_RPM = c.engine;
        mState.PhysRPM = c.physics;
        mShift.UpdateGearShiftState(0.0f);
        EXPECT_EQ(mShift.eShiftState, SHFT_DOWN_ENGAGING_REATTACH);
        EXPECT_FLOAT_EQ(mShift.m_InterpShiftRPM.Length, c.seconds) << c.engine << " " << c.physics;
    }
}

TEST_F(EngineControllersTest, AMashedBrakeRaisesItsFlagOnceAndRearmsAfterARelease)
{
    mCar.mVel0 = bVector3(20.0f, 0.0f, 0.0f);
    const s64 second = 60750000;
    // Moves the world clock before running the frame, so the controller sees the brake value at
    // the new time. The ticks are independent of the kFrame that Frame adds to the running time.
    const auto step = [&](float brake, s64 ticks) {
        mCar.mBrake = brake;
        TimeManager::WorldTimer.mOSTime += ticks;
        Frame(FOURTH_GEAR, 4000.0f);
        return mShift.m_bBrakePedalMashed;
    };
    TimeManager::WorldTimer.mOSTime = 10 * second;
    EXPECT_FALSE(step(0.0f, 0));
    int rises = 0;
    bool was = false;
    // 100 frames are about 3.3 s on the world clock, well past the one-second rearm time, which
    // shows that holding the pedal does not rearm the flag.
    for (int i = 0; i < 100; ++i) {
        const bool now = step(1.0f, second / 30);
        rises += now && !was;
        was = now;
    }
    EXPECT_EQ(rises, 1) << "held for a long time";
    EXPECT_FALSE(step(0.0f, second / 30)) << "released";
    EXPECT_FALSE(step(1.0f, second / 2)) << "pressed again within a second";
    EXPECT_FALSE(step(0.0f, second / 30));
    EXPECT_TRUE(step(1.0f, 2 * second)) << "pressed again after more than a second";
    TimeManager::WorldTimer.mOSTime = 0;
}

TEST_F(EngineControllersTest, AThrottleStabRevsFromRestOrKicksWhileDrivingButNotTooOften)
{
    Cruise(FIRST_GEAR, 1000.0f, 3);
    Frame(FIRST_GEAR, 1000.0f, 35.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_IDLE_REVING);
    EXPECT_FLOAT_EQ(mAccel.m_InterpEngRPM.Finish, 1000.0f + 2500.0f);
    Frame(FIRST_GEAR, 1000.0f, 0.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_INTERRUPT) << "lifted off during the rev";
    for (int i = 0; i < 10; ++i) Frame(FIRST_GEAR, 1000.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_NONE) << "back on the physics RPM";

    // Lasts longer than the 2 s that must separate two throttle effects, so the rev from rest
    // cannot block the attack that follows.
    Cruise(THIRD_GEAR, 4000.0f, 70);
    Frame(THIRD_GEAR, 4000.0f, 40.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_ATTACK);
    EXPECT_TRUE(mShift.m_bNeed_AccelSnd);
    for (int i = 0; i < 20; ++i) Frame(THIRD_GEAR, 4000.0f, 40.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_NONE);
    Frame(THIRD_GEAR, 4000.0f, 0.0f);
    // Only 22 frames, about 0.73 s, after the attack began, so the same jump from 0 to 40 starts
    // nothing.
    Frame(THIRD_GEAR, 4000.0f, 40.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_NONE) << "a second attack within 2 s";

    // Lifting off high in the revs raises the engine-off flag once.
    Cruise(THIRD_GEAR, 7000.0f, 70);
    // Reaches 40 in two steps of 20, neither of them big enough to count as a stab, yet the second
    // crosses the threshold of 30 and sets bIsAccelerating.
    Frame(THIRD_GEAR, 7000.0f, 20.0f);
    Frame(THIRD_GEAR, 7000.0f, 40.0f);  // accelerating without a stab
    ASSERT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_NONE);
    int offs = 0;
    for (int i = 0; i < 5; ++i) {
        Frame(THIRD_GEAR, 7000.0f, 0.0f);
        offs += mShift.m_bNeed_DeccelSnd;
    }
    EXPECT_EQ(offs, 1);

    mCar.mContext = Sound::CONTEXT_AIRACER;
    // Waits out the 2 s again, so that the car's context is the only thing left to stop the rev.
    Cruise(FIRST_GEAR, 1000.0f, 70);
    Frame(FIRST_GEAR, 1000.0f, 35.0f);
    EXPECT_EQ(mAccel.eAccelTransFxState, FX_ACCEL_STATE_NONE) << "AI racers never";
}

TEST_F(EngineControllersTest, TheClutchLimitsTheRiseAndTheWobbleIsHeardTwiceButNotSeen)
{
    Cruise(FIRST_GEAR, 800.0f, 5);
    float last = mEngine.m_fEng_RPM;
    Frame(FIRST_GEAR, 5000.0f);
    // The physics RPM jumps by 4200, but the engine follows by 999 a frame, and the next frame is
    // limited in the same way.
    EXPECT_FLOAT_EQ(mEngine.m_fEng_RPM - last, 999.0f);
    last = mEngine.m_fEng_RPM;
    Frame(FIRST_GEAR, 5000.0f);
    EXPECT_FLOAT_EQ(mEngine.m_fEng_RPM - last, 999.0f);

    // A wobble of amplitude 100 at a quarter turn.
    Cruise(FOURTH_GEAR, 5000.0f, 10);
    // Clears the clutch, the shift effects and the compression bump, leaving the physics RPM and
    // the wobble as the parts of the result. UpdateRPM is called directly so that the other
    // controllers do not run in between.
    mEngine.bClutchStateOn = false;
    mShift.CleanUpShiftFX();
    mEngine.m_RPM_LFO = 100.0f;
    mEngine.m_ComppressionRPM.CurValue = 0.0f;
    const float seen = mEngine.m_fVisualRpm;
    mEngine.UpdateRPM(kFrame);
    EXPECT_NEAR(mEngine.m_fEng_RPM, 5000.0f + 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(mEngine.m_fVisualRpm, seen);

    const struct {
        float rpm, ratio, granular;
    } cases[] = {{500.0f, 0.0f, 1000.0f}, {5500.0f, 0.5f, 5500.0f}, {12000.0f, 1.0f, 10000.0f}};
    // The ratio is the position between 1000 and 10000 RPM: (5500 - 1000) / 9000 = 0.5. Below and
    // above that range both the ratio and the granular RPM stay at the ends, so 500 gives 0 and
    // 1000, and 12000 gives 1 and 10000.
    for (const auto& c : cases) {
        mShift.CleanUpShiftFX();
        mEngine.m_RPM_LFO = 0.0f;
        // Equal start and finish with zero length make the smoothed physics RPM sit at the case's
        // value at once, without a ramp.
        mEngine.m_InterpolatedPhysRpm.Initialize(c.rpm, c.rpm, 0.0f, LINEAR);
        mState.PhysRPM = c.rpm;
        mEngine.UpdateRPM(kFrame);
        EXPECT_FLOAT_EQ(mEngine.m_fRpmRatio, c.ratio) << c.rpm;
        EXPECT_NEAR(mEngine.m_fSlickoRpm, c.granular, 1.0f) << c.rpm;
    }
}

TEST_F(EngineControllersTest, RedliningNeedsMoreThan9800OutOfTopGearAndStopsOnAShift)
{
    const struct {
        Gear gear;
        Sound::Context context;
        float rpm;
        bool redlining;
    } cases[] = {{FOURTH_GEAR, Sound::CONTEXT_PLAYER, 9900.0f, true}, {SIXTH_GEAR, Sound::CONTEXT_PLAYER, 9900.0f, false},
                 {FOURTH_GEAR, Sound::CONTEXT_AIRACER, 9900.0f, false}, {FOURTH_GEAR, Sound::CONTEXT_PLAYER, 9800.0f, false}};
    for (const auto& c : cases) {
        mCar.mContext = c.context;
        // Cleared for each case, because redlining that is already on is kept at 9800, where it
        // would not start.
        mEngine.bIsRedlining = false;
        mState.CurGear = c.gear;
        mEngine.m_fEng_RPM = c.rpm;
        mEngine.UpdateRedlining(kFrame);
        EXPECT_EQ(mEngine.bIsRedlining, c.redlining) << c.gear << " " << c.context << " " << c.rpm;
    }
    mCar.mContext = Sound::CONTEXT_PLAYER;
    mState.CurGear = FOURTH_GEAR;
    mEngine.m_fEng_RPM = 9800.0f;
    mEngine.bIsRedlining = true;
    mEngine.UpdateRedlining(kFrame);
    EXPECT_TRUE(mEngine.bIsRedlining) << "exactly 9800 does not stop it";
    mShift.eShiftState = SHFT_UP_DISENGAGE;
    // Back above the limit, in a gear that allows redlining, so the shift stage is the only reason
    // left for it to stop.
    mEngine.m_fEng_RPM = 9900.0f;
    mEngine.UpdateRedlining(kFrame);
    EXPECT_FALSE(mEngine.bIsRedlining) << "a shift stops it";
    mShift.eShiftState = SHFT_NONE;
}

TEST_F(EngineControllersTest, IdlingCruisingAndTheBumpsOfCompression)
{
    const s64 second = 60750000;
    TimeManager::WorldTimer.mOSTime = 100 * second;
    mCar.mMinRPM = 1000.0f;  // the demo engine's idle
    mEngine.InitSFX();
    for (int i = 0; i < 3; ++i) {
        // Adds a whole second of world time per frame, so three frames pass the 2 s idle limit
        // while the running time grows by just 0.1 s.
        TimeManager::WorldTimer.mOSTime += second;
        Frame(FIRST_GEAR, 1000.0f);
    }
    EXPECT_EQ(mInputs[5], 32767) << "a player idle for more than 2 s";
    mCar.mContext = Sound::CONTEXT_AIRACER;
    Frame(FIRST_GEAR, 1000.0f);
    EXPECT_EQ(mInputs[5], 0) << "an AI car never";
    mCar.mContext = Sound::CONTEXT_PLAYER;
    // Standing with the throttle off, revs well over the minimum are no idle.
    for (int i = 0; i < 3; ++i) {
        TimeManager::WorldTimer.mOSTime += second;
        Frame(FIRST_GEAR, 5000.0f);
    }
    EXPECT_EQ(mInputs[5], 0) << "standing at 5000 RPM with the throttle off";
    TimeManager::WorldTimer.mOSTime = 0;

    // Steady at 40 mph for more than 3 s: input 6 rises by 983 a frame, bumps every 60 to 209 frames.
    // A bump of the granular RPM changes it by 30 or more in a frame, which is no longer
    // steady: an engine without a granular range keeps the count going.
    mState.mEngineInfo = Attrib::Gen::engineaudio(
        Attrib::FindCollection(Attrib::Gen::engineaudio::ClassKey(), Attrib::StringHash32("ai_engine")), 0);
    mCar.mVel0 = bVector3(40.0f / 2.23699f, 0.0f, 0.0f);
    // 200 frames are about 6.7 s: the first 3 s make the cruise count as steady, then 34 steps of
    // 983 fill the input up to its ceiling of 32767.
    Cruise(FOURTH_GEAR, 5000.0f, 200);
    EXPECT_EQ(mInputs[6], 32767);
    // The controller builds on the value stored in the input, so clearing it shows a single step.
    mInputs[6] = 0;
    Frame(FOURTH_GEAR, 5000.0f);
    EXPECT_EQ(mInputs[6], 983);
    int bumps = 0, previous = mInputs[6];
    int lastBump = -1, shortest = 1000, longest = 0;
    for (int i = 0; i < 900; ++i) {
        Frame(FOURTH_GEAR, 5000.0f);
        // Kept from the last steady frame, as the starting point for the fall measured after the
        // loop.
        previous = mInputs[6];
        if (mInputs[0] == 32767) {
            // The first bump has no earlier one to measure from, so gaps are counted from the
            // second on. With gaps of at most 209 frames, 900 frames hold at least four bumps.
            if (lastBump >= 0) {
                shortest = std::min(shortest, i - lastBump);
                longest = std::max(longest, i - lastBump);
            }
            lastBump = i;
            ++bumps;
        }
    }
    EXPECT_GE(bumps, 4);
    EXPECT_GE(shortest, 60);
    EXPECT_LE(longest, 209);
    mCar.mVel0 = bVector3(0.0f, 0.0f, 0.0f);
    Frame(FOURTH_GEAR, 5000.0f);
    EXPECT_EQ(previous - mInputs[6], 196) << "falling 196 a frame";
}

// A global, because the handler is created from a plain function, which has no test object to
// count in.
int gMoments = 0;
void OnMoment(const MGamePlayMoment&) { ++gMoments; }

TEST_F(EngineControllersTest, OnlyThisCarsDestructionIsAMoment)
{
    Dudaza::HHANDLER h = Dudaza::Handler::Create(&OnMoment, EventSys::Hash32("MomentStrm"), 0);
    gMoments = 0;
    // The address of a local serves as the handle of some other car; it is compared, not used as a
    // real object.
    int other = 0;
    mEngine.MessageVehicleDestroyed(MNotifyVehicleDestroyed(reinterpret_cast<HSIMABLE>(&other)));
    EXPECT_EQ(gMoments, 0);
    mEngine.MessageVehicleDestroyed(MNotifyVehicleDestroyed(mCar.mHandle));
    EXPECT_EQ(gMoments, 1);
    mCar.mEngine.mBlownFlag = 2;
    Frame(FOURTH_GEAR, 4000.0f);
    // The flag is still 2 in this second frame, but the count must rise from 1 to 2 and no
    // further.
    Frame(FOURTH_GEAR, 4000.0f);
    EXPECT_EQ(gMoments, 2) << "a blown engine once";
    // The handler was created by this test and is removed here, so later tests do not keep
    // counting into gMoments.
    Dudaza::Handler::Destroy(h);
}

}  // namespace
