// Pick-ups in a race: the kinds, gathering and carrying, the manager's list
// and use button, the spawners, and the kinds that act on their own user.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArcadeCar.h"
#include "attrib/AttribHash.h"
#include "core/math/bCoordSys.h"
#include "devlink/MoskInterface.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpSelfEffects.h"
#include "gameplay/GRacerInfo.h"
#include "lib/VaultWriter.h"
#include "render/EmitterSystem.h"
#include "sim/InterfaceStubs.h"
#include "support/PickupSounds.h"
#include "support/CopsOnDuty.h"
#include "support/GameplayVault.h"
#include "support/PickUpFakes.h"
#include "support/ThrowingAsserts.h"

namespace {

using PickUpFakes::Counting;
using Plain = Counting<GPickUpPlain>;

// These three repeat PickupRespawnDelay, ShieldDuration and WarpSpeedDuration from the vault text
// below. Change both places together, or the timer checks compare against a stale figure.
constexpr float kRespawnDelay = 2.0f;
constexpr float kShieldDuration = 6.0f;
constexpr float kWarpDuration = 3.0f;

// With this default record a box 0.5 or 1 m from a car is gathered by the next update, while one
// at the helpers' usual 100 m is left alone. Many tests place their boxes by that difference.
const char* const kPickUpVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pickups", "pickups_factor", "nos", "emittergroup", "gameplay"],
  "collections": [
    {"class": "pickups", "name": "default", "fields": {"GatherSquareRadius": 4.0, "PickupRespawnDelay": 2.0}},
    {"class": "pickups", "name": "repair", "fields": {"RepairAmount": 0.25}},
    {"class": "pickups", "name": "protectiveshell",
     "fields": {"ShieldEnvironmentBonus": 0.3, "ShieldDuration": 6.0, "ShieldDefenseBonus": 0.2,
                "ShieldAttackBonus": 0.4}},
    {"class": "nos", "name": "nos_warpspeed", "fields": {"WarpSpeedDuration": 3.0}},
    {"class": "emittergroup", "name": "pickup_gather_poof", "fields": {"StartOnGather": true, "poof_duration": 0.5}}
  ]}]})";

// An EXPECT is used because the ASSERT macros of GoogleTest only work in functions returning void.
// A vault that fails to build is therefore reported with its error text, and the caller still goes
// on with whatever the pack holds.
std::vector<uint8_t> PackPickUpVault()
{
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(kPickUpVault, pack, error)) << error;
    return pack;
}

// A racer with an engine that records the nitrous it is given.
struct EngineCar : RaceTest::ArcadeCar, Stubs::StubEngine {
    explicit EngineCar(bool human) : ArcadeCar(human), StubEngine(this) {}
    // Four bottles make a full tank, so the single bottle of a nitro box arrives as 1 / 4 = 0.25,
    // the charge the nitro test expects.
    float GetMaxNOSBottle() const override { return 4.0f; }
    // Charges add up instead of overwriting each other, so a box that paid out twice would show
    // 0.5 and not pass for one charge.
    void ChargePowerslideNOS(float amount) override { mPowerslideCharge += amount; }
    void ChargeWarpSpeedNOS(float amount) override { mWarpCharge += amount; }
    float mPowerslideCharge = 0.0f;
    float mWarpCharge = 0.0f;
};

// A non-vehicle user: a simable only.
struct Crate : UCOM::Object, Stubs::StubSimable {
    Crate() : UCOM::Object(1), StubSimable(this) {}
};

