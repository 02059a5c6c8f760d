// Gameplay characters: how a character gets its car (stock, new), places it
// on the ground and starts it, and how the manager and the character give
// the car back (unspawn, off screen, no longer useful).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "attrib/VaultTestSupport.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "gameplay/GMarker.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/GameplayVault.h"
#include "support/ScriptTestSupport.h"
#include "world/FlatGround.h"

namespace {

using CharacterTest::FakeCar;
using CharacterTest::Factory;

using GameplayVault::Key;

// Each test runs against a small attribute vault built in memory and loaded for that test alone.
// Tests name a driver record by key, spawn it, then compare what the character and the manager say
// with what the factory double logged: the car keys and driver classes it was asked for, and the
// cars it handed out.
class CharacterSpawnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The queues are emptied before anything spawns, so a message left by an earlier test
        // can't be counted by TrafficSpeeds.
        ScriptTest::StartEventSys();
        EventSys::ClearQueues(-1);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("gameplay");
        struct Driver {
            const char* name;
            const char* car;
            bool persistent;
        };
        // new_driver and keeper share one car type and differ only in PersistentCar, so any
        // difference in how their cars are treated comes from that flag. The flag is written only
        // where it is set; the other records lack the field altogether.
        for (const Driver& d : {Driver{"stock_driver", "stockcar", false}, Driver{"new_driver", "newcar", false},
                                Driver{"cop_driver", "copmidsize", false}, Driver{"keeper", "newcar", true}}) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("gameplay", d.name);
            EXPECT_TRUE(c->SetStringKey("CarType", d.car));
            if (d.persistent) {
                EXPECT_TRUE(c->Set("PersistentCar", 0, GameplayVault::Byte(1)));
            }
        }
        // One driver whose car is loaded ahead, under a group with another.
        VaultWriter::CollectionBuilder* eager = db.AddCollection("gameplay", "preload_driver");
        EXPECT_TRUE(eager->SetStringKey("CarType", "newcar"));
        EXPECT_TRUE(eager->Set("ForcePreload", 0, GameplayVault::Byte(1)));
        VaultWriter::CollectionBuilder* group = db.AddCollection("gameplay", "carpool");
        // The index fixes the order of the children. The forced preload test expects its cars in
        // this same order, stockcar before newcar.
        EXPECT_TRUE(group->SetUInt("Children", Key("stock_driver"), 0));
        EXPECT_TRUE(group->SetUInt("Children", Key("preload_driver"), 1));
        // A drag race and a circuit race for the emergency cars.
        for (const char* race : {"drag", "circuit"})
            EXPECT_TRUE(db.AddCollection("gameplay", std::string(race) + "_race")->SetStringKey("RaceType", race));
        db.AddClass("pvehicle");
        for (const char* car : {"newcar", "copmidsize", "stockcar"}) EXPECT_NE(db.AddCollection("pvehicle", car), nullptr);
        mPack = VaultWriter::BuildVaultPack({&db});
        // The vault is loaded from the bytes of mPack, a member, so the buffer outlives the vault,
        // which TearDown unloads.
        mVault = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        // A fatal failure here skips the test body, but gtest still runs TearDown, which is why
        // the unload there checks for null.
        ASSERT_NE(mVault, nullptr);
    }
    void TearDown() override
    {
        // Characters go first because unspawning one with a stock car puts that car back in the
        // pool. Clearing the pool first would leave such a car behind in it.
        Manager().UnspawnAllCharacters();
        Manager().ClearStockCars();
        // The cars let go of their records before the records go.
        for (auto& car : Factory().cars) car->mAttributes = Attrib::Instance(static_cast<Attrib::Collection*>(nullptr), 0);
        EventSys::ClearQueues(-1);
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
    }
    static GManager& Manager() { return GManager::Get(); }
    // Spawns at 1 m above the ground's centre, facing +z.
    static void SpawnAt(GCharacter& character, float mph = 0.0f, bool scripted = false)
    {
        // The speed is in miles an hour; at 0 no traffic speed message is sent. The scripted flag
        // changes the driver class of a created car to DRIVER_SCRIPTEDCAR.
        character.Spawn({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, mph, scripted);
    }
    // The traffic speed messages waiting to be sent.
    static std::vector<const MSetTrafficSpeed*> TrafficSpeeds()
    {
        // The result holds pointers to the messages, not copies, so read them before the queues
        // are cleared.
        std::vector<const MSetTrafficSpeed*> found;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32("MSetTrafficSpeed")) found.push_back(static_cast<const MSetTrafficSpeed*>(m));
        return found;
    }

    // Being a member, the factory is in place from before SetUp until after TearDown, which still
    // walks its cars to detach them from their records.
    CharacterTest::ArmedFactory mFactory;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};

