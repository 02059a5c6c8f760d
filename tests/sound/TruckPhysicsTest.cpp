// Synthesised truck engine physics: idle settling, shifting up on the
// limiter, the RPM drop a shift plays, and reverse.
#include <gtest/gtest.h>

#include "sound/sfxctl/SFXCTL_AIPhysics.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "tests/sound/ControllerFixture.h"

namespace {

// Each test drives one truck controller, either a whole frame at a time or by calling its gear and
// RPM steps directly. The car's limits are set before Wire and InitSFX, so the controller starts
// out with 6000 RPM and six gears.
struct TruckPhysicsTest : carsound::ControllerFixture {
    void SetUp() override
    {
        mCar.mMaxRPM = 6000.0f;
        mCar.mTopGear = SIXTH_GEAR;
        Wire(mTruck, Sound::CONTEXT_TRACTOR);
        mTruck.InitSFX();
        SndBase::m_fRunningTime = 0.0f;
        SndBase::m_fDeltaTime = 0.03f;
    }
    // Both clocks are static and outlive the fixture, so they return to zero for the next test.
    void TearDown() override { SndBase::m_fRunningTime = SndBase::m_fDeltaTime = 0.0f; }
    void Frame()
    {
        mTruck.UpdateParams(0.03f);
        SndBase::m_fRunningTime += 0.03f;
    }
    SFXCTL_TruckPhysics mTruck;
};

TEST_F(TruckPhysicsTest, ATruckAtRestSettlesTo1000RPMInStepsOf50)
{
    for (int i = 0; i < 40; ++i) Frame();  // the first second accelerates
    ASSERT_EQ(mTruck.AIStateManager.CurState, SND_AI_STATE_IDLE);
    mTruck.PhysicsRPM = 1400.0f;
    // Eight steps of 50 take 1400 exactly to 1000; the extra frame after the loop shows that it
    // holds there.
    for (int i = 1; i <= 8; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(mState.PhysRPM, 1400.0f - 50.0f * static_cast<float>(i));
    }
    Frame();
    EXPECT_FLOAT_EQ(mState.PhysRPM, 1000.0f);
    EXPECT_FLOAT_EQ(mState.fTrottle, 0.0f);
}

TEST_F(TruckPhysicsTest, OnTheLimiterItShiftsUpAndAShiftDropsTheRPM)
{
    mCar.mVel0 = bVector3(42.0f, 0.0f, 0.0f);  // the speed's gear is third
    mTruck.m_CurGear = THIRD_GEAR;
    mTruck.PhysicsRPM = 9400.0f;
    mTruck.UpdateGear();
    EXPECT_EQ(mTruck.m_CurGear, THIRD_GEAR) << "the speed's gear, at least second";
    EXPECT_EQ(mTruck.m_LastGear, SECOND_GEAR);
    EXPECT_GE(mTruck.TargetRPMOffset, 0.0f);
    EXPECT_LT(mTruck.TargetRPMOffset, 700.0f);

    SFXCTL_Shifting shift;
    mTruck.AttachController(&shift);
    shift.eShiftState = SHFT_UP_DISENGAGE;
    mTruck.UpdateRPM(0.03f);
    // 30000000 / 6000 is 5000, so the result lies between 5100 and 5800, given the offset range
    // checked above.
    EXPECT_FLOAT_EQ(mTruck.PhysicsRPM, 100.0f + 30000000.0f / 6000.0f + mTruck.TargetRPMOffset);
    shift.eShiftState = SHFT_DOWN_DISENGAGE;
    mTruck.UpdateRPM(0.03f);
    EXPECT_FLOAT_EQ(mTruck.PhysicsRPM, 8000.0f);
    // shift is a local, so the truck must let go of it before the test ends.
    mTruck.m_pShiftCtl = nullptr;

    mCar.mDriveline.mGear = REVERSE;
    mTruck.m_CurGear = FOURTH_GEAR;
    Frame();
    EXPECT_EQ(mState.CurGear, FIRST_GEAR) << "reverse sounds as first";
}

}  // namespace