// Pick-ups made by hand all name mSpawner as their spawner. That is how a test sees a gathering
// reported back: mNeedToSpawnPickUp turns true on it, although this spawner never made the boxes
// itself.
class PickUpTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // The records are loaded before the manager exists and dropped only after it is gone, so
        // they are there for the whole life of the manager and its pick-ups.
        mVault = std::make_unique<GameplayVault::Loaded>(PackPickUpVault());
        mPickUps = std::make_unique<GPickUpManager>();
        mSounds.Clear();
    }
    void TearDown() override
    {
        // The manager goes first, while the cars its pick-ups may still name as carriers exist,
        // then the cars, and the vault after both.
        mPickUps.reset();
        mCars.clear();
        mVault.reset();
        // The flag is static and outlives the manager. Resetting it here keeps a test that stopped
        // half-way from disabling pick-ups for the tests after it.
        GPickUpManager::mDisablePickups = false;
        mSounds.Clear();
        RaceStatusTest::TearDown();
    }
    EngineCar& AddCar(const UMath::Vector3& at, bool human = true)
    {
        // Each car has its own allocation, so the references handed out earlier stay valid when
        // the vector grows.
        mCars.push_back(std::make_unique<EngineCar>(human));
        EngineCar& car = *mCars.back();
        car.mPosition = at;
        Race().AddSimablePlayer(&car);
        return car;
    }
    // The lookup result is dereferenced unchecked, so the car must have been entered through
    // AddCar first.
    GRacerInfo& RacerOf(EngineCar& car) { return *Race().GetRacerInfo(&car); }
    // A kind made by its spawner, listed and on the road.
    template <class Kind>
    Kind& Make(const UMath::Vector3& at = {100.0f, 0.0f, 0.0f})
    {
        // No owning pointer is kept here: once listed, the pick-up can be deleted by the manager's
        // update. The returned reference is good only until an update that finds it marked or used
        // up.
        Kind* pickUp = new Kind(*mPickUps, mSpawner);
        mPickUps->AddPickUp(pickUp);
        pickUp->mPosition = at;
        pickUp->mIsActive = true;
        return *pickUp;
    }
    Plain& MakePlain(ePickUpType type, const UMath::Vector3& at = {100.0f, 0.0f, 0.0f})
    {
        // The plain kind takes its type as a constructor argument, which the template above has no
        // way to pass.
        Plain* pickUp = new Plain(*mPickUps, mSpawner, type);
        mPickUps->AddPickUp(pickUp);
        pickUp->mPosition = at;
        pickUp->mIsActive = true;
        return *pickUp;
    }
    // The car carries the pick-up as if it had gathered it.
    void Carry(EngineCar& car, GPickUp& pickUp)
    {
        // Both directions of the link are set, pick-up to car and racer to pick-up. The box is
        // also switched off, as a gathered one would be, so no update hands it out a second time.
        pickUp.mIsActive = false;
        pickUp.mCarrier = &car;
        RacerOf(car).GatherPickup(&pickUp);
    }

    std::unique_ptr<GameplayVault::Loaded> mVault;
    // Declared ahead of the manager and so destroyed after it, the spawner outlives the pick-ups
    // that were made with a reference to it.
    GFixedPickUpSpawner mSpawner;
    std::unique_ptr<GPickUpManager> mPickUps;
    std::vector<std::unique_ptr<EngineCar>> mCars;
    PickupSounds mSounds;
};

TEST(PickUpKinds, NamesBoxModelsAndTaskRatesFollowTheKind)
{
    const struct {
        ePickUpType type;
        const char* name;
        const char* model;
        float rate;
    } kinds[] = {
        {ePickUpType_Nitro, "Nitro", "PICKUPBOXNITRO", 0.25f},
        {ePickUpType_OilSlick, "OilSlick", "PICKUPBOXOIL", 1.0f},
        {ePickUpType_OffRoadTire, "OffRoadTire", "PICKUPBOXOFFROAD", 0.25f},
        {ePickUpType_Rocket, "Rocket", "PICKUPBOXROCKET", 0.25f},
        {ePickUpType_Virus, "Virus", "PICKUPBOXVIRUS", 0.25f},
        {ePickUpType_EMP, "EMP", "PICKUPBOXEMP", 0.05f},
        {ePickUpType_WarpSpeed, "WarpSpeed", "PICKUPBOXEMP", 0.05f},
        {ePickUpType_SmokeVision, "SmokeVision", "PICKUPBOXEMP", 1.0f},
        {ePickUpType_LongRangeRocket, "LongRangeRocket", "PICKUPBOXROCKET", 0.25f},
        {ePickUpType_Repair, "Repair", "PICKUPBOXREPAIR", 0.25f},
        {ePickUpType_ProtectiveShell, "ProtectiveShell", "PICKUPBOXEMP", 0.25f},
        {ePickUpType_HeatOpponents, "HeatOpponents", "PICKUPBOXHEAT", 0.25f},
        {ePickUpType_LoseHeat, "LoseHeat", "PICKUPBOXBRIBE", 0.25f},
        {ePickUpType_CameraJammer, "CameraJammer", "PICKUPBOX", 0.0f},
        {ePickUpType_Random, "Random", "PICKUPBOX", 0.0f},
    };
    // A kind added to the enum without a row here stops the build. The loop looks the arrays up by
    // the row's type and not by its position, so the order of the rows does not matter.
    static_assert(std::size(kinds) == ePickUpType_Total);
    static_assert(sizeof(ePickUpType) == 4, "messages carry the kind as 4 bytes");
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_STREQ(GPickUp::szPickUpName[k.type], k.name);
        EXPECT_STREQ(GPickUp::szPickUpModelName[k.type], k.model);
        EXPECT_FLOAT_EQ(GPickUp::kTaskRate[k.type], k.rate);
    }
    EXPECT_EQ(Attrib::StringHash32("nos_warpspeed"), 0xc9f0505fu) << "the warp-speed record's key";
}

