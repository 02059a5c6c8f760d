// Cost of one step of the race status with eight racers on a 3-lap circuit
// with two checkpoints, in nanoseconds per step: each racer's progress, the
// weighted average, the ranking, the display order and its passing check,
// splits, the race-time messages and the take-over probability. Measured
// beside the eight racers' own updates alone, in the same run: the ratio is
// the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchGameplayManager.h"
#include "attrib/AttribHash.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kLap = 1200.0f;

// A car that moves on round the lap at its own speed.
struct BenchCar : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody, Stubs::StubVehicle, Stubs::StubVehicleAI {
    BenchCar(bool human, float speed)
        : UCOM::Object(4), StubSimable(this), StubRigidBody(this), StubVehicle(this), StubVehicleAI(this),
          mHuman(human), mSpeedMps(speed)
    {
    }
    bool IsPlayer() const override { return mHuman; }
    bool GetVehicleRaceDistance(float& distance, int) override
    {
        mLapDistance += mSpeedMps * kDt;
        if (mLapDistance >= kLap) mLapDistance -= kLap;
        distance = mLapDistance;
        return true;
    }
    float GetSpeed() const override { return mSpeedMps; }

    bool mHuman;
    float mSpeedMps;
    float mLapDistance = 0.0f;
};

// A three-lap circuit with two checkpoints, as a gameplay record.
std::vector<uint8_t> CircuitPack()
{
    VaultWriter::VaultBuilder db("benchraces");
    db.AddDatabase();
    db.AddClass("gameplay");
    VaultWriter::Element one, zero;
    one.bytes = {1};
    zero.bytes = {0};
    for (const char* t : {"race", "marker"}) db.AddCollection("gameplay", t)->Set("Template", 0, one);
    for (const char* m : {"check0", "check1"}) db.AddCollection("gameplay", m, "marker")->Set("Template", 0, zero);
    VaultWriter::CollectionBuilder* race = db.AddCollection("gameplay", "bench_race", "race");
    race->Set("Template", 0, zero);
    race->SetStringKey("EventID", "bench");
    race->SetStringKey("RaceType", "circuit");
    race->SetInt("NumLaps", 3);
    race->Set("IsLoopingRace", 0, one);
    race->SetUInt("Checkpoint", Attrib::StringToKey("check0"), 0);
    race->SetUInt("Checkpoint", Attrib::StringToKey("check1"), 1);
    // The music's take-over settings: 0 to 10 mph faster, within 50 m.
    db.AddClass("interactive_music_settings");
    VaultWriter::CollectionBuilder* music = db.AddCollection("interactive_music_settings", "probability_settings");
    music->SetFloat("TakeOverMaxAdvantage", 10.0f);
    music->SetFloat("TakeOverMaxGap", 50.0f);
    return VaultWriter::BuildVaultPack({&db});
}

// Its race parameters, loaded once for every run.
GRaceParameters* CircuitRace()
{
    static std::vector<uint8_t> pack;
    static GRaceParameters* parms = [] {
        BenchGameplayManager();
        pack = CircuitPack();
        LoadAttributeVaultFromPack("BENCHRACES.BIN", "benchraces", pack.data(), static_cast<unsigned int>(pack.size()));
        return new GRaceParameters(Attrib::StringToKey("bench_race"), nullptr);
    }();
    return parms;
}

struct Race {
    Race()
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        GRaceParameters* parms = CircuitRace();  // loads the settings the race status reads
        GRaceStatus::Init();
        GRaceStatus& race = *GRaceStatus::fObj;
        race.mRaceParms = parms;
        race.mPlayMode = kPlayMode_Racing;
        race.fFirstLapLength = race.fSubsequentLapLength = kLap;
        race.fRaceLength = 3.0f * kLap;
        race.mNumRaceSegments = 4;
        for (int i = 0; i < 4; ++i) race.mSegmentLengths[i] = kLap / 3.0f;
        for (int i = 0; i < GRaceStatus::kMaxRacers; ++i) {
            cars.push_back(std::make_unique<BenchCar>(i == 0, 40.0f + 0.7f * static_cast<float>(i)));
            race.AddSimablePlayer(cars.back().get())->StartRace();
        }
        race.StartMasterTimer();
    }
    ~Race()
    {
        GRaceStatus::Shutdown();
        EventSys::ClearQueues(-1);
    }
    std::vector<std::unique_ptr<BenchCar>> cars;
};

void BM_RaceStatusUpdate8Racers(benchmark::State& state)
{
    Race race;
    int steps = 0;
    for (auto _ : state) {
        GRaceStatus::fObj->Update(kDt);
        // The race-time messages would fill the queue; drain it now and then.
        if (++steps % 64 == 0) EventSys::ClearQueues(-1);
    }
}
BENCHMARK(BM_RaceStatusUpdate8Racers)->Unit(benchmark::kNanosecond);

void BM_RacerUpdatesOnly8Racers(benchmark::State& state)
{
    Race race;
    for (auto _ : state) {
        for (int i = 0; i < GRaceStatus::kMaxRacers; ++i) GRaceStatus::fObj->mRacerInfo[i].Update(kDt);
    }
}
BENCHMARK(BM_RacerUpdatesOnly8Racers)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