TEST_F(CharacterSpawnTest, AStockCarIsUsedWithoutANewVehicleAndGoesBackToTheStock)
{
    FlatGround ground;
    Manager().ReserveStockCar("stockcar");
    // The second reservation of the same type must not create another car, so the factory still
    // counts one.
    Manager().ReserveStockCar("stockcar");
    ASSERT_EQ(Factory().cars.size(), 1u) << "one car a type";
    EXPECT_EQ(Factory().drivers[0], DRIVER_NONE);
    EXPECT_EQ(Factory().keys[0], Key("stockcar"));
    FakeCar& stock = *Factory().cars[0];
    stock.mAttributes = Attrib::Instance(Attrib::Gen::pvehicle(Key("stockcar"), 0));  // what the car reports
    EXPECT_FALSE(stock.mActive) << "it waits deactivated";
    // The reservation itself logged a key. Dropping it lets the check after the spawn see only
    // what the spawn asked for.
    Factory().keys.clear();
    GCharacter character(Key("stock_driver"));

    SpawnAt(character, 20.0f);
    EXPECT_TRUE(Factory().keys.empty()) << "no vehicle is created";
    EXPECT_EQ(character.GetSpawnedVehicle(), &stock);
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Spawned);
    EXPECT_TRUE(character.IsFlagSet(GCharacter::kCharFlag_UsingStockCar | GCharacter::kCharFlag_AttachedToManager));
    EXPECT_EQ(stock.mDriver, DRIVER_TRAFFIC);
    EXPECT_TRUE(stock.mActive);
    EXPECT_EQ(stock.mPlacements, 1);
    // 20 mph is 8.9406 m/s, and the traffic driver is told 20 mph again.
    EXPECT_NEAR(character.GetSpawnSpeed(), 8.9406f, 1e-4f);
    // The tolerance of 0.0001 accepts 8.9405 to 8.9407, so the speed is tied to a factor of about
    // 0.44703: 20 x 0.44703 = 8.9406.
    EXPECT_NEAR(stock.mSpeed, 8.9406f, 1e-4f);
    const std::vector<const MSetTrafficSpeed*> speeds = TrafficSpeeds();
    ASSERT_EQ(speeds.size(), 1u);
    // The message is in miles an hour again, so the speed has gone there and back: 20 to 8.9406
    // m/s to 20, within 0.001.
    EXPECT_NEAR(speeds[0]->fSpeedDefault, 20.0f, 1e-3f);
    EXPECT_NEAR(speeds[0]->fSpeedHighway, 20.0f, 1e-3f);
    EXPECT_EQ(speeds[0]->fFixSpeed, 1u);
    EXPECT_EQ(Manager().GetStockCar("stockcar"), nullptr) << "in use";

    character.Unspawn();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Unspawned);
    EXPECT_EQ(character.GetSpawnedVehicle(), nullptr);
    EXPECT_FALSE(character.IsFlagSet(GCharacter::kCharFlag_UsingStockCar | GCharacter::kCharFlag_AttachedToManager));
    EXPECT_FALSE(stock.mActive);
    EXPECT_EQ(stock.mKills, 0) << "a stock car is not killed";
    // GetStockCar is not a plain read: it takes the car out of the pool. This call finds the
    // returned car and removes it, so the same call on the next line gets null.
    EXPECT_EQ(Manager().GetStockCar("stockcar"), &stock) << "back in the stock";
    EXPECT_EQ(Manager().GetStockCar("stockcar"), nullptr) << "taken once";
    EXPECT_TRUE(Manager().mActiveCharacters.empty());
}

