// The car sound states: the sound sets of the bound car (the first car's
// turbo shared by the rest), the front end's engine, the messages the states
// take, and the drive-bys a car asks for as it passes a player car.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/Korb.hpp"
#include "sound/SndCamera.h"
#include "sound/SoundStates.h"
#include "sound/ZubCarStates.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;

// Runs car sound states in small state managers and checks what attaching a car, sending a message
// and updating change in them. SetUp registers the state classes and then fills one manager each
// for the player, the racers, the traffic and the drive-bys; a test attaches a Zub_CarState to a
// state and calls UpdateParams. A drive-by request comes out in a different manager, reached
// through the sound root's m_pStateMgr. The sets shared between cars and the SndCamera values are
// static, so they are cleared or put back around each test.
struct CarStatesTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        // The four classes are registered before the Fill calls below, which make states of these
        // kinds.
        CSTATEMGR_Base::RegisterSTATE(&ZubTunerCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&ZubAITunerCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&ZubTrafficCar::s_StateInfo);
        CSTATEMGR_Base::RegisterSTATE(&CSTATE_DriveBy::s_StateInfo);
        // The third argument is the number of states: one player, three racers, one traffic car
        // and two drive-bys. The indices used in the tests, up to Racer(2), rely on these counts.
        Fill(mPlayers, eMM_PLAYERCAR, 1, 0);
        Fill(mRacers, eMM_AIRACECAR, 3, 0);
        Fill(mTraffic, eMM_TRAFFIC, 1, 0);
        Fill(mDriveBys, eMM_DRIVEBY, 2, 0);
        // States of the other managers ask for drive-bys through this slot, so it is set before
        // any of them is updated.
        mSound->m_pStateMgr[eMM_DRIVEBY] = &mDriveBys;
        // With the shared sets cleared, the first car this test attaches decides them, whatever an
        // earlier test left behind.
        ZubCar::ResetStaticShiftAndTurboInfo();
        mSavedPlayers = SndCamera::NumPlayers;
    }
    void TearDown() override
    {
        for (CSTATEMGR_Base* m : {&mPlayers, &mRacers, &mTraffic, &mDriveBys}) m->ExitWorld();
        mSound->m_pStateMgr[eMM_DRIVEBY] = nullptr;
        // The shared pointers lead into this fixture's states, so they are dropped before those
        // states are destroyed.
        ZubCar::ResetStaticShiftAndTurboInfo();
        SndCamera::NumPlayers = mSavedPlayers;
        SndCamera::m_PLayerCars[0] = nullptr;
        SndCamera::m_v3WorldCarPos[0] = bVector3(0.0f, 0.0f, 0.0f);
        RegistryScope::TearDown();
    }
    ZubCar* Racer(int i) { return static_cast<ZubCar*>(mRacers.GetStateObj(i)); }
    ZubTunerCar* Player() { return static_cast<ZubTunerCar*>(mPlayers.GetStateObj(0)); }
    // The player's car, bound to the player state and known to the sound camera.
    void DrivePlayer(float x, float y, const bVector3& velocity)
    {
        carsound::PlaceCar(mPlayerCar, x, y, 0.0f);
        mPlayerCar.mVel0 = velocity;
        Player()->Attach(&mPlayerCar);
        SndCamera::NumPlayers = 1;
        SndCamera::m_PLayerCars[0] = Player();
        // The camera keeps its own copy of the player's position. It gets the same x and y as the
        // car, so both sources agree on the distance to a passing car.
        SndCamera::m_v3WorldCarPos[0] = bVector3(x, y, 0.0f);
    }
    const CSTATE_DriveBy* DriveBy(int i) { return static_cast<const CSTATE_DriveBy*>(mDriveBys.GetStateObj(i)); }

    // Declared first, so the database is loaded before mPlayerCar looks up "car" in it, and
    // unloaded after the car and the managers are destroyed.
    carsound::SoundVault mVault;
    TestSound mSound;
    CSTATEMGR_Base mPlayers, mRacers, mTraffic, mDriveBys;
    Zub_CarState mPlayerCar{carsound::Vehicle("car"), Sound::CONTEXT_PLAYER, 1, false, nullptr};
    int mSavedPlayers = 1;
};

