// The pick-ups that act on other cars: the rocket's lock and hit, the
// long-range rocket's dud and blast, the EMP pulse, the virus, the oil slick
// and the smoke cloud.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArcadeCar.h"
#include "attrib/AttribHash.h"
#include "camera/CameraMover.h"
#include "camera/CameraShake.h"
#include "core/math/bCoordSys.h"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "gameplay/GHazardAvoidable.h"
#include "gameplay/GPickUpManager.h"
#include "host/gx/GXHostLog.h"
#include "render/VtxAttrMan.h"
#include "gameplay/GRacerInfo.h"
#include "lib/VaultWriter.h"
#include "physics/Projectile.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "render/eModel.h"
#include "support/LoadedSolids.h"
#include "sim/InterfaceStubs.h"
#include "support/PickupSounds.h"
#include "support/GameplayVault.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"
#include "world/WWorldPos.h"

namespace {


// The pick-up data as JSON, split in two so that the squared blast radius can be put in as a
// number. The tests count with these values, such as an EMP speed of 10 m/s, an infection of 5 s
// and an oil scale of 3, so changing one here changes the numbers expected below.
std::string Vault(float aoe)
{
    return std::string(R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pickups", "emittergroup", "projectile"],
  "collections": [
    {"class": "pickups", "name": "default", "fields": {"GatherSquareRadius": 4.0}},
    {"class": "pickups", "name": "rocket",
     "fields": {"TargetingRange": 90.0, "Damage": 0.2, "RumbleDuration": 0.5, "HasSpinout": true, "NumberSpins": 1,
                "SpinDuration": 1.0, "ImpactShakeX": 0.3, "ImpactShakeZ": 0.2, "ImpactShakeFrequency": 6.0,
                "RocketImpactShakeDuration": 0.7}},
    {"class": "pickups", "name": "longrangerocket",
     "fields": {"Damage": 0.3, "HasSpinout": true, "NumberSpins": 1, "SpinDuration": 1.0, "AOESquareDistance": )") +
           std::to_string(aoe) + R"(}},
    {"class": "pickups", "name": "emp",
     "fields": {"EMPSpeed": 10.0, "Damage": 0.1, "EMPHitDuration": 2.0, "ImpactShakeX": 0.3, "ImpactShakeZ": 0.4,
                "ImpactShakeFrequency": 6.0, "EMPDestroysCarriedPickup": true}},
    {"class": "pickups", "name": "virus",
     "fields": {"VirusInfectionDuration": 5.0, "VirusContagionDistance": 10.0, "HasSpinout": true, "NumberSpins": 1,
                "SpinDuration": 1.0, "VirusShakeX": 0.1, "VirusShakeZ": 0.1, "VirusLittleCameraShakeDuration": 0.2,
                "VirusLastShakeX": 0.4, "VirusLastShakeZ": 0.4, "VirusLastShakeDuration": 0.5}},
    {"class": "pickups", "name": "oilslick",
     "fields": {"HasSpinout": true, "NumberSpins": 1, "SpinDuration": 1.0, "OilSlickScale": 3.0,
                "DetectionRadius": 9.0, "OilSlickPrintHits": true}},
    {"class": "pickups", "name": "smokevision",
     "fields": {"SmokeVisionRadius": 6.0, "DetectionRadius": 36.0, "SmokeVisionLifeTime": 8.0,
                "SmokeVisionHitTime": 3.0}},
    {"class": "emittergroup", "name": "pickup_emp_trigger"},
    {"class": "emittergroup", "name": "pickup_impact_skull"}
  ]}]})";
}

// A mistake in the JSON fails the test with the builder's own message, before the vault is loaded.
std::vector<uint8_t> Pack(float aoe)
{
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(Vault(aoe), pack, error)) << error;
    return pack;
}

// A racer on the ground whose body may be taken away (a projectile fired
// from a car without a body stays where it is made).
struct Car : RaceTest::ArcadeCar {
    // The car stands on valid ground because oil can't be dropped from the air, and has damage
    // switched on because several tests check for lost hitpoints.
    explicit Car(bool human) : ArcadeCar(human)
    {
        mGround.fFaceValid = 1;
        mArcade.GetVehicleDamage()->mEnableCarDamage = true;
    }
    WWorldPos& GetWPos() override { return mGround; }
    const WWorldPos& GetWPos() const override { return mGround; }
    // Both overloads follow mHasBody, so const and non-const callers agree on whether there is a
    // body.
    IRigidBody* GetRigidBody() override { return mHasBody ? this : nullptr; }
    const IRigidBody* GetRigidBody() const override { return mHasBody ? this : nullptr; }
    WWorldPos mGround{0.025f};
    bool mHasBody = true;
};

// A non-vehicle user: a simable only.
struct Crate : UCOM::Object, Stubs::StubSimable {
    Crate() : UCOM::Object(1), StubSimable(this) {}
};

// One driver serves all the human cars of a test; AddCar links it to them.
struct Driver : UCOM::Object, Stubs::StubPlayer {
    Driver() : UCOM::Object(1), StubPlayer(this) {}
};

// A rocket whose line of sight the test decides.
struct SightedRocket : GPickUpRocket {
    using GPickUpRocket::GPickUpRocket;
    // The answer is the same for whichever car is looked at: with mHidden set, every target is out
    // of sight at once.
    bool SomethingInTheWay(const UMath::Vector3&, const UMath::Vector3&) override { return mHidden; }
    bool mHidden = false;
};