// Under a group, only the characters marked for it get a car ahead, unless
// forced (as in a drag race).
TEST_F(CharacterSpawnTest, CarsAreLoadedAheadForMarkedCharactersOrAllWhenForced)
{
    // Neither character is used again by name; the manager reaches them through the Children keys
    // of the group's record. Only the second one's record sets ForcePreload.
    GCharacter plain(Key("stock_driver")), eager(Key("preload_driver"));
    GMarker group(Key("carpool"));
    Manager().RecursivePreloadCharacterCars(&group, false);
    EXPECT_EQ(Factory().keys, std::vector<unsigned int>{Key("newcar")});
    // The pool keeps one car a type, so a newcar left from the first pass would not be asked for
    // again and the second list of keys would lack it.
    Manager().ClearStockCars();
    Factory().keys.clear();
    Manager().RecursivePreloadCharacterCars(&group, true);
    EXPECT_EQ(Factory().keys, (std::vector<unsigned int>{Key("stockcar"), Key("newcar")}));
    EXPECT_EQ(Manager().mStockCars.size(), 2u);
}

// A car that pulls a trailer.
struct Tractor : FakeCar, IArticulatedVehicle {
    Tractor() : IArticulatedVehicle(this) {}
    IVehicle* GetTrailer() const override { return nullptr; }
    void SetHitch(bool) override {}
    void Pose() override {}
    // Reports itself hitched although GetTrailer gives null, so the car counts as one with a
    // trailer without a trailer having to be built.
    bool IsHitched() const override { return true; }
};

TEST_F(CharacterSpawnTest, TheStockCarPoolTakesCarsByTypeAndKillsThemWhenCleared)
{
    FakeCar loading, ready;
    GManager::StockCarMap& pool = Manager().mStockCars;
    // Writing to the pool directly skips the reservation, so these types need no vault records and
    // the cars can be locals of the test.
    pool[Key("loading")] = &loading;
    pool[Key("ready")] = &ready;
    // A lookup that inserted an empty entry for the unknown type would raise the size from 2 to 3.
    EXPECT_EQ(Manager().GetStockCar("absent"), nullptr);
    EXPECT_EQ(pool.size(), 2u) << "an unpooled type leaves the pool as it is";
    // One car still loading is enough for the whole pool to count as not loaded, though the other
    // is ready.
    loading.mLoading = true;
    EXPECT_FALSE(Manager().StockCarsLoaded());
    loading.mLoading = false;
    EXPECT_TRUE(Manager().StockCarsLoaded());
    Manager().ClearStockCars();
    EXPECT_TRUE(pool.empty());
    EXPECT_EQ(loading.mKills + ready.mKills, 2);
}

// Emergency cars come without a trailer, outside races and in drag races only.
TEST_F(CharacterSpawnTest, AnEmergencyCarIsARandomCarWithoutATrailerWhereRacesAllowIt)
{
    FakeCar car;
    Tractor truck;
    GRaceParameters drag(Key("drag_race"), nullptr), circuit(Key("circuit_race"), nullptr);
    GRaceStatus status;
    GRaceStatus* standing = GRaceStatus::fObj;
    // The manager finds the current race through fObj, so each case only changes mRaceParms on
    // this local status. Null parameters stand for being outside a race.
    GRaceStatus::fObj = &status;
    const struct {
        GRaceParameters* race;
        bool withCar;
        ISimable* expected;
    } cases[] = {{nullptr, true, &car}, {&drag, true, &car}, {&circuit, true, nullptr}, {nullptr, false, nullptr}};
    for (const auto& c : cases) {
        GManager::StockCarMap& pool = Manager().mStockCars;
        pool.clear();
        // The keys 1 and 2 match no car type. The choice depends on the car itself and on the
        // race, so any two distinct keys will do.
        pool[1] = &truck;
        if (c.withCar) pool[2] = &car;
        status.mRaceParms = c.race;
        EXPECT_EQ(Manager().GetRandomEmergencyStockCar(), c.expected)
            << (c.race != nullptr ? c.race->GetRaceType() : -1) << " car " << c.withCar;
        // One entry is expected only where the car was put in and not handed out. That is the
        // circuit case; in the first two cases the car was taken, and in the last it was never
        // there.
        EXPECT_EQ(pool.count(2), c.withCar && c.expected == nullptr ? 1u : 0u) << "a car given leaves the pool";
        EXPECT_EQ(pool.count(1), 1u);
    }
    // The pool still points at cars that are locals here. It must be emptied before they are
    // destroyed, since TearDown kills whatever the pool holds.
    Manager().mStockCars.clear();
    GRaceStatus::fObj = standing;
}

