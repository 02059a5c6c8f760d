// Cost of a street's traffic: traffic cars (the traffic suspension and
// engine on the demo car's records) rolling over flat asphalt, half of them
// out of view, for runs of 600 steps, given as time per simulation step of
// 40 such cars. The game keeps at most 14 vehicles alive at once, so the
// street holds 14 and the figure scales its cost per car to 40. The rigid
// bodies' own step of the same cars, in the same run, is the reference: the
// ratio is the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DemoCarVault.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "host/os/OSReport.h"
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "physics/VehicleBehavior.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/IRigidBody.h"
#include "tests/support/FlatGroundDrive.h"
#include "tests/support/ScriptedDriver.h"
#include "vehicle/Suspension.h"

namespace {

using FlatGroundDrive::kDt;
constexpr int kCars = 14;     // the most vehicles the game keeps alive
constexpr double kStreet = 40.0;  // the cars the figure is given for
constexpr int kSteps = 600;

Behavior::Prototype gBenchDriver(UCrc32("BenchDriver"), ScriptedDriver::Construct);

struct Car {
    PVehicle* car = nullptr;
    ScriptedDriver* driver = nullptr;
    Behavior* engine = nullptr;
    Behavior* suspension = nullptr;
    IRigidBody* body = nullptr;
};

class Street {
public:
    Street()
    {
        OSHostSetReportMode(OS_HOST_REPORT_QUIET);

        const UMath::Vector3 heading{0.0f, 0.0f, 1.0f}, spot{0.0f, 0.0f, 0.0f};
        const VehicleParams params(nullptr, DRIVER_TRAFFIC, Attrib::StringToKey("bench_traffic"), heading, spot, 0);
        for (int i = 0; i < kCars; ++i) {
            Car c;
            c.car = static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
                UCrc32("PVehicle"), Sim::Param::Of(params)));
            if (c.car == nullptr) return;
            c.car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("BenchDriver"));
            c.car->CommitBehaviorOverrides();
            c.driver = dynamic_cast<ScriptedDriver*>(c.car->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32())));
            c.engine = c.car->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_ENGINE.GetHash32()));
            c.suspension = c.car->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()));
            c.body = c.car->GetRigidBody();
            mCars.push_back(c);
            if (!Ready(c)) return;
            // Half the street lies behind the camera.
            if (auto* s = dynamic_cast<Suspension*>(c.suspension)) s->SetInView(i % 2 == 0);
        }
        mSurface = FlatGroundDrive::Asphalt();
        mReady = mSurface != nullptr && dynamic_cast<Suspension*>(mCars[0].suspension) != nullptr;
    }
    ~Street()
    {
        for (Car& c : mCars) delete c.car;
    }
    bool Ready() const { return mReady && static_cast<int>(mCars.size()) == kCars; }

    // Every car at rest in its own lane, 8 m apart, cruising at half throttle.
    void Restart()
    {
        for (int i = 0; i < kCars; ++i) {
            IRigidBody& body = *mCars[i].body;
            body.SetPosition(UMath::Vector3{8.0f * static_cast<float>(i), body.GetDimension().y + 0.06f, 0.0f});
            body.SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
            body.SetAngularVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
            mCars[i].driver->mGas = 0.5f;
            mCars[i].driver->mBrake = 0.0f;
        }
    }
    void LayGround()
    {
        for (Car& c : mCars) FlatGroundDrive::LayGround(*c.body);
    }
    void Step()
    {
        LayGround();
        Sim::Internal::mTime += kDt;
        for (Car& c : mCars) {
            c.car->OnTaskSimulate(kDt);
            c.engine->OnTaskSimulate(kDt);
            c.suspension->OnTaskSimulate(kDt);
        }
        BodyStep();
    }
    void BodyStep()
    {
        RigidBody::PushSP(nullptr);
        RigidBody::Update(kDt);
        RigidBody::PopSP();
        EventSys::ClearQueues(-1);
    }
    float MeanSpeed() const
    {
        float sum = 0.0f;
        for (const Car& c : mCars) sum += c.body->GetLinearVelocity().z;
        return sum / static_cast<float>(kCars);
    }

private:
    static bool Ready(const Car& c)
    {
        return c.driver != nullptr && c.engine != nullptr && c.suspension != nullptr && c.body != nullptr &&
               c.body->GetWCollider() != nullptr;
    }

    DemoCarVault::BenchWorld mWorld{"benchtraffic", "bench_traffic", "SuspensionTraffic", "EngineTraffic"};
    std::vector<Car> mCars;
    const Attrib::Collection* mSurface = nullptr;
    bool mReady = false;
};

Street& TheStreet()
{
    static Street street;
    return street;
}

// Time per simulation step of 40 cars, over runs of 600 steps.
void BM_TrafficStep(benchmark::State& state)
{
    Street& street = TheStreet();
    if (!street.Ready()) {
        state.SkipWithError("the traffic cars were not made");
        return;
    }
    float speed = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        street.Restart();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) street.Step();
        speed = street.MeanSpeed();
    }
    state.counters["per_step_40"] = benchmark::Counter(
        kSteps * kCars / kStreet, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["end_mps"] = speed;
}
BENCHMARK(BM_TrafficStep)->Unit(benchmark::kMillisecond);

// The rigid bodies' own step of the same cars, the behaviours left out.
void BM_TrafficBodiesOnly(benchmark::State& state)
{
    Street& street = TheStreet();
    if (!street.Ready()) {
        state.SkipWithError("the traffic cars were not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        street.Restart();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            street.LayGround();
            street.BodyStep();
        }
    }
    state.counters["per_step_40"] = benchmark::Counter(
        kSteps * kCars / kStreet, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficBodiesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