// Runs pick-ups against a small vault and a real race. A test adds cars, makes a pick-up, has it
// carried, triggers it through the manager and then steps it by hand. What the projectile would do
// is often written into it directly, so a hit needs no flight.
class AttackPickUpTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // BlastArea is virtual. SetUp runs after the fixture is fully constructed, so the override
        // of a derived fixture is the one called; in the fixture's constructor it would not be.
        mVault = std::make_unique<GameplayVault::Loaded>(Pack(BlastArea()));
        SimHost::SetExists(true);
        MakeManager();
        mSounds.Clear();
        // The shakers are global, so a shake from another test would otherwise be read as one of
        // this test's.
        ResetCameraShakers();
    }
    // The manager, with projectile models of a size.
    void MakeManager()
    {
        mPickUps = std::make_unique<GPickUpManager>();
    }
    void TearDown() override
    {
        // The manager and its pick-ups go first, as the pick-ups point to cars and emitters. The
        // vault they read their values from goes after the cars.
        mPickUps.reset();
        gEmitterSystem.KillEverything();
        mCars.clear();
        SimHost::SetExists(false);
        mVault.reset();
        mSounds.Clear();
        ResetCameraShakers();
        RaceStatusTest::TearDown();
    }
    // A racer at the place, ranked by the order cars are added.
    Car& AddCar(const UMath::Vector3& at, bool human = false)
    {
        // Held by pointer, so references to earlier cars stay valid when a test adds more of them.
        mCars.push_back(std::make_unique<Car>(human));
        Car& car = *mCars.back();
        car.mPosition = at;
        car.AddToList(VEHICLE_ALL);
        car.AddToList(VEHICLE_RACERS);
        Race().AddSimablePlayer(&car);
        GRacerInfo& racer = RacerOf(car);
        // The first car added gets rank 1 and leads, whatever its position. Tests that need
        // another order set the ranks themselves.
        racer.SetRanking(static_cast<int>(mCars.size()));
        if (human) car.mPlayer = &mDriver;
        return car;
    }
    // The lookup's result is used unchecked, so the car must already be in the race.
    GRacerInfo& RacerOf(Car& car) { return *Race().GetRacerInfo(&car); }
    // The long-range rocket's squared blast radius.
    virtual float BlastArea() const { return 0.0f; }
    template <class Kind>
    Kind& Make()
    {
        // The pick-up is handed to the manager, and tests keep just the reference. One marked for
        // deletion can still be read after Step, because Step doesn't run the manager's own
        // update.
        Kind* pickUp = new Kind(*mPickUps, mSpawner);
        mPickUps->AddPickUp(pickUp);
        return *pickUp;
    }
    void Carry(Car& car, GPickUp& pickUp)
    {
        // Both ends of the link are set: the pick-up knows its carrier and the racer holds the
        // pick-up. The trigger calls then find it without a box having been driven over.
        pickUp.mCarrier = &car;
        RacerOf(car).GatherPickup(&pickUp);
    }
    // Runs one pick-up's simulation for exactly dt. Nothing else advances, so the timers in the
    // cars' arcade state stand still unless a test updates them.
    static void Step(GPickUp& pickUp, float dt) { pickUp.OnTask(pickUp.mSimulateTask, dt); }
    // The leader is hit at (60, 0, 0) by a long-range rocket fired from the
    // origin, with a car 5 m from it and a shielded one 2 m from it.
    void Blast(bool firerHurt, bool nearHurt, int collected)
    {
        Car& leader = AddCar({60, 0, 0});
        Car& nearby = AddCar({55, 0, 0});
        Car& shielded = AddCar({58, 0, 0});
        Car& firer = AddCar({0, 0, 0});
        shielded.mArcade.ProtectiveShellTimer = 3.0f;
        // Without a body the projectile stays where it is made, and the test supplies the hit
        // itself.
        firer.mHasBody = false;
        GPickUpLongRangeRocket& rocket = Make<GPickUpLongRangeRocket>();
        Carry(firer, rocket);
        mPickUps->OnTriggerPickUpRelease(&firer);
        ASSERT_NE(rocket.mProjectile, nullptr);
        // The victim, the state and the place of impact are all set before the step, which then
        // handles the explosion as if the rocket had arrived.
        rocket.mProjectile->mHitSimable = &leader;
        rocket.mProjectile->mProjectileState = Projectile::STATE_DESTROYING;
        rocket.mProjectile->mImpactPosition = {60, 0, 0};
        Step(rocket, 0.25f);
        EXPECT_TRUE(Spinning(leader));
        EXPECT_EQ(Spinning(nearby), nearHurt);
        EXPECT_EQ(Spinning(firer), firerHurt);
        EXPECT_FALSE(Spinning(shielded));
        EXPECT_EQ(rocket.mNumSimsInAOE, collected);
        // A second explosion frees the first one's list.
        EXPECT_TRUE(rocket.CalculateSimsInAOE({60, 0, 0}));
        // The count is the same as after the first blast: the list is built anew, so three cars
        // stay three and don't become six.
        EXPECT_EQ(rocket.mNumSimsInAOE, collected);
    }
    // A request stays pending until SpinoutComplete is called, which no test here does. A car that
    // was hit once therefore counts as spinning until the end of its test.
    static bool Spinning(Car& car) { return car.mArcade.GetSpinoutSettings() != nullptr; }
    static float Hitpoints(Car& car) { return car.mArcade.GetVehicleDamage()->mHitpoints; }

    std::unique_ptr<GameplayVault::Loaded> mVault;
    GFixedPickUpSpawner mSpawner;
    // The projectiles' solid: a box 2 m long and 0.5 m wide.
    LoadedSolidList mProjectileSolid{OneSolidList(MakeBoxSolid("PROJECTILE", 1.0f, 0.25f, 0.25f, ""))};
    std::unique_ptr<GPickUpManager> mPickUps;
    std::vector<std::unique_ptr<Car>> mCars;
    Driver mDriver;
    PickupSounds mSounds;
};

