// Sirens: the closing-speed controller's mixer input, and the siren object's
// instance, distance and pattern changes (the hold time, the scream at once,
// off and on again).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../audio/TrelTestSupport.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "main/TimeManager.h"
#include "render/View.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CARSFX_Siren.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_Siren.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

// One step at 60 frames a second. Multiplying a frame count by it gives seconds, and comparisons
// with hold times allow one step of error.
constexpr float kFrame = 1.0f / 60.0f;

// Only the controller tests load this data. The full-scale speed of 100 is in miles per hour, as
// the expected values below divide by it after converting from metres per second.
const char* const kSirenVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["camera"],
  "collections": [
    {"class": "camera", "name": "audio", "fields": {"SirenSpeedSmoothing": 200, "SirenFullScaleSpeed": 100.0}}
  ]}]})";

// Runs a siren object against a real sound bank, with plain arrays as its mixer inputs and
// outputs. The car's requested pattern goes in through cop, and the result is read from the
// instance's parameter block.
struct SirenTest : trel_test::TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        // The handle is global and outlives a test, so it starts unbound before the bank is
        // subscribed.
        Trel::gSIRENHandle.mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("COP_SIREN_QUMS").Write());
        // The arrays have no initialisers; without this, the outputs would feed arbitrary volumes
        // to the siren.
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        copState.m_pCar = &cop;
        siren.SetupSFX(&copState);
        siren.m_pDMixIO = &io;
        epInitViews();  // made and wired as start-up does
        mView = View::Get(View::PLAYER1);
        // The view is shared beyond this test, while mCamera dies with the fixture, so the old
        // pointer is kept for TearDown to put back.
        mSavedCamera = mView->pCamera;
        mView->pCamera = &mCamera;
        // With the camera at the origin, a car's x coordinate is its distance.
        mCamera.CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
        mMover = std::make_unique<CameraMover>(View::PLAYER1, CM_STILL);
    }
    void TearDown() override
    {
        siren.Destroy();  // the instance goes before its registry
        mMover.reset();
        mView->pCamera = mSavedCamera;
        TrelFixture::TearDown();
    }
    // Mixer output n is the low half of word n / 2 when n is even.
    void SetOutput(int n, int value)
    {
        // Output 1, for instance, is the high half of word 0. The word is handled as unsigned so
        // that shifting a value into its top bits is well defined.
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        // The other half is preserved. The value must lie in 0 to 65535, as it is not masked and,
        // for an even n, a larger one would spill into the neighbour.
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }
    // One sound frame; the type sent, or -1 without an instance.
    int Frame(float dt = kFrame)
    {
        // The step goes into the state as well as the argument, because ProcessUpdate takes no
        // time of its own.
        copState.t_DeltaTime = dt;
        siren.UpdateParams(dt);
        siren.ProcessUpdate();
        return siren.mSiren != nullptr ? siren.mSiren->mData.tYPE : -1;
    }
    // Frames until the type sent is `type`; -1 when it never comes within `limit` seconds.
    int FramesUntil(int type, float limit)
    {
        // Counts from 1, so the result is the number of frames consumed, including the one that
        // matched. The siren has really advanced by that many frames, even on failure.
        for (int n = 1; n <= static_cast<int>(limit / kFrame); ++n)
            if (Frame() == type) return n;
        return -1;
    }

    TestSound mSound;
    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    Zub_CarState cop{nullptr, Sound::CONTEXT_COP, 20, false, nullptr};
    ZubCopCar copState;
    CARSFX_CopSiren siren;
    View* mView = nullptr;
    Camera* mSavedCamera = nullptr;
    Camera mCamera;
    std::unique_ptr<CameraMover> mMover;
};