TEST_F(PickUpTest, TheTelemetryNamesAreTheBaseOnesSaveRepairAndHeat)
{
    // A kind without a name of its own falls back to the base text. The same string goes out as
    // the second text of a telemetry event, which the next test reads for a repair.
    EXPECT_STREQ(MakePlain(ePickUpType_EMP).GetPickupName(), "GPickUp");
    EXPECT_STREQ(Make<GPickUpRepair>().GetPickupName(), "Repair");
    EXPECT_STREQ(Make<GPickUpHeatOpponents>().GetPickupName(), "HeatOpponents");
}

TEST_F(PickUpTest, GatheringAndUsingAreReportedToTheLinkedDeveloperTools)
{
    EngineCar& car = AddCar({0, 0, 0});
    GPickUpRepair& repair = Make<GPickUpRepair>({0.5f, 0.0f, 0.0f});
    Mosk::TelemetryPlugin telemetry;
    telemetry.mEnabled = true;
    Mosk::MoskInterface::mHostTelemetry = &telemetry;
    mPickUps->Update(0.1f);
    ASSERT_EQ(telemetry.mEvents, 1);
    EXPECT_STREQ(telemetry.mLastEventCategory, "Pickup");
    EXPECT_STREQ(telemetry.mLastEventText1, "Pickup");
    EXPECT_STREQ(telemetry.mLastEventText2, "Repair");
    mPickUps->OnTriggerPickUpPress(&car);
    // The box may still be read after its use: the press only marks it for deletion, and freeing
    // it is left to a later update.
    EXPECT_EQ(repair.GetCarrier(), nullptr);
    EXPECT_EQ(telemetry.mEvents, 2);
    EXPECT_STREQ(telemetry.mLastEventText1, "Used");
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    // Without the link nothing is sent.
    GPickUpRepair& unlinked = Make<GPickUpRepair>({0.5f, 0.0f, 0.0f});
    // The racer's hands are empty after the use above, so this box is gathered in the ordinary
    // way. The event count staying at 2 is then due to the missing link and not to a missed
    // gathering.
    mPickUps->Update(0.1f);
    EXPECT_EQ(unlinked.GetCarrier(), static_cast<ISimable*>(&car));
    EXPECT_EQ(telemetry.mEvents, 2);
}

TEST_F(PickUpTest, TheListHoldsAHundredAndNothingWhilePickUpsAreDisabled)
{
    // Ninety-nine boxes take the places 0 to 98, so the next free index is 99. The box made
    // further down is the hundredth and leaves no index, which is reported as -1.
    for (int i = 0; i < GPickUpManager::twkMaxPickups - 1; ++i) MakePlain(ePickUpType_EMP);
    EXPECT_EQ(mPickUps->GetFreePickUpIndex(), 99);
    GPickUpManager::mDisablePickups = true;
    EXPECT_EQ(mPickUps->GetFreePickUpIndex(), -1);
    GPickUpManager::mDisablePickups = false;
    MakePlain(ePickUpType_EMP);
    EXPECT_EQ(mPickUps->GetFreePickUpIndex(), -1);
    // This one lives on the stack and must never enter the list. The assertion has to fire before
    // the list changes, which the unchanged count confirms.
    GPickUpPlain extra(*mPickUps, mSpawner, ePickUpType_EMP);
    EXPECT_NE(FailureOf([&] { mPickUps->AddPickUp(&extra); }).find("mPickUpList.size() < twkMaxPickups"),
              std::string::npos);
    EXPECT_EQ(mPickUps->GetCount(), GPickUpManager::twkMaxPickups);
    // The fixture's spawner was not created by the manager, so its manager and its kind are filled
    // in by hand before it is asked for a box.
    mSpawner.mPickUpManager = mPickUps.get();
    mSpawner.mType = ePickUpType_Repair;
    EXPECT_EQ(mSpawner.CreatePickUp(UMath::Vector3{0.0f, 0.0f, 0.0f}), nullptr) << "no room: no box";
}

TEST_F(PickUpTest, APressIsIgnoredDuringWarpSpeedButAReleaseIsPassedOn)
{
    EngineCar& car = AddCar({0, 0, 0});
    Plain& carried = MakePlain(ePickUpType_EMP);
    Carry(car, carried);
    // One overload is given the car, the other the pick-up itself. Both must reach the same
    // carried object, and both must look at the warp timer of the car before they let a press
    // through.
    const struct {
        const char* what;
        std::function<void()> press, release;
    } routes[] = {
        {"human", [&] { mPickUps->OnTriggerPickUpPress(&car); }, [&] { mPickUps->OnTriggerPickUpRelease(&car); }},
        {"AI", [&] { mPickUps->OnTriggerPickUpPress(&carried); },
         [&] { mPickUps->OnTriggerPickUpRelease(&carried); }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.what);
        // The last press of the first route leaves a count of 1, so both counters start again from
        // zero for the second route.
        carried.mPresses = carried.mReleases = 0;
        car.mArcade.mWarpSpeedTimer = 1.0f;
        r.press();
        r.release();
        EXPECT_EQ(carried.mPresses, 0);
        EXPECT_EQ(carried.mReleases, 1);
        car.mArcade.mWarpSpeedTimer = 0.0f;
        r.press();
        EXPECT_EQ(carried.mPresses, 1);
    }
    // A car that is not a vehicle cannot press.
    Crate crate;
    // Only the carrier is exchanged, and the count is still 1 from the last pass of the loop. It
    // must stay at 1, since a press that got through would make it 2.
    carried.mCarrier = &crate;
    mPickUps->OnTriggerPickUpPress(&carried);
    EXPECT_EQ(carried.mPresses, 1);
    // The pick-up lives on until the manager is torn down, but the crate ends with this test, so
    // the carrier is put back before that.
    carried.mCarrier = &car;
}