// ---- Rocket -------------------------------------------------------------------------------

TEST_F(AttackPickUpTest, ALockedTargetSurvivesTwoSecondsHiddenButAHiddenNewcomerIsNeverLocked)
{
    Car& carrier = AddCar({0, 0, 0});
    // Well within the rocket's TargetingRange of 90.
    Car& near = AddCar({20, 0, 0});
    SightedRocket& rocket = Make<SightedRocket>();
    Carry(carrier, rocket);

    Step(rocket, 0.25f);
    ASSERT_EQ(rocket.getTargetVehicle(), &near);
    EXPECT_EQ(rocket.mTargetSimable, static_cast<ISimable*>(&near));
    rocket.mHidden = true;
    // Eight steps of 0.25 s add up to exactly 2 s in floating point, so the limit itself is
    // tested: the lock is lost above 2 s, not at it.
    for (int i = 0; i < 8; ++i) Step(rocket, 0.25f);
    EXPECT_EQ(rocket.getTargetVehicle(), &near) << "hidden for exactly 2 s";
    EXPECT_FLOAT_EQ(rocket.getTimeSinceLostSightOfTarget(), 2.0f);
    // At 2.25 s the lock goes and the lost-sight clock returns to zero, ready for the next target.
    Step(rocket, 0.25f);
    EXPECT_EQ(rocket.getTargetVehicle(), nullptr) << "hidden for longer";
    EXPECT_FLOAT_EQ(rocket.getTimeSinceLostSightOfTarget(), 0.0f);

    // Seen again it is locked; a closer car that is already hidden takes nothing.
    rocket.mHidden = false;
    Step(rocket, 0.25f);
    ASSERT_EQ(rocket.getTargetVehicle(), &near);
    // The newcomer is nearer and so takes over as the candidate. Being hidden it can't be locked,
    // and the old target is dropped in the same step: the two seconds of grace belong to a target
    // that stays the candidate.
    Car& closer = AddCar({10, 0, 0});
    rocket.mHidden = true;
    Step(rocket, 0.25f);
    EXPECT_EQ(rocket.getTargetVehicle(), nullptr);
    EXPECT_EQ(rocket.mTargetSimable, nullptr);
    rocket.mHidden = false;
    Step(rocket, 0.25f);
    EXPECT_EQ(rocket.getTargetVehicle(), &closer);
}

TEST_F(AttackPickUpTest, ABlindedCarrierLocksNothingAndFiresWithoutATarget)
{
    Car& carrier = AddCar({0, 0, 0});
    AddCar({20, 0, 0});
    SightedRocket& rocket = Make<SightedRocket>();
    Carry(carrier, rocket);
    // The target is near and in full view, so the smoke alone keeps the lock away.
    carrier.mArcade.SetSmokeVisionTimer(1.0f);
    Step(rocket, 0.25f);
    EXPECT_EQ(rocket.getTargetVehicle(), nullptr);

    carrier.mHasBody = false;  // the projectile is made, not flown
    mPickUps->OnTriggerPickUpRelease(&carrier);
    ASSERT_NE(rocket.GetProjectile(), nullptr);
    EXPECT_EQ(rocket.GetProjectile()->GetTarget(), nullptr);
    EXPECT_EQ(rocket.GetCarrier(), nullptr) << "let go once fired";
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("rocket_shoot"));
    EXPECT_TRUE(rocket.OnTriggerRelease()) << "fired already";

    // A carrier that is not a vehicle cannot fire.
    Crate crate;
    GPickUpRocket& other = Make<GPickUpRocket>();
    // Set directly instead of through Carry, since a crate has no racer record.
    other.mCarrier = &crate;
    EXPECT_FALSE(other.OnTriggerRelease());
    EXPECT_EQ(other.GetProjectile(), nullptr);
}

