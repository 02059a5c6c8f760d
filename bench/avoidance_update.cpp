// Cost of one avoidance update with 50 avoidables (the most there can be)
// driving round the road loop at different speeds, each sweeping the AI
// cars' radius of 20 m or two seconds of travel, given as ns per update.
// Testing every pair of the same avoidables at the same places, in the same
// run, is the reference: the ratio is the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "RoadMap.h"
#include "ai/AIAvoidable.h"
#include "tests/support/RoadLoopNetwork.h"
#include "world/WRoadNetwork.h"

namespace {

constexpr int kCars = AIAvoidable::kMaxAvoidables;
constexpr float kDt = 1.0f / 15.0f;  // the update runs 15 times a second

// A car driving round the loop: its distance along it and its speed.
class LoopCar : public AIAvoidable {
public:
    LoopCar(float distance, float speed) : AIAvoidable(nullptr, false), mDistance(distance), mSpeed(speed) {}
    bool OnUpdateAvoidable(UMath::Vector3& position, float& sweep) override
    {
        position = mPosition;
        sweep = std::max(20.0f, 2.0f * mSpeed);
        return true;
    }
    void Drive(float dt, float lap)
    {
        mDistance = std::fmod(mDistance + mSpeed * dt, lap);
        float left = mDistance;
        for (unsigned int s = 0; s < WRoadNetwork::GetNumSegments(); ++s) {
            const WRoadSegment& segment = WRoadNetwork::GetSegment(static_cast<int>(s));
            const float length = segment.GetLength();
            if (left <= length || s + 1 == WRoadNetwork::GetNumSegments()) {
                WRoadNetwork::GetPointOnSegment(segment, std::min(left / length, 1.0f), mPosition);
                return;
            }
            left -= length;
        }
    }
    UMath::Vector3 mPosition{};
    float mDistance;
    float mSpeed;
};

struct Field {
    RoadMap map{RoadLoopNetwork()};
    std::vector<std::unique_ptr<LoopCar>> cars;
    float lap = 0.0f;
    Field()
    {
        for (unsigned int s = 0; s < WRoadNetwork::GetNumSegments(); ++s)
            lap += WRoadNetwork::GetSegment(static_cast<int>(s)).GetLength();
        for (int i = 0; i < kCars; ++i)
            cars.push_back(std::make_unique<LoopCar>(lap * i / kCars, 8.0f + 0.4f * static_cast<float>(i % 25)));
    }
    void Drive()
    {
        for (auto& car : cars) car->Drive(kDt, lap);
    }
};

int AllPairs(const Field& field)
{
    int pairs = 0;
    for (size_t a = 0; a < field.cars.size(); ++a)
        for (size_t b = a + 1; b < field.cars.size(); ++b) {
            UMath::Vector3 pa, pb;
            float ra, rb;
            field.cars[a]->OnUpdateAvoidable(pa, ra);
            field.cars[b]->OnUpdateAvoidable(pb, rb);
            pairs += std::fabs(pa.x - pb.x) <= ra + rb && std::fabs(pa.z - pb.z) <= ra + rb;
        }
    return pairs;
}

template <typename Fn>
double NsPerCall(Field& field, int calls, Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        field.Drive();
        fn();
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

void BM_AvoidanceUpdate(benchmark::State& state)
{
    Field field;
    for (auto _ : state) {
        field.Drive();
        AIAvoidable::UpdateAllAvoidables(kDt);
    }
    int neighbours = 0;
    for (auto& car : field.cars) neighbours += car->GetAvoidableNeighbors().size();
    state.counters["neighbours_per_car"] = static_cast<double>(neighbours) / kCars;
    // The same driving with every pair tested instead, timed in this run.
    const int calls = 2000;
    const double update = NsPerCall(field, calls, [] { AIAvoidable::UpdateAllAvoidables(kDt); });
    const double pairs = NsPerCall(field, calls, [&field] { benchmark::DoNotOptimize(AllPairs(field)); });
    state.counters["ns_per_update"] = update;
    state.counters["update_to_all_pairs"] = update / pairs;
}
BENCHMARK(BM_AvoidanceUpdate);

}  // namespace

BENCHMARK_MAIN();