TEST_F(PickUpTest, UsingUpDetachesFromTheCarrierAndItsRacer)
{
    EngineCar& car = AddCar({0, 0, 0});
    GPickUpOffRoadTire& tyres = Make<GPickUpOffRoadTire>();
    Carry(car, tyres);
    mPickUps->OnTriggerPickUpPress(&car);
    EXPECT_EQ(tyres.GetCarrier(), nullptr);
    EXPECT_EQ(RacerOf(car).GetPickUp(), nullptr);
    EXPECT_TRUE(tyres.mIsMarkedAsDelete);
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("offroad_tire"));
    // Detaching needs a carrier. The press has already cut the link, so a second call trips the
    // assertion on mCarrier.
    EXPECT_NE(FailureOf([&] { tyres.DeattachFromCarrier(); }).find("mCarrier"), std::string::npos);
}

// A racer driving through a box while carrying: the held one is fired (its
// release too when the press does not use it up) and let go to run its
// course, and the racer carries the new box.
TEST_F(PickUpTest, DrivingThroughABoxWhileCarryingFiresTheHeldOne)
{
    EngineCar& car = AddCar({0, 0, 0});
    Plain& heldBox = MakePlain(ePickUpType_Rocket);
    Carry(car, heldBox);
    Plain& box = MakePlain(ePickUpType_EMP, {1.0f, 0.0f, 0.0f});
    // The record is static and is filled when a counting pick-up is destroyed. Clearing it keeps a
    // deletion from an earlier test from satisfying the checks below.
    Plain::sLastGone = {};
    mPickUps->Update(0.1f);
    // Used up by neither call, nothing of it runs: the update deleted it.
    const Plain::Seen& held = Plain::sLastGone;
    // heldBox now refers to a freed object, so nothing but its address is used. The counts come
    // from the copy left behind when it was destroyed.
    EXPECT_EQ(held.self, static_cast<const void*>(&heldBox));
    EXPECT_EQ(held.presses, 1);
    EXPECT_EQ(held.releases, 1);
    EXPECT_TRUE(held.autoUse);
    EXPECT_FALSE(held.carried);
    EXPECT_EQ(RacerOf(car).GetPickUp(), &box);
    EXPECT_EQ(box.GetCarrier(), &car);
    EXPECT_FALSE(box.mIsActive);
    EXPECT_TRUE(mSpawner.mNeedToSpawnPickUp);

    // A shield fired this way keeps running, and takes its bonuses back when
    // its time is up.
    GVehicleDamage& damage = *car.mArcade.GetVehicleDamage();
    // Away from the scalars' limits, so that every bonus shows.
    damage.mAtkScalar = damage.mDefScalar = damage.mEnvScalar = 1.0f;
    const float attack = damage.mAtkScalar, defence = damage.mDefScalar, environment = damage.mEnvScalar;
    GPickUpProtectiveShell& shield = Make<GPickUpProtectiveShell>();
    // The racer still holds the box from the first half. Emptying the slot by hand makes the
    // shield the held pick-up, ready to be fired by the next gathering.
    RacerOf(car).mPickUp = nullptr;
    Carry(car, shield);
    MakePlain(ePickUpType_EMP, {-1.0f, 0.0f, 0.0f});
    mPickUps->Update(0.1f);
    EXPECT_TRUE(shield.mActive);
    EXPECT_FALSE(shield.mIsMarkedAsDelete);
    EXPECT_EQ(shield.GetCarrier(), nullptr);
    EXPECT_FLOAT_EQ(damage.mAtkScalar, attack + 0.4f);
    // Setting the car's timer to zero stands in for the six seconds passing. The shield has no
    // carrier any more, yet its task still has to find this car's timer and scalars, so it must
    // remember its user apart from mCarrier.
    car.mArcade.ProtectiveShellTimer = 0.0f;
    shield.OnTask(shield.mSimulateTask, 0.25f);
    EXPECT_TRUE(shield.mIsMarkedAsDelete);
    EXPECT_FLOAT_EQ(damage.mAtkScalar, attack);
    EXPECT_FLOAT_EQ(damage.mDefScalar, defence);
    EXPECT_FLOAT_EQ(damage.mEnvScalar, environment);
}