TEST_F(AttackPickUpTest, ARocketHurtsItsVictimOnceUnlessAShieldRuns)
{
    // Both passes are the same but for the shell. The blast sound plays either way; the spin-out,
    // the damage and the camera shake must be absent with it.
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded);
        Car& carrier = AddCar({0, 0, 0});
        Car& victim = AddCar({20, 0, 0}, true);
        victim.mArcade.ProtectiveShellTimer = shielded ? 5.0f : 0.0f;
        // Taken before the hit, as the test asks whether hitpoints were lost and not how many.
        const float hitpoints = Hitpoints(victim);
        ResetCameraShakers();
        SightedRocket& rocket = Make<SightedRocket>();
        Carry(carrier, rocket);
        // This step locks the target; the rocket is fired afterwards.
        Step(rocket, 0.25f);
        carrier.mHasBody = false;
        mPickUps->OnTriggerPickUpRelease(&carrier);
        ASSERT_NE(rocket.mProjectile, nullptr);
        // Reports a hit without a flight. The next step is the one that handles it.
        rocket.mProjectile->mHitSimable = &victim;
        Step(rocket, 0.25f);
        EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("rocket_blast"));
        EXPECT_EQ(mSounds.Newest(0).car, static_cast<ISimable*>(&victim));
        EXPECT_EQ(Spinning(victim), !shielded);
        EXPECT_EQ(Hitpoints(victim) < hitpoints, !shielded);
        // A null amplitude means the shaker is idle after the reset above. The victim is the human
        // car here, so it is its camera that shakes.
        EXPECT_EQ(CameraShakers[0].pAmplitude != nullptr, !shielded) << "the player's camera shakes";
        if (!shielded) {
            EXPECT_FLOAT_EQ(CameraShakers[0].fDuration, 0.7f);
        }
        // Handled once: the victim is not hurt again.
        const float after = Hitpoints(victim);
        // The projectile still names the victim, so without a note that the hit was handled each
        // further step would hurt it again.
        Step(rocket, 0.25f);
        EXPECT_FLOAT_EQ(Hitpoints(victim), after);
        EXPECT_FALSE(rocket.mIsMarkedAsDelete);
        // The rocket outlives the hit until its projectile is finished. Then it lets go of the
        // projectile and marks itself for removal.
        rocket.mProjectile->mProjectileState = Projectile::STATE_DESTROYED;
        Step(rocket, 0.25f);
        EXPECT_TRUE(rocket.mIsMarkedAsDelete);
        EXPECT_EQ(rocket.mProjectile, nullptr);
        mCars.clear();
        // The race still lists the cars just freed, so it is replaced. The next pass starts with
        // an empty race and ranks from 1.
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
    }
}

// ---- Long-range rocket ---------------------------------------------------------------------

TEST_F(AttackPickUpTest, TheLeaderFiresADudAtItself)
{
    Car& leader = AddCar({0, 0, 0});
    Car& second = AddCar({-50, 0, 0});
    // Neither projectile is to fly; the test looks at the targets chosen on firing.
    leader.mHasBody = second.mHasBody = false;
    // The target is the car in first place, so the leader aims at itself and the second car at the
    // leader. A blinded carrier fires a projectile without a target.
    const struct {
        Car& carrier;
        float smoke;
        ISimable* target;
    } cases[] = {{leader, 0.0f, &leader}, {second, 0.0f, &leader}, {second, 1.0f, nullptr}};
    for (const auto& c : cases) {
        c.carrier.mArcade.mSmokeVisionTimer = c.smoke;
        GPickUpLongRangeRocket& rocket = Make<GPickUpLongRangeRocket>();
        Carry(c.carrier, rocket);
        mPickUps->OnTriggerPickUpRelease(&c.carrier);
        ASSERT_NE(rocket.GetProjectile(), nullptr);
        EXPECT_EQ(rocket.GetProjectile()->GetTarget(), c.target);
        // The rocket itself still names the leader in the blinded case: the smoke takes the target
        // from the projectile alone.
        EXPECT_EQ(rocket.mTargetSimable, static_cast<ISimable*>(&leader));
    }
}

class WideBlastTest : public AttackPickUpTest {
protected:
    // A squared distance, so this reaches 100 m. The firer is 60 m from the impact, 3600 squared,
    // and lies well inside.
    float BlastArea() const override { return 10000.0f; }
};

// The one car collected is the leader, which was hit directly. The car 5 m away, 25 squared, is
// outside an area of 0.
TEST_F(AttackPickUpTest, WithoutABlastAreaOnlyTheCarHitIsHurt) { Blast(false, false, 1); }

// The three collected are the leader, the nearby car and the firer. The shielded car is nearer
// than the last two but isn't put on the list.
TEST_F(WideBlastTest, AWideBlastReachesTheFirerButNeverAShieldedCar) { Blast(true, true, 3); }

// ---- EMP --------------------------------------------------------------------------------

TEST_F(AttackPickUpTest, AnEmpFromFirstPlaceHurtsNobodyAndIsRemoved)
{
    // First place means there is nobody ahead to reach, and the car behind is no victim.
    Car& first = AddCar({0, 0, 0});
    AddCar({-10, 0, 0});
    GPickUpEMP& emp = Make<GPickUpEMP>();
    Carry(first, emp);
    mPickUps->OnTriggerPickUpPress(&first);
    // Marked already by the press; the step that follows switches the pulse off.
    EXPECT_TRUE(emp.mIsMarkedAsDelete);
    EXPECT_EQ(emp.mNumVictims, 0);
    Step(emp, 0.05f);
    EXPECT_FALSE(emp.mEnable);
    EXPECT_EQ(GPickUpEMP::GetMostRecentActiveEMP(), nullptr);
    for (auto& car : mCars) EXPECT_FALSE(Spinning(*car));
}

