// The vehicle budget: the limits, what owners want kept, the requested
// model kept loaded, killed vehicles, and the order in which the rest go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cars/CarPartDatabase.h"
#include "core/hash/bStringHash.h"
#include "support/ThrowingAsserts.h"
#include "VehicleFixture.h"

namespace {

using namespace VehicleFixture;

// An owner of vehicles: wants the ones it was told to keep.
struct TestCache : UCOM::Object, IVehicleCache {
    TestCache() : UCOM::Object(1), IVehicleCache(this) {}
    const char* GetCacheName() const override { return "TestCache"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache*) const override
    {
        ++queries;
        return wanted.count(vehicle) != 0 ? VCR_WANT : VCR_DONTCARE;
    }
    void OnRemovedVehicleCache(IVehicle* vehicle) override { removed.push_back(vehicle); }
    std::set<const IVehicle*> wanted;
    mutable int queries = 0;
    std::vector<IVehicle*> removed;
};

class PVehicleBudgetTest : public VehicleTest {
protected:
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        AddCar(db, "van")->SetStringKey("MODEL", "testvan");
        AddCar(db, "box", "TRAILER");
        AddCar(db, "tractor")->SetRefSpec("Trailer", "pvehicle", "box");
    }
    void SetUp() override
    {
        mSavedTable = CarTypeInfoArray;
        std::memset(static_cast<void*>(mTypes), 0, sizeof(mTypes));
        for (int i = 0; i < NUM_CARTYPES; ++i) mTypes[i].Type = static_cast<CarType>(i);
        std::strcpy(mTypes[0].BaseModelName, "MKESTREL8");
        std::strcpy(mTypes[1].BaseModelName, "testvan");
        // Kestrels are priced as racers; vans as traffic, whose price a test may raise.
        std::strcpy(mTypes[0].CarTypeName, "mkestrel8");
        mTypes[0].CarMemTypeHash = bStringHash("Racing");
        mTypes[1].UsageType = CAR_USAGE_TYPE_TRAFFIC;
        CarTypeInfoArray = mTypes;
        VehicleTest::SetUp();
    }
    void TearDown() override
    {
        VehicleTest::TearDown();
        CarInfoResourceCost[1] = 0;
        CarTypeInfoArray = mSavedTable;
    }
    // n cars of one tuning. They are made as roadblock cops, whose budget
    // reaches 16, so that tests can go over 14.
    std::vector<PVehicle*> MakeMany(int n, const char* name)
    {
        std::vector<PVehicle*> cars;
        for (int i = 0; i < n; ++i) {
            cars.push_back(Make(name, DRIVER_ROADBLOCKCOP, 0u));
            EXPECT_NE(cars.back(), nullptr);
        }
        return cars;
    }
    static PVehicle::ResourceList Request(const PVehicle& like, int n = 1)
    {
        PVehicle::ResourceList list;
        for (int i = 0; i < n; ++i) list.push_back(like.GetResource());
        return list;
    }
    static bool Alive(const PVehicle* car)
    {
        for (PVehicle* v = PVehicle::mInstances.GetHead(); v != PVehicle::mInstances.EndOfList(); v = v->GetNext())
            if (v == car) return true;
        return false;
    }
    CarTypeInfo mTypes[NUM_CARTYPES];
    CarTypeInfo* mSavedTable = nullptr;
    TestCache mRequester;
};

TEST_F(PVehicleBudgetTest, UpToTheLimitNothingGoesAndNobodyIsAsked)
{
    std::vector<PVehicle*> cars = MakeMany(13, "car");
    EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, Request(*cars[0]), false));
    EXPECT_EQ(mRequester.queries, 0);
    EXPECT_EQ(CountCars(), 13);
    // Costs: kestrels do not share their model's cost.
    EXPECT_EQ(PVehicle::CountResources(), 13u * 800u * 1024u);

    cars.push_back(Make("car", DRIVER_TRAFFIC));
    EXPECT_FALSE(PVehicle::MakeRoom(nullptr, Request(*cars[0]), false));  // over, and nobody to ask
    EXPECT_EQ(CountCars(), 14);
    // A roadblock may go to 16: 14 and two more.
    EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, Request(*cars[0], 2), true));
    EXPECT_EQ(mRequester.queries, 0);
    EXPECT_EQ(CountCars(), 14);
}

TEST_F(PVehicleBudgetTest, ATractorAsksRoomForItsTrailerToo)
{
    std::vector<PVehicle*> cars = MakeMany(13, "car");
    // The trailer's key sits where the tractor's body reads it.
    const Attrib::Gen::pvehicle tractor(Attrib::StringToKey("tractor"), 0);
    const char* layout = static_cast<const char*>(tractor.GetLayoutPointer());
    EXPECT_EQ(*reinterpret_cast<const unsigned int*>(layout + 3560), Attrib::StringToKey("box"));

    // 13 and the tractor and its trailer make 15: too many without an owner to ask.
    EXPECT_EQ(Make("tractor", DRIVER_TRAFFIC), nullptr);
    EXPECT_NE(Make("car", DRIVER_TRAFFIC), nullptr);  // 14 fits
}