TEST_F(CarStatesTest, AStateTakesItsCarsSoundSetsAndLaterCarsShareTheFirstCarsTurbo)
{
    Zub_CarState first(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr);
    Zub_CarState second(carsound::Vehicle("other"), Sound::CONTEXT_AIRACER, 3, false, nullptr);
    EXPECT_EQ(&Racer(0)->GetEngineAttributes(), &Racer(0)->m_FEEngineAttribs) << "no car: the front end's engine";
    // The order of these three calls matters: the racer attached first supplies the turbo set that
    // the other two are expected to show.
    Racer(0)->Attach(&first);
    Racer(1)->Attach(&second);
    Player()->Attach(&mPlayerCar);
    const struct {
        ZubCar* state;
        const char *engine, *shift, *turbo;
    } sets[] = {
        {Racer(0), "ai_engine", "ai_shift", "ai_turbo"},
        {Racer(1), "ai_engine", "ai_shift", "ai_turbo"},  // its own would be "other_turbo"
        {Player(), "player_engine", "player_shift", "ai_turbo"},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.engine);
        EXPECT_EQ(s.state->GetEngineAttributes().GetCollection(), Attrib::StringHash32(s.engine));
        EXPECT_EQ(s.state->mShiftInfo.GetCollection(), Attrib::StringHash32(s.shift));
        EXPECT_EQ(s.state->mTurboInfo.GetCollection(), Attrib::StringHash32(s.turbo));
    }
    EXPECT_EQ(Player()->mAccelInfo.GetCollection(), Attrib::StringHash32("accel")) << "the engine audio's";
    // The ai_engine set names no AccelTrans, so the racer falls to the default one.
    EXPECT_EQ(Racer(0)->mAccelInfo.GetCollection(), Attrib::StringHash32("default"));
    // Two more cars were attached since, yet the shared pointer stays with the first.
    EXPECT_EQ(ZubCar::g_ShiftInfo, &Racer(0)->mShiftInfo);
    EXPECT_EQ(first.mpAttachedState, Racer(0));

    // After a reset the next car attached sets the shared turbo again.
    Racer(1)->Detach();
    EXPECT_EQ(second.mpAttachedState, nullptr);
    // Racer(0) still holds its car here, so it is the reset alone that lets another car set the
    // shared turbo.
    ZubCar::ResetStaticShiftAndTurboInfo();
    Racer(1)->Attach(&second);
    EXPECT_EQ(Racer(1)->mTurboInfo.GetCollection(), Attrib::StringHash32("other_turbo"));
    EXPECT_EQ(ZubCar::g_TurboInfo, &Racer(1)->mTurboInfo);

    // Traffic cars link themselves without sound sets; a null car is refused.
    ZubTrafficCar* traffic = static_cast<ZubTrafficCar*>(mTraffic.GetStateObj(0));
    Zub_CarState van(carsound::Vehicle("car"), Sound::CONTEXT_TRAFFIC, 4, false, nullptr);
    traffic->Attach(&van);
    EXPECT_EQ(van.mpAttachedState, traffic);
    traffic->Detach();
    EXPECT_EQ(van.mpAttachedState, nullptr);
    EXPECT_NE(FailureOf([&] { traffic->Attach(nullptr); }).find("pCar"), std::string::npos);
}