TEST_F(AttackPickUpTest, AnEmpReachesEachRacerAheadAsItsRaceDistancePassesTheirs)
{
    // With a lap this long no victim is a lap ahead, so the pulse covers the distance without a
    // jump.
    Race().fFirstLapLength = 1000.0f;
    Car& first = AddCar({100, 0, 0}, true);
    Car& second = AddCar({50, 0, 0});
    Car& third = AddCar({0, 0, 0});
    // These distances decide when the pulse arrives, not the cars' positions. The user is at 40 m
    // with victims at 60 and 120 m.
    RacerOf(first).mDistanceDriven = 120.0f;
    RacerOf(second).mDistanceDriven = 60.0f;
    RacerOf(third).mDistanceDriven = 40.0f;
    // Given to the second car to show that an EMP hit also destroys what its victim carries.
    GPickUp& carried = Make<GPickUpRocket>();
    Carry(second, carried);
    const float hitpoints = Hitpoints(first);
    GPickUpEMP& emp = Make<GPickUpEMP>();
    Carry(third, emp);
    mPickUps->OnTriggerPickUpPress(&third);
    ASSERT_EQ(emp.mNumVictims, 2);
    EXPECT_EQ(emp.mVictims[0], &RacerOf(second)) << "the racer directly ahead first";
    EXPECT_EQ(emp.mVictims[1], &RacerOf(first));
    EXPECT_EQ(GPickUpEMP::GetMostRecentActiveEMP(), &emp);
    EXPECT_FLOAT_EQ(CameraShakers[0].fDuration, 2.0f) << "the player ahead is warned";
    ASSERT_NE(emp.mOnUseEffectEmitter, nullptr);
    EXPECT_TRUE(emp.mOnUseEffectEmitter->IsEnabled());

    // 10 m/s from 40 m.
    Step(emp, 1.0f);
    EXPECT_FALSE(Spinning(second)) << "50 m: not yet";
    Step(emp, 1.0f);
    EXPECT_FALSE(Spinning(second)) << "60 m: not below";
    // The pulse is now at 61 m. It hits once its distance is above the victim's, which is why 60 m
    // was not enough.
    Step(emp, 0.1f);
    EXPECT_GT(second.mArcade.EMPHitTimer, 0.0f);
    EXPECT_TRUE(carried.mIsMarkedAsDelete) << "its carried pick-up is destroyed";
    EXPECT_EQ(RacerOf(second).GetPickUp(), nullptr);
    EXPECT_FALSE(emp.mOnUseEffectEmitter->IsEnabled());
    ASSERT_NE(emp.mOnImpactEffectEmitter[0], nullptr);
    EXPECT_TRUE(emp.mOnImpactEffectEmitter[0]->IsEnabled()) << "the burst moves to the first victim hurt";
    EXPECT_FALSE(Spinning(first));
    // Six more seconds take the pulse from 61 to 121 m, just past the first car at 120 m. With its
    // last victim hit, the EMP is spent.
    for (int i = 0; i < 6; ++i) Step(emp, 1.0f);
    EXPECT_GT(first.mArcade.EMPHitTimer, 0.0f);
    EXPECT_LT(Hitpoints(first), hitpoints);
    ASSERT_NE(emp.mOnImpactEffectEmitter[1], nullptr);
    EXPECT_FALSE(emp.mOnImpactEffectEmitter[1]->IsEnabled()) << "later victims get no burst";
    EXPECT_TRUE(emp.mIsMarkedAsDelete);
    EXPECT_EQ(GPickUpEMP::GetMostRecentActiveEMP(), nullptr);
}

TEST_F(AttackPickUpTest, AnEmpJumpsALapAheadTowardsAVictimALapOrMoreAhead)
{
    Race().fFirstLapLength = 1000.0f;
    // The pulse starts at 0 and runs 0.5 m in the step.
    const struct {
        float ahead;
        // In 0.05 s at 10 m/s the pulse runs 0.5 m. A victim 999 m ahead is less than a lap away,
        // so there is no jump. At 1000.5 m one lap is added, giving 1000.5. At 2500 m it is still
        // a single lap in this step, not two.
        float travelled;
    } cases[] = {{999.0f, 0.5f}, {1000.5f, 1000.5f}, {2500.0f, 1000.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ahead);
        // The cars of the cases before are out of the ranking.
        for (auto& old : mCars) RacerOf(*old).SetRanking(GRaceStatus::kMaxRacers);
        Car& leader = AddCar({100, 0, 0});
        Car& user = AddCar({0, 0, 0});
        // AddCar numbers the cars on from those of the earlier rows, so the two in use are ranked
        // by hand.
        RacerOf(leader).SetRanking(1);
        RacerOf(user).SetRanking(2);
        RacerOf(user).mDistanceDriven = 0.0f;
        RacerOf(leader).mDistanceDriven = c.ahead;
        GPickUpEMP& emp = Make<GPickUpEMP>();
        Carry(user, emp);
        mPickUps->OnTriggerPickUpPress(&user);
        Step(emp, 0.05f);
        EXPECT_FLOAT_EQ(emp.GetDistanceTravelled(), c.travelled);
        // In the second row the pulse stands level with its victim at 1000.5 m, which is not yet a
        // hit.
        EXPECT_EQ(emp.mNumHit, 0);
    }
}