TEST_F(SirenTest, APatternChangeWaitsForItsHoldTimeAndAScreamIsHeardAtOnce)
{
    // The controller list holds one id, 23, and -1 ends it.
    EXPECT_EQ(siren.GetController(0), 23);
    EXPECT_EQ(siren.GetController(1), -1);
    cop.mSirenState = SIREN_WAIL;
    siren.InitSFX();
    // The first hold varies between 6 and 8 seconds, so the test checks a range rather than one
    // value.
    EXPECT_GE(siren.tSirenState, 6.0f);
    EXPECT_LT(siren.tSirenState, 8.0f);
    // Until the first hold runs out the siren plays its yelp; then the wail asked for.
    const int toWail = FramesUntil(SIREN_WAIL, 9.0f);
    ASSERT_GT(toWail, 0);
    EXPECT_GE(toWail * kFrame, 6.0f - kFrame);
    EXPECT_LT(toWail * kFrame, 8.0f + kFrame);

    cop.mSirenState = SIREN_YELP;
    // Read before any further frame, because the remaining hold counts down with each update. It
    // was drawn anew when the wail began, this time below 3 seconds.
    const float hold = siren.tSirenState;
    EXPECT_GE(hold, 0.0f);
    EXPECT_LT(hold, 3.0f);
    const int toYelp = FramesUntil(SIREN_YELP, 4.0f);
    ASSERT_GT(toYelp, 0);
    EXPECT_NEAR(toYelp * kFrame, hold, kFrame + 1e-4f) << "the yelp waits out the hold";

    cop.mSirenState = SIREN_SCREAM;
    // The scream skips the hold that the yelp had to wait for.
    EXPECT_EQ(Frame(), SIREN_SCREAM) << "heard on the next frame";
    // The dying pattern keeps the moment it began; the others take every frame's.
    const Timer saved = TimeManager::WorldTimer;
    // The clock is set by hand, so a stored time shows exactly which frame wrote it: 1000 or 2000.
    TimeManager::WorldTimer.mOSTime = 1000;
    cop.mSirenState = SIREN_DIE;
    EXPECT_GT(FramesUntil(SIREN_DIE, 4.0f), 0);
    TimeManager::WorldTimer.mOSTime = 2000;
    Frame();
    EXPECT_EQ(siren.mT_death.mOSTime, 1000);
    cop.mSirenState = SIREN_SCREAM;
    Frame();
    EXPECT_EQ(siren.mT_death.mOSTime, 2000);
    // The clock is global. The checks since it was saved are EXPECTs, which do not leave the test,
    // so this line is reached even when one fails.
    TimeManager::WorldTimer = saved;
}

TEST_F(SirenTest, OffDeletesTheInstanceAndOnMakesANewOneWithTheFirstValues)
{
    cop.mSirenState = SIREN_YELP;
    siren.InitSFX();
    SetOutput(1, 20000);
    Frame();
    ASSERT_NE(siren.mSiren, nullptr);
    EXPECT_EQ(inputs[5], 32767);
    EXPECT_EQ(siren.mSiren->mData.vOL, 20000);
    // Both allocations must be gone once the siren is off, which the count of 0 below confirms.
    EXPECT_EQ(heap.live, 2) << "the wrapper and its instance";

    cop.mSirenState = SIREN_OFF;
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(inputs[5], 0);
    EXPECT_EQ(heap.live, 0);

    cop.mSirenState = SIREN_WAIL;
    SetOutput(1, 0);
    // Counts allocations made rather than those alive, so a rise proves a new instance was built
    // and not an old one reused.
    const int made = heap.count;
    Frame();
    ASSERT_NE(siren.mSiren, nullptr);
    EXPECT_GT(heap.count, made) << "a new instance";
    // The values it is made with, where no mixer output reaches.
    const Trel::SIRENStruct& d = siren.mSiren->mData;
    EXPECT_EQ(d.loPass, 25000);
    EXPECT_EQ(d.hiPass, 0);
    EXPECT_EQ(d.dry_FX, 32767);
    EXPECT_EQ(d.vOL, 0);
    // The wail is requested, but only three frames have passed since InitSFX set a hold of at
    // least 6 seconds.
    EXPECT_EQ(d.tYPE, SIREN_YELP) << "the first hold still runs";
}