// The pick is made among the first sixteen cars of the pool only.
TEST_F(CharacterSpawnTest, AnEmergencyCarComesFromTheFirstSixteenOfALargerPool)
{
    // Twenty cars, four more than the pick may consider.
    FakeCar cars[GManager::kMaxEmergencyCandidates + 4];
    GManager::StockCarMap& pool = Manager().mStockCars;
    // The pick is random, so one round proves little. If all twenty cars were equally likely, 24
    // rounds would miss the last four with a chance of 0.8 to the 24th, under half a percent.
    for (unsigned int round = 0; round < 24; ++round) {
        pool.clear();
        // The pool is refilled each round because the picked car leaves it. Keys rise with the
        // array index, so the first sixteen entries are cars[0] to cars[15].
        for (unsigned int i = 0; i < GManager::kMaxEmergencyCandidates + 4; ++i) pool[i + 1] = &cars[i];
        ISimable* taken = Manager().GetRandomEmergencyStockCar();
        ASSERT_NE(taken, nullptr);
        // Subtracting the array start turns the pointer into an index, which must be 15 or less.
        EXPECT_LT(static_cast<FakeCar*>(taken) - cars, static_cast<long>(GManager::kMaxEmergencyCandidates));
    }
    // As above, no pointer to these local cars may be left for TearDown to kill.
    pool.clear();
}

TEST_F(CharacterSpawnTest, ACreatedCarHasTheCharactersClassAndIsKilledOnUnspawn)
{
    FlatGround ground;
    // An ordinary driver gets the traffic class and a cop's car gets none. The scripted flag
    // overrides the traffic class for the very same record.
    const struct {
        const char* character;
        bool scripted;
        DriverClass driver;
    } cases[] = {{"new_driver", false, DRIVER_TRAFFIC},
                 {"cop_driver", false, DRIVER_NONE},
                 {"new_driver", true, DRIVER_SCRIPTEDCAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character + std::string(c.scripted ? " scripted" : ""));
        // Only the two logs are cleared, not the cars. Entry 0 of each log is then this case's
        // request, while the car it made is the last in the list.
        Factory().keys.clear();
        Factory().drivers.clear();
        GCharacter character(Key(c.character));
        SpawnAt(character, 0.0f, c.scripted);
        ASSERT_EQ(Factory().keys.size(), 1u);
        EXPECT_EQ(Factory().keys[0], Key(bStrCmp(c.character, "cop_driver") == 0 ? "copmidsize" : "newcar"));
        EXPECT_EQ(Factory().drivers[0], c.driver);
        FakeCar& car = *Factory().cars.back();
        EXPECT_EQ(character.GetSpawnedVehicle(), &car);
        EXPECT_EQ(car.mDriver, c.driver);
        EXPECT_TRUE(character.IsSpawned());
        EXPECT_TRUE(TrafficSpeeds().empty()) << "no speed, no traffic speed";
        character.Unspawn();
        EXPECT_EQ(car.mKills, 1);
        // The character dies at the end of this round but the factory keeps the car, so the car
        // must no longer be attached to it.
        EXPECT_FALSE(car.IsAttached(&character));
    }
}

TEST_F(CharacterSpawnTest, ALoadingCarWaitsAndTheManagerPlacesItOnceLoadedAndOnGround)
{
    GCharacter character(Key("new_driver"));
    // The factory now makes cars that report they are still loading, so the spawn can't finish at
    // once.
    Factory().loading = true;
    SpawnAt(character);
    FakeCar& car = *Factory().cars.back();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_WaitingForLoad);
    // Servicing a character whose car is still loading must leave its state alone.
    Manager().ServicePendingCharacters();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_WaitingForLoad);
    car.mLoading = false;
    Manager().ServicePendingCharacters();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Placing) << "no ground below it yet";
    EXPECT_EQ(car.mPlacements, 0);
    {
        // The ground exists only inside this block, so the spawn is completed by this one service
        // call, with the car loaded and ground below it.
        FlatGround ground;
        Manager().ServicePendingCharacters();
    }
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Spawned);
    EXPECT_EQ(car.mPlacements, 1);
    EXPECT_EQ(Factory().keys.size(), 1u) << "the same car all along";

    // No car at all (no stock, the creation fails): unspawned, and the
    // manager does not retry it.
    Factory().fail = true;
    SpawnAt(character);
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Unspawned);
    EXPECT_EQ(character.GetSpawnedVehicle(), nullptr);
    // The count is taken after the failed attempt, so any further request made by the service call
    // would show.
    const size_t asked = Factory().keys.size();
    Manager().ServicePendingCharacters();
    EXPECT_EQ(Factory().keys.size(), asked);
}