TEST_F(AttackPickUpTest, EmpAndVirusBoxesAreNotDrawnButAreGathered)
{
    Car& car = AddCar({0, 0, 0});
    eView view;
    // The repair box is the control: it is drawn, so the zero renders of the other two come from
    // their type.
    for (ePickUpType type : {ePickUpType_EMP, ePickUpType_Virus, ePickUpType_Repair}) {
        SCOPED_TRACE(type);
        mSpawner.mPickUpManager = mPickUps.get();
        mSpawner.mType = type;
        GPickUp* box = mSpawner.CreatePickUp(UMath::Vector3{100, 0, 0});
        ASSERT_NE(box, nullptr);
        // Set for all three, so that a box which isn't drawn can't be explained by this flag.
        box->mIsVisible = true;
        const int before = view.mRenders;
        box->Render(&view);
        EXPECT_EQ(view.mRenders - before, type == ePickUpType_Repair ? 1 : 0);
        // Empties the racer's hands, or the box of the round before would still be held when the
        // next one is due.
        RacerOf(car).mPickUp = nullptr;
        car.mPosition = {100, 0, 0};
        mPickUps->Update(0.1f);
        EXPECT_EQ(box->GetCarrier(), static_cast<ISimable*>(&car));
        // The next box is made at the same spot, so the car leaves it first.
        car.mPosition = {0, 0, 0};
    }
}

// ---- Virus ------------------------------------------------------------------------------

TEST_F(AttackPickUpTest, TheVirusSpreadsWithinReachSaveToWarpSpeedAndEveryCarThatCaughtItSpinsOut)
{
    Car& user = AddCar({0, 0, 0});
    // The squares are 36 + 64 = 100, which is exactly the contagion distance of 10, so the limit
    // itself still infects. The far car at 10.5 m is just outside.
    Car& close = AddCar({6, 0, 8});  // 10 m away horizontally
    Car& warping = AddCar({0, 0, 5});
    Car& far = AddCar({-10.5f, 0, 0});
    // This car is nearer than the one that gets infected, so warp speed alone protects it.
    warping.mArcade.mWarpSpeedTimer = 2.0f;
    GPickUpVirus& virus = Make<GPickUpVirus>();
    Carry(user, virus);
    // Called by hand, because Carry links the pick-up without a box being driven over.
    virus.OnPickedUp(&user);
    mPickUps->OnTriggerPickUpPress(&user);
    EXPECT_FLOAT_EQ(user.mArcade.VirusVictimTimer, 5.0f);
    Step(virus, 0.25f);
    // Arcade states aren't updated in this test, so the user's timer still shows the full 5 s
    // after the step.
    EXPECT_FLOAT_EQ(close.mArcade.VirusVictimTimer, 5.0f) << "caught the user's remaining time";
    EXPECT_FLOAT_EQ(warping.mArcade.VirusVictimTimer, 0.0f);
    EXPECT_FLOAT_EQ(far.mArcade.VirusVictimTimer, 0.0f);

    // The caught car's own infection ends before the virus does.
    close.mArcade.VirusVictimTimer = 0.0f;
    // Moved out of reach as well, or the user would infect it again on the next step.
    close.mPosition = {500, 0, 0};
    // 0.25 s and eighteen more steps make 4.75 s. The step after the loop reaches the full 5 s,
    // when the spin-outs are due.
    for (int i = 0; i < 18; ++i) Step(virus, 0.25f);
    EXPECT_FALSE(Spinning(user));
    EXPECT_FALSE(virus.mIsMarkedAsDelete);
    Step(virus, 0.25f);
    EXPECT_TRUE(Spinning(user));
    // Its own infection is over and it is far away, yet it spins: the virus remembers each car
    // that caught it.
    EXPECT_TRUE(Spinning(close));
    EXPECT_FALSE(Spinning(warping));
    EXPECT_FALSE(Spinning(far));
    EXPECT_FALSE(close.mArcade.bIsVirusContaminated);
    EXPECT_FALSE(virus.mIsContaminated);
    EXPECT_TRUE(virus.mIsMarkedAsDelete) << "spent, it frees its place in the list";
}

TEST_F(AttackPickUpTest, AnInfectedPlayerFeelsTheCountdownShakes)
{
    Car& user = AddCar({0, 0, 0}, true);
    GPickUpVirus& virus = Make<GPickUpVirus>();
    Carry(user, virus);
    virus.OnPickedUp(&user);
    mPickUps->OnTriggerPickUpPress(&user);
    // Seconds left after the step, the shakes so far and the last one's duration.
    const struct {
        float left;
        int shakes;
        // A small shake of 0.2 s comes at 3, 2 and 1 s left, and a last one of 0.5 s shortly
        // before the end. A duration of 1.0 is that of a reset shaker, meaning that no shake began
        // in the step.
        float duration;
    } steps[] = {{3.5f, 0, 1.0f}, {3.0f, 1, 0.2f}, {2.0f, 2, 0.2f}, {1.0f, 3, 0.2f}, {0.5f, 3, 1.0f}, {0.05f, 4, 0.5f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.left);
        // Reset before each step, so the duration read belongs to this step and not to an earlier
        // shake.
        ResetCameraShakers();
        // The step is chosen as the difference, which lands the timer on the row's value. From 5 s
        // the first row steps 1.5 s to reach 3.5.
        Step(virus, virus.mTimer - s.left);
        EXPECT_EQ(virus.mCurrentCameraShake, s.shakes);
        EXPECT_FLOAT_EQ(CameraShakers[0].fDuration, s.duration);
    }
    // An index of 8 is refused by an assert, which FailureOf catches and returns as text.
    EXPECT_NE(FailureOf([&] { virus.EnableEmitterForRacer(8); }).find("racerIndex < MAX_RACING_CARS"),
              std::string::npos);
}