TEST_F(PickUpTest, AFinishedRacerCarryingAPickUpConsumesTheBoxWithoutGettingIt)
{
    EngineCar& car = AddCar({0, 0, 0});
    Plain& held = MakePlain(ePickUpType_Rocket);
    Carry(car, held);
    // The finish is what makes the difference: an unfinished racer with a held pick-up would fire
    // it and take the box, as the test above shows.
    RacerOf(car).SetFinishReason(kFinishReason_Completed);
    GPickUpNitro& box = Make<GPickUpNitro>({0.5f, 0.0f, 0.0f});
    mPickUps->Update(0.1f);
    EXPECT_EQ(held.mPresses, 0);
    EXPECT_EQ(RacerOf(car).GetPickUp(), &held);
    EXPECT_TRUE(box.mIsMarkedAsDelete);
    EXPECT_FALSE(box.mIsActive);
    EXPECT_FLOAT_EQ(car.mPowerslideCharge, 0.0f) << "a consumed nitro charges nothing";
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("pickup_already_gathered"));
    EXPECT_EQ(mSounds.Newest(0).car, static_cast<ISimable*>(&car));
    EXPECT_TRUE(mSpawner.mNeedToSpawnPickUp) << "the spawner still puts a new box";
}

TEST_F(PickUpTest, AMarkedPickUpIsKeptWhileItsGatherEffectRuns)
{
    Plain& pickUp = MakePlain(ePickUpType_EMP);
    // The effect may not have been made together with the pick-up, so one is supplied when it is
    // missing. The subscription tells the pick-up when the effect is deleted.
    if (pickUp.mPickupEmitter == nullptr) {
        pickUp.mPickupEmitter = new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect(nullptr, 0);
        pickUp.mPickupEmitter->SubscribeToDeletion(&pickUp, &GPickUp::NotifyAcidEffectDelete);
    }
    pickUp.mPickupEmitter->Enable();
    pickUp.mIsMarkedAsDelete = true;
    int updates = 0;
    // The cap of 20 ends the loop if the pick-up is never removed, and the count check then fails
    // instead of the test hanging.
    while (mPickUps->IsListed(&pickUp) && updates < 20) {
        const float before = pickUp.mCurrentRotationZ;
        // Steps of 0.125 s are exact in binary, so four of them make the vault's poof_duration of
        // 0.5 without rounding that could shift the count by one.
        mPickUps->Update(0.125f);
        ++updates;
        // The pick-up is freed by the update that drops it from the list, so its rotation is read
        // only while it is still listed.
        if (mPickUps->IsListed(&pickUp)) {
            EXPECT_EQ(pickUp.mCurrentRotationZ, before + 910.0f);
        }
    }
    // Four updates count the half second, the fifth ends the effect, the sixth deletes.
    EXPECT_EQ(updates, 6);
    EXPECT_FALSE(mPickUps->IsListed(&pickUp));
}

TEST_F(PickUpTest, TheOnTheFlySpawnerLivesFiftyOneUpdatesAndPlacesItsBoxAMetreUp)
{
    // Three different coordinates make a swapped axis visible in the position checks.
    const UMath::Vector3 at{3.0f, 7.0f, 11.0f};
    mPickUps->CreatePickUpOnTheFly(at, ePickUpType_Repair);
    GFixedPickUpSpawner* spawner = mPickUps->GetFixedSpawner(0);
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->mIsInUse);
    ASSERT_EQ(mPickUps->GetCount(), 1);
    mPickUps->CreatePickUpOnTheFly(at, ePickUpType_Nitro);
    EXPECT_FALSE(mPickUps->GetFixedSpawner(1)->mIsInUse) << "one is pending: the second request does nothing";
    EXPECT_EQ(mPickUps->GetCount(), 1);

    mPickUps->Update(0.1f);
    // The world position goes through the same axis conversion the spawner needs, after which z
    // points up. The metre is therefore added to z alone.
    bVector3 expected;
    bConvertFromVesk(expected, bVector3(at.x, at.y, at.z));
    EXPECT_FLOAT_EQ(spawner->mPickupPosition.x, expected.x);
    EXPECT_FLOAT_EQ(spawner->mPickupPosition.y, expected.y);
    EXPECT_FLOAT_EQ(spawner->mPickupPosition.z, expected.z + 1.0f);
    // The update above was the first, and i runs from 1 to 49, so 50 have passed after this loop.
    // The next one is the fifty-first.
    for (int i = 1; i < 50; ++i) mPickUps->Update(0.1f);
    EXPECT_TRUE(spawner->mIsInUse) << "50 updates";
    mPickUps->Update(0.1f);
    EXPECT_FALSE(spawner->mIsInUse) << "51 updates";
    EXPECT_EQ(mPickUps->GetCount(), 1) << "its box stays";
    mPickUps->CreatePickUpOnTheFly(at, ePickUpType_Nitro);
    EXPECT_TRUE(spawner->mIsInUse) << "a new request is taken once the last is gone";
}