TEST_F(CarStatesTest, MessagesAndUpdatesSetWhatTheSoundsRead)
{
    ZubTunerCar* player = Player();
    EXPECT_EQ(player->m_Rotation, 0);
    EXPECT_EQ(Racer(0)->m_Rotation, 512);
    // The message arguments are integers, so the float travels as its bit pattern. 0.75 is exact
    // in binary, which allows an exact comparison below.
    const float bounce = 0.75f;
    unsigned int bits = 0;
    std::memcpy(&bits, &bounce, sizeof bits);
    player->SFXMessage(eSFXMSG_BOTTOM_OUT, 0x1234, 0);
    player->SFXMessage(eSFXMSG_TRUNK_BOUNCE, 0, bits);
    EXPECT_TRUE(player->BottomOutPlay);
    // The intensity is the argument's second byte: 0x1234 gives 0x12.
    EXPECT_EQ(player->BottomOutIntensity, 0x12);
    EXPECT_TRUE(player->TrunkBouncePlay);
    EXPECT_EQ(player->TrunkBounceInstensity, 0.75f);

    auto* racer = static_cast<ZubAITunerCar*>(Racer(0));
    // The message raises the flag, and an update lowers it once a car is attached.
    racer->SFXMessage(eSFXMSG_PHYSICS_GEAR_CHANGE, 0, 0);
    racer->UpdateParams(0.1f);
    EXPECT_TRUE(racer->mPhysicsChangedGear) << "no car: nothing updates";
    Zub_CarState car(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr);
    car.mVel0 = bVector3(0.0f, 10.0f, 0.0f);
    racer->Attach(&car);
    // 10 m/s times 2.23699 is 22.3699 mph.
    EXPECT_NEAR(racer->GetVelocityMagnitudeMPH(), 22.3699f, 1e-4f);
    racer->UpdateParams(0.1f);
    EXPECT_FALSE(racer->mPhysicsChangedGear);

    EXPECT_TRUE(player->bFirstUpdate);
    player->UpdateParams(0.1f);
    EXPECT_TRUE(player->bFirstUpdate) << "no car yet";
    player->Attach(&mPlayerCar);
    player->UpdateParams(0.1f);
    EXPECT_FALSE(player->bFirstUpdate);
    EXPECT_EQ(player->m_IsDriveCamera, 0) << "no game camera";
}

TEST_F(CarStatesTest, ACarPassingAPlayerCarFastEnoughWithinTheRadiusAsksForADriveBy)
{
    DrivePlayer(0.0f, 0.0f, bVector3(0.0f, 20.0f, 0.0f));
    Player()->UpdateParams(0.1f);
    EXPECT_FALSE(DriveBy(0)->bIsAttached) << "the player's car near only itself closes at 0";

    // The radius is 10 m and the least closing speed 5 m/s.
    const struct {
        // At 3 and 4 m a car is 5 m away. The closing speed is the difference in velocity, so 25.5
        // against the player's 20 gives 5.5. The last two cars stand still and close at 20, so
        // distance alone rules them out: 7.5 and 7.5 make about 10.6 m.
        float x, y, vy;
        bool heard;
    } cars[] = {
        {3.0f, 4.0f, 20.0f, false},   // as fast as the player
        {3.0f, 4.0f, 25.5f, true},    // 5.5 m/s faster
        {3.0f, 4.0f, 14.0f, true},    // 6 m/s slower
        {0.0f, 10.5f, 0.0f, false},   // outside along one axis
        {7.5f, 7.5f, 0.0f, false},    // inside both axes, outside the circle
    };
    for (const auto& c : cars) {
        SCOPED_TRACE(&c - cars);
        Zub_CarState car(carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr);
        carsound::PlaceCar(car, c.x, c.y, 1.0f);
        car.mVel0 = bVector3(0.0f, c.vy, 0.0f);
        Racer(2)->Attach(&car);
        Racer(2)->UpdateParams(0.1f);
        const CSTATE_DriveBy* driveBy = DriveBy(0);
        EXPECT_EQ(driveBy->bIsAttached, c.heard);
        if (c.heard) {
            const stDriveByInfo& info = driveBy->m_DriveByInfo;
            EXPECT_EQ(info.eDriveByType, DRIVE_BY_AI_CAR);
            EXPECT_NEAR(info.ClosingVelocity, std::fabs(c.vy - 20.0f), 1e-4f);
            EXPECT_EQ(info.vLocation.x, c.x);
            // The player is at z 0 and this car at 1, so the height shows that the location is the
            // passing car's.
            EXPECT_EQ(info.vLocation.z, 1.0f);
            EXPECT_NE(info.UniqueID, 0u);
            // Frees the slot, so that the next row's request lands in DriveBy(0) again and an
            // unheard row finds it empty. The accessor returns a const pointer, hence the cast.
            const_cast<CSTATE_DriveBy*>(driveBy)->Detach();
        }
        // The car is local to this pass, so the state lets go of it before it is destroyed.
        Racer(2)->Detach();
    }
}

}  // namespace