// ---- Oil slick --------------------------------------------------------------------------

TEST_F(AttackPickUpTest, OilSpinsOutEveryCarOverItSaveOnGoldenTyresOrAtWarpSpeed)
{
    Car& user = AddCar({0, 0, 0});
    // The slick is laid 2.5 m back along this direction, which puts it at x = -2.5.
    user.mForward = {1, 0, 0};
    GPickUpOil& oil = Make<GPickUpOil>();
    Carry(user, oil);
    mPickUps->OnTriggerPickUpPress(&user);
    ASSERT_EQ(oil.mOilSlickState, GPickUpOil::STATE_ON_GROUND);
    EXPECT_FLOAT_EQ(oil.mPosition.x, -2.5f) << "behind the car";
    EXPECT_EQ(oil.GetCarrier(), nullptr);
    ASSERT_NE(oil.mOilSlickAvoidable, nullptr);
    EXPECT_TRUE(oil.mOilSlickAvoidable->IsAIAvoidable());
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("oil"));
    // The user is only 2.5 m from the slick, 6.25 squared against a limit of 9, and would
    // otherwise spin on its own oil.
    user.mPosition = {50, 0, 0};

    Car& golden = AddCar({-2.5f, 0, 1});
    Car& warping = AddCar({-2.5f, 0, -1});
    Car& shielded = AddCar({-1.0f, 0, 0});
    Car& plain = AddCar({-3.0f, 0, 1});
    Car& outside = AddCar({-2.5f, 0, 3});  // squared distance 9: not below
    golden.mArcade.GainGoldenTires();
    // Fresh golden tyres start with a level of 0 while they fade in. With 1 s left they are past
    // that and hold the car.
    golden.mArcade.GoldenTiresTimer = 1.0f;
    warping.mArcade.mWarpSpeedTimer = 1.0f;
    shielded.mArcade.ProtectiveShellTimer = 1.0f;
    ClearScreenPrintf();
    Step(oil, 0.1f);
    EXPECT_FALSE(Spinning(golden));
    EXPECT_FALSE(Spinning(warping));
    // A protective shell doesn't help against oil, though it does against rockets.
    EXPECT_TRUE(Spinning(shielded));
    EXPECT_TRUE(Spinning(plain));
    EXPECT_FALSE(Spinning(outside));
    // The slick stays after a hit and changes state, so several cars can spin in the same step.
    EXPECT_EQ(oil.mOilSlickState, GPickUpOil::STATE_HIT_SOMEONE);
    ASSERT_GT(ShownScreenLineCount(), 0);
    EXPECT_STREQ(ShownScreenLineAt(0).text.c_str(), "Oil Slick HIT! \n");
}

