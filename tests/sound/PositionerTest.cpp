// The 3-D positioners: angle and distance around the listener, the
// listening point, the mix of two players, Doppler and the pass flags, and
// the car states' rear positioners.
#include <gtest/gtest.h>

#include <cstring>

#include "camera/Camera.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/SFXCTL_3DRearPos.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"

namespace {

// A positioner wired to an input block of its own, for a listener at the
// origin facing +y with its car 10 m ahead.
struct PositionerTest : ::testing::Test {
    void SetUp() override
    {
        std::memset(mInputs, 0, sizeof mInputs);
        mIO.SetDMixInputPtr(mInputs);
        mPos.m_pDMixIO = &mIO;
        mSavedPlayers = SndCamera::NumPlayers;
        SndCamera::NumPlayers = 1;
        SndCamera::m_pCams[0] = &mCamera;
        Listener(0, 0.0f, 0.0f, 0.0f, 10.0f);
        zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
    }
    void TearDown() override
    {
        for (Camera*& c : SndCamera::m_pCams) c = nullptr;
        SndCamera::NumPlayers = mSavedPlayers;
        for (int i = 0; i < SndCamera::kMaxPlayers; ++i) Listener(i, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Player p's camera at (x, y) facing +y, its car at (carX, carY) facing +y.
    static void Listener(int p, float x, float y, float carX, float carY)
    {
        SndCamera::m_CurCamPos[p] = bVector3(x, y, 0.0f);
        SndCamera::m_WorldCamPos[p] = SndCamera::m_AveragedCamPos[p] = bVector2(x, y);
        SndCamera::m_NormCamDir[p] = SndCamera::m_AvergeCamDir[p] = SndCamera::m_NormCarDir[p] = bVector2(0.0f, 1.0f);
        SndCamera::m_v3WorldCarPos[p] = bVector3(carX, carY, 0.0f);
        SndCamera::m_WorldCarPos[p] = bVector2(carX, carY);
        SndCamera::m_CenteredCarPos[p] = bVector2(carX - x, carY - y);
        SndCamera::m_v3WorldCarVel[p] = SndCamera::m_v3WorldCamVel[p] = bVector3(0.0f, 0.0f, 0.0f);
    }
    void At(float x, float y)
    {
        mSource = bVector3(x, y, 0.0f);
        mPos.AssignPositionVector(&mSource);
    }
    unsigned int Flags() const { return static_cast<unsigned int>(mInputs[15]); }

    carsound::SoundVault mVault;
    TestSound mSound;
    Camera mCamera;
    int mInputs[16];
    Morvex::DMixIO mIO;
    SFXCTL_3DCarPos mPos;
    bVector3 mSource = {0.0f, 0.0f, 0.0f};
    int mSavedPlayers = 1;
};

TEST_F(PositionerTest, ASourceIsPlacedByAngleAndCentimetresAroundTheListener)
{
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[3], 0);
    EXPECT_EQ(mInputs[1], -1) << "no source";
    EXPECT_EQ(mInputs[2], 0);
    EXPECT_EQ(mInputs[0], -1);
    EXPECT_EQ(Flags() & 1u, 0u);

    const struct {
        float x, y;
        int angle;
    } places[] = {{0.0f, 20.0f, 0}, {0.0f, -20.0f, 0x8000}, {20.0f, 0.0f, 0x4000}, {-20.0f, 0.0f, 0xFFFF - 0x4000}};
    for (const auto& p : places) {
        At(p.x, p.y);
        mPos.UpdateParams(0.1f);
        EXPECT_EQ(Flags() & 1u, 1u);
        EXPECT_NEAR(mInputs[3], p.angle, 2) << p.x << " " << p.y;
        EXPECT_EQ(mInputs[1], 2000) << "20 m from the camera";
        EXPECT_EQ(mInputs[5] | mInputs[6] | mInputs[10], 0) << "no direction";
    }
    // The second point faces the car's way from the camera: the same here.
    At(0.0f, 20.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_NEAR(mInputs[2], 0, 2);
    EXPECT_EQ(mInputs[0], 2000);

    mPos.Detach();
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[1], -1) << "a detached positioner has no source";
    EXPECT_EQ(Flags() & 1u, 0u);
}

TEST_F(PositionerTest, APlayerCarWithTheMicrophoneAtItsSourceIsHeardFromNoDistance)
{
    ZubTunerCar state;
    Zub_CarState car(carsound::Vehicle("car"), Sound::CONTEXT_PLAYER, 1, false, nullptr);
    state.m_pCar = &car;
    mPos.SetupSFX(&state);
    At(30.0f, 40.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[1], 0) << "MicrophonePosition 0 listens at the source";
    EXPECT_EQ(mInputs[0], 0);
    // An AI car is heard from the camera whatever the setting.
    Zub_CarState ai(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr);
    state.m_pCar = &ai;
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[1], 5000);
}

TEST_F(PositionerTest, ThePassFlagIsSetOnTheFrameTheRadialSpeedChangesSign)
{
    const bVector3 velocity(0.0f, 10.0f, 0.0f);
    mPos.AssignVelocityVector(&velocity);
    At(0.0f, 5.0f);  // closing on the car 10 m ahead
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[13], -1000) << "closing at 10 m/s";
    EXPECT_EQ(mInputs[14], 1000) << "and leaving the camera";
    EXPECT_EQ(Flags() & 0xC0000000u, 0u);
    At(0.0f, 9.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(Flags() & 0x80000000u, 0u);
    At(0.0f, 11.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[13], 1000);
    EXPECT_NE(Flags() & 0x80000000u, 0u) << "it passed the car";
    EXPECT_EQ(Flags() & 0x40000000u, 0u) << "not the camera";
    At(0.0f, 12.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_NE(Flags() & 0x80000000u, 0u) << "the reader clears it, not the positioner";

    // Paused, nothing moves.
    mInputs[13] = 7;
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "test");
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[13], 7);
    zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
    // Detached, the velocity stays but there is no position to hear it from.
    mPos.Detach();
    EXPECT_EQ(mPos.m_pV3ObjVel, &velocity);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[13], 7);
}