TEST_F(PickUpTest, ASpawnerPutsItsNextBoxTheRespawnDelayAfterGatheringAndRetriesWhenFull)
{
    // The car waits 50 m off, out of reach, so the first box can be examined before it is driven
    // into.
    EngineCar& car = AddCar({50, 0, 0});
    GFixedPickUpSpawner* spawner = mPickUps->CreateFixedPickUpSpawner({0, 0, 0}, ePickUpType_Repair, 0);
    ASSERT_NE(spawner, nullptr);
    GPickUp* first = spawner->mLastPickUpCreated;
    ASSERT_NE(first, nullptr) << "the first box at once";
    EXPECT_EQ(first->mType, ePickUpType_Repair);
    EXPECT_TRUE(first->mIsActive);
    car.mPosition = {1, 0, 0};
    mPickUps->Update(0.1f);
    ASSERT_EQ(RacerOf(car).GetPickUp(), first);
    ASSERT_TRUE(spawner->mNeedToSpawnPickUp);

    const float step = 0.25f;
    // 2.0 / 0.25 gives 8 steps. The loop below runs 7 of them, 1.75 s in all, and the eighth
    // brings the box due.
    const int steps = static_cast<int>(kRespawnDelay / step);
    for (int i = 1; i < steps; ++i) spawner->OnTask(spawner->mSimulateTask, step);
    // The one pick-up counted is the gathered box, which stays listed while it is carried.
    EXPECT_EQ(mPickUps->GetCount(), 1) << "not before the delay";
    // The list fills meanwhile: the due box waits for room rather than never coming.
    while (mPickUps->GetCount() < GPickUpManager::twkMaxPickups) MakePlain(ePickUpType_EMP);
    spawner->OnTask(spawner->mSimulateTask, step);
    spawner->OnTask(spawner->mSimulateTask, step);
    EXPECT_TRUE(spawner->mNeedToSpawnPickUp);
    // The last entry is one of the fillers. The carried first box sits at the front of the list
    // and must survive for the pointer comparison below: as long as it lives, no new box can have
    // its address.
    GPickUp* last = mPickUps->Get(mPickUps->GetCount() - 1);
    mPickUps->DeletePickUp(&last);
    spawner->OnTask(spawner->mSimulateTask, step);
    EXPECT_FALSE(spawner->mNeedToSpawnPickUp);
    ASSERT_NE(spawner->mLastPickUpCreated, first);
    EXPECT_TRUE(spawner->mLastPickUpCreated->mIsActive);
    // The address of a local serves as a handle that cannot equal the spawner's own task.
    int other = 0;
    EXPECT_FALSE(spawner->OnTask(reinterpret_cast<HSIMTASK>(&other), step)) << "another task is not its own";
}

TEST_F(PickUpTest, HeatBoxesStandByAsRepairBoxesUntilAPoliceCarHasEntered)
{
    for (ePickUpType heat : {ePickUpType_HeatOpponents, ePickUpType_LoseHeat}) {
        SCOPED_TRACE(heat);
        GFixedPickUpSpawner* spawner = mPickUps->CreateFixedPickUpSpawner({0, 0, 0}, heat, 0);
        ASSERT_NE(spawner, nullptr);
        GPickUp* standBy = spawner->mLastPickUpCreated;
        ASSERT_NE(standBy, nullptr);
        EXPECT_EQ(standBy->mType, ePickUpType_Repair);
        // Eight steps make 2 s, the full respawn delay, so the stand-by box is shown to stay even
        // when that time has gone by.
        for (int i = 0; i < 8; ++i) spawner->OnTask(spawner->mSimulateTask, 0.25f);
        EXPECT_EQ(spawner->mLastPickUpCreated, standBy) << "no police car: no swap";
        EXPECT_FALSE(standBy->mIsMarkedAsDelete);
        EXPECT_FALSE(spawner->mAlreadySwaped);
    }
}