TEST_F(SirenTest, TheDistanceReachesFullScaleAt48Metres)
{
    cop.mSirenState = SIREN_WAIL;
    siren.InitSFX();
    // The scale is 1024 / 48 per metre, cut to a whole number: 12 m gives 256, and 47.9 m gives
    // 1021.87, sent as 1021. Beyond 48 m it stays at 1024.
    const struct {
        float x;
        int distance;
    } cases[] = {{0.0f, 0}, {12.0f, 256}, {24.0f, 512}, {47.9f, 1021}, {48.0f, 1024}, {300.0f, 1024}};
    for (const auto& c : cases) {
        carsound::PlaceCar(cop, c.x, 0.0f, 0.0f);
        Frame();
        ASSERT_NE(siren.mSiren, nullptr);
        EXPECT_EQ(siren.mSiren->mData.dISTANCE, c.distance) << c.x;
    }
    cop.mVel0 = bVector3(30.0f, 40.0f, 0.0f);  // 50 m/s
    Frame();
    // 30 and 40 combine to 50 m/s, which is 111.8 miles per hour; the fraction is dropped.
    EXPECT_EQ(siren.mSiren->mData.copSpeed, 111);
}

// The controller compares two cars, so besides its own cop it needs a player's car that it can
// find through the sound system's state managers. SetUp builds that chain by hand.
struct SirenControllerTest : soundprobe::RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        // The state type is registered before the manager creates a state of it.
        CSTATEMGR_Base::RegisterSTATE(&ZubTunerCar::s_StateInfo);
        mPlayers.Initialize(eMM_PLAYERCAR);
        mPlayers.CreateState(0, 0)->Setup(0);
        mPlayers.GetStateObj(0)->m_pCar = &player;
        mSound->m_pStateMgr[eMM_PLAYERCAR] = &mPlayers;
        std::memset(inputs, 0, sizeof inputs);
        io.SetDMixInputPtr(inputs);
        copState.m_pCar = &cop;
        ctl.SetupSFX(&copState);
        ctl.m_pDMixIO = &io;
    }
    void TearDown() override
    {
        // The player's car belongs to the fixture, so it is unlinked before the manager is
        // emptied, and the manager is taken out of the sound system before it is destroyed.
        mPlayers.GetStateObj(0)->m_pCar = nullptr;
        mPlayers.ExitWorld();
        mSound->m_pStateMgr[eMM_PLAYERCAR] = nullptr;
        RegistryScope::TearDown();
    }

    carsound::SoundVault vault{kSirenVault};
    TestSound mSound;
    CSTATEMGR_Base mPlayers;
    int inputs[16];
    Morvex::DMixIO io;
    Zub_CarState player{nullptr, Sound::CONTEXT_PLAYER, 10, false, nullptr};
    Zub_CarState cop{nullptr, Sound::CONTEXT_COP, 20, false, nullptr};
    ZubCopCar copState;
    zyl::Audio::SFXCTL_CopSiren ctl;
};

TEST_F(SirenControllerTest, TheClosingSpeedIsSmoothedAndScaledToTheFullScaleSpeed)
{
    ctl.InitSFX();
    // Cop at 30 m/s east, player at 10 m/s west: 40 m/s closing, 89.48 mph.
    cop.mVel0 = bVector3(30.0f, 0.0f, 0.0f);
    player.mVel0 = bVector3(-10.0f, 0.0f, 0.0f);
    ctl.UpdateParams(0.1f);
    const int half = inputs[0];
    EXPECT_GT(half, 0);
    // One step of 0.1 s must leave the input short of the final value, or no smoothing took place.
    EXPECT_LT(half, 32767 * 89 / 100) << "the speed is ramped in over the smoothing time";
    for (int i = 0; i < 4; ++i) ctl.UpdateParams(0.1f);
    // After 0.5 s in all the ramp is complete: 89.48 of 100 miles per hour gives about 29320.
    EXPECT_NEAR(inputs[0], 32767.0 * 40.0 * 2.23699 / 100.0, 1.0);

    // Same speed, same way: nothing closes.
    player.mVel0 = cop.mVel0;
    // Five steps again, to let the smoothing run down to zero from the previous speed.
    for (int i = 0; i < 5; ++i) ctl.UpdateParams(0.1f);
    EXPECT_EQ(inputs[0], 0);
    // Past full scale the input stays at its top.
    player.mVel0 = bVector3(-60.0f, 0.0f, 0.0f);
    // 30 + 60 = 90 m/s closing is about 201 miles per hour, twice full scale, so the input has to
    // be limited.
    for (int i = 0; i < 5; ++i) ctl.UpdateParams(0.1f);
    EXPECT_EQ(inputs[0], 32767);
}

}  // namespace
