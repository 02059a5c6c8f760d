// The traffic manager: the cars it wants, the model it picks, where a car
// may be placed, the nearest traffic car, and its start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TrafficTestSupport.h"
#include "ai/AISurveyor.h"
#include "ai/AITrafficManager.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "support/SimHost.h"

namespace {

using V3 = UMath::Vector3;
using Traffic::Car;
using Traffic::World;

// A surveyor with one place ready, as long as the test keeps it valid.
struct Surveyor : ISurveyor {
    // The manager creates its own surveyor through the CreateSurveyor hook, so a test gets at it
    // through sLast. Destroying any surveyor clears the pointer, even if a newer one has set it
    // since, so only one should be alive while sLast is in use.
    Surveyor() { sLast = this; }
    ~Surveyor() override { sLast = nullptr; }
    void Initialize() override {}
    bool IsValid() override { return valid; }
    void UpdateSpawnTimes(float dt) override { spawnTime += dt; }
    float GetSpawnTime() const override { return spawnTime; }
    void SetSpawnTime(float t) override { spawnTime = t; }
    void SetBasis(const V3&, const V3&) override {}
    unsigned int GetSpawnerIndex() const override { return 3; }
    // Both branches are int members, so the conditional yields the counter itself and the
    // increment lands on placed or failed.
    void SetLocationSuccess(bool success) override { (success ? placed : failed) += 1; }
    bool GetLocation(V3& location) override
    {
        // The spot is written even when valid is false; only the return value tells the caller
        // whether to use it.
        location = spot;
        return valid;
    }
    bool GetLocationNav(WRoadNav& nav) override
    {
        nav.fPosition = spot;
        nav.fForwardVector = {1.0f, 0.0f, 0.0f};
        return valid;
    }
    void ForceFindLocation() override {}
    unsigned int GetTrafficPattern() const override { return 0; }

    bool valid = true;
    // Starts below zero so that a test can tell a clock the manager has set to 0 from one it never
    // touched.
    float spawnTime = -1.0f;
    V3 spot{200.0f, 0.0f, 200.0f};
    int placed = 0, failed = 0;
    static inline Surveyor* sLast = nullptr;
};

class TrafficManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        mWorld = std::make_unique<World>();
        // Must be in place before a manager is made, since tests read Surveyor::sLast straight
        // after Manager() returns.
        AITrafficManager::CreateSurveyor = []() -> ISurveyor* { return new Surveyor; };
    }
    void TearDown() override
    {
        AITrafficManager::CreateSurveyor = nullptr;
        mWorld.reset();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
    }
    // A manager with the pattern.
    static std::unique_ptr<AITrafficManager> Manager(const char* pattern = "plain")
    {
        auto m = std::make_unique<AITrafficManager>(Sim::Param());
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. An unknown
        // pattern is reported by name and the test carries on.
        EXPECT_TRUE(m->TrafficPatternSet(World::Key(pattern))) << pattern;
        return m;
    }
    // Hands the car to the manager directly through its attach callback. A Car that is only
    // constructed exists in the world but is not one of the manager's cached cars.
    static void Cache(AITrafficManager& m, Car& car) { m.OnAttached(car.AsAttachable()); }

    std::unique_ptr<World> mWorld;
};

TEST_F(TrafficManagerTest, ThePatternEntriesAModelIsPickedFrom)
{
    struct Case {
        const char* pattern;
        int activeBoxcars, idleBoxcars;
        const char* picked;  // null: none
    } cases[] = {
        {"plain", 0, 0, "boxcar"},
        {"twelve", 0, 0, nullptr},  // its only loaded models are past the tenth entry
        {"none", 0, 0, nullptr},
        {"skipghost", 0, 0, "boxcar"},  // the unloaded model is passed over
        {"picky", 1, 0, "boxcar"},
        {"picky", 2, 0, "boxcar2"},  // boxcar's two allowed cars are in use
        {"picky", 0, 2, "boxcar"},   // cached cars that are not in use do not count
    };
    for (const Case& c : cases) {
        auto m = Manager(c.pattern);
        // Declared after the manager, so the cars are destroyed before it at the end of each pass.
        std::vector<std::unique_ptr<Car>> cars;
        for (int i = 0; i < c.activeBoxcars + c.idleBoxcars; ++i) {
            // The first activeBoxcars cars are in use and the rest idle: with 0 active and 2 idle,
            // i < 0 is never true and both are idle.
            cars.push_back(std::make_unique<Car>("boxcar", V3{0, 0, 0}, i < c.activeBoxcars));
            Cache(*m, *cars.back());
        }
        // A key of 0 stands for "nothing to spawn".
        const unsigned int want = c.picked != nullptr ? World::Key(c.picked) : 0u;
        EXPECT_EQ(m->NextSpawn(), want) << c.pattern << " " << c.activeBoxcars;
        EXPECT_EQ(m->GetNextVehicleKey(), want) << "the pick stays pending until a car is placed";
    }
    auto twelve = Manager("twelve");
    // The models past the tenth entry must not show up in any slot the manager keeps, so each
    // index below the limit is expected to be empty.
    for (unsigned int i = 0; i < AITrafficManager::kMaxPatternEntries; ++i) EXPECT_FALSE(twelve->GetPatternGeometry(i));
}

