// The tweak tool's car swap: the list of front-end cars and the swap itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "core/com/UCOMFactory.h"
#include "devlink/DebugVehicleSelection.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "physics/PVehicle.h"
#include "sim/InterfaceStubs.h"

namespace {

// A car of the test: its transform, and whether it was killed or taken by a player.
struct SwapCar : UCOM::Object, Stubs::StubSimable {
    SwapCar() : UCOM::Object(1), StubSimable(this) {}
    void GetTransform(UMath::Matrix4& out) const override { out = transform; }
    void Kill() override { killed = true; }
    bool Attach(UCOM::IUnknown* object) override
    {
        // Only the pointer is kept, for the test to compare; true tells the caller that the attach
        // succeeded.
        attached = object;
        return true;
    }
    UMath::Matrix4 transform = UMath::Matrix4::kIdentity;
    bool killed = false;
    UCOM::IUnknown* attached = nullptr;
};

struct SwapPlayer : UCOM::Object, Stubs::StubPlayer {
    // The tests never hand a player to the selection. Joining the local player list is what lets
    // ServiceRequest find this one.
    explicit SwapPlayer(ISimable* car) : UCOM::Object(1), StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    // A swap does not change mCar, so successive requests in one test all start from the same car
    // and place.
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

// What the vehicle factory was asked for; the cars it made.
struct Made {
    unsigned int key;
    UMath::Vector3 direction, position;
    unsigned int flags;
    DriverClass driver;
    IVehicleCache* cache;
};
// Refused requests are recorded here too, but add nothing to gCars, so the indexes of the two
// lists match only while gRefuse is false.
std::vector<Made> gMade;
std::vector<SwapCar*> gCars;
bool gRefuse = false;

ISimable* MakeSwapCar(Sim::Param param)
{
    const VehicleParams& p = *param.As<VehicleParams>();
    // Recorded before the refusal check, so that a test can tell a refused request from one that
    // was never made.
    gMade.push_back({p.pvehicle.GetCollection(), p.initialVec,
                     p.initialPos, p.Flags, p.carClass, p.VehicleCache});
    if (gRefuse) return nullptr;
    // gCars keeps the car for TearDown to delete; the caller gets a plain pointer.
    gCars.push_back(new SwapCar());
    return gCars.back();
}

// Stands in for the car factory from the first test on: the newest
// registration wins, and this one is made after every static one.
void StandInForTheCarFactory()
{
    // Being a local static, the prototype is registered by the first call alone and stays for the
    // rest of the process; later SetUp calls change nothing.
    static UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype prototype(UCrc32("PVehicle"), MakeSwapCar);
}

VaultWriter::Element Flag(bool on)
{
    VaultWriter::Element e;
    e.bytes = {static_cast<unsigned char>(on ? 1 : 0)};
    return e;
}

// Cars in database order: shown ones, a hidden one and one without a name.
std::vector<uint8_t> CarsPack()
{
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("pvehicle");
    const struct {
        const char* collection;
        const char* name;
        bool shown;
    } cars[] = {{"car_a", "car_a", true}, {"hidden", "hidden", false}, {"car_b", "car_b", true},
                {"nameless", nullptr, true}, {"car_c", "car_c", true}};
    for (const auto& car : cars) {
        VaultWriter::CollectionBuilder* c = db.AddCollection("pvehicle", car.collection);
        // The nameless car gets no VehicleName attribute at all, which is not the same as an empty
        // name.
        if (car.name != nullptr) {
            EXPECT_TRUE(c->SetStringKey("VehicleName", car.name));
        }
        EXPECT_TRUE(c->SetExtra("FEVisible", "Bool", 0, Flag(car.shown)));
    }
    return VaultWriter::BuildVaultPack({&db});
}

class VehicleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInForTheCarFactory();
        // A member rather than a local, so the bytes stay in place while the vault loaded from
        // them is in use.
        mPack = CarsPack();
        mDb = LoadAttributeVaultFromPack("CARS.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        gMade.clear();
        gRefuse = false;
        ChangePlayerVehicle = false;
    }
    void TearDown() override
    {
        // The locals of the test body, selection and player included, are already destroyed when
        // this runs, so the cars they pointed to can go.
        for (SwapCar* car : gCars) delete car;
        gCars.clear();
        // Null when loading failed or when a test unloaded the vault itself; the check prevents a
        // second unload.
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    static std::vector<std::string> Names(const DebugVehicleSelection& selection)
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < selection.mSelectionList.size(); ++i) names.emplace_back(selection.mSelectionList[i]);
        return names;
    }
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

TEST_F(VehicleSelectionTest, ListsTheShownNamedCarsInDatabaseOrder)
{
    DebugVehicleSelection selection;
    EXPECT_EQ(Names(selection), (std::vector<std::string>{"car_a", "car_b", "car_c"}));
    EXPECT_STREQ(selection.GetCacheName(), "DebugVehicleSelection");
    EXPECT_EQ(static_cast<IVehicleCache&>(selection).OnQueryVehicleCache(nullptr, nullptr), VCR_DONTCARE);
}

TEST_F(VehicleSelectionTest, SuccessiveRequestsTakeTheNextCarAtTheOldPlace)
{
    DebugVehicleSelection selection;
    SwapCar first;
    first.transform.v2 = {0.0f, 0.0f, -1.0f, 0.0f};  // heading
    first.transform.v3 = {5.0f, 1.0f, 7.0f, 1.0f};   // position
    SwapPlayer player(&first);
    std::vector<unsigned int> picked;
    for (int i = 0; i < 4; ++i) {
        // The flag is cleared by each request, so it has to be raised again every round.
        ChangePlayerVehicle = true;
        selection.ServiceRequest();
        EXPECT_FALSE(ChangePlayerVehicle);
        picked.push_back(selection.mSelectionIndex);
    }
    // The index starts at 0 and moves on before the car is made. With three cars that gives 1, 2,
    // back to 0, then 1, so car_a, first in the list, comes up only on the third request.
    EXPECT_EQ(picked, (std::vector<unsigned int>{1, 2, 0, 1}));
    ASSERT_EQ(gMade.size(), 4u);
    EXPECT_EQ(gMade[0].key, Attrib::StringToKey("car_b"));
    EXPECT_EQ(gMade[2].key, Attrib::StringToKey("car_a"));
    EXPECT_FLOAT_EQ(gMade[0].direction.z, -1.0f);
    EXPECT_FLOAT_EQ(gMade[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(gMade[0].position.z, 7.0f);
    EXPECT_EQ(gMade[0].flags, 2u);
    EXPECT_EQ(gMade[0].driver, DRIVER_HUMAN);
    // The selection passes itself along as the vehicle cache of the car it asks for.
    EXPECT_EQ(gMade[0].cache, static_cast<IVehicleCache*>(&selection));
    // The old car goes in the same tick and the player takes the new one.
    EXPECT_TRUE(first.killed);
    // The cast goes by way of IPlayer because an object with several bases can have a different
    // address for each; another path might not compare equal.
    EXPECT_EQ(gCars[0]->attached, static_cast<UCOM::IUnknown*>(static_cast<IPlayer*>(&player)));
}

TEST_F(VehicleSelectionTest, ACarThatCannotBeMadeLeavesTheOldOne)
{
    DebugVehicleSelection selection;
    SwapCar first;
    SwapPlayer player(&first);
    // The factory now returns null. The swap must report failure and leave the old car alive, or
    // the player would be left with no car.
    gRefuse = true;
    EXPECT_FALSE(selection.SwitchPlayerVehicle("car_b"));
    EXPECT_FALSE(first.killed);
}

TEST_F(VehicleSelectionTest, ARequestWithoutAPlayerOrCarsIsOnlyCleared)
{
    DebugVehicleSelection selection;
    ChangePlayerVehicle = true;
    selection.ServiceRequest();  // no player: nothing made
    EXPECT_FALSE(ChangePlayerVehicle);
    EXPECT_TRUE(gMade.empty());

    // A selection has its list by the end of its constructor, so the vault must go before the
    // second one is made.
    VaultTest::UnloadVault("db", mDb, true);
    // Tells TearDown that the vault is already unloaded.
    mDb = nullptr;
    DebugVehicleSelection empty;
    EXPECT_EQ(empty.mSelectionList.size(), 0u);
    SwapCar car;
    // There is a player this time, which leaves the empty list as the reason nothing is made. The
    // request must still be cleared, and no index taken from a list of size 0.
    SwapPlayer player(&car);
    ChangePlayerVehicle = true;
    empty.ServiceRequest();
    EXPECT_FALSE(ChangePlayerVehicle);
    EXPECT_TRUE(gMade.empty());
}

}  // namespace