// Once a police car has entered, a stand-by box nobody sees becomes the heat
// box it stood in for, and stays one.
TEST_F(PickUpTest, AfterTheFirstPoliceCarAnUnseenStandByBoxTurnsIntoTheHeatBoxForGood)
{
    CopsOnDuty cops;
    GFixedPickUpSpawner* spawner = mPickUps->CreateFixedPickUpSpawner({0, 0, 0}, ePickUpType_HeatOpponents, 0);
    ASSERT_NE(spawner, nullptr);
    GPickUp* standBy = spawner->mLastPickUpCreated;
    ASSERT_NE(standBy, nullptr);
    ASSERT_EQ(standBy->mType, ePickUpType_Repair);
    spawner->OnTask(spawner->mSimulateTask, 0.25f);
    EXPECT_EQ(spawner->mLastPickUpCreated, standBy) << "no police car yet";

    cops.mSpawned = true;
    // One step is enough. Only 0.5 s have been run in all, so the swap does not wait for the 2 s
    // respawn delay.
    spawner->OnTask(spawner->mSimulateTask, 0.25f);
    GPickUp* heat = spawner->mLastPickUpCreated;
    ASSERT_NE(heat, standBy);
    EXPECT_EQ(heat->mType, ePickUpType_HeatOpponents);
    // The old box can still be read because no manager update has run since it was marked.
    EXPECT_TRUE(standBy->mIsMarkedAsDelete);
    EXPECT_TRUE(spawner->mAlreadySwaped);

    cops.mSpawned = false;
    for (int i = 0; i < 4; ++i) spawner->OnTask(spawner->mSimulateTask, 0.25f);
    EXPECT_EQ(spawner->mLastPickUpCreated, heat) << "never turns back";
}

