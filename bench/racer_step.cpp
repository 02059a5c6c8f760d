// Cost of one step of the demo car on the demo track's long straight (the
// track built from data/demo, loaded and streamed): the player's suspension
// (tyres, springs, ground cache, road navigator), the racing engine and
// gearbox, and the rigid body with its collider gathering the streamed
// ground, in nanoseconds per step. The car drives a
// 20 s loop of 15 s at full throttle (through its gears) and 5 s braking.
// Measured beside the rigid body's own step of the same car, in the same
// run: the ratio is the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DemoCarVault.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "physics/VehicleBehavior.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/IRigidBody.h"
#include "tests/support/DemoTrackDrive.h"
#include "tests/support/ScriptedDriver.h"
#include "world/WCollider.h"

namespace {

using DemoTrackDrive::kDt;
constexpr int kLoopSteps = 20 * 60;
constexpr int kGasSteps = 15 * 60;

// The scripted controls with the automatic box.
class BenchDriver : public ScriptedDriver {
public:
    explicit BenchDriver(const BehaviorParams& bp) : ScriptedDriver(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "BenchDriver", 0) BenchDriver(bp);
    }
    bool IsAutomaticShift() const override { return true; }
};
Behavior::Prototype gBenchDriver(UCrc32("BenchDriver"), BenchDriver::Construct);

class DemoCar {
public:
    DemoCar()
    {
        mTrack = std::make_unique<DemoTrackDrive::Track>();
        if (!mTrack->Ready()) return;
        const VehicleParams params(nullptr, DRIVER_HUMAN, Attrib::StringToKey("bench_racer"), mTrack->Direction(),
                                   mTrack->Start(), 0);
        mCar = static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
        if (mCar == nullptr) return;
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("BenchDriver"));
        mCar->CommitBehaviorOverrides();
        mDriver = dynamic_cast<BenchDriver*>(mCar->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32())));
        mEngine = mCar->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_ENGINE.GetHash32()));
        mSuspension = mCar->FindBehavior(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()));
        mBody = mCar->GetRigidBody();
        if (!Ready()) return;
        // One loop to see the car drive: its top speed.
        Restart();
        for (int i = 0; i < kLoopSteps; ++i) {
            Drive();
            mTopSpeed = std::max(mTopSpeed, mTrack->Along(mBody->GetLinearVelocity()));
        }
        Restart();
    }
    ~DemoCar()
    {
        delete mCar;
        mTrack.reset();
    }
    float TopSpeed() const { return mTopSpeed; }
    bool Ready() const
    {
        return mTrack != nullptr && mTrack->Ready() && mDriver != nullptr && mEngine != nullptr &&
               mSuspension != nullptr && mBody != nullptr && mBody->GetWCollider() != nullptr;
    }

    // Back to rest at the start of the loop, settled on its springs.
    void Restart()
    {
        UMath::Vector3 start = mTrack->Start();
        start.y += mBody->GetDimension().y + 0.06f;
        mBody->SetPosition(start);
        mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mBody->SetAngularVelocity(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mDriver->mGas = mDriver->mBrake = 0.0f;
        for (int i = 0; i < 60; ++i) Step();
        mStep = 0;
    }
    // One step of the loop's script.
    void Drive()
    {
        if (mStep == kLoopSteps) Restart();
        mDriver->mGas = mStep < kGasSteps ? 1.0f : 0.0f;
        mDriver->mBrake = mStep < kGasSteps ? 0.0f : 1.0f;
        ++mStep;
        Step();
    }
    // The rigid body's own step, the car left as it is.
    void BodyStep()
    {
        RigidBody::PushSP(nullptr);
        RigidBody::Update(kDt);
        RigidBody::PopSP();
        EventSys::ClearQueues(-1);
    }

private:
    void Step()
    {
        DemoTrackDrive::Step(*mCar, *mEngine, *mSuspension);
        EventSys::ClearQueues(-1);
    }

    DemoCarVault::BenchWorld mWorld{"benchcar", "bench_racer", "SuspensionRacer", "EngineRacer"};
    PVehicle* mCar = nullptr;
    BenchDriver* mDriver = nullptr;
    Behavior* mEngine = nullptr;
    Behavior* mSuspension = nullptr;
    IRigidBody* mBody = nullptr;
    std::unique_ptr<DemoTrackDrive::Track> mTrack;
    int mStep = 0;
    float mTopSpeed = 0.0f;  // m/s in the first loop
};

DemoCar& Car()
{
    static DemoCar car;
    return car;
}

void BM_DemoCarStep(benchmark::State& state)
{
    DemoCar& car = Car();
    if (!car.Ready()) {
        state.SkipWithError("the demo car was not made");
        return;
    }
    for (auto _ : state) car.Drive();
    state.counters["loop_top_mps"] = car.TopSpeed();
}
BENCHMARK(BM_DemoCarStep)->Unit(benchmark::kNanosecond);

void BM_DemoCarBodyOnly(benchmark::State& state)
{
    DemoCar& car = Car();
    if (!car.Ready()) {
        state.SkipWithError("the demo car was not made");
        return;
    }
    for (auto _ : state) car.BodyStep();
}
BENCHMARK(BM_DemoCarBodyOnly)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
