// Cost of the curve-tag zone query that every car makes every step, in
// nanoseconds per query: eight cars driving round a 600 m circle laid with
// 40 tags in each of the five lists, each car asking for its powerslide and
// its boost zone. Measured beside a plain scan for the nearest of 40 points
// in the same run: the ratio is the figure to compare across machines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "gameplay/GCurveTagManager.h"

namespace {

constexpr int kCars = 8;
constexpr float kRadius = 600.0f;
constexpr float kTwoPi = 6.2831853f;

UMath::Vector3 OnCircle(float angle) { return {kRadius * std::cos(angle), 0.0f, kRadius * std::sin(angle)}; }
UMath::Vector3 Tangent(float angle) { return {-std::sin(angle), 0.0f, std::cos(angle)}; }

// Starts every 1/40 of the circle, each list's stop 40 m on, split tags between.
struct Course {
    Course()
    {
        const float step = kTwoPi / gMaxCurveTags;
        const float stopOffset = 40.0f / kRadius;
        for (unsigned int i = 0; i < gMaxCurveTags; ++i) {
            const float a = step * static_cast<float>(i);
            Lay(i % 2 == 0 ? eCurveTagType_PowerslideStart_Left : eCurveTagType_PowerslideStart_Right, a);
            Lay(eCurveTagType_PowerslideStop, a + stopOffset);
            Lay(eCurveTagType_BoostStart, a + 0.5f * step);
            Lay(eCurveTagType_BoostStop, a + 0.5f * step + stopOffset);
            Lay(eCurveTagType_SplitCollisionAvoidance, a + 0.25f * step);
        }
        // Laid without records: every tier is switched on here.
        for (GCurveTagManager::TagList* list :
             {&tags.mPowerslideStartTagList, &tags.mPowerslideStopTagList, &tags.mBoostStartTagList,
              &tags.mBoostStopTagList, &tags.mSplitCollisionAvoidTagList})
            for (CurveTag* tag : *list)
                for (bool& on : tag->mTierEnabled) on = true;
    }
    void Lay(eCurveTagType type, float angle) { tags.AddCurveTag(OnCircle(angle), Tangent(angle), type, 0); }
    GCurveTagManager tags;
};

// Each car a little faster than the one before, at 60 steps a second.
float CarAngle(int car, int step)
{
    return (0.6f + 0.04f * static_cast<float>(car)) * static_cast<float>(step) / kRadius;
}

void BM_CurveTagZoneQuery(benchmark::State& state)
{
    Course course;
    GCurveTagManager::GCurveTagInfoPowerslide slide[kCars];
    GCurveTagManager::GCurveTagInfoBoost boost[kCars];
    int step = 0;
    int inZone = 0;
    for (auto _ : state) {
        for (int car = 0; car < kCars; ++car) {
            const UMath::Vector3 at = OnCircle(CarAngle(car, step));
            course.tags.IsInZone(at, eCurveTagKind_Powerslide, false, &slide[car]);
            course.tags.IsInZone(at, eCurveTagKind_Boost, false, &boost[car]);
            inZone += slide[car].isInZone + boost[car].isInZone;
        }
        ++step;
    }
    benchmark::DoNotOptimize(inZone);
    state.SetItemsProcessed(state.iterations() * kCars * 2);
}
BENCHMARK(BM_CurveTagZoneQuery);

// The least any query does: the nearest of 40 points, horizontally.
void BM_NearestOfFortyPoints(benchmark::State& state)
{
    Course course;
    int step = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        for (int car = 0; car < kCars; ++car) {
            const UMath::Vector3 at = OnCircle(CarAngle(car, step));
            for (const GCurveTagManager::TagList* list :
                 {&course.tags.mPowerslideStartTagList, &course.tags.mBoostStartTagList}) {
                float best = 1e30f;
                for (const CurveTag* tag : *list) {
                    const float dx = at.x - tag->mPos.x, dz = at.z - tag->mPos.z;
                    const float d = dx * dx + dz * dz;
                    if (d < best) best = d;
                }
                sum += best;
            }
        }
        ++step;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kCars * 2);
}
BENCHMARK(BM_NearestOfFortyPoints);

}  // namespace

BENCHMARK_MAIN();