TEST(PickUpDraw, WithOneWeightEveryDrawGivesItsKindSaveAZeroDraw)
{
    // The first, a middle and the last of the 14 drawable entries. The random kind has no weight
    // of its own, as the array ends at the camera jammer.
    for (int kind : {0, 6, 13}) {
        float weights[ePickUpType_CameraJammer + 1] = {};
        weights[kind] = 2.0f;
        SCOPED_TRACE(kind);
        const struct {
            float r;
            int expected;
        } draws[] = {{0.0f, 0}, {0.001f, kind}, {1.0f, kind}, {1.999f, kind}};
        // The draw goes to the first entry whose running sum reaches it. With the weight of 2 on
        // kind 6 the sum is 0 up to entry 5, so 0.001 falls to entry 6, while a draw of 0 is
        // already met by entry 0.
        for (const auto& d : draws) EXPECT_EQ(GPickUpSpawner::PickUpForDraw(weights, d.r), d.expected) << d.r;
    }
    const float even[ePickUpType_CameraJammer + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The running sums are 1, 2, 3, 4 and so on. 2.5 and 3.0 are first reached by the third entry,
    // index 2, and 3.01 needs the fourth, index 3.
    EXPECT_EQ(GPickUpSpawner::PickUpForDraw(even, 2.5f), ePickUpType_OffRoadTire);
    EXPECT_EQ(GPickUpSpawner::PickUpForDraw(even, 3.0f), ePickUpType_OffRoadTire) << "a sum equal to the draw takes";
    EXPECT_EQ(GPickUpSpawner::PickUpForDraw(even, 3.01f), ePickUpType_Rocket);
}

TEST_F(PickUpTest, ANitroChargesOneBottleAndIsNeverCarried)
{
    for (bool holding : {false, true}) {
        SCOPED_TRACE(holding);
        EngineCar& car = AddCar({0, 0, 0});
        Plain* held = holding ? &MakePlain(ePickUpType_EMP) : nullptr;
        if (held != nullptr) Carry(car, *held);
        GPickUpNitro& nitro = Make<GPickUpNitro>({0.5f, 0.0f, 0.0f});
        Plain::sLastGone = {};
        mPickUps->Update(0.1f);
        EXPECT_FLOAT_EQ(car.mPowerslideCharge, 0.25f);
        // Holds for both rounds: the nitro never enters the slot, and a pick-up held before is
        // fired and let go rather than handed back.
        EXPECT_EQ(RacerOf(car).GetPickUp(), nullptr);
        EXPECT_EQ(nitro.GetCarrier(), nullptr);
        EXPECT_TRUE(nitro.mIsMarkedAsDelete);
        if (held != nullptr) {
            // Used up by nothing, the held one was deleted by the update.
            EXPECT_EQ(Plain::sLastGone.self, static_cast<const void*>(held));
            EXPECT_EQ(Plain::sLastGone.presses, 1) << "the held one is used first";
        }
        // The car stays entered in the race for the next round, so it is moved out of reach.
        // Otherwise it could take the nitro meant for the new car.
        car.mPosition = {500, 0, 0};
    }
}

TEST_F(PickUpTest, TwoShieldsGiveTheBonusesOnceAndTakeThemBackWhenTheTimeIsUp)
{
    EngineCar& car = AddCar({0, 0, 0});
    GVehicleDamage& damage = *car.mArcade.GetVehicleDamage();
    // Away from the scalars' limits, so that every bonus shows.
    damage.mAtkScalar = damage.mDefScalar = damage.mEnvScalar = 1.0f;
    // From 1.0 the bonuses should give 1.4 for attack and 1.2 for defence. The environment bonus
    // is subtracted, giving 0.7.
    const float attack = damage.mAtkScalar, defence = damage.mDefScalar, environment = damage.mEnvScalar;
    GPickUpProtectiveShell& first = Make<GPickUpProtectiveShell>();
    Carry(car, first);
    mPickUps->OnTriggerPickUpPress(&car);
    EXPECT_FLOAT_EQ(car.mArcade.ProtectiveShellTimer, kShieldDuration);
    // Winding the timer down to 1 makes the refill visible: after the second shield it must read
    // 6, neither 1 nor 7.
    car.mArcade.ProtectiveShellTimer = 1.0f;

    GPickUpProtectiveShell& second = Make<GPickUpProtectiveShell>();
    Carry(car, second);
    mPickUps->OnTriggerPickUpPress(&car);
    EXPECT_FLOAT_EQ(car.mArcade.ProtectiveShellTimer, kShieldDuration) << "the full duration again";
    // The second shield only renews the timer and is spent at once. The first stays active and
    // alone takes the bonuses back, so attack is 1.4 here and not 1.8.
    EXPECT_TRUE(second.mIsMarkedAsDelete);
    EXPECT_FALSE(second.mActive);
    EXPECT_FLOAT_EQ(damage.mAtkScalar, attack + 0.4f);
    EXPECT_FLOAT_EQ(damage.mDefScalar, defence + 0.2f);
    EXPECT_FLOAT_EQ(damage.mEnvScalar, environment - 0.3f);

    first.OnTask(first.mSimulateTask, 0.25f);
    EXPECT_FALSE(first.mIsMarkedAsDelete) << "the timer still runs";
    car.mArcade.ProtectiveShellTimer = 0.0f;
    first.OnTask(first.mSimulateTask, 0.25f);
    EXPECT_TRUE(first.mIsMarkedAsDelete);
    EXPECT_FLOAT_EQ(damage.mAtkScalar, attack);
    EXPECT_FLOAT_EQ(damage.mDefScalar, defence);
    EXPECT_FLOAT_EQ(damage.mEnvScalar, environment);
}

TEST_F(PickUpTest, AShieldUsedByNoVehicleIsSpent)
{
    Crate crate;
    GPickUpProtectiveShell& shield = Make<GPickUpProtectiveShell>();
    shield.mCarrier = &crate;
    // True means used up, even though there was no vehicle to protect. The warp speed and repair
    // kinds answer false in the same situation and stay with their carrier.
    EXPECT_TRUE(shield.OnTriggerPress());
    EXPECT_TRUE(shield.mIsMarkedAsDelete) << "its place in the list is freed";
    EXPECT_FALSE(shield.mActive);
}

TEST_F(PickUpTest, WarpSpeedAndRepairActOnTheirUser)
{
    EngineCar& car = AddCar({0, 0, 0});
    GPickUpWarpSpeed& warp = Make<GPickUpWarpSpeed>();
    Carry(car, warp);
    mPickUps->OnTriggerPickUpPress(&car);
    EXPECT_FLOAT_EQ(car.mArcade.mWarpSpeedTimer, kWarpDuration);
    EXPECT_FLOAT_EQ(car.mWarpCharge, 1.0f);
    EXPECT_EQ(warp.GetCarrier(), nullptr);
    warp.OnTask(warp.mSimulateTask, 0.25f);
    // The press has detached the pick-up, but it stays listed while the car's warp timer runs. Its
    // task marks it once the timer has reached zero.
    EXPECT_FALSE(warp.mIsMarkedAsDelete);
    car.mArcade.mWarpSpeedTimer = 0.0f;
    warp.OnTask(warp.mSimulateTask, 0.25f);
    EXPECT_TRUE(warp.mIsMarkedAsDelete);

    GVehicleDamage& damage = *car.mArcade.GetVehicleDamage();
    // Half damaged leaves room for the repair to show. Only a rise is checked, not its size.
    damage.mHitpoints = 0.5f;
    GPickUpRepair& repair = Make<GPickUpRepair>();
    Carry(car, repair);
    mPickUps->OnTriggerPickUpPress(&car);
    EXPECT_GT(damage.mHitpoints, 0.5f);
    EXPECT_TRUE(repair.mIsMarkedAsDelete);
    EXPECT_EQ(mSounds.Newest(0).key, Attrib::StringToKey("repair_use"));

    // Neither works for a carrier that is not a vehicle: it stays carried.
    Crate crate;
    // The casts give both elements one common type, which a braced list in a range-based for
    // needs.
    for (GPickUp* p : {static_cast<GPickUp*>(&Make<GPickUpWarpSpeed>()), static_cast<GPickUp*>(&Make<GPickUpRepair>())}) {
        p->mCarrier = &crate;
        EXPECT_FALSE(p->OnTriggerPress());
        EXPECT_FALSE(p->mIsMarkedAsDelete);
        // The crate ends before the manager does, so the link to it is cut here.
        p->mCarrier = nullptr;
    }
}

}  // namespace
