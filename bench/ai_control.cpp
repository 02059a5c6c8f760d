// Cost of the AI drivers' two regular decisions for a field of 8 cars: one
// control update through the PID (steering, then gas and brake) and one
// choice of action by a racer's goal of ten actions, in nanoseconds per
// driver. The base driver's on/off control update of the same cars is
// measured in the same run: the ratio is the figure to compare across
// machines.
#include <benchmark/benchmark.h>

#include <vector>

#include "AIBenchCars.h"
#include "ai/AIGoals.h"
#include "ai/AIVehiclePid.h"
#include "core/memory/MemoryOperators.h"
#include "sim/SimInternal.h"

namespace {

constexpr int kDrivers = 8;
constexpr float kDt = 1.0f / 30.0f;

Behavior* MakePidDriver(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehiclePid", 0) AIVehiclePid(bp, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE);
}
Behavior::Prototype gPidDriver(UCrc32("BenchPidDriver"), MakePidDriver);

// A racing action whose wish to run turns over every few choices, so the
// choice sometimes changes.
class BenchAction : public AIAction {
public:
    BenchAction(AIActionParams* p, float score) : AIAction(p, score) {}
    bool CanBeAttempted(float) override { return (++mCalls % mPeriod) == 0 || mScore == 0.0f; }
    bool IsFinished() override { return (mCalls % 3) == 0; }
    void OnBehaviorChange(const UCrc32&) override {}
    void BeginAction(float) override {}
    void FinishAction(float) override {}
    void Update(float) override {}
    int mCalls = 0;
    int mPeriod = 2 + static_cast<int>(mScore * 10.0f);
};
struct Row {
    const char* name;
    float score;
};
const Row kRacerActions[] = {{"AIActionRace", 0.0f},      {"AIActionGetUnstuck", 0.7f},   {"AIActionUsePickUp", 0.5f},
                             {"AIActionGatherPickUp", 0.5f}, {"AIActionWarmUp", 0.5f},    {"AIActionDraft", 0.5f},
                             {"AIActionNosRam", 0.3f},    {"AIActionPowerslide", 0.6f},   {"AIActionSideRam", 0.4f},
                             {"AIActionBlockOvertake", 0.7f}};
template <int I>
AIAction* MakeAction(AIActionParams* p)
{
    return new (kMemCategory_AI, "BenchAction", 0) BenchAction(p, kRacerActions[I].score);
}
// Registered when the field is first made, after the game's own actions, so
// the bench's stand-ins are the newest and always win.
void RegisterBenchActions()
{
    static AIAction::Prototype actions[] = {{UCrc32("AIActionRace"), MakeAction<0>},      {UCrc32("AIActionGetUnstuck"), MakeAction<1>},
                                              {UCrc32("AIActionUsePickUp"), MakeAction<2>}, {UCrc32("AIActionGatherPickUp"), MakeAction<3>},
                                              {UCrc32("AIActionWarmUp"), MakeAction<4>},    {UCrc32("AIActionDraft"), MakeAction<5>},
                                              {UCrc32("AIActionNosRam"), MakeAction<6>},    {UCrc32("AIActionPowerslide"), MakeAction<7>},
                                              {UCrc32("AIActionSideRam"), MakeAction<8>},   {UCrc32("AIActionBlockOvertake"), MakeAction<9>}};
    (void)actions;
}

// Eight cars in a row, each chasing a point ahead and to one side at speed.
class Field {
public:
    Field()
    {
        RegisterBenchActions();
        if (!mCars.Loaded()) return;
        for (int i = 0; i < kDrivers; ++i) {
            const UMath::Vector3 heading{0.0f, 0.0f, 1.0f}, spot{10.0f * i, 0.5f, 0.0f};
            PVehicle* car = mCars.Make(spot, heading, DRIVER_NONE);
            if (car == nullptr) return;
            car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("BenchPidDriver"));
            car->CommitBehaviorOverrides();
            car->SetSpeed(20.0f + i);
            AIVehiclePid* ai = dynamic_cast<AIVehiclePid*>(car->GetAIVehiclePtr());
            if (ai == nullptr) return;
            ai->DoDriving(AIVehicle::kDriveSteer | AIVehicle::kDriveGasBrake);
            ai->SetDriveSpeed(30.0f);
            ai->SetDriveTarget({10.0f * i + (i % 2 == 0 ? 8.0f : -8.0f), 0.5f, 40.0f});
            mPid.push_back(ai);
        }
        for (int i = 0; i < kDrivers; ++i) mGoals.push_back(new (kMemCategory_AI, "AIGoalRacer", 0) AIGoalRacer(nullptr));
    }
    ~Field()
    {
        for (AIGoal* g : mGoals) delete g;
    }
    bool Ready() const { return mPid.size() == kDrivers && mGoals.size() == kDrivers; }

    std::vector<AIVehiclePid*> mPid;
    std::vector<AIGoal*> mGoals;

private:
    AIBenchCars mCars;
};

Field& TheField()
{
    static Field field;
    return field;
}

// The PID update, or the base driver's on/off rules on the same cars.
void ControlUpdate(benchmark::State& state, bool pid)
{
    Field& field = TheField();
    if (!field.Ready()) {
        state.SkipWithError("the bench cars did not load");
        return;
    }
    float now = 0.0f;
    for (auto _ : state) {
        Sim::Internal::mTime = now;  // the adaptation walks through its time slices
        now += kDt;
        for (AIVehiclePid* ai : field.mPid) {
            if (pid) {
                ai->OnDriving(kDt);
            } else {
                ai->AIVehicle::OnSteering(kDt);
                ai->AIVehicle::OnGasBrake(kDt);
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_driver"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDrivers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_PidControlUpdate(benchmark::State& state) { ControlUpdate(state, true); }
void BM_BaseControlUpdate(benchmark::State& state) { ControlUpdate(state, false); }

void BM_RacerChooseAction(benchmark::State& state)
{
    Field& field = TheField();
    if (!field.Ready()) {
        state.SkipWithError("the bench cars did not load");
        return;
    }
    for (auto _ : state) {
        for (AIGoal* goal : field.mGoals) goal->ChooseAction(kDt);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_driver"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDrivers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK(BM_PidControlUpdate);
BENCHMARK(BM_BaseControlUpdate);
BENCHMARK(BM_RacerChooseAction);

}  // namespace

BENCHMARK_MAIN();