TEST_F(PositionerTest, TwoPlayersHearASourceFromTheNearerCarAndAnEquidistantOneFromPlayerZero)
{
    mSound->m_ePlayerMixMode = ZUBS3D_TWO_PLAYER_MIX;
    SndCamera::NumPlayers = 2;
    SndCamera::m_pCams[1] = &mCamera;
    Listener(0, 0.0f, 0.0f, -10.0f, 0.0f);
    Listener(1, 0.0f, 0.0f, 10.0f, 0.0f);
    At(0.0f, 30.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mPos.m_PlayerRef, 0);
    EXPECT_EQ(SFXCTL_3DObjPos::POSMIXTYPE, 1);
    At(8.0f, 0.0f);
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mPos.m_PlayerRef, 1);
    EXPECT_EQ(mInputs[0], 200) << "2 m from player 1's car";
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mInputs[11], 1) << "the reference the last frame chose";
    mSound->m_ePlayerMixMode = ZUBS3D_SINGLE_PLAYER_MIX;
    mPos.UpdateParams(0.1f);
    EXPECT_EQ(mPos.m_PlayerRef, 0);
    EXPECT_EQ(SFXCTL_3DObjPos::POSMIXTYPE, 0);
}

// ---- the rear positioners

TEST_F(PositionerTest, RacersAreHeardFourMetresBehindAndAPlayerCarUpToOneWhenTheCameraIsInside)
{
    Zub_CarState car(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 1, false, nullptr);
    car.mMatrix.v0 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);  // heading +y
    car.mMatrix.v3 = bVector4(10.0f, 20.0f, 0.0f, 1.0f);
    const struct {
        eMAINMAPSTATES slot;
        int instance;
        float cameraY;  // the camera of the state's player, on the car's line
        float heardY;
    } cases[] = {
        {eMM_AIRACECAR, 0, 0.0f, 16.0f}, {eMM_COPCAR, 3, 0.0f, 16.0f},
        {eMM_PLAYERCAR, 0, 19.75f, 19.25f},  // 0.25 m away: 0.75 m behind
        {eMM_PLAYERCAR, 0, 21.0f, 20.0f},    // exactly 1 m: nothing
        {eMM_PLAYERCAR, 0, 0.0f, 20.0f},     // outside: the centre
        {eMM_PLAYERCAR, 3, 20.5f, 19.5f},    // instance 3 listens as player 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        ZubAITunerCar state;
        state.m_pCar = &car;
        state.m_InstNum = c.instance;
        SndCamera::m_CurCamPos[0] = SndCamera::m_CurCamPos[1] = bVector3(10.0f, 0.0f, 0.0f);
        SndCamera::m_CurCamPos[c.instance > 1 ? 1 : c.instance] = bVector3(10.0f, c.cameraY, 0.0f);
        SFXCTL_3DRearPos rear;
        rear.objectID = c.slot << kSndSlotShift | 8 << kSndClassShift;
        rear.SetupSFX(&state);
        rear.InitSFX();
        EXPECT_EQ(rear.m_pV3ObjPos, &rear.vRearPos);
        EXPECT_EQ(rear.m_pV3ObjDir->y, 1.0f) << "the car's heading";
        rear.UpdateParams(0.1f);
        EXPECT_FLOAT_EQ(rear.vRearPos.x, 10.0f);
        EXPECT_FLOAT_EQ(rear.vRearPos.y, c.heardY);
    }
    // The front positioner, never made by the registry, is 2 m ahead.
    ZubTunerCar state;
    state.m_pCar = &car;
    SFXCTL_3DFrontPos front;
    front.SetupSFX(&state);
    front.InitSFX();
    front.UpdateParams(0.1f);
    EXPECT_FLOAT_EQ(front.vFrontPos.y, 22.0f);
    EXPECT_EQ(SFXCTL_3DFrontPos::s_TypeInfo.createObject != nullptr, true);
}

}  // namespace