TEST_F(AttackPickUpTest, TheOilPatchSitsJustAboveTheGroundAndFadesAtItsRate)
{
    Car& user = AddCar({0, 0, 0});
    GPickUpOil& oil = Make<GPickUpOil>();
    Carry(user, oil);
    // Without a ground face under the car the press is refused and the slick keeps its first
    // state, so a later press can succeed.
    user.mGround.fFaceValid = 0;
    EXPECT_FALSE(oil.OnTriggerPress()) << "in the air";
    EXPECT_EQ(oil.mOilSlickState, GPickUpOil::STATE_NOT_READY);
    user.mGround.fFaceValid = 1;
    ASSERT_TRUE(oil.OnTriggerPress());
    // The press was called directly and not through the manager, so the test releases the carrier
    // itself.
    oil.DeattachFromCarrier();
    // No ground face here: height 0, straight up.
    const float expected[4][2] = {{-5.5f, -3.0f}, {-5.5f, 3.0f}, {0.5f, 3.0f}, {0.5f, -3.0f}};
    // The patch is a square around x = -2.5, z = 0 that reaches OilSlickScale, 3 m, to each side:
    // x from -5.5 to 0.5 and z from -3 to 3.
    for (int i = 0; i < 4; ++i) {
        bVector3 sim;
        // The polygon is stored in the renderer's axes, so each corner is turned back before it is
        // compared.
        bConvertToVesk(sim, oil.mOilSlickPoly.Vertices[i]);
        EXPECT_NEAR(sim.x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(sim.z, expected[i][1], 1e-5f) << i;
        // Raised by 8 cm over a ground height of 0.
        EXPECT_NEAR(sim.y, 0.08f, 1e-6f) << i;
        // The lowest byte is the alpha, 0x7F or 127, from which the fade starts.
        EXPECT_EQ(oil.mOilSlickPoly.Colours[i], 0x8080807Fu);
    }
    eView view;
    // The vertex layouts may already have been set up elsewhere. They are shut down below only if
    // this test made them.
    const bool layouts = VtxAttrMan::exists();
    if (!layouts) VtxAttrMan::init();
    // Emptied here, so the single GXBegin counted is the slick's own draw.
    GXHostClearLog();
    oil.Render(&view);
    EXPECT_EQ(GXHostCount("GXBegin"), 1u);
    if (!layouts) VtxAttrMan::shutdown();

    // The slick spares nobody for having dropped it: its own user sets it off by returning.
    user.mPosition = {-2.5f, 0, 0};
    Step(oil, 0.1f);
    ASSERT_EQ(oil.mOilSlickState, GPickUpOil::STATE_HIT_SOMEONE);
    user.mPosition = {100, 0, 0};
    // With the 0.1 s step of the hit this makes 5 s; the next half second finds the slick fading.
    Step(oil, 4.9f);
    Step(oil, 0.5f);
    ASSERT_EQ(oil.mOilSlickState, GPickUpOil::STATE_FADDING);
    // 127 spread over 2 s. Half a second takes 31.75, truncated to 31, and leaves 96.
    EXPECT_FLOAT_EQ(oil.mFadeAlphaStep, 63.5f);
    EXPECT_EQ(oil.mOilSplatAlpha, 127 - 31) << "31.75 truncated";
    EXPECT_EQ(oil.mOilSlickPoly.Colours[0], 0x80808000u | (127 - 31));
    Step(oil, 1.0f);
    // A whole second takes 63.5, truncated to 63, and leaves 33.
    EXPECT_EQ(oil.mOilSplatAlpha, 127 - 31 - 63);
    Step(oil, 0.5f);
    // The fade has now run 0.5 + 1 + 0.5 = 2 s. Because of the truncation the alpha would not have
    // reached zero by then, so the time ends the slick and not the alpha.
    EXPECT_TRUE(oil.mIsMarkedAsDelete) << "its fade time is up";
    EXPECT_EQ(oil.mOilSlickState, GPickUpOil::STATE_END_OF_LIFE);
}

TEST_F(AttackPickUpTest, AnUntouchedSlickFadesWhenItsLifeIsOver)
{
    Car& user = AddCar({0, 0, 0});
    GPickUpOil& oil = Make<GPickUpOil>();
    Carry(user, oil);
    mPickUps->OnTriggerPickUpPress(&user);
    // Out of the way, so that the slick ages without a hit.
    user.mPosition = {100, 0, 0};
    // The slick is still whole after 29 s, begins to fade at 30 s and is gone after 2 s more.
    for (int i = 0; i < 29; ++i) Step(oil, 1.0f);
    EXPECT_EQ(oil.mOilSlickState, GPickUpOil::STATE_ON_GROUND);
    Step(oil, 1.0f);
    EXPECT_EQ(oil.mOilSlickState, GPickUpOil::STATE_FADDING);
    Step(oil, 1.0f);
    Step(oil, 1.0f);
    EXPECT_TRUE(oil.mIsMarkedAsDelete);
}

// ---- Smoke ------------------------------------------------------------------------------

TEST_F(AttackPickUpTest, SmokeKeepsBlindingTheCarsInsideAndThrowsLongRangeRocketsOffFromFurther)
{
    Car& user = AddCar({0, 0, 0});
    GPickUpSmokeVision& smoke = Make<GPickUpSmokeVision>();
    Carry(user, smoke);
    mPickUps->OnTriggerPickUpPress(&user);
    ASSERT_EQ(smoke.mSmokeState, GPickUpSmokeVision::STATE_ON_GROUND);
    ASSERT_NE(smoke.mSmokeAvoidable, nullptr);
    Car& inside = AddCar({-2.5f, 0, 1});
    for (int i = 0; i < 4; ++i) {
        // The car's timer loses its second first and the smoke then fills it up again. If the
        // smoke blinded a car just once, the second round would read 2 and not 3.
        inside.mArcade.Update(1.0f);
        Step(smoke, 1.0f);
        EXPECT_FLOAT_EQ(inside.mArcade.mSmokeVisionTimer, 3.0f);
    }
    inside.mPosition = {100, 0, 0};
    // The car is far away, so this step must not refill its timer. The update that follows then
    // takes 3 down to 2.
    Step(smoke, 1.0f);
    inside.mArcade.Update(1.0f);
    EXPECT_FLOAT_EQ(inside.mArcade.mSmokeVisionTimer, 2.0f) << "runs down once outside";

    // Projectiles not launched stay at the origin. The detection radius is
    // 36 m^2: a rocket is thrown off below it, a long-range rocket below 72.
    const struct {
        float x, z;  // squared distance x^2 + z^2
        bool rocketLoses, longRangeLoses;
    } cases[] = {{5.0f, 3.1623f, true, true}, {5.0f, 5.0f, false, true}, {8.0f, 4.0f, false, false}};
    // The squared distances are about 35, 50 and 80. The first is below both limits, the second
    // lies between 36 and 72 and throws off the long-range rocket alone, and the third is above
    // both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * c.x + c.z * c.z);
        // The smoke is moved instead of the projectiles. All the steps together take 5.3 s, which
        // stays below the smoke's life of 8 s.
        smoke.mPosition = {c.x, 0.0f, c.z};
        GPickUpRocket& rocket = Make<GPickUpRocket>();
        GPickUpLongRangeRocket& longRange = Make<GPickUpLongRangeRocket>();
        // Each projectile starts with a target, so a null after the step means that the smoke took
        // it away.
        rocket.mProjectile = new Projectile(&user, GPickUpRocket::mRocketModel, "rocket", &inside);
        longRange.mProjectile =
            new RoadNavProjectile(&user, GPickUpLongRangeRocket::mRocketModel, "longrange", &inside, false, false);
        Step(smoke, 0.1f);
        EXPECT_EQ(rocket.mProjectile->GetTarget() == nullptr, c.rocketLoses);
        EXPECT_EQ(longRange.mProjectile->GetTarget() == nullptr, c.longRangeLoses);
    }
}

}  // namespace