TEST_F(CharacterSpawnTest, UnspawnWhenOffscreenOnlyMarksACarOnScreen)
{
    FlatGround ground;
    GCharacter character(Key("new_driver"));
    SpawnAt(character);
    FakeCar& car = *Factory().cars.back();
    // Zero means the car is in view, so the request can only be remembered in the state; car and
    // character stay together.
    car.mOffscreen = 0.0f;
    character.UnspawnWhenOffscreen();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_UnspawnOffscreen);
    EXPECT_EQ(character.GetSpawnedVehicle(), &car);
    EXPECT_EQ(car.mKills, 0);

    // Any time off screen will do, even 0.1. Asking again then unspawns the character at once,
    // with no service call by the manager.
    car.mOffscreen = 0.1f;
    character.UnspawnWhenOffscreen();
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Unspawned);
    EXPECT_EQ(car.mKills, 1);
    character.UnspawnWhenOffscreen();  // nothing to do
    EXPECT_EQ(character.GetState(), GCharacter::kCharState_Unspawned);
}

TEST_F(CharacterSpawnTest, ACarFarBehindEveryHumanAndOffScreenIsNoLongerUseful)
{
    FlatGround ground;
    FakeCar human;
    human.mDriver = DRIVER_HUMAN;  // at the origin, facing +z
    // The human has to be in the racers' list to be counted among the humans the distance is
    // measured from.
    human.AddToList(VEHICLE_RACERS);
    // The limits lie at 100 m behind and 0.5 off screen. At -99 the car is too near, at 0.4 it was
    // seen too recently, and at +500 it is ahead of the human, where distance doesn't matter. The
    // keeper meets both limits but stays because of PersistentCar.
    const struct {
        const char* character;
        float z;
        float offscreen;
        bool useless;
    } cases[] = {{"new_driver", -99.0f, 1.0f, false},  {"new_driver", -101.0f, 0.5f, true},
                 {"new_driver", -101.0f, 0.4f, false}, {"new_driver", 500.0f, 9.0f, false},
                 {"keeper", -101.0f, 9.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " at z " + std::to_string(c.z));
        GCharacter character(Key(c.character));
        SpawnAt(character);
        FakeCar& car = *Factory().cars.back();
        // Set after the spawn, which has just placed the car at the origin.
        car.mPosition = {0.0f, 0.0f, c.z};
        car.mOffscreen = c.offscreen;
        EXPECT_EQ(character.IsNoLongerUseful(), c.useless);
        Manager().UnspawnUselessCharacters();
        EXPECT_EQ(character.IsSpawned(), !c.useless) << "the manager removes it only when useless";
        // Ends the cases the manager kept, so the next round starts with no other active
        // character.
        character.Unspawn();
    }
}

TEST_F(CharacterSpawnTest, TheManagerKeepsCharactersCarsItStillWants)
{
    FlatGround ground;
    GCharacter first(Key("new_driver"));
    GCharacter second(Key("keeper"));
    SpawnAt(first);
    SpawnAt(second);
    FakeCar& a = *Factory().cars[0];
    FakeCar& b = *Factory().cars[1];
    EXPECT_EQ(Manager().OnQueryVehicleCache(&a, nullptr), VCR_WANT) << "on screen";
    // With both cars equally off screen, only the keeper's PersistentCar flag can explain the two
    // different answers.
    a.mOffscreen = b.mOffscreen = 1.0f;
    EXPECT_EQ(Manager().OnQueryVehicleCache(&a, nullptr), VCR_DONTCARE) << "the first character's car off screen";
    EXPECT_EQ(Manager().OnQueryVehicleCache(&b, nullptr), VCR_WANT);
}

}  // namespace
