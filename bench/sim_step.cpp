// Cost of one simulation step with 1,000 tasks across the 20 schedules and
// 160 simables alive, and of queueing a 1/30 s frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "events/EventSys.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"
#include "sim/SimObject.h"
#include "sim/SimTask.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/support/SimHost.h"

namespace {

class Counter : public Sim::ITaskable {
public:
    bool OnTask(HSIMTASK, float dt) override
    {
        sum += dt;
        return true;
    }
    float sum = 0.0f;
};

// A simulated object of the race: one simable on its own owner.
struct BenchSimable : UCOM::Object {
    BenchSimable() : UCOM::Object(1), simable(this) {}
    Stubs::StubSimable simable;
};
constexpr int kSimables = 160;

void StartSimulation()
{
    if (!EventSys::Exists()) InitEventSystem();
    EventSys::ClearQueues(-1);
    SimHost::SetExists(false);
    SimHost::SetExists(true);
    SimHost::SetState(Sim::STATE_ACTIVE);
}

// One frame of exactly one step, run through both event queues.
void BM_SimStep(benchmark::State& state)
{
    StartSimulation();
    MaxSimStages = 2;
    std::vector<std::unique_ptr<BenchSimable>> simables;
    for (int i = 0; i < kSimables; ++i) simables.push_back(std::make_unique<BenchSimable>());
    Counter counter;
    // Every rate and mode mix the game uses: mostly fixed every step, some quarter-rate and variable tasks.
    while (SimTask::Count() < SimTask::kMaxTasks) {
        const int i = SimTask::Count();
        const float rate = i % 4 == 0 ? 0.25f : 1.0f;
        Sim::AddTask(i % SimTask::kNumSchedules, rate, &counter, 0.0f,
                     i % 5 == 0 ? Sim::TASK_FRAME_VARIABLE : Sim::TASK_FRAME_FIXED);
    }
    for (auto _ : state) {
        Sim::QueueEvents(1.0f / 60.0f);
        EventSys::Flush(1);
    }
    benchmark::DoNotOptimize(counter.sum);
    SimHost::SetExists(false);
}
BENCHMARK(BM_SimStep)->Unit(benchmark::kNanosecond);

// Queueing alone: the frame-begin event of a 1/30 s frame (two steps).
void BM_QueueEvents(benchmark::State& state)
{
    StartSimulation();
    int n = 0;
    for (auto _ : state) {
        Sim::QueueEvents(1.0f / 30.0f);
        if (++n == 256) {
            state.PauseTiming();
            EventSys::ClearQueues(1);
            n = 0;
            state.ResumeTiming();
        }
    }
    EventSys::ClearQueues(-1);
    SimHost::SetExists(false);
}
BENCHMARK(BM_QueueEvents)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