TEST_F(PVehicleBudgetTest, WantedVehiclesStayAndAnUnmetBudgetRemovesNothing)
{
    std::vector<PVehicle*> cars = MakeMany(15, "van");
    TestCache other;
    for (int i = 0; i < 13; ++i) mRequester.wanted.insert(cars[i]);
    other.wanted.insert(cars[13]);
    PVehicle* kestrel = Make("car", DRIVER_ROADBLOCKCOP);  // 16 now
    ASSERT_NE(kestrel, nullptr);
    mRequester.wanted.insert(kestrel);
    // 16 + 1 - 14 = 3 must go, and only one van is unwanted.
    EXPECT_FALSE(PVehicle::MakeRoom(&mRequester, Request(*kestrel), false));
    EXPECT_EQ(CountCars(), 16);
    EXPECT_TRUE(mRequester.removed.empty());
    EXPECT_EQ(other.queries, 2);  // asked only about what the requester did not want

    // Now three could go, and do; the one car of the requested model stays.
    other.wanted.clear();
    mRequester.wanted.erase(kestrel);
    mRequester.wanted.erase(cars[12]);
    EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, Request(*kestrel), false));
    EXPECT_EQ(CountCars(), 13);
    EXPECT_TRUE(Alive(kestrel));
    // Every cache hears of every removal.
    EXPECT_EQ(mRequester.removed, (std::vector<IVehicle*>{cars[12], cars[13], cars[14]}));
    EXPECT_EQ(other.removed, mRequester.removed);
}

TEST_F(PVehicleBudgetTest, OfTwoCarsOfTheRequestedModelTheFirstIsKept)
{
    std::vector<PVehicle*> vans = MakeMany(12, "van");
    for (PVehicle* van : vans) mRequester.wanted.insert(van);
    PVehicle* first = Make("car", DRIVER_TRAFFIC);
    PVehicle* second = Make("car", DRIVER_TRAFFIC);
    EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, Request(*first), false));
    EXPECT_TRUE(Alive(first));
    EXPECT_FALSE(Alive(second));
    EXPECT_EQ(mRequester.removed, (std::vector<IVehicle*>{second}));
}

TEST_F(PVehicleBudgetTest, KilledVehiclesGoAtOnceAndDoNotCount)
{
    std::vector<PVehicle*> cars = MakeMany(14, "car");
    cars[3]->Kill();
    EXPECT_EQ(CountCars(), 14);  // waiting for its collector
    EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, Request(*cars[0]), false));
    EXPECT_EQ(mRequester.queries, 0);
    EXPECT_EQ(CountCars(), 13);
    EXPECT_FALSE(Alive(cars[3]));
}

TEST_F(PVehicleBudgetTest, RemovalOrderIsManyInstancesThenCostThenTypeThenAge)
{
    struct Case {
        const char* name;
        int vans, kestrels;
        int vanExtraKB;  // a van costs this and 24 KB; a kestrel 800 KB
        std::vector<int> gone;  // creation indices (vans first, then kestrels)
    };
    const Case cases[] = {
        {"more vans", 8, 6, 0, {0, 1, 2}},
        {"same count, dearer vans", 7, 7, 1000, {0, 1, 2}},
        {"same count, dearer kestrels", 7, 7, 0, {7, 8, 9}},
        {"same count and cost: lower type", 7, 7, 776, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarInfoResourceCost[1] = c.vanExtraKB;
        std::vector<PVehicle*> cars = MakeMany(c.vans, "van");
        const std::vector<PVehicle*> kestrels = MakeMany(c.kestrels, "car");
        cars.insert(cars.end(), kestrels.begin(), kestrels.end());
        mRequester.removed.clear();
        // A model nobody has yet, three times: three must go.
        PVehicle::Resource truck = cars[0]->GetResource();
        truck.Type = static_cast<CarType>(5);
        PVehicle::ResourceList request;
        for (int i = 0; i < 3; ++i) request.push_back(truck);
        EXPECT_TRUE(PVehicle::MakeRoom(&mRequester, request, false));
        std::vector<IVehicle*> expected;
        for (int i : c.gone) expected.push_back(cars[i]);
        EXPECT_EQ(mRequester.removed, expected);
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
    }
}

TEST_F(PVehicleBudgetTest, RemovalSortIsAStrictOrder)
{
    // Many cheap instances against one dear one: each comes first by one of
    // the two measures, but only one may come first.
    PVehicle::ManageNode cheapMany{nullptr, {}, VCR_DONTCARE, 2};
    cheapMany.resource.Type = static_cast<CarType>(1);
    cheapMany.resource.Cost = 100;
    PVehicle::ManageNode dearOne{nullptr, {}, VCR_DONTCARE, 1};
    dearOne.resource.Type = static_cast<CarType>(2);
    dearOne.resource.Cost = 500;
    const auto before = PVehicle::ManageNode::sort_remove_instances;
    EXPECT_TRUE(before(cheapMany, dearOne));
    EXPECT_FALSE(before(dearOne, cheapMany));
    EXPECT_FALSE(before(cheapMany, cheapMany));
}

}  // namespace