TEST_F(TrafficManagerTest, CarsWantedByDensityAndRoomInTheWorld)
{
    struct Case {
        float density;
        // The first two counts are cars cached by the manager; others are vehicles it does not
        // own, which count only towards the limit on vehicles in use. So 13 idle cached cars plus
        // 1 other make one vehicle in use, and traffic is still wanted.
        int activeCached, idleCached, others;
        bool needed;
    } cases[] = {
        {1.0f, 12, 0, 0, true},   {1.0f, 13, 0, 0, false},  // at most 13 traffic cars
        {1.0f, 0, 0, 14, false},  {1.0f, 0, 0, 13, true},   // at most 14 vehicles in use
        {1.0f, 0, 13, 1, true},                             // idle cached cars are not in use
        {0.5f, 6, 0, 0, false},   {0.5f, 5, 0, 0, true},    // roaming: 6 cars
        {0.0f, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto m = Manager();
        std::vector<std::unique_ptr<Car>> cars;
        for (int i = 0; i < c.activeCached + c.idleCached; ++i) {
            cars.push_back(std::make_unique<Car>("boxcar", V3{0, 0, 0}, i < c.activeCached));
            Cache(*m, *cars.back());
        }
        for (int i = 0; i < c.others; ++i) cars.push_back(std::make_unique<Car>("car0", V3{0, 0, 0}, true));
        EXPECT_EQ(m->NeedsTraffic(c.density), c.needed)
            << c.density << " " << c.activeCached << "/" << c.idleCached << "/" << c.others;
        // With 13 active cars at density 1 the first answer is no, yet after NextSpawn the same
        // cars give yes: a pending pick outranks both limits. Rows with zero density are left out
        // of this check.
        if (!c.needed && c.density > 0.0f) {
            m->NextSpawn();
            EXPECT_TRUE(m->NeedsTraffic(c.density)) << "a pending pick still wants its car";
        }
    }
}

TEST_F(TrafficManagerTest, DensityFromThePlayModeAndTheRamp)
{
    enum Status { kNone, kRacing, kRoaming };
    struct Case {
        const char* pattern;
        Status status;
        bool disabled;
        // Roaming halves what racing gives: "plain" goes from 1.0 to 0.5 and "ramped" from 0.2 to
        // 0.1. With no race status, or with traffic disabled, the result is 0.
        float density;
    } cases[] = {
        {"plain", kRacing, false, 1.0f},  {"half", kRacing, false, 0.5f},
        {"plain", kRoaming, false, 0.5f}, {"ramped", kRacing, false, 0.2f},  // the ramp's start value
        {"ramped", kRoaming, false, 0.1f}, {"plain", kNone, false, 0.0f},
        {"plain", kRacing, true, 0.0f},
    };
    for (const Case& c : cases) {
        auto m = Manager(c.pattern);
        // Declared outside the if so that the status is still alive when ComputeDensity runs; the
        // manager is not handed it and has to find it itself.
        std::unique_ptr<Traffic::RaceStatus> status;
        if (c.status != kNone)
            status = std::make_unique<Traffic::RaceStatus>(c.status == kRacing ? kPlayMode_Racing : kPlayMode_Roaming);
        ITrafficMgr::mDisableTraffic = c.disabled;
        EXPECT_FLOAT_EQ(m->ComputeDensity(), c.density) << c.pattern << " " << c.status;
        // The flag is static and would leak into later rows and tests. A failed EXPECT does not
        // leave the loop, so this reset is still reached.
        ITrafficMgr::mDisableTraffic = false;
    }
}

TEST_F(TrafficManagerTest, ATractorKeepsClearOfOtherCarsAndMoreOfTrailers)
{
    struct Case {
        const char* what;
        const UCrc32* spawning;
        const UCrc32* other;
        // The distances bracket the limits: a tractor is refused at 50 m from a car but allowed at
        // 58 m, while a trailer still blocks it at 58 m and no longer does at 62 m.
        float distance;
        bool otherActive;
        bool placed;
    } cases[] = {
        {"tractor, car at 50 m", &VehicleClass::TRACTOR, &VehicleClass::CAR, 50.0f, true, false},
        {"tractor, car at 58 m", &VehicleClass::TRACTOR, &VehicleClass::CAR, 58.0f, true, true},
        {"tractor, trailer at 58 m", &VehicleClass::TRACTOR, &VehicleClass::TRAILER, 58.0f, true, false},
        {"tractor, trailer at 62 m", &VehicleClass::TRACTOR, &VehicleClass::TRAILER, 62.0f, true, true},
        {"tractor, parked car at 5 m", &VehicleClass::TRACTOR, &VehicleClass::CAR, 5.0f, false, true},
        {"car, car at 5 m", &VehicleClass::CAR, &VehicleClass::CAR, 5.0f, true, true},
    };
    for (const Case& c : cases) {
        auto m = Manager();
        Surveyor& surveyor = *Surveyor::sLast;
        // Puts the clock past the spawn wait, so that distance alone decides the outcome.
        surveyor.spawnTime = 100.0f;  // the manager starts the clock at 0
        Car spawning("boxcar", V3{0, 0, 0}, false, *c.spawning);
        Cache(*m, spawning);
        // Offset along z only, so the gap to the surveyor's spot is exactly c.distance: 58 m puts
        // the other car at (200, 0, 258).
        Car other("car0", V3{surveyor.spot.x, 0.0f, surveyor.spot.z + c.distance}, c.otherActive, *c.other);
        EXPECT_EQ(m->SpawnTraffic(1.0f), c.placed) << c.what;
        // A refused spot must leave the car untouched: the clearance test comes before the car is
        // reset, so resets stays 0.
        EXPECT_EQ(spawning.driver.resets, c.placed ? 1 : 0) << c.what;
        EXPECT_EQ(spawning.active, c.placed) << c.what;
        EXPECT_EQ(spawning.driver.spawned, c.placed ? 1 : 0) << c.what;
        EXPECT_EQ(surveyor.placed, c.placed ? 1 : 0) << c.what;
        if (c.placed) {
            EXPECT_EQ(surveyor.GetSpawnTime(), 0.0f) << "the place's clock starts again";
        }
    }
}

TEST_F(TrafficManagerTest, AFailedPlacementUsesUpThePlaceAndWaitsForTheNext)
{
    auto m = Manager();
    Surveyor& surveyor = *Surveyor::sLast;
    EXPECT_EQ(surveyor.GetSpawnTime(), 0.0f) << "the manager starts the clock";
    surveyor.spawnTime = 100.0f;
    Car car("boxcar", V3{0, 0, 0}, false);
    Cache(*m, car);
    // The spot itself is fine here, but the car's reset reports failure, which the surveyor must
    // hear of as a failed location.
    car.driver.resetOk = false;
    EXPECT_FALSE(m->SpawnTraffic(1.0f));
    EXPECT_EQ(surveyor.failed, 1);
    EXPECT_FALSE(car.active);
    car.loading = true;
    // Resetting works again, so a refused reset cannot be the reason for the next false.
    car.driver.resetOk = true;
    EXPECT_FALSE(m->SpawnTraffic(1.0f)) << "a car still loading is not placed";
    EXPECT_EQ(m->GetNextVehicleKey(), World::Key("boxcar")) << "and the pick waits for it";
    car.loading = false;
    // The car is loaded and can be reset, and NextSpawn makes sure a pick is pending, which leaves
    // the clock at 0 as the reason to refuse.
    surveyor.spawnTime = 0.0f;
    m->NextSpawn();
    EXPECT_FALSE(m->SpawnTraffic(1.0f)) << "nor before the spawn wait";
}

TEST_F(TrafficManagerTest, TheClosestActiveTrafficCarOrElseThePositionAsked)
{
    struct Case {
        const char* what;
        V3 at;
        bool active;
        bool found;
    } cases[] = {
        {"no car", {0, 0, 0}, false, false},
        {"an active car", {10, 0, 5}, true, true},
        {"a car not in use", {10, 0, 5}, false, false},
        {"a car 10 km away", {10001, 2, 3}, true, false},
    };
    // Three different non-zero values, so a returned zero vector or swapped axes cannot pass for
    // the fallback.
    const V3 asked{1.0f, 2.0f, 3.0f};
    for (const Case& c : cases) {
        auto m = Manager();
        Car car("boxcar", c.at, c.active);
        // An x of 0 marks the "no car" row, whose car is never cached. A new row that needs its
        // car cached must use a non-zero x.
        if (c.at.x != 0.0f) Cache(*m, car);
        const V3 got = m->GetClosestPos(asked);
        // The far car differs from the asked point only in x, 10001 - 1 = 10000 m, and is not
        // found, so a car at exactly that distance is already out of range.
        const V3 want = c.found ? c.at : asked;
        EXPECT_EQ(got.x, want.x) << c.what;
        EXPECT_EQ(got.y, want.y) << c.what;
        EXPECT_EQ(got.z, want.z) << c.what;
    }
    auto m = Manager();
    // The farther car is cached first, so returning simply the first cached car would fail.
    Car far("boxcar", {50, 0, 0}, true), nearer("boxcar2", {20, 0, 0}, true);
    Cache(*m, far);
    Cache(*m, nearer);
    EXPECT_EQ(m->GetClosestPos({0, 0, 0}).x, 20.0f);
}

// At namespace scope because the report hook is a lambda without captures and can only reach
// variables of static storage.
std::string gReports;

TEST_F(TrafficManagerTest, WithoutASurveyorItSaysSoOnceAndNothingSpawns)
{
    gReports.clear();
    const OSHostReportHook saved = OSHostSetReportHook([](const char* text) { gReports += text; });
    // Replaces the working hook from SetUp before the manager is made; TearDown clears it again.
    AITrafficManager::CreateSurveyor = []() -> ISurveyor* { return nullptr; };
    {
        // A race is on, so the density for "plain" would be 1.0 and the lack of cars cannot be put
        // down to zero density.
        Traffic::RaceStatus status(kPlayMode_Racing);
        auto m = Manager();
        Car car("boxcar", V3{0, 0, 0}, false);
        Cache(*m, car);
        // Ten updates, 2.5 seconds in all, give a message repeated on each update the chance to
        // show up.
        for (int i = 0; i < 10; ++i) m->Update(0.25f);
        EXPECT_FALSE(m->SpawnTraffic(1.0f));
        EXPECT_EQ(car.driver.resets, 0);
    }
    OSHostSetReportHook(saved);
    const std::string text = "Traffic Surveyor failed to create - No traffic will appear";
    const size_t first = gReports.find(text);
    EXPECT_NE(first, std::string::npos);
    // If the text is missing altogether, first + 1 wraps round to 0 and this search finds nothing
    // either, so only the check above fails.
    EXPECT_EQ(gReports.find(text, first + 1), std::string::npos) << "once";
}

TEST_F(TrafficManagerTest, MadeByNameUnlessQuickRaceTrafficIsOff)
{
    struct Case {
        // Only the three settings together stop the manager: skipFE set, the override on and a
        // density of 0. The third row has the same zero density without the override and still
        // gets a manager.
        int skipFE;
        bool overrideDensity;
        float density;
        bool made;
    } cases[] = {
        {0, false, 100.0f, true},
        {1, true, 0.0f, false},
        {1, false, 0.0f, true},
        {1, true, 30.0f, true},
    };
    for (const Case& c : cases) {
        SkipFE = c.skipFE;
        SkipFEOverrideTrafficDensity = c.overrideDensity;
        SkipFETrafficDensity = c.density;
        Sim::IActivity* made = Sim::IActivity::CreateInstance(UCrc32("AITrafficManager"), Sim::Param());
        EXPECT_EQ(made != nullptr, c.made) << c.skipFE << c.overrideDensity << c.density;
        if (made != nullptr) {
            EXPECT_NE(ITrafficMgr::mInstance, nullptr);
            made->Release();
            // Release alone is followed by an explicit collection, so that one row's manager is
            // not left over when the next is created.
            Sim::Activity::Garbage::_mCollector.Collect();
        }
    }
    // These are globals that outlive the test, so they go back to the values of the first row,
    // under which a manager is made.
    SkipFE = 0;
    SkipFEOverrideTrafficDensity = false;
    SkipFETrafficDensity = 100.0f;
}

}  // namespace
