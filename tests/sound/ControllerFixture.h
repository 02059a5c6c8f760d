// A car sound state with one car bound and a mixer input block, for the
// controller tests: a controller set up on it reads the car and writes the
// inputs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "sound/ZubCarStates.h"
#include "support/EventQueues.h"
#include "sound/Zub_CarState.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"

namespace carsound {

struct ControllerFixture : ::testing::Test {
    ControllerFixture()
    {
        EnsureEventQueues();
        std::memset(mInputs, 0, sizeof mInputs);
    }
    // The controller on the car's state, wired to the input block.
    void Wire(SndBase& ctl, Sound::Context context)
    {
        mCar.mContext = context;
        mCar.mControlSource = context == Sound::CONTEXT_PLAYER ? CONTROL_HUMAN : CONTROL_AI;
        mState.m_eStateType = eMM_PLAYERCAR;
        mState.m_pCar = &mCar;
        mIO.SetDMixInputPtr(mInputs);
        ctl.SetupSFX(&mState);
        ctl.m_pDMixIO = &mIO;
    }
    ~ControllerFixture() override { mState.m_pCar = nullptr; }

    SoundVault mVault;
    TestSound mSound;
    Zub_CarState mCar{Vehicle("car"), Sound::CONTEXT_PLAYER, 1, false, nullptr};
    ZubTunerCar mState;
    int mInputs[16];
    Morvex::DMixIO mIO;
};

}  // namespace carsound
